/*
 * Runs one window class in four roles, set by its group: a free-standing overview, a choice of
 * castles or houses, a season notice and the commander move. A run closes the window, sets the
 * group and the castle marks, then calls vSetMode, which lays out the buttons and opens it; the
 * order matters because vSetMode reads the group and draws the marks. Clicks arrive in iOnCommand,
 * pass to vOnClick and change marks, selection and the count of chosen entries. A modal run ends
 * through vEndModal, and chosen houses also land in the caller's result list.
 */
#include "map/overview_map.h"

#include <algorithm>

#include "map/hover_tip.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/desktop.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/dialog_services.h"
#include "ui/grpmgr.h"
#include "ui/message_box.h"
#include "ui/ui_hooks.h"
#include "ui/waits.h"
#include "units/unit.h"
#include "windows/castle_command_window.h"
#include "windows/commander_info_window.h"
#include "world/world.h"

// The overview runs here without a modal loop, while the other runs below share gOverviewChooser.
// bOnRightButton tells the two apart by address.
MOverviewMapWindow gOverviewMap;
MOverviewMapWindow gOverviewChooser;

namespace {

// Castles 1..64: the top-left corners of the 24 x 24 mark areas and of the 8 x 8
// castle points, relative to the map area's corner.
constexpr int16_t kMarkAreas[kMaxCastleNo][2] = {
    {18, 87},   {26, 112},  {60, 49},   {57, 98},   {69, 20},   {95, 13},   {100, 38},  {107, 69},
    {126, 26},  {134, 120}, {155, 92},  {167, 121}, {178, 24},  {178, 52},  {183, 79},  {204, 115},
    {210, 89},  {207, 142}, {216, 44},  {234, 80},  {239, 116}, {226, 166}, {275, 79},  {263, 103},
    {263, 127}, {274, 156}, {287, 132}, {287, 104}, {292, 184}, {298, 156}, {311, 132}, {320, 183},
    {316, 207}, {330, 159}, {334, 105}, {340, 212}, {362, 106}, {368, 144}, {373, 228}, {396, 92},
    {390, 119}, {392, 165}, {393, 204}, {406, 241}, {416, 163}, {432, 268}, {437, 207}, {436, 234},
    {442, 143}, {461, 246}, {491, 205}, {476, 147}, {487, 241}, {515, 211}, {510, 151}, {503, 181},
    {541, 200}, {545, 162}, {572, 162}, {604, 103}, {622, 127}, {639, 89},  {652, 117}, {671, 41},
};
// Row n - 1 belongs to castle n in both tables, so their rows must stay in the same order.
constexpr int16_t kCastlePoints[kMaxCastleNo][2] = {
    {29, 94},   {35, 114},  {68, 57},   {60, 99},   {77, 28},   {102, 23},  {101, 44},  {104, 73},
    {134, 35},  {142, 128}, {163, 100}, {175, 129}, {186, 33},  {186, 60},  {191, 87},  {209, 124},
    {218, 97},  {211, 145}, {224, 52},  {242, 88},  {248, 124}, {238, 175}, {277, 92},  {272, 114},
    {269, 141}, {282, 164}, {295, 140}, {295, 114}, {297, 192}, {309, 157}, {320, 140}, {328, 191},
    {331, 212}, {338, 167}, {342, 118}, {348, 220}, {370, 118}, {376, 152}, {384, 232}, {404, 100},
    {397, 132}, {400, 173}, {401, 212}, {414, 246}, {424, 171}, {440, 276}, {445, 215}, {444, 242},
    {450, 151}, {469, 254}, {499, 213}, {484, 155}, {495, 248}, {518, 214}, {518, 159}, {511, 189},
    {548, 208}, {553, 170}, {580, 170}, {612, 111}, {630, 135}, {647, 97},  {660, 125}, {679, 49},
};

// The index is the button's idWord and also the sub-mode it switches to, so this order must match
// the sub-modes 0 to 3.
constexpr int32_t kModePictures[4] = {187, 188, 189, 290};
constexpr int32_t kButton4Picture = 194;
constexpr int32_t kOverviewOkPicture = 152;
constexpr int32_t kSeasonOkPicture = 191;
constexpr int32_t kSeasonPauseUnits = 4;
constexpr uint32_t kCommanderMoveMenu = 64;
constexpr uint32_t kCommanderMoveLock = 12;
constexpr int32_t kDragCursor = UI_CURSOR_DRAG;
constexpr int32_t kDragOutlineColour = 0xFF;

bool bValidCastleNo(int32_t n) { return n >= 1 && n <= kMaxCastleNo; }

// Turns a number out of range, including the 0 of a failed hit test, and a castle not in use into
// the empty handle, so callers need a single test.
MCastleHandle pCastleNo(int32_t n) {
  if (!bValidCastleNo(n)) return MCastleHandle();
  const MCastleHandle castle = gWorld.pCastle(n);
  return castle->bIsValid() ? castle : MCastleHandle();
}

// Answers 0 where there is no usable castle. iMark reads 0 as hidden and vSetMark ignores it, so
// callers can pass the answer straight on.
int32_t iCastleNoOf(MCastleHandle castle) {
  if (castle.bIsNone() || !castle->bIsValid()) return 0;
  const int32_t n = castle->iId();
  return bValidCastleNo(n) ? n : 0;
}

// Every castle in use, the way the world's list holds them.
template <class Visit>
void vForEachCastle(Visit visit) {
  for (int32_t i = 0; i < gWorld.castles.iCount(); ++i) {
    const MCastleHandle castle = gWorld.castles.pAt(i);
    if (!castle.bIsNone() && castle->bIsValid()) visit(castle);
  }
}

}  // namespace

// A cell is 4 x 2 pixels and odd rows are shifted right by half a cell. Cell (10, 5) lies at x =
// 40 + 2 + 7 = 49, y = 10 + 24 = 34; ptCellAt reverses this, and the two must change together.
MRect pOverviewCellBox(MPoint cell) {
  return MRect(4 * cell.x + 2 * (cell.y & 1) + 7, 2 * cell.y + 24, 4, 2);
}

// The table counts from the map area's corner, which lies at (4, 24) in the window: castle 1 at
// {18, 87} gives (22, 111). A bad number gives an empty rectangle.
MRect pCastleMarkArea(int32_t castleNo) {
  if (!bValidCastleNo(castleNo)) return MRect();
  const int16_t* p = kMarkAreas[castleNo - 1];
  return MRect(p[0] + 4, p[1] + 24, 24, 24);
}

MRect pCastlePointArea(int32_t castleNo) {
  if (!bValidCastleNo(castleNo)) return MRect();
  const int16_t* p = kCastlePoints[castleNo - 1];
  return MRect(p[0] + 4, p[1] + 24, 8, 8);
}

// --- Creation ---------------------------------------------------------------------------------

MOverviewMapWindow::~MOverviewMapWindow() = default;

