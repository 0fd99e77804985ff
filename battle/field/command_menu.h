// The battle's command menu: a small popup of picture buttons from which the player
// chooses the command of the troop whose turn it is.
#pragma once

#include <array>
#include <cstdint>

#include "ui/buttons.h"
#include "ui/window.h"

constexpr int32_t kCommandMenuId = 44;
constexpr int32_t kCommandMenuButtons = 16;
// The menu's answer when the player closes it without a command.
constexpr int32_t kCommandMenuCancelled = 2147483647;

class MCommandMenu : public MWindow {
 public:
  ~MCommandMenu() override;

  void vCreate();
  // At most 16 buttons, three to a row.
  void vLayoutButtons(const int32_t* ids, const int32_t* pictures, int32_t n);
  void vRemoveButtons();
  bool bOnRightButton(MEvent& event) override;
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  int32_t iButtonCount() const { return buttonCount; }
  int32_t iWidth() const { return width; }
  int32_t iHeight() const { return height; }
  const MIconButton& rButton(int32_t i) const { return buttons[static_cast<size_t>(i & 15)]; }

 private:
  std::array<MIconButton, kCommandMenuButtons> buttons;
  int32_t buttonCount = 0;
  int32_t width = 0;
  int32_t height = 0;
};

extern MCommandMenu gCommandMenu;

// The chosen command number 0..15, or 2147483647 when the player cancels. Closes the
// information windows the menu's commands may have opened.
int32_t iRunBattleCommandMenu(const int32_t* commands, const int32_t* pictures, int32_t count);
