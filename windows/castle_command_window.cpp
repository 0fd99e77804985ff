/*
 * Runs the window that shows one castle and gives orders to its commanders. vSetCastle picks the
 * castle; vOpen then sets the width, the buttons and whether orders are possible. Clicks pass from
 * iOnCommand to the hit tests and drags, which pair a commander with a command icon.
 * vCommanderCommand closes the window and either runs a trade or recruit dialog or forms a unit
 * and places it beside the castle. The state bits, the copied commander list and the slot,
 * formation and placement fields carry data between these steps, so their order matters.
 */
#include "windows/castle_command_window.h"

#include <algorithm>
#include <iterator>

#include "diplomacy/marriage_dialog.h"
#include "diplomacy/reward_window.h"
#include "diplomacy/recruit_dialog.h"
#include "diplomacy/trade_window.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/hover_tip.h"
#include "map/map_window.h"
#include "map/overview_map.h"
#include "people/castle.h"
#include "people/castle_list.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/component.h"
#include "platform/desktop.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "platform/util.h"
#include "ui/help_context.h"
#include "ui/image_pack.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/ui_hooks.h"
#include "ui/waits.h"
#include "units/army_form_window.h"
#include "units/transport_window.h"
#include "units/unit.h"
#include "units/unit_list.h"
#include "windows/castle_delegation_dialog.h"
#include "windows/castle_detail_window.h"
#include "windows/commander_info_window.h"
#include "windows/commander_list_window.h"
#include "windows/house_info_window.h"
#include "windows/unit_list_window.h"
#include "world/completion_marker.h"
#include "world/world.h"

MCastleCommandWindow gCastleCommandWindow;

namespace {

constexpr uint32_t kStyle = 0x1101;
constexpr int32_t kCloseButtonPicture = 151;
constexpr int32_t kHelpContext = 2120;
constexpr int32_t kWarningSound = 3;
constexpr int32_t kInk = 16;
constexpr int32_t kActedInk = 128;
constexpr int32_t kShadowInk = 185;
constexpr int32_t kRowFill = 206;
constexpr int32_t kOutlineInk = 15;
constexpr int32_t kOutlineBack = 16;
constexpr int32_t kRowX = 256;
constexpr int32_t kRowY = 28;
constexpr int32_t kRowStep = 40;
constexpr int32_t kRowW = 96;
constexpr int32_t kRowH = 32;
constexpr int32_t kPartSide = 32;
constexpr int32_t kNoSkillIcon = 344;
constexpr int32_t kMerchantMark = 369;
constexpr int32_t kRoninMark = 371;
const MPoint kMerchantSpot(380, 268);
const MPoint kRoninSpot(428, 268);
constexpr int32_t kSpotSide = 24;
// Smaller than kSpotSide, so the hidden spot is just the top left corner of the merchant's mark: x
// 380 to 383 and y 268 to 271.
constexpr int32_t kHiddenSpotSide = 4;
// The rōnin of any house whose unit stands on a cell of the keyed castle.
constexpr uint32_t kRoninFilter = 0x90047;
// The castle's living daimyo and retainers without a unit who have not acted.
constexpr uint32_t kIdleFilter = 0x2C018;
constexpr uint32_t kCastleCommanderFilter = 0x8019;
constexpr uint32_t kRetainerFilter = 17;
constexpr uint32_t kOwnUnitFilter = 0x41FF9;
constexpr uint32_t kOtherUnitFilter = 0x401F9;
constexpr uint32_t kPrincessKin = 11;
constexpr uint32_t kTradeMenu = 8;
constexpr uint32_t kFormMenu = 64;
constexpr uint32_t kModalLock = 12;
// The placement marks on the map.
constexpr int32_t kPlacementFlag = CELL_IN_REACH;

// One icon button's command id, place and picture. An entry's index in kIconButtons is also its
// index in iconButtons and its slot in added, so reordering the table moves all three together.
struct MButtonSpec {
  int32_t id;
  int32_t x;
  int32_t y;
  int32_t picture;
};
// The order of the icon buttons in the window's array.
constexpr MButtonSpec kIconButtons[8] = {
    {CASTLECMD_REWARD, 20, 220, 288},   {CASTLECMD_MARRIAGE, 68, 220, 269}, {CASTLECMD_BANISH, 116, 220, 270},
    {CASTLECMD_DELEGATION, 164, 220, 193}, {CASTLECMD_DETAIL, 20, 252, 171},  {CASTLECMD_COMMANDERS, 68, 252, 162},
    {CASTLECMD_UNITS, 116, 252, 169},   {CASTLECMD_HOUSE, 164, 252, 266},
};

// Place and pictures of one command icon. The index in kParts is the part number that the hit test
// returns and the PART_ constants are compared with, so the entries can't be reordered alone.
// chooserColumns goes to pChooseCommander when the icon is clicked without a commander being
// dragged to it.
struct MPartSpec {
  MPoint at;
  int32_t normal;
  int32_t highlighted;
  uint32_t chooserColumns;
};
// The last three icons touch edge to edge at x 360, 392 and 424. The two columns above them, at x
// 368 and 416, leave a gap 16 pixels wide that belongs to no part.
const MPartSpec kParts[kCastlePartCount] = {
    {MPoint(368, 44), 350, 362, 0x2FC1FE60},  {MPoint(368, 124), 347, 359, 0x8080E60},
    {MPoint(416, 44), 352, 364, 0x8001E60},   {MPoint(368, 84), 345, 357, 0x8060660},
    {MPoint(368, 164), 351, 363, 0x28001E60}, {MPoint(416, 124), 348, 360, 0x8101660},
    {MPoint(416, 84), 346, 358, 0x8060660},   {MPoint(416, 164), 353, 365, 0},
    {MPoint(360, 220), 354, 366, 0x1E60},     {MPoint(392, 220), 355, 367, 0x1E60},
    {MPoint(424, 220), 356, 368, 0x200660},
};

// The terrains a new unit may stand on beside its castle.
bool bPlacementTerrain(int32_t terrain) { return (terrain >= 3 && terrain <= 6) || terrain == 15; }

// The far edges are excluded, so squares that touch never both claim a point. With a side of 32, x
// = 392 is outside the icon at 360 and inside the one at 392.
bool bInSquare(const MPoint& p, const MPoint& corner, int32_t side) {
  return p.x >= corner.x && p.x < corner.x + side && p.y >= corner.y && p.y < corner.y + side;
}

void vWarn(const char* text) { vWarningMessage(text, kWarningSound); }
// For literals written in this source, which go through SJ before they are shown. vWarn itself
// takes text that is already in the form the message box wants, such as the result of
// sMessageText.
void vWarnUtf8(const char* utf8) { vWarn(SJ(utf8)); }
void vWarnNumber(uint16_t n) { vWarn(sMessageText(n, nullptr, nullptr, nullptr, nullptr, nullptr)); }
// Fills the first of the six castle places that the message text can refer to and leaves the
// others default-constructed.
void vWarnWithCastle(uint16_t n, const MCastleHandle& castle) {
  const MMessageCastle castles[6] = {MMessageCastle(castle)};
  vWarn(sMessageText(n, nullptr, castles, nullptr, nullptr, nullptr));
}

// The test for no owner comes first, so a castle without an owner doesn't count as the player's
// when currentHouse is none as well.
bool bOwnedByCurrentHouse(const MCastleHandle& castle) {
  const MHouseHandle owner = castle->pOwner();
  return !owner.bIsNone() && owner == gWorld.currentHouse;
}

// The six stocks a unit's dialog takes from its castle, and the house's ironclads
// that the army formation takes with them.
struct MStocks {
  int32_t gold = 0;
  int32_t food = 0;
  int32_t horses = 0;
  int32_t guns = 0;
  int32_t soldiers = 0;
  int32_t cannon = 0;
  int32_t ironclads = 0;

