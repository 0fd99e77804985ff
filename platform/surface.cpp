/*
 * Holds the drawing surfaces in memory and carries them to their windows. Windows are registered
 * first, which only records sizes; iCreateSurfaces then allocates the bitmaps and builds the
 * palette, and vResetSurfaces gives each surface its starting state and clears it. Most setters
 * and the drawing entry points act on the current surface, so gSurface, gSurfaceIndex and
 * gSurfacePixels have to change together. Changed areas go through vUpdateArea, which either
 * presents them at once or, during a hold, gathers them in a dirty rectangle that bHoldScreen
 * presents on the last release.
 */
#include "platform/surface.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "host/host.h"
#include "platform/draw.h"
#include "platform/input.h"

MSurface gSurfaces[kMaxSurfaces];
int32_t gSurfaceCount = 0;
int32_t gSurfaceIndex = 0;
// Points at a real element even before a window is registered, so the setters can write through it
// at any time.
MSurface* gSurface = &gSurfaces[0];
// A copy of gSurface->bits that has to be refreshed whenever the selection changes or the bitmap
// is made or freed; it is null while there is no bitmap.
uint8_t* gSurfacePixels = nullptr;
MColourQuad gColourTable[256];
MPaletteEntry gPaletteEntries[256];
int32_t gHoldCount = 0;
// Decides where iCopySurfaceToWindow takes its colours from: gColourTable when true, the logical
// palette when false.
bool gWin95Family = false;
int32_t gPaletteFirst = 0;
int32_t gPaletteCount = 256;

namespace {

// Makes a second iCreateSurfaces call return at once instead of allocating over live bitmaps;
// vFreeSurfaces clears it again.
bool sSurfacesCreated = false;

// The palette the window is shown through. Our host has no palette objects: this
// array is the palette, and presenting the surface is what realises it.
MPaletteEntry sLogicalPalette[256];
bool sPaletteExists = false;

// The largest side a surface may have; keeps width * (height + margin) far inside
// the 32-bit range.
constexpr int32_t kMaxSurfaceSide = 8192;

bool bValidSize(int32_t w, int32_t h) {
  return w > 0 && h > 0 && w <= kMaxSurfaceSide && h <= kMaxSurfaceSide;
}

// A zero length is what marks the rectangle as empty; vMergeAxis then ignores the stored position.
void vEmptyDirty(MSurface& s) {
  s.dirtyX = s.width;
  s.dirtyY = s.height;
  s.dirtyW = 0;
  s.dirtyH = 0;
}

void vApplyResetValues(MSurface& s) {
  s.colourMode = COLOUR_MODE_16;
  s.colourMask = 15;
  s.lineRaster = RASTER_COPY;
  s.lineForeground = 31;
  s.lineBackground = 16;
  s.bitmapRaster = RASTER_COPY;
  s.bitmapForeground = 31;
  s.bitmapBackground = 16;
  s.paletteShift = 4;
  s.originX = 0;
  s.originY = 0;
  s.clipX1 = 0;
  s.clipY1 = 0;
  s.clipX2 = s.width - 1;
  s.clipY2 = s.height - 1;
  s.limitX1 = 0;
  s.limitY1 = 0;
  s.limitX2 = s.width - 1;
  s.limitY2 = s.height - 1;
  vEmptyDirty(s);
}

// Merges one axis of an area into the dirty rectangle.
void vMergeAxis(int32_t& dirtyPos, int32_t& dirtyLen, int32_t pos, int32_t len) {
  // Nothing is gathered on this axis yet, so the area replaces whatever position was stored.
  if (dirtyLen == 0) {
    dirtyPos = pos;
    dirtyLen = len;
    return;
  }
  // The right end is extended first, then the left. With 10 and length 5 held, merging 4 and
  // length 20 gives length 24 - 10 = 14, then 14 + 6 = 20 at position 4.
  if (dirtyPos + dirtyLen < pos + len) dirtyLen = pos + len - dirtyPos;
  if (pos < dirtyPos) {
    dirtyLen += dirtyPos - pos;
    dirtyPos = pos;
  }
}

void vReadPaletteIntoTable() {
  for (int i = 0; i < 256; ++i) {
    const MPaletteEntry& e = sLogicalPalette[i];
    gColourTable[i] = MColourQuad{e.blue, e.green, e.red, 0};
  }
}

void vFreePalette() {
  std::fill(std::begin(sLogicalPalette), std::end(sLogicalPalette), MPaletteEntry{});
  sPaletteExists = false;
}

// Every surface bitmap uses gColourTable directly, so setting the table into the
// bitmaps needs no copy; this marks the places where the system needed one.
void vSetTableIntoBitmaps() {}

}  // namespace

