// Plots of agents against persons and castles: the chance of winning a retainer's
// secret promise to defect, of making him rise against his house, the outcome of
// sabotage at a castle, and the computer's choice among them.
//
// The chances only read the world: the unit missions and the computer's searches
// ask them as often as they like. Money is paid once, by the attempt itself.
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/util.h"
#include "ui/month_random.h"
#include "units/unit.h"
#include "world/court_rank.h"
#include "world/game_state.h"

namespace {

constexpr int32_t kPlotFee = 200;
constexpr int32_t kMostMoneyCounted = 200;
constexpr int32_t kMoneyDivisor = 6;
constexpr int32_t kMostLoyalTarget = 95;
constexpr int32_t kNinjaBonus = 30;
constexpr int32_t kWorthwhileChance = 10;
constexpr int32_t kMinSectionsToDisrupt = 2;


int32_t iMin(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t iMax(int32_t a, int32_t b) { return a > b ? a : b; }

MCommanderHandle pSelf(const MCommander& c) { return MCommanderHandle(const_cast<MCommander&>(c)); }

// The grade of his best court rank; 0 without one.
int32_t iBestGrade(const MCommander& person) { return person.pCourtRankHeld(1)->iGrade(); }

// The ties to his daimyo that make a target stand by him.
bool bMarriedIntoDaimyo(const MCommander& target, const MCommanderHandle& daimyo) {
  return target.bIsSpouseOf(daimyo) || target.bIsParentOrChildByMarriage(daimyo) || target.bIsSiblingInLaw(daimyo);
}

// Years the target has served, counted from 1 in his year of entering service.
int32_t iServiceYears(const MCommander& target) { return gGameState.iYear() - target.iServiceYear() + 1; }

bool bLeadsUnitOfSections(const MCommander& person, int32_t moreThan) {
  const MUnitHandle unit = person.pUnit();
  return bInUse(unit) && unit->iActiveSections() > moreThan;
}

}  // namespace

// A money of -1 means the agent pays from his own unit, whose purse is turned into points: 150
// gives 25, and 200 or more gives 33. Any other value is taken as the points themselves, unchanged
// and without a cap.
int32_t MCommander::iPlotMoneyTerm(int32_t money) const {
  if (money != -1) return money;
  const MUnitHandle unit = pUnit();
  if (!bInUse(unit)) return 0;
  return iMin(iMin(unit->iMoney(), kMostMoneyCounted) / kMoneyDivisor, 33);
}

// Only a player's unit is charged. The result is the money left in the unit, not the amount paid,
// and 0 when there is no unit in use.
int32_t MCommander::iPayForPlotAttempt() {
  const MUnitHandle unit = pUnit();
  if (!bIsValid() || !bInUse(unit)) return 0;
  if (unit->bHouseIsPlayer()) unit->iTakeMoney(kPlotFee);
  return unit->iMoney();
}

// Works in two stages: conditions and a resistance sum that can rule the plot out with 0, then
// attack points less defence points, never below 0. No upper limit is applied here.
int32_t MCommander::iBetrayalPlotChance(const MCommanderHandle& target, int32_t money) const {
  if (!bIsValid() || !bInUse(target)) return 0;
  const MCommander& t = *target;
  const MCommanderHandle agentDaimyo = pDaimyo();
  const MCommanderHandle targetDaimyo = t.pDaimyo();
  if (t.bHasFormerHouse() || !t.bIsRetainer() || t.iLoyalty() > kMostLoyalTarget) return 0;
  if (!bInUse(agentDaimyo) || !bInUse(targetDaimyo)) return 0;

  const bool kinOfDaimyo = t.bIsKinOfDaimyo();
  const int32_t resistance = (t.pLord() == targetDaimyo ? 5 : 0) + (bMarriedIntoDaimyo(t, targetDaimyo) ? 5 : 0) +
                             (kinOfDaimyo ? 10 : 0) + t.iLoyalty() + 8 - t.iAffinityDistance(targetDaimyo);
  // Loyalty 80, the daimyo as his lord (5), kinship (10) and affinity distance 0 give 5 + 10 + 80
  // + 8 = 103 and no chance; at distance 4 the sum is 99 and the plot goes on.
  if (resistance >= 100) return 0;

  // iPlotMoneyTerm would answer 0 for an agent without a unit and still leave him a chance, so
  // paying from a unit that is not there is refused here.
  if (money == -1 && !bInUse(pUnit())) return 0;
  const int32_t m = iPlotMoneyTerm(money);

  const int32_t attack = (16 - 2 * t.iAffinityDistance(agentDaimyo)) + iBestGrade(*this) / 5 +
                         iMin((iPolitics() + iCombat()) / 7 + iIntelligence(), 141) +
                         (t.bHasPromisedDefection() ? 10 : 0) + m + (t.bIsRelatedTo(pSelf(*this)) ? 10 : 0) +
                         (t.bIsRelatedTo(agentDaimyo) ? 10 : 0);
  // Service counts three points a year and stops at 30, reached in the tenth year.
  const int32_t defence =
      iMin(3 * iServiceYears(t), 30) + iBestGrade(t) / 5 + (kinOfDaimyo ? 10 : 0) +
      iMin(2 * t.iDuty() + t.iLoyalty() - 3 * t.iAffinityDistance(targetDaimyo) + 24, 154);
  return iMax(0, attack - defence);
}

int32_t MCommander::iRebellionChance(const MCommanderHandle& target, int32_t money) const {
  if (!bIsValid() || !bInUse(target)) return 0;
  const MCommander& t = *target;
  const MCommanderHandle agentDaimyo = pDaimyo();
  const MCommanderHandle targetDaimyo = t.pDaimyo();
  // Unlike iBetrayalPlotChance, which adds 10 for a target who has promised to defect, this rules
  // him out.
  if (t.bHasPromisedDefection() || !t.bIsRetainer() || t.iLoyalty() > kMostLoyalTarget) return 0;
  if (!bInUse(agentDaimyo) || !bInUse(targetDaimyo)) return 0;

  const int32_t resistance = (t.iDuty() > 10 ? 10 : 0) + (t.pLord() == targetDaimyo ? 5 : 0) +
                             (bMarriedIntoDaimyo(t, targetDaimyo) ? 5 : 0) +
                             (t.bIsRelatedTo(targetDaimyo) ? 10 : 0) + t.iLoyalty();
  // A sum of 110 still passes, while the betrayal plot already stops at 100.
  if (resistance > 110) return 0;

  if (money == -1 && !bInUse(pUnit())) return 0;
  const int32_t m = iPlotMoneyTerm(money);

  const MCommanderHandle self = pSelf(*this);
  const int32_t attack = iMin(iIntelligence() + iPolitics() / 3, 146) + iBestGrade(*this) / 5 + m +
                         (t.bIsRelatedTo(agentDaimyo) ? 10 : 0) + (t.bIsRelatedTo(self) ? 10 : 0) +
                         iMin(2 * (8 - agentDaimyo->iAffinityDistance(target)), 16) +
                         iMin(2 * (8 - iAffinityDistance(target)), 16);
  const int32_t defence = (t.bIsKinOfDaimyo() ? 10 : 0) + iMin(3 * iServiceYears(t), 30) +
                          iMin((t.iPolitics() + t.iCombat() + t.iIntelligence()) / 6, 55) +
                          iMin(t.iLoyalty() + 2 * (t.iDuty() - t.iAffinityDistance(targetDaimyo)) + 16, 156) +
                          iBestGrade(t) / 5;
  return iMax(0, attack - defence);
}

// Returns 0 for failure, 1 for damage to the defence and 2 for damage to defence and food. The
// losses are only reported through the two references, zeroed first so that an early return leaves
// them at 0; the castle's own values are not changed here.
int32_t MCommander::iSabotageOutcome(const MCastleHandle& k, int32_t money, int32_t& defenceLoss, int32_t& foodLoss) {
  defenceLoss = 0;
  foodLoss = 0;
  if (!bIsValid() || !bInUse(k)) return 0;
  const MCommanderHandle castleLord = k->pLord();
  // A castle's lord guards it better than the head of the owning house: intelligence 80 takes 40
  // off the agent's chance as lord, but 26 as head.
  const int32_t e = bInUse(castleLord) ? castleLord->iIntelligence() / 2 : k->pOwnerHead()->iIntelligence() / 3;
  const int32_t g = bIsNinja() ? kNinjaBonus : 0;
  if (money == -1 && !bInUse(pUnit())) return 0;
  // Read before the fee is paid, since a player's unit holding 200 counts 33 now and nothing
  // afterwards.
  const int32_t m = iPlotMoneyTerm(money);
  // This is the attempt: an agent paying from his unit pays now, once.
  if (money == -1) iPayForPlotAttempt();

  // A ninja of intelligence 90 with the full money term against e = 40 has (30 + 33 + 90) * 2 / 5
  // - 40 = 21.
  const int32_t h = iMax(0, (g + m + iIntelligence()) * 2 / 5 - e);
  const bool s1 = bGamePercent(h, number, k->iId());
  const bool s2 = s1 && bGamePercent(iCombat() / 5, number, k->iId());
  const int32_t d = k->iDefence();
  const int32_t s = k->iScale();
  if (s2) {
    const int32_t f = k->iFood();
    // A larger store loses a smaller share: with food 13000 and intelligence 90, q is 90 / 3 = 30,
    // so 8100 stays and 4900 is lost. The flat 1000 empties a small store.
    const int32_t q = iIntelligence() / (f / 6500 + 1);
    foodLoss = iMin(f - iMax(0, f * (100 - q) / 100 - 1000), f);
    defenceLoss = d - iMax(0, d * (100 - iCombat() / (s + 1)) / 100 - 30);
    return 2;
  }
  if (s1) {
    defenceLoss = d - iMax(0, d * (100 - iCombat() / (2 * s)) / 100 - 15);
    return 1;
  }
  return 0;
}

// The order of the tests is the order of preference, and -1 means no mission fits. Both chances
// are asked with money 0, so they need no unit and count no purse.
int32_t MCommander::iChooseAgentMission(const MCommanderHandle& target) const {
  if (!bIsValid() || !bInUse(target)) return -1;
  const MCommander& t = *target;
  const bool allowAssassination = !(t.bHouseIsPlayerControlled() && !gGameState.bHardLevel());
  const bool leadsUnit = bInUse(t.pUnit());
  const bool disruptable = bLeadsUnitOfSections(t, kMinSectionsToDisrupt);

  if (t.bIsDaimyo()) {
    if (leadsUnit) return disruptable ? COMMAND_DISRUPT : -1;
    return allowAssassination ? COMMAND_ASSASSINATE : -1;
  }
  if (iBetrayalPlotChance(target, 0) >= kWorthwhileChance) return COMMAND_BETRAY;
  if (disruptable) return COMMAND_DISRUPT;
  if (iRebellionChance(target, 0) >= kWorthwhileChance) return COMMAND_REBEL;
  // The random roll stands last, so a number is drawn only when the other conditions hold.
  if (bIsNinja() && allowAssassination && !leadsUnit && iRandomBelow(3) == 0) return COMMAND_ASSASSINATE;
  // Loyalty of 9 or less makes betrayal the choice although its chance came out under 10.
  return t.iLoyalty() > 9 ? COMMAND_RUMOUR : COMMAND_BETRAY;
}
