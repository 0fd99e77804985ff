// The single drawing context: an origin and a clip rectangle that every drawing call
// of the game goes through, plus a text console that prints single- and double-byte
// characters with tab stops, line breaks and escape sequences for colours. And the
// mouse, read relative to the origin of the container being served.
#pragma once

#include <cstdint>

#include "platform/format.h"
#include "platform/geometry.h"

class MDrawContext {
 public:
  virtual ~MDrawContext() = default;

  void vReset();
  void vSetClip(const MRect& rect);
  void vSetOrigin(int32_t x, int32_t y);
  void vSetOrigin(const MPoint& point);

  void vLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t pattern);
  void vLine(const MPoint& p, const MPoint& q, uint16_t pattern);
  void vSolidLine(const MPoint& p, const MPoint& q);
  void vBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t type);
  void vBox(const MBounds& bounds, int32_t type);
  void vPutMonoBitmap(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* bits);
  void vCopyArea(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t tx, int32_t ty);
  int32_t iPutImage(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data);
  void vPutImage(const MPoint& pos, const MPoint& size, const uint8_t* data);
  void vPutImage(const MRect& rect, const uint8_t* data);
  void vGetImage(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t* buffer);
  uint8_t* pGetImage(const MRect& rect, uint8_t* buffer);

  void vSetTextColours(int32_t foreground, int32_t background, int32_t mode);
  virtual void vPutChar(int32_t x, int32_t y, int32_t code);
  static void vEmbolden(uint8_t* glyph, bool single);
  int32_t iConsoleChar(uint8_t byte);
  void vPrintChars(const char* text, int32_t n);
  void vPrintfArgs(const char* format, std::span<const MFormatArg> args);
  template <typename... Args>
  void vPrintf(const char* format, const Args&... args) {
    const MFormatArg list[] = {MFormatArg(args)..., MFormatArg()};
    vPrintfArgs(format, std::span<const MFormatArg>(list, sizeof...(Args)));
  }

  MRect screen;
  MPoint origin;
  MPoint textPos;
  int32_t pixelDepth = 8;
  MRect clip;
};

// Console and text settings, library-wide.
struct MTextSettings {
  int32_t colourMode = 3;
  int32_t bold = 0;
  int32_t leftMargin = 0;
  int32_t lineStep = 20;
  int32_t foreground = 15;
  int32_t background = 0;
  int32_t rasterMode = 4;
  int32_t escapeState = 0;  // 0 normal, 1 after ESC, 2-4 colour digit, >= 0x81 pending lead
  int32_t drawingEnabled = 1;
  MDrawContext* consoleTarget = nullptr;  // nullptr: gDrawContext
};

extern MDrawContext gDrawContext;
extern MTextSettings gText;

// Prints a text from (x, y), every line starting at x and `spacing` below the one
// before; the console's line settings are as before afterwards.
void vPrintAt(const char* text, int32_t x, int32_t y, int32_t spacing);

// Formatter sink that sends every character to the console.
void iConsoleSink(void* context, char c);
int32_t iHexDigitValue(int32_t c);

struct MDrawingState {
  MPoint origin;
  MRect clip;
  MPoint mouseOrigin;
};
MDrawingState* pSaveDrawingState();
void vRestoreDrawingState(MDrawingState* state);

class MMouse {
 public:
  void vReadState(int32_t& x, int32_t& y, bool& left, bool& right);
  MPoint pPosition();
  MPoint pScreenPosition();
  bool bLeftDown();
  bool bRightDown();
  void vHidePointer();
  void vShowPointer();
  void vSetRange(const MRect& rect);
  void vSetRange(const MPoint& p, const MPoint& q);

  int32_t hideCount = 1;
};
extern MMouse gMouse;
extern MPoint gMouseOrigin;

void vResetDrawContextForTest();
