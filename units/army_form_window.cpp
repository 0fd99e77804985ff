/*
 * Divides soldiers, horses, guns, provisions, cannons and ironclads between a store and one army,
 * either a new one drawn from a castle or an existing one resupplied by a transport. Opening
 * copies the store into stocks and the army into the bars, types and grid; the buttons and the
 * mouse then move amounts between those working copies, so that what leaves one side arrives on
 * the other. The real castle, army and transport change when bConfirmNoProvisions accepts an OK,
 * and until then cancelling needs no undoing. For a new army the caller fetches the outcome with
 * vGetResult; for a resupply bRunSupply runs the whole exchange.
 */
#include "units/army_form_window.h"

#include <algorithm>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/amount_dialog.h"
#include "ui/grpmgr.h"
#include "ui/help_context.h"
#include "ui/image_pack.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/ui_hooks.h"
#include "ui/waits.h"
#include "units/unit.h"
#include "world/world.h"

MArmyFormWindow gArmyFormWindow;

namespace {

constexpr uint32_t kArmyFormStyle = 0x1391;
// The most provisions the bar can hold. With less than this at hand the bar ends at what there is,
// so its full width stands for different amounts from one opening to the next.
constexpr int32_t kProvisionsCap = 3000;
// A request, not a limit: iAddSoldiers cuts it down to the room in the section and to what is in
// stock.
constexpr int32_t kFillSoldiers = 1000;
// The picture of a troop type is this number plus the type, so the pictures must lie in the order
// of the TROOP values.
constexpr int32_t kTypePicture = 155;
constexpr int32_t kCannonPicture = 159;
constexpr int32_t kIroncladPicture = 175;
constexpr int32_t kFillPicture = 291;
constexpr int32_t kSpentPicture = 2498;
constexpr int32_t kSupplyHelp = 3840;
constexpr uint16_t kFirstSectionEmpty = 21071;
// The grid: cell k at column k / 3 and row k mod 3.
constexpr int32_t kGridX = 20;
constexpr int32_t kGridY = 92;
constexpr int32_t kGridCell = 32;
// A section's row: type button, minus, bar, plus.
constexpr int32_t kSectionY = 32;
constexpr int32_t kRowStep = 24;
constexpr int32_t kTypeX = 128;
constexpr int32_t kMinusX = 172;
constexpr int32_t kBarX = 196;
constexpr int32_t kBarWidth = 96;
constexpr int32_t kPlusX = 292;
constexpr int32_t kProvisionsY = 160;
constexpr int32_t kStocksX = 328;
constexpr int32_t kInk = 16;
constexpr int32_t kLight = 23;
// Where each section stands before a player arranged them: section 0 in the middle.
constexpr int32_t kDefaultGrid[kGridCells] = {-1, 1, -1, 3, 0, 4, -1, 2, -1};

// Rows count upwards from the bottom, which is why y falls as k % 3 grows. Cell 0 is at (20, 92),
// cell 4 at (52, 60) and cell 8 at (84, 28).
MRect rcGridCell(int32_t k) {
  return MRect(kGridX + kGridCell * (k / 3), kGridY - kGridCell * (k % 3), kGridCell, kGridCell);
}

void vSetUpRepeat(MRepeatButton& b, int32_t id, int32_t x, int32_t y, int32_t released, int32_t pressed) {
  b.idWord = static_cast<uint32_t>(id);
  b.rect = MRect(x, y, 24, 24);
  b.normalPicture = released;
  b.pressedPicture = pressed;
  b.vSetShown(true);
}

void vSetUpIcon(MIconButton& b, int32_t id, const MRect& r, int32_t picture) {
  b.idWord = static_cast<uint32_t>(id);
  b.rect = r;
  b.picture = picture;
  b.vSetShown(true);
}

}  // namespace

