// The person properties (0..56): the texts of the person lists' columns, their
// numbers (the sort keys of the columns and the values message texts quote) and
// the pictures of the two shown as pictures. Values that do not apply to a
// person's status show dashes and are -1; names sort by record number, so that a
// descending sort lists low numbers first.
#include <cstdio>
#include <string>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "people/people_tables.h"
#include "people/property_text.h"
#include "platform/sjis.h"
#include "world/column_text.h"
#include "world/court_rank.h"
#include "world/handle_list.h"
#include "world/world.h"

namespace {

int32_t iYesNo(bool yes) { return yes ? 1 : 0; }

// Text requests above this number come back as an empty column; iPropertyValue has no such test
// and answers them with 0 from its default case.
constexpr int32_t kLastPersonProperty = 56;

}  // namespace

// Chooses the text by property number, then passes it with the caller's buffer through
// sFitColumnText. A number without a case, such as 9 or 31, leaves the text empty and takes the
// same path. Each column shown here has its sort key under the same number in iPropertyValue, so a
// change to one switch usually needs a change to the other.
const char* MCommander::sPropertyText(int32_t property, char* buffer, int32_t size) const {
  using property_text::sNumber;
  // This test comes before the castle link is followed, so an invalid record never gets as far as
  // looking up a house.
  if (!bIsValid() || property < 0 || property > kLastPersonProperty) return sFitColumnText("", buffer, size);
  // His house for the lists: only a daimyo or a retainer has one.
  const MHouseHandle house = bIsDaimyoOrRetainer() ? castle->pOwner() : MHouseHandle();
  // Abilities, aptitudes and skills show only for a person on stage. The three helpers below hold
  // that test, so a new column of this sort should use one of them, with its counterpart in
  // iPropertyValue.
  const bool onStage = bIsOnStage();
  const auto staged = [&](int32_t v) { return onStage ? sNumber(v, size) : std::string("---"); };
  const auto stagedLetter = [&](int32_t aptitude) {
    return std::string(onStage ? sAptitudeLetterText(aptitude) : SJ("－"));
  };
  const auto stagedMark = [&](bool yes) { return std::string(onStage ? sMarkText(yes) : SJ("－")); };
  std::string text;
  // Numbers 0 to 2, 3 to 5 and 6 to 8 give the full, family and given name three times each, and
  // all nine share one sort key.
  switch (property) {
    case 0:
    case 1:
    case 2: text = sFullName(); break;
    case 3:
    case 4:
    case 5: text = sFamilyName(); break;
    case 6:
    case 7:
    case 8: text = sGivenName(); break;
    case 10: text = house.bIsNone() ? SJ("－－－－") : house->sName(); break;
    case 11: text = house.bIsNone() || castle.bIsNone() ? SJ("－－－－") : castle->sName(); break;
    case 12: text = house.bIsNone() ? SJ("－") : sMarkText(bIsKinOf(house->pHead())); break;
    case 13: text = sStatusName(); break;
    case 14: text = bIsDaimyoOrRetainer() ? sRankName() : SJ("－－－"); break;
    case 15: text = sNumber(iAge(), size); break;
    // Years served, merit and loyalty are written for retainers only. A daimyo shows dashes here,
    // although his sort key is 65535 and not -1.
    case 16: text = bIsRetainer() ? sNumber(iYearsServed(), size) : std::string("--"); break;
    case 17: text = bIsRetainer() ? sNumber(merit, size) : std::string("---"); break;
    case 18: text = bIsRetainer() ? sNumber(loyalty, size) : std::string("---"); break;
    case 19: text = staged(politics); break;
    case 20: text = staged(combat); break;
    case 21: text = staged(intelligence); break;
    case 22: text = stagedLetter(iFootAptitude()); break;
    case 23: text = stagedLetter(iCavalryAptitude()); break;
    case 24: text = stagedLetter(iGunAptitude()); break;
    case 25: text = stagedLetter(iNavyAptitude()); break;
    case 26: text = bIsDaimyoOrRetainer() ? sActedText(bHasActed()) : SJ("－"); break;
    case 27: text = bIsUprisingLeader() ? SJ("－") : sSexName(); break;
    case 28: text = sProfessionName(); break;
    case 29:
      text = bIsUprisingLeader() ? std::string("---") : sNumber(iTreasuresOwnedInRange(false, 1, kTreasureCount), size);
      break;
    case 30: {
      const MCourtRankHandle best = pCourtRankHeld(1);
      text = best.bIsNone() ? SJ("－－－－－－") : best->sName();
      break;
    }
    case 34: {
      // The spouse is kept as a record number, not as a handle, so it is resolved at each call. A
      // number whose record is no longer valid shows the dashes.
      const MCommanderHandle partner = gWorld.pCommander(spouse);
      text = !bIsUprisingLeader() && !partner.bIsNone() && partner->bIsValid() ? partner->sFullName()
                                                                               : SJ("－－－－－－");
      break;
    }
    case 35: {
      char hex[16];
      // The text is "0x" and at least four digits: flags of 0x1F are written as 0x001F.
      std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(eventFlags));
      text = hex;
      break;
    }
    case 40: text = stagedMark(bHasAgricultureSkill()); break;
    case 41: text = stagedMark(bHasCommerceSkill()); break;
    case 42: text = stagedMark(bHasBuildingSkill()); break;
    case 43: text = stagedMark(bHasDiplomacySkill()); break;
    case 44: text = stagedMark(bHasRecruitSkill()); break;
    case 45: text = stagedMark(bHasTunnelSkill()); break;
    case 46: text = stagedMark(bHasChargeSkill()); break;
    case 47: text = stagedMark(bHasVolleySkill()); break;
    case 48: text = stagedMark(bHasFirePotSkill()); break;
    case 49: text = stagedMark(bHasMountedGunSkill()); break;
    case 50: text = stagedMark(bIsNinja()); break;
    case 51: text = stagedMark(bIsTeaMaster()); break;
    case 52: text = stagedMark(bIsSwordmaster()); break;
    case 53: text = stagedMark(bIsMonk()); break;
    case 54: text = stagedMark(bIsChristian()); break;
    // The training belongs to the castle, so its name is asked of the castle once the person is
    // known to be on stage and training.
    case 55: text = onStage && bIsTraining() ? castle->sTrainingName() : SJ("－－－－"); break;
    case 56: text = stagedMark(bHasMovementTraining()); break;
    // The portrait (9) is drawn, not written; 31, 32, 33 and 36..39 are numbers
    // for messages only.
    default: break;
  }
  return sFitColumnText(text, buffer, size);
}