  // Must be taken before a unit dialog opens, since the dialog draws on the castle's stocks.
  // Ironclads belong to the house, not the castle; with no owner they are recorded as 0, and
  // vGiveBack then skips them.
  static MStocks Of(const MCastle& c) {
    MStocks s;
    s.gold = c.iGold();
    s.food = c.iFood();
    s.horses = c.iHorses();
    s.guns = c.iGuns();
    s.soldiers = c.iSoldiers();
    s.cannon = c.iCannon();
    const MHouseHandle owner = c.pOwner();
    s.ironclads = owner.bIsNone() ? 0 : owner->iIronclads();
    return s;
  }
  // Gives back what was taken since the copy and nothing else: the castle's
  // commander and unit chains stay as the creation left them.
  void vGiveBack(MCastle& c) const {
    // Writes the old totals back instead of adding differences. If gold was 500 at the copy and
    // the dialog took 120, leaving 380, this sets 500 again. Any other change to these stocks
    // between the copy and this call would be overwritten too.
    c.iSetGold(gold);
    c.iSetFood(food);
    c.iSetHorses(horses);
    c.iSetGuns(guns);
    c.iSetSoldiers(soldiers);
    c.iSetCannon(cannon);
    const MHouseHandle owner = c.pOwner();
    if (!owner.bIsNone()) owner->iSetIronclads(ironclads);
  }
};

// Swaps in a menu word and lock for the length of a block and puts the saved pair back in the
// destructor, so an early return restores them too. Copying is deleted because a second object
// would restore the same pair again at a later moment.
class MMenuStateScope {
 public:
  MMenuStateScope(uint32_t word, uint32_t lock) {
    gWorld.vSaveMenuState(savedWord, savedLock);
    gWorld.vRestoreMenuState(word, lock);
  }
  ~MMenuStateScope() { gWorld.vRestoreMenuState(savedWord, savedLock); }
  MMenuStateScope(const MMenuStateScope&) = delete;
  MMenuStateScope& operator=(const MMenuStateScope&) = delete;

 private:
  uint32_t savedWord = 0;
  uint32_t savedLock = 0;
};

}  // namespace

MCastleCommandWindow::MCastleCommandWindow() : commanders(kCommanderCount) {}

// --- Creation, castle, opening and closing ----------------------------------------------------

void MCastleCommandWindow::vCreate() {
  for (size_t i = 0; i < std::size(kIconButtons); ++i) {
    MIconButton& b = iconButtons[i];
    b.idWord = static_cast<uint32_t>(kIconButtons[i].id);
    b.vSetRect(kIconButtons[i].x, kIconButtons[i].y, 48, 24);
    b.picture = kIconButtons[i].picture;
    b.vSetShown(true);
  }
  nextButton.vSetShown(true);
  previousButton.vSetShown(true);
  // No button is a child of the window at this point. The flags have to agree with the real child
  // list, because vAddButton and vRemoveButton trust them and do nothing when a flag says the work
  // is done.
  std::fill(std::begin(added), std::end(added), false);
  MWindow::vCreate(0, 0, kCastleCommandWidth, kCastleCommandHeight, 0, kStyle, SJ("城コマンドウインドウ"),
                   kCastleCommandWindowId);
  iCentreOnScreen(this);
  castle = MCastleHandle();
  // The bar starts at y 28, level with the first row, and taking 36 from the window height leaves
  // 8 pixels free below it. It is set up here but becomes a child in vShowScrollIfNeeded, when the
  // list is too long for the rows.
  scroll.vSetRect(232, 28, 16, kCastleCommandHeight - 36);
  scroll.visible.y = kCastleCommandRows;
  scroll.downArrow.normalPicture = 316;
  scroll.downArrow.pressedPicture = 324;
  scroll.pageDownArrow.normalPicture = 319;
  scroll.pageDownArrow.pressedPicture = 327;
  scroll.upArrow.normalPicture = 320;
  scroll.upArrow.pressedPicture = 328;
  scroll.pageUpArrow.normalPicture = 323;
  scroll.pageUpArrow.pressedPicture = 331;
  if (okButton) {
    okButton->rect = MRect(92, 288, okButton->rect.w, okButton->rect.h);
    okButton->picture = kCloseButtonPicture;
  }
}

void MCastleCommandWindow::vDestroy() {
  // Has to come before the base class destroys the window, as vClose takes the buttons out while
  // the window is still shown. On a hidden window it returns at once, which is why the scroll bar
  // and some buttons are handled again below; buttons already removed are skipped through their
  // flags.
  vClose();
  if (scrollAdded) {
    vRemoveChild(&scroll);
    scrollAdded = false;
  }
  for (int32_t id : {CASTLECMD_REWARD, CASTLECMD_DELEGATION, CASTLECMD_MARRIAGE, CASTLECMD_BANISH}) {
    if (MButton* b = pButton(id)) vRemoveButton(*b);
  }
  MWindow::vDestroy();
}

// Returns null for an id that has no button here. Callers that dereference the result directly
// pass ids from kIconButtons or the next and previous ids; a new id must be added here and in
// iButtonSlot before it is used that way.
MButton* MCastleCommandWindow::pButton(int32_t id) {
  for (size_t i = 0; i < std::size(kIconButtons); ++i) {
    if (kIconButtons[i].id == id) return &iconButtons[i];
  }
  if (id == CASTLECMD_NEXT) return &nextButton;
  if (id == CASTLECMD_PREVIOUS) return &previousButton;
  return nullptr;
}

namespace {
// Maps a command id to its place in added: 0 to 7 follow kIconButtons, 8 is the next button and 9
// the previous one. Unknown ids give -1, which the callers test before indexing.
int32_t iButtonSlot(int32_t id) {
  for (size_t i = 0; i < std::size(kIconButtons); ++i) {
    if (kIconButtons[i].id == id) return static_cast<int32_t>(i);
  }
  if (id == CASTLECMD_NEXT) return 8;
  if (id == CASTLECMD_PREVIOUS) return 9;
  return -1;
}
}  // namespace

bool MCastleCommandWindow::bButtonAdded(int32_t id) const {
  const int32_t slot = iButtonSlot(id);
  return slot >= 0 && added[slot];
}

void MCastleCommandWindow::vAddButton(MButton& button) {
  const int32_t slot = iButtonSlot(static_cast<int32_t>(button.idWord));
  // Makes adding repeatable: a second call for the same button does nothing, so vOpen can ask for
  // its buttons without knowing which are already children.
  if (slot < 0 || added[slot]) return;
  vAddChild(&button);
  added[slot] = true;
}

void MCastleCommandWindow::vRemoveButton(MButton& button) {
  const int32_t slot = iButtonSlot(static_cast<int32_t>(button.idWord));
  if (slot < 0 || !added[slot]) return;
  vRemoveChild(&button);
  added[slot] = false;
}

void MCastleCommandWindow::vCopyCommanders() {
  // The list is emptied first, so an unset or invalid castle leaves no rows from the castle shown
  // before. The rows are a snapshot of the castle's chain and must be copied again after a command
  // that may move a commander.
  commanders.vClearForTest();
  if (castle.bIsNone() || !castle->bIsValid()) return;
  castle->pCommanderChain()->iCopyToList(commanders);
}

void MCastleCommandWindow::vRecountRonin() {
  roninPresent = 0;
  if (castle.bIsNone() || !castle->bIsValid()) return;
  MCommanderList ronin(kCommanderCount);
  // Reduces the count to 0 or 1, since drawing, hover help and the recruit checks just ask whether
  // there is one. The value is cached, so it has to be recounted when the castle changes or after
  // a recruit dialog.
  roninPresent = ronin.iSelect(kRoninFilter, gWorld.currentHouse, castle->iId()) > 0 ? 1 : 0;
}

