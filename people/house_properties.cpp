// The house properties (0..32) of the house lists and of message texts: each has
// a text, a sort value and perhaps a picture. Names sort against their record
// numbers, so that a descending sort lists low numbers first; -1 stands for none or
// hidden. Properties 5, 6, 7, 31 and 32 are seen from the house whose turn it is.
#include <string>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "people/property_text.h"
#include "platform/sjis.h"
#include "world/column_text.h"
#include "world/court_rank.h"
#include "world/handle_list.h"
#include "world/post.h"
#include "world/world.h"

namespace {

// Answers, for one house and one property number, the text to show, the key to sort by and the
// picture to draw. The three methods switch on the same numbers, so a new property needs its case
// in each one that should know it, and this limit raised, or its text stays empty. Properties seen
// from the current house go through MViewer, which tells whether the row is that house itself and
// whether there is a current house at all.
constexpr int32_t kLastHouseProperty = 32;

// The house whose turn it is, as the columns seen from it need it.
struct MViewer {
  // inUse must be tested before the pair lookups: without a current house in use there is nobody
  // to measure friendship, alliance or marriage against.
  explicit MViewer(const MHouse& house)
      : house(gWorld.currentHouse),
        ownRow(house.bIsValid() && gWorld.currentHouse.pGet() == &house),
        inUse(!gWorld.currentHouse.bIsNone() && gWorld.currentHouse->bIsValid()) {}
  MHouseHandle house;
  bool ownRow;
  bool inUse;
};

// Callers pass the plain literal for none, because SJ is applied here.
std::string sHouseNameOr(const MHouseHandle& house, const char* none) {
  return house.bIsNone() ? std::string(SJ(none)) : std::string(house->sName());
}

}  // namespace

const char* MHouse::sColumnText(int32_t column, char* buffer, int32_t size) const {
  using property_text::sNumber;
  using property_text::sRedBalance;
  if (!bIsValid() || column < 0 || column > kLastHouseProperty) return sFitColumnText("", buffer, size);
  const MViewer viewer(*this);
  std::string text;
  switch (column) {
    case 0: text = sName(); break;
    case 1:
    case 2: text = head->sFullName(); break;
    // The crest column has no text; iPictureForColumn supplies its picture.
    case 3: break;
    case 4: {
      const MCastleHandle capital = pCapital();
      text = capital.bIsNone() ? SJ("－－－－") : capital->sName();
      break;
    }
    case 5:
      text = viewer.ownRow || !viewer.inUse ? std::string("---") : sNumber(iFriendshipPercent(viewer.house), size);
      break;
    case 6: {
      // Months are rounded up: 10 alliance points that decay by 3 a month show as 4. A result of 0
      // shows as dashes, the same as the house's own row.
      const int32_t months = viewer.ownRow || !viewer.inUse ? 0 : iAllianceMonthsLeft(viewer.house);
      text = months > 0 ? std::to_string(months) + SJ("カ月") : SJ("－－");
      break;
    }
    case 7:
      text = viewer.ownRow || !viewer.inUse ? SJ("－") : SJ(iMarriageTie(viewer.house) != 0 ? "○" : "×");
      break;
    case 8: text = sNumber(courtStanding, size); break;
    case 9: text = sHouseNameOr(target, "－－－－"); break;
    // The two balances have their own cases only for sRedBalance; the default would print the same
    // figures through sNumber.
    case 21: text = sRedBalance(iTotalGoldBalance(), size); break;
    case 25: text = sRedBalance(iTotalFoodBalance(), size); break;
    case 28: {
      const MCourtRankHandle best = pHeadCourtRank(1);
      text = best.bIsNone() ? SJ("－－－－－－") : best->sName();
      break;
    }
    case 29: {
      const MPostHandle post = pPostHeld();
      text = post.bIsNone() ? SJ("－－－－－") : post->sName();
      break;
    }
    case 30: text = SJ(bIsCourtEnemy() ? "○" : "×"); break;
    // Relief ties show only on the current house's own row. Other rows get dashes here and -1 as
    // their sort key.
    case 31: text = viewer.ownRow ? sHouseNameOr(relief, "なし") : SJ("－－－－"); break;
    case 32: text = viewer.ownRow ? sHouseNameOr(aided, "なし") : SJ("－－－－"); break;
    // Plain figures are printed from their sort key, so the text and the order of such a column
    // cannot disagree. A property that has only a sort key needs no case here.
    default: text = sNumber(iColumnSortKey(column), size); break;
  }
  return sFitColumnText(text, buffer, size);
}

int32_t MHouse::iColumnSortKey(int32_t column) const {
  if (!bIsValid()) return 0;
  const MViewer viewer(*this);
  switch (column) {
    case 0:
    // House 1 gets 63 and house 10 gets 54, so a descending sort puts house 1 first.
    case 3: return 64 - number;
    case 1:
    case 2: return head.bIsNone() ? -1 : kCommanderCount - head->iNumber();
    case 4: {
      const MCastleHandle capital = pCapital();
      return capital.bIsNone() ? -1 : 64 - capital->iId();
    }
    // The house's own row gets -1 and so sorts below even a friendship of 0, which is also the key
    // when no current house is in use.
    case 5: return viewer.ownRow ? -1 : (viewer.inUse ? iFriendshipPercent(viewer.house) : 0);
    case 6: {
      if (viewer.ownRow) return -1;
      const int32_t months = viewer.inUse ? iAllianceMonthsLeft(viewer.house) : 0;
      return months > 0 ? months : 0;
    }
    // The key is the tie's value itself, while the text tells only zero from nonzero.
    case 7: return viewer.ownRow ? -1 : (viewer.inUse ? iMarriageTie(viewer.house) : 0);
    case 8: return courtStanding;
    case 9: return target.bIsNone() ? -1 : 64 - target->iNumber();
    case 10: return iCastleCount();
    case 11: return iCommanderCount();
    case 12: return iTotalSoldiers();
    case 13: return iTotalWounded();
    case 14: return iTotalTroops();
    case 15: return iTotalHorses();
    case 16: return iTotalGuns();
    case 17: return 0;
    case 18: return ironclads;
    case 19: return iTotalCannon();
    case 20: return iTotalGold();
    case 21: return iTotalGoldBalance();
    case 22: return iTotalGoldIncome();
    case 23: return iTotalGoldExpense();
    case 24: return iTotalFood();
    case 25: return iTotalFoodBalance();
    case 26: return iTotalExpectedHarvest();
    case 27: return iTotalFoodUse();
    case 28: {
      const MCourtRankHandle best = pHeadCourtRank(1);
      return best.bIsNone() ? -1 : kCourtRankCount - best->iNumber();
    }
    case 29: {
      const MPostHandle post = pPostHeld();
      return post.bIsNone() ? -1 : kPostCount - post->iNumber();
    }
    case 30: return bIsCourtEnemy() ? 1 : 0;
    // On the own row an empty relief gives 0, not -1, which is kept for rows where the tie is
    // hidden.
    case 31: return viewer.ownRow ? (relief.bIsNone() ? 0 : 64 - relief->iNumber()) : -1;
    case 32: return viewer.ownRow ? (aided.bIsNone() ? 0 : 64 - aided->iNumber()) : -1;
    default: return 0;
  }
}

// Gives -1 where there is no picture. Both name columns share the head's portrait.
int32_t MHouse::iPictureForColumn(int32_t column) const {
  if (!bIsValid()) return -1;
  switch (column) {
    case 1:
    case 2: return head->iPortraitIfValid();
    case 3: return iCrestGraphic();
    default: return -1;
  }
}
