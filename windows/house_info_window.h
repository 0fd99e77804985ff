// The house information window "大名情報": one daimyo house as the house whose turn
// it is sees it: crest, name, capital, head and court rank, castles, commanders,
// soldiers and ironclads, the relations between the two houses, the house's court
// standing and its post. Opened from the house list and the castle command window.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "ui/window.h"
#include "world/handles.h"

constexpr int32_t kHouseInfoWindowId = 67;
constexpr int32_t kHouseInfoWidth = 224;
constexpr int32_t kHouseInfoHeight = 260;
// At most this many text lines, each this long.
constexpr int32_t kHouseInfoLines = 16;
constexpr int32_t kInfoLineBytes = 160;

// One text of an information window and where it is drawn.
struct MInfoLine {
  MPoint at;
  char text[kInfoLineBytes] = {};
};

class MHouseInfoWindow : public MWindow {
 public:
  void vCreate();
  // Gathers the house's figures as the current house sees it; a house that cannot
  // be shown (none, not in use, without castles, or no house has the turn) leaves
  // the window empty.
  void vSetHouse(const MHouseHandle& given);

  bool bOnRightButton(MEvent& event) override;
  // Nothing while the window is empty; redraws when shown, else opens.
  void vOpen() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  // The texts the window draws, in drawing order; returns how many.
  int32_t iComposeLines(MInfoLine (&lines)[kHouseInfoLines]) const;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  MHouseHandle pHouse() const { return house; }
  MHouseHandle pViewer() const { return viewer; }
  int32_t iCastles() const { return castles; }
  int32_t iCommanders() const { return commanders; }
  int32_t iSoldiers() const { return soldiers; }
  int32_t iIronclads() const { return ironclads; }

  void vResetForTest();

 private:
  void vReset();

  MHouseHandle house;
  MHouseHandle viewer;
  MCommanderHandle head;
  int32_t castles = 0;
  int32_t commanders = 0;
  int32_t soldiers = 0;
  int32_t ironclads = 0;
};

extern MHouseInfoWindow gHouseInfoWindow;