// --- Surface management -------------------------------------------------------------

int32_t iRegisterWindow(intptr_t window, int32_t w, int32_t h, bool centre) {
  // A refused window takes no slot and leaves the current surface as it was.
  if (gSurfaceCount >= kMaxSurfaces || !bValidSize(w, h)) return -1;
  const int32_t index = gSurfaceCount++;
  gSurfaceIndex = index;
  gSurface = &gSurfaces[index];
  gSurfacePixels = gSurface->bits;
  // The width of -1 tells bResizeSurface that this surface is new, so it records the size and
  // returns without rebuilding the others. The bitmap itself comes from iCreateSurfaces.
  gSurface->width = -1;
  gSurface->window = window;
  bResizeSurface(w, h);
  vFitWindow(w, h, centre ? FIT_CENTRE : FIT_KEEP_INSIDE);
  return index;
}

int32_t iCreateSurfaces() {
  if (sSurfacesCreated) return 0;
  for (int32_t i = 0; i < gSurfaceCount; ++i) {
    if (pCreateDibSurface(i, gSurfaces[i].width, gSurfaces[i].height) == nullptr) {
      // All or nothing: the bitmaps made before the failing one are released, and sSurfacesCreated
      // stays false so that a later call can try again.
      for (int32_t j = 0; j < i; ++j) bFreeDibSurface(j);
      gSurfacePixels = nullptr;
      return -1;
    }
  }
  gSurfacePixels = gSurfaces[0].bits;
  vInitDefaultPalette();
  vSetTableIntoBitmaps();
  bCreateGlyphFont();
  gWin95Family = host::get().displayInfo().win95Family;
  sSurfacesCreated = true;
  vSelectSurface(0);
  return 0;
}

void vResetSurfaces() {
  // The reset values come before the clearing because vClearSurface fills according to the colour
  // mode, here the 16-colour one. Sizes, windows and bitmaps are kept.
  for (int32_t i = 0; i < gSurfaceCount; ++i) vApplyResetValues(gSurfaces[i]);
  gMouseButtons = 0;
  gKeyQueue = MKeyQueue{};
  // vClearSurface works on the current surface only, so each one is selected in turn and the
  // caller's selection is put back afterwards.
  const int32_t current = gSurfaceIndex;
  for (int32_t i = 0; i < gSurfaceCount; ++i) {
    vSelectSurface(i);
    vClearSurface();
  }
  vSelectSurface(current);
  host::get().showMainWindow();
}

// Registrations, sizes and drawing state survive, which is what lets bResizeSurface call
// iCreateSurfaces straight afterwards.
void vFreeSurfaces() {
  for (int32_t i = 0; i < gSurfaceCount; ++i) bFreeDibSurface(i);
  vFreeGlyphFont();
  vFreePalette();
  gSurfacePixels = nullptr;
  sSurfacesCreated = false;
}

// Resizing a surface that already had a size rebuilds all of them: every bitmap starts again
// filled with zeros and the palette returns to its default, so callers must draw and set colours
// anew. When the rebuilding fails the result is false, but the new size stays recorded.
bool bResizeSurface(int32_t w, int32_t h) {
  if (!bValidSize(w, h)) return false;
  MSurface& s = *gSurface;
  const bool hadSize = s.width != -1;
  s.width = w;
  s.height = h;
  // The limit and the clip must never reach outside the new bitmap.
  s.limitX1 = 0;
  s.limitY1 = 0;
  s.limitX2 = w - 1;
  s.limitY2 = h - 1;
  // The clip is only pulled in, never widened: a right edge of 639 becomes 319 when the width
  // drops to 320, and stays there if the surface grows again.
  s.clipX1 = std::clamp(s.clipX1, 0, w - 1);
  s.clipX2 = std::clamp(s.clipX2, 0, w - 1);
  s.clipY1 = std::clamp(s.clipY1, 0, h - 1);
  s.clipY2 = std::clamp(s.clipY2, 0, h - 1);
  if (!hadSize) return true;
  const int32_t current = gSurfaceIndex;
  vFreeSurfaces();
  const bool ok = iCreateSurfaces() == 0;
  // iCreateSurfaces leaves surface 0 selected.
  vSelectSurface(current);
  return ok;
}

void vSelectSurface(int32_t index) {
  if (index < 0 || index >= gSurfaceCount) return;
  gSurfaceIndex = index;
  gSurface = &gSurfaces[index];
  gSurfacePixels = gSurface->bits;
}

