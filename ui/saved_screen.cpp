/*
 * Copies a rectangle of the screen into the caller's store and puts it back later, with the
 * rectangle held relative to the drawing origin.
 */
#include "ui/saved_screen.h"

#include "platform/draw_context.h"
#include "platform/surface.h"

void MSavedScreen::vSave(const MRect& wanted) {
  const MPoint o = gDrawContext.origin;
  const MRect surface(gDrawContext.screen.x - o.x, gDrawContext.screen.y - o.y, gDrawContext.screen.w,
                      gDrawContext.screen.h);
  const MRect cut = pRectIntersection(wanted, surface);
  // Limiting each side to the store's side keeps the copy within side x side bytes; otherwise area
  // becomes empty and vRestore does nothing.
  area = cut.w > 0 && cut.h > 0 && cut.w <= largest && cut.h <= largest ? cut : MRect();
  if (data != nullptr && !area.bEmpty()) gDrawContext.vGetImage(area.x, area.y, area.w, area.h, data);
}

void MSavedScreen::vRestore() const {
  if (data == nullptr || area.bEmpty()) return;
  vSetLineColours(RASTER_COPY, 0, 0);
  gDrawContext.iPutImage(area.x, area.y, area.w, area.h, data);
}
