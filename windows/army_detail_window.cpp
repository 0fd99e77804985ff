/*
 * Shows one unit's army and lets the player move its sections about the 3 x 3 formation. A caller
 * gives the unit with vSetUnit and then calls vOpen, which does nothing while no unit is set.
 * iDrawSelf reads soldiers, cells and provisions from the unit at each drawing, so a change shows
 * after a redraw. A click that is no button's reaches vTrackPointer, which follows the drag in a
 * loop of its own, hands the cell under the pointer to vDropSection and redraws. Closing also
 * closes the commander and castle detail windows.
 */
#include "windows/army_detail_window.h"

#include <algorithm>
#include <memory>
#include <new>

#include "battle/field/battle_manager.h"
#include "people/commander.h"
#include "platform/component.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/grpmgr.h"
#include "ui/image_pack.h"
#include "ui/saved_screen.h"
#include "ui/ui_hooks.h"
#include "ui/waits.h"
#include "units/unit.h"
#include "windows/castle_detail_window.h"
#include "windows/commander_info_window.h"
#include "windows/unit_info_window.h"  // the provisions' months
#include "ui/help_context.h"
#include "world/world.h"

MArmyDetailWindow gArmyDetailWindow;

namespace {

constexpr uint32_t kArmyDetailStyle = 0x1111;
constexpr int32_t kArmyDetailWidth = 256;
constexpr int32_t kArmyDetailHeight = 224;
constexpr int32_t kHelpContext = 5090;
constexpr int32_t kInk = 16;
constexpr int32_t kAlarm = 18;
constexpr int32_t kCloseButtonPicture = 151;
constexpr int32_t kCommanderPicture = 162;
constexpr int32_t kGridPicture = 370;
constexpr int32_t kGridPictureX = 120;
constexpr int32_t kSpentPicture = 2498;
// The dragged section's picture and the screen under it fit in this square.
constexpr int32_t kDragSide = 96;

// The section pictures by troop type (foot, cavalry, guns, mounted guns): two per
// section, the second while it is lifted.
int32_t iSectionPicture(int32_t troopType, int32_t section, bool lifted) {
  static constexpr int32_t kBase[] = {372, 382, 402, 392};
  // A troop type outside 0..3 takes the nearest end of the table instead of reading past it.
  const int32_t type = std::clamp(troopType, 0, 3);
  // Cavalry (1), section 2, lifted: 382 + 2 * 2 + 1 = 387.
  return kBase[type] + 2 * section + (lifted ? 1 : 0);
}

// The drag cursor for a scope; the arrow comes back however the drag ends.
class MDragCursorScope {
 public:
  MDragCursorScope() { vShowCursor(UI_CURSOR_DRAG); }
  ~MDragCursorScope() { vShowCursor(UI_CURSOR_ARROW); }
  MDragCursorScope(const MDragCursorScope&) = delete;
  MDragCursorScope& operator=(const MDragCursorScope&) = delete;
};

bool bInUse(const MCommanderHandle& p) { return !p.bIsNone() && p->bIsValid(); }

}  // namespace

// --- Creation, opening, closing -------------------------------------------------------------------

void MArmyDetailWindow::vCreate() {
  MWindow::vCreate(0, 32, kArmyDetailWidth, kArmyDetailHeight, 0, kArmyDetailStyle, SJ("軍勢詳細情報"),
                   kArmyDetailWindowId);
  // A newly created window holds no unit, so vOpen returns at once until vSetUnit has been called.
  vClear();
  commanderButton.idWord = ARMYDETAIL_COMMANDER;
  commanderButton.rect = MRect(8, 28, 48, 24);
  commanderButton.picture = kCommanderPicture;
  commanderButton.margin = 16;
  commanderButton.vSetShown(true);
  if (okButton) okButton->picture = kCloseButtonPicture;
  iCentreOnScreen(this);
}

void MArmyDetailWindow::vDestroy() {
  vClose();
  MWindow::vDestroy();
}

// The leader and home castle are copied here once; if the unit's leader changes later, the window
// keeps the old one until this is called again.
void MArmyDetailWindow::vSetUnit(const MUnitHandle& given) {
  unit = given;
  leader = given->pLeader();
  homeCastle = given->pHomeCastle();
}

void MArmyDetailWindow::vClear() {
  unit = MUnitHandle();
  leader = MCommanderHandle();
  homeCastle = MCastleHandle();
}

void MArmyDetailWindow::vOpen() {
  if (unit.bIsNone()) return;
  if (bShown()) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
    return;
  }
  // The flag keeps the button from being added twice; vClose takes the button off again and clears
  // it.
  if (!commanderButtonAdded) {
    vAddChild(&commanderButton);
    commanderButtonAdded = true;
  }
  MWindow::vOpen();
}

void MArmyDetailWindow::vClose() {
  // vDestroy comes through here for a window that isn't open too; it must not then close the
  // castle window, which may be open on its own account.
  if (!bShown()) return;
  MWindow::vClose();
  if (commanderButtonAdded) {
    vRemoveChild(&commanderButton);
    commanderButtonAdded = false;
  }
  if (gCommanderInfoWindow.bShown()) gCommanderInfoWindow.vClose();
  gCastleDetailWindow.vClose();
}

