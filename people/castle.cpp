/*
 * Reads and changes the castle record: name, owner, persons, units, stocks and flags. A castle
 * without a name counts as not in use, and many methods then change nothing and return a neutral
 * value, so the name has to be there before the rest is set. Stock changes go through shared
 * helpers that hold a value to its stored maximum, which therefore needs setting first. Defence
 * decides the scale, and the scale limits how many soldiers can be added. Persons and units hang
 * in two chains, and adding to one also points the newcomer back at the castle.
 */
#include "people/castle.h"

#include <cstring>

#include "people/commander.h"
#include "people/house.h"
#include "people/people_tables.h"
#include "people/record_texts.h"
#include "platform/sjis.h"
#include "world/handle_list.h"
#include "map/hex_map.h"
#include "world/saturating.h"
#include "world/world.h"
#include "units/unit.h"

int32_t gCastleAllValid = 0;
MCastle gNoneCastle;
MCastle gCastles[64];

namespace {

constexpr int32_t kNameLimit = 8;
constexpr int32_t kTempleId = 37;
constexpr int32_t kResidenceId = 43;
constexpr int32_t kRebuiltId = 30;
constexpr int32_t kRebuiltSiegeMap = 11;

struct MCityMerchant {
  int32_t id;
  const char* name;
};
constexpr MCityMerchant kCityMerchants[] = {{6, "博多商人"}, {25, "堺商人"}, {27, "京都商人"}};
constexpr int32_t kFloodableIds[] = {4, 15, 18, 25, 39, 41, 42, 53, 60, 62};

struct MTraining {
  int32_t id;
  int32_t kind;
};
constexpr MTraining kTrainings[] = {{1, TRAINING_FOOT},          {33, TRAINING_FOOT},  {45, TRAINING_CAVALRY},
                                    {22, TRAINING_GUNS},         {11, TRAINING_NAVY},  {29, TRAINING_NAVY},
                                    {59, TRAINING_MOUNTED_GUNS}, {30, TRAINING_NINJA}, {9, TRAINING_MOVEMENT},
                                    {61, TRAINING_MOVEMENT}};
// Indexed by the training kinds 0 to 6, so the order has to follow ETrainingKind.
constexpr const char* kTrainingNames[7] = {"足軽適正", "騎馬適正", "鉄砲適正", "水軍適正",
                                           "騎馬鉄砲", "忍者",     "移動力"};

}  // namespace

void MCastle::vCopyFrom(const MCastleHandle& source) {
  if (source.bIsNone() || !source->bIsValid() || source.pGet() == this) return;
  *this = *source;
}

// --- Names and identity --------------------------------------------------------------

const char* sTextOrEmpty(const char* text) { return text != nullptr && text[0] != '\0' ? text : ""; }

const char* MCastle::sDisplayName() const {
  if (!bIsValid()) return "";
  const char* suffix = id == kTempleId ? "御坊" : (id == kResidenceId ? "館" : "城");
  return sJoinIntoTempString(name, SJ(suffix));
}

// The clearing removes the tail of a longer old name. An empty text is accepted and takes the
// castle out of use; after that this method refuses a new name too, unless gCastleAllValid is on.
// The text must not point into the castle's own name, which is cleared before the copy.
bool MCastle::bSetName(const char* text) {
  if (!bIsValid() || text == nullptr || std::strlen(text) > kNameLimit) return false;
  std::memset(name, 0, sizeof name);
  std::memcpy(name, text, std::strlen(text));
  return true;
}

// A merchant city's fixed name wins over the merchant kind, so castle 25 shows its own even with
// MERCHANT_NONE. A kind outside the known range reads as none, which keeps the index in range.
const char* MCastle::sMerchantName() const {
  for (const MCityMerchant& city : kCityMerchants) {
    if (id == city.id) return SJ(city.name);
  }
  const int32_t kind = merchantKind >= 0 && merchantKind <= MERCHANT_LUXURY ? merchantKind : MERCHANT_NONE;
  return SJ(gMerchantAndPolicyNames[kind]);
}

