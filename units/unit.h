// The unit record: anything that stands on the strategic map apart from castles,
// led by one person and, except a ronin, belonging to a home castle and through it
// to a house. One of the 744 fixed records of gUnits.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "shell/handles.h"

enum EUnitKind : int32_t {
  UNIT_ARMY = 0,
  UNIT_NAVY = 1,
  UNIT_TRANSPORT = 2,
  UNIT_FARMING = 3,
  UNIT_COMMERCE = 4,
  UNIT_BUILDING = 5,
  UNIT_SPY = 6,
  UNIT_NINJA = 7,
  UNIT_ENVOY = 8,
  UNIT_MOVER = 9,
  UNIT_RONIN = 10,
};

enum ETargetKind : int32_t {
  TARGET_HOUSE = 0,
  TARGET_CASTLE = 1,
  TARGET_COMMANDER = 2,
  TARGET_UNIT = 3,
  TARGET_PALACE = 4,
  TARGET_CELL = 5,
};

// While on, every unit counts as in use (only while one record is converted).
extern int32_t gAllUnitsValid;

class MUnit {
 public:
  MUnit() = default;

  // In use while its leader is a person in use.
  bool bIsValid() const;

  int32_t iNumber() const { return number; }
  int32_t iSetNumber(int32_t n);
  void vSetNumberCap(int32_t n) { numberCap = n; }

  MCastleHandle pHomeCastle() const;
  MCastleHandle pSetHomeCastle(const MCastleHandle& castle);
  // The leader as stored, without the in-use test.
  MCommanderHandle pLeader() const { return leader; }
  MCommanderHandle pSetLeader(const MCommanderHandle& person) { return leader = person; }
  // The owner of the home castle.
  MHouseHandle pHouse() const;

  int32_t iKind() const;
  int32_t iSetKind(int32_t kind);
  bool bIsNotAgentKind() const { return !bIsValid() || (kind >= UNIT_ARMY && kind <= UNIT_BUILDING); }

  bool bLeaderHasActed() const;
  bool bLeaderIsUprisingOrIndependent() const;

  MPoint ptPosition() const;
  MPoint vSetPosition(const MPoint& cell);

  int32_t iMission() const;
  int32_t iSetMissionState(int32_t state);
  bool bHasNoMission() const { return bIsValid() && missionState == -1; }
  bool bOnDiplomaticMission() const { return bIsValid() && missionState >= 23 && missionState <= 37; }
  int32_t iTargetKind() const;
  int32_t iSetTargetKind(int32_t k);
  bool bTargetIsHouse() const { return iTargetKind() == TARGET_HOUSE; }
  int32_t iTargetId() const;
  int32_t iSetTargetId(int32_t n);
  int32_t iWorkLeft() const;
  int32_t iSetWorkLeft(int32_t n);
  bool bIsWorking() const { return iWorkLeft() > 0; }
  int32_t iSetMission(int32_t state, int32_t targetKind, int32_t targetId, int32_t work);

  MUnitHandle pNextInCastle() const;
  MUnitHandle pSetNextInCastle(const MUnitHandle& next);

  // Sort value of a list key.
  int32_t iSortKey(int32_t key) const;
  // The 82-byte save record.
  void vSaveRecord(uint8_t* record) const;
  void vLoadRecord(const uint8_t* record, bool newGame);

 private:
  struct MTroopSection {
    int16_t troopType = 0;
    int16_t formationCell = 0;
    int16_t soldiers = 0;
    uint16_t flags = 0;
  };

  MCastleHandle homeCastle;
  int32_t kind = 0;
  MCommanderHandle leader;
  int32_t goods[6] = {};
  int32_t goodsCap[6] = {};
  MPoint position;
  int32_t autoWork = 0;
  int32_t missionState = 0;
  int32_t targetKind = 0;
  int32_t workLeft = 0;
  // The cap of the work points is a constant of the record.
  int32_t workCap = 4095;
  uint16_t targetId = 0;
  MUnitHandle nextInCastle;
  int32_t facing = 0;
  MTroopSection sections[5];
  int32_t number = 0;
  int32_t numberCap = 0;
  uint16_t flags = 0;
};

extern MUnit gUnits[744];

// Puts every unit record (and the none unit and the all-valid switch) back to its
// start-up state.
void vResetUnitsForTest();