void MOverviewMapWindow::vInit(int32_t overview) {
  // The chooser is created modal and the overview is not; vSetGroup below must agree with that.
  vCreate(0, 0, kOverviewWidth, kOverviewHeight, overview != 0 ? 0u : static_cast<uint32_t>(CONTAINER_MODAL), kOverviewStyle,
          gEmptyText, kOverviewWindowId);
  origin = pCentredOnScreen(kOverviewWidth, kOverviewHeight).pPos();
  mode = 0;
  vSetGroup(overview != 0 ? OVERVIEW_GROUP_OVERVIEW : OVERVIEW_GROUP_CHOICE);
  for (int32_t k = 0; k < 4; ++k) {
    MIconButton& b = modeButtons[k];
    b.idWord = static_cast<uint32_t>(k);
    b.vSetRect(248 + 56 * k, 344, 48, 24);
    b.picture = kModePictures[k];
    b.vSetShown(false);
  }
  button4.idWord = 4;
  button4.vSetRect(248, 384, 48, 24);
  button4.picture = kButton4Picture;
  button4.vSetShown(false);
  // The buttons are members and survive vDestroy, so the flag keeps a second vInit from adding
  // them as children twice.
  if (!controlsAdded) {
    for (MIconButton& b : modeButtons) vAddChild(&b);
    vAddChild(&button4);
    controlsAdded = true;
  }
  scroll.vSetRect(kDaimyoPanel.x, kDaimyoPanel.y, 16, kDaimyoPanel.h);
  scroll.visible.y = kCommanderRowsShown;
  // vSetMode puts other pictures on the OK button for some groups. The standard one is kept here
  // so that vPlaceStandardButtons can bring it back.
  okPicture = okButton ? okButton->picture : kNoPicture;
  selectedHouse = MHouseHandle();
  selectedCastle = MCastleHandle();
  selectedUnit = MUnitHandle();
}

// Children are detached before the base window goes, and both flags are cleared so that a later
// vInit and vShowScrollIfNeeded add them again.
void MOverviewMapWindow::vDestroy() {
  vFreeDestinations();
  if ((flags & CONTAINER_SHOWN) != 0) MWindow::vClose();
  if (controlsAdded) {
    for (MIconButton& b : modeButtons) vRemoveChild(&b);
    vRemoveChild(&button4);
    controlsAdded = false;
  }
  if (scrollAdded) {
    vRemoveChild(&scroll);
    scrollAdded = false;
  }
  MWindow::vDestroy();
}

// --- Marks ------------------------------------------------------------------------------------

int32_t MOverviewMapWindow::iMark(int32_t castleNo) const {
  return bValidCastleNo(castleNo) ? static_cast<int32_t>(marks[castleNo - 1]) : static_cast<int32_t>(MARK_HIDDEN);
}

void MOverviewMapWindow::vSetMark(int32_t castleNo, int32_t mark) {
  if (bValidCastleNo(castleNo)) marks[castleNo - 1] = static_cast<uint8_t>(mark);
}

void MOverviewMapWindow::vMarkCastlesOfHouses(const MHouseList& houses) {
  // Starting from hidden leaves castles without an owner, and those of houses not in the list, out
  // of reach of clicks.
  std::fill(std::begin(marks), std::end(marks), MARK_HIDDEN);
  for (int32_t i = 0; i < houses.iCount(); ++i) {
    const MHouseHandle house = houses.pAt(i);
    if (house.bIsNone() || !house->bIsValid()) continue;
    vForEachCastle([&](MCastleHandle c) {
      if (c->pOwner() == house) vSetMark(iCastleNoOf(c), MARK_SHOWN);
    });
  }
}

void MOverviewMapWindow::vResetCastleChoice(const MCastleList& castles) {
  std::fill(std::begin(marks), std::end(marks), MARK_HIDDEN);
  for (int32_t i = 0; i < castles.iCount(); ++i) vSetMark(iCastleNoOf(castles.pAt(i)), MARK_SHOWN);
}

void MOverviewMapWindow::vResetDaimyoChoice(const MHouseList& houses) { vMarkCastlesOfHouses(houses); }

// Unlike vSetMark, which changes the table alone, this also redraws the castle's mark area.
void MOverviewMapWindow::vSetCastleMark(MCastleHandle castle, int32_t mark) {
  const int32_t n = iCastleNoOf(castle);
  if (n == 0) return;
  vSetMark(n, mark);
  vRedrawMark(n);
}

void MOverviewMapWindow::vMarkHouseCastles(MHouseHandle house, int32_t mark) {
  if (house.bIsNone() || !house->bIsValid()) return;
  vForEachCastle([&](MCastleHandle c) {
    if (c->pOwner() != house) return;
    const int32_t n = iCastleNoOf(c);
    vSetMark(n, mark);
    vRedrawMark(n);
  });
}

bool MOverviewMapWindow::bCastleChosen(MCastleHandle castle) const {
  return iMark(iCastleNoOf(castle)) == MARK_CHOSEN;
}

// One castle is enough to tell, since vMarkHouseCastles gives every castle of a house the same
// mark. The castle of the house's head is the one asked; a head without a castle reads as not
// chosen.
bool MOverviewMapWindow::bHouseChosen(MHouseHandle house) const {
  if (house.bIsNone() || !house->bIsValid()) return false;
  const MCommanderHandle head = house->pHead();
  if (head.bIsNone()) return false;
  return iMark(iCastleNoOf(head->pCastle())) == MARK_CHOSEN;
}

void MOverviewMapWindow::vRedrawMark(int32_t castleNo) {
  if (!bValidCastleNo(castleNo)) return;
  vRedrawPart(pCastleMarkArea(castleNo));
}

void MOverviewMapWindow::vRedrawPart(const MRect& part) {
  // Does nothing while the window is hidden, so marks and selection may be changed before it
  // opens; opening draws the whole window.
  if ((flags & CONTAINER_SHOWN) != 0) iRedrawRect(this, part);
}

void MOverviewMapWindow::vRedrawPanels() { vRedrawPart(MRect(0, 328, rect.w, rect.h - 328)); }

// --- Runs -------------------------------------------------------------------------------------

namespace {

void vPrepareRun(MOverviewMapWindow& window) {
  gHoverTip.vHide();
  // Closing first matters: vSetMode opens a hidden window but merely redraws a shown one. It also
  // drops destinations left from an earlier run.
  if ((window.flags & CONTAINER_SHOWN) != 0) window.vClose();
}

}  // namespace

// Returns at once with the window open; closing it is left to the window's own buttons.
void MOverviewMapWindow::vRunOverview() {
  MOverviewMapWindow& w = gOverviewMap;
  vPrepareRun(w);
  w.vSetGroup(OVERVIEW_GROUP_OVERVIEW);
  std::fill(std::begin(w.marks), std::end(w.marks), MARK_SHOWN);
  w.vSetMode(OVERVIEW_STAND_ALONE, true, 0, nullptr);
}