// Lays out the controls once without attaching them; vAddControls does that at each opening. The
// ranges of the bars are left to vInitState, as they depend on the leader and the stocks.
void MArmyFormWindow::vCreate() {
  MWindow::vCreate(0, 0, kArmyFormWidth, kArmyFormHeight, CONTAINER_MODAL, kArmyFormStyle, SJ("軍勢ユニット編成"),
                   kArmyFormWindowId);
  for (int32_t i = 0; i < kSectionCount; ++i) {
    // The rows stand at y = 32, 56, 80 and so on. Within a row minus ends at 196, where the bar
    // begins, and the bar ends at 292, where plus begins.
    const int32_t y = kSectionY + kRowStep * i;
    vSetUpIcon(typeButtons[i], ARMYFORM_TYPE_FIRST + i, MRect(kTypeX, y, 40, 24), kTypePicture);
    vSetUpRepeat(minusButtons[i], ARMYFORM_MINUS_FIRST + i, kMinusX, y, 31, 32);
    vSetUpRepeat(plusButtons[i], ARMYFORM_PLUS_FIRST + i, kPlusX, y, 33, 34);
    sectionBars[i].vSetup(kBarX, y, kBarWidth, 24, 0, kLight, kInk, 1);
  }
  vSetUpRepeat(provisionsMinus, ARMYFORM_PROVISIONS_MINUS, kMinusX, kProvisionsY, 31, 32);
  vSetUpRepeat(provisionsPlus, ARMYFORM_PROVISIONS_PLUS, kPlusX, kProvisionsY, 33, 34);
  provisionsBar.vSetup(kBarX, kProvisionsY, kBarWidth, 24, 1, kLight, kInk, 1);
  vSetUpIcon(cannonButton, ARMYFORM_CANNON, MRect(8, kProvisionsY, 40, 24), kCannonPicture);
  vSetUpIcon(ironcladButton, ARMYFORM_IRONCLAD, MRect(48, kProvisionsY, 40, 24), kIroncladPicture);
  vSetUpIcon(fillButton, ARMYFORM_FILL, MRect(88, kProvisionsY, 40, 24), kFillPicture);
  gridArea.idWord = ARMYFORM_GRID;
  // The top edge is that of row 2, the highest: 92 - 64 = 28. With a side of 96 the area covers
  // the nine cells of rcGridCell exactly, and vRedrawGrid uses the same rectangle.
  gridArea.rect = MRect(kGridX, kGridY - 2 * kGridCell, 3 * kGridCell, 3 * kGridCell);
  // Each player slot gets a valid arrangement from the start, so the first opening finds something
  // to copy.
  for (auto& layout : rememberedGrids) std::copy(std::begin(kDefaultGrid), std::end(kDefaultGrid), layout);
  result.vClear();
}

void MArmyFormWindow::vDestroy() {
  // Closing first takes the controls off while the window still exists.
  vClose();
  MWindow::vDestroy();
}

void MArmyFormWindow::vAddControls() {
  // Opening a window that is already open comes through here again; the flag keeps the controls
  // from being added twice.
  if (controlsAdded) return;
  for (int32_t i = 0; i < kSectionCount; ++i) {
    vAddChild(&typeButtons[i]);
    vAddChild(&minusButtons[i]);
    vAddChild(&sectionBars[i]);
    vAddChild(&plusButtons[i]);
  }
  vAddChild(&provisionsMinus);
  vAddChild(&provisionsBar);
  vAddChild(&provisionsPlus);
  vAddChild(&cannonButton);
  vAddChild(&ironcladButton);
  vAddChild(&fillButton);
  vAddChild(&gridArea);
  controlsAdded = true;
}

// Must take off exactly what vAddControls put on, so a control added to one list belongs in the
// other. The flag makes a second call do nothing, which vClose relies on.
void MArmyFormWindow::vRemoveControls() {
  if (!controlsAdded) return;
  for (int32_t i = 0; i < kSectionCount; ++i) {
    vRemoveChild(&typeButtons[i]);
    vRemoveChild(&minusButtons[i]);
    vRemoveChild(&sectionBars[i]);
    vRemoveChild(&plusButtons[i]);
  }
  vRemoveChild(&provisionsMinus);
  vRemoveChild(&provisionsBar);
  vRemoveChild(&provisionsPlus);
  vRemoveChild(&cannonButton);
  vRemoveChild(&ironcladButton);
  vRemoveChild(&fillButton);
  vRemoveChild(&gridArea);
  controlsAdded = false;
}

// The slot of the house whose turn it is, or -1 when that house is in no player slot; in that case
// no arrangement is recalled or remembered. Empty slots are passed over so that they cannot match
// an empty current house.
int32_t MArmyFormWindow::iPlayerSlot() const {
  for (int32_t i = 0; i < kPlayerSlots; ++i) {
    const MHouseHandle house = gWorld.pPlayerSlot(i);
    if (!house.bIsNone() && house == gWorld.currentHouse) return i;
  }
  return -1;
}

// A leader's troops are shared out in fifths, rounded down: with a maximum of 1203 a section holds
// 240, and the remaining 3 cannot be placed.
int32_t MArmyFormWindow::iSectionLimit() const { return std::max(0, leader->iMaxTroops() / 5); }

// --- Opening --------------------------------------------------------------------------------

void MArmyFormWindow::vOpen(const MCommanderHandle& newLeader, const MUnitHandle& newTransport, int32_t newMode) {
  // The handles and the mode must be in place before the other vOpen, since vInitState reads the
  // castle, the army and the stocks through them. A mode other than supply counts as formation.
  leader = newLeader;
  transport = newTransport;
  mode = newMode == ARMYFORM_MODE_SUPPLY ? ARMYFORM_MODE_SUPPLY : ARMYFORM_MODE_FORMATION;
  vOpen();
}

