// How the overview draws its client area: the small map (background picture,
// territories in the owners' banner colours, units, castle marks) and the panels
// about the selected house, castle, unit, the commanders of the commander move and
// the houses chosen at game start.
#include <algorithm>
#include <cstring>

#include "map/overview_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/grpmgr.h"
#include "ui/help_context.h"
#include "units/unit.h"
#include "units/unit_types.h"
#include "world/world.h"

namespace {

constexpr int32_t kInk = 16;
constexpr int32_t kNoHouseColour = 23;
constexpr int32_t kChosenColour = 20;
constexpr int32_t kListColour = 206;
constexpr int32_t kTrainingRowColour = 18;
constexpr int32_t kActedRowColour = 185;
constexpr int32_t kRowColour = 16;
constexpr int32_t kRowInk = 23;
constexpr int32_t kUnitPicture = 806;
// Marks a region whose castles do not share one owner. Owners are compared with it as numbers, so
// no house may carry 65535.
constexpr uint16_t kMixedOwners = 0xFFFF;
constexpr int32_t kOverviewHelp = 3160;
constexpr int32_t kMoveHelp = 3630;

// Fills w by h pixels. vBox counts both corners as part of the box, hence the minus one: x 10 and
// w 4 fill columns 10 to 13. An empty size returns first, because it would put the second corner
// before the first.
void vFill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
  if (w <= 0 || h <= 0) return;
  vSetLineColours(RASTER_COPY, colour, 0);
  gDrawContext.vBox(x, y, x + w - 1, y + h - 1, BOX_FILLED);
}

int32_t iBackgroundPicture(int32_t group, int32_t sub) {
  if (group == OVERVIEW_GROUP_SEASON) return 801;
  switch (sub) {
    case OVERVIEW_TERRITORIES: return 804;
    case OVERVIEW_UNITS: return 802;
    case OVERVIEW_CASTLE_POINTS: return 803;
    default: return 801;
  }
}

// Sets the text colours once, then prints at given positions. The colours live in gDrawContext and
// not in this object, so another vSetTextColours during its life changes what later calls print
// with.
class MTextAt {
 public:
  explicit MTextAt(int32_t background) { gDrawContext.vSetTextColours(kInk, background, RASTER_TRANSPARENT); }
  template <typename... Args>
  void operator()(int32_t x, int32_t y, const char* format, const Args&... args) const {
    gDrawContext.textPos = MPoint(x, y);
    gDrawContext.vPrintf(format, args...);
  }
};

}  // namespace

int32_t MOverviewMapWindow::iFillClient() {
  MHeldScreenUpdates hold;
  MWindow::iFillClient();
  vDrawMapArea();
  vDrawPanels();
  if (iGroup() == OVERVIEW_GROUP_OVERVIEW) iSetHelpContext(kOverviewHelp);
  if (iGroup() == OVERVIEW_GROUP_MOVE) iSetHelpContext(kMoveHelp);
  return 0;
}

void MOverviewMapWindow::vDrawMapArea() {
  const int32_t group = iGroup();
  const int32_t sub = iSubMode();
  gGrpMgr.iDrawPicture(iBackgroundPicture(group, sub), kOverviewMapArea.x, kOverviewMapArea.y, 0, 0, 0);
  // The season group shows castle marks whatever the submode, so it is tested ahead of the submode
  // branches.
  if (group == OVERVIEW_GROUP_SEASON || sub == OVERVIEW_CASTLES) {
    for (int32_t n = 1; n <= kMaxCastleNo; ++n) {
      const int32_t mark = iMark(n);
      if (mark == MARK_SHOWN || mark == MARK_CHOSEN) vDrawCastleMark(n, mark);
    }
  } else if (sub == OVERVIEW_TERRITORIES) {
    vDrawTerritories();
  } else if (sub == OVERVIEW_UNITS) {
    vDrawUnits();
  }
}

