// A horizontal gauge that shows a value between a minimum and a maximum as a
// filled part and a rest, optionally with the value printed across it (soldiers,
// supplies, money; the amount entry uses it as a slider). A click inside is
// reported to its window with the bar's command id; the window decides the rest.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/geometry.h"

enum EValueBarOption : uint16_t {
  VALUE_BAR_PRINT_VALUE = 0x0001,
  VALUE_BAR_ACTIVE = 0x8000,  // the range is not empty
};

class MValueBar : public MComponent {
 public:
  // Window-frame pictures: the filled part is picture `kind` (0-2); the rest and
  // the bar of an empty range have their own.
  static constexpr int32_t kEmptyRangePicture = 2;
  static constexpr int32_t kRestPicture = 3;

  MValueBar() = default;

  // Accepted only for a height of 16 or 24; any other height changes nothing.
  // The print option, once given, stays.
  void vSetup(int32_t x, int32_t y, int32_t w, int32_t h, int32_t barKind, int32_t colour1,
              int32_t colour2, int32_t printValue);
  // The larger bound becomes the maximum; the bar is active when they differ.
  // Returns 1 when active.
  int32_t iSetRange(int32_t a, int32_t b);
  void vSetKind(int32_t k);
  // Clamps into the range; nothing when the range is a single value. Returns the
  // position.
  int32_t iSetPosition(int32_t v);
  void vSetPositionAndDraw(int32_t v);
  void vStepUp(int32_t n);
  void vStepDown(int32_t n);
  void vStepUpAndDraw(int32_t n);
  void vStepDownAndDraw(int32_t n);
  // The amount above the minimum that a pixel offset from the left edge stands for.
  int32_t iValueAtOffset(const MPoint& point) const;
  bool bHasRange() const { return (options & VALUE_BAR_ACTIVE) != 0; }

  // The split of the bar's width for the current position: fill pixels from the
  // left, rest after them (drawing uses it; exposed for the windows' tests).
  void vSplit(int32_t& fill, int32_t& rest) const;

  void vDraw() override;

  int32_t maximum = 100;
  int32_t minimum = 0;
  int32_t position = 0;
  uint8_t kind = 0;
  int32_t firstColour = 0;   // the value's text
  int32_t secondColour = 0;  // its shadow
  uint16_t options = 0;

 private:
  void vPrintValue(int32_t x, int32_t y, int32_t text, int32_t shadow);
};