void MArmyFormWindow::vOpen() {
  vSetTitle(mode == ARMYFORM_MODE_SUPPLY ? SJ("補給") : SJ("軍勢ユニット編成"));
  // The figures are loaded before the window is shown, so its first drawing has current values. A
  // window already on screen is loaded anew too, and then needs a full redraw instead of a second
  // opening.
  vInitState();
  vAddControls();
  origin = pCentredOnScreen(rect.w, rect.h).pPos();
  if (bShown()) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
    return;
  }
  MWindow::vOpen();
}

void MArmyFormWindow::vClose() {
  // May be called on a closed window: both steps test their own state first. The OK and cancel
  // paths close the window themselves, and bRunSupply closes it once more.
  if (bShown()) MWindow::vClose();
  vRemoveControls();
}

// Loads the working copies afresh from the leader, castle, army and transport and writes nothing
// back to them. That lets the same method serve as the reset command while the window is open.
void MArmyFormWindow::vInitState() {
  castle = leader->pCastle();
  army = mode == ARMYFORM_MODE_SUPPLY ? leader->pUnit() : MUnitHandle();
  const int32_t limit = iSectionLimit();
  const int32_t slot = iPlayerSlot();
  // The default goes in first, so the grid is filled even when there is no player slot to copy
  // from.
  std::copy(std::begin(kDefaultGrid), std::end(kDefaultGrid), grid);
  if (slot >= 0) std::copy(std::begin(rememberedGrids[slot]), std::end(rememberedGrids[slot]), grid);
  // A remembered grid that lost a section (or holds one twice) starts again from the default.
  int32_t seen[kSectionCount] = {};
  bool sound = true;
  for (int32_t k = 0; k < kGridCells; ++k) {
    if (grid[k] < -1 || grid[k] >= kSectionCount) sound = false;
    // The test of sound comes first to keep a number outside the sections from being used as an
    // index into seen.
    if (sound && grid[k] >= 0 && ++seen[grid[k]] > 1) sound = false;
  }
  for (int32_t i = 0; sound && i < kSectionCount; ++i) sound = seen[i] == 1;
  if (!sound) std::copy(std::begin(kDefaultGrid), std::end(kDefaultGrid), grid);
  spentMask = 0;
  if (mode == ARMYFORM_MODE_SUPPLY) {
    for (int32_t i = 0; i < kSectionCount; ++i) {
      const int32_t type = army->iSectionTroopType(i);
      // A section without a usable type is shown as foot, which needs neither horses nor guns. The
      // type also has to be in range here because it selects a picture and is stepped through
      // modulo 4.
      troopTypes[i] = type >= TROOP_FOOT && type <= TROOP_MOUNTED_GUNS ? type : TROOP_FOOT;
      const int32_t soldiers = std::max(0, army->iSectionSoldiers(i));
      // A section may already hold more than the leader's limit allows; the range is then
      // stretched to keep those soldiers. With a limit of 240 and 300 present, the bar runs to
      // 300.
      sectionBars[i].iSetRange(0, std::max(limit, soldiers));
      sectionBars[i].position = soldiers;
      if (army->bSectionSpent(i)) spentMask |= 1u << i;
      // The manned section goes to its own cell, whatever stood there changing places.
      const int32_t cell = army->iSectionCell(i);
      if (soldiers > 0 && cell >= 0 && cell < kGridCells) {
        const int32_t at = static_cast<int32_t>(std::find(grid, grid + kGridCells, i) - grid);
        // Swapping keeps each section in the grid once, which overwriting would not. If section 1
        // stands in cell 1 and the army has it in cell 7, whatever was in cell 7 moves to cell 1.
        if (at < kGridCells && at != cell) std::swap(grid[at], grid[cell]);
      }
    }
    stocks[STOCK_SOLDIERS] = transport->iSoldiers();
    stocks[STOCK_HORSES] = transport->iHorses();
    stocks[STOCK_GUNS] = transport->iGuns();
    stocks[STOCK_PROVISIONS] = transport->iProvisions();
    stocks[STOCK_CANNONS] = transport->iCannons();
    stocks[STOCK_IRONCLADS] = gWorld.currentHouse->iIronclads();
    const int32_t own = army->iProvisions();
    // The range covers what both sides hold together, up to the cap. An army with 500 and a
    // transport with 2800 give min(3300, 3000) = 3000, with the bar standing at 500.
    provisionsBar.iSetRange(0, std::min(own + stocks[STOCK_PROVISIONS], kProvisionsCap));
    provisionsBar.position = std::min(own, provisionsBar.maximum);
    // Provisions above what the bar can show stay with the transport.
    stocks[STOCK_PROVISIONS] += own - provisionsBar.position;
    cannonOn = army->bHasCannon();
    ironcladOn = army->bHasIronclad();
  } else {
    for (int32_t i = 0; i < kSectionCount; ++i) {
      troopTypes[i] = TROOP_FOOT;
      sectionBars[i].iSetRange(0, limit);
      sectionBars[i].position = 0;
    }
    stocks[STOCK_SOLDIERS] = castle->iSoldiers();
    stocks[STOCK_HORSES] = castle->iHorses();
    stocks[STOCK_GUNS] = castle->iGuns();
    stocks[STOCK_PROVISIONS] = castle->iFood();
    stocks[STOCK_CANNONS] = castle->iCannon();
    stocks[STOCK_IRONCLADS] = castle->pOwner()->iIronclads();
    provisionsBar.iSetRange(0, std::min(stocks[STOCK_PROVISIONS], kProvisionsCap));
    // A new army starts with nothing, so the stocks hold everything the castle has.
    provisionsBar.position = 0;
    cannonOn = false;
    ironcladOn = false;
  }
  for (int32_t i = 0; i < kSectionCount; ++i) typeButtons[i].picture = kTypePicture + troopTypes[i];
  // The pressed look is derived from the flag, because the button still carries its state from the
  // previous opening.
  cannonButton.state = cannonOn ? (cannonButton.state | BUTTON_PRESSED) : (cannonButton.state & ~BUTTON_PRESSED);
  ironcladButton.state =
      ironcladOn ? (ironcladButton.state | BUTTON_PRESSED) : (ironcladButton.state & ~BUTTON_PRESSED);
}