// Answers the number of houses chosen, 0 for OK with none, or kNoModalResult when cancelled. A
// result list must have room for kOverviewMaxShownHouses numbers plus the end mark, which is kept
// up to date on each click.
int32_t MOverviewMapWindow::iRunDaimyoChoice(uint16_t* resultList) {
  MOverviewMapWindow& w = gOverviewChooser;
  vPrepareRun(w);
  w.vSetGroup(OVERVIEW_GROUP_CHOICE);
  MHouseList houses(kHouseCount);
  houses.iSelect(OWNER_ANY, MHouseHandle(), 0);
  w.vMarkCastlesOfHouses(houses);
  w.vSetMode(OVERVIEW_GAME_START, false, kOverviewMaxShownHouses, resultList);
  const int32_t result = iRunModal();
  // The shared result is put back once this run's answer has been taken, so that it does not
  // linger for later readers.
  gModalResult = kNoModalResult;
  w.vClose();
  return result;
}

void MOverviewMapWindow::vShowSeasonEvent(int32_t kind) {
  MCastleList castles(kCastleCount);
  castles.iSelect(CASTLE_SEASON_EVENT | CASTLE_NO_OWNER | OWNER_ANY, MHouseHandle(), kind);
  // A season strikes every castle it touches, whoever owns it, and it is shown in
  // the calendar step, when no house has the turn to select for: so every castle is
  // asked, not those a current house would see.
  castles.pSetAt(0, MCastleHandle());
  // bPasses is given no conditions here and relies on those iSelect gave the list above, so
  // iSelect has to come first.
  vForEachCastle([&castles](MCastleHandle c) {
    if (castles.bPasses(c, MHouseHandle())) castles.pSetAt(castles.iCount(), c);
  });
  if (castles.iCount() == 0) return;
  MOverviewMapWindow& w = gOverviewChooser;
  vPrepareRun(w);
  w.vSetGroup(OVERVIEW_GROUP_SEASON);
  w.vResetCastleChoice(castles);
  // The kind is stored as the sub-mode before vSetMode, because the season branch there picks the
  // title from it.
  w.vSetSubMode(kind);
  w.vSetMode(OVERVIEW_STAND_ALONE, true, 0, nullptr);
  // With computer players alone nobody would press OK, and vSetMode hides that button, so a timed
  // pause takes the place of the modal loop.
  if (bDialogAllComputer()) {
    iPauseBySpeed(kSeasonPauseUnits, false);
  } else {
    iRunModal();
  }
  w.vClose();
}

// Refuses to run without a valid current house or when that house owns no castle, before anything
// is changed. From there on the saved menu state must be restored on the way out.
int32_t MOverviewMapWindow::iRunCommanderMove(MCastleHandle castle) {
  const MHouseHandle current = gWorld.currentHouse;
  if (current.bIsNone() || !current->bIsValid()) return kNoModalResult;
  bool ownsCastle = false;
  vForEachCastle([&](MCastleHandle c) { ownsCastle = ownsCastle || c->pOwner() == current; });
  if (!ownsCastle) return kNoModalResult;
  MOverviewMapWindow& w = gOverviewChooser;
  vPrepareRun(w);
  uint32_t menuWord = 0;
  uint32_t interaction = 0;
  gWorld.vSaveMenuState(menuWord, interaction);
  gWorld.vRestoreMenuState(kCommanderMoveMenu, kCommanderMoveLock);
  w.vSetGroup(OVERVIEW_GROUP_MOVE);
  std::fill(std::begin(w.marks), std::end(w.marks), MARK_HIDDEN);
  vForEachCastle([&](MCastleHandle c) {
    if (c->pOwner() == current) w.vSetMark(iCastleNoOf(c), MARK_SHOWN);
  });
  // Set after the current house's castles are marked as shown, or that pass would overwrite the
  // chosen mark.
  w.vSetMark(iCastleNoOf(castle), MARK_CHOSEN);
  w.selectedCastle = iCastleNoOf(castle) != 0 ? castle : MCastleHandle();
  w.selectedHouse = w.selectedCastle->pOwner();
  w.selectedUnit = MUnitHandle();
  // Castle and list must be ready before vSetMode, which sets the chosen count to 1 if a castle is
  // selected, clears the selection otherwise, and decides from the row count whether the scroll
  // bar is needed.
  w.iBuildCommanderList();
  w.vSetMode(OVERVIEW_STAND_ALONE, true, 0, nullptr);
  const int32_t result = iRunModal();
  // The moves were carried out inside the run, when OK was pressed, so the table is no longer
  // needed whichever way the run ended.
  w.vFreeDestinations();
  // A modal window is not left on the desktop once its run is over.
  if ((w.flags & CONTAINER_SHOWN) != 0) w.vClose();
  gWorld.vRestoreMenuState(menuWord, interaction);
  return result;
}

// --- Modes ------------------------------------------------------------------------------------

void MOverviewMapWindow::vHideModeButtons() {
  for (MIconButton& b : modeButtons) b.vSetShown(false);
  button4.vSetShown(false);
}

// The places stand in the order OK, cancel, third. In the last layout the third button sits
// between the other two, at 332 between 276 and 388. All three are shown here, so vSetMode must
// call this before its group branches hide or move any.
void MOverviewMapWindow::vPlaceStandardButtons() {
  MPoint places[3];
  if ((mode & OVERVIEW_GAME_START) != 0) {
    places[0] = MPoint(248, 392);
    places[1] = MPoint(248, 336);
    places[2] = MPoint(248, 364);
  } else if (iGroup() == OVERVIEW_GROUP_CHOICE) {
    places[0] = MPoint(304, 384);
    places[1] = MPoint(360, 384);
    places[2] = MPoint(416, 384);
  } else {
    places[0] = MPoint(276, 384);
    places[1] = MPoint(388, 384);
    places[2] = MPoint(332, 384);
  }
  MIconButton* buttons[3] = {okButton.get(), cancelButton.get(), thirdButton.get()};
  for (int32_t k = 0; k < 3; ++k) {
    if (buttons[k] == nullptr) continue;
    buttons[k]->vSetRect(places[k].x, places[k].y, buttons[k]->rect.w, buttons[k]->rect.h);
    buttons[k]->vSetShown(true);
  }
  if (okButton) okButton->picture = okPicture;
}

