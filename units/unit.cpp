/*
 * Reads and changes the record of one unit: leader, house, goods, cell, facing, automatic work and
 * mission. A typical accessor checks bIsValid first and gives a neutral answer such as 0, -1 or an
 * empty handle when that fails. gUnitCellIndex must hear of each change of leader or cell, so
 * these go through pSetLeader, vSetPosition or vPlaceAt rather than straight to the fields.
 */
#include "units/unit.h"

#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "units/reach_reuse.h"
#include "units/unit_cell_index.h"
#include "platform/sjis.h"
#include "world/saturating.h"

int32_t gAllUnitsValid = 0;
MUnit gNoneUnit;
MUnit gUnits[744];

void vResetUnitsForTest() {
  for (MUnit& u : gUnits) u = MUnit();
  gNoneUnit = MUnit();
  gAllUnitsValid = 0;
  gCheckUnitIndex = kKeptAnswerChecksByDefault;
  gCheckReachReuse = kKeptAnswerChecksByDefault;
  // Rebuilt after the records are cleared, because assigning them directly tells the index
  // nothing.
  gUnitCellIndex.vRebuild();
}

// Has no validity check. The index is told after the leader is stored, and hears of a new leader
// only when `person` is not none.
MCommanderHandle MUnit::pSetLeader(const MCommanderHandle& person) {
  leader = person;
  gUnitCellIndex.vNoteRecordMayBeFree();
  if (!person.bIsNone()) gUnitCellIndex.vNoteLeader(iTableSlot());
  return leader;
}

int32_t MUnit::iSetNumber(int32_t n) { return number = iSatSet(n, numberCap); }

int32_t MUnit::iTableSlot() const {
  const auto base = reinterpret_cast<uintptr_t>(&gUnits[0]);
  // Addresses are compared as integers because ordering pointers into unrelated objects is
  // unspecified. A unit outside the table, such as gNoneUnit, gives -1.
  const auto at = reinterpret_cast<uintptr_t>(this);
  if (at < base || at >= base + sizeof gUnits) return -1;
  return static_cast<int32_t>((at - base) / sizeof(MUnit));
}

// --- Links and house -----------------------------------------------------------------

MCastleHandle MUnit::pSetHomeCastle(const MCastleHandle& castle) {
  if (!bIsValid()) return MCastleHandle();
  return homeCastle = castle;
}

int32_t MUnit::iHouseNo() const {
  const MHouseHandle house = pHouse();
  return house.bIsNone() ? -1 : house->iNumber();
}

bool MUnit::bHouseIsPlayer() const { return pHouse()->bIsPlayer(); }

MCommanderHandle MUnit::pHouseHead() const { return pHouse()->pHead(); }

MUnitHandle MUnit::pSetNextInCastle(const MUnitHandle& next) {
  if (!bIsValid()) return MUnitHandle();
  return nextInCastle = next;
}

// --- Kind ------------------------------------------------------------------------------

int32_t MUnit::iSetKind(int32_t k) {
  // A refused kind answers -1 and leaves the old one in place.
  if (!bIsValid() || k < UNIT_ARMY || k > UNIT_RONIN) return -1;
  return kind = k;
}

int32_t MUnit::iToggleArmyNavy() {
  if (bIsArmy()) return kind = UNIT_NAVY;
  if (bIsNavy()) return kind = UNIT_ARMY;
  return -1;
}

const char* MUnit::sKindName() const {
  if (!bIsValid()) return "";
  return kind >= 0 && kind < kUnitKindCount ? SJ(gUnitKindNames[kind]) : SJ("－－");
}

// --- Leader ----------------------------------------------------------------------------

bool MUnit::bLeaderIsDaimyo() const { return bIsValid() && leader->bIsDaimyo(); }
bool MUnit::bLeaderIsIndependent() const { return bIsValid() && leader->bIsIndependent(); }
bool MUnit::bLeaderIsIkko() const { return bIsValid() && leader->bIsIkko(); }
bool MUnit::bLeaderIsPeasant() const { return bIsValid() && leader->bIsPeasant(); }

bool MUnit::bSetLeaderActed() {
  if (!bIsValid()) return false;
  const bool acted = leader->bSetActed();
  // The unit's cell is redrawn whatever bSetActed answered.
  gMapWindow.vDrawCell(position);
  return acted;
}

const char* MUnit::sLeaderName() const {
  if (!bIsValid()) return "";
  return leader.bIsNone() ? SJ("－－－－－－－－") : leader->sFullName();
}

// --- Goods -----------------------------------------------------------------------------

namespace {

bool bGoodsIndexOk(int32_t i) { return i >= 0 && i < kGoodsCount; }

}  // namespace

int32_t MUnit::iGoods(int32_t i) const { return bIsValid() && bGoodsIndexOk(i) ? goods[i] : 0; }

int32_t MUnit::iSetGoods(int32_t i, int32_t v) {
  if (!bIsValid() || !bGoodsIndexOk(i)) return 0;
  // The stored value is returned, so a caller can see when the cap changed what it asked for.
  return goods[i] = iSatSet(v, goodsCap[i]);
}

