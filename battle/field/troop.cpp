/*
 * Keeps the records of the two battle sides and their troops, and the lists that select and sort
 * those troops. A troop reaches its commander, map unit and morale through its side, so what one
 * troop does to morale touches its whole side. vInitSides has to run before vPlaceTroops, because
 * placing a troop fetches its side from the side list and asks which rows it holds. Setters do
 * nothing on an invalid record, and those that return a number answer 0. Values with a cap are
 * limited to it, so caps are set before values.
 */
#include "battle/field/troop.h"

#include <algorithm>

#include "battle/field/field_battle.h"
#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "units/unit.h"
#include "world/saturating.h"

MTroop gNoneTroop;
MBattleSide gNoneBattleSide;
MTroop gTroops[kTroopCount];
MBattleSide gBattleSides[kBattleSideCount];

namespace {

constexpr const char* kKindNames[] = {"足軽", "騎馬", "鉄砲", "騎鉄", " 船 ", "鉄船"};
constexpr const char* kAptitudeLetters[] = {"×", "Ｅ", "Ｄ", "Ｃ", "Ｂ", "Ａ", "Ｓ"};

// The troop picture sets that are not a troop kind.
constexpr int32_t kPeasantFootPicture = 7;
constexpr int32_t kMonkGunPicture = 8;

}  // namespace

// --- MTroop: names ----------------------------------------------------------------------------

const char* MTroop::sKindName() const {
  // A kind outside 0 to 5, such as that of a section without troops, is shown as dashes.
  const int32_t k = iKind();
  return k >= 0 && k <= 5 ? SJ(kKindNames[k]) : SJ("－－");
}

const char* MTroop::sAptitudeLetter() const {
  if (!bIsValid() || iKind() < 0) return SJ("－");
  int32_t a = iAptitude(iKind());
  // An aptitude outside 0 to 6 is shown with the lowest letter instead of reading past the table.
  if (a < 0 || a > 6) a = 0;
  return SJ(kAptitudeLetters[a]);
}

// --- MTroop: the leader and the side --------------------------------------------------------

int32_t MTroop::iAptitude(int32_t k) const {
  if (!bIsValid()) return 0;
  const MCommanderHandle c = pCommander();
  switch (k) {
    case TROOP_KIND_FOOT:
      return c->iFootAptitude();
    case TROOP_KIND_CAVALRY:
      return c->iCavalryAptitude();
    case TROOP_KIND_GUNS:
      return c->iGunAptitude();
    case TROOP_KIND_MOUNTED_GUNS:
      // Mounted guns go by the better of the two skills: guns 3 and cavalry 5 give 5.
      return std::max(c->iGunAptitude(), c->iCavalryAptitude());
    default:
      // Whatever is not one of the four land kinds is judged by naval skill, the two ship kinds
      // among them.
      return c->iNavyAptitude();
  }
}

int32_t MTroop::iOwnAptitude() const {
  if (!bIsValid()) return 0;
  const int32_t a = iAptitude(iKind());
  // Levels above 6 become 0, but a negative one passes through and is left to iWeightOfLevel to
  // catch.
  return a > 6 ? 0 : a;
}

// Levels 0 and 1 both weigh nothing and each level above adds one, so level 4 weighs 3 and level 6
// weighs 5.
int32_t MTroop::iAptitudeWeight() const { return iWeightOfLevel(iOwnAptitude()); }

int32_t MTroop::iWeightOfLevel(int32_t level) {
  // An aptitude outside 0..6 (a commander not in use answers -1) weighs nothing.
  static constexpr int32_t kWeights[7] = {0, 0, 1, 2, 3, 4, 5};
  return level >= 0 && level <= 6 ? kWeights[level] : 0;
}

int32_t MTroop::iCommanderCombat() const { return bIsValid() ? pCommander()->iCombat() : 0; }
int32_t MTroop::iCommanderWits() const { return bIsValid() ? pCommander()->iIntelligence() : 0; }
// The path runs from troop to side to map unit to leader, so all troops of a side answer the same
// commander.
MCommanderHandle MTroop::pCommander() const { return pSide()->pCommander(); }
MUnitHandle MTroop::pMapUnit() const { return pSide()->pMapUnit(); }

