/*
 * Turns a unit's command menu into buttons, and the clicks on them into a chosen command with a
 * target. vSetUnit fills the menu and clears the last choice, vOpen lays out the buttons, and
 * iOnCommand sends a click either to a button or to the diagram of five cells. The mode word
 * decides what the diagram does: facing mode turns the unit, target mode offers the cells that
 * pass the chosen command's test. iTargetMark makes that decision for drawing and clicking alike,
 * so a cell reacts just where it shows a mark. The outcome waits in fields for iPickedTarget, and
 * vSetUnit wipes it.
 */
#include "windows/command_input_window.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "map/hex_map.h"
#include "map/hover_tip.h"
#include "map/map_geometry.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/desktop.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/help_context.h"
#include "ui/image_pack.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/ui_hooks.h"
#include "ui/waits.h"
#include "units/unit.h"
#include "units/unit_commands.h"
#include "units/unit_front_end.h"
#include "windows/unit_detail_window.h"
#include "world/game_state.h"
#include "world/world.h"

MCommandInputWindow gCommandInputWindow;

namespace {

constexpr uint32_t kCommandInputStyle = 0x1011;
// The size at creation is provisional: vOpen replaces it with kWindowWidth and a height that
// depends on the number of button rows.
constexpr int32_t kCreateWidth = 192;
constexpr int32_t kCreateHeight = 80;
constexpr int32_t kWindowWidth = 160;
constexpr int32_t kHeightBesideButtons = 136;
constexpr int32_t kButtonWidth = 48;
constexpr int32_t kButtonHeight = 24;
constexpr int32_t kButtonsLeft = 8;
constexpr int32_t kButtonsTop = 96;
// One past the last slot code, 44, so a toggle button without a command matches no command id and
// falls outside the range iOnCommand accepts.
constexpr int32_t kUnusedSlotId = 45;
// The diagram box and its cells.
const MRect kDiagramBox(16, 32, 128, 80);
constexpr int32_t kCellWidth = 64;
constexpr int32_t kCellHeight = 32;
constexpr int32_t kCentre = 4;
constexpr int32_t kBoxColour = 210;
constexpr int32_t kBoxLight = 16;
constexpr int32_t kBoxShadow = 23;
constexpr int32_t kTileForeground = 23;
constexpr int32_t kTileBackground = 16;
constexpr int32_t kPalacePicture = 24;
constexpr int32_t kIkkoWarning = 21076;
constexpr int32_t kHoverTextKind = 5;
constexpr int32_t kHoverTextNumber = 31;
// The castle of the historical rebuilding and the events that show it rebuilt.
constexpr int32_t kRebuiltCastleId = 30;
// Both bits must be set, which makes the mask 0x4008; either event alone does not change the
// picture.
constexpr uint32_t kRebuiltEvents = 0x0008 | 0x4000;
constexpr int32_t kTipCapacity = 96;

// Help contexts by unit kind.
constexpr int32_t kKindHelp[10] = {3740, 3780, 3830, 3860, 3900, 3950, 4270, 4470, 4030, 4480};

// Commands from COMMAND_DELEGATE to COMMAND_END get plain buttons; the rest get toggle buttons,
// whose pressed state vSelectCommand reads.
bool bToggleCommand(int32_t command) { return command < COMMAND_DELEGATE || command > COMMAND_END; }

void vTile(int32_t n, int32_t x, int32_t y) {
  if (n < 0 || n >= kMapTileCount) return;
  gMapTilePack.iDrawEntry(n, x, y, RASTER_TRANSPARENT, kTileForeground, kTileBackground);
}

// A negative number draws nothing, so callers can pass -1 for "no badge" without a test of their
// own.
void vFramePicture(int32_t n, int32_t x, int32_t y) {
  if (n < 0) return;
  gWinFramePack.iDrawEntry(n, x, y, RASTER_TRANSPARENT, kTileForeground, kTileBackground);
}

// Ranks units for pPreferWorkUnit: the higher number wins the cell. 0 means none of these kinds.
int32_t iWorkRank(const MUnit& u) {
  if (u.bIsArmyOrNavy()) return 5;
  if (u.bIsTransport()) return 4;
  if (u.bIsFarming()) return 3;
  if (u.bIsCommerce()) return 2;
  if (u.bIsBuilding()) return 1;
  return 0;
}

int32_t iAgentRank(const MUnit& u) {
  if (u.bIsEnvoy()) return 4;
  if (u.bIsSpy()) return 3;
  if (u.bIsNinja()) return 2;
  if (u.bIsMover()) return 1;
  return 0;
}

bool bFieldKind(const MUnit& u) { return u.bIsValid() && !u.bIsAgentKind(); }

}  // namespace

