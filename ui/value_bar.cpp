/*
 * Keeps a position within a range and draws it as a horizontal bar with a filled and a remaining
 * part. The setters and steps change only the numbers; the variants that also draw call vDraw
 * afterwards. vDraw gets the two widths from vSplit and paints each part through its own clip
 * area, restoring the caller's clip at the end.
 */
#include "ui/value_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/surface.h"
#include "ui/grpmgr.h"
#include "ui/image_pack.h"

void MValueBar::vSetup(int32_t x, int32_t y, int32_t w, int32_t h, int32_t barKind,
                       int32_t colour1, int32_t colour2, int32_t printValue) {
  // Any other height leaves the bar wholly unchanged.
  if (h != 16 && h != 24) return;
  rect = MRect(x, y, w, h);
  // An unknown kind becomes 0 here, while vSetKind ignores it and keeps the old one. The kind is
  // also the picture number that vDraw uses for the filled part.
  kind = static_cast<uint8_t>(barKind >= 0 && barKind <= 2 ? barKind : 0);
  firstColour = colour1;
  secondColour = colour2;
  if (printValue != 0) options |= VALUE_BAR_PRINT_VALUE;
}

int32_t MValueBar::iSetRange(int32_t a, int32_t b) {
  // The ends may come in either order. The position is not adjusted, so it can lie outside the new
  // range until it is next set; vSplit allows for that.
  maximum = std::max(a, b);
  minimum = std::min(a, b);
  if (maximum != minimum) {
    options |= VALUE_BAR_ACTIVE;
  } else {
    options &= static_cast<uint16_t>(~VALUE_BAR_ACTIVE);
  }
  return bHasRange() ? 1 : 0;
}

void MValueBar::vSetKind(int32_t k) {
  if (k >= 0 && k <= 2) kind = static_cast<uint8_t>(k);
}

int32_t MValueBar::iSetPosition(int32_t v) {
  // With an empty range the position stays as it was, and that old value is returned.
  if (maximum != minimum) position = std::clamp(v, minimum, maximum);
  return position;
}

void MValueBar::vSetPositionAndDraw(int32_t v) {
  iSetPosition(v);
  vDraw();
}

void MValueBar::vStepUp(int32_t n) {
  if (!bHasRange()) return;
  // The sum is formed in 64 bits, so a large step near the int32_t limit stops at the maximum
  // instead of overflowing.
  position = static_cast<int32_t>(std::min<int64_t>(int64_t{position} + n, maximum));
}

void MValueBar::vStepDown(int32_t n) {
  if (!bHasRange()) return;
  position = static_cast<int32_t>(std::max<int64_t>(int64_t{position} - n, minimum));
}

void MValueBar::vStepUpAndDraw(int32_t n) {
  vStepUp(n);
  vDraw();
}

void MValueBar::vStepDownAndDraw(int32_t n) {
  vStepDown(n);
  vDraw();
}

int32_t MValueBar::iValueAtOffset(const MPoint& point) const {
  // A bar without width stands for nothing rather than dividing by zero.
  if (!bHasRange() || maximum == minimum || rect.w == 0) return 0;
  // Computed in double because the span of two int32_t values may not fit in an int32_t.
  const double span = static_cast<double>(maximum) - static_cast<double>(minimum);
  const double v = std::trunc(static_cast<double>(point.x) / rect.w * span);
  // Limited before the cast, since converting a double that is out of range is undefined.
  return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

void MValueBar::vSplit(int32_t& fill, int32_t& rest) const {
  const int32_t w = rect.w;
  if (maximum == minimum) {
    fill = 0;
    rest = w;
    return;
  }
  const double span = static_cast<double>(maximum) - static_cast<double>(minimum);
  const double above = static_cast<double>(maximum) - static_cast<double>(position);
  // The remaining part is truncated, so a broken pixel goes to the fill: width 100, range 0 to 30
  // and position 10 give 66 remaining and 34 filled.
  const double r = std::trunc(static_cast<double>(w) / span * above);
  // A position left outside the range (the range changed under it) shows as an
  // empty or a full bar, never as parts beyond the bar's ends.
  rest = static_cast<int32_t>(std::clamp(r, 0.0, static_cast<double>(std::max(w, 0))));
  fill = w - rest;
}

void MValueBar::vPrintValue(int32_t x, int32_t y, int32_t text, int32_t shadow) {
  // Centres a 16-pixel line: 0 extra in a bar 16 high, 4 in one 24 high.
  const int32_t ty = y + (rect.h - 16) / 2;
  // The shadow goes first, one pixel right and down, so that the number lies on top of it.
  gDrawContext.vSetTextColours(shadow, 16, RASTER_TRANSPARENT);
  gDrawContext.textPos = MPoint(x + 9, ty + 1);
  gDrawContext.vPrintf("%d", position);
  gDrawContext.vSetTextColours(text, 16, RASTER_TRANSPARENT);
  gDrawContext.textPos = MPoint(x + 8, ty);
  gDrawContext.vPrintf("%d", position);
}

void MValueBar::vDraw() {
  if (parent == nullptr) return;
  const MRect saved = gDrawContext.clip;
  // rect is relative to the parent, while clip areas are in screen coordinates, so it is moved by
  // the parent's origin before the two are cut.
  const MRect area = pRectIntersection(pRectMoved(rect, parent->origin), saved);
  // Leaves before the screen is held, which keeps the two iHoldScreen calls paired.
  if (area.bEmpty()) return;
  gGrpMgr.iHoldScreen(1);
  const int32_t x = rect.x;
  const int32_t y = rect.y;
  const bool print = (options & VALUE_BAR_PRINT_VALUE) != 0;
  // Parts of the bar in screen coordinates, each cut to the drawing area.
  const auto clipTo = [&](int32_t px, int32_t pw) {
    const MRect part = pRectMoved(MRect(px, y, pw, rect.h), parent->origin);
    gDrawContext.vSetClip(pRectIntersection(part, area));
  };
  if (maximum == minimum) {
    gDrawContext.vSetClip(area);
    gWinFramePack.vDrawEntry(kEmptyRangePicture, x, y, RASTER_COPY, 23, 16);
  } else {
    int32_t fill = 0;
    int32_t rest = 0;
    vSplit(fill, rest);
    if (fill > 0) {
      // The picture and the number are drawn as if for the whole bar; the clip lets only the
      // filled columns through.
      clipTo(x, fill);
      gWinFramePack.vDrawEntry(kind, x, y, RASTER_COPY, 23, 16);
      if (print) vPrintValue(x, y, firstColour, secondColour);
    }
    if (rest > 0) {
      clipTo(x + fill, rest);
      gWinFramePack.vDrawEntry(kRestPicture, x + fill, y, RASTER_COPY, 23, 16);
      // The same number in exchanged colours, so that it changes colour where the
      // fill ends.
      if (print) vPrintValue(x, y, secondColour, firstColour);
    }
  }
  // Widens the clip from the last part to the whole visible bar, or the frame would be drawn
  // around that part only.
  gDrawContext.vSetClip(area);
  vSetLineColours(RASTER_COPY, 16, 0);
  gDrawContext.vBox(x, y, x + rect.w - 1, y + rect.h - 1, BOX_FRAME);
  gGrpMgr.iHoldScreen(0);
  gDrawContext.vSetClip(saved);
}