void MCastleCommandWindow::vSetTitleFromCastle() {
  const MHouseHandle owner = castle->pOwner();
  char title[96];
  iFormatText(title, "%s %s", castle->sDisplayName(), owner.bIsNone() ? "" : owner->sName());
  vSetTitle(title);
}

void MCastleCommandWindow::vSetCastle(const MCastleHandle& given) {
  // An unusable castle is ignored and the previous one stays, together with its title and rows.
  if (given.bIsNone() || !given->bIsValid()) return;
  castle = given;
  vSetTitleFromCastle();
  vCopyCommanders();
  // A list window opened from here follows the castle: if its bit is set and it is still on
  // screen, it is filled again for the new castle. vOpen clears these bits, so this has to run
  // before vOpen.
  if ((state & CCSTATE_COMMANDER_LIST) != 0 && gCommanderListView.bShown()) vShowCastleCommanders();
  if ((state & CCSTATE_UNIT_LIST) != 0 && gUnitListView.bShown()) vShowCastleUnits();
  vRecountRonin();
}

MCastleHandle MCastleCommandWindow::pCastle() const { return castle; }

void MCastleCommandWindow::vShowScrollIfNeeded() {
  const int32_t n = commanders.iCount();
  if (n > kCastleCommandRows) {
    // The rows may have shrunk since the last scroll. Clamping to n - kCastleCommandRows keeps the
    // last page full and stops the rows from starting past the end; the bar's position is then set
    // from the same value so that the two agree.
    firstRow = static_cast<int16_t>(std::clamp<int32_t>(firstRow, 0, n - kCastleCommandRows));
    scroll.vSetRect(232, 28, 16, kCastleCommandHeight - 36);
    scroll.extent.y = n;
    scroll.visible.y = kCastleCommandRows;
    scroll.position.y = firstRow;
    if (!scrollAdded) {
      vAddChild(&scroll);
      scrollAdded = true;
    }
  } else {
    firstRow = 0;
    if (scrollAdded) {
      vRemoveChild(&scroll);
      scrollAdded = false;
    }
  }
}

void MCastleCommandWindow::vOpen() {
  if (castle.bIsNone() || !castle->bIsValid()) return;
  vCopyCommanders();
  const int32_t n = commanders.iCount();
  // Drops all bits, including view-only and the two list bits, and the code below works out
  // view-only afresh. Bits that matter to vSetCastle are lost from here on.
  state = 0;
  for (int32_t id : {CASTLECMD_REWARD, CASTLECMD_MARRIAGE, CASTLECMD_BANISH, CASTLECMD_NEXT, CASTLECMD_PREVIOUS,
                     CASTLECMD_DELEGATION}) {
    // The buttons that depend on the owner come out first and return only if they apply, because
    // the window may be opening again for a castle with a different owner.
    vRemoveButton(*pButton(id));
  }
  const bool own = bOwnedByCurrentHouse(castle);
  if (own) {
    for (int32_t id : {CASTLECMD_REWARD, CASTLECMD_MARRIAGE, CASTLECMD_BANISH, CASTLECMD_DELEGATION}) {
      vAddButton(*pButton(id));
    }
  }
  const MHouseHandle owner = castle->pOwner();
  // Stepping through castles needs at least two. This depends on the castle's owner and not on the
  // player, so another house's castles can be browsed as well.
  if (!owner.bIsNone() && owner->bIsValid() && owner->iCastleCount() >= 2) {
    vAddButton(nextButton);
    vAddButton(previousButton);
  }
  int32_t width = kCastleCommandViewWidth;
  // An empty castle is view-only even when it belongs to the player, as there is nobody to send.
  // The reward, marriage, banish and delegation buttons stay, since they were added by ownership
  // alone.
  if (n == 0) {
    width = kCastleCommandEmptyWidth;
    state |= CCSTATE_VIEW_ONLY;
  } else if (own) {
    width = kCastleCommandOwnWidth;
  } else {
    state |= CCSTATE_VIEW_ONLY;
  }
  vShowScrollIfNeeded();
  vSetTitleFromCastle();
  vRecountRonin();

  MHeldScreenUpdates hold;
  if (bShown()) {
    // Calls the base class and not this class's vClose, which would take out every button,
    // including those just added. The close and reopen give the window its new width, and the four
    // general buttons remain children from the first opening.
    MWindow::vClose();
    rect.w = width;
    rect.h = kCastleCommandHeight;
    vClampToScreen(this);
    MWindow::vOpen();
    opened = 1;
    if (gMapWindow.bShown()) gMapWindow.vRedrawWhole();
  } else {
    // On a hidden window vClose has already removed these four, so they are added back here. They
    // appear for every castle, owned by the player or not.
    for (int32_t id : {CASTLECMD_HOUSE, CASTLECMD_DETAIL, CASTLECMD_COMMANDERS, CASTLECMD_UNITS}) {
      vAddButton(*pButton(id));
    }
    rect.w = width;
    rect.h = kCastleCommandHeight;
    vClampToScreen(this);
    MWindow::vOpen();
    opened = 1;
    gMapWindow.vShowCastleArea(castle, 0);
  }
  state &= static_cast<uint16_t>(~CCSTATE_BUSY);
}

void MCastleCommandWindow::vClose() {
  if (!bShown()) return;
  for (int32_t id : {CASTLECMD_REWARD, CASTLECMD_MARRIAGE, CASTLECMD_BANISH, CASTLECMD_DELEGATION, CASTLECMD_DETAIL,
                     CASTLECMD_COMMANDERS, CASTLECMD_UNITS, CASTLECMD_HOUSE, CASTLECMD_NEXT, CASTLECMD_PREVIOUS}) {
    // All ten buttons come out, so the next vOpen starts from an empty set. Buttons that were
    // never added for this castle are skipped through their flags.
    vRemoveButton(*pButton(id));
  }
  MWindow::vClose();
  opened = 0;
  if (gMapWindow.bShown()) gMapWindow.vRedrawWhole();
}

// Resets fields alone: the window isn't closed, no child is removed and nothing is redrawn.
void MCastleCommandWindow::vResetSelection() {
  opened = 0;
  firstRow = 0;
  highlightedPart = -1;
}

bool MCastleCommandWindow::bBusy() const { return (state & CCSTATE_BUSY) != 0; }

// vCommanderCommand sets the bit after closing the window and clears it once the dialogs and the
// placement are over, so bBusy tells other code that a command is under way while the window is
// hidden.
int32_t MCastleCommandWindow::iSetBusy() {
  state |= CCSTATE_BUSY;
  return 4;
}

void MCastleCommandWindow::vClearBusy() { state &= static_cast<uint16_t>(~CCSTATE_BUSY); }

// --- Drawing ----------------------------------------------------------------------------------

int32_t MCastleCommandWindow::iDrawSelf() {
  MHeldScreenUpdates hold;
  // vRedrawParts and vRedrawRows set one of these bits and ask for a redraw of their own area, so
  // that just that area is painted, without the frame and summary. The bit is cleared after use,
  // so the next ordinary redraw paints everything.
  if ((state & CCSTATE_PARTS_ONLY) != 0) {
    vDrawParts();
    state &= static_cast<uint16_t>(~CCSTATE_PARTS_ONLY);
  } else if ((state & CCSTATE_ROWS_ONLY) != 0) {
    vDrawCommanderRows();
    state &= static_cast<uint16_t>(~CCSTATE_ROWS_ONLY);
  } else {
    MWindow::iDrawSelf();
    if (!castle.bIsNone() && castle->bIsValid()) {
      vDrawSummary();
      vDrawCommanderRows();
      if ((state & CCSTATE_VIEW_ONLY) == 0) vDrawParts();
    }
  }
  iSetHelpContext(kHelpContext);
  return 0;
}