MBattleSideHandle MTroop::pSetSide(const MBattleSideHandle& s) {
  // Changes the handle only. The separate sideIndex, used by bFacesViewer, is set in
  // vPlaceOnBoard.
  if (bIsValid()) side = s;
  return pSide();
}

int32_t MTroop::iSideFacing() const { return pSide()->iFacing(); }
bool MTroop::bIsPlayers() const { return bIsValid() && pSide()->bHasPlayerUnit(); }
bool MTroop::bOnNearRows() const { return pSide()->bOnNearRows(); }
bool MTroop::bIsComputerControlled() const { return pSide()->bIsDelegated(); }

bool MTroop::bFacesViewer() const {
  if (!bIsValid()) return false;
  const int32_t v = gFieldBattle.iViewOrientation();
  // Side 0 faces the viewer in orientations 1 and 2, and the other side in 0 and 3, so in each
  // view exactly one of them does.
  return sideIndex == 0 ? (v == 1 || v == 2) : (v == 0 || v == 3);
}

int32_t MTroop::iSideMorale() const { return pSide()->iMorale(); }
int32_t MTroop::iLowerSideMorale(int32_t n) { return pSide()->iLowerMorale(n); }
int32_t MTroop::iRaiseSideMorale(int32_t n) { return pSide()->iRaiseMorale(n); }

// --- MTroop: kind, position, numbers ---------------------------------------------------------

void MTroop::vSetPosition(const MPoint& p) {
  if (bIsValid()) position = p;
}

void MTroop::vTakeOffBoard() {
  if (!bIsValid()) return;
  // The cell has to be vacated while position still holds it; after the reset to (-1, -1) the
  // board would keep it occupied.
  gFieldBattle.vVacateCell(position.x, position.y);
  status = 0;
  position = MPoint(-1, -1);
}

int32_t MTroop::iSetKind(int32_t k) {
  if (!bIsValid()) return 0;
  // Kinds from 6 up fall back to 0, while a negative value is stored as it is.
  kind = k >= 6 ? 0 : k;
  return kind;
}

int32_t MTroop::iSetBoardCode(int32_t code) {
  if (!bIsValid()) return 0;
  boardCode = iSatSet(code, boardCodeCap);
  return boardCode;
}

void MTroop::vSetBoardCodeCap(int32_t cap) {
  if (bIsValid()) boardCodeCap = cap;
}

int32_t MTroop::iSetSoldiers(int32_t n) {
  if (!bIsValid()) return 0;
  soldiers = iSatSet(n, soldiersCap);
  return soldiers;
}

int32_t MTroop::iLoseSoldiers(int32_t n) {
  if (!bIsValid()) return 0;
  soldiers = iSatSub(soldiers, n);
  return soldiers;
}

void MTroop::vSetSoldiersCap(int32_t cap) {
  if (bIsValid()) soldiersCap = cap;
}

int32_t MTroop::iSetPictureKind(int32_t k) {
  if (!bIsValid()) return 0;
  pictureKind = iSatSet(k, pictureKindCap);
  return pictureKind;
}

void MTroop::vSetPictureKindCap(int32_t cap) {
  if (bIsValid()) pictureKindCap = cap;
}

int32_t MTroop::iPlannedCommand() const {
  if (!bIsValid()) return 0;
  // The stored command may be anything, but a value of 16 or more reads as having no plan.
  return plannedCommand >= 16 ? kNoBattleValue : plannedCommand;
}

void MTroop::vSetPlannedCommand(int32_t command) {
  if (bIsValid()) plannedCommand = command;
}

// --- MTroop: status and display words --------------------------------------------------------

void MTroop::vSetFlags(int32_t bits) {
  if (bIsValid()) status = static_cast<uint16_t>(bits);
}

int32_t MTroop::iSetFlagBits(int32_t bits) {
  if (!bIsValid()) return 0;
  // The status word is 16 bits wide, so higher bits are dropped. The answer is the whole word
  // after the change, not just the new bits.
  status = static_cast<uint16_t>(status | bits);
  return status;
}

