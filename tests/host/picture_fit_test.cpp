#include "host/sdl/picture_fit.h"

#include <gtest/gtest.h>

namespace {

using host::PictureFit;

TEST(PictureFit, TheLargestWholeFactorThatFitsCentred) {
  struct Case {
    int windowW, windowH;
    PictureFit want;
  };
  // A 768 x 512 picture.
  const Case cases[] = {
      {768, 512, {1, 0, 0}},        // the size the game asked for
      {1000, 700, {1, 116, 94}},    // larger, but not twice as large
      {1536, 1024, {2, 0, 0}},      // exactly twice
      {1900, 1190, {2, 182, 83}},   // maximised on a wide screen
      {1535, 1024, {1, 383, 256}},  // one pixel short of twice in one direction
      {2400, 1030, {2, 432, 3}},    // the height limits the factor
      {700, 500, {1, -34, -6}},     // smaller: cropped evenly, never scaled down
  };
  for (const Case& c : cases) {
    const PictureFit fit = host::fitPicture(c.windowW, c.windowH, 768, 512);
    EXPECT_EQ(fit.scale, c.want.scale) << c.windowW << "x" << c.windowH;
    EXPECT_EQ(fit.x, c.want.x) << c.windowW << "x" << c.windowH;
    EXPECT_EQ(fit.y, c.want.y) << c.windowW << "x" << c.windowH;
  }
  const PictureFit none = host::fitPicture(800, 600, 0, 0);  // no picture yet
  EXPECT_EQ(none.scale, 1);
}

TEST(PictureFit, WindowPositionsFallOnTheGamePixelUnderThem) {
  // A 300 x 200 picture three times enlarged at (50, 50) of a 1000 x 700 window.
  const PictureFit fit = host::fitPicture(1000, 700, 300, 200);
  ASSERT_EQ(fit.scale, 3);
  ASSERT_EQ(fit.x, 50);
  ASSERT_EQ(fit.y, 50);
  struct Case {
    int wx, wy, x, y;
  };
  const Case cases[] = {
      {50, 50, 0, 0},       {52, 52, 0, 0},       {53, 53, 1, 1},  // the first pixels
      {947, 647, 299, 199}, {949, 649, 299, 199},                  // the last pixel
      // Over the border the pointer is outside the picture, rounded down: one
      // window pixel left of it is already game pixel -1.
      {49, 49, -1, -1},     {47, 47, -1, -1},     {46, 300, -2, 83}, {0, 0, -17, -17},
      {950, 650, 300, 200}, {999, 699, 316, 216},
      {-40, 2000, -30, 650},  // outside the window altogether
  };
  for (const Case& c : cases) {
    int x = c.wx, y = c.wy;
    host::windowToPicture(fit, x, y);
    EXPECT_EQ(x, c.x) << c.wx << "," << c.wy;
    EXPECT_EQ(y, c.y) << c.wx << "," << c.wy;
  }
}

// A window smaller than the picture shows its middle; the pointer at the window's
// corner is inside the picture, not at its corner.
TEST(PictureFit, AWindowSmallerThanThePictureShowsItsMiddle) {
  const PictureFit fit = host::fitPicture(700, 500, 768, 512);
  int x = 0, y = 0;
  host::windowToPicture(fit, x, y);
  EXPECT_EQ(x, 34);
  EXPECT_EQ(y, 6);
}

}  // namespace

namespace {

// The menu bar keeps the host's scale (here 2, as on a large desktop) whatever the
// window's size; the picture takes the largest whole factor of the rest, centred.
TEST(WindowLayout, TheBarKeepsItsHeightAndThePictureFitsBelowIt) {
  struct Case {
    int windowW, windowH;
    int scale, x, y;
  };
  const Case cases[] = {
      {1536, 1064, 2, 0, 40},    // the size the game asks for at scale 2
      {1270, 940, 1, 251, 234},  // made smaller: the picture at 1x, the bar still 40 high
      {1600, 1200, 2, 32, 108},  // maximised on a 1600 x 1200 screen
      {2400, 1700, 3, 48, 102},  // three times
  };
  for (const Case& c : cases) {
    const host::WindowLayout layout = host::layoutWindow(c.windowW, c.windowH, 768, 512, 2, 20);
    EXPECT_EQ(layout.menuScale, 2);
    EXPECT_EQ(layout.menuHeight, 40) << c.windowW << "x" << c.windowH;
    EXPECT_EQ(layout.picture.scale, c.scale) << c.windowW << "x" << c.windowH;
    EXPECT_EQ(layout.picture.x, c.x) << c.windowW << "x" << c.windowH;
    EXPECT_EQ(layout.picture.y, c.y) << c.windowW << "x" << c.windowH;
  }
}

}  // namespace
