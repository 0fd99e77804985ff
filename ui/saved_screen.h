// The screen under an image dragged with the pointer, kept in a store of the
// caller's so that it can be put back as the image moves on. The rectangle is cut to
// the surface first, so that an image dragged to an edge keeps and puts back only
// what lies on the screen; a rectangle larger than the store's side keeps nothing.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

class MSavedScreen {
 public:
  // A store of side x side bytes, or none: then nothing is kept.
  MSavedScreen(uint8_t* store, int32_t side) : data(store), largest(side) {}

  // Rectangles in the drawing origin's coordinates.
  void vSave(const MRect& wanted);
  void vRestore() const;
  MRect pArea() const { return area; }

 private:
  uint8_t* data;
  int32_t largest;
  MRect area;
};