void MTroop::vClearFlagBits(int32_t bits) {
  if (bIsValid()) status = static_cast<uint16_t>(status & ~bits);
}

void MTroop::vSetDisplayState(int32_t bits) {
  if (bIsValid()) displayState = static_cast<uint16_t>(bits);
}

int32_t MTroop::iSetDisplayBits(int32_t bits) {
  if (!bIsValid()) return 0;
  displayState = static_cast<uint16_t>(displayState | bits);
  return displayState;
}

void MTroop::vClearDisplayBits(int32_t bits) {
  if (bIsValid()) displayState = static_cast<uint16_t>(displayState & ~bits);
}

void MTroop::vResetRecord() {
  // The caps and the side handle go back to their defaults as well, so the troop must be placed
  // again before its capped setters are of use.
  if (bIsValid()) *this = MTroop();
}

// --- MTroop: placement ---------------------------------------------------------------------------

int32_t iSectionTroopKind(const MUnitHandle& unit, int32_t section) {
  const int32_t type = unit->iSectionTroopType(section);
  // This check comes before the terrain, so an empty section stays without a kind even in a navy.
  if (type < 0 || type > 3) return TROOP_KIND_NONE;
  const int32_t terrainClass = gHexMap.iTerrainClass(unit->ptPosition());
  // A navy, or a unit standing on terrain class 0 or 1, fights from ships whatever its section
  // types are, and an ironclad decides which ship kind. Elsewhere the section type 0 to 3 is
  // itself the kind.
  if (terrainClass == 0 || terrainClass == 1 || unit->bIsNavy()) {
    return unit->bHasIronclad() ? TROOP_KIND_IRONCLAD : TROOP_KIND_SHIP;
  }
  return type;
}

void MTroop::vPlaceOnBoard(const MUnitHandle& unit, int32_t section, int32_t s) {
  if (!bIsValid() || unit.bIsNone()) return;
  // The side is fetched first because the rows below are asked of it. The caps follow at once,
  // since iSetBoardCode and iSetSoldiers limit their values by them.
  side = MBattleSideList::rMasterList().pAt(s);
  boardCodeCap = 4;
  soldiersCap = 1000;
  pictureKindCap = 8;

  // A section not yet given a formation cell (-1) takes its own index's slot, so that
  // the table is never read before its first entry.
  int32_t slot = section;
  if (unit->bIsArmyOrNavy()) {
    const int32_t cell = unit->iSectionCell(section);
    slot = cell >= 0 ? cell : section;
  }
  // Keeps the slot within the nine cells of a side's three rows, even for a section number that is
  // out of range.
  slot %= 9;
  if (slot < 0) slot = 0;

  const int32_t turn = iDeploymentTurn(s);
  const bool nearRows = side->bOnNearRows();
  int32_t index = iDeploymentCell(turn, slot);
  // The index counts along three columns, and the side on the far rows starts three rows later:
  // index 7 is column 1 of row 2 for the near side and of row 5 for the far one.
  MPoint cell(index % 3, index / 3 + (nearRows ? 0 : 3));
  // When the wanted cell is already taken, for instance because two sections ask for the same one,
  // the troop moves to a free slot of its side instead of sharing it.
  if (gFieldBattle.bCellHasFlag(cell.x, cell.y, CELL_OCCUPIED)) {
    index = iDeploymentCell(turn, iFreeDeploymentSlot(turn, nearRows));
    cell = MPoint(index % 3, index / 3 + (nearRows ? 0 : 3));
  }
  position = cell;
  gFieldBattle.vOccupyCell(cell.x, cell.y, section, s);
  // The board code is the section number, and vAddSideLosses later uses it to ask the map unit for
  // this section's troop type.
  iSetBoardCode(section);

  kind = iSectionTroopKind(unit, section);
  iSetSoldiers(unit->iSectionSoldiers(section));

  const MCommanderHandle leader = unit->pLeader();
  // Peasant foot and Ikko guns have picture sets of their own; other troops use the set numbered
  // like their kind.
  if (kind == TROOP_KIND_NONE) {
    pictureKind = 0;
  } else if (leader->bIsPeasant() && kind == TROOP_KIND_FOOT) {
    pictureKind = kPeasantFootPicture;
  } else if (leader->bIsIkko() && kind == TROOP_KIND_GUNS) {
    pictureKind = kMonkGunPicture;
  } else {
    pictureKind = kind % 9;
  }

  sideIndex = s;
  displayState = 0;
  // The status is cleared before the lines below may add to it, so nothing from an earlier battle
  // remains.
  status = 0;
  plannedCommand = kNoBattleValue;
  if (side->bFacingDiffers()) vSetCannotAct();
  if (unit->bSectionSpent(section)) vSetConfused();
  // Comes last because it undoes the placement: it frees the cell occupied above and wipes the
  // statuses just given. A section without men thus ends off the board.
  if (soldiers <= 0) vTakeOffBoard();
}