// --- Life cycle ----------------------------------------------------------------------------------

void MCommandInputWindow::vCreate() {
  count = 0;
  commands.fill(-1);
  pictures.fill(-1);
  MWindow::vCreate(0, 0, kCreateWidth, kCreateHeight, 0, kCommandInputStyle, SJ("コマンド入力"),
                   kCommandInputWindowId);
  hovered = -1;
  iCentreOnScreen(this);
}

void MCommandInputWindow::vDestroy() {
  vClose();
  MWindow::vDestroy();
}

// Turning is open to a valid fighting unit whose leader has not acted yet. vSetUnit and
// vSelectCommand both ask this before they set the facing mode.
bool MCommandInputWindow::bMayFace() const { return unit->bIsValid() && unit->bIsFighting() && !unit->bLeaderHasActed(); }

// Prepares the window for a unit and must come before vOpen. Clearing the choice, the targets and
// the posted result here keeps an earlier unit's outcome from being read as this one's. An invalid
// unit leaves an empty menu. The buttons are not touched: vOpen builds them, and only while the
// window is hidden.
void MCommandInputWindow::vSetUnit(const MUnitHandle& given) {
  unit = given;
  targetCommander = MCommanderHandle();
  targetCastle = MCastleHandle();
  chosen = 0xFFFF;
  posted = kNoModalResult;
  commands.fill(-1);
  pictures.fill(-1);
  count = 0;
  if (unit->bIsValid()) {
    uint16_t list[kUnitCommandCount];
    uint32_t art[kUnitCommandCount];
    const int32_t n = unit->iBuildCommandMenu(list, art);
    for (int32_t i = 0; i < n && i < kUnitCommandCount; ++i) {
      commands[static_cast<size_t>(i)] = static_cast<int16_t>(list[i]);
      pictures[static_cast<size_t>(i)] = static_cast<int32_t>(art[i]);
    }
    count = static_cast<uint16_t>(n < 0 ? 0 : n);
  }
  modes = bMayFace() ? INPUTMODE_FACING : 0;
  hovered = -1;
}

// Lays the menu out in rows of three. rowsHeight grows before the position is worked out, so the
// first row lies at 96 + 24 = 120. Entry 4 opens no new row: with rowsHeight 48 it goes to x = 8 +
// 48 * 1 = 56 and y = 96 + 48 = 144.
void MCommandInputWindow::vBuildButtons() {
  vRemoveButtons();
  rowsHeight = 0;
  size_t plain = 0;
  for (size_t slot = 0; slot < toggleButtons.size(); ++slot) {
    toggleButtons[slot].idWord = kUnusedSlotId;
    toggleButtons[slot].state = BUTTON_SHOWN;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (i % 3 == 0) rowsHeight += kButtonHeight;
    const int32_t command = commands[static_cast<size_t>(i)];
    const MRect where(kButtonsLeft + kButtonWidth * (i % 3), kButtonsTop + rowsHeight, kButtonWidth, kButtonHeight);
    MIconButton* button = nullptr;
    if (!bToggleCommand(command)) {
      // With the plain buttons used up the entry is skipped, but its place in the grid stays empty
      // because positions follow the menu index.
      if (plain >= plainButtons.size()) continue;
      button = &plainButtons[plain];
      button->frameStyle = 18;
      plainAdded[plain++] = true;
    } else {
      if (static_cast<size_t>(i) >= toggleButtons.size()) continue;
      // Toggle buttons are taken by menu index and plain ones in order of use, so toggle slots can
      // have gaps. The added flags tell which slots are live.
      button = &toggleButtons[static_cast<size_t>(i)];
      toggleAdded[static_cast<size_t>(i)] = true;
    }
    button->idWord = static_cast<uint32_t>(command);
    button->rect = where;
    button->picture = pictures[static_cast<size_t>(i)];
    button->margin = 16;
    button->state = BUTTON_SHOWN;
    vAddChild(button);
  }
}

// The buttons are members of this window and not allocated, so they are only unlinked from the
// child list. The flags make a repeated call harmless and keep buttons that were never added out
// of vRemoveChild.
void MCommandInputWindow::vRemoveButtons() {
  for (size_t i = 0; i < plainButtons.size(); ++i) {
    if (plainAdded[i]) vRemoveChild(&plainButtons[i]);
    plainAdded[i] = false;
  }
  for (size_t i = 0; i < toggleButtons.size(); ++i) {
    if (toggleAdded[i]) vRemoveChild(&toggleButtons[i]);
    toggleAdded[i] = false;
  }
}