// Works in two passes: the castles first settle an owner entry for their region, then the cells
// are painted in the banner colour of the house that pHouseOfCell gives. regionOwners outlives the
// call, so without the clearing, owners from an earlier drawing would mix in.
void MOverviewMapWindow::vDrawTerritories() {
  std::fill(std::begin(regionOwners), std::end(regionOwners), 0);
  for (int32_t i = 0; i < gWorld.castles.iCount(); ++i) {
    const MCastleHandle castle = gWorld.castles.pAt(i);
    if (castle.bIsNone() || !castle->bIsValid()) continue;
    const int32_t region = gHexMap.iRegion(castle->pPosition());
    if (region < 0 || region >= kRegionCount) continue;
    const MHouseHandle owner = castle->pOwner();
    uint16_t& entry = regionOwners[region];
    // 0 means no castle seen so far in this region. Castles of houses 3 and 3 leave 3; 3 and 5
    // leave kMixedOwners, and a further castle of 3 cannot undo that, since the entry no longer
    // equals 3. One ownerless castle is enough to mix the region, whatever the order.
    if (owner.bIsNone()) {
      entry = kMixedOwners;
    } else if (entry == 0) {
      entry = static_cast<uint16_t>(owner->iNumber());
    } else if (entry != owner->iNumber()) {
      entry = kMixedOwners;
    }
  }
  for (int32_t x = 0; x < kMapWidth; ++x) {
    for (int32_t y = 0; y < kMapHeight; ++y) {
      const MHouseHandle house = pHouseOfCell(MPoint(x, y));
      if (house.bIsNone()) continue;
      const MRect box = pOverviewCellBox(MPoint(x, y));
      vFill(box.x, box.y, box.w, box.h, house->iBannerColour());
    }
  }
}

void MOverviewMapWindow::vDrawUnits() {
  MUnitList units(kUnitCount);
  units.iSelect(0x1F, MHouseHandle(), 0);
  for (int32_t i = 0; i < units.iCount(); ++i) {
    const MUnitHandle unit = units.pAt(i);
    if (unit.bIsNone() || !unit->bIsValid()) continue;
    const MPoint cell = unit->ptPosition();
    if (!bCellInside(cell)) continue;
    const MRect box = pOverviewCellBox(cell);
    // The picture starts 6 pixels above the cell's box. The banner patch is placed from the same
    // point and drawn afterwards, or the picture would cover it.
    const MPoint at(box.x, box.y - 6);
    gGrpMgr.iDrawPicture(kUnitPicture, at.x, at.y, 0, 0, 0);
    const MHouseHandle house = unit->pHouse();
    const int32_t colour = !house.bIsNone() && house->bIsValid() ? house->iBannerColour() : kNoHouseColour;
    vFill(at.x + 1, at.y + 1, 2, 4, colour);
  }
}

// Draws the mark of one castle. A chosen castle gets a plain fill that does not tell whose it is;
// a shown one gets its owner's crest. An ownerless castle that is shown gets a fill in the season
// group and nothing elsewhere.
void MOverviewMapWindow::vDrawCastleMark(int32_t castleNo, int32_t mark) {
  const MRect area = pCastleMarkArea(castleNo);
  if (area.w == 0) return;
  const MCastleHandle castle = gWorld.pCastle(castleNo);
  if (castle.bIsNone() || !castle->bIsValid()) return;
  if (mark == MARK_CHOSEN) {
    vFill(area.x + 1, area.y + 1, area.w - 2, area.h - 2, kChosenColour);
  } else if (mark == MARK_SHOWN) {
    if (!castle->bHasNoOwner()) {
      castle->iDrawOwnerCrest(area.x, area.y);
    } else if (iGroup() == OVERVIEW_GROUP_SEASON) {
      vFill(area.x + 1, area.y + 1, area.w - 2, area.h - 2, kNoHouseColour);
    }
  }
}

// --- Panels -----------------------------------------------------------------------------------