// Reads the castle without testing it, so the caller must have checked that it is valid. A castle
// without a valid lord gets no portrait and an empty name, while the figures are still printed.
void MCastleCommandWindow::vDrawSummary() {
  const MCastle& c = *castle;
  const MCommanderHandle lord = c.pLord();
  if (!lord.bIsNone() && lord->bIsValid()) lord->bDrawPortrait(12, 32);
  gDrawContext.vSetTextColours(kInk, 0, RASTER_TRANSPARENT);
  const auto at = [](int32_t x, int32_t y) { gDrawContext.textPos = MPoint(x, y); };
  at(84, 28);
  gDrawContext.vPrintf(SJ("城主 %s"), !lord.bIsNone() && lord->bIsValid() ? lord->sFullName() : "");
  at(84, 52);
  gDrawContext.vPrintf(SJ("城防御度 %3d/%3d"), c.iDefence(), c.iDefenceMax());
  at(84, 76);
  gDrawContext.vPrintf(SJ("城規模 LV%d/LV%d"), c.iScale(), c.iScaleMax());
  at(84, 100);
  gDrawContext.vPrintf(SJ("兵士 %5d/%5d"), c.iSoldiers(), c.iSoldiersMax());
  at(12, 124);
  gDrawContext.vPrintf(SJ("兵糧%5d 金銭%5d 大砲%2d"), c.iFood(), c.iGold(), c.iCannon());
  at(12, 148);
  gDrawContext.vPrintf(SJ("軍馬%5d 鉄砲%5d"), c.iHorses(), c.iGuns());
  at(8, 172);
  gDrawContext.vPrintf(SJ("金銭支出%5d 兵糧支出%5d"), c.iGoldExpense(), c.iMonthlyFoodUse());
  at(8, 196);
  gDrawContext.vPrintf(SJ("兵増加  %5d 負傷兵  %5d"), c.iSoldierGrowth(), c.iWounded());
}

void MCastleCommandWindow::vDrawCommanderRows() {
  const int32_t n = commanders.iCount();
  // Limits the first row again at drawing time, because the list may have been copied anew since
  // it was set. With fewer people than rows the difference is negative and max turns it into 0.
  firstRow = static_cast<int16_t>(std::max(0, std::min<int32_t>(firstRow, n - kCastleCommandRows)));
  for (int32_t row = 0; row < kCastleCommandRows; ++row) {
    const int32_t x = kRowX;
    const int32_t y = kRowY + kRowStep * row;
    vSetLineColours(RASTER_COPY, kRowFill, kRowFill);
    // Paints over the whole row first. The names are drawn transparently, so without this the old
    // name would show through after scrolling.
    gDrawContext.vBox(x, y, x + kRowW - 1, y + kRowH - 1, BOX_FILLED);
    const int32_t index = firstRow + row;
    // Only the rows within the count are read.
    const MCommanderHandle person = index < n ? commanders.pAt(index) : MCommanderHandle();
    if (person.bIsNone() || !person->bIsValid()) {
      // An empty row still gets its six blank icons, which fill its full width: six times 16
      // pixels is the 96 of kRowW.
      for (int32_t j = 0; j < 6; ++j) gWinFramePack.iDrawEntry(kNoSkillIcon, x + 16 * j, y + 16, RASTER_TRANSPARENT, 0, 0);
      continue;
    }
    // The shadow goes down first, one pixel right and below, so that the real name lies on top of
    // it. The name's ink then shows whether the person has already acted.
    gDrawContext.vSetTextColours(kShadowInk, 0, RASTER_TRANSPARENT);
    gDrawContext.textPos = MPoint(x + 1, y + 1);
    gDrawContext.vPrintf("%s", person->sFullName());
    gDrawContext.vSetTextColours(person->bHasActed() ? kActedInk : kInk, 0, RASTER_TRANSPARENT);
    gDrawContext.textPos = MPoint(x, y);
    gDrawContext.vPrintf("%s", person->sFullName());
    // The order must match kIcons below, where the pictures don't run in sequence: the recruit
    // skill uses 342 and the ninja mark 341.
    const bool skills[6] = {person->bHasAgricultureSkill(), person->bHasCommerceSkill(), person->bHasBuildingSkill(),
                            person->bHasDiplomacySkill(),   person->bHasRecruitSkill(),  person->bIsNinja()};
    static constexpr int32_t kIcons[6] = {337, 338, 339, 340, 342, 341};
    for (int32_t j = 0; j < 6; ++j) {
      gWinFramePack.iDrawEntry(skills[j] ? kIcons[j] : kNoSkillIcon, x + 16 * j, y + 16, RASTER_TRANSPARENT, 0, 0);
    }
  }
  gDrawContext.vSetTextColours(kInk, 0, RASTER_TRANSPARENT);
}

// Needs a valid castle and doesn't check for one. Each icon is copied opaquely over the previous
// picture, so moving the highlight needs no erasing.
void MCastleCommandWindow::vDrawParts() {
  for (int32_t part = 0; part < kCastlePartCount; ++part) {
    const MPartSpec& p = kParts[part];
    gWinFramePack.iDrawEntry(part == highlightedPart ? p.highlighted : p.normal, p.at.x, p.at.y, RASTER_COPY, 0, 0);
  }
  if (castle->bHasMerchant()) gWinFramePack.iDrawEntry(kMerchantMark, kMerchantSpot.x, kMerchantSpot.y, RASTER_COPY, 0, 0);
  if (roninPresent != 0) gWinFramePack.iDrawEntry(kRoninMark, kRoninSpot.x, kRoninSpot.y, RASTER_COPY, 0, 0);
}

void MCastleCommandWindow::vRedrawRows() {
  if (!bShown()) return;
  // The bit is cleared again after the call as well as in iDrawSelf, so if the redraw doesn't
  // reach iDrawSelf, no stale bit is left to cut a later full redraw short.
  state |= CCSTATE_ROWS_ONLY;
  iRedrawRect(this, MRect(kRowX, kRowY, kRowW, kRowStep * kCastleCommandRows));
  state &= static_cast<uint16_t>(~CCSTATE_ROWS_ONLY);
}

void MCastleCommandWindow::vRedrawParts() {
  if (!bShown() || (state & CCSTATE_VIEW_ONLY) != 0) return;
  state |= CCSTATE_PARTS_ONLY;
  // Covers x 360 to 455 and y 44 to 299, which takes in all the command icons and both the
  // merchant and rōnin marks. An icon moved outside it would keep its old highlight.
  iRedrawRect(this, MRect(360, 44, 96, 256));
  state &= static_cast<uint16_t>(~CCSTATE_PARTS_ONLY);
}

// --- Hit tests and hover help ----------------------------------------------------------------

int32_t MCastleCommandWindow::iPartAt(const MPoint& at) const {
  // Treats a view-only window as having no icons, which blocks clicks, drags and icon help in one
  // place.
  if ((state & CCSTATE_VIEW_ONLY) != 0) return -1;
  for (int32_t part = 0; part < kCastlePartCount; ++part) {
    if (bInSquare(at, kParts[part].at, kPartSide)) return part;
  }
  return -1;
}

