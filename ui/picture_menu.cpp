/*
 * Runs a modal column of up to five picture buttons and gives back the code of the one clicked.
 * iRunPictureMenu fills the shared gPictureMenu, opens it and waits in iRunModal, while the click
 * handlers end the wait through vEndModal. Options must be set before vOpen, which places the
 * window by the size they produce, and set again for each run, because closing takes them off.
 */
#include "ui/picture_menu.h"

#include <algorithm>

#include "ui/waits.h"

MPictureMenu gPictureMenu;

namespace {

constexpr uint32_t kPictureMenuStyle = 0x1001;
constexpr int32_t kMenuWidth = 72;
constexpr int32_t kOptionWidth = 64;
constexpr int32_t kOptionHeight = 24;
constexpr int32_t kOptionFrameStyle = 18;

}  // namespace

MPictureMenu::~MPictureMenu() { vRemoveOptions(); }

void MPictureMenu::vCreate() {
  MWindow::vCreate(-1, -1, 0, 0, CONTAINER_MODAL, kPictureMenuStyle, nullptr, kPictureMenuWindowId);
  vRemoveOptions();
}

void MPictureMenu::vSetOptions(const int32_t* codes, const int32_t* pictures, int32_t n) {
  vRemoveOptions();
  // A missing array gives an empty menu, 28 high.
  n = codes != nullptr && pictures != nullptr ? std::clamp(n, 0, kPictureMenuOptions) : 0;
  menuWidth = kMenuWidth;
  menuHeight = kOptionHeight * n + 28;
  optionCount = n;
  for (int32_t i = 0; i < n; ++i) {
    MIconButton& option = options[static_cast<size_t>(i)];
    option.idWord = static_cast<uint32_t>(codes[i]) & kCommandIdMask;
    option.rect = MRect(4, 24 + kOptionHeight * i, kOptionWidth, kOptionHeight);
    option.frameStyle = kOptionFrameStyle;
    option.picture = pictures[i];
    option.vSetShown(true);
    vAddChild(&option);
  }
}

void MPictureMenu::vRemoveOptions() {
  for (MIconButton& option : options) vRemoveChild(&option);
}

void MPictureMenu::vOpen() {
  const MRect usable = pUsableScreenRect();
  MPoint at = origin;
  // Only x decides whether to centre. The left edge is then rounded down to a multiple of 8, 283
  // to 280, and pulled back if the menu would pass the right side.
  if (at.x == -1) at = pCentredOnScreen(menuWidth, menuHeight).pPos();
  at.x &= ~7;
  if (at.x + menuWidth > usable.w) at.x = (usable.w - menuWidth) & ~7;
  at.x = std::max(at.x, 0);
  at.y = std::clamp(at.y, 0, std::max(0, usable.h - menuHeight));
  vOpenAt(at.x, at.y, menuWidth, menuHeight);
}

void MPictureMenu::vClose() {
  MWindow::vClose();
  vRemoveOptions();
}

int32_t MPictureMenu::iOnCommand(MEvent& event) {
  // Code 4 ends the run with the same value as a cancel.
  if (event.type == EVENT_LEFT_CLICK && event.code >= 0 && event.code < kPictureMenuOptions) {
    vEndModal(event.code);
  }
  return 0;
}

bool MPictureMenu::bOnLeftButton(MEvent& event) {
  if (bPointInRect(MPoint(event.x, event.y), MRect(0, 0, rect.w, rect.h))) {
    return MWindow::bOnLeftButton(event);
  }
  vEndModal(kPictureMenuCancelled);
  vWaitButtonsUp();
  return false;
}

bool MPictureMenu::bOnRightButton(MEvent& event) {
  MWindow::bOnRightButton(event);
  vEndModal(kNoModalResult);
  vWaitButtonsUp();
  return false;
}

int32_t iRunPictureMenu(const int32_t* codes, const int32_t* pictures, int32_t n) {
  gPictureMenu.vSetOptions(codes, pictures, n);
  gPictureMenu.vOpen();
  int32_t result = iRunModal();
  // Callers see only 0 to 4: a result outside that range counts as cancelled.
  if (result < 0 || result > kPictureMenuCancelled) result = kPictureMenuCancelled;
  gModalResult = kNoModalResult;
  gModalDone = 0;
  gPictureMenu.vClose();
  return result;
}

void vResetPictureMenuForTest() {
  gPictureMenu.vClose();
  gPictureMenu.vDestroy();
  gPictureMenu.origin = MPoint(-1, -1);
}
