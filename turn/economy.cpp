// The market rates of September, the travelling merchants, every castle's monthly
// income, the decay of alliances and the re-marking of the castles' territories.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "map/cell_list.h"
#include "map/hex_map.h"
#include "people/castle.h"
#include "people/castle_area_cache.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "turn/turn_engine.h"
#include "turn/world_notices.h"
#include "ui/message.h"
#include "units/unit.h"
#include "world/chains.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

constexpr int32_t kSeptember = 9;
constexpr int32_t kForeignMerchantsFrom = 1554;
constexpr uint16_t kBesiegedMessage = 18089;
constexpr uint16_t kBlacksmithWords = 18092;
constexpr uint16_t kAllianceEndedMessage = 18087;
constexpr int32_t kBlacksmithRecord = 742;  // record 743
constexpr int32_t kBlacksmithPortrait = 757;
constexpr int32_t kBlacksmithSpeech = 7;
// A horse ground has no works: its cell kind is its terrain class.
constexpr int32_t kKindHorseGround = TCLASS_HORSE_GROUND;
constexpr int32_t kKindSmithy = KIND_FEATURE_BASE + static_cast<int32_t>(FCLASS_SMITHY);
constexpr int32_t kKindVillage = KIND_FEATURE_BASE + static_cast<int32_t>(FCLASS_VILLAGE);


// A town draws foreign merchants by its level.
int32_t iTownWeight(int32_t feature) {
  // The weight grows fourfold with each level, so one town of the third level draws as much as
  // sixteen of the first. Zero marks a cell that is no town, and the caller then skips the castle
  // lookup.
  switch (feature) {
    case FEATURE_TOWN_1:
      return 1;
    case FEATURE_TOWN_2:
      return 4;
    case FEATURE_TOWN_3:
      return 16;
    default:
      return 0;
  }
}

}  // namespace

// --- Market rates --------------------------------------------------------------------------------

void MTurnEngine::vStepMarketPrices() {
  if (gGameState.iMonth() != kSeptember) return;
  bool bumper = false;
  bool poor = false;
  for (const MCastle& castle : gCastles) {
    if (!castle.bIsValid()) continue;
    const int32_t flags = castle.iFlags();
    if ((flags & CASTLE_GOOD_HARVEST) != 0) bumper = true;
    if ((flags & (CASTLE_POOR_HARVEST | CASTLE_FAMINE)) != 0) poor = true;
    // With both signs found, the remaining castles can't change the outcome.
    if (bumper && poor) break;
  }
  int32_t food = 0;
  int32_t horses = 0;
  int32_t guns = 0;
  // A good harvest anywhere outweighs a poor one elsewhere. It puts food at 10 to 13, horses at 40
  // to 50 and guns at 180 to 200; a poor one gives 17 to 20, 50 to 60 and 200 to 220. With
  // neither, each rate is drawn from its whole range.
  if (bumper) {
    food = 10 + iRandomBelow(4);
    horses = 50 - iRandomBelow(11);
    guns = 200 - iRandomBelow(21);
  } else if (poor) {
    food = 20 - iRandomBelow(4);
    horses = 50 + iRandomBelow(11);
    guns = 200 + iRandomBelow(21);
  } else {
    food = 10 + iRandomBelow(11);
    horses = 40 + iRandomBelow(21);
    guns = 160 + iRandomBelow(81);
  }
  // The market rates of food, horses and guns.
  gGameState.iSetFoodTradeRate(std::clamp(food, 10, 20));
  gGameState.iSetHorseTradeRate(std::clamp(horses, 40, 60));
  gGameState.iSetGunTradeRate(std::clamp(guns, 160, 240));
}

// --- Merchants -----------------------------------------------------------------------------------

void MTurnEngine::vStepMerchants() {
  int32_t visited = 0;
  for (const MCastle& castle : gCastles) {
    // Merchant cities count as visited, so the sum can reach the number of castles although they
    // never enter the round of travelling merchants.
    if (castle.bIsMerchantCity() || castle.bMerchantVisited()) ++visited;
  }
  // A new round starts in January or when all castles have had their visit; otherwise the marks
  // keep a castle from a second visit in the same round.
  const bool reset = gGameState.iMonth() == 1 || visited >= kCastleCount;
  bool anyFree = false;
  for (MCastle& castle : gCastles) {
    // Last month's travelling merchants leave here, before new ones are placed. Both placing steps
    // look for castles of kind none and rely on this.
    castle.vSetMerchantKind(castle.bIsMerchantCity() ? MERCHANT_RESIDENT : MERCHANT_NONE);
    if (reset) castle.bUnmarkMerchantVisited();
    if (!castle.bIsSurrounded()) anyFree = true;
  }
  if (!anyFree) return;
  vPlaceMerchants();
  vPlaceForeignMerchants();
}