int32_t MCastleCommandWindow::iRowAt(const MPoint& at) const {
  const int32_t n = commanders.iCount();
  for (int32_t row = 0; row < kCastleCommandRows; ++row) {
    // Rows are 32 high but 40 apart, so the gaps belong to no one. Row 0 covers y 28 to 59 and row
    // 1 starts at 68, so y = 64 gives -1. A row below the last commander gives -1 too, and
    // otherwise the result is an index into the list, with firstRow added.
    const MRect r(kRowX, kRowY + kRowStep * row, kRowW, kRowH);
    if (!bPointInRect(at, r)) continue;
    const int32_t index = firstRow + row;
    return index < n ? index : -1;
  }
  return -1;
}

void MCastleCommandWindow::vHoverHelp(const MPoint& at) {
  const int32_t part = iPartAt(at);
  if (part >= 0) {
    // For the command icons the part number serves directly as the help entry, so the help entries
    // and kParts must stay in the same order.
    gHoverTip.vRequestHelp(part);
    return;
  }
  if (castle.bIsNone() || !castle->bIsValid()) {
    gHoverTip.vHide();
    return;
  }
  if (bInSquare(at, kMerchantSpot, kSpotSide) && castle->bHasMerchant()) {
    const int32_t kind = castle->iMerchantKind();
    if (kind == 0) {
      gHoverTip.vHide();
    } else if (kind == 1) {
      const int32_t id = castle->iId();
      // Merchant kind 1 has its own text in just three castles, with ids 6, 25 and 27; elsewhere
      // the tip is hidden. Other nonzero kinds use 13 + kind, so kind 2 asks for entry 15.
      const int32_t entry = id == 6 ? 23 : id == 25 ? 24 : id == 27 ? 25 : -1;
      if (entry < 0) {
        gHoverTip.vHide();
      } else {
        gHoverTip.vRequestHelp(entry);
      }
    } else {
      gHoverTip.vRequestHelp(13 + kind);
    }
    return;
  }
  if (bInSquare(at, kRoninSpot, kSpotSide) && roninPresent != 0) {
    gHoverTip.vRequestHelp(26);
    return;
  }
  gHoverTip.vHide();
}

int32_t MCastleCommandWindow::iOnIdle(MEvent& event) {
  MWindow::iOnIdle(event);
  if (!bShown()) return 0;
  const MPoint screen = gMouse.pScreenPosition();
  // Turns the screen position into one relative to the window, which is what the hit tests expect.
  // Outside the window nothing is touched, so a tip that belongs to another window is left alone.
  const MPoint at(screen.x - origin.x, screen.y - origin.y);
  if (at.x < 0 || at.y < 0 || at.x >= rect.w || at.y >= rect.h) return 0;
  if (bIsTopWindow()) {
    vHoverHelp(at);
  } else if (!gDesktop.bAreaOverlapped(MRect(screen.x, screen.y, 1, 1), this)) {
    gHoverTip.vHide();
  }
  return 0;
}

// --- Mouse -------------------------------------------------------------------------------------

bool MCastleCommandWindow::bOnLeftButton(MEvent& event) { return MWindow::bOnLeftButton(event); }

bool MCastleCommandWindow::bOnRightButton(MEvent& event) {
  if (MWindow::bOnRightButton(event) && event.type != EVENT_NONE && bIsTopWindow()) {
    gHoverTip.vHide();
    vClose();
  }
  vWaitButtonsUp();
  return false;
}

void MCastleCommandWindow::vDeployByMouse(const MPoint& at) {
  // Commander rows are tried before command icons. A press on neither still waits for the button
  // to come up, as the two drags do by polling until release.
  const int32_t index = iRowAt(at);
  if (index >= 0) {
    vDragRow(index, at);
    return;
  }
  const int32_t part = iPartAt(at);
  if (part >= 0) {
    vDragPart(part);
    return;
  }
  vWaitButtonsUp();
}

void MCastleCommandWindow::vDragRow(int32_t index, const MPoint& start) {
  // Keeps its own handle to the person, because the index may no longer fit the list after a
  // command has copied it again.
  const MCommanderHandle person = commanders.pAt(index);
  vRedrawRows();
  const int32_t row = index - firstRow;
  const MRect rowRect(kRowX, kRowY + kRowStep * row, kRowW, kRowH);
  // Remembers where inside the row it was grabbed, so the outline doesn't jump to the pointer.
  // Grabbing row 0 at (300, 40) gives (44, 12); moving to (310, 60) then puts the outline's corner
  // at (266, 48).
  const MPoint grab(start.x - rowRect.x, start.y - rowRect.y);
  MPoint at = start;
  {
    MDrawingStateScope drawing;
    vSetDrawingOrigin();
    // Widens clipping to the whole screen so that the outline stays visible when it is dragged
    // past the window's edge. The enclosing block ends the drawing scope before any other window
    // is opened.
    gDrawContext.vSetClip(gDrawContext.screen);
    vShowCursor(UI_CURSOR_DRAG);
    MRect outline = rowRect;
    const auto xorOutline = [&] {
      // Drawn with XOR, the same frame drawn a second time restores the pixels beneath it. The
      // calls must therefore come in pairs, with the outline unchanged between drawing and
      // erasing.
      vSetLineColours(RASTER_XOR, kOutlineInk, kOutlineBack);
      gDrawContext.vBox(outline.x, outline.y, outline.x + outline.w - 1, outline.y + outline.h - 1, BOX_FRAME);
    };
    xorOutline();
    bool left = true;
    bool right = false;
    const auto read = [&] {
      int32_t x = 0;
      int32_t y = 0;
      gMouse.vReadState(x, y, left, right);
      at = MPoint(x + gMouseOrigin.x - origin.x, y + gMouseOrigin.y - origin.y);
    };
    read();
    while (left && !bExiting()) {
      if (at.x - grab.x != outline.x || at.y - grab.y != outline.y) {
        xorOutline();
        outline.x = at.x - grab.x;
        outline.y = at.y - grab.y;
        xorOutline();
      }
      // The tip follows the drag, so the player sees the help for the icon under the pointer
      // before letting go.
      vHoverHelp(at);
      vIdleWait();
      read();
    }
    xorOutline();
    vShowCursor(UI_CURSOR_ARROW);
    gHoverTip.vHide();
  }
  // Letting go inside the row where the drag began counts as a plain click and opens the person's
  // details. Released on a command icon, it gives that command to the person if
  // bCommanderCanDeploy agrees; anywhere else it does nothing.
  if (bPointInRect(at, rowRect)) {
    gCommanderInfoWindow.vSetCommander(person, 0);
    gCommanderInfoWindow.vOpen();
  } else {
    const int32_t part = iPartAt(at);
    if (part >= 0 && !person.bIsNone() && (state & CCSTATE_VIEW_ONLY) == 0 && bCommanderCanDeploy(part, person)) {
      vCommanderCommand(person, part);
    }
  }
  vRedrawRows();
}

void MCastleCommandWindow::vDragPart(int32_t part) {
  highlightedPart = static_cast<int16_t>(part);
  vRedrawParts();
  int32_t under = part;
  bool left = true;
  bool right = false;
  MPoint at;
  const auto read = [&] {
    int32_t x = 0;
    int32_t y = 0;
    gMouse.vReadState(x, y, left, right);
    at = MPoint(x + gMouseOrigin.x - origin.x, y + gMouseOrigin.y - origin.y);
  };
  read();
  while (left && !bExiting()) {
    under = iPartAt(at);
    // In a gap between icons the last highlight stays, and a redraw happens only when the pointer
    // reaches a different icon.
    if (under >= 0 && under != highlightedPart) {
      highlightedPart = static_cast<int16_t>(under);
      vRedrawParts();
    }
    vIdleWait();
    read();
  }
  // Tests once more with the position read at release. The command is the icon under the pointer
  // then, not the one first pressed, so the player can slide to another icon.
  under = iPartAt(at);
  if (under < 0) return;
  highlightedPart = -1;
  vRedrawParts();
  vDeployCommanders(under);
}

