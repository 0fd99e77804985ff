// The cycle of house turns: every house in use takes one turn a month, in an order
// shuffled anew each month. A player's house gets its command phase, after which
// its delegated castles and its units act; a computer house moves its units,
// chooses a target house and a plan, lets every castle decide and moves its units
// again. After the last house the rebels move.
#pragma once

#include <cstdint>
#include <string>

#include "world/handles.h"

// The handler of the house-turns state: returns when the cycle is over (the
// calendar step next) or when play is left.
void vRunHouseTurns();

class MHouseTurn {
 public:
  static void vTakeTurn(const MHouseHandle& house);
  static void vPlayerTurn(const MHouseHandle& house);
  static void vComputerTurn(const MHouseHandle& house);
  // 1 when an envoy is under way to end the alliance with the target.
  static int32_t bSendBreakAllianceEnvoy(const MHouseHandle& house, const MHouseHandle& target);
  // Every castle of the house chooses its front castle toward the target house.
  static void vChooseFrontCastles(const MHouseHandle& house, int32_t choice);
  // The whole unit pass of a house: false when the turn is to end.
  static bool bUnitPass(const MHouseHandle& house, bool stopEarly);
};

// The notice of merchants in the house's castles, and its text (Shift-JIS; empty
// when no castle is listed).
void vShowMerchantNotice(const MHouseHandle& house);
std::string sMerchantNoticeText(const MHouseHandle& house);

// Lets the players take over further houses while the computer runs them all.
void vChooseUserHouses();