int32_t MCastle::iSetId(int32_t n) { return id = iSatSet(n, idMax); }

// --- Owner and links -----------------------------------------------------------------

MHouseHandle MCastle::pSetOwner(const MHouseHandle& house) {
  if (!bIsValid()) return MHouseHandle();
  return owner = house;
}

MCommanderHandle MCastle::pOwnerHead() const { return pOwner()->pHead(); }

bool MCastle::bOwnerIsPlayer() const { return pOwner()->bIsPlayer(); }

int32_t MCastle::iOwnerCrest() const { return pOwner()->iCrestGraphic(); }

int32_t MCastle::iDrawOwnerCrest(int32_t x, int32_t y) const {
  const MHouseHandle o = pOwner();
  if (o.bIsNone() || !o->bIsValid()) return 0;
  return o->iDrawCrest(x, y);
}

MCastleHandle MCastle::pFrontCastle() const { return bIsValid() ? frontCastle : MCastleHandle(); }

MCastleHandle MCastle::pSetFrontCastle(const MCastleHandle& castle) {
  if (!bIsValid()) return MCastleHandle();
  return frontCastle = castle;
}

MCastleHandle MCastle::pNextInHouse() const { return bIsValid() ? nextInHouse : MCastleHandle(); }

MCastleHandle MCastle::pSetNextInHouse(const MCastleHandle& castle) {
  if (!bIsValid()) return MCastleHandle();
  return nextInHouse = castle;
}

// Compares records by address, so a copy of the capital does not count as one.
bool MCastle::bIsCapital() const {
  const MHouseHandle o = pOwner();
  return !o.bIsNone() && o->pHead()->pCastle().pGet() == this;
}

// --- Persons and units ---------------------------------------------------------------

MCommanderHandle MCastle::pLord() const { return bIsValid() ? commanders.pHead() : MCommanderHandle(); }

int32_t MCastle::iCommandersToList(MCommanderList& list) const {
  if (!bIsValid()) return 0;
  return commanders.iCopyToList(list);
}

int32_t MCastle::iCommanderCount() const {
  if (!bIsValid()) return 0;
  int32_t n = 0;
  for (MCommanderHandle p = commanders.pHead(); !p.bIsNone() && n < kCommanderCount; p = p->pNextInChain()) ++n;
  return n;
}

int32_t MCastle::iUnitCount() const {
  if (!bIsValid()) return 0;
  int32_t n = 0;
  for (MUnitHandle u = units.pHead(); !u.bIsNone() && n < kUnitCount; u = MUnitChainLinks::pNext(u)) ++n;
  return n;
}

int32_t MCastle::iIdleCommanderCount() const {
  if (!bIsValid()) return 0;
  int32_t idle = 0;
  // Counts visited persons apart from idle ones: a bound on idle alone would not end a circular
  // chain of commanders who have acted.
  int32_t steps = 0;
  for (MCommanderHandle p = commanders.pHead(); !p.bIsNone() && steps < kCommanderCount; p = p->pNextInChain()) {
    ++steps;
    if (!p->bHasActed()) ++idle;
  }
  return idle;
}

// Puts the person into the chain and points the person back at this castle, since the two links
// are kept separately. A daimyo's arrival ends the delegation.
void MCastle::vAddCommander(const MCommanderHandle& person) {
  if (!bIsValid() || person.bIsNone() || !person->bIsValid()) return;
  commanders.pInsert(person);
  person->pSetCastle(MCastleHandle(*this));
  if (person->bIsDaimyo()) bUnmarkDelegated();
}

bool MCastle::bRemoveCommander(const MCommanderHandle& person) {
  if (!bIsValid() || person.bIsNone() || !person->bIsValid()) return false;
  return !commanders.pRemove(person).bIsNone();
}

// The leader gets this castle too but is not put into the commander chain here, which lets
// iPersonCount add both counts without counting a leader twice.
void MCastle::vAddUnit(const MUnitHandle& unit) {
  if (!bIsValid() || unit.bIsNone() || !unit->bIsValid()) return;
  units.pInsert(unit);
  unit->pSetHomeCastle(MCastleHandle(*this));
  const MCommanderHandle leader = unit->pLeader();
  leader->pSetCastle(MCastleHandle(*this));
  if (leader->bIsDaimyo()) bUnmarkDelegated();
}