void MOverviewMapWindow::vDrawPanels() {
  const int32_t group = iGroup();
  // A selected unit shuts out the other panels: outside the units view nothing is drawn, not even
  // the castle or daimyo panel.
  if (!selectedUnit.bIsNone()) {
    if (iSubMode() == OVERVIEW_UNITS) vDrawUnitPanel();
    return;
  }
  if (group != OVERVIEW_GROUP_MOVE) vDrawDaimyoPanel();
  // The game start bit swaps the castle panel for the chosen houses, so the commander list is not
  // drawn then either.
  if ((mode & OVERVIEW_GAME_START) == 0) {
    vDrawCastlePanel();
    if (group == OVERVIEW_GROUP_MOVE) vDrawCommanderList();
  } else {
    vDrawChosenHouses();
  }
}

void MOverviewMapWindow::vDrawDaimyoPanel() {
  const MHouseHandle house = selectedHouse;
  if (house.bIsNone() || !house->bIsValid()) return;
  const MCommanderHandle head = house->pHead();
  if (!head.bIsNone()) head->bDrawPortrait(kDaimyoPanel.x, kDaimyoPanel.y);
  house->iDrawCrest(80, 336);
  const MTextAt text(windowColour);
  text(112, 340, "%s", house->sName());
  text(80, 364, SJ("大名 %s"), head.bIsNone() ? "" : head->sFullName());
  text(80, 382, SJ("支配城 %2u   武将 %3u"), house->iCastleCount(), house->iCommanderCount());
  text(80, 400, SJ("総兵士数 %7lu"), house->iTotalTroops());
}

void MOverviewMapWindow::vDrawCastlePanel() {
  const MCastleHandle castle = selectedCastle;
  if (castle.bIsNone() || !castle->bIsValid()) return;
  const MTextAt text(windowColour);
  text(568, 338, "%s", castle->sDisplayName());
  text(568, 378, SJ("在城 %3d 外出 %3d"), castle->iCommanderCount(), castle->iUnitCount());
  text(568, 398, SJ("兵数 %5u"), castle->iSoldiers());
  const MCommanderHandle lord = castle->pLord();
  if (!lord.bIsNone() && lord->bIsValid()) {
    lord->bDrawPortrait(kCastlePanel.x, kCastlePanel.y);
    text(568, 358, SJ("城主 %s"), lord->sFullName());
  }
}

void MOverviewMapWindow::vDrawCommanderList() {
  const MRect& a = kCommanderListArea;
  vFill(a.x, a.y, a.w, a.h, kListColour);
  for (int32_t r = 0; r < kCommanderRowsShown; ++r) {
    // firstRow is the scroll offset. The loop stops at the first missing commander, so the list is
    // expected to have no gaps.
    const MCommanderHandle c = commanders.pAt(firstRow + r);
    if (c.bIsNone() || !c->bIsValid()) break;
    const int32_t y = a.y + kCommanderRowHeight * r;
    // Training wins over having acted when both hold.
    const int32_t colour = c->bIsTraining() ? kTrainingRowColour : c->bHasActed() ? kActedRowColour : kRowColour;
    vFill(a.x, y, a.w, kCommanderRowHeight, colour);
    gDrawContext.vSetTextColours(kRowInk, colour, RASTER_TRANSPARENT);
    gDrawContext.textPos = MPoint(a.x + 4, y + 2);
    // Padded to 13 places so that the arrows of the rows line up. The destination below is printed
    // without a new position and so continues right behind the name.
    gDrawContext.vPrintf("%-13s", c->sFullName());
    const MCastleHandle to = gWorld.pCastle(iDestination(c->iNumber()));
    if (iDestination(c->iNumber()) != 0 && !to.bIsNone()) {
      gDrawContext.vPrintf(SJ("→ %-10s"), to->sDisplayName());
    }
  }
}

