// The executors of the unit commands: each carries out its command for the player
// (mode 0: questions, refusals, sounds) or for a unit that reached its target
// (mode 1: silent, works at half price). Each assumes its availability test has
// just passed and repeats only the tests whose refusal it reports.
#include <algorithm>

#include "battle/field/battle_manager.h"
#include "diplomacy/diplomatic_actions.h"
#include "map/hex_map.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "ui/avmgr.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/questions.h"
#include "ui/waits.h"
#include "world/window_registry.h"
#include "world/world.h"
#include "units/army_form_window.h"
#include "units/delegate_window.h"
#include "units/transport_window.h"
#include "units/unit.h"
#include "units/unit_commands.h"
#include "units/unit_messages.h"

namespace {

constexpr int32_t kRepairWork = 4095;
constexpr int32_t kFieldWorkSound = 10;
constexpr int32_t kWorkSound = 11;
constexpr int32_t kOccupySound = 33;
constexpr int32_t kWorkSoundRepeats = 3;


bool bInput(int32_t mode) { return mode == COMMAND_MODE_INPUT; }

void vRedraw(const MUnit& unit) { gMapWindow.vDrawCell(unit.ptPosition()); }

// The player hears his work ordered: the effect up to three times, each to its end,
// unless he holds a mouse button down.
void vWorkSound(int32_t mode, int32_t effect) {
  if (!bInput(mode)) return;
  for (int32_t i = 0; i < kWorkSoundRepeats; ++i) {
    if (!gAvMgr.bPlaySound(effect, 0, 1, 0)) return;
    gAvMgr.vWaitSound(effect, 1);
    if (bAnyButtonDown()) return;
  }
}

// The common end of the priced works: the gold test against the full price, the
// mission, the payment (half on arrival), the sound. The refusal names the text it
// is completed with, if any.
int32_t iStartWork(MUnit& unit, int32_t mode, int32_t state, const MPoint& cell, int32_t cost, uint16_t refusal,
                   int32_t sound, bool redraw, const char* refusalText = nullptr) {
  // Shared body of the priced works: it answers 1 once the mission stands and the gold is taken, 0
  // when nothing has been changed. The callers rely on this, as iDoBuildPort does when it marks
  // the bay only after a 1.
  const MCastleHandle home = unit.pHomeCastle();
  if (!unit.bIsValid() || !bInUse(home)) return 0;
  // The full price must be on hand even when only half will be taken: for a work of 1000, a unit
  // on arrival is refused by a home castle holding 700, though it would pay just 500.
  if (home->iGold() < cost) {
    if (bInput(mode)) {
      if (refusalText != nullptr) {
        vWarningMessage(sMessageOfText(refusal, refusalText), kNoSound);
      } else {
        vUnitWarn(refusal, unit.pLeader());
      }
    }
    return 0;
  }
  // The target cell travels as one packed number, and the amount of work comes from the unit's own
  // reckoning for this state and cell, not from the gold price passed in.
  unit.iSetMission(state, TARGET_CELL, iPackCell(cell), unit.iWorkCostAt(state, cell));
  home->iSubGold(bInput(mode) ? cost : cost / 2);
  vWorkSound(mode, sound);
  if (redraw) vRedraw(unit);
  return 1;
}

// The goods a transport carries before a hand-over, for the merit of what it gave.
struct MGoodsNote {
  int32_t goods[kGoodsCount] = {};
  int32_t ironclads = 0;
};

// Must be taken before the transfer, since the merit is the difference between this note and what
// the unit holds afterwards. The ironclads are counted for the whole house, not for the unit.
MGoodsNote NoteGoods(const MUnit& unit) {
  MGoodsNote note;
  for (int32_t i = 0; i < kGoodsCount; ++i) note.goods[i] = unit.iGoods(i);
  note.ironclads = unit.pHouse()->iIronclads();
  return note;
}

}  // namespace

