/*
 * Keeps a small panel about one unit and ties it to two other windows, the map and the commander
 * information window. vSetUnit stores the unit with its house, leader and castle, vOpen shows or
 * redraws the panel, and iDrawSelf prints the lines that vDescribe composes. The map cell of the
 * unit is redrawn when the panel opens, closes or changes unit. commanderOpened records whether
 * the commander window belongs to the panel, which decides if it is updated and closed along with
 * it.
 */
#include "windows/unit_info_window.h"

#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/grpmgr.h"
#include "ui/waits.h"
#include "units/unit.h"
#include "windows/commander_info_window.h"
#include "ui/help_context.h"
#include "world/world.h"

MUnitInfoWindow gUnitInfoWindow;

namespace {

constexpr uint32_t kUnitInfoStyle = 0x1401;
constexpr int32_t kHelpContext = 2110;
constexpr int32_t kInk = 16;
constexpr int32_t kAlarm = 18;
constexpr int32_t kShade = 23;
constexpr int32_t kCommanderPicture = 162;
constexpr int32_t kCannotActPicture = 2498;
// The mission whose months the panel leaves out.
constexpr int32_t kMissionWithoutMonths = 10;

bool bInUse(const MUnitHandle& u) { return !u.bIsNone() && u->bIsValid(); }
bool bInUse(const MCommanderHandle& p) { return !p.bIsNone() && p->bIsValid(); }

bool bAnySectionSpent(const MUnit& u) {
  for (int32_t i = 0; i < kSectionCount; ++i) {
    if (u.bSectionSpent(i)) return true;
  }
  return false;
}

// The 18 x 18 frame of the cannot-act mark: lit from the top left.
void vDrawMarkFrame(int32_t x, int32_t y) {
  // Shade goes along the bottom and right, ink along the top and left. The frame at 167, 31 leaves
  // an interior of 16 x 16 starting at 168, 32, where iDrawSelf puts the picture.
  vSetLineColours(RASTER_COPY, kShade, 0);
  gDrawContext.vLine(x, y + 17, x + 17, y + 17, 0xFFFF);
  gDrawContext.vLine(x + 17, y, x + 17, y + 17, 0xFFFF);
  vSetLineColours(RASTER_COPY, kInk, 0);
  gDrawContext.vLine(x, y, x + 16, y, 0xFFFF);
  gDrawContext.vLine(x, y, x, y + 16, 0xFFFF);
}

}  // namespace

void vFormatProvisionTime(char (&text)[32], int32_t provisions, int32_t monthlyUse) {
  // A monthly use of 0 would otherwise divide by zero. Both divisions drop the remainder: 5000
  // provisions at 300 a month give 16 months, printed as 1 year, while 3000 give 10 months.
  const int32_t months = provisions / (monthlyUse < 1 ? 1 : monthlyUse);
  if (months >= 12) {
    iFormatText(text, SJ("%4d年分"), months / 12);
  } else {
    iFormatText(text, SJ("%2dカ月分"), months);
  }
}

void MUnitInfoWindow::vCreate() {
  MWindow::vCreate(0, 32, 192, 128, 0, kUnitInfoStyle, SJ("ユニット情報"), kUnitInfoWindowId);
  commanderButton.idWord = kUnitInfoCommanderButton;
  commanderButton.rect = MRect(8, 28, 48, 24);
  commanderButton.picture = kCommanderPicture;
  commanderButton.margin = 16;
  commanderButton.vSetShown(true);
  vAddChild(&commanderButton);
  house = MHouseHandle();
  unit = MUnitHandle();
  leader = MCommanderHandle();
  homeCastle = MCastleHandle();
  follow = 1;
  commanderOpened = 0;
}

void MUnitInfoWindow::vDestroy() {
  // Closing still uses the unit to redraw its map cell and must come before the teardown. The
  // button is a member, so it is detached before the base window goes.
  vClose();
  vRemoveChild(&commanderButton);
  MWindow::vDestroy();
}