void MOverviewMapWindow::vDrawChosenHouses() {
  if (resultList == nullptr) return;
  const MTextAt text(windowColour);
  // The count is tested before the entry is read, so a full list needs no end mark.
  for (int32_t i = 0; i < kOverviewMaxShownHouses && resultList[i] != kEndOfHouses; ++i) {
    const MHouseHandle house = gWorld.pHouse(resultList[i]);
    if (house.bIsNone() || !house->bIsValid()) continue;
    const int32_t column = i % 3;
    const int32_t line = i / 3;
    house->iDrawCrest(304 + 136 * column, 336 + 28 * line);
    text(336 + 136 * column, 340 + 28 * line, "%s", house->sHeadName());
  }
}

void MOverviewMapWindow::vDrawUnitPanel() {
  const MUnitHandle unit = selectedUnit;
  if (unit.bIsNone() || !unit->bIsValid()) return;
  const MCommanderHandle leader = unit->pLeader();
  const MHouseHandle house = unit->pHouse();
  if (!leader.bIsNone()) leader->bDrawPortrait(kUnitPanelLeft.x, kUnitPanelLeft.y);
  const MTextAt text(windowColour);
  const char* leaderName = leader.bIsNone() ? "" : leader->sFullName();
  if (!house.bIsNone() && house->bIsValid()) {
    house->iDrawCrest(80, 340);
    text(112, 336, "%s", house->sName());
    text(112, 356, "%s", leaderName);
  } else {
    text(80, 344, "%s", leaderName);
  }
  if (!leader.bIsNone()) {
    text(80, 380, SJ("政治 %3d 戦闘 %3d"), leader->iPolitics(), leader->iCombat());
    text(80, 400, SJ("知謀 %3d 忠誠 "), leader->iIntelligence());
    // Printed without a position, right behind the label of the line above. A leader who is no
    // retainer has dashes for loyalty.
    if (leader->bIsRetainer()) {
      gDrawContext.vPrintf("%3d", leader->iLoyalty());
    } else {
      gDrawContext.vPrintf("%s", "---");
    }
  }
  static const char* const kNumbers[5] = {"１", "２", "３", "４", "５"};
  for (int32_t k = 0; k < 5; ++k) {
    const int32_t y = kUnitPanelRight.y + 16 * k;
    text(480, y, SJ("第%s"), SJ(kNumbers[k]));
    const int32_t soldiers = unit->iSectionSoldiers(k);
    if (soldiers <= 0) {
      text(516, y, "%s", SJ("－－"));
      text(552, y, "%s", SJ("－"));
      text(572, y, "%s", "----");
      continue;
    }
    const int32_t type = unit->iSectionTroopType(k);
    if (unit->bIsNavy()) {
      text(516, y, "%s", unit->bHasIronclad() ? SJ("鉄甲") : SJ("水軍"));
    } else {
      text(516, y, "%s", unit->sSectionTroopName(k));
    }
    if (!leader.bIsNone()) {
      // Picks which of the leader's properties fits the section: 23 for cavalry, 24 for guns, 25
      // for a navy and 22 for the rest. Mounted guns take the better of cavalry and gun aptitude,
      // and a tie goes to guns: 3 and 3 give 24. The navy test comes first, so it overrides the
      // troop type. Without a leader the column stays blank.
      int32_t property = 22;
      if (unit->bIsNavy()) {
        property = 25;
      } else if (type == TROOP_CAVALRY) {
        property = 23;
      } else if (type == TROOP_GUNS) {
        property = 24;
      } else if (type == TROOP_MOUNTED_GUNS) {
        property = leader->iCavalryAptitude() > leader->iGunAptitude() ? 23 : 24;
      }
      char letter[16];
      text(552, y, "%s", leader->sPropertyText(property, letter, sizeof letter));
    }
    text(572, y, "%4d", soldiers);
    if (unit->bSectionSpent(k)) text(608, y, "%s", SJ("混"));
  }
  text(632, 336, SJ("兵糧 %4d"), unit->iProvisions());
  text(632, 360, SJ("大砲 %s"), unit->bHasCannon() ? SJ("有") : SJ("無"));
}