int32_t MArmyDetailWindow::iOnCommand(MEvent& event) {
  MWindow::iOnCommand(event);
  if (event.type != EVENT_LEFT_CLICK || event.code == kNoCommand) return 0;
  switch (event.code) {
    case ARMYDETAIL_COMMANDER:
      if (bInUse(leader)) {
        gCommanderInfoWindow.vSetCommander(leader, 0);
        gCommanderInfoWindow.vOpen();
      }
      break;
    case ARMYDETAIL_CLOSE:
    case WINDOW_COMMAND_OK:
      vClose();
      break;
    case WINDOW_COMMAND_DRAG:
      break;
    default:
      // Any other code counts as a press on the window's face. The call returns only when the
      // button is up, or at once if no section can be dragged from there.
      vTrackPointer(MPoint(event.x, event.y));
      break;
  }
  return 0;
}

bool MArmyDetailWindow::bOnRightButton(MEvent& event) {
  if (MWindow::bOnRightButton(event) && event.type != EVENT_NONE && bIsTopWindow()) vClose();
  vWaitButtonsUp();
  return false;
}

// --- The grid ---------------------------------------------------------------------------------------

MRect MArmyDetailWindow::pGridCellRect(int32_t cell) {
  if (cell < 0 || cell >= kFormationCells) return MRect();
  // Cells count upwards within a column while y grows downwards, hence 2 - cell % 3. Cell 5 is
  // column 1, top row: x = 132 + 32 = 164, y = 56 + 32 * 0 = 56.
  return MRect(kFormationX + kFormationCell * (cell / 3), kFormationY + kFormationCell * (2 - cell % 3), kFormationCell,
               kFormationCell);
}

// Each cell's rectangle is tested in turn: a point just left of or above the grid
// belongs to no cell, where dividing its offset would round it into the first.
int32_t MArmyDetailWindow::iGridCellAt(const MPoint& p) {
  for (int32_t cell = 0; cell < kFormationCells; ++cell) {
    if (bPointInRect(p, pGridCellRect(cell))) return cell;
  }
  return -1;
}

int32_t MArmyDetailWindow::iSectionInCell(int32_t cell) const {
  if (cell < 0 || cell >= kFormationCells) return -1;
  for (int32_t section = 0; section < kSectionCount; ++section) {
    // A section without soldiers still has a cell number, so it is passed over here and can't hide
    // a living one.
    if (unit->iSectionSoldiers(section) > 0 && unit->iSectionCell(section) == cell) return section;
  }
  return -1;
}

int32_t MArmyDetailWindow::iSectionAt(const MPoint& p) const { return iSectionInCell(iGridCellAt(p)); }

MRect MArmyDetailWindow::pSectionRectAt(const MPoint& p, int32_t& section) const {
  const int32_t cell = iGridCellAt(p);
  section = iSectionInCell(cell);
  return pGridCellRect(cell);
}

// The formation can be changed only for a valid unit of the house whose turn it is, and not while
// a battle is running.
bool MArmyDetailWindow::bTakesDrags() const {
  if (!unit->bIsValid() || gBattleManager.bIsActive()) return false;
  const MHouseHandle house = unit->pHouse();
  return !house.bIsNone() && house == gWorld.currentHouse;
}

void MArmyDetailWindow::vDropSection(int32_t section, int32_t to) {
  // The old cell is read before anything moves, as the section displaced goes there. Section 0
  // dragged from cell 4 to cell 7, where section 2 stands, leaves section 2 in cell 4 and section
  // 0 in cell 7.
  const int32_t from = unit->iSectionCell(section);
  if (to < 0 || to == from) return;
  for (int32_t other = 0; other < kSectionCount; ++other) {
    if (other == section || unit->iSectionSoldiers(other) <= 0 || unit->iSectionCell(other) != to) continue;
    unit->iSetSectionCell(other, from);
    break;
  }
  unit->iSetSectionCell(section, to);
}