void MUnitInfoWindow::vRedrawUnitCell() const {
  if (bInUse(unit)) gMapWindow.vDrawCell(unit->ptPosition());
}

void MUnitInfoWindow::vForgetLostUnit() {
  // A unit that has ended since it was set becomes the none unit, for which vDescribe gives its
  // blank lines.
  if (!unit.bIsNone() && !unit->bIsValid()) unit = MUnitHandle();
}

void MUnitInfoWindow::vSetUnit(const MUnitHandle& given) {
  if (unit.bIsNone() || given != unit) {
    const MUnitHandle old = unit;
    unit = given;
    // The panel already holds the new unit when the old cell is redrawn. The old unit is tested
    // first, as it may have ended in the meantime.
    if (bInUse(old)) gMapWindow.vDrawCell(old->ptPosition());
    house = given->pHouse();
    leader = given->pLeader();
    homeCastle = given->pHomeCastle();
  }
  char title[64];
  // The title is composed even when the unit is unchanged, so a changed house or castle name is
  // picked up.
  iFormatText(title, "%s %s", house->sName(), homeCastle->sDisplayName());
  vSetTitle(title);
}

// Values other than 1 count as 0.
void MUnitInfoWindow::vSetFollow(int32_t flag) { follow = flag == 1 ? 1 : 0; }

void MUnitInfoWindow::vOpen() {
  vForgetLostUnit();
  if (bShown()) {
    if (gCommanderInfoWindow.bShown() && commanderOpened != 0) {
      // The commander window opened from here goes on with the panel's unit.
      if (bInUse(leader)) {
        gCommanderInfoWindow.vSetCommander(leader, 0);
        gCommanderInfoWindow.vOpen();
      }
    } else if (!gCommanderInfoWindow.bShown()) {
      // The player has closed the commander window, so the claim to it ends. Otherwise one opened
      // later from elsewhere would be switched to this panel's leader.
      commanderOpened = 0;
    }
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
  } else {
    // A commander window that is already up when the panel opens was not opened by this showing,
    // so it is left alone until the button is used.
    commanderOpened = 0;
    MWindow::vOpen();
  }
  vRedrawUnitCell();
}

void MUnitInfoWindow::vClose() {
  if (!bShown()) return;
  MWindow::vClose();
  vRedrawUnitCell();
  // Only a commander window opened by the panel's button closes with the panel.
  if (commanderOpened != 0 && gCommanderInfoWindow.bShown()) gCommanderInfoWindow.vClose();
  commanderOpened = 0;
}

int32_t MUnitInfoWindow::iOnCommand(MEvent& event) {
  MWindow::iOnCommand(event);
  if (event.type != EVENT_LEFT_CLICK) return 0;
  switch (event.code) {
    case kUnitInfoCommanderButton:
      if (bInUse(leader)) {
        gCommanderInfoWindow.vSetCommander(leader, 0);
        gCommanderInfoWindow.vOpen();
        commanderOpened = 1;
      }
      break;
    case WINDOW_COMMAND_CLOSE:
    case WINDOW_COMMAND_OK:
      vClose();
      break;
    default:
      break;
  }
  return 0;
}

bool MUnitInfoWindow::bOnRightButton(MEvent& event) {
  if (MWindow::bOnRightButton(event) && event.type != EVENT_NONE && bIsTopWindow()) {
    // A right click also ends the following; closing by command leaves follow as it was.
    follow = 0;
    vClose();
  }
  vWaitButtonsUp();
  return false;
}