// --- Soldiers, types and goods -------------------------------------------------------------

void MArmyFormWindow::vSetSoldiers(int32_t section, int32_t n) {
  // Has to be read before the bar moves, since the bar's position is the soldier count itself. The
  // grid depends on whether a section is manned and not on how many it has, so it is redrawn when
  // that changes.
  const bool wasManned = iSoldiers(section) > 0;
  sectionBars[section].position = n;
  if (bShown()) iRedrawRect(this, sectionBars[section].rect);
  if (wasManned != (n > 0)) vRedrawGrid();
}

// Moves up to n soldiers from the stock into a section, with a horse or a gun for each where the
// type needs one, and gives back how many went. The scarcest item decides: asked for 100 cavalry
// in a section at 150 of 240, with 500 soldiers and 60 horses in stock, room allows 90 and horses
// allow 60, so 60 go in.
int32_t MArmyFormWindow::iAddSoldiers(int32_t section, int32_t n) {
  if (section < 0 || section >= kSectionCount || n <= 0) return 0;
  const int32_t s = iSoldiers(section);
  n = std::min({n, sectionBars[section].maximum - s, stocks[STOCK_SOLDIERS]});
  const int32_t type = troopTypes[section];
  if (type == TROOP_CAVALRY) n = std::min(n, stocks[STOCK_HORSES]);
  if (type == TROOP_GUNS) n = std::min(n, stocks[STOCK_GUNS]);
  if (type == TROOP_MOUNTED_GUNS) n = std::min({n, stocks[STOCK_HORSES], stocks[STOCK_GUNS]});
  if (n <= 0) return 0;
  stocks[STOCK_SOLDIERS] -= n;
  if (type == TROOP_CAVALRY || type == TROOP_MOUNTED_GUNS) stocks[STOCK_HORSES] -= n;
  if (type == TROOP_GUNS || type == TROOP_MOUNTED_GUNS) stocks[STOCK_GUNS] -= n;
  vSetSoldiers(section, s + n);
  vShowStocks();
  return n;
}

// The counterpart of iAddSoldiers: the equipment returns with the soldiers according to the
// section's present type. Both must treat the types alike, or adding and removing would create or
// lose horses and guns.
int32_t MArmyFormWindow::iRemoveSoldiers(int32_t section, int32_t n) {
  if (section < 0 || section >= kSectionCount || n <= 0) return 0;
  const int32_t s = iSoldiers(section);
  n = std::min(n, s);
  if (n <= 0) return 0;
  const int32_t type = troopTypes[section];
  stocks[STOCK_SOLDIERS] += n;
  if (type == TROOP_CAVALRY || type == TROOP_MOUNTED_GUNS) stocks[STOCK_HORSES] += n;
  if (type == TROOP_GUNS || type == TROOP_MOUNTED_GUNS) stocks[STOCK_GUNS] += n;
  vSetSoldiers(section, s - n);
  vShowStocks();
  return n;
}

// The horses and guns passed in must include those the section is using now, as vNextTroopType
// arranges. Mounted guns also depend on a skill of the leader.
bool MArmyFormWindow::bCanEquip(int32_t type, int32_t soldiers, int32_t horses, int32_t guns) const {
  // Even an empty section needs one horse or gun to change to a kind that uses them.
  const int32_t need = std::max(soldiers, 1);
  switch (type) {
    case TROOP_FOOT:
      return true;
    case TROOP_CAVALRY:
      return horses >= need;
    case TROOP_GUNS:
      return guns >= need;
    case TROOP_MOUNTED_GUNS:
      return horses >= need && guns >= need && leader->bHasMountedGunSkill();
    default:
      return false;
  }
}

