// Drawing surfaces: one 8-bit palettised off-screen bitmap per registered window,
// the one colour table and palette that all surfaces share, the current-surface
// drawing state read by the primitives, the dirty rectangle with its nesting
// screen-update hold, and the row operations that move pixels in each raster mode.
#pragma once

#include <cstddef>
#include <cstdint>

enum EColourMode : int32_t {
  COLOUR_MODE_2 = 0,
  COLOUR_MODE_4 = 1,
  COLOUR_MODE_8 = 2,
  COLOUR_MODE_16 = 3,
  COLOUR_MODE_256 = 7,
};

enum ERasterMode : int32_t {
  RASTER_COPY = 0,
  RASTER_XOR = 1,
  RASTER_AND = 2,
  RASTER_OR = 3,
  RASTER_TRANSPARENT = 4,
  RASTER_INVERSE = 5,
};

constexpr int kMaxSurfaces = 100;
// Rows below the visible area that clearing fills but that are never shown.
constexpr int kSurfaceMargin = 16;

struct MSurface {
  intptr_t window = 0;  // the host window shown by this surface (0: none)
  int32_t width = -1;
  int32_t height = 0;
  uint8_t* bits = nullptr;  // width * (height + 16) bytes, bottom-up
  int32_t rowOrder = 1;
  int32_t rowStep = 0;
  int32_t colourMode = COLOUR_MODE_16;
  int32_t colourMask = 15;
  int32_t lineRaster = RASTER_COPY;
  int32_t lineForeground = 31;
  int32_t lineBackground = 16;
  int32_t bitmapRaster = RASTER_COPY;
  int32_t bitmapForeground = 31;
  int32_t bitmapBackground = 16;
  int32_t paletteShift = 4;
  int32_t originX = 0;
  int32_t originY = 0;
  int32_t clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;
  int32_t limitX1 = 0, limitY1 = 0, limitX2 = 0, limitY2 = 0;
  int32_t dirtyX = 0, dirtyY = 0, dirtyW = 0, dirtyH = 0;
};

// One colour-table entry in the bitmap's order.
struct MColourQuad {
  uint8_t blue = 0, green = 0, red = 0, reserved = 0;
};
// One logical-palette entry.
struct MPaletteEntry {
  uint8_t red = 0, green = 0, blue = 0, flags = 0;
};
constexpr uint8_t kPaletteReserved = 0x01;  // entry kept for palette animation

extern MSurface gSurfaces[kMaxSurfaces];
extern int32_t gSurfaceCount;
extern int32_t gSurfaceIndex;
extern MSurface* gSurface;            // the current surface
extern uint8_t* gSurfacePixels;       // the current surface's bitmap
extern MColourQuad gColourTable[256];
extern MPaletteEntry gPaletteEntries[256];
extern int32_t gHoldCount;            // nesting of bHoldScreen, shared by all surfaces
extern bool gWin95Family;
// The range the palette was last created over; a display change recreates it.
extern int32_t gPaletteFirst;
extern int32_t gPaletteCount;

// --- Surface management -------------------------------------------------------------
int32_t iRegisterWindow(intptr_t window, int32_t w, int32_t h, bool centre);
int32_t iCreateSurfaces();
void vResetSurfaces();
void vFreeSurfaces();
bool bResizeSurface(int32_t w, int32_t h);
void vSelectSurface(int32_t index);
void vGetSurfaceSize(int32_t& w, int32_t& h);
void vSetSurfaceOrigin(int32_t x, int32_t y);
void vSetColourMode(int32_t mode);
void vSetPalettePrecision(int32_t bits);
void vSetLineColours(int32_t mode, int32_t foreground, int32_t background);
void vSetBitmapColours(int32_t mode, int32_t foreground, int32_t background);
int32_t iSetClipCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
uint8_t* pPixelAddress(int32_t x, int32_t y);
uint8_t* pCreateDibSurface(int32_t index, int32_t w, int32_t h);
bool bFreeDibSurface(int32_t index);
void vClearSurface();
// The colour a setter stores for colour n in the current mode (16-colour re-marking).
int32_t iMarkColour(int32_t n);

// --- Palette ----------------------------------------------------------------------
void vInitDefaultPalette();
void pCreateLogicalPalette(int32_t first, int32_t count, const MPaletteEntry* colours);
void vResetSystemPalette();
void vRecreatePalette(int32_t first, int32_t count);
// Carries entries of gPaletteEntries into the logical palette where they are
// reserved for animation (the system's entries stay as they are).
void vAnimatePalette(int32_t first, int32_t count);
// The logical palette's 256 entries (flags tell the program's entries from the
// system's).
const MPaletteEntry* pLogicalPalette();

// --- Screen updates -----------------------------------------------------------------
void vUpdateArea(int32_t x, int32_t y, int32_t w, int32_t h);
bool bHoldScreen(int32_t release);
int32_t iCopySurfaceToWindow(int32_t index, int32_t x, int32_t y, int32_t w, int32_t h);

// --- Pixel blocks ---------------------------------------------------------------------
// Rows of w bytes, n rows; the steps are the byte distances between rows.
void vClearPixels(uint8_t* target, int32_t w, int32_t h, int32_t mode);
void vFillRows(uint8_t* target, int32_t targetStep, int32_t w, int32_t n, uint8_t value);
void vCopyRows(const uint8_t* source, int32_t sourceStep, uint8_t* target, int32_t targetStep,
               int32_t w, int32_t n);
void vAndRows(const uint8_t* source, int32_t sourceStep, uint8_t* target, int32_t targetStep,
              int32_t w, int32_t n);
void vOrRows(const uint8_t* source, int32_t sourceStep, uint8_t* target, int32_t targetStep,
             int32_t w, int32_t n);
void vXorRows(const uint8_t* source, int32_t sourceStep, uint8_t* target, int32_t targetStep,
              int32_t w, int32_t n, int32_t mode);
void vTransparentRows(const uint8_t* source, int32_t sourceStep, uint8_t* target,
                      int32_t targetStep, int32_t w, int32_t n, int32_t mode);
void vReadRows(const uint8_t* source, int32_t sourceStep, uint8_t* target, int32_t targetStep,
               int32_t w, int32_t n);
void vMonoRowsOpaque(const uint8_t* bits, uint8_t* target, int32_t targetStep, int32_t w,
                     int32_t n, uint8_t foreground, uint8_t background);
void vMonoRowsTransparent(const uint8_t* bits, uint8_t* target, int32_t targetStep, int32_t w,
                          int32_t n, uint8_t foreground);
void vPackNibbles(const uint8_t* pixels, uint8_t* packed, int32_t w, int32_t n);
void vUnpackNibbles(const uint8_t* packed, uint8_t* pixels, int32_t w, int32_t n);

// Puts every surface back to the state of a fresh program, for tests.
void vResetSurfacesForTest();