// --- MTroop: casualties ------------------------------------------------------------------------

void MTroop::vCountCasualties(int32_t lost) {
  if (!bIsValid()) return;
  const int32_t m = iSideMorale();
  int32_t base = 80;
  // The share of the lost men who count as wounded is a percentage with a random part that widens
  // with morale. At morale 90 the spread is 16, so the draw starts from 80 percent; feasting
  // starts from 40 with spread 46, and confusion from 60 with spread 31.
  int32_t spread = m / 6 + 1;
  // Checked first, so a troop that is both feasting and burning gets the lower base of 40.
  if (bHasFlagBits(TROOP_FEASTING | TROOP_STUNNED)) {
    base = 40;
    spread = m / 2 + 1;
  } else if (bHasFlagBits(TROOP_CONFUSED | TROOP_BURNING)) {
    base = 60;
    spread = m / 3 + 1;
  }
  vAddSideLosses(iPercentOf(lost, base + iRandomBelow(spread)));
}

void MTroop::vAddSideLosses(int32_t n) {
  if (!bIsValid() || n == 0) return;
  const MBattleSideHandle s = pSide();
  s->iAddWounded(n);
  // The section's own type is asked, not the troop's kind. Cavalry fighting from ships has a ship
  // kind, but its horses are still counted.
  const int32_t type = pMapUnit()->iSectionTroopType(iBoardCode());
  // About two thirds or more of the number come back: for 90 wounded, 60 horses plus a random part
  // drawn with bound 30. Mounted guns return both horses and guns, each with its own draw.
  if (type == TROOP_KIND_CAVALRY || type == TROOP_KIND_MOUNTED_GUNS) s->iAddHorsesReturned(iRandomBelow(n / 3) + n * 2 / 3);
  if (type == TROOP_KIND_GUNS || type == TROOP_KIND_MOUNTED_GUNS) s->iAddGunsReturned(iRandomBelow(n / 3) + n * 2 / 3);
}

// --- MBattleSide ---------------------------------------------------------------------------------

MUnitHandle MBattleSide::pMapUnit() const { return bIsValid() ? mapUnit : MUnitHandle(); }

MUnitHandle MBattleSide::pSetMapUnit(const MUnitHandle& unit) {
  if (bIsValid()) mapUnit = unit;
  return pMapUnit();
}

MCommanderHandle MBattleSide::pCommander() const { return pMapUnit()->pLeader(); }
MHouseHandle MBattleSide::pHouse() const { return pMapUnit()->pHouse(); }
bool MBattleSide::bHasPlayerUnit() const { return bIsValid() && bInUse(pHouse()) && pHouse()->bIsPlayer(); }

bool MBattleSide::bFacesViewer() const {
  if (!bIsValid()) return false;
  const int32_t v = gFieldBattle.iViewOrientation();
  // The same rule as in MTroop, asked by the defender's role instead of the side index.
  return bIsDefender() ? (v == 1 || v == 2) : (v == 0 || v == 3);
}

int32_t MBattleSide::iSetFacing(int32_t f) {
  if (!bIsValid()) return 0;
  // The mask keeps the facing within 0 to 3, so 5 is stored as 1.
  facing = f & 3;
  return facing;
}

