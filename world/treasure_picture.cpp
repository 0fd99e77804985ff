// The treasure's picture, drawn through the graphics manager (kept apart so that
// code using treasures without a screen does not draw in the manager).
#include "world/treasure.h"
#include "ui/grpmgr.h"

int32_t MTreasure::iDrawPicture(int32_t x, int32_t y) const {
  const int32_t picture = iPictureId();
  if (picture < 0) return 0;
  return gGrpMgr.iDrawPicture(picture, x, y, 0, 23, 16);
}
