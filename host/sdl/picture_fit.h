// Where the game's picture stands in a window the player may have resized or
// maximised, and which game pixel a window position falls on.
#pragma once

namespace host {

// The picture drawn at a whole factor of its size (nearest filtering keeps its
// pixels sharp) with its top-left corner at (x, y) of the window; the rest of the
// window is a black border.
struct PictureFit {
  int scale = 1;
  int x = 0;
  int y = 0;
};

// The largest whole factor at which the picture fits the window, at least 1, and
// the picture centred: the placement SDL's integer scaling of a logical size gives.
PictureFit fitPicture(int windowW, int windowH, int pictureW, int pictureH);

// A position held to the picture: one over the border reads as the nearest edge
// pixel, so that a press and its release always land on the picture together.
void clampToPicture(int pictureW, int pictureH, int& x, int& y);

// A window position (window pixels) in game pixels, held to the picture.
void windowToPicture(const PictureFit& fit, int pictureW, int pictureH, int& x, int& y);

}  // namespace host