// --- Commands ------------------------------------------------------------------------------------

int32_t MCastleCommandWindow::iOnCommand(MEvent& event) {
  MWindow::iOnCommand(event);
  // The base class sees the event first. After that, anything but a left click is dropped, and so
  // is any click without a valid castle, which lets the cases below use the castle unchecked.
  if (event.type != EVENT_LEFT_CLICK || castle.bIsNone() || !castle->bIsValid()) return 0;
  const int32_t code = event.code;
  const MHouseHandle owner = castle->pOwner();
  const bool hasOwner = !owner.bIsNone() && owner->bIsValid();
  switch (code) {
    case CASTLECMD_DETAIL: {
      gCastleDetailWindow.vSetCastle(castle);
      gCastleDetailWindow.vOpen();
      return 0;
    }
    case CASTLECMD_HOUSE:
      if (hasOwner) {
        gHouseInfoWindow.vSetHouse(owner);
        gHouseInfoWindow.vOpen();
      }
      return 0;
    case CASTLECMD_COMMANDERS:
      if (hasOwner) {
        // The list is opened before its bit is set; the bit is what makes vSetCastle fill the list
        // again when the window moves to another castle.
        vShowCastleCommanders();
        state |= CCSTATE_COMMANDER_LIST;
      }
      return 0;
    case CASTLECMD_UNITS:
      if (hasOwner) {
        vShowCastleUnits();
        state |= CCSTATE_UNIT_LIST;
      }
      return 0;
    case CASTLECMD_DELEGATION:
      if (!hasOwner) return 0;
      if (castle->bIsCapital()) {
        vWarnUtf8("大名の居城は委任できません");
      } else {
        vRunCastleDelegationDialog(castle);
      }
      return 0;
    case CASTLECMD_CLOSE:
    case WINDOW_COMMAND_CLOSE:
    case WINDOW_COMMAND_OK:
      vClose();
      return 0;
    case CASTLECMD_ROW_UP:
      if (firstRow >= 1) {
        --firstRow;
        vRedrawRows();
      }
      return 0;
    case CASTLECMD_ROW_DOWN:
      // Stops when the last commander is in the bottom row, so no scroll shows rows beyond the
      // list.
      if (firstRow + kCastleCommandRows < commanders.iCount()) {
        ++firstRow;
        vRedrawRows();
      }
      return 0;
    case CASTLECMD_REWARD:
    case CASTLECMD_KIN:
    case CASTLECMD_MARRIAGE:
    case CASTLECMD_BANISH:
      vKinCommands(code);
      return 0;
    case CASTLECMD_NEXT:
      vNextCastle(true);
      return 0;
    case CASTLECMD_PREVIOUS:
      vNextCastle(false);
      return 0;
    case SCROLL_LINE_DOWN:
    case SCROLL_LINE_UP:
    case SCROLL_THUMB_MOVED:
    case SCROLL_TRACK_CLICKED:
    case SCROLL_PAGE_DOWN:
    case SCROLL_PAGE_UP: {
      const int32_t wanted = scroll.position.y;
      // The bar has moved its own position already and draws its thumb after this.
      if (wanted != firstRow) {
        firstRow = static_cast<int16_t>(wanted);
        vRedrawRows();
      }
      return 0;
    }
    default:
      break;
  }
  // Clicks that carry a child's id end here. What remains is a click on the window's own surface,
  // whose position is tested against the rows and icons.
  if (code != static_cast<int32_t>(idWord)) return 0;
  const MPoint at(event.x, event.y);
  // The merchant's hidden spot, for a player who has won the game before.
  if (bInSquare(at, kMerchantSpot, kHiddenSpotSide) && bReadCompletionMarker()) {
    bool idle = false;
    for (int32_t i = 0; i < commanders.iCount() && !idle; ++i) {
      const MCommanderHandle person = commanders.pAt(i);
      // The merchant is changed only if at least one valid commander here can still act, so a
      // castle whose people are all done gains nothing from the spot.
      idle = !person.bIsNone() && person->bIsValid() && !person->bHasActed();
    }
    if (idle) {
      castle->vSetMerchantKind(4 + iRandomBelow(5));
      if (bShown()) iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
    }
  }
  vDeployByMouse(at);
  return 0;
}

bool MCastleCommandWindow::bCommanderCanDeploy(int32_t part, const MCommanderHandle& person) {
  // Checks run in order and the first failure shows its warning and ends the test, so the player
  // gets one message at a time. Someone in training also counts as having acted but gets a message
  // of their own.
  if (!person.bIsNone() && person->bIsValid() && person->bHasActed()) {
    char text[128];
    if (person->bIsTraining()) {
      iFormatText(text, SJ("%sは%sの修行中です"), person->sFullName(), castle->sTrainingName());
    } else {
      iFormatText(text, SJ("%sはすでに行動済みです"), person->sFullName());
    }
    vWarn(text);
    return false;
  }
  if (part == PART_BUY || part == PART_SELL) {
    if (!castle->bHasMerchant()) {
      vWarnWithCastle(22013, castle);
      return false;
    }
    if (castle->bIsSurrounded()) {
      vWarnNumber(22015);
      return false;
    }
    const MHouseHandle owner = castle->pOwner();
    if (!owner.bIsNone() && owner->bIsValid() && owner->bIsCourtEnemy()) {
      vWarnNumber(22018);
      return false;
    }
    if (part == PART_BUY && castle->iGold() < 1) {
      vWarnWithCastle(22014, castle);
      return false;
    }
  }
  // Selling is refused when the castle's gold is already at its maximum, the mirror of the check
  // above, where buying needs at least 1 gold.
  if (part == PART_SELL && castle->iGold() >= castle->iGoldMax()) {
    vWarnWithCastle(22017, castle);
    return false;
  }
  if (part == PART_RECRUIT && roninPresent == 0) {
    vWarnNumber(22001);
    return false;
  }
  if (part == PART_ARMY && castle->iSoldiers() <= 0) {
    vWarnUtf8("兵士がいません");
    return false;
  }
  return true;
}

void MCastleCommandWindow::vDeployCommanders(int32_t part) {
  if (part < 0 || part >= kCastlePartCount || castle.bIsNone() || !castle->bIsValid()) return;
  const MHouseHandle current = gWorld.currentHouse;
  // With more than one castle, moving is handled by the overview map, which takes the whole castle
  // instead of one chosen person. With a single castle it goes on below like the other commands.
  if (part == PART_MOVE && !current.bIsNone() && current->iCastleCount() > 1) {
    MOverviewMapWindow::iRunCommanderMove(castle);
    return;
  }
  // These two conditions don't depend on the person, so they are tested before the chooser opens.
  // bCommanderCanDeploy repeats them because a dragged row reaches it without passing through
  // here.
  if ((part == PART_BUY || part == PART_SELL) && !castle->bHasMerchant()) {
    vWarnWithCastle(22013, castle);
    return;
  }
  if (part == PART_RECRUIT && roninPresent == 0) {
    vWarnNumber(22001);
    return;
  }
  MCommanderList candidates(kCommanderCount);
  if (candidates.iSelectInCastle(castle, kIdleFilter) <= 0) {
    vWarnUtf8("行動可能な武将が一人もいまんせん");
    return;
  }
  const MCommanderHandle person =
      pChooseCommander(candidates, current, 0, kParts[part].chooserColumns, 0, gEmptyText);
  // Covers a chooser left without a choice, which ends the command with no message.
  if (person.bIsNone() || !person->bIsValid()) return;
  if (bCommanderCanDeploy(part, person)) vCommanderCommand(person, part);
  vRedrawRows();
}