// Goes to the next type the section can be equipped for, keeping its soldiers. What it uses now is
// first counted back into the pool: 80 cavalry with 10 horses in stock make a pool of 90. Guns are
// skipped if there are just 60 of them, and a change to foot puts all 90 horses into stock.
void MArmyFormWindow::vNextTroopType(int32_t section) {
  if (section < 0 || section >= kSectionCount) return;
  const int32_t s = iSoldiers(section);
  const int32_t old = troopTypes[section];
  const bool oldHorses = old == TROOP_CAVALRY || old == TROOP_MOUNTED_GUNS;
  const bool oldGuns = old == TROOP_GUNS || old == TROOP_MOUNTED_GUNS;
  const int32_t horses = stocks[STOCK_HORSES] + (oldHorses ? s : 0);
  const int32_t guns = stocks[STOCK_GUNS] + (oldGuns ? s : 0);
  int32_t next = TROOP_FOOT;
  // The fourth step comes back to the old type, so a section that can change to nothing else keeps
  // what it has. Foot is accepted without conditions, which ends the search for an empty section
  // with no equipment in stock.
  for (int32_t step = 1; step <= 4; ++step) {
    const int32_t candidate = (old + step) % 4;
    if (bCanEquip(candidate, s, horses, guns)) {
      next = candidate;
      break;
    }
  }
  const bool newHorses = next == TROOP_CAVALRY || next == TROOP_MOUNTED_GUNS;
  const bool newGuns = next == TROOP_GUNS || next == TROOP_MOUNTED_GUNS;
  stocks[STOCK_HORSES] = horses - (newHorses ? s : 0);
  stocks[STOCK_GUNS] = guns - (newGuns ? s : 0);
  troopTypes[section] = next;
  typeButtons[section].picture = kTypePicture + next;
  if (bShown()) iRedrawRect(this, typeButtons[section].rect);
  vRedrawGrid();
  vShowStocks();
}

// A positive n goes from the stock to the army, a negative one back, and the result has the same
// sign. With 30 on the bar, n = -100 becomes -30; subtracting that from the stock adds the 30
// there.
int32_t MArmyFormWindow::iMoveProvisions(int32_t n) {
  if (n > 0) {
    n = std::min({n, stocks[STOCK_PROVISIONS], provisionsBar.maximum - provisionsBar.position});
  } else {
    n = -std::min(-n, provisionsBar.position);
  }
  if (n == 0) return 0;
  stocks[STOCK_PROVISIONS] -= n;
  provisionsBar.position += n;
  if (bShown()) iRedrawRect(this, provisionsBar.rect);
  vShowStocks();
  return n;
}

void MArmyFormWindow::vFill() {
  // Sections are served in order, so the later ones go short first. With 500 soldiers, a limit of
  // 240 and empty foot sections, they get 240, 240, 20 and then nothing.
  for (int32_t i = 0; i < kSectionCount; ++i) iAddSoldiers(i, kFillSoldiers);
  iMoveProvisions(std::min(stocks[STOCK_PROVISIONS], kProvisionsCap));
}

// The piece moves between stock and army only on a real change, so repeating a call counts nothing
// twice. With none in stock the flag stays off, and the button is set from the flag so that it
// does not look pressed.
void MArmyFormWindow::vToggleCannon(bool on) {
  if (on && !cannonOn && stocks[STOCK_CANNONS] >= 1) {
    --stocks[STOCK_CANNONS];
    cannonOn = true;
  } else if (!on && cannonOn) {
    ++stocks[STOCK_CANNONS];
    cannonOn = false;
  }
  cannonButton.state = cannonOn ? (cannonButton.state | BUTTON_PRESSED) : (cannonButton.state & ~BUTTON_PRESSED);
  if (bShown()) iRedrawRect(this, cannonButton.rect);
  vShowStocks();
}

// Works as vToggleCannon does, but the stock behind it is the house's ironclads and not goods of
// the castle or transport.
void MArmyFormWindow::vToggleIronclad(bool on) {
  if (on && !ironcladOn && stocks[STOCK_IRONCLADS] >= 1) {
    --stocks[STOCK_IRONCLADS];
    ironcladOn = true;
  } else if (!on && ironcladOn) {
    ++stocks[STOCK_IRONCLADS];
    ironcladOn = false;
  }
  ironcladButton.state =
      ironcladOn ? (ironcladButton.state | BUTTON_PRESSED) : (ironcladButton.state & ~BUTTON_PRESSED);
  if (bShown()) iRedrawRect(this, ironcladButton.rect);
  vShowStocks();
}

void MArmyFormWindow::vSwapCells(int32_t from, int32_t to) {
  // Either cell may be empty; exchanging the two moves a section or trades places without losing
  // one.
  if (from < 0 || from >= kGridCells || to < 0 || to >= kGridCells || from == to) return;
  std::swap(grid[from], grid[to]);
  vRedrawGrid();
}

// --- OK and the result --------------------------------------------------------------------------

