// The castle properties (0..25) of the castle lists and of message texts: each has
// a text, a sort key (also the value message texts quote) and perhaps a picture.
// The persons and the money and food columns mean nothing for a castle without an
// owner: they show dashes and sort as -1.
#include <string>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "people/people_tables.h"
#include "people/property_text.h"
#include "platform/sjis.h"
#include "world/column_text.h"
#include "world/handle_list.h"
#include "world/world.h"

namespace {

// Index of the first policy name in the shared name table, so policy key 2 reads entry 12.
constexpr int32_t kFirstPolicyName = 10;

}  // namespace

// The text is built in a local string and sFitColumnText then brings it into the caller's buffer.
// The numeric columns print what iColumnSortKey answers, so a list shows the same number it sorts
// by. A column without a case, such as 11 or 12, keeps the empty text.
const char* MCastle::sColumnText(int32_t column, char* buffer, int32_t size) const {
  using property_text::sNumber;
  using property_text::sSignedBalance;
  if (!bIsValid()) return sFitColumnText("", buffer, size);
  const MHouseHandle o = pOwner();
  const bool owned = !o.bIsNone();
  std::string text;
  switch (column) {
    case 0: text = name; break;
    case 1: text = owned ? std::string(o->sName()) : SJ("－－－－"); break;
    case 2: {
      const MCommanderHandle lord = pLord();
      text = lord.bIsNone() ? SJ("－－－－－－") : lord->sFullName();
      break;
    }
    // Ownership is tested here as well as in iColumnSortKey, because the key of an ownerless
    // castle would otherwise be printed as the number -1.
    case 3:
    case 4: text = owned ? sNumber(iColumnSortKey(column), size) : std::string("---"); break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 13:
    case 14:
    case 15:
    case 23: text = sNumber(iColumnSortKey(column), size); break;
    // The dashes hang on the owner and not on a key of -1, which for a balance can be a real
    // result.
    case 16:
    case 19: text = owned ? sSignedBalance(iColumnSortKey(column), size) : std::string("-----"); break;
    case 17:
    case 18:
    case 20:
    case 21: text = owned ? sNumber(iColumnSortKey(column), size) : std::string("-----"); break;
    case 22: text = sMerchantName(); break;
    case 24: {
      const int32_t key = iColumnSortKey(column);
      // Keys of 0 and up pick a policy name. Of the negative keys, -1 shows the word for none and
      // -2 shows dashes.
      text = key >= 0 ? SJ(gMerchantAndPolicyNames[kFirstPolicyName + key]) : SJ(key == -1 ? "なし" : "－－－－");
      break;
    }
    case 25: text = sTrainingName(); break;
    default: break;
  }
  return sFitColumnText(text, buffer, size);
}

int32_t MCastle::iColumnSortKey(int32_t column) const {
  if (!bIsValid()) return 0;
  const MHouseHandle o = pOwner();
  const bool owned = !o.bIsNone();
  switch (column) {
    // Subtracting turns the order round: castle 1 gets 63 and castle 10 gets 54, so a lower number
    // has the greater key. The house and lord columns do the same.
    case 0: return 64 - id;
    case 1: return owned ? 64 - o->iNumber() : -1;
    case 2: {
      const MCommanderHandle lord = pLord();
      return lord.bIsNone() ? -1 : kCommanderCount - lord->iNumber();
    }
    case 3: return owned ? iPersonCount() : -1;
    case 4: return owned ? iIdleCommanderCount() : -1;
    case 5: return iScale();
    case 6: return defence.value;
    case 7: return gold.value;
    case 8: return food.value;
    case 9: return horses.value;
    case 10: return guns.value;
    case 13: return cannon.value;
    case 14: return soldiers.value;
    case 16: return owned ? iGoldBalance() : -1;
    case 17: return owned ? iGoldIncome() : -1;
    case 18: return owned ? iGoldExpense() : -1;
    case 19: return owned ? iYearlyFoodBalance() : -1;
    case 20: return owned ? iExpectedHarvest() : -1;
    case 21: return owned ? iMonthlyFoodUse() : -1;
    case 22: return merchantKind;
    case 23: return forts.value;
    case 24: {
      // Only the current house's castles show a policy: none for its capital or a
      // castle it has not delegated.
      if (o.bIsNone() || o != gWorld.currentHouse) return -2;
      if (!bDelegated() || bIsCapital()) return -1;
      const int32_t policy = iAttackPolicy();
      // A policy outside the range becomes -1, which keeps sColumnText from reading past the
      // policy names.
      return policy >= POLICY_ATTACK && policy <= POLICY_NO_ATTACK ? policy : -1;
    }
    case 25: return iTrainingKind();
    default: return 0;
  }
}

// Only the owner and lord columns have a picture; -1 stands for no picture.
int32_t MCastle::iPictureForColumn(int32_t column) const {
  if (!bIsValid()) return -1;
  switch (column) {
    case 1: return bHasNoOwner() ? -1 : pOwner()->iCrestGraphic();
    case 2: {
      const MCommanderHandle lord = pLord();
      return lord.bIsNone() ? -1 : lord->iPortraitIfValid();
    }
    default: return -1;
  }
}