void MCastleCommandWindow::vCommanderCommand(const MCommanderHandle& person, int32_t part) {
  // The window closes before a dialog or the map takes over, and this method doesn't reopen it.
  // The commander list is copied again afterwards, as the command may have taken the person out of
  // the castle.
  vClose();
  iSetBusy();
  if (part == PART_BUY || part == PART_SELL || part == PART_RECRUIT) {
    vTradeAndRecruit(person, part);
  } else {
    bPlaceUnit(person, part);
  }
  vCopyCommanders();
  vShowScrollIfNeeded();
  // The dialogs are over; a placed unit's orders are the map's now, and its reach
  // keeps the window closed until they are given.
  vClearBusy();
}

void MCastleCommandWindow::vTradeAndRecruit(const MCommanderHandle& person, int32_t part) {
  {
    MMenuStateScope menus(kTradeMenu, kModalLock);
    bool shown = false;
    if (part == PART_RECRUIT) {
      gRecruitDialog.vClearTarget();
      // The dialog opens only if it accepts the person as its target. Clearing the target first
      // keeps one from an earlier run from being used.
      if (gRecruitDialog.bSetTarget(person)) gRecruitDialog.vOpen();
      shown = gRecruitDialog.bShown();
    } else {
      gTradeWindow.iRun(person, part == PART_BUY ? 1 : 0);
      gTradeWindow.vOpen();
      shown = gTradeWindow.bShown();
    }
    // A window that did not open has nothing to run.
    if (shown) iRunModal();
    // Resets the shared modal result, so the next window that runs modally doesn't read this one's
    // answer.
    gModalDone = 0;
    gModalResult = kNoModalResult;
  }
  // A successful recruit may have removed the last rōnin, so the cached mark is worked out again.
  if (part == PART_RECRUIT) vRecountRonin();
}

// --- Placing a new unit --------------------------------------------------------------------------

bool MCastleCommandWindow::bFindFreeCell() {
  // Sorts the four neighbouring cells into slots by direction; bPlaceUnit and bChoosePlacementCell
  // read them later. A cell off the map or on terrain other than 3 to 6 or 15 is unsuitable even
  // when empty. The return value tells only whether a free cell exists.
  const MPoint home = castle->pPosition();
  bool any = false;
  for (int32_t dir = 0; dir < 4; ++dir) {
    MPoint cell = home;
    // A step off the map is never read.
    if (!bCellInside(home) || !bStepCell(cell, dir) || !bPlacementTerrain(gHexMap.iTerrain(cell))) {
      slots[dir] = SLOT_UNSUITABLE;
    } else if (!gHexMap.pUnitAt(cell, 0).bIsNone()) {
      slots[dir] = SLOT_OCCUPIED;
    } else {
      slots[dir] = SLOT_FREE;
      any = true;
    }
  }
  return any;
}

namespace {
// Agents and movers may set out from a cell a unit already holds.
bool bSlotAccepts(int32_t part, int32_t slot) {
  if (slot == SLOT_FREE) return true;
  return slot == SLOT_OCCUPIED && (part == PART_SPY || part == PART_ENVOY || part == PART_MOVE);
}
}  // namespace

bool MCastleCommandWindow::bPlaceUnit(const MCommanderHandle& person, int32_t part) {
  if (person.bIsNone() || !person->bIsValid() || castle.bIsNone() || !castle->bIsValid()) return false;
  // The result is ignored on purpose of rule: for spies, envoys and movers an occupied cell will
  // do, so the slots are judged per command just below.
  bFindFreeCell();
  bool acceptable = false;
  for (int32_t dir = 0; dir < 4; ++dir) acceptable = acceptable || bSlotAccepts(part, slots[dir]);
  if (!acceptable) {
    vWarnUtf8("ユニットを配置できません");
    return false;
  }
  const MCastleHandle home = castle;
  // Copied before the form opens, because the dialogs take goods straight from the castle. The
  // separate handle to the castle makes sure the goods go back to the same one.
  const MStocks before = MStocks::Of(*home);
  int32_t answer = 0;
  {
    MMenuStateScope menus(kFormMenu, kModalLock);
    answer = iFormUnit(person, part);
  }
  bool placed = false;
  // A free unit record is looked for before the player is asked for a cell, so nobody picks a
  // place for a unit that can't exist. Picking must succeed before bCreateUnit runs, since it uses
  // the cell and direction stored by the pick.
  if (answer != 0 && !gWorld.pFreeUnitRecord().bIsNone()) {
    placed = bChoosePlacementCell(part) && bCreateUnit(person, part);
  }
  // A cancelled dialog or a failed placement gives back what the dialog took; the
  // chains stay as they are, and no unit record was taken.
  if (!placed) before.vGiveBack(*home);
  return placed;
}

int32_t MCastleCommandWindow::iFormUnit(const MCommanderHandle& person, int32_t part) {
  // Starts from an empty formation, so goods from an earlier unit can't pass into this one. The
  // result is 1 to go on to placement and 0 to cancel; commands without a form, such as farming,
  // go straight to 1.
  formation.vClear();
  switch (part) {
    case PART_ARMY: {
      gArmyFormWindow.vOpen(person, MUnitHandle(), ARMYFORM_MODE_FORMATION);
      const int32_t answer = iRunModal();
      gArmyFormWindow.vClose();
      gModalDone = 0;
      gModalResult = kNoModalResult;
      if (answer != 1) return 0;
      gArmyFormWindow.vGetResult(formation);
      return 1;
    }
    case PART_TRANSPORT:
    case PART_SPY:
    case PART_ENVOY: {
      int32_t group = TRANSPORT_GROUP_TRANSPORT;
      int32_t mode = 2;
      if (part == PART_SPY) {
        group = TRANSPORT_GROUP_AGENT;
        // The mode depends on the person as well as the command: 7 for a ninja and 6 for another
        // spy, while a transport uses 2 and an envoy 8.
        mode = person->bIsNinja() ? 7 : 6;
      } else if (part == PART_ENVOY) {
        group = TRANSPORT_GROUP_ENVOY;
        mode = 8;
      }
      gTransportWindow.vReset();
      gTransportWindow.mode = mode;
      gTransportWindow.vSetFirstCastle(person->pCastle());
      gTransportWindow.vSetSecondBlock(group, &formation);
      gTransportWindow.vRecalcLimits();
      // This is the answer when the window has nothing to run modally. A transport is then
      // cancelled, but a spy or envoy goes ahead with the formation as it stands.
      int32_t answer = part == PART_TRANSPORT ? 0 : 1;
      if (gTransportWindow.iRun() == 1) answer = iRunModal();
      gTransportWindow.vClose();
      gModalDone = 0;
      gModalResult = kNoModalResult;
      return answer == 1 ? 1 : 0;
    }
    default:
      return 1;
  }
}

void MCastleCommandWindow::vMarkCells(bool mark) {
  const MPoint home = castle->pPosition();
  for (int32_t dir = 0; dir < 4; ++dir) {
    MPoint cell = home;
    // Neighbours off the map are skipped, for both setting and clearing. Clearing covers all valid
    // neighbours, whether or not they had been marked.
    if (!bCellInside(home) || !bStepCell(cell, dir)) continue;
    if (mark) {
      gHexMap.iSetFlags(cell, kPlacementFlag);
    } else {
      gHexMap.iClearFlags(cell, kPlacementFlag);
    }
  }
}

