// The window registry: every screen window is a global that lives for the whole
// run; the registry builds them once in a fixed order, destroys them at the end,
// hides the open ones before a full-screen scene and shows again those it hid.
// Windows of the later parts of the game join the table as they come.
#include <array>

#include "ui/amount_dialog.h"
#include "ui/message_box.h"
#include "ui/picture_menu.h"
#include "ui/popup_list.h"
#include "ui/speech.h"
#include "ui/still_window.h"
#include "ui/window.h"
#include "turn/event_pictures.h"
#include "world/world.h"

namespace {

// The style bit that marks a window the registry hid.
constexpr uint32_t kHiddenMark = 0x4000;

enum class EReshow { Never, Open };

struct MRegistryEntry {
  MWindow* window;
  void (*create)();
  EReshow reshow;
};

// In creation order.
const std::array<MRegistryEntry, 7>& rTable() {
  static const std::array<MRegistryEntry, 7> table = {{
      {&gMoneyDialog, [] { gMoneyDialog.vCreate(); }, EReshow::Open},
      {&gStillWindow, [] { gStillWindow.vCreate(); }, EReshow::Never},
      {&gMessageBox, [] { gMessageBox.vCreate(); }, EReshow::Never},
      {&gSpeechWindow, [] { gSpeechWindow.vCreate(4); }, EReshow::Never},
      {&gPopupList, [] { gPopupList.vCreate(CONTAINER_MODAL); }, EReshow::Never},
      {&gPictureMenu, [] { gPictureMenu.vCreate(); }, EReshow::Never},
      {&gEventPictureWindow, [] { gEventPictureWindow.vCreate(); }, EReshow::Open},
  }};
  return table;
}

bool bShown(const MWindow* window) { return (window->flags & CONTAINER_SHOWN) != 0; }

}  // namespace

void MWorld::vCreateWindows() {
  for (const MRegistryEntry& entry : rTable()) entry.create();
}

void MWorld::vDestroyWindows() {
  for (const MRegistryEntry& entry : rTable()) entry.window->vDestroy();
}

void MWorld::vHideWindows(MWindow* except) {
  for (const MRegistryEntry& entry : rTable()) {
    MWindow* window = entry.window;
    if (window == except || !bShown(window)) continue;
    window->style |= kHiddenMark;
    window->vClose();
  }
}

void MWorld::vClearHiddenMarks() {
  for (const MRegistryEntry& entry : rTable()) entry.window->style &= ~kHiddenMark;
}

void MWorld::vReshowWindows() {
  for (const MRegistryEntry& entry : rTable()) {
    MWindow* window = entry.window;
    if (entry.reshow == EReshow::Never || bShown(window) || (window->style & kHiddenMark) == 0) continue;
    window->style &= ~kHiddenMark;
    window->vOpen();
  }
}