void MUnitInfoWindow::vDescribe(char (&first)[64], char (&second)[64], char (&third)[64]) const {
  // Cleared first because several paths below never fill the third line, and iDrawSelf takes an
  // empty one as nothing to print.
  third[0] = '\0';
  if (!bInUse(unit)) {
    iFormatText(first, "%s", "    :");
    iFormatText(second, "%s", "    :");
    return;
  }
  const MUnit& u = *unit;
  // The third line, with remaining provisions or months, is given only for a unit of the current
  // house.
  const bool current = !u.pHouse().bIsNone() && u.pHouse() == gWorld.currentHouse;
  if (u.bIsFighting()) {
    iFormatText(first, SJ("兵士:%-5u 兵糧:%-5u"), u.iSoldiersOfTypes(15), u.iProvisions());
    second[0] = '\0';
    if (u.bIsArmy()) {
      // Three bytes hold two bytes of text and the terminator, matching the size passed to
      // sColumnText.
      char cannon[3];
      char ironclad[3];
      iFormatText(second, SJ("大 砲 :%s  鉄甲船:%s"), u.sColumnText(20, cannon, 3), u.sColumnText(21, ironclad, 3));
    }
    if (current) {
      char time[32];
      vFormatProvisionTime(time, u.iProvisions(), u.iMonthlyProvisionNeed());
      iFormatText(third, SJ("残り兵糧:約%s"), time);
    }
    return;
  }
  iFormatText(first, "%s:%s", u.sKindName(), u.sMissionName());
  if (u.bIsDelegated()) {
    iFormatText(second, SJ("自動ｺﾏﾝﾄﾞ:%s自動"), u.sAutoWorkName());
  } else {
    iFormatText(second, "    :%s", u.sLocationName());
  }
  if (u.bIsWorking() && current && u.iMission() != kMissionWithoutMonths) {
    iFormatText(third, SJ("残り月数:%2dカ月"), u.iMonthsToFinish());
  }
}

int32_t MUnitInfoWindow::iDrawSelf() {
  // Stays in scope for the whole function, so the hold spans all of the drawing.
  MHeldScreenUpdates hold;
  MWindow::iDrawSelf();
  vForgetLostUnit();
  gDrawContext.vSetTextColours(kInk, 0, RASTER_TRANSPARENT);
  if (bInUse(leader)) {
    int32_t nameColour = kInk;
    // A unit that cannot act gets the mark and the alarm colour; one with at least one spent
    // section gets the colour alone.
    if (unit->bCannotAct()) {
      vDrawMarkFrame(167, 31);
      gGrpMgr.iDrawPicture(kCannotActPicture, 168, 32, RASTER_COPY, 0, 0);
      nameColour = kAlarm;
    } else if (bInUse(unit) && bAnySectionSpent(*unit)) {
      nameColour = kAlarm;
    }
    gDrawContext.vSetTextColours(nameColour, 0, RASTER_TRANSPARENT);
    gDrawContext.textPos = MPoint(56, 32);
    gDrawContext.vPrintf("%s", leader->sFullName());
    gDrawContext.vSetTextColours(kInk, 0, RASTER_TRANSPARENT);
  }
  char first[64];
  char second[64];
  char third[64];
  vDescribe(first, second, third);
  gDrawContext.textPos = MPoint(8, 56);
  gDrawContext.vPrintf("%s", first);
  if (bInUse(unit) && !unit->bIsFighting()) {
    gDrawContext.vSetTextColours(kAlarm, 0, RASTER_TRANSPARENT);
    // Printed without a new position, so it follows the first line's text directly.
    gDrawContext.vPrintf(" %s", unit->bIsWorking() ? SJ("作業中") : "");
    gDrawContext.vSetTextColours(kInk, 0, RASTER_TRANSPARENT);
  }
  gDrawContext.textPos = MPoint(8, 80);
  gDrawContext.vPrintf("%s", second);
  if (third[0] != '\0') {
    gDrawContext.textPos = MPoint(8, 104);
    gDrawContext.vPrintf("%s", third);
  }
  iSetHelpContext(kHelpContext);
  return 0;
}

void MUnitInfoWindow::vResetForTest() {
  // The handles are cleared after vDestroy, since closing a shown panel still needs the unit for
  // its map cell.
  vDestroy();
  house = MHouseHandle();
  unit = MUnitHandle();
  leader = MCommanderHandle();
  homeCastle = MCastleHandle();
  follow = 1;
  commanderOpened = 0;
}
