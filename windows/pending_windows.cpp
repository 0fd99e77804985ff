// Temporary: the command, information, list and chooser windows that the game
// already calls but that are not built yet answer here as a player expects while
// they are missing: a window that would open does not, a chooser reads as cancelled,
// and a question about a person is asked in the plain yes/no box. Each body is
// replaced as its window lands, and this file goes with the last of them.
#include "people/castle.h"
#include "people/commander_list.h"
#include "world/table_lists.h"
#include "ui/message_box.h"
#include "ui/window.h"
#include "windows/army_detail_window.h"
#include "windows/castle_command_window.h"
#include "windows/castle_list_window.h"
#include "windows/command_input_window.h"
#include "windows/commander_list_window.h"
#include "windows/court_rank_list_window.h"
#include "windows/house_list_window.h"
#include "windows/post_list_window.h"
#include "windows/treasure_list_window.h"
#include "windows/unit_detail_window.h"
#include "windows/unit_info_window.h"
#include "windows/unit_list_window.h"

MCommandInputWindow gCommandInputWindow;
MCastleCommandWindow gCastleCommandWindow;
MUnitInfoWindow gUnitInfoWindow;
MUnitDetailWindow gUnitDetailWindow;
MArmyDetailWindow gArmyDetailWindow;

// --- The unit command input window: no input opens, so the command reads as none ---------

void MCommandInputWindow::vSetUnit(const MUnitHandle&) {}
void MCommandInputWindow::vOpen() {}
void MCommandInputWindow::vClose() {}
int32_t MCommandInputWindow::iPickedTarget(MCommanderHandle& person, MCastleHandle& castle, uint16_t& command) {
  person = MCommanderHandle();
  castle = MCastleHandle();
  command = kNoModalResult;
  return kNoModalResult;
}

// --- The castle command window: it keeps the castle it was given, but never opens --------

void MCastleCommandWindow::vSetCastle(const MCastleHandle& given) {
  if (!given.bIsNone() && given->bIsValid()) castle = given;
}
MCastleHandle MCastleCommandWindow::pCastle() const { return castle; }
void MCastleCommandWindow::vOpen() {}
void MCastleCommandWindow::vClose() {}
void MCastleCommandWindow::vResetSelection() {}
bool MCastleCommandWindow::bBusy() const { return false; }
int32_t MCastleCommandWindow::iSetBusy() { return 4; }

// --- Information windows: none opens, none shows a unit -----------------------------------

void MUnitInfoWindow::vSetUnit(const MUnitHandle&) {}
MUnitHandle MUnitInfoWindow::pUnit() const { return MUnitHandle(); }
void MUnitInfoWindow::vSetFollow(int32_t) {}
void MUnitInfoWindow::vOpen() {}
void MUnitInfoWindow::vClose() {}

MUnitHandle MUnitDetailWindow::pUnit() const { return MUnitHandle(); }
void MUnitDetailWindow::vClose() {}

MUnitHandle MArmyDetailWindow::pUnit() const { return MUnitHandle(); }
void MArmyDetailWindow::vClose() {}

// The army detail window keeps no unit and never opens; a commander's unit is shown
// nowhere.
void MArmyDetailWindow::vSetUnit(const MUnitHandle&) {}
void MArmyDetailWindow::vOpen() {}
void vShowArmyOfCommander(const MUnitHandle&) {}

// --- Questions: the barrier question closed unanswered lets the unit pass ----------------

int32_t iShowArmyDetail(const MUnitHandle&) { return kBarrierLetPass; }

// --- Record lists open nothing; choosers read as cancelled -----------------------------------

void vShowCastleList(const MHouseHandle&, uint32_t, int32_t, uint32_t, uint32_t, uint32_t, const char*) {}
void vShowUnitList(const MHouseHandle&, uint32_t, int32_t, uint32_t, uint32_t, uint32_t, const char*) {}
void vShowHouseList(const MHouseHandle&, uint32_t, int32_t, uint32_t, uint32_t, uint32_t, const char*) {}
void vShowTreasureList(const MHouseHandle&, uint32_t, int32_t, uint32_t, uint32_t, uint32_t, const char*) {}
void vShowPostList(const MHouseHandle&, uint32_t, int32_t, uint32_t, uint32_t, uint32_t, const char*) {}
void vShowCourtRankList(const MHouseHandle&, uint32_t, int32_t, uint32_t, uint32_t, uint32_t, const char*) {}
// A commander's treasures, court ranks and princesses open no list, but say whether
// there are any, so that the commander window refuses only when there are none.
int32_t vShowCommanderTreasures(const MCommanderHandle& commander, uint32_t, uint32_t, uint32_t, const char*) {
  MTreasureList held(kTreasureCount);
  return held.iSelectHeldBy(commander) > 0 ? 1 : 0;
}
int32_t vShowCommanderCourtRanks(const MCommanderHandle& commander, uint32_t, uint32_t, uint32_t, const char*) {
  MCourtRankList held(kCourtRankCount);
  return held.iSelectHeldBy(commander, 0, MHouseHandle(), -1) > 0 ? 1 : 0;
}
int32_t vShowHousePrincesses(const MCommanderHandle& person, uint32_t, uint32_t, uint32_t, const char*) {
  MCommanderList princesses(kCommanderCount);
  return princesses.iSelectPrincessesFor(person, 7) > 0 ? 1 : 0;
}
int32_t vShowCommanderList(const MHouseHandle&, uint32_t, int32_t, uint32_t, uint32_t, uint32_t, const char*) {
  return 0;
}

MCastleHandle pChooseCastle(MCastleList&, const MHouseHandle&, uint32_t, uint32_t, uint32_t, const char*) {
  return MCastleHandle();
}
MUnitHandle pChooseUnit(MUnitList&, const MHouseHandle&, uint32_t, uint32_t, uint32_t, const char*) {
  return MUnitHandle();
}
MHouseHandle pChooseHouse(MHouseList&, const MHouseHandle&, uint32_t, uint32_t, uint32_t, const char*) {
  return MHouseHandle();
}
int32_t iChooseHouses(MHouseList&, const MHouseHandle&, int32_t, uint32_t, uint16_t*, uint32_t, uint32_t, const char*) {
  return kNoModalResult;
}
MCommanderHandle pChooseCommander(MCommanderList&, const MHouseHandle&, uint32_t, uint32_t, uint32_t, const char*) {
  return MCommanderHandle();
}
