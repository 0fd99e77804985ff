#include "turn/headless_run.h"

#include <span>

#include "people/castle.h"
#include "people/house.h"
#include "platform/util.h"
#include "turn/house_turns.h"
#include "turn/turn_engine.h"
#include "units/unit.h"
#include "world/game_state.h"
#include "world/save_game.h"
#include "world/world.h"

namespace {

void vGiveEveryHouseToTheComputer() {
  for (int32_t i = 0; i < kPlayerSlots; ++i) gWorld.vSetPlayerSlot(i, MHouseHandle());
  for (MHouse& house : gHouses) house.bUnmarkPlayer();
}

// What the houses did over the year: units formed (a record taken since the month
// before), castles that changed hands, counted month by month.
struct MYearActivity {
  int32_t unitsFormed = 0;
  int32_t castlesTaken = 0;
  bool unitInUse[kUnitCount] = {};
  int32_t castleOwner[kCastleCount] = {};

  void vSnapshot() {
    for (int32_t i = 0; i < kUnitCount; ++i) unitInUse[i] = gUnits[i].bIsValid();
    for (int32_t i = 0; i < kCastleCount; ++i) castleOwner[i] = iOwnerNumber(gCastles[i]);
  }
  void vCountMonth() {
    for (int32_t i = 0; i < kUnitCount; ++i) {
      const bool now = gUnits[i].bIsValid();
      if (now && !unitInUse[i]) ++unitsFormed;
      unitInUse[i] = now;
    }
    for (int32_t i = 0; i < kCastleCount; ++i) {
      const int32_t owner = iOwnerNumber(gCastles[i]);
      if (owner != castleOwner[i]) ++castlesTaken;
      castleOwner[i] = owner;
    }
  }
  static int32_t iOwnerNumber(const MCastle& castle) {
    return castle.bIsValid() && !castle.bHasNoOwner() ? castle.pOwner()->iNumber() : 0;
  }
};

std::vector<uint8_t> SaveBytes() {
  std::vector<uint8_t> bytes(kSaveFileBytes);
  MSaveHeader header;
  header.vBuild(bytes.data());
  vBuildWorldSections(std::span<uint8_t, kWorldSectionsBytes>(bytes.data() + kSaveHeaderBytes, kWorldSectionsBytes));
  return bytes;
}

}  // namespace

void vWriteWorldTotals(std::ostream& out) {
  int64_t soldiers = 0;
  int64_t gold = 0;
  int32_t houses = 0;
  for (const MCastle& castle : gCastles) {
    if (!castle.bIsValid()) continue;
    soldiers += castle.iSoldiers();
    gold += castle.iGold();
  }
  for (const MUnit& unit : gUnits) {
    if (!unit.bIsValid()) continue;
    // An army's soldiers stand in its sections, a transport's among its goods.
    soldiers += unit.bIsFighting() ? unit.iSoldiersOfTypes(15) : unit.iSoldiers();
    gold += unit.iMoney();
  }
  out << gGameState.iYear() << "/" << gGameState.iMonth() << " houses ";
  for (const MHouse& house : gHouses) {
    if (house.bIsValid()) ++houses;
  }
  out << houses << " castles";
  for (const MHouse& house : gHouses) {
    if (house.bIsValid()) out << " " << house.iNumber() << ":" << house.iCastleCount();
  }
  out << " soldiers " << soldiers << " gold " << gold;
  int32_t byKind[kUnitKindCount] = {};
  int32_t units = 0;
  for (const MUnit& unit : gUnits) {
    if (!unit.bIsValid()) continue;
    ++units;
    const int32_t kind = unit.iKind();
    if (kind >= 0 && kind < kUnitKindCount) ++byKind[kind];
  }
  out << " units " << units << " (armies " << byKind[UNIT_ARMY] + byKind[UNIT_NAVY] << ", transports "
      << byKind[UNIT_TRANSPORT] << ", works " << byKind[UNIT_FARMING] + byKind[UNIT_COMMERCE] + byKind[UNIT_BUILDING]
      << ", agents " << byKind[UNIT_SPY] + byKind[UNIT_NINJA] << ", envoys " << byKind[UNIT_ENVOY] << ")";
}

MHeadlessResult runHeadless(const MHeadlessOptions& options, std::ostream& out,
                            const std::function<bool()>& afterMonth) {
  MHeadlessResult result;
  result.loadResult = iLoadScenarioFile(options.scenario);
  if (result.loadResult != SAVE_OK) return result;
  gRandomSeed = options.seed;
  vGiveEveryHouseToTheComputer();
  gWorld.currentHouse = MHouseHandle();
  gWorld.iSetState(STATE_CALENDAR);
  vWriteWorldTotals(out);
  out << "\n";
  MYearActivity activity;
  activity.vSnapshot();
  for (int32_t m = 0; m < options.months; ++m) {
    const int32_t next = gTurnEngine.iRunMonth();
    gWorld.iSetState(next);
    if (next != STATE_HOUSE_TURNS) break;
    vRunHouseTurns();
    ++result.monthsRun;
    activity.vCountMonth();
    if (gGameState.iMonth() == 12) {
      vWriteWorldTotals(out);
      out << " formed " << activity.unitsFormed << " taken " << activity.castlesTaken << "\n";
      result.unitsFormed += activity.unitsFormed;
      result.castlesTaken += activity.castlesTaken;
      activity.unitsFormed = 0;
      activity.castlesTaken = 0;
    }
    if (afterMonth && !afterMonth()) break;
    if (gWorld.bLeavingPlay()) break;
  }
  result.save = SaveBytes();
  return result;
}