void MOverviewMapWindow::vSetMode(uint16_t options, bool castleChoice, int32_t newMaximum,
                                  uint16_t* newResultList) {
  // Replaces the low five bits and leaves the rest of the mode alone: mode 0x43 with options 0x04
  // becomes 0x44.
  mode = static_cast<uint16_t>((mode & ~0x1F) | (options & 0x1F));
  if (castleChoice) {
    mode |= OVERVIEW_CASTLE_CHOICE;
  } else {
    mode &= static_cast<uint16_t>(~OVERVIEW_CASTLE_CHOICE);
  }
  resultList = newResultList;
  vHideModeButtons();
  vPlaceStandardButtons();
  // A table from an earlier mode goes here; the move group allocates a fresh one below.
  vFreeDestinations();
  const bool reopened = (mode & OVERVIEW_REOPENED) != 0;
  switch (iGroup()) {
    case OVERVIEW_GROUP_CHOICE:
      vSetTitle(castleChoice ? SJ("城選択") : SJ("大名選択"));
      vSetSubMode(OVERVIEW_CASTLES);
      maximum = newMaximum;
      if ((mode & OVERVIEW_GAME_START) == 0) button4.vSetShown(true);
      if (reopened) {
        // The marks outlive a close, so the count is taken from them again instead of starting at
        // 0. It is capped: three chosen marks under a maximum of 2 count as 2.
        chosen = std::min(iCountChosen(), std::max(maximum, 0));
      } else {
        chosen = 0;
        // Writes the end mark at once, so the caller finds an empty list even if the run is
        // cancelled without a click.
        if (resultList != nullptr) resultList[0] = kEndOfHouses;
      }
      if ((mode & OVERVIEW_CHOOSER_LIST) != 0 && cancelButton) cancelButton->vSetShown(false);
      break;
    case OVERVIEW_GROUP_OVERVIEW:
      vSetTitle(SJ("中地図"));
      if (!reopened) {
        vSetSubMode(OVERVIEW_CASTLES);
        chosen = 0;
      }
      for (MIconButton& b : modeButtons) b.vSetShown(true);
      if (okButton) okButton->picture = kOverviewOkPicture;
      break;
    case OVERVIEW_GROUP_SEASON: {
      switch (iSubMode()) {
        case OVERVIEW_POOR_HARVEST: vSetTitle(SJ("凶作")); break;
        case OVERVIEW_FLOOD: vSetTitle(SJ("洪水")); break;
        case OVERVIEW_SNOW: vSetTitle(SJ("大雪")); break;
        default: vSetTitle(SJ("豊作")); break;
      }
      chosen = 0;
      if (cancelButton) cancelButton->vSetShown(false);
      if (thirdButton) thirdButton->vSetShown(false);
      if (okButton) {
        if (bDialogAllComputer()) {
          okButton->vSetShown(false);
        } else {
          okButton->picture = kSeasonOkPicture;
          // OK is the only button left in this group, so it is centred: the window's width less
          // the button's, halved.
          okButton->vSetRect((rect.w - okButton->rect.w) / 2, 384, okButton->rect.w, okButton->rect.h);
        }
      }
      break;
    }
    case OVERVIEW_GROUP_MOVE:
      vSetTitle(SJ("武将移動"));
      // The trailing () fills the table with 0, meaning no move. If the allocation fails the
      // pointer is null, iDestination answers 0 and vSetDestination does nothing, so no move can
      // be planned.
      destinations.reset(new (std::nothrow) uint16_t[kCommanderCount]());
      chosen = selectedCastle.bIsNone() ? 0 : 1;
      vSetSubMode(OVERVIEW_CASTLES);
      for (MIconButton& b : modeButtons) b.vSetShown(true);
      if (okButton) okButton->picture = kOverviewOkPicture;
      break;
  }
  // The window object is reused, so without this the panels could show the selection of an earlier
  // run.
  if (chosen == 0) {
    selectedHouse = MHouseHandle();
    selectedCastle = MCastleHandle();
    selectedUnit = MUnitHandle();
  }
  vShowScrollIfNeeded();
  if ((flags & CONTAINER_SHOWN) != 0) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
  } else {
    // The base version is called by name: this class's own vOpen calls vSetMode and would recurse
    // without end.
    MWindow::vOpen();
  }
}

// Chosen castles count one each; under the house choice every castle of a chosen
// house carries the mark, so the houses are counted instead.
int32_t MOverviewMapWindow::iCountChosen() const {
  if (bCastleChoice()) {
    int32_t n = 0;
    for (uint8_t m : marks) n += m == MARK_CHOSEN ? 1 : 0;
    return n;
  }
  // One flag per house, so a house with three chosen castles counts once. House numbers start at
  // 1, hence the index number - 1.
  bool counted[kHouseCount] = {};
  int32_t n = 0;
  vForEachCastle([&](MCastleHandle c) {
    const MHouseHandle owner = c->pOwner();
    if (iMark(iCastleNoOf(c)) != MARK_CHOSEN || owner.bIsNone()) return;
    const int32_t number = owner->iNumber();
    if (number < 1 || number > kHouseCount || counted[number - 1]) return;
    counted[number - 1] = true;
    ++n;
  });
  return n;
}

// Repeats the last mode with the reopened bit added, which makes vSetMode keep the choice instead
// of clearing it. Runs pass their options without that bit and so start afresh.
void MOverviewMapWindow::vOpen() {
  vSetMode(static_cast<uint16_t>(iOptions() | OVERVIEW_REOPENED), bCastleChoice(), maximum, resultList);
}

void MOverviewMapWindow::vClose() {
  // Closing forgets moves that were planned but not carried out; vExecuteMoves must therefore read
  // the table before it closes the window.
  vFreeDestinations();
  gHoverTip.vHide();
  if ((flags & CONTAINER_SHOWN) != 0) MWindow::vClose();
}

void MOverviewMapWindow::vFreeDestinations() { destinations.reset(); }

bool MOverviewMapWindow::bOnRightButton(MEvent& event) {
  const bool taken = MWindow::bOnRightButton(event);
  // A list chooser ignores the right button, just as it has no cancel button. Otherwise the
  // chooser ends its run as if cancelled and leaves the closing to the run method, while the
  // overview closes itself.
  if ((mode & OVERVIEW_CHOOSER_LIST) == 0) {
    if (this == &gOverviewChooser) {
      vEndModal(kNoModalResult);
    } else if (iGroup() == OVERVIEW_GROUP_OVERVIEW) {
      vClose();
    }
  }
  return taken;
}

// --- Destinations and the commander list -------------------------------------------------------

int32_t MOverviewMapWindow::iDestination(int32_t commanderNo) const {
  // The table is indexed by number - 1: number 0 (and anything outside the table)
  // has no entry.
  if (!destinations || commanderNo < 1 || commanderNo > kCommanderCount) return 0;
  return destinations[commanderNo - 1];
}

void MOverviewMapWindow::vSetDestination(int32_t commanderNo, int32_t castleNo) {
  if (!destinations || commanderNo < 1 || commanderNo > kCommanderCount) return;
  // An invalid castle number is stored as 0, which also serves to withdraw a planned move.
  destinations[commanderNo - 1] = static_cast<uint16_t>(bValidCastleNo(castleNo) ? castleNo : 0);
}

int32_t MOverviewMapWindow::iRegionOwner(int32_t region) const {
  return region >= 0 && region < kRegionCount ? regionOwners[region] : 0;
}

// The house follows from the castle and the unit is cleared, because a unit and a castle are not
// selected together.
void MOverviewMapWindow::vSelectCastle(MCastleHandle castle) {
  selectedCastle = iCastleNoOf(castle) != 0 ? castle : MCastleHandle();
  selectedHouse = selectedCastle->pOwner();
  selectedUnit = MUnitHandle();
}

// Call after each change of the selected castle in the move group. It goes back to the top row,
// since the old position may lie beyond the new list; without a castle the list has no rows.
int32_t MOverviewMapWindow::iBuildCommanderList() {
  commanders.vClearForTest();
  if (!selectedCastle.bIsNone()) selectedCastle->iCommandersToList(commanders);
  rowCount = commanders.iCount();
  firstRow = 0;
  scroll.position.y = 0;
  scroll.extent.y = rowCount;
  vShowScrollIfNeeded();
  return rowCount;
}

