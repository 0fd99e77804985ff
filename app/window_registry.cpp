// The window registry: every screen window is a global that lives for the whole
// run; the registry builds them once in a fixed order, destroys them at the end,
// hides the open ones before a full-screen scene and shows again those it hid.
// Windows of the later parts of the game join the table as they come.
#include <array>

#include "turn/event_pictures.h"
#include "app/music_choice.h"
#include "app/title_window.h"
#include "battle/siege/garrison_window.h"
#include "battle/siege/siege_window.h"
#include "people/commander.h"
#include "windows/biography_window.h"
#include "windows/cell_info_window.h"
#include "windows/commander_confirm_dialog.h"
#include "windows/commander_info_window.h"
#include "windows/princess_info_window.h"
#include "windows/skill_info_window.h"
#include "map/map_window.h"
#include "map/mini_map.h"
#include "map/overview_map.h"
#include "ui/amount_dialog.h"
#include "ui/message_box.h"
#include "ui/picture_menu.h"
#include "ui/popup_list.h"
#include "ui/speech.h"
#include "ui/still_window.h"
#include "ui/window.h"
#include "units/army_form_window.h"
#include "units/delegate_window.h"
#include "units/transport_window.h"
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

// In creation order. The map window comes first; when its picture file cannot be
// read it stays uncreated and start-up ends with the reason (gMapWindow.sError()).
// The map window is never hidden with the others: the state machine opens it when
// a campaign starts and closes it on leaving for the set-up screen, a victory or
// the end.
const std::array<MRegistryEntry, 24>& rTable() {
  static const std::array<MRegistryEntry, 24> table = {{
      {&gMapWindow, [] { gMapWindow.bInit(); }, EReshow::Never},
      {&gCellInfoWindow, [] { gCellInfoWindow.vInit(); }, EReshow::Open},
      {&gMiniMapWindow, [] { gMiniMapWindow.bInit(); }, EReshow::Open},
      {&gMoneyDialog, [] { gMoneyDialog.vCreate(); }, EReshow::Open},
      {&gStillWindow, [] { gStillWindow.vCreate(); }, EReshow::Never},
      {&gTitleWindow, [] { gTitleWindow.vCreate(); }, EReshow::Never},
      {&gOverviewChooser, [] { gOverviewChooser.vInit(0); }, EReshow::Open},
      {&gMessageBox, [] { gMessageBox.vCreate(); }, EReshow::Never},
      {&gSpeechWindow, [] { gSpeechWindow.vCreate(4); }, EReshow::Never},
      {&gPopupList, [] { gPopupList.vCreate(CONTAINER_MODAL); }, EReshow::Never},
      {&gOverviewMap, [] { gOverviewMap.vInit(1); }, EReshow::Open},
      {&gPictureMenu, [] { gPictureMenu.vCreate(); }, EReshow::Never},
      {&gEventPictureWindow, [] { gEventPictureWindow.vCreate(); }, EReshow::Open},
      {&gArmyFormWindow, [] { gArmyFormWindow.vCreate(); }, EReshow::Never},
      {&gTransportWindow, [] { gTransportWindow.vCreate(); }, EReshow::Never},
      {&gDelegateWindow, [] { gDelegateWindow.bCreate(); }, EReshow::Never},
      {&gMusicChoiceWindow, [] { gMusicChoiceWindow.vCreate(); }, EReshow::Open},
      {&gGarrisonWindow, [] { gGarrisonWindow.vInit(); }, EReshow::Never},
      {&gSiegeWindow, [] { gSiegeWindow.vInit(); }, EReshow::Never},
      {&gCommanderInfoWindow, [] { gCommanderInfoWindow.vCreate(); }, EReshow::Open},
      {&gSkillInfoWindow, [] { gSkillInfoWindow.vCreate(); }, EReshow::Open},
      {&gBiographyWindow, [] { gBiographyWindow.vCreate(); }, EReshow::Open},
      {&gPrincessInfoWindow, [] { gPrincessInfoWindow.vCreate(); }, EReshow::Open},
      {&gCommanderConfirmDialog, [] { gCommanderConfirmDialog.vCreate(); }, EReshow::Open},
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
    if (window == &gMapWindow || window == except || !bShown(window)) continue;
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

void MWorld::vRefreshViews(const MHouseHandle&, const MCastleHandle&, const MCommanderHandle& commander,
                           const MUnitHandle&) {
  // A person who has become a ronin or died is no longer shown as he was: his window
  // closes rather than show him wrong.
  if (!commander.bIsNone() && commander->bIsValid() && gCommanderInfoWindow.bShown() &&
      gCommanderInfoWindow.pCommander() == commander) {
    if (commander->bIsRonin() || commander->bIsDead()) {
      gCommanderInfoWindow.vClose();
    } else {
      gCommanderInfoWindow.iRedrawRect(&gCommanderInfoWindow,
                                       MRect(0, 0, gCommanderInfoWindow.rect.w, gCommanderInfoWindow.rect.h));
    }
  }
}
