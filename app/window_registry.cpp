// The table of the window registry: every screen window of the program, in the order
// of creation, and whether the registry shows it again after hiding it. Start-up
// creates them from here and enters them into the world's registry
// (world/window_registry.h). Windows of the later parts of the game join the table
// as they come.
#include <array>

#include "turn/event_pictures.h"
#include "app/music_choice.h"
#include "app/title_window.h"
#include "battle/siege/garrison_window.h"
#include "battle/siege/siege_window.h"
#include "windows/cell_info_window.h"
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
#include "app/shell.h"
#include "world/window_registry.h"

namespace {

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
const std::array<MRegistryEntry, 19>& rTable() {
  static const std::array<MRegistryEntry, 19> table = {{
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
  }};
  return table;
}

}  // namespace

void vCreateWindows() {
  for (const MRegistryEntry& entry : rTable()) {
    entry.create();
    vRegisterWindow(entry.window, entry.reshow == EReshow::Open);
  }
}