int32_t MBattleSide::iSetProvisions(int32_t n) {
  if (!bIsValid()) return 0;
  provisions = iSatSet(n, provisionsCap);
  return provisions;
}
int32_t MBattleSide::iAddProvisions(int32_t n) {
  if (!bIsValid()) return 0;
  provisions = iSatAdd(provisions, n, provisionsCap);
  return provisions;
}
int32_t MBattleSide::iTakeProvisions(int32_t n) {
  if (!bIsValid()) return 0;
  provisions = iSatSub(provisions, n);
  return provisions;
}
void MBattleSide::vSetProvisionsCap(int32_t cap) {
  if (bIsValid()) provisionsCap = cap;
}

int32_t MBattleSide::iSetMorale(int32_t n) {
  if (!bIsValid()) return 0;
  morale = iSatSet(n, moraleCap);
  return morale;
}
int32_t MBattleSide::iRaiseMorale(int32_t n) {
  if (!bIsValid()) return 0;
  morale = iSatAdd(morale, n, moraleCap);
  return morale;
}
int32_t MBattleSide::iLowerMorale(int32_t n) {
  if (!bIsValid()) return 0;
  morale = iSatSub(morale, n);
  return morale;
}
void MBattleSide::vSetMoraleCap(int32_t cap) {
  if (bIsValid()) moraleCap = cap;
}

int32_t MBattleSide::iSetWounded(int32_t n) {
  if (!bIsValid()) return 0;
  wounded = iSatSet(n, woundedCap);
  return wounded;
}
int32_t MBattleSide::iAddWounded(int32_t n) {
  if (!bIsValid()) return 0;
  wounded = iSatAdd(wounded, n, woundedCap);
  return wounded;
}
void MBattleSide::vSetWoundedCap(int32_t cap) {
  if (bIsValid()) woundedCap = cap;
}

int32_t MBattleSide::iSetGunsReturned(int32_t n) {
  if (!bIsValid()) return 0;
  gunsReturned = iSatSet(n, gunsReturnedCap);
  return gunsReturned;
}
int32_t MBattleSide::iAddGunsReturned(int32_t n) {
  if (!bIsValid()) return 0;
  gunsReturned = iSatAdd(gunsReturned, n, gunsReturnedCap);
  return gunsReturned;
}
void MBattleSide::vSetGunsReturnedCap(int32_t cap) {
  if (bIsValid()) gunsReturnedCap = cap;
}

int32_t MBattleSide::iSetHorsesReturned(int32_t n) {
  if (!bIsValid()) return 0;
  horsesReturned = iSatSet(n, horsesReturnedCap);
  return horsesReturned;
}
int32_t MBattleSide::iAddHorsesReturned(int32_t n) {
  if (!bIsValid()) return 0;
  horsesReturned = iSatAdd(horsesReturned, n, horsesReturnedCap);
  return horsesReturned;
}
void MBattleSide::vSetHorsesReturnedCap(int32_t cap) {
  if (bIsValid()) horsesReturnedCap = cap;
}

void MBattleSide::vSetFlags(int32_t bits) {
  if (bIsValid()) flags = static_cast<uint16_t>(bits);
}
int32_t MBattleSide::iSetFlagBits(int32_t bits) {
  if (!bIsValid()) return 0;
  flags = static_cast<uint16_t>(flags | bits);
  return flags;
}
void MBattleSide::vClearFlagBits(int32_t bits) {
  if (bIsValid()) flags = static_cast<uint16_t>(flags & ~bits);
}