// scrollAdded mirrors whether the bar is a child, so repeated calls neither add nor remove it
// twice. Needs calling whenever the group or the row count changes.
void MOverviewMapWindow::vShowScrollIfNeeded() {
  const bool want = iGroup() == OVERVIEW_GROUP_MOVE && rowCount > kCommanderRowsShown;
  if (want && !scrollAdded) {
    vAddChild(&scroll);
    scrollAdded = true;
  } else if (!want && scrollAdded) {
    vRemoveChild(&scroll);
    scrollAdded = false;
  }
}

void MOverviewMapWindow::vScrollRowsTo(int32_t row) {
  // The last row that may stand at the top: if five of twelve rows fit, it is 7, and a request for
  // 9 becomes 7. A list that fits gives 0.
  const int32_t last = std::max(0, rowCount - kCommanderRowsShown);
  const int32_t clamped = std::clamp(row, 0, last);
  // Set before the early return, because a thumb dragged past the end must go back even when the
  // rows do not move.
  scroll.position.y = clamped;
  if (clamped == firstRow) return;
  firstRow = clamped;
  vRedrawPart(kCommanderListArea);
}

// --- Commands ---------------------------------------------------------------------------------

int32_t MOverviewMapWindow::iOnCommand(MEvent& event) {
  if (event.type != EVENT_LEFT_CLICK) return 0;
  const int32_t code = event.code;
  const int32_t options = iOptions();
  const int32_t group = iGroup();
  switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
      if (iSubMode() != code) {
        vSetSubMode(code);
        vRedrawPart(MRect(0, 0, rect.w, rect.h));
      }
      return 0;
    case 4:
      // Going back needs a caller that offered it, so the command is ignored in a stand-alone run
      // and at the game's start.
      if ((options & (OVERVIEW_STAND_ALONE | OVERVIEW_GAME_START)) == 0) vEndModal(kOverviewBackResult);
      return 0;
    case 5:
    case WINDOW_COMMAND_THIRD:
      vClearChoice();
      return 0;
    case WINDOW_COMMAND_OK:
      // What OK means depends on the group. Moves are carried out before the run ends, as the run
      // method then frees their table. A choice answers the count; with nothing chosen, the game's
      // start answers 0, while a list chooser stays open until something is chosen.
      if (group == OVERVIEW_GROUP_MOVE) {
        vExecuteMoves();
        vEndModal(kNoModalResult);
      } else if (group == OVERVIEW_GROUP_OVERVIEW) {
        vGoToSelection();
      } else if (chosen != 0) {
        vEndModal(chosen);
      } else if ((options & OVERVIEW_GAME_START) != 0) {
        vEndModal(0);
      } else if ((options & OVERVIEW_CHOOSER_LIST) == 0) {
        vEndModal(kNoModalResult);
      }
      return 0;
    case WINDOW_COMMAND_CANCEL:
      if (group == OVERVIEW_GROUP_OVERVIEW) {
        vClose();
      } else if ((options & OVERVIEW_CHOOSER_LIST) == 0) {
        vEndModal(kNoModalResult);
      }
      return 0;
    case SCROLL_LINE_DOWN:
      // Holding the arrow speeds up the scrolling: a repeat count of 0 to 3 moves one row, 4 to 7
      // two rows.
      vScrollRowsTo(firstRow + scroll.arrowRepeat / 4 + 1);
      return 0;
    case SCROLL_LINE_UP:
      vScrollRowsTo(firstRow - (scroll.arrowRepeat / 4 + 1));
      return 0;
    case SCROLL_THUMB_MOVED:
    case SCROLL_TRACK_CLICKED:
      // The bar has already written its new position here; vScrollRowsTo clamps it and brings the
      // rows into line.
      vScrollRowsTo(scroll.position.y);
      return 0;
    case SCROLL_PAGE_DOWN:
      vScrollRowsTo(firstRow + kCommanderRowsShown);
      return 0;
    case SCROLL_PAGE_UP:
      vScrollRowsTo(firstRow - kCommanderRowsShown);
      return 0;
    default:
      break;
  }
  // The window's own number means the click fell on the window itself and not on a button or the
  // scroll bar.
  if (code == static_cast<int32_t>(idWord)) vOnClick(MPoint(event.x, event.y));
  return 0;
}

// In the move group this withdraws the planned moves but keeps the selected castle. Elsewhere
// chosen marks fall back to shown, never to hidden, so they can be clicked again. The caller's
// list is emptied together with the count, which must agree.
void MOverviewMapWindow::vClearChoice() {
  const int32_t group = iGroup();
  if (group == OVERVIEW_GROUP_MOVE) {
    if (destinations) std::fill(destinations.get(), destinations.get() + kCommanderCount, 0);
  } else if (group == OVERVIEW_GROUP_OVERVIEW || (group == OVERVIEW_GROUP_CHOICE && chosen > 0)) {
    selectedHouse = MHouseHandle();
    selectedCastle = MCastleHandle();
    selectedUnit = MUnitHandle();
    for (uint8_t& m : marks) {
      if (m == MARK_CHOSEN) m = MARK_SHOWN;
    }
    if (group == OVERVIEW_GROUP_CHOICE) {
      if (resultList != nullptr) resultList[0] = kEndOfHouses;
      chosen = 0;
    }
  }
  vRedrawPart(MRect(0, 0, rect.w, rect.h));
}

// --- Clicks -----------------------------------------------------------------------------------

MPoint MOverviewMapWindow::ptCellAt(MPoint at) {
  if (!bPointInRect(at, kOverviewMapArea)) return MPoint(-1, -1);
  const int32_t y = (at.y - 24) / 2;
  // Reverses pOverviewCellBox: (49, 34) is row 5 and column (49 - 9) / 4 = 10. Division rounds
  // toward zero, so x = 8 in an odd row would give column 0; the margin test that follows is what
  // rejects it.
  const int32_t x = (y & 1) != 0 ? (at.x - 9) / 4 : (at.x - 7) / 4;
  // The half-box margins at the sides lie on no cell.
  if (at.x < ((y & 1) != 0 ? 9 : 7) || !bCellInside(x, y)) return MPoint(-1, -1);
  return MPoint(x, y);
}

// Tries the castles in number order and answers the first whose area holds the point, or 0.
int32_t MOverviewMapWindow::iCastleAtMark(MPoint at) {
  for (int32_t n = 1; n <= kMaxCastleNo; ++n) {
    if (bPointInRect(at, pCastleMarkArea(n))) return n;
  }
  return 0;
}

int32_t MOverviewMapWindow::iCastleAtPoint(MPoint at) {
  for (int32_t n = 1; n <= kMaxCastleNo; ++n) {
    if (bPointInRect(at, pCastlePointArea(n))) return n;
  }
  return 0;
}

