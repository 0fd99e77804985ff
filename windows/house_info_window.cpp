/*
 * Gathers one house's figures and draws them as placed lines of text. vSetHouse must come first:
 * it stores the house, the house whose turn it is as viewer, and the totals over the castles.
 * vOpen then shows the window, and iDrawSelf prints what iComposeLines builds. The totals stay as
 * they were when vSetHouse ran, while names, relations, court standing and post are read again at
 * each drawing. When either house handle is none the window counts as empty and is not opened.
 */
#include "windows/house_info_window.h"

#include "people/castle.h"
#include "people/castle_list.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/waits.h"
#include "units/unit.h"
#include "units/unit_list.h"
#include "world/court_rank.h"
#include "ui/help_context.h"
#include "world/post.h"
#include "world/world.h"

MHouseInfoWindow gHouseInfoWindow;

namespace {

constexpr uint32_t kHouseInfoStyle = 0x1101;
constexpr int32_t kOkPicture = 151;
constexpr int32_t kInk = 16;
constexpr int32_t kHelpContext = 5020;
// Every troop type of an army's sections.
constexpr int32_t kAllTroopTypes = 15;

// A line beyond the array's end is dropped. iComposeLines adds 13 lines for the viewer's own house
// and 14 for another, because the marriage entry then takes two, so the 16 places suffice; check
// this when adding lines.
void vAdd(MInfoLine (&lines)[kHouseInfoLines], int32_t& n, MPoint at, const char* format, auto... values) {
  if (n >= kHouseInfoLines) return;
  lines[n].at = at;
  iFormatText(lines[n].text, format, values...);
  ++n;
}

}  // namespace

void MHouseInfoWindow::vCreate() {
  const MRect r = pCentredOnScreen(kHouseInfoWidth, kHouseInfoHeight);
  MWindow::vCreate(r.x, r.y, kHouseInfoWidth, kHouseInfoHeight, 0, kHouseInfoStyle, SJ("大名情報"), kHouseInfoWindowId);
  if (okButton) okButton->picture = kOkPicture;
  vReset();
}

// Only the two handles are cleared. The head and the totals keep their values, and the drawing
// code tests the handles before it uses them.
void MHouseInfoWindow::vReset() {
  house = MHouseHandle();
  viewer = MHouseHandle();
}

// Builds the totals castle by castle. Whatever check fails on the way, vReset empties the window,
// so a half-counted house is not drawn.
void MHouseInfoWindow::vSetHouse(const MHouseHandle& given) {
  if (given.bIsNone() || !given->bIsValid()) {
    vReset();
    return;
  }
  house = given;
  viewer = gWorld.currentHouse;
  head = house->pHead();
  commanders = 0;
  soldiers = 0;
  if (viewer.bIsNone()) {
    vReset();
    return;
  }
  MCastleList owned(kCastleCount);
  owned.pSetOwnerHouse(house);
  owned.iSelect(OWNER_OWN, house, 0);
  // pAt gives none past the last entry, so a none at 0 means the house has no castle. The loop
  // below ends by the same rule.
  if (owned.pAt(0).bIsNone()) {
    vReset();
    return;
  }
  castles = 0;
  MUnitList units(kUnitCount);
  MCommanderList persons(kCommanderCount);
  for (int32_t i = 0; !owned.pAt(i).bIsNone(); ++i) {
    const MCastleHandle castle = owned.pAt(i);
    if (!castle->bIsValid()) {
      vReset();
      return;
    }
    ++castles;
    // Both lists are reused for each castle. Emptying them makes index 0 the first entry of this
    // castle, not of the one before.
    units.vClearForTest();
    persons.vClearForTest();
    const int32_t unitCount = castle->pUnitChain()->iCopyToList(units);
    const int32_t personCount = castle->pCommanderChain()->iCopyToList(persons);
    // Each unit counts as one commander beside the persons in the castle: 3 units and 5 persons
    // add 8.
    commanders += unitCount + personCount;
    for (int32_t u = 0; u < unitCount; ++u) {
      const MUnitHandle unit = units.pAt(u);
      if (unit.bIsNone() || !unit->bIsValid()) {
        vReset();
        return;
      }
      // A fighting unit is summed over its troop types; any other gives its plain soldier figure.
      soldiers += unit->bIsFighting() ? unit->iSoldiersOfTypes(kAllTroopTypes) : unit->iSoldiers();
    }
    // The castle's own soldiers come on top: units of 300 and 200 in a castle with 1000 add 1500.
    soldiers += castle->iSoldiers();
  }
  ironclads = house->iIronclads();
}