void MCommandInputWindow::vOpen() {
  if (unit.bIsNone()) return;
  if (bShown()) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
    return;
  }
  // The buttons come first because they set rowsHeight, on which the height depends. Two rows give
  // 48 + 136 = 184, and the last row ends at 168.
  vBuildButtons();
  rect.w = kWindowWidth;
  rect.h = rowsHeight + kHeightBesideButtons;
  MWindow::vOpen();
}

void MCommandInputWindow::vClose() {
  if (!bShown()) return;
  gHoverTip.vHide();
  MWindow::vClose();
  vRemoveButtons();
  // Ends the modal wait even when the window closes without a posted result.
  gModalDone = 1;
}

int32_t MCommandInputWindow::iPickedTarget(MCommanderHandle& person, MCastleHandle& castle, uint16_t& command) {
  person = targetCommander;
  castle = targetCastle;
  command = chosen;
  return posted;
}

void MCommandInputWindow::vPost(int32_t result) {
  posted = result;
  vEndModal(result);
}

// --- Commands and clicks -------------------------------------------------------------------------

int32_t MCommandInputWindow::iOnCommand(MEvent& event) {
  if (event.type != EVENT_LEFT_CLICK) return 0;
  if (event.code >= 0 && event.code < kCommandInputSlots) {
    vSelectCommand(event.code);
    vDispatch();
    return 0;
  }
  iPickTarget(MPoint(event.x, event.y));
  return 0;
}

// Expects the clicked toggle to have changed its pressed bit already, since nothing here sets it.
// All other toggles are released. If the clicked one is still pressed, its command waits for a
// target; if the click released it, the choice is dropped and facing mode returns where bMayFace
// allows. A plain command also releases the toggles but is kept as the choice.
void MCommandInputWindow::vSelectCommand(int32_t id) {
  bool anyPressed = false;
  for (size_t i = 0; i < toggleButtons.size(); ++i) {
    MToggleIconButton& b = toggleButtons[i];
    if (!toggleAdded[i]) continue;
    if (static_cast<int32_t>(b.idWord) != id) b.state &= ~BUTTON_PRESSED;
    if ((b.state & BUTTON_PRESSED) != 0) anyPressed = true;
  }
  if (anyPressed) {
    modes = static_cast<uint16_t>((modes & ~INPUTMODE_FACING) | INPUTMODE_TARGET);
    chosen = static_cast<uint16_t>(id);
  } else {
    chosen = id >= COMMAND_DELEGATE && id <= COMMAND_END ? static_cast<uint16_t>(id) : 0xFFFF;
    modes = static_cast<uint16_t>(modes & ~INPUTMODE_TARGET);
    if (bMayFace()) modes |= INPUTMODE_FACING;
  }
  iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
}

// Commands that need no target end the modal wait at once. They all post COMMAND_END as the
// result, so the caller has to read the actual command from chosen. COMMAND_DETAILS opens another
// window and posts nothing, and the remaining commands wait for a click on the diagram.
void MCommandInputWindow::vDispatch() {
  const int32_t c = chosen == 0xFFFF ? -1 : chosen;
  const bool postsAtOnce = c == COMMAND_OCCUPY || (c >= COMMAND_RECLAIM && c <= COMMAND_BUILD_CHURCH) ||
                           (c >= COMMAND_LAND && c <= COMMAND_DELEGATE) || c == COMMAND_CANCEL || c == COMMAND_END;
  if (postsAtOnce) {
    vPost(COMMAND_END);
    targetCommander = MCommanderHandle();
    targetCastle = MCastleHandle();
  } else if (c == COMMAND_DETAILS) {
    vShowArmyOfCommander(unit);
  }
}

bool MCommandInputWindow::bOnRightButton(MEvent& event) {
  // A click the base passed on to the map (its type cleared) is not this window's.
  if (MWindow::bOnRightButton(event) && event.type != EVENT_NONE && bIsTopWindow()) {
    // Cancelling posts no result; COMMAND_CANCEL in chosen is what tells it apart from a window
    // that is still undecided.
    vPost(kNoModalResult);
    chosen = COMMAND_CANCEL;
    targetCommander = MCommanderHandle();
    targetCastle = MCastleHandle();
  }
  vWaitButtonsUp();
  return false;
}

// --- The diagram ----------------------------------------------------------------------------------

