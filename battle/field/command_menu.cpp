/*
 * Runs a popup of picture buttons as a modal loop and returns the command the player clicked.
 * iRunBattleCommandMenu lays out the buttons first, because vOpen places the window by the size
 * computed there, and then waits in iRunModal. A click with a code from 0 to 15 ends the loop with
 * that code; a right click ends it without one. The single global window and the shared
 * gModalResult and gModalDone mean that only one such menu can run at a time.
 */
#include "battle/field/command_menu.h"

#include <algorithm>

#include "platform/sjis.h"
#include "ui/waits.h"
#include "windows/biography_window.h"
#include "windows/commander_info_window.h"
#include "windows/commander_list_window.h"
#include "windows/court_rank_list_window.h"
#include "windows/princess_info_window.h"
#include "windows/treasure_info_window.h"
#include "windows/treasure_list_window.h"

MCommandMenu gCommandMenu;

namespace {

constexpr uint32_t kMenuStyle = 4097;
constexpr int32_t kButtonWidth = 48;
constexpr int32_t kButtonHeight = 24;
constexpr uint32_t kButtonFrame = 18;
constexpr int32_t kButtonMargin = 16;

}  // namespace

// The window keeps pointers to the buttons, which are members and are destroyed before the base
// class, so they are unlinked first.
MCommandMenu::~MCommandMenu() { vRemoveButtons(); }

void MCommandMenu::vCreate() {
  MWindow::vCreate(-1, -1, 0, 0, CONTAINER_MODAL, kMenuStyle, SJ("コマンド入力"), kCommandMenuId);
  vRemoveButtons();
}

void MCommandMenu::vLayoutButtons(const int32_t* ids, const int32_t* pictures, int32_t n) {
  vRemoveButtons();
  // A missing array or a negative count gives an empty menu, and a count above 16 is cut.
  n = ids != nullptr && pictures != nullptr ? std::clamp(n, 0, kCommandMenuButtons) : 0;
  buttonCount = n;
  width = std::min(n, 3) * kButtonWidth + 8;
  // Seven buttons take three rows: 3 x 48 + 8 = 152 wide and 2 x 24 + 56 = 104 high. An empty menu
  // keeps the height of one row.
  height = (std::max(n, 1) - 1) / 3 * kButtonHeight + 56;
  for (int32_t i = 0; i < n; ++i) {
    MIconButton& button = buttons[static_cast<size_t>(i)];
    button.idWord = static_cast<uint32_t>(ids[i]) & kCommandIdMask;
    button.rect = MRect((i % 3) * kButtonWidth + 4, (i / 3) * kButtonHeight + 28, kButtonWidth, kButtonHeight);
    button.vSetShown(true);
    button.frameStyle = kButtonFrame;
    button.picture = pictures[i];
    button.margin = kButtonMargin;
    vAddChild(&button);
  }
}

void MCommandMenu::vRemoveButtons() {
  for (MIconButton& button : buttons) vRemoveChild(&button);
  buttonCount = 0;
}

bool MCommandMenu::bOnRightButton(MEvent& event) {
  MWindow::bOnRightButton(event);
  gModalDone = 1;
  return true;
}

void MCommandMenu::vOpen() {
  const MRect usable = pUsableScreenRect();
  MPoint at = origin;
  // An x of -1 means that no place was set, so the menu is centred.
  if (at.x == -1) at = MPoint((usable.w - width) / 2, (usable.h - height) / 2);
  // Rounds x down to a multiple of 8, for example 213 to 208.
  at.x &= ~7;
  at.x = std::max(at.x, 0);
  if (at.x + width > usable.w) at.x = std::max(0, (usable.w - width) & ~7);
  at.y = std::clamp(at.y, 0, std::max(0, usable.h - height));
  vOpenAt(at.x, at.y, width, height);
}

void MCommandMenu::vClose() { MWindow::vClose(); }

int32_t MCommandMenu::iOnCommand(MEvent& event) {
  if (event.type == EVENT_LEFT_CLICK && event.code >= 0 && event.code < kCommandMenuButtons) {
    vEndModal(event.code);
    return 0;
  }
  return MWindow::iOnCommand(event);
}

int32_t MCommandMenu::iDrawSelf() { return MWindow::iDrawSelf(); }

void MCommandMenu::vDestroy() {
  vRemoveButtons();
  MWindow::vDestroy();
}

int32_t iRunBattleCommandMenu(const int32_t* commands, const int32_t* pictures, int32_t count) {
  gCommandMenu.vLayoutButtons(commands, pictures, count);
  gCommandMenu.vOpen();
  // Cleared just before the loop, so that an earlier dialog's answer cannot end it, and again
  // afterwards, so that this answer does not reach the next one.
  gModalResult = kNoModalResult;
  gModalDone = 0;
  int32_t result = iRunModal();
  if (result < 0 || result >= kCommandMenuButtons) result = kCommandMenuCancelled;
  gModalResult = kNoModalResult;
  gModalDone = 0;
  gCommandMenu.vClose();
  gCommandMenu.vRemoveButtons();
  // The menu's information commands may have left these open.
  gCommanderInfoWindow.vClose();
  gBiographyWindow.vClose();
  gPrincessInfoWindow.vClose();
  gCommanderListView.vClose();
  gPrincessListView.vClose();
  gTreasureInfoWindow.vClose();
  gTreasureListView.vClose();
  gCourtRankListView.vClose();
  return result;
}