void MBattleSide::vInit(const MUnitHandle& unit, int32_t s) {
  if (!bIsValid() || unit.bIsNone()) return;
  // The unit is stored first because bHasPlayerUnit further down reaches the house through it.
  mapUnit = unit;
  facing = unit->iFacing() & 3;
  provisionsCap = 3000;
  moraleCap = 120;
  woundedCap = 5000;
  gunsReturnedCap = 5000;
  horsesReturnedCap = 5000;
  // The provisions go through the capped setter, so a unit carrying 4000 starts with 3000. The cap
  // has to be set by then.
  iSetProvisions(unit->iProvisions());
  morale = 90;
  wounded = 0;
  gunsReturned = 0;
  horsesReturned = 0;
  // The flags are emptied before the role, row and control bits are added, so a flag set above
  // this line would be lost.
  flags = 0;
  const int32_t v = gFieldBattle.iViewOrientation();
  if (s == 1) {
    iSetFlagBits(SIDE_ATTACKER);
    // The attacker holds the near rows in views 2 and 3 and the defender in 0 and 1, so the two
    // sides never claim the same rows.
    if (v == 2 || v == 3) iSetFlagBits(SIDE_NEAR_ROWS);
  } else {
    if (v == 0 || v == 1) iSetFlagBits(SIDE_NEAR_ROWS);
    // Only the defender gets this flag, when the view is not opposite to its facing: a facing of 1
    // needs view (1 + 2) % 4 = 3.
    if (v != (facing + 2) % 4) iSetFlagBits(SIDE_FACING_AWAY);
  }
  // A player's own unit is his to command, unless its castle has handed its units to
  // the computer and the unit is not carrying out an order of his.
  const MCommanderHandle leader = unit->pLeader();
  // Control stays with the computer unless the checks below hand it over, so units of other houses
  // and those led by uprising or independent leaders are delegated.
  bool byComputer = true;
  if (bHasPlayerUnit() && !leader->bIsUprisingOrIndependent()) {
    const MCastleHandle home = unit->pHomeCastle();
    // A player's unit without a home castle is delegated too. With a delegated castle, it stays
    // the player's as long as a command is in progress.
    byComputer = home.bIsNone() || (home->bIsValid() && home->bDelegated() && !unit->bCommandInProgress());
  }
  if (byComputer) vSetDelegated();
}

void MBattleSide::vResetRecord() {
  if (bIsValid()) *this = MBattleSide();
}

// --- Lists -------------------------------------------------------------------------------------------

MTroopList::MTroopList(int32_t cap) : MTypedList(cap) { vResetOrder(); }
MTroopList::MTroopList(MTroopHandle* array, int32_t cap) : MTypedList(array, cap) { vResetOrder(); }

MTroopList& MTroopList::rMasterList() { return gFieldBattle.rTroops(); }

void MTroopList::vResetOrder() {
  // The order starts as the identity; sorting changes this permutation and leaves the items where
  // they are.
  for (int32_t i = 0; i < kTroopCount; ++i) order[i] = i;
}

int32_t MTroopList::iSetSideKey(int32_t k) {
  // The master list must keep the whole battle, so it refuses keys, and the selecting methods
  // leave it untouched.
  if (bIsMasterList()) return kNoBattleValue;
  sideKey = k;
  return k;
}

bool MTroopList::bKeyMatches(int32_t sideIndex) const {
  // With both flags set each side matches, and with neither no troop does, so a selection needs at
  // least one of them.
  if ((flags & TROOPS_OF_SIDE) != 0 && sideIndex == sideKey) return true;
  if ((flags & TROOPS_OF_OTHERS) != 0 && sideIndex != sideKey) return true;
  return false;
}

bool MTroopList::bPassesFilter(const MTroopHandle& troop) const {
  if (!bInUse(troop)) return false;
  if (!bKeyMatches(troop->iSideIndex())) return false;
  if ((flags & TROOPS_NOT_ACTED) != 0 && troop->bHasActed()) return false;
  return true;
}

int32_t MTroopList::iSelect(uint32_t newFlags, int32_t newSideKey, int32_t kindKey) {
  if (bIsMasterList()) return 0;
  flags = newFlags;
  // A missing side key falls back to side 0, whereas a kindKey of -1 keeps the previous key.
  sideKey = newSideKey == kNoBattleValue ? 0 : newSideKey;
  if (kindKey != -1) key = kindKey;
  return iReselect();
}

