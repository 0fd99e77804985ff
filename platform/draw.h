// Drawing primitives on the current surface: patterned lines, boxes, 8-bit images,
// 1-bit bitmaps, area copies and reads; 16 x 16 and 8 x 16 glyphs with the custom
// glyph table; palette ranges and fades. Every primitive adds the surface origin,
// clips to the clip rectangle and reports what it changed through vUpdateArea.
#pragma once

#include <cstdint>

enum EBoxType : int32_t {
  BOX_FILLED = 0,
  BOX_FRAME = 1,
  BOX_PATTERN = 2,
};

constexpr int kMaxFillPatternRows = 224;
constexpr int kExternalGlyphCount = 188;
constexpr int kGlyphBytes = 32;

// Inclusive corners, as the primitives' clip test uses them.
struct MClipBounds {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

extern uint8_t gLinePattern[16];
extern uint8_t gFillPattern[kMaxFillPatternRows][8];
extern int32_t gFillPatternRows;
extern uint8_t gExternalGlyphs[kExternalGlyphCount][kGlyphBytes];

void vSetLinePattern(uint16_t pattern);
void vSetFillPattern(int32_t rows, const uint8_t* data);
int32_t iDrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t pattern);
int32_t iDrawBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t type);
int32_t iPutImage(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data);
uint8_t* pGetImage(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t* buffer);
void vCopyArea(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t tx, int32_t ty);
void vPutMonoBitmap(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* bits);
bool bClipBounds(MClipBounds& out, const MClipBounds& a, const MClipBounds& b);

// Steps of the algorithms, exposed for the drawing context and for tests.
void vDrawHorizontalRun(int32_t x1, int32_t x2, int32_t y, int32_t firstEntry);
void vDrawVerticalRun(int32_t x, int32_t y1, int32_t y2, int32_t firstEntry);
void vDrawSlantedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void vPlotPixel(int32_t x, int32_t y, uint8_t value);
int32_t iFillBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t iPatternBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t iFrameBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Expands n rows of a 1-bit bitmap into rows of w bytes (rows packed one after the
// other): set bits become `set`, clear bits `clear`.
void vExpandMonoRows(const uint8_t* bits, uint8_t* target, int32_t w, int32_t n, uint8_t set,
                     uint8_t clear);

// --- Glyphs (out: 32 bytes, 16 rows of 2 bytes; byte glyphs use 16 rows of 1 byte) --
void vStoreExternalGlyph(int32_t jis, const uint8_t* glyph);
int32_t iRenderJisGlyph(int32_t jis, uint8_t* out);
int32_t iRenderSjisGlyph(int32_t sjis, uint8_t* out);
int32_t iRenderByteGlyph(int32_t character, uint8_t* out);
// The glyph font and its 32 x 16 cell, made by iCreateSurfaces and freed by
// vFreeSurfaces.
bool bCreateGlyphFont();
void vFreeGlyphFont();

// --- Palette ------------------------------------------------------------------------
// Triples in the order blue, red, green.
void vSetPaletteColours(int32_t first, int32_t count, const uint8_t* colours);
void vFadePalette(int32_t first, int32_t count, const uint8_t* target, int32_t steps,
                  int32_t delay);

void vResetDrawingForTest();
