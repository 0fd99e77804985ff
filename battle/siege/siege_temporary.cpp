// Temporary: bodies that stand in for the siege's rules of combat until they are
// built here. Each answers as the rule itself would, so that what reads it (the
// pieces' sort by their strike on the keep) already orders the pieces as the game
// will.
#include "battle/siege/siege.h"
#include "people/commander.h"
#include "ui/month_random.h"

int32_t MSiege::iPieceStrike(const MSiegeKeepHandle&, const MSiegePieceHandle& piece) const {
  const MCommanderHandle commander = piece->pCommander();
  int32_t base = 10;
  int32_t range = 10;
  if (!commander.bIsNone()) {
    base = commander->iCombat() / 10 + 10;
    if (piece->bIsLeader()) base *= 2;
    const int32_t aptitude = piece->bHasGuns() ? commander->iGunAptitude() : commander->iFootAptitude();
    range = aptitude * 2 + 10;
  }
  return base + iGameRandom(range, piece->iNumber() + 1, 1 + turn);
}