int32_t MHouseInfoWindow::iComposeLines(MInfoLine (&lines)[kHouseInfoLines]) const {
  int32_t n = 0;
  if (house.bIsNone() || viewer.bIsNone()) return 0;
  // A house has no friendship, alliance or marriage with itself, so for the viewer's own house
  // those entries show dashes.
  const bool own = viewer == house;
  vAdd(lines, n, MPoint(120, 36), "%s", house->sName());
  const MCastleHandle capital = house->pCapital();
  vAdd(lines, n, MPoint(80, 56), SJ("居城 %s"), capital.bIsNone() ? "" : capital->sDisplayName());
  vAdd(lines, n, MPoint(80, 76), SJ("大名 %s"), head->sFullName());
  const MCourtRankHandle rank = head->pCourtRankHeld(1);
  if (!rank.bIsNone() && rank->bIsValid()) {
    vAdd(lines, n, MPoint(80, 96), SJ("官位 %s"), rank->sName());
  } else {
    vAdd(lines, n, MPoint(80, 96), "%s", SJ("官位 －－－－－－"));
  }
  vAdd(lines, n, MPoint(32, 120), SJ("城数 %2d"), castles);
  vAdd(lines, n, MPoint(112, 120), SJ("武将 %3d人"), commanders);
  vAdd(lines, n, MPoint(12, 140), SJ("兵士 %6d人"), soldiers);
  vAdd(lines, n, MPoint(132, 140), SJ("鉄甲船 %3d"), ironclads);
  if (own) {
    vAdd(lines, n, MPoint(32, 164), "%s", SJ("友好 ---"));
  } else {
    vAdd(lines, n, MPoint(32, 164), SJ("友好 %3d"), house->iFriendshipPercent(viewer));
  }
  // The months left are asked for only when alliance points exist between the two houses;
  // otherwise dashes are shown.
  if (!own && house->iAlliancePoints(viewer) != 0) {
    vAdd(lines, n, MPoint(120, 164), SJ("同盟 %3dカ月"), house->iAllianceMonthsLeft(viewer));
  } else {
    vAdd(lines, n, MPoint(120, 164), "%s", SJ("同盟 －－"));
  }
  if (own) {
    vAdd(lines, n, MPoint(32, 184), "%s", SJ("婚姻 ---"));
  } else {
    vAdd(lines, n, MPoint(32, 184), "%s", SJ("婚姻"));
    vAdd(lines, n, MPoint(76, 184), "%s", house->iMarriageTie(viewer) != 0 ? SJ("有") : SJ("無"));
  }
  vAdd(lines, n, MPoint(120, 184), SJ("朝廷 %3d"), house->iCourtStanding());
  const MPostHandle post = house->pPostHeld();
  if (!post.bIsNone() && post->bIsValid()) {
    vAdd(lines, n, MPoint(32, 204), SJ("役職 %s"), post->sName());
  } else {
    vAdd(lines, n, MPoint(32, 204), "%s", SJ("役職 －－－－－－"));
  }
  return n;
}

void MHouseInfoWindow::vOpen() {
  if (house.bIsNone() || viewer.bIsNone()) return;
  if (bShown()) {
    // If the window is already open, it is redrawn whole, so a newly set house replaces the old
    // one in place.
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
  } else {
    MWindow::vOpen();
  }
}

void MHouseInfoWindow::vDestroy() {
  if (bShown()) vClose();
  MWindow::vDestroy();
}

int32_t MHouseInfoWindow::iOnCommand(MEvent& event) {
  MWindow::iOnCommand(event);
  if (event.type == EVENT_LEFT_CLICK && event.code == WINDOW_COMMAND_OK) {
    vClose();
    // Clears the shared modal state after closing, so that this click on OK is not left behind as
    // an answer for a modal loop.
    gModalResult = kNoModalResult;
    gModalDone = 0;
  }
  return 0;
}

bool MHouseInfoWindow::bOnRightButton(MEvent& event) {
  const bool taken = MWindow::bOnRightButton(event);
  // The event is examined after the base class has handled it, and the window closes only when it
  // is the topmost one.
  if (event.type != EVENT_NONE && bIsTopWindow()) vClose();
  // Waiting for the release keeps the same press from acting on the window underneath.
  vWaitButtonsUp();
  return taken;
}

int32_t MHouseInfoWindow::iDrawSelf() {
  // Holds screen updates until the function returns, so frame, portrait, crest and text appear
  // together.
  MHeldScreenUpdates hold;
  MWindow::iDrawSelf();
  if (!house.bIsNone() && !viewer.bIsNone()) {
    head->bDrawPortrait(8, 32);
    house->iDrawCrest(84, 30);
    MInfoLine lines[kHouseInfoLines];
    const int32_t n = iComposeLines(lines);
    gDrawContext.vSetTextColours(kInk, 0, RASTER_TRANSPARENT);
    for (int32_t i = 0; i < n; ++i) {
      gDrawContext.textPos = lines[i].at;
      gDrawContext.vPrintf("%s", lines[i].text);
    }
  }
  iSetHelpContext(kHelpContext);
  return 0;
}

// Also clears the head and the totals, which vReset leaves standing.
void MHouseInfoWindow::vResetForTest() {
  vDestroy();
  vReset();
  head = MCommanderHandle();
  castles = commanders = soldiers = ironclads = 0;
}
