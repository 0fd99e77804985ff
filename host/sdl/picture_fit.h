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

// The main window as the SDL host lays it out: the menu bar across the top at the
// host's own scale whatever the window's size, as a system's menu bar keeps its
// height, and the game's picture below it at the largest whole factor that fits
// the rest of the window, centred there. All in window pixels.
struct WindowLayout {
  int menuScale = 1;   // window pixels per pixel of the menu bar
  int menuHeight = 0;  // the bar's height
  PictureFit picture;  // its y already below the bar
};

WindowLayout layoutWindow(int windowW, int windowH, int pictureW, int pictureH, int menuScale, int menuBarHeight);

// A window position (window pixels) in game pixels: the pixel under it, rounded
// down. A position over the border lies outside the picture (below 0 or at its
// size and beyond), just as one outside the window does, so that the game treats
// both alike.
void windowToPicture(const PictureFit& fit, int& x, int& y);

}  // namespace host
