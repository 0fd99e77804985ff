// The facts of houses, castles and persons that the world database reads.
#include "world/record_facts.h"

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "world/court_rank.h"
#include "world/treasure.h"

int32_t iRecordNumber(const MHouseHandle& house) { return house->iNumber(); }
int32_t iRecordNumber(const MCastleHandle& castle) { return castle->iId(); }
int32_t iRecordNumber(const MCommanderHandle& person) { return person->iNumber(); }

bool bRecordInUse(const MHouseHandle& house) { return house->bIsValid(); }
bool bRecordInUse(const MCommanderHandle& person) { return person->bIsValid(); }

const char* sFullNameOf(const MCommanderHandle& person) { return person->sFullName(); }

// The name comes from the person who heads the house at the moment of the call, so a new head can
// change it.
const char* sHouseFamilyName(const MHouseHandle& house) { return house->pHead()->sFamilyName(); }

MPoint ptCastlePosition(const MCastleHandle& castle) { return castle->pPosition(); }

// Setting and clearing are separate calls on the house; the flag picks one, and the caller
// receives that call's own answer.
bool bSetPlayerMark(const MHouseHandle& house, bool player) {
  return player ? house->bMarkPlayer() : house->bUnmarkPlayer();
}

void vMarkCourtRankHolder(const MCommanderHandle& person) { person->bSetHoldsCourtRank(); }

// The argument 1 is the same one MHouse::vCourtStandingFromRank passes when it turns the head's
// rank into court standing, so both ask for the same rank.
MCourtRankHandle pBestCourtRankOf(const MCommanderHandle& person) { return person->pCourtRankHeld(1); }

void vTakeTreasureFrom(const MCommanderHandle& holder, const MTreasureHandle& treasure) {
  holder->vTakeTreasure(treasure, false);
}

void vGiveTreasureTo(const MCommanderHandle& person, const MTreasureHandle& treasure) {
  person->pGiveTreasure(treasure);
}
