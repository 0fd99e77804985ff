// The siege window's effects: strikes, tunnels, fire, the sword, volleys of guns
// and arrows, the cannon's flash and its ball in flight. Each draws only inside the
// window, over a copy of the screen that it keeps in a buffer of its own and puts
// back at its end, and a key or a click cuts it short. Nothing is shown while nobody
// watches.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

#include "battle/siege/siege_window.h"
#include "people/commander.h"
#include "platform/draw_context.h"
#include "platform/surface.h"
#include "platform/util.h"
#include "ui/avmgr.h"
#include "ui/grpmgr.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/waits.h"

namespace {

constexpr int32_t kInk = 23;
constexpr int32_t kPaper = 16;
constexpr int32_t kFireHeads = 18;

constexpr int32_t kArea = 40;
constexpr int32_t kLower = 10;

// The looped effects: three pictures in turn, 21 frames of 2 ticks.
constexpr int32_t kEffectFrames = 21;
constexpr int32_t kEffectPictures = 3;
constexpr int32_t kEffectTicks = 2;
constexpr int32_t kStrikePicture = 2491;
constexpr int32_t kTunnelPicture = 2479;
constexpr int32_t kFirePicture = 2488;
constexpr int32_t kTunnelSound = 0;
constexpr int32_t kFireSound = 18;
constexpr uint16_t kKeepFireSpeech = 28053;
constexpr uint16_t kFireSpeech = 28050;

constexpr int32_t kSwordWidth = 32;
constexpr int32_t kSwordHeight = 160;
constexpr int32_t kSwordTicks = 3;
constexpr int32_t kSwordSound = 23;
constexpr int32_t kNoFrame = -1;
constexpr int32_t kSwordFrames[] = {1102, 1103, kNoFrame, 1102, 1103, 1104};

constexpr int32_t kGunSound = 16;
constexpr int32_t kGunShots = 20;

constexpr int32_t kArrowSound = 15;
constexpr int32_t kClusters = 5;
constexpr int32_t kArrowsPerCluster = 8;
constexpr int32_t kClusterWidth = 32;
constexpr int32_t kClusterHeight = 20;
constexpr int32_t kArrowArc = 4;
constexpr int32_t kStepPixels = 16;
constexpr int32_t kFade = 30;

constexpr int32_t kFlashFirst = 2494;
constexpr int32_t kFlashFrames = 4;
constexpr int32_t kFlashTicks = 5;
constexpr int32_t kFlashSound = 21;

constexpr int32_t kBallSound = 22;
constexpr int32_t kBallSize = 16;
constexpr int32_t kBallPictures[] = {982, 983};
constexpr int32_t kBallTicks = 2;

void vDrawAt(int32_t picture, int32_t x, int32_t y) {
  gGrpMgr.iDrawPicture(picture, x, y, RASTER_TRANSPARENT, kInk, kPaper);
}

// Ticks of an effect, one at a time; true when a key or a click cut it short.
bool bEffectPause(int32_t ticks) {
  for (int32_t i = 0; i < ticks; ++i) {
    iWaitTicks(1, false);
    if (bInputTaken()) return true;
  }
  return false;
}

// One painting step of an effect: screen updates held, drawing at the window.
class MEffectFrame {
 public:
  explicit MEffectFrame(MSiegeWindow& window) { window.vSetDrawingOrigin(); }
  MEffectFrame(const MEffectFrame&) = delete;
  MEffectFrame& operator=(const MEffectFrame&) = delete;

 private:
  MHeldScreenUpdates hold;
  MDrawingStateScope drawing;
};

// The part of the window an effect paints, in window coordinates. It is cut to the
// window and to the surface, so that an effect at an edge reads and writes only
// what lies inside both, and the screen under it is kept in a buffer the area owns.
class MEffectArea {
 public:
  MEffectArea(const MSiegeWindow& window, const MRect& wanted) {
    const MRect absolute = window.pAbsoluteRect();
    const MRect surface(gDrawContext.screen.x - absolute.x, gDrawContext.screen.y - absolute.y, gDrawContext.screen.w,
                        gDrawContext.screen.h);
    const MRect cut = pRectIntersection(pRectIntersection(wanted, MRect(0, 0, window.rect.w, window.rect.h)), surface);
    if (cut.w <= 0 || cut.h <= 0) return;
    area = cut;
    under.assign(static_cast<size_t>(area.w) * static_cast<size_t>(area.h), 0);
  }