bool MArmyFormWindow::bConfirmNoProvisions() {
  if (mode == ARMYFORM_MODE_SUPPLY) {
    if (!army->bIsValid() || !transport->bIsValid()) return false;
  } else if (!castle->bIsValid()) {
    return false;
  }
  // Section 0 has to be manned whatever the others hold, while missing provisions are merely asked
  // about.
  if (iSoldiers(0) <= 0) {
    vWarningMessage(sMessageText(kFirstSectionEmpty, nullptr, nullptr, nullptr, nullptr, nullptr), kNoSound);
    return false;
  }
  if (provisionsBar.position <= 0 && !bAskYesNo(SJ("兵糧が設定されていません\nこのまま作成しますか？"))) {
    return false;
  }
  auto cellOf = [this](int32_t section) -> int32_t {
    // An unmanned section is reported without a cell, although it keeps its place in the grid and
    // in the remembered arrangement.
    if (iSoldiers(section) <= 0) return -1;
    for (int32_t k = 0; k < kGridCells; ++k) {
      if (grid[k] == section) return k;
    }
    return 0;
  };
  if (mode == ARMYFORM_MODE_SUPPLY) {
    if (cannonOn)
      army->bSetCannon();
    else
      army->bClearCannon();
    if (ironcladOn)
      army->bSetIronclad();
    else
      army->bClearIronclad();
    for (int32_t i = 0; i < kSectionCount; ++i) {
      const int32_t s = iSoldiers(i);
      army->iSetSectionSoldiers(i, s);
      // The type chosen for an empty section is dropped here; vInitState turns it into foot again
      // at the next supply.
      army->iSetSectionTroopType(i, s > 0 ? troopTypes[i] : TROOP_NONE);
      army->iSetSectionCell(i, cellOf(i));
    }
    army->iSetGoods(GOODS_PROVISIONS, provisionsBar.position);
    // What remains is written as whole amounts, not as differences. The stocks read by vInitState
    // must therefore still be true at this point, and a change made to them elsewhere in between
    // would be overwritten.
    transport->pHouse()->iSetIronclads(stocks[STOCK_IRONCLADS]);
    transport->iSetGoods(GOODS_CANNONS, stocks[STOCK_CANNONS]);
    transport->iSetGoods(GOODS_SOLDIERS, stocks[STOCK_SOLDIERS]);
    transport->iSetGoods(GOODS_PROVISIONS, stocks[STOCK_PROVISIONS]);
    transport->iSetGoods(GOODS_GUNS, stocks[STOCK_GUNS]);
    transport->iSetGoods(GOODS_HORSES, stocks[STOCK_HORSES]);
  } else {
    // The new army exists only as this record for now, while the castle gives up the goods below
    // at once. A caller that gets an OK has to take the record, or those goods belong to no one.
    result.vClear();
    result.goods[GOODS_PROVISIONS] = static_cast<uint16_t>(provisionsBar.position);
    for (int32_t i = 0; i < kSectionCount; ++i) {
      const int32_t s = iSoldiers(i);
      result.troopTypes[i] = static_cast<int16_t>(s > 0 ? troopTypes[i] : TROOP_NONE);
      result.formationCells[i] = static_cast<int16_t>(cellOf(i));
      result.soldiers[i] = static_cast<int16_t>(s);
    }
    result.cannon = cannonOn ? 1 : 0;
    result.ironclad = ironcladOn ? 1 : 0;
    result.mission = -1;
    result.targetKind = -1;
    result.targetId = -1;
    castle->iSetCannon(stocks[STOCK_CANNONS]);
    castle->iSetSoldiers(stocks[STOCK_SOLDIERS]);
    castle->iSetFood(stocks[STOCK_PROVISIONS]);
    castle->iSetGuns(stocks[STOCK_GUNS]);
    castle->iSetHorses(stocks[STOCK_HORSES]);
    castle->pOwner()->iSetIronclads(stocks[STOCK_IRONCLADS]);
  }
  const int32_t slot = iPlayerSlot();
  // Stored on OK alone, so rearrangements that were cancelled or reset are not recalled next time.
  if (slot >= 0) std::copy(std::begin(grid), std::end(grid), rememberedGrids[slot]);
  return true;
}

void MArmyFormWindow::vGetResult(MArmyFormation& out) const {
  // A resupply has already been written to the army itself, so out is left untouched.
  if (mode == ARMYFORM_MODE_SUPPLY) return;
  out = result;
}

// Runs the resupply from opening to closing and is true only after an accepted OK. The army is
// passed on through its leader, from whom vInitState takes it again.
bool MArmyFormWindow::bRunSupply(const MUnitHandle& newArmy, const MUnitHandle& newTransport) {
  if (!newArmy->bIsValid() || !newTransport->bIsValid()) return false;
  if (!newArmy->bIsArmyOrNavy() || !newTransport->bIsTransport()) return false;
  vOpen(newArmy->pLeader(), newTransport, ARMYFORM_MODE_SUPPLY);
  iSetHelpContext(kSupplyHelp);
  const int32_t answer = iRunModal();
  vClose();
  // The modal result is cleared once it has been read, so that it does not linger for a later
  // modal window.
  gModalDone = 0;
  gModalResult = kNoModalResult;
  return answer == 1;
}