void vGetSurfaceSize(int32_t& w, int32_t& h) {
  w = gSurface->width;
  h = gSurface->height;
}

void vSetSurfaceOrigin(int32_t x, int32_t y) {
  gSurface->originX = x;
  gSurface->originY = y;
}

void vSetColourMode(int32_t mode) {
  if (mode >= COLOUR_MODE_2 && mode <= COLOUR_MODE_16) {
    gSurface->colourMode = mode;
    // Gives one mask bit per colour bit: mode 0 yields 1, mode 1 yields 3, mode 2 yields 7 and
    // mode 3 yields 15. The 256-colour mode leaves the mask untouched, and unknown modes change
    // nothing.
    gSurface->colourMask = 15 >> (3 - mode);
  } else if (mode == COLOUR_MODE_256) {
    gSurface->colourMode = mode;
  }
}

void vSetPalettePrecision(int32_t bits) {
  if (bits == 4) gSurface->paletteShift = 4;
  if (bits == 8) gSurface->paletteShift = 0;
}

// Outside the 256-colour mode the result lies in 16 to 31, where vInitDefaultPalette puts the
// sixteen colours: 5 becomes 21, and 21 stays 21, so marking twice does no harm.
int32_t iMarkColour(int32_t n) {
  return gSurface->colourMode == COLOUR_MODE_256 ? n : (n & 15) | 16;
}

void vSetLineColours(int32_t mode, int32_t foreground, int32_t background) {
  gSurface->lineRaster = mode;
  gSurface->lineForeground = iMarkColour(foreground);
  gSurface->lineBackground = iMarkColour(background);
}

void vSetBitmapColours(int32_t mode, int32_t foreground, int32_t background) {
  gSurface->bitmapRaster = mode;
  gSurface->bitmapForeground = iMarkColour(foreground);
  gSurface->bitmapBackground = iMarkColour(background);
}

int32_t iSetClipCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  MSurface& s = *gSurface;
  // Held at 0 or more because std::clamp needs an upper bound no smaller than the lower one, and
  // an unregistered surface has width -1.
  const int32_t right = std::max(s.width - 1, 0);
  const int32_t bottom = std::max(s.height - 1, 0);
  // Corners are relative to the origin and are not sorted. A box wholly outside does not become
  // empty: on a width of 640, corners 700 and 800 both end at 639, leaving one column.
  s.clipX1 = std::clamp(x1 + s.originX, 0, right);
  s.clipY1 = std::clamp(y1 + s.originY, 0, bottom);
  s.clipX2 = std::clamp(x2 + s.originX, 0, right);
  s.clipY2 = std::clamp(y2 + s.originY, 0, bottom);
  return 0;
}

uint8_t* pPixelAddress(int32_t x, int32_t y) {
  const MSurface& s = *gSurface;
  if (s.bits == nullptr) return nullptr;
  // Row 0 is the last row in memory: at height 480 it is memory row 495, and row 479 is memory row
  // 16, above the 16 margin rows. Neither coordinate is checked, and the origin is not added.
  return s.bits + x + static_cast<ptrdiff_t>(s.height + kSurfaceMargin - 1 - y) * s.width;
}

// Overwrites the surface's bitmap pointer without freeing an earlier bitmap, so that has to be
// released first. The surface's width and height are not set here and must match w and h.
uint8_t* pCreateDibSurface(int32_t index, int32_t w, int32_t h) {
  if (index < 0 || index >= kMaxSurfaces || !bValidSize(w, h)) return nullptr;
  MSurface& s = gSurfaces[index];
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h + kSurfaceMargin);
  auto* bits = new (std::nothrow) uint8_t[bytes];
  if (bits == nullptr) return nullptr;
  std::memset(bits, 0, bytes);
  s.bits = bits;
  s.rowOrder = 1;
  // Negative because the next row down the screen lies w bytes earlier in memory.
  s.rowStep = -w;
  return bits;
}

bool bFreeDibSurface(int32_t index) {
  if (index < 0 || index >= kMaxSurfaces) return false;
  MSurface& s = gSurfaces[index];
  if (s.bits == nullptr) return false;
  delete[] s.bits;
  s.bits = nullptr;
  if (index == gSurfaceIndex) gSurfacePixels = nullptr;
  return true;
}

void vClearSurface() {
  MSurface& s = *gSurface;
  if (s.bits == nullptr) return;
  vClearPixels(s.bits, s.width, s.height, s.colourMode);
  vUpdateArea(0, 0, s.width, s.height);
}

// --- Palette ----------------------------------------------------------------------

