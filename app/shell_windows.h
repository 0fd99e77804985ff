// The windows the menu commands open that belong to later parts of the game: the
// record lists and the choosers. Until they land the calls go through this
// interface; tests install recording fakes.
#pragma once

#include <cstdint>

#include "world/handles.h"

class MUnitList;
class MCommanderList;
class MCastleList;

class MShellWindows {
 public:
  virtual ~MShellWindows() = default;
  // The lists with their default titles (an empty caption).
  virtual void vShowCourtRankList(const MHouseHandle& /*house*/, uint32_t /*filter*/) {}
  virtual void vShowHouseList(uint32_t /*filter*/) {}
  virtual void vShowCommanderList(uint32_t /*filter*/) {}
  virtual void vShowCastleList(uint32_t /*filter*/) {}
  virtual void vShowUnitList(uint32_t /*filter*/) {}
  virtual void vShowTreasureList(uint32_t /*filter*/) {}
  virtual void vShowPostList(uint32_t /*filter*/) {}
  // The choosers: the chosen record, the none record when cancelled.
  virtual MUnitHandle pChooseUnit(MUnitList& /*units*/) { return MUnitHandle(); }
  virtual MCommanderHandle pChooseCommander(MCommanderList& /*people*/) { return MCommanderHandle(); }
  virtual MCastleHandle pChooseCastle(MCastleList& /*castles*/, uint32_t /*columns*/) { return MCastleHandle(); }
};

// Never null: the installed windows, or ones that do nothing.
MShellWindows& rShellWindows();
void vInstallShellWindows(MShellWindows* windows);