// --- Commands --------------------------------------------------------------------------------------

bool MArmyFormWindow::bOnRightButton(MEvent& event) {
  if (MWindow::bOnRightButton(event) && bIsTopWindow()) {
    // Counts as a cancel: the working copies are dropped and nothing is written.
    vEndModal(0);
    vClose();
  }
  return false;
}

int32_t MArmyFormWindow::iOnCommand(MEvent& event) {
  if (event.type != EVENT_LEFT_CLICK || event.code == kNoCommand) return 0;
  const int32_t id = event.code;
  // The buttons of a row are numbered from a first number per kind, so the difference is the
  // section.
  if (id >= ARMYFORM_TYPE_FIRST && id < ARMYFORM_TYPE_FIRST + kSectionCount) {
    vNextTroopType(id - ARMYFORM_TYPE_FIRST);
  } else if (id >= ARMYFORM_MINUS_FIRST && id < ARMYFORM_MINUS_FIRST + kSectionCount) {
    const int32_t i = id - ARMYFORM_MINUS_FIRST;
    // The amount comes from the button's repeat count, and the moving methods cut it to what is
    // possible.
    iRemoveSoldiers(i, iRepeatStep(minusButtons[i].repeatCount));
  } else if (id >= ARMYFORM_PLUS_FIRST && id < ARMYFORM_PLUS_FIRST + kSectionCount) {
    const int32_t i = id - ARMYFORM_PLUS_FIRST;
    iAddSoldiers(i, iRepeatStep(plusButtons[i].repeatCount));
  } else {
    switch (id) {
      case ARMYFORM_CANNON:
        vToggleCannon(!cannonOn);
        break;
      case ARMYFORM_IRONCLAD:
        vToggleIronclad(!ironcladOn);
        break;
      case ARMYFORM_FILL:
        vFill();
        break;
      case ARMYFORM_PROVISIONS_MINUS:
        iMoveProvisions(-iRepeatStep(provisionsMinus.repeatCount));
        break;
      case ARMYFORM_PROVISIONS_PLUS:
        iMoveProvisions(iRepeatStep(provisionsPlus.repeatCount));
        break;
      case WINDOW_COMMAND_THIRD:
        // Nothing has been written yet, so loading again brings back the figures from the opening.
        vInitState();
        if (bShown()) iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
        break;
      case WINDOW_COMMAND_OK:
        // On a refusal the window stays open with its figures intact for correction.
        if (bConfirmNoProvisions()) {
          vEndModal(1);
          vClose();
        }
        break;
      case WINDOW_COMMAND_CANCEL:
        vEndModal(0);
        vClose();
        break;
      case WINDOW_COMMAND_DRAG:
        break;
      default:
        // Clicks on the grid and the bars arrive here, as they have no case of their own; vTrack
        // finds out from the point what was hit.
        vTrack(MPoint(event.x, event.y));
        break;
    }
  }
  return 0;
}

int32_t MArmyFormWindow::iGridCellAt(const MPoint& p) const {
  for (int32_t k = 0; k < kGridCells; ++k) {
    if (bPointInRect(p, rcGridCell(k))) return k;
  }
  return -1;
}

