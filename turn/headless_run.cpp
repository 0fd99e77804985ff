#include "turn/headless_run.h"

#include <span>

#include "people/castle.h"
#include "people/house.h"
#include "platform/util.h"
#include "turn/house_turns.h"
#include "turn/turn_engine.h"
#include "turn/turn_state.h"
#include "units/unit.h"
#include "world/game_state.h"
#include "world/save_game.h"
#include "world/world.h"

namespace {

void vGiveEveryHouseToTheComputer() {
  for (int32_t i = 0; i < kPlayerSlots; ++i) gWorld.vSetPlayerSlot(i, MHouseHandle());
  for (MHouse& house : gHouses) house.bUnmarkPlayer();
}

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
    soldiers += unit.iSoldiers();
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
  out << " soldiers " << soldiers << " gold " << gold << "\n";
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
  for (int32_t m = 0; m < options.months; ++m) {
    const int32_t next = gTurnEngine.iRunMonth();
    gWorld.iSetState(next);
    if (next != STATE_HOUSE_TURNS) break;
    vRunHouseTurns();
    ++result.monthsRun;
    if (gGameState.iMonth() == 12) vWriteWorldTotals(out);
    if (afterMonth && !afterMonth()) break;
    if (gWorld.bLeavingPlay()) break;
  }
  result.save = SaveBytes();
  return result;
}
