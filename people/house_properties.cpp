// The sort key of each house property (0..32) of the house lists, also the value
// message texts quote. Names sort against their record numbers, so that a
// descending sort lists low numbers first; -1 stands for none or hidden. The
// properties 5 and 6 (friendship and alliance months toward the current house) and
// the totals over units (12, 14, 15, 16, 19) and of the castles' income and harvest
// (21, 22, 25, 26, 27) are not kept by the house record and sort as equal (0).
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "world/court_rank.h"
#include "world/handle_list.h"
#include "world/post.h"
#include "world/world.h"

int32_t MHouse::iColumnSortKey(int32_t column) const {
  if (!bIsValid()) return 0;
  // The house whose turn it is, for the columns seen from it.
  const MHouseHandle viewer = gWorld.currentHouse;
  const bool ownRow = viewer.pGet() == this;
  const bool viewerInUse = !viewer.bIsNone() && viewer->bIsValid();
  switch (column) {
    case 0:
    case 3: return 64 - number;
    case 1:
    case 2: return head.bIsNone() ? -1 : kCommanderCount - head->iNumber();
    case 4: {
      const MCastleHandle capital = pCapital();
      return capital.bIsNone() ? -1 : 64 - capital->iId();
    }
    case 5:
    case 6: return ownRow ? -1 : 0;
    case 7: return ownRow ? -1 : (viewerInUse ? iMarriageTie(viewer) : 0);
    case 8: return courtStanding;
    case 9: return target.bIsNone() ? -1 : 64 - target->iNumber();
    case 10: return iCastleCount();
    case 11: return iCommanderCount();
    case 13: return iTotalWounded();
    case 18: return ironclads;
    case 20: return iTotalGold();
    case 23: return iTotalGoldExpense();
    case 24: return iTotalFood();
    case 28: {
      const MCourtRankHandle best = pHeadCourtRank(1);
      return best.bIsNone() ? -1 : kCourtRankCount - best->iNumber();
    }
    case 29: {
      const MPostHandle post = pPostHeld();
      return post.bIsNone() ? -1 : kPostCount - post->iNumber();
    }
    case 30: return bIsCourtEnemy() ? 1 : 0;
    case 31: return ownRow ? (relief.bIsNone() ? 0 : 64 - relief->iNumber()) : -1;
    case 32: return ownRow ? (aided.bIsNone() ? 0 : 64 - aided->iNumber()) : -1;
    default: return 0;
  }
}