// The merit a transport's leader earns for what it handed over.
int32_t iHandOverMerit(const MUnit& unit, const int32_t before[kGoodsCount], int32_t ironcladsBefore,
                       int32_t divisor) {
  // Cannons and ironclads earn a flat 5 however many were given, while the other goods are added
  // up and divided, rounding up. With a divisor of 1000, handing over 1500 soldiers, 1000 of
  // another good and two cannons gives (2500 + 999) / 1000 = 3, plus 5, so 8. The divisor must be
  // above zero.
  int32_t merit = 0;
  int32_t sum = 0;
  for (int32_t i = 0; i < kGoodsCount; ++i) {
    // Goods the unit gained in the exchange count as nothing given, so they cannot lower the merit
    // for the rest.
    const int32_t given = std::max(0, before[i] - unit.iGoods(i));
    if (i == GOODS_CANNONS) {
      if (given > 0) merit += 5;
    } else {
      sum += given;
    }
  }
  merit += (sum + divisor - 1) / divisor;
  if (unit.pHouse()->iIronclads() < ironcladsBefore) merit += 5;
  return merit;
}

// --- Military ---------------------------------------------------------------------------------

int32_t iDoAttack(MUnit& unit, int32_t, const MCommanderHandle& person, const MCastleHandle& castle) {
  // The same in both modes. A person takes precedence over a castle as the target, and the handle
  // of the opposing unit stays none when a castle is attacked, which is how the later branch tells
  // a battle from a siege.
  if (!unit.bIsValid()) return 0;
  MUnitHandle other;
  MPoint site;
  if (bInUse(person)) {
    other = person->pUnit();
    if (!bInUse(other)) return 0;
    site = other->ptPosition();
  } else if (bInUse(castle)) {
    site = castle->pPosition();
  } else {
    return 0;
  }
  const int32_t dir = gHexMap.iNeighbourDirection(unit.ptPosition(), site);
  // The target must lie in one of the directions 0 to 3 from the unit; anything else ends the
  // attack before the unit is turned.
  if (dir < 0 || dir > 3) return 0;
  if (unit.bSetFacing(dir)) vRedraw(unit);
  if (!other.bIsNone()) {
    if (!unit.bEnemyUnit(other)) return 0;
    // Only an army or a navy gives a field battle; any other unit is overrun. Either way the
    // command counts as carried out, whatever the outcome, and the unit may no longer exist when
    // this returns.
    if (other->bIsArmyOrNavy()) {
      gBattleManager.iRunFieldBattle(unit, *other);
    } else {
      gBattleManager.iOverrunUnit(unit, *other);
    }
    return 1;
  }
  if (!unit.bEnemyCastle(castle)) return 0;
  if (gMapWindow.bShown()) gMapWindow.iScrollToCell(castle->pPosition());
  vHideTemporaryWindows();
  return gBattleManager.bRunSiege(unit, castle) ? 1 : 0;
}

int32_t iFloodDamage(int32_t intelligenceSum, int32_t armies, int32_t scale, int32_t defence) {
  // The strength is the average intelligence of the armies, raised when several join, weakened by
  // the castle's scale and taken as a percentage of its defence, plus a fixed 30. Two armies with
  // a sum of 160 against scale 3 and defence 50: 160 * 2 / 1 = 320, 320 / (4 * 2) = 40, 40 * 50 /
  // 100 = 20, so 50. One army of 80 gets 80 / 4 = 20, then 10, so 40.
  if (armies <= 0) return 0;
  int32_t sum = intelligenceSum;
  // Guarded by the test for two armies, because a single one would divide by zero.
  if (armies >= 2) sum = sum * armies / (armies - 1);
  int32_t d = sum / ((scale + 1) * armies);
  d = d * defence / 100;
  return d + 30;
}