// The owner noted for the cell's region comes first. The values 0 and 0xFFFF name no house, and
// then the castle found for the cell decides; without one the answer is the empty handle.
MHouseHandle MOverviewMapWindow::pHouseOfCell(MPoint cell) const {
  if (!bCellInside(cell)) return MHouseHandle();
  const int32_t region = gHexMap.iRegion(cell);
  if (region >= 0 && region < kRegionCount) {
    const uint16_t owner = regionOwners[region];
    if (owner != 0 && owner != 0xFFFF) return gWorld.pHouse(owner);
  }
  const MCastleHandle castle = gHexMap.pCastleAt(cell);
  return castle.bIsNone() ? MHouseHandle() : castle->pOwner();
}

void MOverviewMapWindow::vOnClick(MPoint at) {
  const int32_t group = iGroup();
  // A click in the list is the start of a drag, and this does not return until the button is
  // released. With a unit selected the list takes no clicks.
  if (group == OVERVIEW_GROUP_MOVE && selectedUnit.bIsNone() && bPointInRect(at, kCommanderListArea)) {
    bDragCommander(at);
    return;
  }
  if (!bPointInRect(at, kOverviewMapArea)) return;
  const int32_t sub = iSubMode();
  auto selectByPoint = [&] {
    const int32_t n = iCastleAtPoint(at);
    const MCastleHandle castle = pCastleNo(n);
    if (castle.bIsNone()) return;
    // In the move group, castles that are not the current house's are hidden and must not become
    // the source of a move.
    if (group == OVERVIEW_GROUP_MOVE && iMark(n) == MARK_HIDDEN) return;
    // Compared before vSelectCastle overwrites the old selection. A selected unit counts as a
    // change even for the same castle, because the panels showed the unit.
    const bool changed = castle != selectedCastle || !selectedUnit.bIsNone();
    vSelectCastle(castle);
    if (group == OVERVIEW_GROUP_MOVE) iBuildCommanderList();
    if (changed) vRedrawPanels();
  };
  switch (sub) {
    case OVERVIEW_CASTLE_POINTS:
      selectByPoint();
      return;
    case OVERVIEW_TERRITORIES: {
      // Selecting a house would clear the selected castle, whose commanders the list shows.
      if (group == OVERVIEW_GROUP_MOVE) return;
      const MHouseHandle house = pHouseOfCell(ptCellAt(at));
      if (house.bIsNone() || !house->bIsValid()) return;
      const bool changed = house != selectedHouse || !selectedCastle.bIsNone() || !selectedUnit.bIsNone();
      selectedHouse = house;
      selectedCastle = MCastleHandle();
      selectedUnit = MUnitHandle();
      if (changed) vRedrawPanels();
      return;
    }
    case OVERVIEW_UNITS: {
      const MPoint cell = ptCellAt(at);
      const MUnitHandle unit =
          bCellInside(cell) ? gHexMap.pUnitAt(cell, MHexMap::UNIT_ARMY_OR_NAVY) : MUnitHandle();
      // A unit on the clicked cell wins over a castle point at the same place; the castle is tried
      // when no unit is there.
      if (unit.bIsNone()) {
        selectByPoint();
        return;
      }
      const bool changed = unit != selectedUnit;
      selectedUnit = unit;
      selectedHouse = MHouseHandle();
      selectedCastle = MCastleHandle();
      if (changed) vRedrawPanels();
      return;
    }
    case OVERVIEW_CASTLES: {
      const int32_t n = iCastleAtMark(at);
      if (n == 0 || iMark(n) == MARK_HIDDEN || pCastleNo(n).bIsNone()) return;
      // The mark is passed as it was before the click, and the toggle methods decide from it which
      // way to go.
      if (bCastleChoice()) {
        vToggleCastle(n, iMark(n));
      } else if (group == OVERVIEW_GROUP_CHOICE) {
        vToggleHouse(n, iMark(n));
      }
      return;
    }
    default:
      // The season displays take no clicks on the map.
      return;
  }
}

// In a choice group with room left the castle is added. When full, a maximum above 1 ignores the
// click: with 3 of 3 chosen, a fourth does nothing. A maximum of 1 swaps the old castle for the
// new, and the count stays at 1. Other groups swap without counting.
void MOverviewMapWindow::vToggleCastle(int32_t castleNo, int32_t mark) {
  const MCastleHandle castle = pCastleNo(castleNo);
  if (castle.bIsNone()) return;
  const int32_t group = iGroup();
  const MHouseHandle oldHouse = selectedHouse;
  const MCastleHandle oldCastle = selectedCastle;
  bool unchosen = false;
  // Only one castle is chosen at a time: the one chosen before goes back.
  auto unchooseOthers = [&] {
    for (int32_t n = 1; n <= kMaxCastleNo; ++n) {
      if (n == castleNo || iMark(n) != MARK_CHOSEN) continue;
      vSetMark(n, MARK_SHOWN);
      vRedrawMark(n);
    }
  };
  if (mark == MARK_SHOWN) {
    if (group != OVERVIEW_GROUP_CHOICE) {
      unchooseOthers();
    } else if (chosen < maximum) {
      ++chosen;
    } else if (maximum > 1) {
      return;
    } else {
      unchooseOthers();
    }
    vSetMark(castleNo, MARK_CHOSEN);
  } else if (mark == MARK_CHOSEN) {
    // The move group needs a source castle, so clicking the chosen one does not take it back.
    if (group == OVERVIEW_GROUP_MOVE) return;
    chosen = std::max(0, chosen - 1);
    vSetMark(castleNo, MARK_SHOWN);
    unchosen = true;
  } else {
    return;
  }
  // The panels follow the last castle clicked, even when that click has just unchosen it.
  vSelectCastle(castle);
  vRedrawMark(castleNo);
  if (group == OVERVIEW_GROUP_MOVE) {
    if (unchosen) {
      selectedHouse = MHouseHandle();
      selectedCastle = MCastleHandle();
    }
    iBuildCommanderList();
  }
  if (selectedHouse != oldHouse || group == OVERVIEW_GROUP_MOVE) vRedrawPart(kDaimyoPanel);
  if (selectedCastle != oldCastle) vRedrawPart(MRect(kCastlePanel.x - 20, 336, rect.w - kCastlePanel.x + 20, 80));
  if (group == OVERVIEW_GROUP_MOVE) vRedrawPart(MRect(0, 328, rect.w, rect.h - 328));
}

// Closes the gap and keeps the order of choice: 3, 7, 9, end without 7 becomes 3, 9, end. The
// bound stops the scan at the list's capacity even if no end mark has been met.
void MOverviewMapWindow::vRemoveHouseFromResult(int32_t number) {
  if (resultList == nullptr) return;
  for (int32_t i = 0; i < kOverviewMaxShownHouses && resultList[i] != kEndOfHouses; ++i) {
    if (resultList[i] != number) continue;
    int32_t j = i;
    for (; j + 1 < kOverviewMaxShownHouses && resultList[j + 1] != kEndOfHouses; ++j) {
      resultList[j] = resultList[j + 1];
    }
    resultList[j] = kEndOfHouses;
    return;
  }
}

