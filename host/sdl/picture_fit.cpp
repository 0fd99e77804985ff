/*
 * Places the picture and the menu bar in the window and maps window positions back to picture
 * pixels with the same scale and offset.
 */
#include "host/sdl/picture_fit.h"

#include <algorithm>

namespace host {
namespace {

// Plain division rounds towards zero, which would put a position just left of the picture on pixel
// 0. Here -1 by 2 gives -1, and so does -2.
int floorDivide(int value, int by) { return value >= 0 ? value / by : -((-value + by - 1) / by); }

}  // namespace

PictureFit fitPicture(int windowW, int windowH, int pictureW, int pictureH) {
  PictureFit fit;
  if (pictureW <= 0 || pictureH <= 0) return fit;
  fit.scale = std::max(1, std::min(windowW / pictureW, windowH / pictureH));
  // A window smaller than the picture crops it equally on both sides, as SDL does.
  fit.x = (windowW - pictureW * fit.scale) / 2;
  fit.y = (windowH - pictureH * fit.scale) / 2;
  return fit;
}

WindowLayout layoutWindow(int windowW, int windowH, int pictureW, int pictureH, int menuScale, int menuBarHeight) {
  WindowLayout layout;
  layout.menuScale = std::max(menuScale, 1);
  layout.menuHeight = std::max(menuBarHeight, 0) * layout.menuScale;
  layout.picture = fitPicture(windowW, windowH - layout.menuHeight, pictureW, pictureH);
  layout.picture.y += layout.menuHeight;
  return layout;
}

void windowToPicture(const PictureFit& fit, int& x, int& y) {
  const int scale = std::max(fit.scale, 1);
  x = floorDivide(x - fit.x, scale);
  y = floorDivide(y - fit.y, scale);
}

}  // namespace host