void MCastle::vRemoveUnit(const MUnitHandle& unit) {
  if (!bIsValid() || unit.bIsNone() || !unit->bIsValid()) return;
  units.pRemove(unit);
}

// A daimyo heading the chain is passed over: a daimyo followed by a retainer gives true, a daimyo
// alone false.
bool MCastle::bHasRetainerLord() const {
  MCommanderHandle first = pLord();
  if (first->bIsDaimyo()) first = first->pNextInChain();
  return first->bIsValid() && !first->bIsDaimyo();
}

bool MCastle::bLordIsDaimyo() const { return pLord()->bIsDaimyo(); }

// --- Stocks --------------------------------------------------------------------------

int32_t MCastle::iSetStock(MStock& s, int32_t v) { return bIsValid() ? s.value = iSatSet(v, s.max) : 0; }
int32_t MCastle::iAddStock(MStock& s, int32_t v) { return bIsValid() ? s.value = iSatAdd(s.value, v, s.max) : 0; }
int32_t MCastle::iSubStock(MStock& s, int32_t v) { return bIsValid() ? s.value = iSatSub(s.value, v) : 0; }
// Lowering a maximum does not trim the value; the next set or add does.
int32_t MCastle::iSetStockMax(MStock& s, int32_t v) { return bIsValid() ? s.max = v : 0; }

// New soldiers never make a castle hold more than its scale can house.
int32_t MCastle::iAddSoldiers(int32_t v) {
  if (!bIsValid()) return 0;
  // With a stored maximum of 50000 and scale 1, whose capacity is 8000, 7900 plus 500 gives 8400
  // and is cut to 8000. iSetSoldiers skips the capacity, so a castle it left at 9000 drops to 8000
  // here even when 0 is added.
  soldiers.value = iSatAdd(soldiers.value, v, soldiers.max);
  const int32_t capacity = iSoldierCapacity();
  return soldiers.value = iSatSet(soldiers.value < capacity ? soldiers.value : capacity, soldiers.max);
}

int32_t MCastle::iSoldiersMax() const {
  if (!bIsValid()) return 0;
  const int32_t capacity = iSoldierCapacity();
  return soldiers.max < capacity ? soldiers.max : capacity;
}

// --- Scale ---------------------------------------------------------------------------

int32_t MCastle::iScaleForDefence(int32_t value) const {
  // Defence 99 gives scale 1, 100 gives 2, and 800 would give 9 but is held to 8. With a scale
  // maximum of 5, defence 700 gives 5.
  int32_t scale = value / 100 + 1;
  if (scale > kHighestScale) scale = kHighestScale;
  return scale > scaleMax ? scaleMax : scale;
}

int32_t MCastle::iScale() const { return bIsValid() ? iScaleForDefence(defence.value) : 1; }
int32_t MCastle::iScaleMax() const { return bIsValid() ? scaleMax : 0; }
int32_t MCastle::iSetScaleMax(int32_t n) { return bIsValid() ? scaleMax = n : 0; }

// For scale 4, 4 × 10 × 25 + 325 is 1325, and times 16 that makes 21200.
int32_t MCastle::iSoldierCapacityOfScale(int32_t scale) { return (scale * (scale + 6) * 25 + 325) * 16; }

int32_t MCastle::iSoldierCapacity() const { return bIsValid() ? iSoldierCapacityOfScale(iScale()) : 0; }

// --- Other fields --------------------------------------------------------------------

MPoint MCastle::pPosition() const { return bIsValid() ? position : MPoint(); }

MPoint MCastle::pSetPosition(const MPoint& cell) {
  if (!bIsValid()) return MPoint();
  return position = cell;
}

int32_t MCastle::iSiegeMapKind() const { return bIsValid() ? siegeMapKind : 0; }
int32_t MCastle::iSetSiegeMapKind(int32_t kind) { return bIsValid() ? siegeMapKind = kind < 0 ? 0 : kind : 0; }