void MTurnEngine::vPlaceMerchants() {
  std::vector<MCastle*> candidates;
  for (MCastle& castle : gCastles) {
    if (castle.iMerchantKind() == MERCHANT_NONE && !castle.bIsSurrounded() && !castle.bMerchantVisited()) {
      candidates.push_back(&castle);
    }
  }
  // With more than five candidates each kind draws its castle. With fewer the kinds are handed out
  // in castle order, so three candidates get the first three kinds.
  if (candidates.size() > 5) {
    for (int32_t kind = MERCHANT_TEA; kind <= MERCHANT_LUXURY; ++kind) {
      const auto i = static_cast<size_t>(iRandomBelow(static_cast<int32_t>(candidates.size())));
      MCastle* castle = candidates[i];
      if (!castle->bIsValid()) continue;
      castle->vSetMerchantKind(kind);
      castle->bMarkMerchantVisited();
      // Taken off the list so that the next kind can't land on the same castle.
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return;
  }
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (!candidates[i]->bIsValid()) continue;
    candidates[i]->vSetMerchantKind(MERCHANT_TEA + static_cast<int32_t>(i));
    candidates[i]->bMarkMerchantVisited();
  }
}

void MTurnEngine::vPlaceForeignMerchants() {
  if (gGameState.iYear() < kForeignMerchantsFrom) return;
  int32_t free = 0;
  for (const MCastle& castle : gCastles) {
    // The travelling merchants are already placed, so a castle that has just received one is not
    // free here.
    if (castle.iMerchantKind() == MERCHANT_NONE && !castle.bIsSurrounded()) ++free;
  }
  if (free == 0) return;
  const int32_t kinds = std::min(free, 3);

  int32_t weights[kCastleCount];
  // Starting at 1 gives a castle without towns a small chance too and keeps the total above zero
  // for the draw.
  std::fill(std::begin(weights), std::end(weights), 1);
  // Every cell of the map, in the order of the stored records (column by column),
  // each record read directly: only a town asks for its castle.
  for (int32_t index = 0; index < kMapCells; ++index) {
    const int32_t add = iTownWeight(iStoredFeature(gHexMap.rCell(index)));
    if (add == 0) continue;
    const MCastleHandle castle = gHexMap.pCastleAt(ptCellOfIndex(index));
    if (castle.bIsNone()) continue;
    // The distance from the start of the castle array is the castle's index into the weights.
    const auto k = castle.pGet() - gCastles;
    if (k >= 0 && k < kCastleCount) weights[k] += add;
  }
  int32_t total = 0;
  for (int32_t w : weights) total += w;

  static const int32_t kChances[3] = {3, 3, 1};
  for (int32_t i = 0; i < kinds; ++i) {
    const int32_t kind = MERCHANT_CANNON + i;
    // Each try needs a fresh success of the 3 or 1 percent chance. When the drawn castle is
    // unsuitable the loop rolls again, so a kind usually stays away for the month and a failed
    // draw is seldom repeated.
    while (bChance(static_cast<uint32_t>(kChances[i]))) {
      int32_t r = iRandomBelow(total);
      int32_t k = 0;
      // With weights 1, 5 and 1 a draw of 4 passes the first castle, becomes 3 and stops at the
      // second. The loop ends at the last castle at the latest, so k stays inside the array.
      for (; k < kCastleCount - 1; ++k) {
        if (r < weights[k]) break;
        r -= weights[k];
      }
      MCastle& castle = gCastles[k];
      // Foreign merchants need a port, and no visited mark is set for them, so they don't use up
      // the castle's place in the round.
      if (castle.iMerchantKind() == MERCHANT_NONE && !castle.bIsSurrounded() && castle.bHasPort()) {
        castle.vSetMerchantKind(kind);
        break;
      }
    }
  }
}

// --- Castle income ---------------------------------------------------------------------------------