void MArmyDetailWindow::vTrackPointer(const MPoint& start) {
  if (!bTakesDrags()) return;
  int32_t section = -1;
  const MRect cell = pSectionRectAt(start, section);
  if (section < 0) return;
  const int32_t lifted = iSectionPicture(unit->iSectionTroopType(section), section, true);
  const MPoint size = gWinFramePack.pEntrySize(lifted);
  // Where in the cell the section was gripped, so that the picture doesn't jump to the pointer. A
  // press at (170, 60) in cell 5 gives (6, 4); with the pointer at (200, 100) the picture's corner
  // is at (194, 96).
  const MPoint grab(start.x - cell.x, start.y - cell.y);

  // The last pointer position outlives the block below, whose end puts back the drawing state and
  // the arrow before the section is dropped.
  MPoint at = start;
  {
    // The screen under the picture; without it the pointer is followed all the same
    // and nothing is drawn.
    std::unique_ptr<uint8_t[]> store(new (std::nothrow) uint8_t[kDragSide * kDragSide]());
    MDrawingStateScope drawing;
    vSetDrawingOrigin();
    // Coordinates stay relative to the window, but the clip is the whole screen, so the picture
    // can be carried past the window's edge.
    gDrawContext.vSetClip(gDrawContext.screen);
    MDragCursorScope cursor;
    MSavedScreen under(store.get(), kDragSide);
    const bool drawn = store != nullptr && size.x > 0 && size.y > 0;
    const auto show = [&](const MPoint& corner) {
      if (!drawn) return;
      MHeldScreenUpdates hold;
      under.vSave(MRect(corner.x, corner.y, size.x, size.y));
      gWinFramePack.iDrawEntry(lifted, corner.x, corner.y, RASTER_TRANSPARENT, 0, 0);
    };
    show(cell.pPos());
    bool left = true;
    bool right = false;
    const auto read = [&] {
      int32_t x = 0;
      int32_t y = 0;
      gMouse.vReadState(x, y, left, right);
      // The mouse reading is brought to screen coordinates and then to the window's, the same ones
      // the grid rectangles use.
      at = MPoint(x + gMouseOrigin.x - origin.x, y + gMouseOrigin.y - origin.y);
    };
    MPoint shown = start;
    // Read once before the loop: if the button is already up, the loop is skipped and the drop
    // uses the present position.
    read();
    while (left) {
      if (at.x != shown.x || at.y != shown.y) {
        shown = at;
        MHeldScreenUpdates hold;
        // The old background must go back before show saves the new place; otherwise the saved
        // screen would contain the picture itself and leave a trail.
        under.vRestore();
        show(MPoint(at.x - grab.x, at.y - grab.y));
      }
      vIdleWait();
      read();
    }
    under.vRestore();
  }
  // The pointer decides the cell, not the picture's corner. Off the grid the cell is -1, which
  // vDropSection ignores, so the section stays where it was.
  vDropSection(section, iGridCellAt(at));
  MHeldScreenUpdates hold;
  if (bShown()) iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
}

// --- Drawing ----------------------------------------------------------------------------------------

void MArmyDetailWindow::vDrawFormation() const {
  gWinFramePack.iDrawEntry(kGridPicture, kGridPictureX, kFormationY, RASTER_COPY, 0, 0);
  for (int32_t section = 0; section < kSectionCount; ++section) {
    const int32_t cell = unit->iSectionCell(section);
    if (unit->iSectionSoldiers(section) <= 0 || cell < 0 || cell >= kFormationCells) continue;
    const MRect r = pGridCellRect(cell);
    gWinFramePack.iDrawEntry(iSectionPicture(unit->iSectionTroopType(section), section, false), r.x, r.y,
                             RASTER_TRANSPARENT, 0, 0);
    // Drawn after the section's own picture so that the mark lies on top of it.
    if (unit->bSectionSpent(section)) gGrpMgr.iDrawPicture(kSpentPicture, r.x, r.y, RASTER_TRANSPARENT, 0, 0);
  }
}

int32_t MArmyDetailWindow::iDrawSelf() {
  MWindow::iDrawSelf();
  vDrawFormation();
  const MUnit& u = *unit;
  gDrawContext.vSetTextColours(kInk, 0, RASTER_TRANSPARENT);
  gDrawContext.textPos = MPoint(64, 32);
  gDrawContext.vPrintf("%6s", leader->sFullName());
  if (u.bCannotAct()) gDrawContext.vPrintf("%s", SJ(" 行動不能"));
  static const char* const kNumerals[] = {"１", "２", "３", "４", "５"};
  for (int32_t section = 0; section < kSectionCount; ++section) {
    gDrawContext.textPos = MPoint(8, 56 + 20 * section);
    gDrawContext.vSetTextColours(u.bSectionSpent(section) ? kAlarm : kInk, 0, RASTER_TRANSPARENT);
    gDrawContext.vPrintf(SJ("第%s部隊"), SJ(kNumerals[section]));
    // Only the section's label takes the alarm colour; the soldier count is always in plain ink.
    gDrawContext.vSetTextColours(kInk, 0, RASTER_TRANSPARENT);
    gDrawContext.vPrintf("%5d", u.iSectionSoldiers(section));
  }
  const auto mark = [](bool on) { return on ? SJ("○") : SJ("×"); };
  gDrawContext.textPos = MPoint(8, 156);
  gDrawContext.vPrintf(SJ("大砲 %s"), mark(u.bHasCannon()));
  gDrawContext.textPos = MPoint(112, 156);
  gDrawContext.vPrintf(SJ("鉄甲船 %s"), mark(u.bHasIronclad()));
  gDrawContext.textPos = MPoint(8, 176);
  gDrawContext.vPrintf(SJ("兵糧 %4d"), u.iProvisions());
  char time[32];
  vFormatProvisionTime(time, u.iProvisions(), u.iMonthlyProvisionNeed());
  gDrawContext.textPos = MPoint(112, 176);
  gDrawContext.vPrintf("%s", time);
  iSetHelpContext(kHelpContext);
  return 0;
}

void MArmyDetailWindow::vResetForTest() {
  vDestroy();
  vClear();
}