int32_t MCastle::iRebuildAsSpecial() {
  if (!bIsValid()) return 0;
  if (id == kRebuiltId) siegeMapKind = kRebuiltSiegeMap;
  return siegeMapKind;
}

bool MCastle::bHasMerchant() const { return bIsValid() && merchantKind != MERCHANT_NONE; }

bool MCastle::bIsMerchantCity() const {
  if (!bIsValid()) return false;
  for (const MCityMerchant& city : kCityMerchants) {
    if (id == city.id) return true;
  }
  return false;
}

bool MCastle::bCanBeFlooded() const {
  if (!bIsValid()) return false;
  for (int32_t floodable : kFloodableIds) {
    if (id == floodable) return true;
  }
  return false;
}

int32_t MCastle::iTrainingKind() const {
  if (!bIsValid()) return TRAINING_NONE;
  for (const MTraining& training : kTrainings) {
    if (id == training.id) return training.kind;
  }
  return TRAINING_NONE;
}

const char* MCastle::sTrainingName() const {
  const int32_t kind = iTrainingKind();
  return kind == TRAINING_NONE ? SJ("－－－－") : SJ(kTrainingNames[kind]);
}

bool MCastle::bOutsideRegions10And11() const {
  if (!bIsValid()) return false;
  const int32_t region = gHexMap.iRegion(position);
  return region != 10 && region != 11;
}

// --- Flags ---------------------------------------------------------------------------

int32_t MCastle::iFlags() const { return bIsValid() ? flags : 0; }

int32_t MCastle::iSetFlags(int32_t word) {
  if (!bIsValid()) return 0;
  return flags = static_cast<uint16_t>(word);
}

// Returns the state asked for, not the earlier one; for a castle not in use it is false whatever
// was asked.
bool MCastle::bChangeFlag(uint16_t mask, bool on) {
  if (!bIsValid()) return false;
  flags = on ? static_cast<uint16_t>(flags | mask) : static_cast<uint16_t>(flags & ~mask);
  return on;
}

// A castle in use gets the flag even if it cannot be flooded; the result tells about the castle,
// not about the change.
bool MCastle::bMarkFloodAttack() {
  bChangeFlag(CASTLE_FLOOD_ATTACK, true);
  return bCanBeFlooded();
}

bool MCastle::bUnmarkFloodAttack() {
  bChangeFlag(CASTLE_FLOOD_ATTACK, false);
  return bCanBeFlooded();
}

// Flags 0x0090 hold 0x80 in the policy bits, which shifts down to 2, POLICY_NO_ATTACK.
int32_t MCastle::iAttackPolicy() const { return bIsValid() ? (flags & CASTLE_ATTACK_POLICY) >> 6 : POLICY_NO_ATTACK; }

int32_t MCastle::iSetAttackPolicy(int32_t policy) {
  if (!bIsValid()) return 0;
  // Clears the old policy before setting the new one. Two bits are kept, so 5 is stored as 1; 3
  // fits as well but matches none of the named policies.
  flags = static_cast<uint16_t>((flags & ~CASTLE_ATTACK_POLICY) | ((policy & 3) << 6));
  return iAttackPolicy();
}

// A scale maximum of 5 gives a defence maximum of 500. That defence would work out as scale 6,
// which iScaleForDefence brings back to 5. The setters used here ignore a castle not in use, so it
// must have its name by then.
void MCastle::vSetLoadedCaps(int32_t newScaleMax) {
  iSetScaleMax(newScaleMax);
  iSetDefenceMax(newScaleMax * 100);
  iSetGoldMax(kCastleStockCap);
  iSetFoodMax(kCastleStockCap);
  iSetHorsesMax(kCastleStockCap);
  iSetGunsMax(kCastleStockCap);
  iSetCannonMax(kCastleCannonCap);
  iSetSoldiersMax(kCastleStockCap);
  iSetWoundedMax(kCastleStockCap);
  iSetFortsMax(kCastleFortsCap);
}