void vInitDefaultPalette() {
  // Fills 32 groups of eight: a grey followed by seven mixes of full and absent channels at one
  // brightness. For k = 31 the grey is 248 and the mixes use 255.
  for (int k = 0; k < 32; ++k) {
    const auto grey = static_cast<uint8_t>(8 * k);
    gPaletteEntries[8 * k] = MPaletteEntry{grey, grey, grey, 0};
    const auto v = static_cast<uint8_t>(8 * k + 7);
    for (int c = 1; c < 8; ++c) {
      gPaletteEntries[8 * k + c] = MPaletteEntry{
          static_cast<uint8_t>((c & 2) ? v : 0),   // red
          static_cast<uint8_t>((c & 4) ? v : 0),   // green
          static_cast<uint8_t>((c & 1) ? v : 0),   // blue
          0};
    }
  }
  // The 16-colour set: bit 0 blue, bit 1 red, bit 2 green; 8-15 the bright forms.
  static const uint8_t kSixteen[16][3] = {
      {0, 0, 0},     {0, 0, 160},   {160, 0, 0},   {160, 0, 160},
      {0, 160, 0},   {0, 160, 160}, {160, 160, 0}, {160, 160, 160},
      {128, 128, 128}, {0, 0, 255}, {255, 0, 0},   {255, 0, 255},
      {0, 255, 0},   {0, 255, 255}, {255, 255, 0}, {255, 255, 255}};
  // Has to follow the loop above, since it replaces the groups k = 2 and k = 3, entries 16 to 31.
  for (int n = 0; n < 16; ++n) {
    gPaletteEntries[16 + n] = MPaletteEntry{kSixteen[n][0], kSixteen[n][1], kSixteen[n][2], 0};
  }
  for (int i = 0; i < 256; ++i) {
    const MPaletteEntry& e = gPaletteEntries[i];
    gColourTable[i] = MColourQuad{e.blue, e.green, e.red, 0};
  }
  vResetSystemPalette();
  pCreateLogicalPalette(0, 256, gPaletteEntries);
  // Replaces the table just filled, so that the entries the system keeps show the system's colours
  // there too.
  vReadPaletteIntoTable();
  gPaletteFirst = 0;
  gPaletteCount = 256;
}

void pCreateLogicalPalette(int32_t first, int32_t count, const MPaletteEntry* colours) {
  // The array is indexed by palette position, not from first, so it has to reach the last entry
  // used even when first is above 0.
  if (colours == nullptr) colours = gPaletteEntries;
  host::Rgb system[256];
  host::get().systemPalette(system);
  // The display keeps half of its static colours at each end of the palette.
  const int64_t half = std::clamp(host::get().displayInfo().systemColourCount / 2, 0, 128);
  // With 20 system colours half is 10, so a full range is cut to 10 to 245 and the rest comes from
  // the system. The 64-bit sums keep first + count from overflowing; an empty range leaves only
  // system entries.
  const int64_t low = std::max<int64_t>(first, half);
  const int64_t high = std::min<int64_t>(static_cast<int64_t>(first) + count - 1, 255 - half);
  for (int i = 0; i < 256; ++i) {
    if (i < low || i > high) {
      sLogicalPalette[i] = MPaletteEntry{system[i].r, system[i].g, system[i].b, 0};
    } else {
      sLogicalPalette[i] =
          MPaletteEntry{colours[i].red, colours[i].green, colours[i].blue, kPaletteReserved};
    }
  }
  sPaletteExists = true;
}

// The host keeps no system palette between presents, so there is nothing left over
// from other programs to clear before the next realisation.
void vResetSystemPalette() {}

void vRecreatePalette(int32_t first, int32_t count) {
  MColourQuad before[256];
  // Taken before the table is rebuilt, as the comparison below needs the old colours.
  std::memcpy(before, gColourTable, sizeof before);
  vFreePalette();
  vResetSystemPalette();
  pCreateLogicalPalette(first, count, gPaletteEntries);
  vReadPaletteIntoTable();
  gPaletteFirst = first;
  gPaletteCount = count;
  if (gWin95Family) vSetTableIntoBitmaps();
  // Realising the palette in the window: when that changed any colour, the window
  // is painted again.
  if (std::memcmp(before, gColourTable, sizeof before) != 0) {
    iCopySurfaceToWindow(gSurfaceIndex, 0, 0, gSurface->width, gSurface->height);
  }
}

