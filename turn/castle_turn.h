// A castle's turn under the computer: all castles of a computer house and the
// delegated castles of a player's house. It is a fixed sequence of deciders, each
// of which may turn its decision into a unit on a mission.
#pragma once

#include <cstdint>

#include "world/handles.h"

class MCommanderList;

class MCastleTurn {
 public:
  static void vTakeTurn(const MCastleHandle& castle);
  // A commander of the castle without a unit who serves and has not acted: none;
  // the only one; a random one for key -1; else the first by the property key
  // (descending unless ascending is set).
  static MCommanderHandle pRandomCommander(const MCastleHandle& castle, int32_t key, bool ascending);
  // The first of the shuffled list with the domestic skill (0 agriculture,
  // 1 commerce, 2 building), else the list's best politician.
  static MCommanderHandle pDomesticCommander(MCommanderList& list, int32_t skill);
};