bool MCastleCommandWindow::bChoosePlacementCell(int32_t part) {
  const MPoint home = castle->pPosition();
  for (int32_t dir = 0; dir < 4; ++dir) {
    MPoint cell = home;
    // Marks just the cells this command may use, judged by the slots from bFindFreeCell, which
    // must have run for the same castle.
    if (bSlotAccepts(part, slots[dir]) && bCellInside(home) && bStepCell(cell, dir)) {
      gHexMap.iSetFlags(cell, kPlacementFlag);
    }
  }
  gMapWindow.vCentreOnCastle(castle, 0);
  const MPoint picked = gMapWindow.bPickCell(home);
  // The marks come off before the pick is judged, so every way out of this method leaves the map
  // without them.
  vMarkCells(false);
  if (gMapWindow.bShown()) {
    const MPoint p = gMapWindow.ptCellToScreen(home);
    gMapWindow.iRedrawRect(&gMapWindow, MRect(p.x - 32, p.y - 16, 128, 64));
  }
  // The pick may be any cell or none, so it must be on the map, passable, next to the castle and
  // in an accepted slot. A refused pick ends the placement; there is no second try.
  if (!bCellInside(picked) || !gHexMap.bIsPassable(picked)) return false;
  const int32_t dir = gHexMap.iNeighbourDirection(home, picked);
  if (dir < 0 || !bSlotAccepts(part, slots[dir])) return false;
  placementCell = picked;
  placementDirection = dir;
  return true;
}

bool MCastleCommandWindow::bCreateUnit(const MCommanderHandle& person, int32_t part) {
  // Asks for the free record again instead of receiving it from bPlaceUnit, so a none result is
  // handled here as well.
  const MUnitHandle unit = gWorld.pFreeUnitRecord();
  if (unit.bIsNone()) return false;
  const MPoint cell = placementCell;
  const int32_t facing = placementDirection;
  const MPoint noWork(-1, -1);
  bool made = false;
  switch (part) {
    case PART_ARMY: made = unit->bCreateArmy(person, cell, facing, formation); break;
    case PART_BUILDING: made = unit->bCreateBuilding(person, cell, facing, 0, noWork); break;
    case PART_TRANSPORT: made = unit->bCreateTransport(person, cell, facing, formation); break;
    case PART_FARMING: made = unit->bCreateFarming(person, cell, facing, 0, noWork); break;
    case PART_SPY:
      // A spy command makes a different unit depending on whether the person is a ninja, the same
      // test that chose the form's mode. Both get the money set in the form, as an envoy does.
      made = person->bIsNinja() ? unit->bCreateNinja(person, cell, facing, formation.goods[GOODS_MONEY], -1, 0)
                                : unit->bCreateSpy(person, cell, facing, formation.goods[GOODS_MONEY], -1, 0);
      break;
    case PART_ENVOY:
      made = unit->bCreateEnvoy(person, cell, facing, formation.goods[GOODS_MONEY], -1, MHouseHandle());
      break;
    case PART_COMMERCE: made = unit->bCreateCommerce(person, cell, facing, 0, noWork); break;
    case PART_MOVE: made = unit->bCreateMover(person, cell, facing, castle); break;
    default: break;
  }
  if (!made) return false;
  // Reached only when the unit was made. It is marked as being placed and its path is shown, so
  // its orders continue on the map.
  unit->bSetPlacing();
  if (gMapWindow.bShown()) gMapWindow.vDrawCell(cell);
  gMapWindow.vShowPath(unit);
  return true;
}

// --- Kin, lists, delegation, next castle ----------------------------------------------------------

void MCastleCommandWindow::vKinCommands(int32_t id) {
  const MHouseHandle house = gWorld.currentHouse;
  // Each command first checks that there is somebody to act on, and warns while the window is
  // still open. Only after that does the window close, so a refused command changes nothing on
  // screen.
  if (id == CASTLECMD_REWARD || id == CASTLECMD_BANISH) {
    MCommanderList retainers(kCommanderCount);
    if (retainers.iSelect(kRetainerFilter, house, 0) <= 0) {
      vWarnNumber(id == CASTLECMD_REWARD ? 24000 : 24017);
      return;
    }
  } else if (id == CASTLECMD_MARRIAGE) {
    MCommanderList princesses(kCommanderCount);
    const MCommanderHandle head = house.bIsNone() ? MCommanderHandle() : house->pHead();
    if (head.bIsNone() || princesses.iSelectPrincessesFor(head, kPrincessKin) <= 0) {
      vWarnNumber(24013);
      return;
    }
  }
  vClose();
  if (id == CASTLECMD_REWARD) {
    iRunRewardWindow(MCommanderHandle());
  } else if (id == CASTLECMD_MARRIAGE) {
    vRunMarriageDialog(house, MCommanderHandle());
  } else if (id == CASTLECMD_BANISH) {
    vRunBanishDialog(house, MCommanderHandle());
  }
  // Opening again reads the castle afresh, so commanders who left or joined through the dialog are
  // reflected in the rows, width and buttons.
  vOpen();
}

void MCastleCommandWindow::vShowCastleCommanders() {
  const MHouseHandle owner = castle->pOwner();
  if (owner.bIsNone() || !owner->bIsValid()) return;
  if (vShowCommanderList(owner, kCastleCommanderFilter, castle->iId(), 0, 0, 0, gEmptyText) == 0) {
    vWarnUtf8("この城に武将はいません");
  }
}

void MCastleCommandWindow::vShowCastleUnits() {
  const MHouseHandle owner = castle->pOwner();
  if (owner.bIsNone() || !owner->bIsValid()) return;
  // The two filters differ in the bits 0x1E00, which are set only for the player's own units.
  const uint32_t filter = owner == gWorld.currentHouse ? kOwnUnitFilter : kOtherUnitFilter;
  MUnitList units(kUnitCount);
  // This selection is made only to find out whether there is anything to show. The list window
  // gets the same filter and castle and selects for itself.
  if (units.iSelect(filter, owner, castle->iId()) <= 0) {
    vWarnUtf8("ユニット化されている武将がいません");
    return;
  }
  vShowUnitList(owner, filter, castle->iId(), 0, 0, 0, gEmptyText);
}

void MCastleCommandWindow::vNextCastle(bool forward) {
  const MHouseHandle owner = castle->pOwner();
  if (owner.bIsNone() || !owner->bIsValid()) return;
  MCastleList list(kCastleCount);
  list.vClearForTest();
  const int32_t n = owner->pCastleChain()->iCopyToList(list);
  if (n < 2) return;
  int32_t position = -1;
  for (int32_t i = 0; i < list.iCount(); ++i) {
    const MCastleHandle c = list.pAt(i);
    if (c.bIsNone() || !c->bIsValid()) break;
    if (c == castle) {
      position = i;
      break;
    }
  }
  // A castle no longer in its owner's chain leaves the window as it is.
  if (position < 0) return;
  const int32_t count = list.iCount();
  // Wraps round at both ends. With 3 castles, forward from 2 gives 3 % 3 = 0, and back from 0
  // gives (0 + 3 - 1) % 3 = 2. Adding count first keeps the value from going negative, where %
  // would give -1.
  const int32_t next = forward ? (position + 1) % count : (position + count - 1) % count;
  const MCastleHandle target = list.pAt(next);
  if (target.bIsNone() || !target->bIsValid()) return;
  // Comes before vOpen, which reads the castle set here and clears the list bits that vSetCastle
  // still needs.
  vSetCastle(target);
  gMapWindow.vCentreOnCastle(target, 0);
  vOpen();
}

void MCastleCommandWindow::vResetForTest() {
  // Goes first, while the fields still describe the window, so that its children are removed
  // properly; the fields are cleared afterwards.
  vDestroy();
  castle = MCastleHandle();
  state = 0;
  firstRow = 0;
  highlightedPart = -1;
  opened = 0;
  roninPresent = 0;
  commanders.vClearForTest();
  formation.vClear();
}
