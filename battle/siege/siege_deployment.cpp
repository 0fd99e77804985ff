// The computer's garrison: post by post in the order of their deployment ranks,
// each manned from the castle's soldiers and guns and led by the castle's best
// commander for it, who leaves the castle for the defender chain.
#include <algorithm>

#include "battle/field/battle_manager.h"
#include "battle/siege/siege.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/commander_list.h"

namespace {

// Person properties the choice goes by.
constexpr int32_t kLoyaltyProperty = 18;  // a daimyo above every retainer
constexpr int32_t kCombatProperty = 20;
constexpr int32_t kFootProperty = 22;
constexpr int32_t kGunProperty = 24;

// The first of the persons with the highest value of the property: what a stable
// sort, highest first, would put at the top.
MCommanderHandle pBestBy(const MCommanderList& candidates, int32_t property) {
  MCommanderHandle best;
  int32_t bestValue = 0;
  for (int32_t i = 0; i < candidates.iCount(); ++i) {
    const MCommanderHandle c = candidates.pAt(i);
    const int32_t value = c->iPropertyValue(property);
    if (best.bIsNone() || value > bestValue) {
      best = c;
      bestValue = value;
    }
  }
  return best;
}

}  // namespace

MSiegePostHandle MSiege::pAutoDeployPost(int32_t rank) {
  if (castle->iSoldiers() == 0) return MSiegePostHandle();
  MSiegePostHandle post;
  for (int32_t i = 0; i < posts.iCount() && post.bIsNone(); ++i) {
    const MSiegePostHandle p = posts.pAt(i);
    if (!p->bIsUnusable() && p->iDeployRank() == rank) post = p;
  }
  if (post.bIsNone()) return MSiegePostHandle();
  if (post->iSoldiers() > 0) return post;
  const bool onZone = !pZoneOfPost(post).bIsNone();
  if (pKeepOfPost(post).bIsNone() && !onZone && pWallOfPost(post).bIsNone()) return MSiegePostHandle();

  // A post whose maximum the map gives as negative holds nobody; taking a negative
  // number of soldiers from the castle would give it soldiers out of nowhere.
  const int32_t wanted = std::max(0, std::min(post->iMaxSoldiers(), castle->iSoldiers()));
  const bool gunsOffered = !onZone && castle->iGuns() >= wanted * 2 / 3;
  vChoosePostCommander(post, gunsOffered);
  int32_t n = wanted;
  if (post->bHasGuns()) {
    n = std::min(castle->iGuns(), n);
    castle->iSubGuns(n);
  }
  castle->iSubSoldiers(n);
  post->iSetSoldiers(n);
  return post;
}

void MSiege::vChoosePostCommander(const MSiegePostHandle& post, bool gunsOffered) {
  if (post.bIsNone()) return;
  MCommanderList candidates(kCommanderCount);
  if (castle->pCommanderChain()->iCopyToList(candidates) == 0) return;
  for (int32_t i = candidates.iCount() - 1; i >= 0; --i) {
    if (candidates.pAt(i)->bIsTraining()) candidates.iRemoveAt(i);
  }

  MCommanderHandle chosen;
  bool guns = gunsOffered;
  if (!pKeepOfPost(post).bIsNone()) {
    // The keep goes to the most loyal, and he fights with guns only if he is no
    // better on foot.
    chosen = pBestBy(candidates, kLoyaltyProperty);
    if (chosen->iGunAptitude() < chosen->iFootAptitude()) guns = false;
  } else if (!pZoneOfPost(post).bIsNone()) {
    chosen = pBestBy(candidates, kCombatProperty);
    guns = false;
  } else if (!pWallOfPost(post).bIsNone()) {
    const MCommanderHandle gunner = pBestBy(candidates, kGunProperty);
    const MCommanderHandle footman = pBestBy(candidates, kFootProperty);
    if (guns && gunner->iGunAptitude() >= footman->iFootAptitude()) {
      chosen = gunner;
    } else {
      chosen = footman;
      guns = false;
    }
  }
  if (chosen.bIsNone()) return;

  post->vSetCommander(chosen);
  if (guns) {
    post->vSetGuns();
  } else {
    post->vClearGuns();
  }
  // Out of the castle's chain first: a person links into one chain at a time.
  castle->bRemoveCommander(chosen);
  gBattleManager.vAddDefenderCommander(chosen);
}