// Changes the logical palette alone: gColourTable keeps its colours and nothing is presented here.
// The range is cut to 0 to 255.
void vAnimatePalette(int32_t first, int32_t count) {
  if (!sPaletteExists) return;
  const int64_t begin = std::max<int64_t>(first, 0);
  const int64_t end = std::min<int64_t>(static_cast<int64_t>(first) + count, 256);
  for (int64_t i = begin; i < end; ++i) {
    if ((sLogicalPalette[i].flags & kPaletteReserved) == 0) continue;
    const MPaletteEntry& e = gPaletteEntries[i];
    sLogicalPalette[i] = MPaletteEntry{e.red, e.green, e.blue, kPaletteReserved};
  }
}

const MPaletteEntry* pLogicalPalette() { return sLogicalPalette; }

// --- Screen updates -----------------------------------------------------------------

void vUpdateArea(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return;
  // The hold count is shared, but the area is noted on the surface that is current now. It is not
  // clipped until it is presented.
  if (gHoldCount > 0) {
    MSurface& s = *gSurface;
    vMergeAxis(s.dirtyX, s.dirtyW, x, w);
    vMergeAxis(s.dirtyY, s.dirtyH, y, h);
    return;
  }
  iCopySurfaceToWindow(gSurfaceIndex, x, y, w, h);
}

// Zero takes a hold and any other value gives one back; the result tells whether a hold remains.
// After two holds the first release returns true and shows nothing, the second presents the
// gathered area. A release without a hold is ignored.
bool bHoldScreen(int32_t release) {
  if (release == 0) {
    ++gHoldCount;
  } else if (gHoldCount > 0 && --gHoldCount == 0) {
    MSurface& s = *gSurface;
    if (s.dirtyW > 0 && s.dirtyH > 0) {
      iCopySurfaceToWindow(gSurfaceIndex, s.dirtyX, s.dirtyY, s.dirtyW, s.dirtyH);
    }
    vEmptyDirty(s);
  }
  return gHoldCount > 0;
}

int32_t iCopySurfaceToWindow(int32_t index, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (index < 0 || index >= gSurfaceCount) return 0;
  const MSurface& s = gSurfaces[index];
  if (s.bits == nullptr || w <= 0 || h <= 0) return 0;
  host::Host& system = host::get();
  if (system.minimised()) return 0;
  // Only what lies on the surface can be shown.
  int64_t x1 = std::max(x, 0), y1 = std::max(y, 0);
  // The sums are 64-bit so that a large position plus a size cannot overflow. On a width of 640, x
  // = 600 with w = 100 ends at 640, so 40 columns are shown.
  int64_t x2 = std::min<int64_t>(static_cast<int64_t>(x) + std::min(w, s.width), s.width);
  int64_t y2 = std::min<int64_t>(static_cast<int64_t>(y) + std::min(h, s.height), s.height);
  if (x1 >= x2 || y1 >= y2) return 0;
  host::Rgb palette[256];
  if (gWin95Family) {
    for (int i = 0; i < 256; ++i) {
      palette[i] = host::Rgb{gColourTable[i].red, gColourTable[i].green, gColourTable[i].blue};
    }
  } else {
    // Elsewhere the bitmap's colour table is loaded from the palette's current
    // entries before every copy.
    for (int i = 0; i < 256; ++i) {
      palette[i] = host::Rgb{sLogicalPalette[i].red, sLogicalPalette[i].green,
                             sLogicalPalette[i].blue};
    }
  }
  // Presenting starts at the top visible row and steps back by one width per row, so after height
  // rows it stops short of the margin at the start of the bitmap.
  const uint8_t* topRow =
      s.bits + static_cast<ptrdiff_t>(s.height + kSurfaceMargin - 1) * s.width;
  system.present(topRow, -s.width, s.width, s.height, palette, static_cast<int>(x1),
                 static_cast<int>(y1), static_cast<int>(x2 - x1), static_cast<int>(y2 - y1));
  return 1;
}

// --- Test support -----------------------------------------------------------------------

void vResetSurfacesForTest() {
  // Goes through every slot, not just the registered ones, because pCreateDibSurface accepts any
  // index below kMaxSurfaces.
  for (int32_t i = 0; i < kMaxSurfaces; ++i) {
    delete[] gSurfaces[i].bits;
    gSurfaces[i] = MSurface{};
  }
  gSurfaceCount = 0;
  gSurfaceIndex = 0;
  gSurface = &gSurfaces[0];
  gSurfacePixels = nullptr;
  std::fill(std::begin(gColourTable), std::end(gColourTable), MColourQuad{});
  std::fill(std::begin(gPaletteEntries), std::end(gPaletteEntries), MPaletteEntry{});
  vFreePalette();
  gHoldCount = 0;
  gWin95Family = false;
  gPaletteFirst = 0;
  gPaletteCount = 256;
  sSurfacesCreated = false;
}
