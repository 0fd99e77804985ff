// The state of the game's state machine and the end-of-game test: the world keeps
// the state, and the state machine (app/game_loop.cpp), the turn engine and the
// fate of houses set it.
#include "people/house.h"
#include "people/house_list.h"
#include "world/post.h"
#include "world/world.h"

int32_t MWorld::iSetState(int32_t s) {
  if (s < STATE_UNIFIED || s > STATE_LOAD) {
    state = STATE_QUIT;
    return s;
  }
  previousState = state;
  state = s;
  return s;
}

bool MWorld::bLeavingPlay() const {
  return state == STATE_UNIFIED || state == STATE_SHOGUN_WINS || state == STATE_QUIT || state == STATE_SETUP ||
         state == STATE_LOAD;
}

bool MWorld::bCheckGameEnd() {
  winner = MHouseHandle();
  // Every house in use, in the order of the table: what a list selecting every
  // house would hold, without its filter (this runs after every house's turn).
  MHouseHandle valid[kHouseCount];
  int32_t n = 0;
  for (int32_t slot = 0;; ++slot) {
    const MHouseHandle h = houses.pAt(slot);
    if (h.bIsNone()) break;
    if (h->bIsValid() && n < kHouseCount) valid[n++] = h;
  }
  if (n == 0) {
    iSetState(STATE_SETUP);
    return false;
  }
  if (n == 1) {
    winner = valid[0];
    iSetState(STATE_UNIFIED);
    return true;
  }
  const MHouseHandle holder = pPost(1)->pHolder();
  if (holder.bIsNone() || !holder->bIsValid()) return false;
  for (int32_t i = 0; i < n; ++i) {
    const MHouseHandle house = valid[i];
    if (house == holder) continue;
    if (!house->bIsAlliedWith(holder)) return false;
  }
  winner = holder;
  iSetState(STATE_SHOGUN_WINS);
  return true;
}
