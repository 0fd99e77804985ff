// The number of each person property (0..56): the sort key of the person lists'
// columns and the numeric value message texts quote. Values that do not apply to a
// person's status are -1; names sort by record number, so that a descending sort
// lists low numbers first.
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "world/court_rank.h"
#include "world/handle_list.h"

namespace {

int32_t iYesNo(bool yes) { return yes ? 1 : 0; }

}  // namespace

int32_t MCommander::iPropertyValue(int32_t property) const {
  if (!bIsValid()) return 0;
  // His house for the lists: only a daimyo or a retainer has one.
  const MHouseHandle house = bIsDaimyoOrRetainer() ? castle->pOwner() : MHouseHandle();
  const bool onStage = bIsOnStage();
  const auto staged = [onStage](int32_t v) { return onStage ? v : -1; };
  const auto stagedTest = [onStage](bool yes) { return onStage ? iYesNo(yes) : -1; };
  switch (property) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: return kCommanderCount - number;
    case 9: return 65535 - portrait;
    case 10: return house.bIsNone() ? -1 : 64 - house->iNumber();
    case 11: return house.bIsNone() || castle.bIsNone() ? -1 : 64 - castle->iId();
    case 12: return house.bIsNone() ? -1 : iYesNo(bIsKinOf(house->pHead()));
    case 13: return 9 - status;
    case 14: return bIsDaimyoOrRetainer() ? rank : -1;
    case 15: return iAge();
    case 16: return bIsDaimyo() ? 65535 : (bIsRetainer() ? iYearsServed() : -1);
    case 17: return bIsDaimyo() ? 65535 : (bIsRetainer() ? merit : -1);
    case 18: return bIsDaimyo() ? 65535 : (bIsRetainer() ? loyalty : -1);
    case 19: return staged(politics);
    case 20: return staged(combat);
    case 21: return staged(intelligence);
    case 22: return staged(iFootAptitude());
    case 23: return staged(iCavalryAptitude());
    case 24: return staged(iGunAptitude());
    case 25: return staged(iNavyAptitude());
    case 26: return bIsDaimyoOrRetainer() ? iYesNo(!bHasActed()) : -1;
    case 27: return bIsUprisingLeader() ? -1 : 2 - sex;
    case 28: return onStage ? (profession == PROFESSION_NONE ? 0 : 5 - profession) : -1;
    case 29: return bIsUprisingLeader() ? -1 : iTreasuresOwnedInRange(false, 1, kTreasureCount);
    case 30: {
      const MCourtRankHandle best = pCourtRankHeld(1);
      return bIsUprisingLeader() || best.bIsNone() ? -1 : kCourtRankCount - best->iNumber();
    }
    case 31: return 0;
    case 32: return affinity;
    case 33: return lineage;
    case 34: return spouse;
    case 35: return eventFlags;
    case 36: return speechCode;
    case 37: return lifespanClass;
    case 38: return formerHouse->iNumber();
    case 39: return number;
    case 40: return stagedTest(bHasAgricultureSkill());
    case 41: return stagedTest(bHasCommerceSkill());
    case 42: return stagedTest(bHasBuildingSkill());
    case 43: return stagedTest(bHasDiplomacySkill());
    case 44: return stagedTest(bHasRecruitSkill());
    case 45: return stagedTest(bHasTunnelSkill());
    case 46: return stagedTest(bHasChargeSkill());
    case 47: return stagedTest(bHasVolleySkill());
    case 48: return stagedTest(bHasFirePotSkill());
    case 49: return stagedTest(bHasMountedGunSkill());
    case 50: return stagedTest(bIsNinja());
    case 51: return stagedTest(bIsTeaMaster());
    case 52: return stagedTest(bIsSwordmaster());
    case 53: return stagedTest(bIsMonk());
    case 54: return stagedTest(bIsChristian());
    case 55: return onStage && bIsTraining() ? castle->iTrainingKind() : -1;
    case 56: return stagedTest(bHasMovementTraining());
    default: return 0;
  }
}