int32_t iDoFloodAttack(MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle& castle) {
  const MCastleHandle home = unit.pHomeCastle();
  if (!unit.bIsValid() || !bInUse(castle) || !bInUse(home)) return 0;
  if (home->iGold() < kFloodAttackGold) {
    if (bInput(mode)) vUnitWarn(21002, unit.pLeader());
    return 0;
  }
  if (castle->iDefence() <= 0) {
    if (bInput(mode)) vUnitWarn(21003, MMessageCommander(), MMessageCommander(), castle);
    return 0;
  }
  // Gathers the armies and navies of the unit's house on the four cells around the castle whose
  // leaders have not yet acted. The unit itself is counted when it stands on one of them.
  int32_t sum = 0;
  int32_t armies = 0;
  MCommanderHandle second;
  const MPoint site = castle->pPosition();
  for (int32_t dir = 0; dir < 4; ++dir) {
    MPoint cell = site;
    if (!bStepCell(cell, dir)) continue;
    const MUnitHandle army = gHexMap.pUnitAt(cell, MHexMap::UNIT_ARMY_OR_NAVY);
    if (!bInUse(army) || !army->bIsArmyOrNavy() || !army->bOfHouse(unit.pHouse())) continue;
    if (army->bLeaderHasActed()) continue;
    gMapWindow.vDrawCell(cell);
    army->pLeader()->iGainMerit(3, true);
    sum += army->pLeader()->iIntelligence();
    ++armies;
    // The last other army found in the order of directions supplies the second speaker; when the
    // unit floods alone the handle stays none and the second line is skipped.
    if (army.pGet() != &unit) second = army->pLeader();
  }
  if (armies == 0) return 0;
  const int32_t damage = iFloodDamage(sum, armies, castle->iScale(), castle->iDefence());
  if (bInput(mode)) {
    vUnitSpeak(unit.pLeader(), 21078);
    if (!second.bIsNone()) vUnitSpeak(second, 21079);
  }
  gMapWindow.vAnimateFlood(castle);
  castle->iSubDefence(damage);
  if (bInput(mode) && (unit.bHouseIsPlayer() || castle->bOwnerIsPlayer())) {
    // The message carries an unsigned 16-bit number, so a defence below zero is raised to 0 first;
    // -5 would otherwise be shown as 65531.
    const uint16_t left = static_cast<uint16_t>(std::max(0, castle->iDefence()));
    vInfoMessage(sMessageOfTwoCommandersCastlesNumber(21080, MMessageCommander(), MMessageCommander(), castle,
                                                      MMessageCastle(), left),
                 kNoSound);
  }
  unit.pLeader()->iGainMerit(3, true);
  home->iSubGold(bInput(mode) ? kFloodAttackGold : kFloodAttackGold / 2);
  gMapWindow.vDrawCell(site);
  return 1;
}

int32_t iDoOccupy(MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  const MCastleHandle home = unit.pHomeCastle();
  if (!unit.bIsValid() || !bInUse(home)) return 0;
  const MPoint cell = unit.ptPosition();
  const bool mine = gHexMap.bIsGoldMine(cell);
  // The castle that holds the land is read before the cell changes hands, so that the messages can
  // still name the loser.
  const MCastleHandle land = gHexMap.pCastleAt(cell);
  // Only an order from the player is refused over an ally's land.
  if (bInput(mode) && bInUse(land) && unit.bAlliedWithHouse(land->pOwner())) {
    vUnitWarn(mine ? 21081 : 21082, land->pOwnerHead());
    return 0;
  }
  // This does not ask for the mode: a player who loses land is told of it whether the occupier was
  // ordered directly or has just arrived.
  if (bInUse(land) && land->bOwnerIsPlayer()) {
    vUnitInform(mine ? 21069 : 21070, land->pOwnerHead(), unit.pLeader(), land);
  }
  gHexMap.iSetCastleNo(cell, home->iId());
  if (unit.bHouseIsPlayer()) {
    // iExecuteCommand marks the unit while a player's order runs. Without that mark the unit has
    // acted on arrival, and the map is first brought to it so the player sees where the success
    // took place.
    if (!unit.bCommandInProgress()) vShowUnitOnMap(unit);
    gAvMgr.bPlaySound(kOccupySound, 0, 1, 0);
    char text[128];
    iFormatText(text, SJ("%sの占拠に成功しました！"), gHexMap.sFeatureNameAt(cell));
    vInfoMessage(text, kNoSound);
  }
  unit.pLeader()->iGainMerit(10, true);
  return 1;
}