// Follows the mouse until the left button is released. A press on a manned cell drags that section
// to another cell; a press on a bar draws its value along with the pointer. The point is in window
// coordinates, and a press elsewhere does nothing.
void MArmyFormWindow::vTrack(const MPoint& start) {
  const int32_t from = iGridCellAt(start);
  MPoint at = start;
  bool left = true;
  bool right = false;
  // The mouse reads relative to its own origin; the window works in its own points.
  const auto read = [&] {
    int32_t x = 0;
    int32_t y = 0;
    gMouse.vReadState(x, y, left, right);
    at = MPoint(x + gMouseOrigin.x - origin.x, y + gMouseOrigin.y - origin.y);
  };
  if (from >= 0) {
    // Leaves before the cursor and the mouse range are changed, so nothing has to be put back.
    if (grid[from] < 0 || iSoldiers(grid[from]) <= 0) return;
    // The section's cell follows the pointer as an outline drawn and taken away by
    // exclusive or, under the drag cursor, kept inside the window.
    vShowCursor(UI_CURSOR_DRAG);
    gMouse.vSetRange(MRect(origin.x, origin.y, rect.w, rect.h));
    MDrawingStateScope saved;
    vSetDrawingOrigin();
    const auto outline = [](const MPoint& p) {
      MPointerHiddenScope hidden;
      vSetLineColours(RASTER_XOR, kLight, 0);
      gDrawContext.vBox(p.x - kGridCell / 2, p.y - kGridCell / 2, p.x + kGridCell / 2 - 1, p.y + kGridCell / 2 - 1,
                        BOX_FRAME);
    };
    // Drawing the outline a second time in the same place erases it. The calls must stay paired:
    // one here, two for each move and a last one after the loop.
    MPoint shown = at;
    outline(shown);
    while (left) {
      read();
      if (at.x != shown.x || at.y != shown.y) {
        outline(shown);
        shown = at;
        outline(shown);
      }
      if (left) vIdleWait();
    }
    outline(shown);
    // The range and the cursor go back before the drop is judged, so this happens for a release
    // outside the grid too, which moves nothing.
    gMouse.vSetRange(pUsableScreenRect());
    vShowCursor(UI_CURSOR_ARROW);
    const int32_t to = iGridCellAt(at);
    if (to >= 0) vSwapCells(from, to);
    return;
  }
  MValueBar* bar = nullptr;
  int32_t section = -1;
  for (int32_t i = 0; i < kSectionCount; ++i) {
    if (bPointInRect(start, sectionBars[i].rect)) {
      bar = &sectionBars[i];
      section = i;
    }
  }
  if (bar == nullptr && bPointInRect(start, provisionsBar.rect)) bar = &provisionsBar;
  if (bar == nullptr) return;
  while (left) {
    // The first pass uses the point of the press, so a short click sets the bar without a drag.
    // The clamp lets the pointer run past either end of the bar.
    const int32_t want = std::clamp(bar->iValueAtOffset(MPoint(at.x - bar->rect.x, 0)), 0, bar->maximum);
    const int32_t diff = want - bar->position;
    if (section >= 0) {
      // The difference is taken afresh from the real position in each pass, so a short stock does
      // no harm. If the pointer asks for 120 at 50 with 40 soldiers left, the bar stops at 90 and
      // further passes add nothing.
      if (diff > 0) iAddSoldiers(section, diff);
      if (diff < 0) iRemoveSoldiers(section, -diff);
    } else if (diff != 0) {
      iMoveProvisions(diff);
    }
    read();
    if (left) vIdleWait();
  }
}

// --- Drawing -----------------------------------------------------------------------------------------

void MArmyFormWindow::vRedrawGrid() {
  if (bShown()) iRedrawRect(this, MRect(kGridX, kGridY - 2 * kGridCell, 3 * kGridCell, 3 * kGridCell));
}

void MArmyFormWindow::vShowStocks() {
  // Has to cover the lines iDrawSelf prints: six of 20 points from kSectionY down.
  if (bShown()) iRedrawRect(this, MRect(kStocksX, kSectionY, rect.w - kStocksX - 8, 6 * 20));
}

int32_t MArmyFormWindow::iDrawSelf() {
  MWindow::iDrawSelf();
  for (int32_t k = 0; k < kGridCells; ++k) {
    const MRect r = rcGridCell(k);
    vSetLineColours(RASTER_COPY, kInk, 0);
    gDrawContext.vBox(r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, BOX_FRAME);
    const int32_t section = grid[k];
    // The cell of an unmanned section looks empty, and vTrack refuses to drag it for the same
    // reason.
    if (section < 0 || iSoldiers(section) <= 0) continue;
    const int32_t picture = kTypePicture + troopTypes[section];
    const MPoint size = gWinFramePack.pEntrySize(picture);
    gWinFramePack.vDrawEntry(picture, r.x + (r.w - size.x) / 2, r.y + (r.h - size.y) / 2, RASTER_TRANSPARENT, 0, 0);
    // The mark for a spent section goes over its troop picture, so it is drawn second. The mask is
    // filled for a resupply only; a new army has none.
    if ((spentMask & (1u << section)) != 0) gGrpMgr.vDrawPicture(kSpentPicture, r.x, r.y, RASTER_TRANSPARENT, 0, 0);
  }
  gDrawContext.vSetTextColours(kInk, windowColour, RASTER_COPY);
  static const char* const kStockFormats[kStockCount] = {"%-5u", "%-5u", "%-5u", "%-5u", "%-2u", "%-2u"};
  for (int32_t i = 0; i < kStockCount; ++i) {
    gDrawContext.textPos = MPoint(kStocksX, kSectionY + 4 + 20 * i);
    gDrawContext.vPrintf(kStockFormats[i], stocks[i]);
  }
  return 0;
}

void vResetArmyFormWindowForTest() {
  // Closing comes before the handles are cleared. The stocks, bars and grid can stay as they are,
  // because the next opening loads them anew.
  gArmyFormWindow.vClose();
  gArmyFormWindow.leader = MCommanderHandle();
  gArmyFormWindow.castle = MCastleHandle();
  gArmyFormWindow.army = MUnitHandle();
  gArmyFormWindow.transport = MUnitHandle();
  gArmyFormWindow.mode = ARMYFORM_MODE_FORMATION;
  for (auto& layout : gArmyFormWindow.rememberedGrids) {
    std::copy(std::begin(kDefaultGrid), std::end(kDefaultGrid), layout);
  }
}