namespace {

// The worth of the castle's horse grounds, smithies and villages: two a cell, one
// when it is flooded.
struct MAreaYield {
  int32_t horseGrounds = 0;
  int32_t smithies = 0;
  int32_t villages = 0;
  bool operator==(const MAreaYield&) const = default;
};

void vAddYield(MAreaYield& yield, int32_t kind, const MPoint& cell) {
  int32_t* counter = nullptr;
  switch (kind) {
    case kKindHorseGround: counter = &yield.horseGrounds; break;
    case kKindSmithy: counter = &yield.smithies; break;
    case kKindVillage: counter = &yield.villages; break;
    default: return;
  }
  // A flooded cell yields half.
  *counter += gHexMap.bCellFlooded(cell) ? 1 : 2;
}

// From the castle's kept area when there is one (its cells and their kinds are
// those of the unfiltered area pick), else from a pick into `cells`.
MAreaYield yYieldOf(MCastle& castle, MList& cells) {
  // The area picked afresh from the map: the way without a kept area, and the yardstick when the
  // kept one is checked.
  const auto walk = [&] {
    MAreaYield yield;
    const int32_t n = cells.iPickCastleArea(MCastleHandle(castle), 0, 0, MHouseHandle());
    for (int32_t i = 0; i < n && i < cells.iCount(); ++i) {
      const MPoint cell = cells.ptItem(i);
      vAddYield(yield, gHexMap.iCellKind(cell), cell);
    }
    return yield;
  };
  const std::vector<MAreaCell>* area = gCastleAreaCache.pAreaOf(castle);
  if (area == nullptr) return walk();
  MAreaYield yield;
  for (const MAreaCell& c : *area) vAddYield(yield, c.kind, c.cell);
  // With the check switched on, a kept area that has gone stale stops the program here instead of
  // quietly giving a wrong income.
  if (gCheckCastleAreas != 0 && !(yield == walk())) {
    std::fprintf(stderr, "castle area cache: the yield of castle %d differs from its picked area\n", castle.iId());
    std::abort();
  }
  return yield;
}

}  // namespace

void MTurnEngine::vStepCastleIncome() {
  MList cells(kMapCells);
  for (MCastle& castle : gCastles) {
    if (!castle.bIsValid() || castle.bHasNoOwner()) continue;
    const MCastleHandle self(castle);
    // A siege cuts off harvest, gold, recruits, horses and guns, and in September the year's
    // harvest with them. Healing and upkeep below still take place.
    if (castle.bIsSurrounded()) {
      vWorldInfo(sMessageOfCommanderCastle(kBesiegedMessage, MMessageCommander(), self));
    } else {
      const MAreaYield yield = yYieldOf(castle, cells);
      const int32_t horseGrounds = yield.horseGrounds;
      const int32_t smithies = yield.smithies;
      const int32_t villages = yield.villages;
      if (gGameState.iMonth() == kSeptember) {
        int32_t harvest = castle.iExpectedHarvest();
        const int32_t flags = castle.iFlags();
        // An expected harvest of 1000 becomes 1500 when good and 500 when poor; with both flags
        // set it goes to 1500 and then 750.
        if ((flags & CASTLE_GOOD_HARVEST) != 0) harvest = harvest * 3 / 2;
        if ((flags & CASTLE_POOR_HARVEST) != 0) harvest /= 2;
        castle.iAddFood(harvest);
      }
      castle.iAddGold(castle.iGoldIncome());
      const int32_t scale = castle.iScale();
      const MHouseHandle owner = castle.pOwner();
      // The harvest is already in store at this point, so it can let an empty castle recruit again
      // in September.
      if (villages > 0 && castle.iFood() > 0) {
        // Five dry villages count 10, the root of 2500 is 50, and at scale 5 that makes 50 * 8 =
        // 400 soldiers, or 200 for an enemy of the court. Because of the root, four times the
        // villages bring only twice the soldiers.
        int32_t soldiers = static_cast<int32_t>(iSquareRoot(static_cast<uint32_t>(250 * villages))) * (scale + 3);
        if (owner->bIsCourtEnemy()) soldiers /= 2;
        castle.iAddSoldiers(soldiers);
      }
      if (horseGrounds > 0) castle.iAddHorses(50 * horseGrounds + iRandomBelow(50));
      if (smithies > 0) {
        // Two dry smithies and a flooded one count 5, the root of 900 is 30, and at scale 4 that
        // makes 7 * 30 = 210 guns plus 0 to 49.
        int32_t guns = (scale / 2 + 5) * static_cast<int32_t>(iSquareRoot(static_cast<uint32_t>(180 * smithies))) +
                       iRandomBelow(50);
        // The rare doubling covers the random part as well, and only a player hears of it.
        if (bChance(2)) {
          guns *= 2;
          if (owner->bIsPlayer()) {
            // One fixed commander record serves as the speaker. Its identity is set anew each
            // time, before the speech takes a handle to it.
            MCommander& smith = gCommanders[kBlacksmithRecord];
            smith.vSetIdentity(SJ("鍛冶屋"), SJ("平六"), 0, kBlacksmithPortrait, kBlacksmithSpeech);
            vWorldSpeech(MCommanderHandle(smith), sMessageOfCommanderCastle(kBlacksmithWords, owner->pHead(), self));
          }
        }
        castle.iAddGuns(guns);
      }
    }
    const int32_t wounded = castle.iWounded();
    // Half the wounded and 100 more recover: 500 wounded give 350 soldiers back. With 200 or fewer
    // all recover, and the minimum keeps the number from exceeding the wounded there are.
    const int32_t healed = std::min(wounded, wounded / 2 + 100);
    castle.iSubWounded(healed);
    castle.iAddSoldiers(healed);
    // Upkeep comes last, so it meets the stores with this month's gains already in them.
    castle.vMonthlyUpkeep();
  }
}