MPoint MCommandInputWindow::pDiagramCell(int32_t direction) {
  switch (direction) {
    case DIR_UP_RIGHT: return MPoint(80, 32);
    case DIR_UP_LEFT: return MPoint(16, 32);
    case DIR_DOWN_LEFT: return MPoint(16, 64);
    case DIR_DOWN_RIGHT: return MPoint(80, 64);
    default: return MPoint(48, 48);
  }
}

// The comparison is strict, so neighbouring diamonds never share a point and their common edge
// belongs to no cell. Point (100, 60) is 20 + 2 * 4 = 28 from the centre cell's middle (80, 64)
// and gives 4; point (96, 56) is 16 + 2 * 8 = 32 away, on the edge, and gives -1.
int32_t MCommandInputWindow::iHitTestTarget(const MPoint& point) {
  if (!bPointInRect(point, kDiagramBox)) return -1;
  // Each cell is a diamond inside its 64 x 32 box: the points whose distance from
  // its centre, with the height counted twice, is within half the width.
  for (int32_t d : {kCentre, 0, 1, 2, 3}) {
    const MPoint corner = pDiagramCell(d);
    const int32_t dx = std::abs(point.x - (corner.x + kCellWidth / 2));
    const int32_t dy = std::abs(point.y - (corner.y + kCellHeight / 2));
    if (dx + 2 * dy < kCellWidth / 2) return d;
  }
  return -1;
}

// The returned cell may be used only when onMap is true, as the step can lead off the map. The
// centre is the unit's own cell and needs no step.
MPoint MCommandInputWindow::pCellOfDirection(int32_t direction, bool& onMap) const {
  MPoint cell = unit->ptPosition();
  onMap = true;
  if (direction == kCentre) return cell;
  onMap = bStepCell(cell, direction);
  return cell;
}

// Command 24 is foreign, for example, and 10 is own. Numbers outside the listed ranges, -1 for no
// choice among them, also count as own.
int32_t MCommandInputWindow::iTargetClass(int32_t command) {
  if ((command >= 0 && command <= 2) || (command >= 16 && command <= 22) || (command >= 30 && command <= 37)) {
    return TARGETCLASS_ENEMY;
  }
  if (command >= 23 && command <= 29) return TARGETCLASS_FOREIGN;
  return TARGETCLASS_OWN;
}

// In facing mode only the four neighbours get a mark: direction 2 gives 19 + 2 = 21, the unit's
// own cell -1. Otherwise the chosen command's own test decides, tried first on the leader of the
// unit found there and then on the castle.
int32_t MCommandInputWindow::iTargetMark(const MPoint& cell) const {
  if (!unit->bIsValid()) return -1;
  if ((modes & INPUTMODE_FACING) != 0) {
    if (!unit->bIsFighting()) return -1;
    for (int32_t d = 0; d < 4; ++d) {
      MPoint next = unit->ptPosition();
      if (bStepCell(next, d) && next == cell) return kFacingMarkFirst + d;
    }
    return -1;
  }
  const int32_t c = chosen == 0xFFFF ? -1 : chosen;
  if (c < 0 || c >= kUnitCommandCount) return -1;
  // The palace is settled before units and castles: it takes the commands from COMMAND_OFFER to
  // COMMAND_LIFT_ENEMY and refuses the others without running their test.
  if (cell == gPalacePoint) return c >= COMMAND_OFFER && c <= COMMAND_LIFT_ENEMY ? kMarkEnvoy : -1;
  const MCommandTest test = gCommandTests[c];
  const MUnitHandle target = pUnitOnCell(cell, iTargetClass(c));
  const MCommanderHandle leader = target->bIsValid() ? target->pLeader() : MCommanderHandle();
  // A unit led by the acting unit's own leader is refused too, so a command cannot be aimed at the
  // unit that gives it.
  const bool unitRefused = !target->bIsValid() || leader == unit->pLeader() ||
                           !test(*unit, COMMAND_MODE_INPUT, leader, MCastleHandle());
  if (unitRefused) {
    // These three commands address a commander only, so a castle cannot stand in for a refused
    // unit.
    if (c == COMMAND_DISRUPT || c == COMMAND_PERSUADE || c == COMMAND_WIN_OVER) return -1;
    const MCastleHandle castle = gHexMap.pCastleOnCell(cell);
    const bool castlePasses = bInUse(castle) && bInUse(unit->pLeader()) &&
                              test(*unit, COMMAND_MODE_INPUT, MCommanderHandle(), castle);
    if (!castlePasses) return -1;
  }
  if (c == COMMAND_ATTACK || c == COMMAND_FLOOD_ATTACK) return kMarkAttack;
  if (c == COMMAND_SUPPLY) return kMarkSupply;
  if (c >= COMMAND_BETRAY && c <= COMMAND_SCHEME) return kMarkPlot;
  if ((c >= COMMAND_ALLIANCE && c <= COMMAND_PERSUADE) || c == COMMAND_WIN_OVER) return kMarkEnvoy;
  return -1;
}

