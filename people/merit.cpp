// Merit, rank, loyalty and age of persons.
#include <cstdlib>
#include <utility>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "people/people_tables.h"
#include "platform/util.h"
#include "world/game_state.h"
#include "world/saturating.h"
#include "ui/message.h"
#include "ui/speech.h"

namespace {

constexpr int32_t kAffinityCircle = 16;
constexpr uint16_t kPromotionWords = 18015;
constexpr uint16_t kPromotionAnswer = 18016;

// A promotion is told face to face: centred on the whole screen, one message pause.
void vPromotionSpeech(const MCommanderHandle& speaker, const char* text) {
  vShowSpeech(speaker, text, SPEECH_PAUSE, kSpeechDefault, kSpeechDefault, SPEECH_TAIL_LEFT, SPEECH_ANCHOR_TOP_LEFT,
              MRect());
}

// The rank the merit steps give a retainer: 宿老 at 500, 家老 at 300, 部将 at 150,
// 侍大将 at 50, else 足軽頭. The daimyo's rank is never reached by merit.
int32_t iRankForMerit(int32_t merit) {
  if (merit >= gMeritForRank[RANK_SENIOR_ELDER]) return RANK_SENIOR_ELDER;
  if (merit >= gMeritForRank[RANK_ELDER]) return RANK_ELDER;
  if (merit >= gMeritForRank[RANK_COMMANDER]) return RANK_COMMANDER;
  if (merit >= gMeritForRank[RANK_SAMURAI_GENERAL]) return RANK_SAMURAI_GENERAL;
  return RANK_FOOT_CAPTAIN;
}

MCommanderHandle pSelf(const MCommander& c) { return MCommanderHandle(const_cast<MCommander&>(c)); }

}  // namespace

int32_t MCommander::iAffinityDistance(const MCommanderHandle& other) const {
  if (!bIsValid() || other.bIsNone() || !other->bIsValid()) return 0;
  const int32_t d = std::abs(affinity - other->iAffinity());
  return d < 9 ? d : kAffinityCircle - d;
}

int32_t MCommander::iAge() const {
  if (!bIsValid()) return 0;
  const int32_t year = gGameState.iYear();
  return (birthYear < year ? year - birthYear : 0) + 1;
}

bool MCommander::bHasDebuted() const { return bIsValid() && gGameState.iYear() >= debutYear; }

int32_t MCommander::iYearsServed() const {
  switch (iStatus()) {
    case STATUS_DAIMYO:
    case STATUS_RETAINER:
    case STATUS_INDEPENDENT: return gGameState.iYear() - serviceYear + 1;
    default: return 0;
  }
}

int32_t MCommander::iUpdateRankFromMerit() {
  if (!bIsValid()) return 0;
  if (bIsDaimyo()) {
    iSetMerit(kMeritLimit);
    return 0;
  }
  if (!bIsRetainer()) return 0;
  const int32_t before = rank;
  rank = iRankForMerit(merit);
  return rank - before;
}

// Computer houses earn merit faster (twice, three times at the upper difficulty),
// so that their retainers keep pace with those a player rewards by hand.
int32_t MCommander::iGainMerit(int32_t amount, bool tell) {
  if (!bIsValid()) return 0;
  if (!bHouseIsPlayerControlled()) amount *= gGameState.bHardLevel() ? 3 : 2;
  merit = iSatAdd(merit, amount, meritLimit);
  if (tell && iUpdateRankFromMerit() >= 1) {
    const MCommanderHandle daimyo = pDaimyo();
    const int32_t distance = iAffinityDistance(daimyo);
    iRaiseLoyalty(rank + (8 - distance) / 2 + 1);
    if (bHouseIsPlayerControlled()) {
      const MCommanderHandle self = pSelf(*this);
      vPromotionSpeech(daimyo, sMessageOfTwoCommanders(kPromotionWords, daimyo, self, sRankName(), ""));
      vPromotionSpeech(self, sMessageOfTwoCommanders(kPromotionAnswer, self, daimyo, "", ""));
    }
  }
  return merit;
}

int32_t MCommander::iPromoteOneRank() {
  if (!bIsValid()) return -1;
  if (bIsRetainer() && rank < RANK_SENIOR_ELDER) ++rank;
  return rank;
}

int32_t MCommander::iRollLoyaltyFor(const MHouseHandle& house) {
  if (!bIsValid()) return 0;
  const int32_t distance = iAffinityDistance(house->pHead());
  const int32_t v = iRandomBelow(30) - distance + 48;
  iSetLoyalty(v);
  return v;
}

// A castle that cannot pay its people loses their loyalty by rank; one that pays
// wins it back slowly up to a level set by how well they get on with the daimyo;
// a person who has promised to defect, or who served another house, may fall away.
int32_t MCommander::iMonthlyLoyalty() const {
  if (!bIsValid() || !castle->bIsValid()) return 0;
  return iMonthlyLoyaltyAtPay(castle->iGoldExpense(), castle->iPayPoints(3));
}

int32_t MCommander::iMonthlyLoyaltyAtPay(int32_t expense, int32_t payPoints) const {
  if (!bIsValid() || !castle->bIsValid()) return 0;
  int32_t b = loyalty;
  const int32_t a = iAffinityDistance(pDaimyo());
  const int32_t gold = castle->iGold();
  int32_t points = payPoints;
  if (points == 0) points = rank + 1;
  // A person of no rank in a castle without pay points must not divide by zero.
  if (points <= 0) points = 1;
  if (expense > gold) {
    b += static_cast<int32_t>(static_cast<int64_t>(rank + 1) * (gold - expense) / points) - 1;
  } else if (b < 95 - a) {
    b += (a - duty + 7) / 7 + 1;
  }
  if (bHasPromisedDefection() || bHasFormerHouse()) {
    const int32_t x = iRandomBelow((15 - duty) * a);
    const int32_t y = iRandomBelow(50);
    if (x >= y) b -= x;
  }
  return b < 0 ? 0 : (b > kLoyaltyLimit ? kLoyaltyLimit : b);
}

int32_t MCommander::iAptitudeByOrder(int32_t n) const {
  struct MEntry {
    int32_t value;
    int32_t kind;
  };
  // A record not in use reads every aptitude as the same value.
  const int32_t none = 0xFFFF;
  MEntry order[3] = {{bIsValid() ? footAptitude : none, 0},
                     {bIsValid() ? cavalryAptitude : none, 1},
                     {bIsValid() ? gunAptitude : none, 2}};
  if (order[1].value > order[0].value) std::swap(order[0], order[1]);
  if (order[2].value > order[1].value) std::swap(order[1], order[2]);
  if (order[1].value > order[0].value) std::swap(order[0], order[1]);
  return n >= 0 && n <= 2 ? order[n].kind : -1;
}