// --- Alliances -----------------------------------------------------------------------------------

void MTurnEngine::vStepAllianceDecay() {
  for (int32_t a = 0; a < kHouseCount; ++a) {
    MHouse& first = gHouses[a];
    if (!first.bIsValid()) continue;
    const MHouseHandle self(first);
    // Starting behind the first house visits each pair once. The points are lowered for both sides
    // together, so a second visit would take the decay twice.
    for (int32_t b = a + 1; b < kHouseCount; ++b) {
      MHouse& second = gHouses[b];
      const MHouseHandle other(second);
      if (!second.bIsValid() || !first.bIsAlliedWith(other)) continue;
      // An alliance that already stands at zero points is left alone; only one that runs down to
      // zero in this step ends.
      if (first.iAlliancePoints(other) == 0) continue;
      first.iSubAlliancePointsBoth(other, first.iAllianceMonthlyDecay(other));
      if (first.iAlliancePoints(other) != 0) continue;
      // The player's head is named first. Between two players there is one notice, with the house
      // of the lower index in front.
      if (first.bIsPlayer()) {
        vWorldInfo(sMessageOfTwoCommanders(kAllianceEndedMessage, first.pHead(), second.pHead(), nullptr, nullptr));
      } else if (second.bIsPlayer()) {
        vWorldInfo(sMessageOfTwoCommanders(kAllianceEndedMessage, second.pHead(), first.pHead(), nullptr, nullptr));
      }
      first.bEndAlliance(other);
    }
  }
}

// --- Territories ---------------------------------------------------------------------------------

void MTurnEngine::vStepMarkTerritories() {
  bool marked[kCastleCount] = {};
  const auto repairing = [](const MCastle& castle) {
    MUnitHandle unit = castle.pUnitChain()->pHead();
    // The limit of kUnitCount steps ends the walk even if the chain should lead back into itself.
    for (int32_t steps = 0; steps < kUnitCount && !unit.bIsNone(); ++steps) {
      if (unit->bRepairingHere()) return true;
      unit = MUnitChainLinks::pNext(unit);
    }
    return false;
  };
  const auto pass = [&](auto&& wanted) {
    for (int32_t k = 0; k < kCastleCount; ++k) {
      MCastle& castle = gCastles[k];
      // The owner is tested before the pass's own condition because that condition may ask the
      // owner whether he is a player. A castle marked in an earlier pass is skipped.
      if (marked[k] || !castle.bIsValid() || castle.bHasNoOwner() || !wanted(castle)) continue;
      castle.vMarkTerritory();
      marked[k] = true;
    }
  };
  const auto player = [](const MCastle& castle) { return castle.pOwner()->bIsPlayer(); };
  // The order of marking is: players' castles with a unit repairing there, other castles under
  // repair, the players' remaining castles, then the rest. Each pass is wider than the one before
  // and relies on the marks to leave out what is done.
  pass([&](const MCastle& c) { return player(c) && repairing(c); });
  pass([&](const MCastle& c) { return repairing(c); });
  pass([&](const MCastle& c) { return player(c); });
  pass([](const MCastle&) { return true; });
}