  bool bEmpty() const { return under.empty(); }
  const MRect& rArea() const { return area; }
  // The calls below run inside an MEffectFrame, with the window's drawing origin.
  void vSave() {
    if (!bEmpty()) gDrawContext.vGetImage(area.x, area.y, area.w, area.h, under.data());
  }
  void vRestore() const {
    if (bEmpty()) return;
    vSetLineColours(RASTER_COPY, 0, 0);
    gDrawContext.iPutImage(area.x, area.y, area.w, area.h, under.data());
  }
  // Whatever the effect draws next stays inside the area.
  void vClip() const { gDrawContext.vSetClip(pRectMoved(area, gDrawContext.origin)); }

 private:
  MRect area;
  std::vector<uint8_t> under;
};

// A direction's sign: -1, 0 or 1.
int32_t iSign(int32_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// The steps a flight takes: one for every 16 pixels of its longer side.
int32_t iFlightSteps(const MPoint& from, const MPoint& to) {
  return std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / kStepPixels;
}

// Eight arrows in a 32 x 20 cluster at (x, y), pointing the way the cluster flies.
void vDrawArrowCluster(int32_t x, int32_t y, int32_t dx, int32_t dy, bool fire) {
  const int32_t sx = dx == 0 ? 1 : dx;
  for (int32_t i = 0; i < kArrowsPerCluster; ++i) {
    const int32_t tailX = x + 1 + (i % 4) * 8 + (sx < 0 ? 6 : 0);
    const int32_t tailY = y + 4 + (i / 4) * 10 + (dy < 0 ? 4 : 0);
    const int32_t headX = tailX + 6 * sx;
    const int32_t headY = tailY + 3 * dy;
    vSetLineColours(RASTER_COPY, kPaper, kPaper);
    gDrawContext.vLine(tailX, tailY, headX, headY, 0xFFFF);
    const int32_t head = fire ? kFireHeads : kInk;
    vSetLineColours(RASTER_COPY, head, head);
    gDrawContext.vLine(headX - sx, headY, headX, headY - (dy == 0 ? 1 : dy), 0xFFFF);
  }
}

}  // namespace

MPoint pArcPoint(const MPoint& source, const MPoint& target, int32_t i, int32_t n, int32_t h) {
  if (n <= 0) return target;
  const int64_t x = (int64_t{target.x} * i + int64_t{source.x} * (n - i)) / n;
  const int64_t y =
      (int64_t{target.y} * i + int64_t{source.y} * (n - i)) / n + (int64_t{i} * h) * i / (n + 1) - int64_t{i} * h;
  return MPoint(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

bool MSiegeWindow::bEffectsShown() const { return !gSiege.bPlayerNotInvolved() && bShown(); }

void MSiegeWindow::vPlayEffect(int32_t basePicture, const MPoint& at, bool lower) {
  if (!bEffectsShown()) return;
  const MPoint p(at.x, lower ? at.y + kLower : at.y);
  MEffectArea area(*this, MRect(p.x, p.y, kArea, kArea));
  if (area.bEmpty()) return;
  {
    MEffectFrame frame(*this);
    area.vSave();
  }
  vFlushKeys();
  for (int32_t i = 0; i < kEffectFrames; ++i) {
    {
      MEffectFrame frame(*this);
      area.vClip();
      area.vRestore();
      vDrawAt(basePicture + i % kEffectPictures, p.x, p.y);
    }
    if (bEffectPause(kEffectTicks)) break;
    pPieceUnderPointer();
  }
  MEffectFrame frame(*this);
  area.vRestore();
}

void MSiegeWindow::vStrikeEffect(const MPoint& at, bool lower, int32_t sound) {
  if (!bEffectsShown()) return;
  if (sound != kNoSound) gAvMgr.bPlaySound(sound, 0, 1, 0);
  vPlayEffect(kStrikePicture, at, lower);
  if (sound != kNoSound) gAvMgr.vWaitSound(sound, 0);
}

void MSiegeWindow::vTunnelEffect(const MPoint& at) {
  if (!bEffectsShown()) return;
  gAvMgr.bPlaySound(kTunnelSound, 0, 1, 0);
  vPlayEffect(kTunnelPicture, at, false);
  gAvMgr.vWaitSound(kTunnelSound, 0);
}

void MSiegeWindow::vDamageAttemptEffect(const MSiegePieceHandle& piece, const MPoint& at, bool atKeep) {
  if (!bEffectsShown()) return;
  const MCommanderHandle c = piece->pCommander();
  gSiege.vSpeech(c, sMessageOfCommander(atKeep ? kKeepFireSpeech : kFireSpeech, c), kAttackingSide);
  gAvMgr.bPlaySound(kFireSound, 0, 1, 0);
  vPlayEffect(kFirePicture, at, !atKeep);
  gAvMgr.vWaitSound(kFireSound, 0);
}

void MSiegeWindow::vSwordEffect(const MPoint& bottom) {
  if (!bEffectsShown()) return;
  MEffectArea strip(*this, MRect(bottom.x, bottom.y - kSwordHeight, kSwordWidth, kSwordHeight));
  if (strip.bEmpty()) return;
  gAvMgr.bPlaySound(kSwordSound, 0, 1, 0);
  {
    MEffectFrame frame(*this);
    strip.vSave();
  }
  vFlushKeys();
  for (const int32_t picture : kSwordFrames) {
    {
      MEffectFrame frame(*this);
      strip.vClip();
      strip.vRestore();
      if (picture != kNoFrame) {
        // Each picture stands on the strip's bottom.
        const MPoint size = gGrpMgr.pPictureSize(picture);
        if (size.y > 0) vDrawAt(picture, bottom.x, bottom.y - size.y);
      }
    }
    if (bEffectPause(kSwordTicks)) break;
  }
  {
    MEffectFrame frame(*this);
    strip.vRestore();
  }
  gAvMgr.vWaitSound(kSwordSound, 0);
}

void MSiegeWindow::vGunVolley(const MPoint& source, const MPoint& target) {
  if (!bEffectsShown()) return;
  gAvMgr.bPlaySound(kGunSound, 0, 1, 0);
  const MPoint from(source.x + kArea / 2, source.y + kArea / 2);
  std::array<MPoint, kGunShots> shots;
  for (MPoint& shot : shots) {
    const int32_t x = iRandomBelow(kArea);
    shot = MPoint(target.x + x, target.y + iRandomBelow(kArea));
  }
  // Drawn and drawn again exclusive-or: the second time takes the line off.
  const auto trace = [this, &from](const MPoint& to) {
    MEffectFrame frame(*this);
    vSetLineColours(RASTER_XOR, kPaper, kPaper);
    gDrawContext.vLine(from.x, from.y, to.x, to.y, 0xFFFF);
  };
  vFlushKeys();
  for (int32_t i = 0; i < kGunShots; i += 2) {
    trace(shots[static_cast<size_t>(i)]);
    trace(shots[static_cast<size_t>(i) + 1]);
    const bool cut = bEffectPause(1);
    trace(shots[static_cast<size_t>(i)]);
    trace(shots[static_cast<size_t>(i) + 1]);
    if (cut) break;
  }
  gAvMgr.vStopSound(kGunSound, 0, 0);
  vRedrawAll();
}

void MSiegeWindow::vArrowVolley(const MPoint& source, const MPoint& target, bool fire) {
  if (!bEffectsShown()) return;
  const MPoint from(source.x + 12, source.y + 12);
  std::array<MPoint, kClusters> ends;
  std::array<int32_t, kClusters> steps{};
  bool everyOneFlies = true;
  for (int32_t j = 0; j < kClusters; ++j) {
    const int32_t x = iRandomBelow(kArea);
    ends[static_cast<size_t>(j)] = MPoint(target.x + x, target.y + iRandomBelow(kArea));
    steps[static_cast<size_t>(j)] = iFlightSteps(from, ends[static_cast<size_t>(j)]);
    if (steps[static_cast<size_t>(j)] == 0) everyOneFlies = false;
  }
  gAvMgr.bPlaySound(kArrowSound, 0, 1, 0);
  if (!everyOneFlies) {
    // Too close to be seen flying: only heard.
    gAvMgr.vWaitSound(kArrowSound, 0);
    return;
  }
  const int32_t tracking = hoverTracking;
  hoverTracking = 0;
  int32_t last = 0;
  for (int32_t j = 0; j < kClusters; ++j) last = std::max(last, j + steps[static_cast<size_t>(j)]);
  std::array<std::optional<MEffectArea>, kClusters> under;
  const auto restoreAll = [this, &under] {
    MEffectFrame frame(*this);
    for (int32_t j = kClusters - 1; j >= 0; --j) {
      if (under[static_cast<size_t>(j)]) under[static_cast<size_t>(j)]->vRestore();
      under[static_cast<size_t>(j)].reset();
    }
  };
  vFlushKeys();
  for (int32_t k = 0; k <= last; ++k) {
    restoreAll();
    {
      MEffectFrame frame(*this);
      for (int32_t j = 0; j < kClusters; ++j) {
        const int32_t i = k - j;
        const int32_t n = steps[static_cast<size_t>(j)];
        if (i < 0 || i > n) continue;
        const MPoint& end = ends[static_cast<size_t>(j)];
        const MPoint p = pArcPoint(from, end, i, n, kArrowArc);
        std::optional<MEffectArea>& area = under[static_cast<size_t>(j)];
        area.emplace(*this, MRect(p.x, p.y, kClusterWidth, kClusterHeight));
        area->vSave();
        MDrawingStateScope clipped;
        area->vClip();
        vDrawArrowCluster(p.x, p.y, iSign(end.x - from.x), iSign(end.y - from.y), fire);
      }
    }
    if (bEffectPause(1)) break;
  }
  restoreAll();
  gAvMgr.vStopSound(kArrowSound, kFade, 0);
  hoverTracking = tracking;
}

void MSiegeWindow::vVolley(const MPoint& source, const MPoint& target, bool guns, bool fire) {
  if (guns) {
    vGunVolley(source, target);
  } else {
    vArrowVolley(source, target, fire);
  }
}

void MSiegeWindow::vMuzzleFlash(const MSiegePieceHandle& piece) {
  if (piece.bIsNone()) return;
  piece->vSetCannonHit();
  if (!bEffectsShown()) return;
  vClearPieceArea(piece, false);
  const MPoint at = piece->pPosition();
  MEffectArea area(*this, MRect(at.x, at.y, kArea, kArea));
  {
    MEffectFrame frame(*this);
    area.vSave();
  }
  vFlushKeys();
  for (int32_t i = 0; i < kFlashFrames; ++i) {
    {
      MEffectFrame frame(*this);
      area.vClip();
      area.vRestore();
      vDrawAt(kFlashFirst + i, at.x, at.y);
    }
    if (i == 1) gAvMgr.bPlaySound(kFlashSound, 0, 1, 0);
    if (bEffectPause(kFlashTicks)) break;
  }
  gAvMgr.vWaitSound(kFlashSound, 0);
}

void MSiegeWindow::vCannonballFlight(const MPoint& source, const MPoint& target) {
  if (!bEffectsShown()) return;
  const int32_t n = iFlightSteps(source, target);
  if (n == 0) return;
  gAvMgr.bPlaySound(kBallSound, 0, 1, 0);
  std::optional<MEffectArea> under;
  vFlushKeys();
  for (int32_t i = 1; i <= n; ++i) {
    {
      MEffectFrame frame(*this);
      if (under) under->vRestore();
      const MPoint p = pArcPoint(source, target, i, n, 0);
      under.emplace(*this, MRect(p.x, p.y, kBallSize, kBallSize));
      under->vSave();
      under->vClip();
      vDrawAt(kBallPictures[i % 2], p.x, p.y);
    }
    if (bEffectPause(kBallTicks)) break;
  }
  if (under) {
    MEffectFrame frame(*this);
    under->vRestore();
  }
  gAvMgr.vStopSound(kBallSound, kFade, 0);
}