void MOverviewMapWindow::vUnchooseHouseCastles(MHouseHandle house) {
  if (house.bIsNone()) return;
  vForEachCastle([&](MCastleHandle c) {
    const int32_t n = iCastleNoOf(c);
    // Touches chosen marks alone, unlike vMarkHouseCastles, which would also turn the house's
    // hidden castles into shown ones.
    if (c->pOwner() == house && iMark(n) == MARK_CHOSEN) {
      vSetMark(n, MARK_SHOWN);
      vRedrawMark(n);
    }
  });
}

// A click on one castle stands for its whole house: all the house's castles change together, and
// the count and the result list go by houses. A full choice behaves as for castles, ignoring the
// click above a maximum of 1 and swapping the house otherwise.
void MOverviewMapWindow::vToggleHouse(int32_t castleNo, int32_t mark) {
  const MCastleHandle castle = pCastleNo(castleNo);
  if (castle.bIsNone()) return;
  const MHouseHandle house = castle->pOwner();
  if (house.bIsNone() || !house->bIsValid()) return;
  const int32_t group = iGroup();
  const MHouseHandle oldHouse = selectedHouse;
  const MCastleHandle oldCastle = selectedCastle;
  if (mark == MARK_SHOWN) {
    if (group != OVERVIEW_GROUP_CHOICE) {
      if (oldHouse != house) vUnchooseHouseCastles(oldHouse);
    } else if (chosen < maximum) {
      // The list holds at most eight houses and its end mark.
      if (resultList != nullptr && chosen < kOverviewMaxShownHouses) {
        // The count doubles as the next free index. With two houses chosen, the third goes to
        // index 2 and the end mark moves to index 3, so the list is complete after each click.
        resultList[chosen] = static_cast<uint16_t>(house->iNumber());
        if (chosen + 1 <= kOverviewMaxShownHouses) resultList[chosen + 1] = kEndOfHouses;
      }
      ++chosen;
    } else if (maximum > 1) {
      return;
    } else {
      // The house chosen before gives its castles back (whichever it was).
      vForEachCastle([&](MCastleHandle c) {
        // The first chosen castle met returns all those of its owner, so the later ones of that
        // house no longer match. The new house has no say here, as its castles are not yet marked.
        if (c->pOwner() != house && iMark(iCastleNoOf(c)) == MARK_CHOSEN) vUnchooseHouseCastles(c->pOwner());
      });
      if (resultList != nullptr) {
        resultList[0] = static_cast<uint16_t>(house->iNumber());
        resultList[1] = kEndOfHouses;
      }
    }
    vMarkHouseCastles(house, MARK_CHOSEN);
  } else if (mark == MARK_CHOSEN) {
    chosen = std::max(0, chosen - 1);
    // Needed along with the lower count, or the next house chosen would be written over a wrong
    // entry.
    vRemoveHouseFromResult(house->iNumber());
    vMarkHouseCastles(house, MARK_SHOWN);
  } else {
    return;
  }
  selectedHouse = house;
  selectedCastle = castle;
  selectedUnit = MUnitHandle();
  if (selectedHouse != oldHouse || selectedCastle != oldCastle || (mode & OVERVIEW_GAME_START) != 0) {
    vRedrawPanels();
  }
}

// --- Dragging a commander ---------------------------------------------------------------------

bool MOverviewMapWindow::bDragCommander(MPoint at) {
  if (iGroup() != OVERVIEW_GROUP_MOVE || !selectedUnit.bIsNone()) return false;
  const int32_t row = (at.y - kCommanderListArea.y) / kCommanderRowHeight;
  // The row counts from the top of the visible part, so the scrolled-off rows are added.
  const MCommanderHandle commander = commanders.pAt(firstRow + row);
  if (commander.bIsNone() || !commander->bIsValid()) return false;

  vShowCursor(kDragCursor);
  gMouse.vSetRange(pUsableScreenRect());
  MDrawingStateScope saved;
  vSetDrawingOrigin();
  // The outline is drawn and taken away again by exclusive or.
  auto outline = [](const MPoint& p) {
    MPointerHiddenScope hidden;
    vSetLineColours(RASTER_XOR, kDragOutlineColour, 0);
    const MRect r(p.x - kCommanderListArea.w / 2, p.y - kCommanderRowHeight / 2, kCommanderListArea.w,
                  kCommanderRowHeight);
    gDrawContext.vBox(r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, BOX_FRAME);
  };
  MPoint pointer = at;
  outline(pointer);
  int32_t lastTip = -1;
  for (;;) {
    int32_t x = 0;
    int32_t y = 0;
    bool left = false;
    bool right = false;
    gMouse.vReadState(x, y, left, right);
    // Mouse readings are brought into window coordinates, the ones the outline and the castle
    // areas use.
    const MPoint now(x + gMouseOrigin.x - origin.x, y + gMouseOrigin.y - origin.y);
    if (now.x != pointer.x || now.y != pointer.y) {
      // Drawing a second time at the old place erases the outline there, so each call must be
      // paired with another at the same point. The pointer may change only between the two.
      outline(pointer);
      pointer = now;
      outline(pointer);
    }
    // Tested after the position is updated, so the drop uses the place where the button was let
    // go.
    if (!left) break;
    const int32_t n = iCastleUnderDrag(pointer);
    // The tip is asked for only when the castle under the pointer changes. Starting from -1, which
    // is no castle's answer, makes the first round count as a change.
    if (n != lastTip) {
      lastTip = n;
      if (n != 0) {
        gHoverTip.vRequestCastle(pCastleNo(n));
      } else {
        gHoverTip.vHide();
      }
    }
    vIdleWait();
  }
  // The last outline is erased before vDropCommander, which may open a window or a question over
  // it.
  outline(pointer);
  vShowCursor(UI_CURSOR_ARROW);
  gHoverTip.vHide();
  vDropCommander(commander, pointer);
  return true;
}

// Uses the areas the current display works with: whole mark areas for castles, small points for
// units and castle points. Over territories the answer is 0, so nothing can be dropped there.
int32_t MOverviewMapWindow::iCastleUnderDrag(MPoint at) const {
  switch (iSubMode()) {
    case OVERVIEW_CASTLES: return iCastleAtMark(at);
    case OVERVIEW_UNITS:
    case OVERVIEW_CASTLE_POINTS: return iCastleAtPoint(at);
    default: return 0;
  }
}