int32_t iDoSupply(MUnit& unit, int32_t, const MCommanderHandle& person, const MCastleHandle& castle) {
  if (!unit.bIsValid()) return 0;
  // Noted before either transfer window runs, because both change the unit's goods in place.
  const MGoodsNote note = NoteGoods(unit);
  if (bInUse(castle)) {
    const int32_t result = iRunTransportBetween(unit, castle);
    // Bringing goods to the unit's own home castle earns no merit.
    if (castle != unit.pHomeCastle()) {
      int32_t merit = unit.iCannons() < note.goods[GOODS_CANNONS] ? 5 : 0;
      int32_t sum = 0;
      for (int32_t i = GOODS_MONEY; i <= GOODS_SOLDIERS; ++i) sum += std::max(0, note.goods[i] - unit.iGoods(i));
      // Rounded down with 1 added, unlike iHandOverMerit: goods of 45000 give 45000 / 20000 + 1 =
      // 3, and exactly 20000 already gives 2.
      merit += sum / 20000 + 1;
      unit.pLeader()->iGainMerit(merit, true);
    }
    vRedraw(unit);
    return result;
  }
  if (bInUse(person) && bInUse(person->pUnit())) {
    const MUnitHandle target = person->pUnit();
    const bool result = gArmyFormWindow.bRunSupply(target, MUnitHandle(unit));
    unit.pLeader()->iGainMerit(iHandOverMerit(unit, note.goods, note.ironclads, 1000), true);
    vRedraw(unit);
    gMapWindow.vDrawCell(target->ptPosition());
    return result ? 1 : 0;
  }
  return 0;
}

// --- Works ------------------------------------------------------------------------------------

int32_t iDoReclaim(MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  int32_t cost = 0;
  const MPoint cell = unit.ptPosition();
  // An answer of -1 means no price for this cell, and the order ends without a message. Otherwise
  // cost has been filled in and goes on to iStartWork.
  if (iReclaimCost(cell, cost) == -1) return 0;
  return iStartWork(unit, mode, COMMAND_RECLAIM, cell, cost, 21048, kFieldWorkSound, true);
}

int32_t iDoFloodControl(MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  return iStartWork(unit, mode, COMMAND_FLOOD_CONTROL, unit.ptPosition(), kFloodControlGold, 21049, kFieldWorkSound,
                    true);
}

int32_t iDoBuildTown(MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  int32_t cost = 0;
  const MPoint cell = unit.ptPosition();
  if (iBuildTownCost(cell, cost) == -1) return 0;
  return iStartWork(unit, mode, COMMAND_BUILD_TOWN, cell, cost, 21050, kWorkSound, true);
}

// The home castle and its gold are tested before the mission is set, so that a
// barrier is never begun that nobody pays for.
int32_t iDoBuildBarrier(MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  const MCastleHandle home = unit.pHomeCastle();
  if (!unit.bIsValid() || !bInUse(home) || home->iGold() < kBarrierGold) return 0;
  // The refusal number 0 is not shown: the gold was tested just above, so iStartWork does not
  // reach its own message.
  return iStartWork(unit, mode, COMMAND_BUILD_BARRIER, unit.ptPosition(), kBarrierGold, 0, kWorkSound, true);
}

int32_t iDoBuildPort(MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  const MCastleHandle home = unit.pHomeCastle();
  if (!unit.bIsValid() || !bInUse(home)) return 0;
  const MPoint at = unit.ptPosition();
  // The bay starts outside the map and stays there when no bay is found, which the bCellInside
  // test below turns into a silent refusal. The unit's own cell is preferred; otherwise the first
  // neighbouring bay in direction order is taken.
  MPoint bay(-1, -1);
  if (gHexMap.bIsBay(at)) {
    bay = at;
  } else {
    for (int32_t dir = 0; dir < 4; ++dir) {
      MPoint cell = at;
      if (bStepCell(cell, dir) && gHexMap.bIsBay(cell)) {
        bay = cell;
        break;
      }
    }
  }
  if (!bCellInside(bay)) return 0;
  if (home->iGold() < kPortGold) {
    if (bInput(mode)) vUnitWarn(21052, unit.pLeader());
    return 0;
  }
  if (gHexMap.bHasPortWorks(bay)) {
    if (bInput(mode)) vUnitWarn(21053, unit.pLeader());
    return 0;
  }
  // The mission's target is the bay, not the unit's cell. vCommandLoop relies on that when it
  // takes the port-works flag off again, and the flag is set only once the work has really begun,
  // so a refusal leaves the bay unmarked.
  if (iStartWork(unit, mode, COMMAND_BUILD_PORT, bay, kPortGold, 21052, kWorkSound, true) == 0) return 0;
  gHexMap.iSetFlags(bay, CELL_PORT_WORKS);
  return 1;
}

