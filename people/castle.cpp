#include "people/castle.h"

#include <cstring>

#include "people/commander.h"
#include "people/house.h"
#include "shell/saturating.h"
#include "shell/world.h"
#include "shell/record_facts.h"

int32_t gCastleAllValid = 0;
MCastle gNoneCastle;
MCastle gCastles[64];

namespace {

constexpr int32_t kNameLimit = 8;

// Each castle's neighbours by id, filled from the front; the table is used as it
// stands, including its one one-sided pair (52 lists 55, 55 does not list 52).
constexpr int8_t kNeighbours[64][5] = {
    {2, 3, 4, -1, -1},     {1, 4, -1, -1, -1},    {1, 5, 8, -1, -1},     {1, 2, 8, -1, -1},
    {3, 6, -1, -1, -1},    {5, 7, 9, -1, -1},     {6, 8, 9, -1, -1},     {3, 4, 7, 10, 11},
    {6, 7, 13, 14, -1},    {8, 11, 12, -1, -1},   {8, 10, 15, 16, -1},   {10, 16, 18, -1, -1},
    {9, 19, -1, -1, -1},   {9, 15, 19, -1, -1},   {11, 14, 17, 19, -1},  {11, 12, 17, 18, -1},
    {15, 16, 20, 21, -1},  {12, 16, 22, -1, -1},  {13, 14, 15, 20, 23},  {17, 19, 21, -1, -1},
    {17, 20, 23, 25, -1},  {18, 25, 26, 29, -1},  {19, 21, 24, 28, -1},  {23, 27, 28, -1, -1},
    {21, 22, 26, 27, -1},  {22, 25, 27, -1, -1},  {24, 25, 26, 30, -1},  {23, 24, 31, -1, -1},
    {22, 30, 32, -1, -1},  {27, 29, 31, 34, -1},  {28, 30, 34, 35, -1},  {29, 33, 34, -1, -1},
    {32, 36, -1, -1, -1},  {30, 31, 32, 38, 42},  {31, 37, -1, -1, -1},  {33, 39, 42, -1, -1},
    {35, 40, 41, -1, -1},  {34, 41, -1, -1, -1},  {36, 43, 44, -1, -1},  {37, 41, -1, -1, -1},
    {37, 38, 40, 49, -1},  {34, 36, 43, 45, -1},  {39, 42, 45, 48, -1},  {39, 46, 48, -1, -1},
    {42, 43, 47, 49, -1},  {44, 50, -1, -1, -1},  {45, 48, 52, -1, -1},  {43, 44, 47, 50, 51},
    {41, 45, 52, -1, -1},  {46, 48, 53, -1, -1},  {48, 53, 54, -1, -1},  {47, 49, 55, -1, -1},
    {50, 51, 54, 57, -1},  {51, 53, 56, -1, -1},  {56, 58, -1, -1, -1},  {54, 55, 58, -1, -1},
    {53, 59, -1, -1, -1},  {55, 56, 59, 60, -1},  {57, 58, 61, -1, -1},  {58, 61, 62, -1, -1},
    {59, 60, 63, -1, -1},  {60, 63, 64, -1, -1},  {61, 62, -1, -1, -1},  {62, -1, -1, -1, -1},
};

}  // namespace

bool MCastle::bSetName(const char* text) {
  if (!bIsValid() || text == nullptr || std::strlen(text) > kNameLimit) return false;
  std::memset(name, 0, sizeof name);
  std::memcpy(name, text, std::strlen(text));
  return true;
}

int32_t MCastle::iSetId(int32_t n) { return id = iSatSet(n, idMax); }

MHouseHandle MCastle::pOwner() const { return bIsValid() ? owner : MHouseHandle(); }

MHouseHandle MCastle::pSetOwner(const MHouseHandle& house) {
  if (!bIsValid()) return MHouseHandle();
  return owner = house;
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

bool MCastle::bIsCapital() const {
  const MHouseHandle o = pOwner();
  return !o.bIsNone() && o->pHead()->pCastle().pGet() == this;
}

MCommanderHandle MCastle::pLord() const { return bIsValid() ? commanders.pHead() : MCommanderHandle(); }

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

void MCastle::vAddUnit(const MUnitHandle& unit) {
  if (!bIsValid() || unit.bIsNone() || !bRecordInUse(unit)) return;
  units.pInsert(unit);
  pSetUnitHomeCastle(unit, MCastleHandle(*this));
  const MCommanderHandle leader = pUnitLeader(unit);
  leader->pSetCastle(MCastleHandle(*this));
  if (leader->bIsDaimyo()) bUnmarkDelegated();
}

void MCastle::vRemoveUnit(const MUnitHandle& unit) {
  if (!bIsValid() || unit.bIsNone() || !bRecordInUse(unit)) return;
  units.pRemove(unit);
}

int32_t MCastle::iGold() const { return bIsValid() ? gold : 0; }
int32_t MCastle::iSetGold(int32_t v) { return bIsValid() ? gold = iSatSet(v, goldMax) : 0; }
int32_t MCastle::iGoldMax() const { return bIsValid() ? goldMax : 0; }
int32_t MCastle::iSetGoldMax(int32_t v) { return bIsValid() ? goldMax = v : 0; }

MPoint MCastle::pPosition() const { return bIsValid() ? position : MPoint(); }

MPoint MCastle::pSetPosition(const MPoint& cell) {
  if (!bIsValid()) return MPoint();
  return position = cell;
}

int32_t MCastle::iFlags() const { return bIsValid() ? flags : 0; }

int32_t MCastle::iSetFlags(int32_t word) {
  if (!bIsValid()) return 0;
  return flags = static_cast<uint16_t>(word);
}

bool MCastle::bChangeFlag(uint16_t mask, bool on) {
  if (!bIsValid()) return false;
  flags = on ? static_cast<uint16_t>(flags | mask) : static_cast<uint16_t>(flags & ~mask);
  return on;
}

int32_t MCastle::iNeighbourId(int32_t n) const {
  if (id < 1 || id > 64 || n < 0 || n > 4) return -1;
  return kNeighbours[id - 1][n];
}

bool MCastle::bIsNeighbourOf(const MCastleHandle& other) const {
  if (other.bIsNone()) return false;
  for (int32_t n = 0; n < 5; ++n) {
    const int32_t neighbour = iNeighbourId(n);
    if (neighbour < 0) return false;
    if (neighbour == other->iId()) return true;
  }
  return false;
}

bool MCastle::bBordersHouse(const MHouseHandle& house) const {
  if (!bIsValid() || house.bIsNone() || !house->bIsValid()) return false;
  for (int32_t n = 0; n < 5; ++n) {
    const int32_t neighbour = iNeighbourId(n);
    if (neighbour < 0) return false;
    if (gWorld.pCastle(neighbour)->pOwner() == house) return true;
  }
  return false;
}