MCommanderHandle MCommandInputWindow::pTargetLeaderAt(const MPoint& cell) const {
  const int32_t c = chosen == 0xFFFF ? -1 : chosen;
  const MUnitHandle target = pUnitOnCell(cell, iTargetClass(c));
  return target->bIsValid() ? target->pLeader() : MCommanderHandle();
}

MCastleHandle MCommandInputWindow::pTargetCastleAt(const MPoint& cell) {
  return gHexMap.bIsCastleTerrain(cell) ? gHexMap.pCastleOnCell(cell) : MCastleHandle();
}

// Returns 1 when the click settled something and 0 when the window goes on waiting. The mark is
// worked out anew from the clicked cell, so clicks on unmarked cells do nothing.
int32_t MCommandInputWindow::iPickTarget(const MPoint& point) {
  const int32_t d = iHitTestTarget(point);
  if (d < 0 || !unit->bIsValid()) return 0;
  bool onMap = true;
  const MPoint cell = pCellOfDirection(d, onMap);
  if (!onMap) return 0;
  const int32_t mark = iTargetMark(cell);
  if (mark >= kFacingMarkFirst && mark < kFacingMarkFirst + 4) {
    // A turn takes effect at once. It ends the wait through gModalDone without vPost, so posted
    // keeps its value and kInputCodeMove in chosen is the only sign of it.
    unit->bSetFacing(mark - kFacingMarkFirst);
    chosen = kInputCodeMove;
    gModalDone = 1;
    return 1;
  }
  if (mark < kMarkAttack || mark > kMarkEnvoy) return 0;
  targetCommander = pTargetLeaderAt(cell);
  targetCastle = pTargetCastleAt(cell);
  // This attack is answered with a warning and not posted; the window stays open for another
  // target.
  if (mark == kMarkAttack && bInUse(targetCommander) && gWorld.currentHouse->pHead()->bOfLineage37() &&
      targetCommander->bIsIkko()) {
    vWarningMessage(sMessageText(kIkkoWarning, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    targetCommander = MCommanderHandle();
    return 0;
  }
  vPost(chosen);
  return 1;
}

// --- Which unit on a cell ------------------------------------------------------------------------

MUnitHandle MCommandInputWindow::pUnitOnCell(const MPoint& cell, int32_t targetClass) const {
  if (!bCellInside(cell.x, cell.y) || !gHexMap.bHasUnit(cell)) return MUnitHandle();
  if (targetClass == TARGETCLASS_OWN && unit->bIsValid() && unit->ptPosition() == cell && unit->bHouseIsPlayer()) {
    return unit;
  }
  const MHouseHandle house = unit->bIsValid() ? unit->pHouse() : MHouseHandle();
  MUnitHandle held;
  auto compete = [&](const MUnitHandle& fresh) {
    if (held.bIsNone()) {
      held = fresh;
    } else if (held != fresh) {
      held = pPreferUnit(fresh, held);
    }
  };
  for (MUnit& other : gUnits) {
    if (!other.bIsValid() || other.ptPosition() != cell) continue;
    const MUnitHandle fresh(other);
    if (targetClass == TARGETCLASS_ENEMY || targetClass == TARGETCLASS_FOREIGN) {
      if (bFieldKind(other) && other.bEnemyOfHouse(house)) {
        if (held.bIsNone()) return fresh;
        if (held != fresh) held = pPreferUnit(fresh, held);
      }
    }
    if (targetClass == TARGETCLASS_OWN && other.bHouseIsPlayer() && other.bOfHouse(house)) compete(fresh);
    if (targetClass == TARGETCLASS_FOREIGN && bFieldKind(other) && other.bFriendOfHouse(house) &&
        !other.bOfHouse(house)) {
      compete(fresh);
    }
  }
  return held;
}

// Settles by owner first: a player's unit beats any other, and between two player houses the
// acting unit's house wins. Only equal owners are compared by kind, field work before agents. The
// result can be the none handle when neither unit has a rank that counts.
MUnitHandle MCommandInputWindow::pPreferUnit(const MUnitHandle& fresh, const MUnitHandle& held) const {
  const bool freshPlayer = fresh->bHouseIsPlayer();
  const bool heldPlayer = held->bHouseIsPlayer();
  if (freshPlayer != heldPlayer) return freshPlayer ? fresh : held;
  if (!freshPlayer) return pPreferWorkUnit(fresh, held);
  auto workThenAgent = [&] {
    const MUnitHandle work = pPreferWorkUnit(fresh, held);
    return work.bIsNone() ? pPreferAgentUnit(fresh, held) : work;
  };
  const MHouseHandle house = unit->bIsValid() ? unit->pHouse() : MHouseHandle();
  if (!bInUse(house)) return workThenAgent();
  if (fresh->bOfHouse(house)) return held->bOfHouse(house) ? workThenAgent() : fresh;
  return held->bOfHouse(house) ? held : pPreferAgentUnit(fresh, held);
}

// A field unit beats an agent, and a fresh army or navy always wins. Otherwise the rank decides
// and a tie goes to the fresh unit: a fresh transport (4) loses to a held army (5). Two agents
// give the none handle, on which pPreferUnit may turn to pPreferAgentUnit.
MUnitHandle MCommandInputWindow::pPreferWorkUnit(const MUnitHandle& fresh, const MUnitHandle& held) {
  if (bFieldKind(*fresh)) {
    if (held->bIsAgentKind() || fresh->bIsArmyOrNavy()) return fresh;
    return iWorkRank(*fresh) >= iWorkRank(*held) ? fresh : held;
  }
  return bFieldKind(*held) ? held : MUnitHandle();
}

// A tie goes to the fresh unit, so a fresh envoy (4) replaces a held ninja (2) or another envoy.
// Two units without an agent rank give the none handle.
MUnitHandle MCommandInputWindow::pPreferAgentUnit(const MUnitHandle& fresh, const MUnitHandle& held) {
  const int32_t freshRank = iAgentRank(*fresh);
  const int32_t heldRank = iAgentRank(*held);
  if (freshRank == 0 && heldRank == 0) return MUnitHandle();
  return freshRank >= heldRank ? fresh : held;
}

// --- Drawing, idle and tips ----------------------------------------------------------------------

MUnitHandle MCommandInputWindow::pShownUnitAt(const MPoint& cell, bool centre) const {
  if ((modes & INPUTMODE_FACING) != 0) return centre ? pUnitOnCell(cell, TARGETCLASS_OWN) : MUnitHandle();
  if ((modes & INPUTMODE_TARGET) != 0 && chosen < kUnitCommandCount) {
    const MUnitHandle addressed = pUnitOnCell(cell, iTargetClass(chosen));
    if (addressed->bIsValid()) return addressed;
  }
  return pUnitOnCell(cell, TARGETCLASS_OWN);
}

// The edges use the shadow colour set last for the lower and right border. They meet at the cells'
// tips: (left + 64, top + 16) is window point (80, 48), the upper tip of the centre diamond.
void MCommandInputWindow::vDrawDiagram() {
  const int32_t left = kDiagramBox.x;
  const int32_t top = kDiagramBox.y;
  const int32_t right = kDiagramBox.x + kDiagramBox.w - 1;
  const int32_t bottom = kDiagramBox.y + kDiagramBox.h - 1;
  vSetLineColours(RASTER_COPY, kBoxColour, kBoxColour);
  gDrawContext.vBox(left, top, right, bottom, BOX_FILLED);
  vSetLineColours(RASTER_COPY, kBoxLight, kBoxLight);
  gDrawContext.vSolidLine(MPoint(left, top), MPoint(right, top));
  gDrawContext.vSolidLine(MPoint(left, top), MPoint(left, bottom));
  vSetLineColours(RASTER_COPY, kBoxShadow, kBoxShadow);
  gDrawContext.vSolidLine(MPoint(left, bottom), MPoint(right, bottom));
  gDrawContext.vSolidLine(MPoint(right, top), MPoint(right, bottom));
  // The diamonds' edges: lines of slope one half through the cell corners.
  gDrawContext.vSolidLine(MPoint(left, top + 48), MPoint(left + 64, top + 16));
  gDrawContext.vSolidLine(MPoint(left + 64, top + 16), MPoint(left + 96, top));
  gDrawContext.vSolidLine(MPoint(left, top + 16), MPoint(left + 128, top + 80));
  gDrawContext.vSolidLine(MPoint(left + 32, top), MPoint(left + 128, top + 48));
  gDrawContext.vSolidLine(MPoint(left, top + 80), MPoint(left + 128, top + 16));
  gDrawContext.vSolidLine(MPoint(left + 64, top + 80), MPoint(left + 128, top + 48));
  gDrawContext.vSolidLine(MPoint(left, top + 16), MPoint(left + 32, top));
}

int32_t MCommandInputWindow::iDrawSelf() {
  MHeldScreenUpdates held;
  MWindow::iDrawSelf();
  if (!unit->bIsValid()) return 0;
  vDrawDiagram();
  bool anyMark = false;
  const MHouseHandle turnHouse = gWorld.currentHouse;
  // The centre comes last because the 64 x 32 pictures overlap, and the acting unit's cell must
  // lie on top of its neighbours.
  for (int32_t d : {0, 1, 2, 3, kCentre}) {
    bool onMap = true;
    const MPoint cell = pCellOfDirection(d, onMap);
    if (!onMap) continue;
    const MPoint at = pDiagramCell(d);
    if (gHexMap.bHasUnit(cell)) {
      const MUnitHandle shown = pShownUnitAt(cell, d == kCentre);
      if (shown->bIsValid()) {
        int32_t facing = shown->iFacing();
        // While a neighbour is hovered, the acting unit is drawn as if already turned to it.
        // Pictures lie two apart per direction, so facing 3 uses base + 6.
        if (shown == unit && hovered >= 0 && hovered <= 3) facing = hovered;
        const int32_t base = gMapWindow.iUnitPicture(shown);
        if (base >= 0) vTile(base + 2 * facing, at.x, at.y);
        int32_t badge = -1;
        // The first match sets the badge: unable to act, then delegation through the home castle,
        // then delegation of the unit itself, then merely having acted. Within both delegated
        // pairs the higher number means the leader has acted.
        if (shown->bCannotAct()) {
          badge = 58;
        } else if (shown->bHouseIsPlayer() && shown->pHouse() == turnHouse) {
          const MCastleHandle home = shown->pHomeCastle();
          const bool acted = shown->bLeaderHasActed();
          if (home->bIsValid() && home->pOwner() == turnHouse && home->bDelegated()) {
            badge = acted ? 57 : 56;
          } else if (shown->bIsDelegated()) {
            badge = acted ? 55 : 54;
          } else if (acted) {
            badge = 53;
          }
        }
        vFramePicture(badge, at.x + 36, at.y + 28);
      }
    } else if (gHexMap.bIsCastleTerrain(cell)) {
      const MCastleHandle castle = gHexMap.pCastleOnCell(cell);
      int32_t picture = 103;
      if (castle->iId() == kRebuiltCastleId && (gGameState.iEventBits() & kRebuiltEvents) == kRebuiltEvents) {
        picture = 104;
      } else if (castle->iScale() >= 1 && castle->iScale() <= 3) {
        picture = 101;
      } else if (castle->iScale() >= 4 && castle->iScale() <= 6) {
        picture = 102;
      }
      vTile(picture, at.x, at.y);
    }
    if (cell == gPalacePoint) vFramePicture(kPalacePicture, at.x, at.y);
    const int32_t mark = iTargetMark(cell);
    if (mark >= 0) {
      vFramePicture(mark, at.x, at.y + 16);
      anyMark = true;
    }
  }
  if (anyMark) {
    vSetCommandHelp();
  } else {
    const int32_t kind = unit->iKind();
    if (kind >= 0 && kind < static_cast<int32_t>(std::size(kKindHelp))) iSetHelpContext(kKindHelp[kind]);
  }
  return 0;
}

// Sets a help page for the pair of unit kind and chosen command; without a match the context stays
// as it was. The tables are indexed from the first command of their range, so COMMAND_ALLIANCE + 2
// gives 4070, and their order must follow the command numbers.
void MCommandInputWindow::vSetCommandHelp() const {
  const int32_t c = chosen == 0xFFFF ? -1 : chosen;
  int32_t help = -1;
  switch (unit->iKind()) {
    case UNIT_ARMY:
      if (c == COMMAND_ATTACK) help = 3750;
      if (c == COMMAND_FLOOD_ATTACK) help = 3760;
      break;
    case UNIT_NAVY:
      if (c == COMMAND_ATTACK) help = 3790;
      break;
    case UNIT_TRANSPORT:
      if (c == COMMAND_SUPPLY) help = 3840;
      break;
    case UNIT_SPY:
    case UNIT_NINJA: {
      static constexpr int32_t kPlotHelp[7] = {4300, 4310, 4320, 4440, 4290, 4280, 4330};
      if (c >= COMMAND_BETRAY && c <= COMMAND_SCHEME) help = kPlotHelp[c - COMMAND_BETRAY];
      break;
    }
    case UNIT_ENVOY: {
      static constexpr int32_t kEnvoyHelp[15] = {4050, 4060, 4070, 4080, 4100, 4090, 4110, 4120,
                                                 4210, 4220, 4230, 4240, 4250, 4252, 4040};
      if (c >= COMMAND_ALLIANCE && c <= COMMAND_WIN_OVER) help = kEnvoyHelp[c - COMMAND_ALLIANCE];
      break;
    }
    default:
      break;
  }
  if (help >= 0) iSetHelpContext(help);
}

int32_t MCommandInputWindow::iOnIdle(MEvent& event) {
  const MPoint local(event.x - origin.x, event.y - origin.y);
  if ((modes & INPUTMODE_FACING) != 0 && unit->bIsFighting()) {
    const int32_t now = iHitTestTarget(local);
    // Repaints only when the hovered cell changes, not on every idle call.
    if (now != hovered) {
      hovered = now;
      iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
    }
  }
  if (!bPointInRect(MPoint(event.x, event.y), rect)) return 0;
  if (bIsTopWindow()) {
    const std::string tip = sCostTip(local);
    if (!tip.empty()) {
      gHoverTip.vRequest(kHoverTextKind, kHoverTextNumber, tip.c_str());
    } else {
      gHoverTip.vHide();
    }
  } else if (!gDesktop.bAreaOverlapped(MRect(event.x, event.y, 1, 1), this)) {
    gHoverTip.vHide();
  }
  return 0;
}

// Only added toggle buttons are searched, since the others may still carry the rectangle of an
// earlier menu. A cost or month count of -1 leaves its part out of the text; if both are missing
// the result is empty and iOnIdle hides the tip.
std::string MCommandInputWindow::sCostTip(const MPoint& point) const {
  if (!unit->bIsValid()) return {};
  int32_t command = -1;
  for (size_t i = 0; i < toggleButtons.size(); ++i) {
    if (toggleAdded[i] && bPointInRect(point, toggleButtons[i].rect)) {
      command = static_cast<int32_t>(toggleButtons[i].idWord);
      break;
    }
  }
  if (command < 0 || command >= kUnitCommandCount) return {};
  const MPoint here = unit->ptPosition();
  int32_t cost = -1;
  bool withMonths = true;
  switch (command) {
    case COMMAND_RECLAIM: iReclaimCost(here, cost); break;
    case COMMAND_FLOOD_CONTROL: cost = kFloodControlGold; break;
    case COMMAND_BUILD_TOWN: iBuildTownCost(here, cost); break;
    case COMMAND_BUILD_BARRIER: cost = kBarrierGold; break;
    case COMMAND_BUILD_PORT: cost = kPortGold; break;
    case COMMAND_REPAIR:
      cost = kRepairGoldPerScale * gHexMap.pCastleAt(here)->iScale();
      withMonths = false;
      break;
    case COMMAND_BUILD_CASTLE: cost = kBranchCastleGold; break;
    case COMMAND_BUILD_VILLAGE: cost = kVillageGold; break;
    case COMMAND_BUILD_SMITHY: cost = kSmithyGold; break;
    case COMMAND_BETRAY:
    case COMMAND_REBEL:
    case COMMAND_RUMOUR:
    case COMMAND_DISRUPT:
    case COMMAND_SCHEME:
      // Shows what the unit can pay, up to 200: with 150 in hand the tip says 150, with 350 it
      // says 200.
      cost = std::min(unit->iMoney(), 200);
      withMonths = false;
      break;
    default:
      return {};
  }
  const int32_t months = withMonths ? unit->iWorkMonths(unit->iWorkCostAt(command, here), command) : -1;
  const char* name = SJ(gUnitCommandNames[command]);
  char text[kTipCapacity] = {};
  if (cost >= 0) {
    iFormatText(text, SJ("%s:金 %d"), name, cost);
    if (months >= 0) {
      // The first part is copied out because text is also the target of the next format call and
      // cannot be its own source.
      std::string sofar = text;
      sofar += SJ("：");
      iFormatText(text, SJ("%s作業数 %2dカ月"), sofar.c_str(), months);
    }
  } else if (months >= 0) {
    std::string sofar = name;
    sofar += ":";
    iFormatText(text, SJ("%s作業数 %2dカ月"), sofar.c_str(), months);
  }
  return text;
}

void MCommandInputWindow::vResetForTest() {
  vDestroy();
  unit = MUnitHandle();
  chosen = 0xFFFF;
  targetCommander = MCommanderHandle();
  targetCastle = MCastleHandle();
  modes = 0;
  hovered = -1;
  posted = kNoModalResult;
  count = 0;
  commands.fill(-1);
  pictures.fill(-1);
}