int32_t iDoRepair(MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  const MCastleHandle home = unit.pHomeCastle();
  if (!unit.bIsValid() || !bInUse(home)) return 0;
  const MCastleHandle castle = gHexMap.pAdjacentCastle(unit.ptPosition());
  if (!bInUse(castle)) return 0;
  // The sum needed grows with the castle's scale. Gold is only tested in this executor, not
  // subtracted, which is why it does not go through iStartWork.
  if (home->iGold() < kRepairGoldPerScale * castle->iScale()) {
    if (bInput(mode)) vUnitWarn(21054, unit.pLeader());
    return 0;
  }
  const int32_t dir = gHexMap.iNeighbourDirection(unit.ptPosition(), castle->pPosition());
  unit.bSetFacing(dir);
  // The target is the castle's number rather than a packed cell, and the amount of work is the
  // same for every castle.
  unit.iSetMission(COMMAND_REPAIR, TARGET_CASTLE, castle->iId(), kRepairWork);
  vWorkSound(mode, kWorkSound);
  vRedraw(unit);
  return 1;
}

int32_t iDoBuildCastle(MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle& castle) {
  // The site must be free of a castle: one handed in as the target ends the order.
  if (!castle.bIsNone()) return 0;
  return iStartWork(unit, mode, COMMAND_BUILD_CASTLE, unit.ptPosition(), kBranchCastleGold, 21055, kWorkSound, true);
}

int32_t iDoBuildVillage(MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  return iStartWork(unit, mode, COMMAND_BUILD_VILLAGE, unit.ptPosition(), kVillageGold, 21058, kWorkSound, true);
}

int32_t iDoBuildSmithy(MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  // The refusal text completes message 21059, and the map cell is not redrawn as it is for the
  // other works.
  return iStartWork(unit, mode, COMMAND_BUILD_SMITHY, unit.ptPosition(), kSmithyGold, 21059, kWorkSound, false,
                    SJ("鉄砲鍛冶村"));
}

int32_t iDoBuildChurch(MUnit&, int32_t, const MCommanderHandle&, const MCastleHandle&) { return 0; }

namespace {

// Shared by the two removals. The player is asked first and a no leaves everything as it was; an
// arriving unit removes the feature at once. The mission is cleared too, so the unit does not go
// on with work for a feature that is gone.
int32_t iRemoveFeature(MUnit& unit, int32_t mode, const char* question) {
  if (!unit.bIsValid()) return 0;
  if (bInput(mode)) {
    if (!bAskYesNo(question)) return 0;
    vWorkSound(mode, kWorkSound);
  }
  gHexMap.iSetFeature(unit.ptPosition(), -1);
  unit.iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
  vRedraw(unit);
  return 1;
}

}  // namespace

int32_t iDoAbolishBarrier(MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  return iRemoveFeature(unit, mode, SJ("関所を廃止しますか？"));
}

int32_t iDoDemolish(MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  char question[128];
  // The name has to be read now, while the feature still stands on the cell.
  iFormatText(question, SJ("%sを廃止しますか？"), gHexMap.sFeatureNameAt(unit.ptPosition()));
  return iRemoveFeature(unit, mode, question);
}

// --- Envoys and the rest ----------------------------------------------------------------------

int32_t iDoEnvoy(int32_t row, MUnit& unit, int32_t mode, const MCommanderHandle& person,
                 const MCastleHandle& castle) {
  if (!unit.bIsValid()) return 0;
  MCommanderHandle target = person;
  // The rows from COMMAND_OFFER to COMMAND_LIFT_ENEMY go without a target person, so one handed in
  // is dropped. For the other rows a castle outranks the person and stands for the head of its
  // owner, and without a living target no envoy is sent.
  if (row >= COMMAND_OFFER && row <= COMMAND_LIFT_ENEMY) {
    target = MCommanderHandle();
  } else if (bInUse(castle)) {
    target = castle->pOwnerHead();
  }
  if (row < COMMAND_OFFER || row > COMMAND_LIFT_ENEMY) {
    if (!bInUse(target)) return 0;
  }
  return iSendEnvoy(row, unit, mode, target);
}