// Answers -1 for a property without a picture. A crest outside the crest range gives the same -1
// through iCrestGraphic, so callers have one value to test for.
int32_t MCommander::iPictureProperty(int32_t property) const {
  if (!bIsValid()) return -1;
  switch (property) {
    case 9: return iPortrait();
    case 10: return castle->pOwner()->iCrestGraphic();
    default: return -1;
  }
}

// Gives the sort keys, turned so that a descending sort puts the wanted end first: codes where the
// low number should lead are subtracted from a constant, and quantities go in as they are. The -1
// of a value that does not apply falls below the real ones. An invalid record gives 0, not -1.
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
    // With 744 records, number 1 gives 743 and number 744 gives 0.
    case 8: return kCommanderCount - number;
    case 9: return 65535 - portrait;
    // House 1 gives 63 and house 2 gives 62, so low house numbers lead; the castle key below works
    // the same way.
    case 10: return house.bIsNone() ? -1 : 64 - house->iNumber();
    case 11: return house.bIsNone() || castle.bIsNone() ? -1 : 64 - castle->iId();
    case 12: return house.bIsNone() ? -1 : iYesNo(bIsKinOf(house->pHead()));
    case 13: return 9 - status;
    case 14: return bIsDaimyoOrRetainer() ? rank : -1;
    case 15: return iAge();
    // The 65535 lifts a daimyo above his retainers in a descending sort of these three columns,
    // where he has no figure of his own to compare.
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
    // The test is reversed against the text: a person who has not acted yet gets 1 and leads a
    // descending sort.
    case 26: return bIsDaimyoOrRetainer() ? iYesNo(!bHasActed()) : -1;
    case 27: return bIsUprisingLeader() ? -1 : 2 - sex;
    // PROFESSION_NONE is set apart with 0; without that it would be ranked by its code like the
    // others, through the subtraction from 5.
    case 28: return onStage ? (profession == PROFESSION_NONE ? 0 : 5 - profession) : -1;
    case 29: return bIsUprisingLeader() ? -1 : iTreasuresOwnedInRange(false, 1, kTreasureCount);
    case 30: {
      const MCourtRankHandle best = pCourtRankHeld(1);
      // A lower rank number gives a larger key, so the better ranks lead. A person without a rank
      // gets -1.
      return bIsUprisingLeader() || best.bIsNone() ? -1 : kCourtRankCount - best->iNumber();
    }
    case 31: return 0;
    // Cases 32, 33 and 36 to 39 hand out the stored value for message texts, with no test of
    // status or stage and no turning for a sort.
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
    // Uses the same condition as the text, so dashes in the column go with -1 here.
    case 55: return onStage && bIsTraining() ? castle->iTrainingKind() : -1;
    case 56: return stagedTest(bHasMovementTraining());
    default: return 0;
  }
}