void MOverviewMapWindow::vDropCommander(MCommanderHandle commander, MPoint at) {
  if (commander.bIsNone() || !commander->bIsValid()) return;
  // Letting go inside the list plans no move; a plain click therefore opens the commander's
  // information.
  if (bPointInRect(at, kCommanderListArea)) {
    gCommanderInfoWindow.vSetCommander(commander, 0);
    gCommanderInfoWindow.vOpen();
    return;
  }
  const int32_t n = iCastleUnderDrag(at);
  const MCastleHandle target = pCastleNo(n);
  if (target.bIsNone()) return;
  char text[160];
  // A commander in training passes this test even if marked as having acted, and is asked about
  // below instead.
  if (commander->bHasActed() && !commander->bIsTraining()) {
    iFormatText(text, SJ("%sはすでに行動済みです"), commander->sFullName());
    vWarningMessage(text, kNoSound);
    return;
  }
  const MCastleHandle own = commander->pCastle();
  if (commander->bIsTraining()) {
    iFormatText(text, SJ("%sは%sの修行中です\n修行を中断しますか"), commander->sFullName(),
                own.bIsNone() ? "" : own->sTrainingName());
    // Agreeing merely lets the move be planned. The training itself ends in vExecuteMoves, so
    // cancelling the window leaves it untouched.
    if (!bAskYesNo(text)) return;
  }
  const int32_t number = commander->iNumber();
  const int32_t before = iDestination(number);
  // Dropping a commander on the castle where he already is withdraws an earlier plan. Castles of
  // other houses change nothing.
  if (target == own) {
    vSetDestination(number, 0);
  } else if (target->pOwner() == gWorld.currentHouse && !gWorld.currentHouse.bIsNone()) {
    vSetDestination(number, n);
  }
  if (iDestination(number) != before) vRedrawPart(kCommanderListArea);
}

// --- OK in the overview and in the commander move ---------------------------------------------

void MOverviewMapWindow::vGoToSelection() {
  // A selected unit goes before a castle. With a house alone, or nothing, selected the window
  // stays open. The map is centred before the flash, so that the cell is in view.
  if (!selectedUnit.bIsNone() && selectedUnit->bIsValid()) {
    const MUnitHandle unit = selectedUnit;
    vClose();
    gMapWindow.vCentreOnUnit(unit, 0);
    gMapWindow.vFlashCell(unit->ptPosition());
  } else if (!selectedCastle.bIsNone()) {
    const MCastleHandle castle = selectedCastle;
    vClose();
    gMapWindow.vCentreOnCastle(castle, 0);
    gMapWindow.vFlashCell(castle->pPosition());
  }
}

// Turns each planned destination into a moving unit that sets out from the commander's castle.
// Stops at the first commander for whom no unit record is free or no unit can be created; those
// after him stay where they are, and units already made remain.
void MOverviewMapWindow::vExecuteMoves() {
  if (!destinations) return;
  const MCastleHandle commandCastle = gCastleCommandWindow.pCastle();
  bool reopen = false;
  int32_t moved = 0;
  for (int32_t i = 1; i <= kCommanderCount; ++i) {
    const int32_t d = iDestination(i);
    if (d == 0) continue;
    MUnitHandle unit = gWorld.pFreeUnitRecord();
    if (unit.bIsNone()) break;
    const MCommanderHandle commander = gWorld.pCommander(i);
    // Entries that no longer fit, such as a commander without a castle, are passed over without
    // stopping the others.
    if (commander.bIsNone() || !commander->bIsValid()) continue;
    const MCastleHandle from = commander->pCastle();
    const MCastleHandle to = pCastleNo(d);
    if (from.bIsNone() || to.bIsNone()) continue;
    MPoint cell = from->pPosition();
    const int32_t direction = gHexMap.iStepTowardGoal(cell, to->pPosition(), true);
    if (!unit->bCreateMover(commander, cell, direction, to)) break;
    // Cleared after the unit exists, so a failed creation leaves the commander's training and
    // acted state as they were.
    commander->bClearTraining();
    commander->bClearActed();
    unit->bSetPlacing();
    // The command window is opened again at the end if one of the commanders left the castle it
    // shows.
    if (!commandCastle.bIsNone() && from == commandCastle) reopen = true;
    ++moved;
  }
  // With nothing moved there is nothing to redraw, and the run method closes the window.
  if (moved == 0) return;
  vClose();
  if (reopen) gCastleCommandWindow.vOpen();
  gMapWindow.vRedrawWhole();
}

// --- Hover tips -------------------------------------------------------------------------------

int32_t MOverviewMapWindow::iOnIdle(MEvent& event) {
  const MPoint at(event.x, event.y);
  // The event gives window coordinates, while the overlap test needs a place on the screen. A
  // window that is not on top still gives tips where no other covers the pointer.
  const MRect pointer(origin.x + at.x, origin.y + at.y, 1, 1);
  if (!bPointInRect(at, MRect(0, 0, rect.w, rect.h)) ||
      (!bIsTopWindow() && gDesktop.bAreaOverlapped(pointer, this))) {
    gHoverTip.vHide();
    return 0;
  }
  MHoverTip& tip = gHoverTip;
  const int32_t sub = iSubMode();
  const MPoint cell = ptCellAt(at);
  MHouseHandle house;
  MCastleHandle castle;
  MUnitHandle unit;
  // The season group keeps its kind of event in the sub-mode, so that number must not be read as
  // the territory display here.
  if (sub == OVERVIEW_TERRITORIES && iGroup() != OVERVIEW_GROUP_SEASON) {
    house = pHouseOfCell(cell);
  } else if (sub == OVERVIEW_UNITS) {
    if (bCellInside(cell)) unit = gHexMap.pUnitAt(cell, MHexMap::UNIT_ARMY_OR_NAVY);
    if (unit.bIsNone()) castle = pCastleNo(iCastleAtPoint(at));
  } else if (sub == OVERVIEW_CASTLE_POINTS) {
    castle = pCastleNo(iCastleAtPoint(at));
  } else {
    castle = pCastleNo(iCastleAtMark(at));
    // Under the house choice the tip tells of the castle's owner.
    if (!castle.bIsNone() && !bCastleChoice() && !castle->pOwner().bIsNone() && castle->pOwner()->bIsValid()) {
      house = castle->pOwner();
      // Cleared because a castle is asked about before a house below and would win.
      castle = MCastleHandle();
    }
  }
  // At most one tip is requested, in the order unit, castle, house; when nothing is under the
  // pointer the old tip is taken away.
  if (!unit.bIsNone()) {
    tip.vRequestUnit(unit);
  } else if (!castle.bIsNone()) {
    tip.vRequestCastle(castle);
  } else if (!house.bIsNone() && house->bIsValid()) {
    tip.vRequestHouse(house);
  } else {
    tip.vHide();
  }
  return 0;
}

void MOverviewMapWindow::vResetForTest() {
  // Comes first because it detaches the children and clears their flags; a later vInit then builds
  // the window anew and reads the OK picture again.
  vDestroy();
  mode = 0;
  std::fill(std::begin(marks), std::end(marks), MARK_HIDDEN);
  maximum = 0;
  chosen = 0;
  resultList = nullptr;
  selectedHouse = MHouseHandle();
  selectedCastle = MCastleHandle();
  selectedUnit = MUnitHandle();
  std::fill(std::begin(regionOwners), std::end(regionOwners), 0);
  commanders.vClearForTest();
  firstRow = 0;
  rowCount = 0;
  okPicture = kNoPicture;
}

void vResetOverviewMapsForTest() {
  gOverviewMap.vResetForTest();
  gOverviewChooser.vResetForTest();
}