int32_t MTroopList::iReselect() {
  if (bIsMasterList()) return 0;
  const MTroopList& master = rMasterList();
  // The old selection is dropped first, then the matching troops are packed from index 0 in the
  // master list's order.
  count = 0;
  int32_t n = 0;
  for (int32_t i = 0; i < master.iCount(); ++i) {
    const MTroopHandle t = master.pAt(i);
    if (bPassesFilter(t)) pSetAt(n++, t);
  }
  // A permutation from an earlier sort belonged to the old items, so it is reset with each new
  // selection.
  vResetOrder();
  return count;
}

// Uses neither the flags nor the side key, and does not keep the test. A later iReselect therefore
// goes back to the last flags and not to this choice.
int32_t MTroopList::iSelectBy(const MTroopHandle& reference, const PairTest& test) {
  if (bIsMasterList()) return 0;
  const MTroopList& master = rMasterList();
  count = 0;
  int32_t n = 0;
  for (int32_t i = 0; i < kTroopCount && i < master.iCount(); ++i) {
    const MTroopHandle t = master.pAt(i);
    if (bInUse(t) && test(reference, t)) pSetAt(n++, t);
  }
  vResetOrder();
  return count;
}

void MTroopList::vPlaceTroops() {
  if (!bIsMasterList() || capacity != kTroopCount) return;
  const MUnitHandle defender = gFieldBattle.pDefendingUnit();
  const MUnitHandle attacker = gFieldBattle.pAttackingUnit();
  for (int32_t i = 0; i < kTroopCount; ++i) {
    MTroop& troop = gTroops[i];
    // The first block of records belongs to the defender as side 0 and the rest to the attacker as
    // side 1, whose sections are counted from 0 again.
    if (i < kTroopsPerSide) {
      troop.vPlaceOnBoard(defender, i, 0);
    } else {
      troop.vPlaceOnBoard(attacker, i - kTroopsPerSide, 1);
    }
    // The troop is listed even when its section was empty and taken off the board, so a list index
    // keeps matching the index in gTroops.
    pSetAt(i, troop);
  }
}

bool MTroopList::bSortStep(int32_t* keys, int32_t n, int32_t sortOrder) {
  bool swapped = false;
  for (int32_t i = 0; i + 1 < n; ++i) {
    // Order 0 puts the highest key first, any other value the lowest. The comparison is strict, so
    // equal keys keep their relative order.
    const bool swap = sortOrder == 0 ? keys[i] < keys[i + 1] : keys[i + 1] < keys[i];
    if (swap) {
      std::swap(keys[i], keys[i + 1]);
      std::swap(order[i], order[i + 1]);
      swapped = true;
    }
  }
  return swapped;
}

bool MTroopList::bSortByKey(const KeyFunction& keyOf, int32_t sortOrder) {
  // Starts from the original order, so an earlier sort has no influence on how ties fall.
  vResetOrder();
  const int32_t n = std::min(count, kTroopCount);
  if (n < 2) return false;
  int32_t keys[kTroopCount] = {};
  for (int32_t i = 0; i < n; ++i) keys[i] = keyOf(items[i]);
  bool any = false;
  // Each pass carries the last key of the order to the end, so the next can be one shorter, and a
  // pass without a swap ends the work. Keys 3, 9, 5 with order 0 become 9, 5, 3 in one pass, with
  // the permutation 1, 2, 0.
  for (int32_t len = n; len > 1; --len) {
    if (!bSortStep(keys, len, sortOrder)) break;
    any = true;
  }
  // False means that nothing moved, because the troops were already in order or there were fewer
  // than two.
  return any;
}

MBattleSideList& MBattleSideList::rMasterList() { return gFieldBattle.rSides(); }

void MBattleSideList::vInitSides() {
  if (!bIsMasterList() || capacity != kBattleSideCount) return;
  // vInit reads the view orientation and both units from gFieldBattle, so these have to be settled
  // first. The defender is side 0 and the attacker side 1, as vPlaceTroops assumes.
  gBattleSides[0].vInit(gFieldBattle.pDefendingUnit(), 0);
  gBattleSides[1].vInit(gFieldBattle.pAttackingUnit(), 1);
  pSetAt(0, gBattleSides[0]);
  pSetAt(1, gBattleSides[1]);
}
