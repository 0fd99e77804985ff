#include "people/house.h"

#include "people/castle.h"
#include "people/commander.h"
#include "shell/saturating.h"

int32_t gHouseAllValid = 0;
MHouse gNoneHouse;
MHouse gHouses[64];

bool MHouse::bIsValid() const { return gHouseAllValid != 0 || (!head.bIsNone() && head->bIsValid()); }

int32_t MHouse::iSetNumber(int32_t n) { return number = iSatSet(n, numberMax); }

MCommanderHandle MHouse::pHead() const { return bIsValid() ? head : MCommanderHandle(); }

MCommanderHandle MHouse::pSetHeadRaw(const MCommanderHandle& newHead) { return head = newHead; }

MCastleHandle MHouse::pCapital() const { return bIsValid() ? head->pCastle() : MCastleHandle(); }

int32_t MHouse::iFlags() const { return bIsValid() ? flags : 0; }

int32_t MHouse::iSetFlags(int32_t word) {
  if (!bIsValid()) return 0;
  flags = static_cast<uint16_t>(word);
  return flags;
}

bool MHouse::bChangeFlag(uint16_t mask, bool on) {
  if (!bIsValid()) return false;
  flags = on ? static_cast<uint16_t>(flags | mask) : static_cast<uint16_t>(flags & ~mask);
  return on;
}

bool MHouse::bAddCastle(const MCastleHandle& castle) {
  if (!bIsValid() || castle.bIsNone() || !castle->bIsValid()) return false;
  castles.pInsert(castle);
  return true;
}

bool MHouse::bRemoveCastle(const MCastleHandle& castle) {
  if (!bIsValid() || castle.bIsNone() || !castle->bIsValid()) return false;
  castles.pRemove(castle);
  return true;
}

int32_t MHouse::iIndexOf(const MHouseHandle& other) {
  const int32_t n = other->iNumber();
  return other.bIsNone() || n < 1 || n > 64 ? -1 : n - 1;
}

int32_t MHouse::iAlliancePoints(const MHouseHandle& other) const {
  const int32_t i = iIndexOf(other);
  return bIsValid() && i >= 0 ? alliance[i] : 0;
}

int32_t MHouse::iAllianceMax(const MHouseHandle& other) const {
  const int32_t i = iIndexOf(other);
  if (!bIsValid() || i < 0 || !other->bIsValid()) return 0;
  if (other.pGet() == this) return kAllianceCap;
  return marriage[i] != 0 ? kMarriedAllianceCap : kAllianceCap;
}

int32_t MHouse::iSetAlliancePoints(const MHouseHandle& other, int32_t value) {
  const int32_t i = iIndexOf(other);
  if (!bIsValid() || i < 0 || !other->bIsValid()) return 0;
  if (value < 0 || value > iAllianceMax(other)) return 0;
  alliance[i] = static_cast<uint8_t>(value);
  return value;
}

void MHouse::vSetAlliancePointsBoth(const MHouseHandle& other, int32_t value) {
  if (!bIsValid() || other.bIsNone()) return;
  iSetAlliancePoints(other, value);
  other->iSetAlliancePoints(MHouseHandle(*this), value);
}

bool MHouse::bIsAlliedWith(const MHouseHandle& other) const {
  const int32_t i = iIndexOf(other);
  return other.pGet() != this && bIsValid() && i >= 0 && other->bIsValid() && alliance[i] != 0;
}

int32_t MHouse::iMarriageTie(const MHouseHandle& other) const {
  const int32_t i = iIndexOf(other);
  return bIsValid() && i >= 0 ? marriage[i] : 0;
}

int32_t MHouse::iSetMarriageTie(const MHouseHandle& other, int32_t value) {
  const int32_t i = iIndexOf(other);
  if (!bIsValid() || i < 0 || value < 0 || value > 1) return 0;
  marriage[i] = static_cast<uint8_t>(value);
  return value;
}

bool MHouse::bIsMarriedTo(const MHouseHandle& other) const {
  const int32_t i = iIndexOf(other);
  return other.pGet() != this && bIsValid() && i >= 0 && other->bIsValid() && marriage[i] != 0;
}