int32_t iSendEnvoy(int32_t row, MUnit& unit, int32_t mode, const MCommanderHandle& person) {
  // The builders of rows 23 to 37, in row order.
  static constexpr MCommandExecutor kBuilders[COMMAND_WIN_OVER - COMMAND_ALLIANCE + 1] = {
      vSendAllianceProposal, vSendMarriageProposal, vSendBreakOff, vSendThreat, vSendTribute,
      vSendReinforcementRequest, vSendRecommendationRequest, vSendPersuasion, vSendCourtOffering,
      vSendCourtRankRequest, vSendMediationRequest, vSendSubjugationRequest, vSendEnemyOfCourtRequest,
      vSendPardonRequest, vSendWinOver,
  };
  // The range test protects the table index. Row 25, for example, is entry 25 - 23 = 2,
  // vSendBreakOff. The castle is passed as none because iDoEnvoy has already turned it into a
  // person.
  if (row < COMMAND_ALLIANCE || row > COMMAND_WIN_OVER) return 0;
  return kBuilders[row - COMMAND_ALLIANCE](unit, mode, person, MCastleHandle());
}

// Gives each envoy row a function with the common executor signature, differing only in the row
// handed to iDoEnvoy.
#define ZM_ENVOY_EXECUTOR(name, row)                                                                     \
  int32_t name(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle) { \
    return iDoEnvoy(row, unit, mode, person, castle);                                                    \
  }
ZM_ENVOY_EXECUTOR(iDoAlliance, COMMAND_ALLIANCE)
ZM_ENVOY_EXECUTOR(iDoMarriage, COMMAND_MARRIAGE)
ZM_ENVOY_EXECUTOR(iDoBreakAlliance, COMMAND_BREAK_ALLIANCE)
ZM_ENVOY_EXECUTOR(iDoThreaten, COMMAND_THREATEN)
ZM_ENVOY_EXECUTOR(iDoTribute, COMMAND_TRIBUTE)
ZM_ENVOY_EXECUTOR(iDoReinforce, COMMAND_REINFORCE)
ZM_ENVOY_EXECUTOR(iDoRecommend, COMMAND_RECOMMEND)
ZM_ENVOY_EXECUTOR(iDoPersuade, COMMAND_PERSUADE)
ZM_ENVOY_EXECUTOR(iDoOffer, COMMAND_OFFER)
ZM_ENVOY_EXECUTOR(iDoCourtRank, COMMAND_COURT_RANK)
ZM_ENVOY_EXECUTOR(iDoMediate, COMMAND_MEDIATE)
ZM_ENVOY_EXECUTOR(iDoSubjugate, COMMAND_SUBJUGATE)
ZM_ENVOY_EXECUTOR(iDoImperialEnemy, COMMAND_IMPERIAL_ENEMY)
ZM_ENVOY_EXECUTOR(iDoLiftEnemy, COMMAND_LIFT_ENEMY)
ZM_ENVOY_EXECUTOR(iDoWinOver, COMMAND_WIN_OVER)
#undef ZM_ENVOY_EXECUTOR

int32_t iDoDelegate(MUnit& unit, int32_t, const MCommanderHandle&, const MCastleHandle&) {
  if (!unit.bIsValid()) return 0;
  return iRunDelegation(unit);
}

// The command loop deals with the details and cancel codes itself, before iExecuteCommand is
// called, so there is nothing to carry out here.
int32_t iDoDetails(MUnit&, int32_t, const MCommanderHandle&, const MCastleHandle&) { return 0; }
int32_t iDoCancel(MUnit&, int32_t, const MCommanderHandle&, const MCastleHandle&) { return 0; }

int32_t iDoEnd(MUnit& unit, int32_t, const MCommanderHandle&, const MCastleHandle&) {
  if (!unit.bIsValid()) return 0;
  // Called for its effect on the unit; the answer is not needed, and ending succeeds either way.
  if (!unit.bLeaderHasActed()) unit.bBarrierStops();
  return 1;
}
