// The amount entry dialog "金銭入力": asks the player for an amount of gold between
// two bounds with a slider bar and two step buttons that speed up while held, under
// an explanatory text and beside the amount the player holds.
#pragma once

#include <cstdint>

#include "ui/buttons.h"
#include "ui/host_buffer.h"
#include "ui/value_bar.h"
#include "ui/window.h"

constexpr int32_t kMoneyDialogWindowId = 61;
constexpr int32_t kAmountDownCommand = 231;
constexpr int32_t kAmountUpCommand = 232;
// The explanatory text's buffer and its line width in bytes.
constexpr int32_t kAmountTextBytes = 1024;
constexpr int32_t kAmountTextWidth = 25;

class MMoneyDialog : public MWindow {
 public:
  MMoneyDialog() = default;
  ~MMoneyDialog() override = default;

  using MWindow::vCreate;
  // 240 x 120, modal, style 0x1391, titled "金銭入力", window id 61; OK at (36, 84),
  // reset (2451) at (96, 84), cancel at (156, 84).
  void vCreate();

  // A right click on the dialog on top cancels it.
  bool bOnRightButton(MEvent& event) override;
  // Centred; a shown dialog is redrawn, a hidden one gets its bar and step buttons.
  void vOpen() override;
  // Takes the bar and the step buttons off and ends the modal run; the text goes.
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;

  // Bounds in either order; the bar starts at 0 held in the range. Opens the dialog
  // and returns the line count of the text.
  int32_t iSetup(int32_t maximum, int32_t minimum, const char* text, const char* caption, int32_t held);
  // Wraps the text into the dialog's buffer; the line count (0 for none).
  int32_t iSetText(const char* text);
  // Follows the pointer along the bar from a press at `start` (window coordinates).
  void vTrackBar(const MPoint& start);
  void vDrawText();
  void vDrawAmount();

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  // The answer of the last run: the amount, or -1 when it was not accepted.
  int32_t iAnswer() const { return accepted ? bar.position : -1; }

  MRepeatButton downButton;
  MRepeatButton upButton;
  MValueBar bar;
  MHostBuffer text;
  int32_t held = 0;
  int32_t textHeight = 0;
  bool accepted = false;

 private:
  void vSetClamped(int32_t v);
  void vEnd();
};

extern MMoneyDialog gMoneyDialog;

// The chosen amount between the bounds (given in either order), or -1 when the
// player cancelled or when no player takes part (after a message pause).
int32_t iAskAmount(int32_t maximum, int32_t minimum, const char* text, const char* caption, int32_t held);
// The step of a held step button after n repeats: 1 for the first 20, then 10, 100,
// 1000, and 10000 from the 80th on.
int32_t iRepeatStep(int32_t n);

void vResetMoneyDialogForTest();