int32_t MUnit::iAddGoods(int32_t i, int32_t v) {
  if (!bIsValid() || !bGoodsIndexOk(i)) return 0;
  return goods[i] = iSatAdd(goods[i], v, goodsCap[i]);
}

// A negative amount taken would raise the goods; they still stay within their cap.
int32_t MUnit::iGoodsSub(int32_t i, int32_t v) {
  if (!bIsValid() || !bGoodsIndexOk(i)) return 0;
  // With 900 held, a cap of 1000 and v = -300, the subtraction gives 1200 and the outer call
  // brings it back to 1000.
  return goods[i] = iSatSet(iSatSub(goods[i], v), goodsCap[i]);
}

int32_t MUnit::iGoodsCap(int32_t i) const { return bIsValid() && bGoodsIndexOk(i) ? goodsCap[i] : 0; }

int32_t MUnit::iSetGoodsCap(int32_t i, int32_t cap) {
  if (!bIsValid() || !bGoodsIndexOk(i)) return 0;
  // Lowering the cap does not trim goods already held; they may exceed it until the next change.
  return goodsCap[i] = cap < 0 ? 0 : cap;
}

const char* MUnit::sGoodsName(int32_t i) const {
  if (!bIsValid()) return "";
  return bGoodsIndexOk(i) ? SJ(gGoodsNames[i]) : SJ("－－");
}

int32_t MUnit::iGoodsTotal() const {
  int32_t total = 0;
  // An invalid unit totals 0, since iGoods answers 0 for each row.
  for (int32_t i = 0; i < kGoodsCount; ++i) total += iGoods(i);
  return total;
}

// --- Position and facing ---------------------------------------------------------------

MPoint MUnit::vSetPosition(const MPoint& cell) {
  if (!bIsValid()) return MPoint();
  vPlaceAt(cell);
  return position;
}

void MUnit::vPlaceAt(const MPoint& cell) {
  // The index needs the old cell, so it is told before `position` is overwritten. There is no
  // validity check here; vSetPosition adds one.
  gUnitCellIndex.vMove(iTableSlot(), position, cell);
  position = cell;
}

int32_t MUnit::iFacing() const { return bIsValid() ? facing : -1; }

bool MUnit::bSetFacing(int32_t f) {
  // True means the facing really changed: the direction already held answers false, just as a bad
  // one does.
  if (!bIsValid() || f < 0 || f > 3 || f == facing) return false;
  facing = f;
  return true;
}

// --- Automatic work --------------------------------------------------------------------

int32_t MUnit::iAutoWork() const {
  if (!bIsValid() || autoWork < 0 || autoWork >= kAutoWorkCount) return AUTO_NONE;
  return autoWork;
}

int32_t MUnit::iSetAutoWork(int32_t w) {
  // Negative values are stored as given, and iAutoWork then reads them as AUTO_NONE.
  if (!bIsValid() || w >= kAutoWorkCount) return -1;
  return autoWork = w;
}

const char* MUnit::sAutoWorkName() const {
  const int32_t w = iAutoWork();
  return w < 0 ? "" : SJ(gAutoWorkNames[w]);
}

int32_t MUnit::iAutoWorkTextId() const {
  const int32_t w = iAutoWork();
  return w < 0 ? -1 : gAutoWorkTextIds[w];
}

// --- Mission, work and target fields ---------------------------------------------------

int32_t MUnit::iMission() const { return bIsValid() ? missionState : -1; }
// Any state is stored unchecked; sMissionName tests the range before it uses the name table.
int32_t MUnit::iSetMissionState(int32_t state) { return bIsValid() ? missionState = state : -1; }

const char* MUnit::sMissionName() const {
  if (!bIsValid()) return "";
  if (missionState < 0 || missionState > COMMAND_ENTER_CASTLE) return SJ("－－");
  return SJ(gUnitCommandNames[missionState]);
}

int32_t MUnit::iWorkLeft() const { return bIsValid() ? workLeft : 0; }
int32_t MUnit::iSetWorkLeft(int32_t n) { return bIsValid() ? workLeft = iSatSet(n, workCap) : 0; }

int32_t MUnit::iSetTargetKind(int32_t k) { return bIsValid() ? targetKind = k : -1; }

int32_t MUnit::iSetTargetId(int32_t n) {
  if (!bIsValid()) return 0;
  // Only the low 16 bits are kept, so 65537 is stored and returned as 1.
  targetId = static_cast<uint16_t>(n);
  return targetId;
}

// Resets state, target and remaining work together, and does so for an invalid unit too.
void MUnit::vClearMission() {
  missionState = COMMAND_NONE;
  targetKind = TARGET_NONE;
  targetId = 0;
  workLeft = 0;
}

// --- Flags -----------------------------------------------------------------------------

bool MUnit::bChangeFlag(uint16_t mask, bool on) {
  if (!bIsValid()) return false;
  flags = on ? static_cast<uint16_t>(flags | mask) : static_cast<uint16_t>(flags & ~mask);
  // Returns the requested state and not the previous one, so false means either cleared or an
  // invalid unit.
  return on;
}

