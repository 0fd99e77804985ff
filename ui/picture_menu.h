// The picture menu: a small modal pop-up with up to five framed picture buttons in
// a column, from which the player picks one option (the siege window offers what
// to send against a keep, a zone, a gate or a wall).
#pragma once

#include <array>
#include <cstdint>

#include "ui/buttons.h"
#include "ui/window.h"

constexpr int32_t kPictureMenuWindowId = 73;
constexpr int32_t kPictureMenuOptions = 5;
// The answer for a menu left without a choice.
constexpr int32_t kPictureMenuCancelled = 4;

class MPictureMenu : public MWindow {
 public:
  MPictureMenu() = default;
  ~MPictureMenu() override;

  // A click outside the menu cancels it.
  bool bOnLeftButton(MEvent& event) override;
  // A right click ends the run without a choice.
  bool bOnRightButton(MEvent& event) override;
  // At the stored place, or centred until it has one; kept inside the screen.
  void vOpen() override;
  // Also takes the option buttons off.
  void vClose() override;
  // An option's code (below 5) ends the run with that code.
  int32_t iOnCommand(MEvent& event) override;

  using MWindow::vCreate;
  // At (-1, -1) (no place yet), modal, style 0x1001, no title, window id 73.
  void vCreate();
  // n options (at most 5) in a column: 72 wide, 24 x n + 28 high; option i is a
  // button with command id codes[i] & 0xFFF at (4, 24 + 24 i) showing pictures[i].
  void vSetOptions(const int32_t* codes, const int32_t* pictures, int32_t n);
  void vRemoveOptions();

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }

  std::array<MIconButton, kPictureMenuOptions> options;
  int32_t menuWidth = 0;
  int32_t menuHeight = 0;
  int32_t optionCount = 0;
};

extern MPictureMenu gPictureMenu;

// The code of the option chosen (0 to 3), or 4 when the menu was left without one.
int32_t iRunPictureMenu(const int32_t* codes, const int32_t* pictures, int32_t n);

void vResetPictureMenuForTest();
