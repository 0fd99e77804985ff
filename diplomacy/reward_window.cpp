/*
 * Runs the modal window in which a player rewards or punishes a retainer by dragging treasures and
 * court ranks between the daimyo's list and his. Each move changes the world at once;
 * bSetCommander has first recorded every holder and copied the stats, so that bUndoAll can put
 * them back. vPickItem turns a drag into bCheckGift (giving) or vApplyGift (taking back), both of
 * which adjust tally, the running loyalty that vGiveReward judges on confirming. vCreate has to
 * run before bSetCommander, because it allocates the holder records.
 */
#include "diplomacy/reward_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "diplomacy/marriage_dialog.h"
#include "people/castle.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "platform/util.h"
#include "ui/help_context.h"
#include "ui/image_pack.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/speech.h"
#include "ui/waits.h"
#include "ui/window_frame.h"
#include "units/unit.h"
#include "units/unit_types.h"
#include "windows/commander_list_window.h"
#include "windows/treasure_info_window.h"
#include "world/court_rank.h"
#include "world/treasure.h"
#include "world/world.h"

MRewardWindow gRewardWindow;

namespace {

constexpr uint32_t kRewardStyle = 0x1381;
constexpr int32_t kHelpContext = 3500;
constexpr int32_t kWarningSound = 3;
constexpr int32_t kInk = 16;
constexpr int32_t kBoxColour = 206;
constexpr uint32_t kRetainerFilter = 17;
constexpr int32_t kRankLineX = 60;
constexpr int32_t kLoyaltyLimitForLeaving = 90;
constexpr uint32_t kRewardMenuWord = 64;
constexpr uint32_t kRewardMenuLock = 12;
// The merit a single grade step brings: what the daimyo may give after an undo is
// at least one grade above the commander's own best rank.
constexpr int32_t kOneStepContribution = 1;

constexpr uint16_t kNoRetainersMessage = 24000;
constexpr uint16_t kPleasedMessage = 24004;
constexpr uint16_t kLoyaltyMessage = 24006;
constexpr uint16_t kDispleasedMessage = 24009;
constexpr uint16_t kLeavingWords = 24010;
constexpr uint16_t kLeftMessage = 24011;
constexpr uint16_t kNinjaUnitLostMessage = 24012;

// Pairs a skill test with its picture. The test is a pointer to member, so vDrawCard can walk the
// table instead of naming ten methods.
struct MSkillBadge {
  bool (MCommander::*held)() const;
  int32_t picture;
};
// The two rows are the two lines of badges on a card, in drawing order from left to right.
const MSkillBadge kSkillBadges[2][5] = {
    {{&MCommander::bHasAgricultureSkill, 176},
     {&MCommander::bHasCommerceSkill, 177},
     {&MCommander::bHasBuildingSkill, 181},
     {&MCommander::bHasDiplomacySkill, 180},
     {&MCommander::bHasRecruitSkill, 179}},
    {{&MCommander::bHasVolleySkill, 182},
     {&MCommander::bHasChargeSkill, 184},
     {&MCommander::bHasFirePotSkill, 183},
     {&MCommander::bHasMountedGunSkill, 185},
     {&MCommander::bHasTunnelSkill, 178}},
};

void vPrintAt(int32_t x, int32_t y, const char* text) {
  gDrawContext.textPos = MPoint(x, y);
  // The text goes through "%s" so that a percent sign in it is printed and not read as a format.
  gDrawContext.vPrintf("%s", text);
}

// The drawing routine starts a new line at the left edge: a card's block of lines
// is printed line by line from its own column.
void vPrintLinesAt(int32_t x, int32_t y, const char* text) {
  constexpr int32_t kLineHeight = 20;
  std::string line;
  for (const char* p = text;; ++p) {
    // The terminator is handled like a line break, so the last line needs no newline of its own;
    // an empty line still moves down 20 pixels. Looking at single bytes works for Shift-JIS, whose
    // second bytes start at 0x40 and so never equal a newline.
    if (*p == '\n' || *p == '\0') {
      vPrintAt(x, y, line.c_str());
      line.clear();
      y += kLineHeight;
      if (*p == '\0') break;
    } else {
      line += *p;
    }
  }
}

MRect rcBox(bool upper) {
  return MRect(kRewardBoxX, upper ? kRewardUpperBoxY : kRewardLowerBoxY, kRewardBoxWidth,
               kRewardListRows * kRewardRowHeight);
}

void vShowTreasure(const MTreasureHandle& treasure) {
  if (treasure.bIsNone() || !treasure->bIsValid()) return;
  gTreasureInfoWindow.vSetTreasure(treasure);
  // Read before iShowOrRaise, which would make the window count as shown in every case.
  const bool wasShown = gTreasureInfoWindow.bShown();
  gTreasureInfoWindow.iShowOrRaise();
  // Shown already: its contents change in place.
  if (wasShown) gTreasureInfoWindow.vOpen();
}

void vSpeak(const MCommanderHandle& speaker, const char* text) {
  vShowSpeech(speaker, text, SPEECH_PAUSE, kSpeechDefault, kSpeechDefault, SPEECH_TAIL_LEFT, SPEECH_ANCHOR_TOP_LEFT,
              MRect());
}

// The shift is added to every command id of the bar: 0 for the upper one, kRewardLowerScrollShift
// for the lower. vScroll later tests and masks that value as bits, so it must not overlap the
// plain scroll codes. The bar starts disabled, and vFitList enables it once a list is too long for
// its box.
void vSetupScroll(MScrollView& view, int32_t y, int32_t shift) {
  view.vSetArrow1Id(static_cast<uint32_t>(SCROLL_LINE_DOWN + shift));
  view.vSetArrow2Id(static_cast<uint32_t>(SCROLL_PAGE_DOWN + shift));
  view.vSetArrow3Id(static_cast<uint32_t>(SCROLL_LINE_UP + shift));
  view.vSetArrow4Id(static_cast<uint32_t>(SCROLL_PAGE_UP + shift));
  view.vSetThumbId(static_cast<uint32_t>(SCROLL_THUMB + shift));
  view.vSetTrackId(static_cast<uint32_t>(SCROLL_TRACK + shift));
  view.axis = shift;
  view.downArrow.normalPicture = 316;
  view.downArrow.pressedPicture = 324;
  view.pageDownArrow.normalPicture = 319;
  view.pageDownArrow.pressedPicture = 327;
  view.upArrow.normalPicture = 320;
  view.upArrow.pressedPicture = 328;
  view.pageUpArrow.normalPicture = 323;
  view.pageUpArrow.pressedPicture = 331;
  view.vSetRect(252, y, 16, kRewardListRows * kRewardRowHeight);
  view.visible.y = kRewardListRows;
  view.enabled = 0;
}

// A list longer than the box scrolls; a shorter one starts at its first row.
void vFitList(MScrollView& view, int32_t count, int32_t& first) {
  if (count > kRewardListRows) {
    // The list may have shrunk since first was set, and the clamp pulls it back to the last full
    // page. If a box took five rows, twelve items would allow first from 0 to 7. The test above
    // keeps the upper bound positive, as std::clamp requires.
    first = std::clamp(first, 0, count - kRewardListRows);
    view.enabled = 1;
    view.origin.y = 0;
    view.extent.y = count;
    view.visible.y = kRewardListRows;
    view.position.y = first;
  } else {
    first = 0;
    view.enabled = 0;
    view.extent.y = count;
    view.position.y = 0;
  }
}

// Clears the mark on every treasure, whoever holds it now, because a marked one may have changed
// hands. Numbers start at 1 and the walk ends at the first none handle.
void vClearAllTreasureMarks() {
  for (int32_t n = 1; n <= kTreasureCount; ++n) {
    const MTreasureHandle t = gWorld.pTreasure(n);
    if (t.bIsNone()) break;
    t->iClearMarked();
  }
}

// Zero stands for no holder; bUndoAll passes the stored number back to pCommander.
uint16_t iHolderNumber(const MCommanderHandle& holder) {
  return holder.bIsNone() ? 0 : static_cast<uint16_t>(holder->iNumber());
}

}  // namespace

// --- Creation and preparing ---------------------------------------------------------------------

void MRewardWindow::vCreate() {
  MWindow::vCreate(0, 0, kRewardWidth, kRewardHeight, CONTAINER_MODAL, kRewardStyle, SJ("賞罰"), kRewardWindowId);
  modeButton.idWord = kRewardModeButton;
  modeButton.rect = MRect(8, 26, 48, 24);
  modeButton.picture = 160;
  modeButton.frameStyle = 18;
  modeButton.margin = 16;
  chooseButton.idWord = kRewardChooseButton;
  chooseButton.rect = MRect(8, 52, 48, 24);
  chooseButton.picture = 162;
  vAddChild(&modeButton);
  vAddChild(&chooseButton);
  vSetupScroll(upperScroll, kRewardUpperBoxY, 0);
  vSetupScroll(lowerScroll, kRewardLowerBoxY, kRewardLowerScrollShift);
  vAddChild(&upperScroll);
  vAddChild(&lowerScroll);
  iCentreOnScreen(this);
  // Allocated without exceptions: on failure the pointer stays null, and bSetCommander then
  // refuses to prepare the window. The trailing parentheses set the elements to zero.
  savedTreasureHolders.reset(new (std::nothrow) uint16_t[kTreasureCount]());
  savedRankHolders.reset(new (std::nothrow) uint16_t[kCourtRankCount]());
}

void MRewardWindow::vDestroy() {
  if (bShown()) MWindow::vClose();
  // The marks live on the world's treasures and not in this window, so destroying it would
  // otherwise leave them behind.
  vClearAllTreasureMarks();
  savedTreasureHolders.reset();
  savedRankHolders.reset();
  vRemoveChild(&upperScroll);
  vRemoveChild(&lowerScroll);
  vRemoveChild(&modeButton);
  vRemoveChild(&chooseButton);
  MWindow::vDestroy();
}

void MRewardWindow::vResetForTest() {
  if (bShown()) MWindow::vClose();
  target = daimyo = MCommanderHandle();
  house = MHouseHandle();
  currentRank = startingRank = MCourtRankHandle();
  changed = startingLoyalty = tally = mode = 0;
  lowerFirst = upperFirst = lowerCount = upperCount = 0;
  daimyoTreasures.pSetAt(0, MTreasureHandle());
  targetTreasures.pSetAt(0, MTreasureHandle());
  daimyoRanks.pSetAt(0, MCourtRankHandle());
}

// Prepares a run for the current house: clears what the last run left, records the holders, fills
// the daimyo's lists and then takes the commander. The records must be complete before the first
// move, since they are what an undo returns to. A none or invalid commander is accepted, and the
// window then opens with an empty upper card; only missing records or an invalid house give false.
bool MRewardWindow::bSetCommander(const MCommanderHandle& commander) {
  if (!savedTreasureHolders || !savedRankHolders) return false;
  target = daimyo = MCommanderHandle();
  house = MHouseHandle();
  currentRank = startingRank = MCourtRankHandle();
  changed = startingLoyalty = lowerFirst = upperFirst = lowerCount = upperCount = tally = mode = 0;
  std::fill(savedTreasureHolders.get(), savedTreasureHolders.get() + kTreasureCount, uint16_t{0});
  std::fill(savedRankHolders.get(), savedRankHolders.get() + kCourtRankCount, uint16_t{0});
  // Putting a none handle at index 0 is how this class empties a list before filling it again.
  daimyoTreasures.pSetAt(0, MTreasureHandle());
  targetTreasures.pSetAt(0, MTreasureHandle());
  daimyoRanks.pSetAt(0, MCourtRankHandle());
  for (int32_t n = 1; n <= kTreasureCount; ++n) {
    const MTreasureHandle t = gWorld.pTreasure(n);
    if (t.bIsNone()) break;
    // Treasure and rank numbers start at 1, the arrays at 0: treasure 1 is kept in element 0.
    // bUndoAll uses the same offset.
    savedTreasureHolders[n - 1] = iHolderNumber(t->pHolder());
  }
  for (int32_t n = 1; n <= kCourtRankCount; ++n) {
    const MCourtRankHandle r = gWorld.pCourtRank(n);
    if (r.bIsNone()) break;
    savedRankHolders[n - 1] = iHolderNumber(r->pHolder());
  }
  house = gWorld.currentHouse;
  if (house.bIsNone() || !house->bIsValid()) {
    house = MHouseHandle();
    return false;
  }
  daimyo = house->pHead();
  vFillDaimyoLists();
  vMarkDaimyoTreasures();
  // The copy holds the daimyo's stats from before any move, as savedTarget does for the retainer.
  savedDaimyo.vCopyStatsForPreview(daimyo);
  vResetChoice();
  if (bInUse(commander)) vSetTarget(commander);
  return true;
}

void MRewardWindow::vFillDaimyoLists() {
  daimyoTreasures.pSetAt(0, MTreasureHandle());
  daimyoTreasures.iSelectHeldBy(daimyo);
  vRefillDaimyoRanks(false);
}

// Marks what the daimyo holds at this moment. The mark stays on a treasure when it moves, so
// bCheckGift and vApplyGift can still tell his own stock from what the retainer brought along.
void MRewardWindow::vMarkDaimyoTreasures() {
  for (int32_t i = 0; i < daimyoTreasures.iCount(); ++i) daimyoTreasures.pAt(i)->iSetMarked();
}

void MRewardWindow::vRefillTreasureLists() {
  daimyoTreasures.pSetAt(0, MTreasureHandle());
  daimyoTreasures.iSelectHeldBy(daimyo);
  targetTreasures.pSetAt(0, MTreasureHandle());
  if (bInUse(target)) targetTreasures.iSelectHeldBy(target);
}

// The filter applies only with a retainer chosen, since its limit is taken from that retainer's
// rank.
void MRewardWindow::vRefillDaimyoRanks(bool filtered) {
  daimyoRanks.pSetAt(0, MCourtRankHandle());
  if (!bInUse(daimyo)) return;
  if (filtered && bInUse(target)) {
    // After an undo only the ranks the commander could still be raised to are listed.
    daimyoRanks.iSelectHeldBy(daimyo, 0x10, MHouseHandle(), target->iCourtRankEffect(kOneStepContribution));
  } else {
    daimyoRanks.iSelectHeldBy(daimyo, 0, MHouseHandle(), 0);
  }
}

void MRewardWindow::vSetTarget(const MCommanderHandle& commander) {
  if (commander.bIsNone() || !commander->bIsValid()) return;
  target = commander;
  targetTreasures.pSetAt(0, MTreasureHandle());
  targetTreasures.iSelectHeldBy(target);
  // Both start as his best rank, then part: startingRank stays fixed as the measure for later
  // gifts, while currentRank follows each move and is what the upper box shows.
  currentRank = startingRank = target->pCourtRankHeld(1);
  startingLoyalty = target->iLoyalty();
  vRefillDaimyoRanks(false);
  savedTarget.vCopyStatsForPreview(target);
  // The tally starts at his loyalty, which makes it directly comparable with startingLoyalty in
  // vGiveReward.
  tally = target->iLoyalty();
  vResetChoice();
}

// Brings the row counts and scroll bars into line with the lists of the current mode. It has to
// follow each change of mode, list or currentRank, because clicks and drawing both trust the
// counts. In rank mode the upper box has at most one row, the retainer's best rank.
void MRewardWindow::vResetChoice() {
  if (mode == REWARD_COURT_RANKS) {
    lowerCount = daimyoRanks.iCount();
    upperCount = bInUse(target) && !currentRank.bIsNone() ? 1 : 0;
  } else {
    lowerCount = daimyoTreasures.iCount();
    upperCount = bInUse(target) ? targetTreasures.iCount() : 0;
  }
  vFitList(upperScroll, upperCount, upperFirst);
  vFitList(lowerScroll, lowerCount, lowerFirst);
}

// --- Undoing ------------------------------------------------------------------------------------

bool MRewardWindow::bUndoAll() {
  // Without changes nothing is touched and false is returned, so callers may call this freely
  // before leaving or switching. After an undo the lists and currentRank are still those of the
  // undone state; the caller has to refill them.
  if (changed != 1) return false;
  changed = 0;
  if (bInUse(target)) {
    target->vCopyStatsForPreview(MCommanderHandle(savedTarget));
    tally = target->iLoyalty();
  }
  if (bInUse(daimyo)) daimyo->vCopyStatsForPreview(MCommanderHandle(savedDaimyo));
  for (int32_t n = 1; n <= kTreasureCount; ++n) {
    const MTreasureHandle t = gWorld.pTreasure(n);
    if (t.bIsNone()) break;
    // The holder is written directly and not through vGiveTo, since the stats have already been
    // put back from the copies.
    t->pSetHolder(gWorld.pCommander(savedTreasureHolders[n - 1]));
    t->iClearMarked();
  }
  for (int32_t n = 1; n <= kCourtRankCount; ++n) {
    const MCourtRankHandle r = gWorld.pCourtRank(n);
    if (r.bIsNone()) break;
    r->pSetHolder(gWorld.pCommander(savedRankHolders[n - 1]));
  }
  return true;
}

// --- Moves --------------------------------------------------------------------------------------

bool MRewardWindow::bCheckGift(int32_t row) {
  if (!bInUse(target) || !bInUse(daimyo)) return false;
  const int32_t i = lowerFirst + row;
  if (mode == REWARD_TREASURES) {
    const MTreasureHandle t = daimyoTreasures.pAt(i);
    if (t.bIsNone()) return false;
    // A treasure of the daimyo's own stock pleases more than one handed back.
    tally += t->bMarked() ? t->iGradeBonus() : t->iGradeWeight();
    t->vGiveTo(target);
    // Only the loyalty is limited to 0..100; the tally keeps the full sum. From loyalty 90 a gift
    // worth 20 makes the tally 110 and the loyalty 100; taking it back returns the tally to 90,
    // whereas counting from the limited 100 would end at 80.
    target->iSetLoyalty(std::clamp(tally, 0, 100));
    changed = 1;
    vRefillTreasureLists();
    vResetChoice();
    vRedraw();
    return true;
  }
  const MCourtRankHandle best = daimyo->pCourtRankHeld(1);
  const MCourtRankHandle second = daimyo->pCourtRankHeld(2);
  // The daimyo must keep a rank of his highest grade. With a single rank he can give nothing; with
  // more, the first row is refused when the second-best has another grade. Holding grades 5 and 4
  // he keeps the 5, but holding 5 and 5 he may give either.
  if (daimyo->iCourtRanksHeld() <= 1 ||
      (i == 0 && !best.bIsNone() && !second.bIsNone() && best->iGrade() != second->iGrade())) {
    vWarningMessage(SJ("大名の所有する最高位の官位を\n与えることはできません"), kWarningSound);
    return false;
  }
  const MCourtRankHandle rank = daimyoRanks.pAt(i);
  if (rank.bIsNone()) return false;
  // A new rank must beat the one the retainer began with: from grade 5 a gift of grade 5 or 4 is
  // refused and 6 passes. The starting rank itself is exempt, so it can be given to him again.
  if (!startingRank.bIsNone() && startingRank != rank && startingRank->iGrade() >= rank->iGrade()) {
    vWarningMessage(SJ("武将の所持する官位以下の官位を\n与えることはできません"), kWarningSound);
    return false;
  }
  // The merit is worked out from the retainer as he stands, so it is read before the grant changes
  // his rank.
  tally += rank->iMeritFor(target);
  target->vGrantCourtRank(rank);
  changed = 1;
  vRefillDaimyoRanks(false);
  // Read afresh from the retainer, so the upper box shows what he now holds.
  currentRank = target->pCourtRankHeld(1);
  vResetChoice();
  vRedraw();
  return true;
}

// The way back: an item dragged from the retainer's box goes to the daimyo. For treasures it
// subtracts the same amount that giving adds, chosen by the same mark, so giving and taking back
// one treasure leaves the tally as it was.
void MRewardWindow::vApplyGift(int32_t row) {
  if (!bInUse(target) || !bInUse(daimyo)) return;
  const int32_t i = upperFirst + row;
  if (mode == REWARD_TREASURES) {
    const MTreasureHandle t = targetTreasures.pAt(i);
    if (t.bIsNone()) return;
    tally -= t->bMarked() ? t->iGradeBonus() : t->iGradeWeight();
    target->vTakeTreasure(t, true);
    target->iSetLoyalty(std::clamp(tally, 0, 100));
    changed = 1;
    vRefillTreasureLists();
    vResetChoice();
    vRedraw();
    return;
  }
  if (currentRank.bIsNone()) return;
  // A retainer who began without a rank loses the one he was given. The holder of the rank and the
  // flags on both commanders are separate records and have to be changed together.
  if (startingRank.bIsNone()) {
    tally -= iMeritCurve(currentRank->iGrade() + 1);
    target->bClearHoldsCourtRank();
    target->iSetLoyalty(std::clamp(tally, 0, 100));
    currentRank->pSetHolder(daimyo);
    daimyo->bSetHoldsCourtRank();
  } else {
    // He began with a rank, so that one is granted again instead of leaving him with none. As in
    // giving, its merit is read before the grant.
    tally += startingRank->iMeritFor(target);
    target->vGrantCourtRank(startingRank);
  }
  changed = 1;
  vRefillDaimyoRanks(false);
  currentRank = target->pCourtRankHeld(1);
  vResetChoice();
  vRedraw();
}

// --- The pointer --------------------------------------------------------------------------------

MRect MRewardWindow::rcRow(int32_t row) {
  const bool upper = row < kRewardListRows;
  const int32_t r = upper ? row : row - kRewardListRows;
  return MRect(kRewardBoxX, (upper ? kRewardUpperBoxY : kRewardLowerBoxY) + kRewardRowHeight * r, kRewardBoxWidth,
               kRewardRowHeight);
}

void MRewardWindow::vPickItem(const MPoint& at) {
  int32_t row = -1;
  for (int32_t r = 0; r < 2 * kRewardListRows && row < 0; ++r) {
    if (bPointInRect(at, rcRow(r))) row = r;
  }
  if (row < 0) return;
  const bool upper = row < kRewardListRows;
  const int32_t inBox = upper ? row : row - kRewardListRows;
  // A click on an empty row ends here, before any drag begins.
  if ((upper ? upperFirst : lowerFirst) + inBox >= (upper ? upperCount : lowerCount)) return;
  const MRect frame = rcRow(row);
  MPoint start;
  bool left = false;
  bool right = false;
  gMouse.vReadState(start.x, start.y, left, right);
  const MPoint end = pDragFrame(pUsableScreenRect(), frame, start);
  // The pointer's release is worked out from how far the frame travelled. A click at (100, 40) on
  // a frame that moves from y 30 to y 230 counts as released at (100, 240).
  const MPoint release(at.x + end.x - frame.x, at.y + end.y - frame.y);
  if (!bPointInRect(release, MRect(0, 0, rect.w, rect.h))) return;
  // Released within its own row, the drag counts as a plain click: a treasure shows its
  // information, a rank does nothing.
  if (bPointInRect(release, frame)) {
    if (mode == REWARD_TREASURES) {
      vShowTreasure(upper ? targetTreasures.pAt(upperFirst + inBox) : daimyoTreasures.pAt(lowerFirst + inBox));
    }
    return;
  }
  if (!bInUse(target)) return;
  // Only a release in the opposite box moves the item; anywhere else in the window it stays with
  // its holder.
  if (!upper && bPointInRect(release, rcBox(true))) {
    bCheckGift(inBox);
  } else if (upper && bPointInRect(release, rcBox(false))) {
    vApplyGift(inBox);
  }
}

// --- Commands -----------------------------------------------------------------------------------

void MRewardWindow::vRedraw() {
  if (bShown()) iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
}

void MRewardWindow::vChooseTarget() {
  MCommanderList retainers(kCommanderCount);
  if (retainers.iSelect(kRetainerFilter, house, 0) <= 0) {
    vWarningMessage(sMessageOfCommander(kNoRetainersMessage, daimyo), kWarningSound);
    return;
  }
  const MCommanderHandle chosen = pChooseCommander(retainers, house, 0, 0, 0, gEmptyText);
  // Closing the list or choosing the same retainer again leaves the moves made so far in place.
  if (chosen.bIsNone() || !chosen->bIsValid() || chosen == target) return;
  // Unconfirmed moves for the previous retainer are undone before the new one is set. That also
  // keeps the holder records from bSetCommander valid, as the world is back in the state they
  // describe. The undo clears the marks too, hence the marking below.
  bUndoAll();
  vFillDaimyoLists();
  vMarkDaimyoTreasures();
  savedDaimyo.vCopyStatsForPreview(daimyo);
  vResetChoice();
  vSetTarget(chosen);
  vRedraw();
}

void MRewardWindow::vScroll(int32_t code) {
  const bool lower = (code & kRewardLowerScrollShift) != 0;
  MScrollView& view = lower ? lowerScroll : upperScroll;
  int32_t& first = lower ? lowerFirst : upperFirst;
  const int32_t count = lower ? lowerCount : upperCount;
  // Holding an arrow speeds it up: a repeat count of 0 to 3 moves one row, 4 to 7 two, and 12
  // already four.
  const int32_t step = view.arrowRepeat / 4 + 1;
  switch (code & ~kRewardLowerScrollShift) {
    case SCROLL_LINE_DOWN:
      // The step is cut to the rows still hidden below, so the list stops with its last row at the
      // bottom of the box.
      if (first + kRewardListRows < count) first += std::min(count - first - kRewardListRows, step);
      break;
    case SCROLL_LINE_UP:
      if (first > 0) first -= std::min(first, step);
      break;
    case SCROLL_THUMB_MOVED:
    case SCROLL_TRACK_CLICKED:
      // The inner max keeps the upper bound at 0 for a list shorter than the box, where the
      // difference would be negative.
      first = std::clamp(view.position.y, 0, std::max(count - kRewardListRows, 0));
      break;
    case SCROLL_PAGE_DOWN:
      first = std::max(std::min(first + kRewardListRows, count - kRewardListRows), 0);
      break;
    case SCROLL_PAGE_UP:
      first = std::max(first - kRewardListRows, 0);
      break;
    default:
      return;
  }
  view.position.y = first;
  // Only the box that scrolled is drawn again.
  if (bShown()) iRedrawRect(this, rcBox(!lower));
}

int32_t MRewardWindow::iOnCommand(MEvent& event) {
  if (event.type != EVENT_LEFT_CLICK || event.code == kNoCommand) return 0;
  const int32_t id = event.code;
  switch (id) {
    case kRewardModeButton:
      // Switches between the two lists by turning 0 into 1 and 1 into 0, so mode must hold no
      // other value. Moves already made in the other list stay.
      mode = 1 - mode;
      vResetChoice();
      vRedraw();
      return 0;
    case kRewardChooseButton:
      vChooseTarget();
      return 0;
    case WINDOW_COMMAND_THIRD:
      // The undo puts the world back, and the lists are then rebuilt from it; without that the
      // boxes would go on showing the undone moves.
      if (bUndoAll()) {
        vRefillTreasureLists();
        vRefillDaimyoRanks(true);
        if (bInUse(target)) currentRank = target->pCourtRankHeld(1);
        vResetChoice();
        vRedraw();
      }
      return 0;
    case WINDOW_COMMAND_OK:
      vGiveReward();
      vEndModal(WINDOW_COMMAND_OK);
      return 0;
    case WINDOW_COMMAND_CANCEL:
      bUndoAll();
      // Needed even after bUndoAll, which returns early when nothing was moved and leaves the
      // marks set.
      vClearAllTreasureMarks();
      vEndModal(WINDOW_COMMAND_CANCEL);
      return 0;
    // Frame commands are swallowed here; otherwise they would fall through to vPickItem and be
    // taken for clicks on a row.
    case WINDOW_COMMAND_DRAG:
    case WINDOW_COMMAND_CLOSE:
    case WINDOW_COMMAND_ZOOM:
    case WINDOW_COMMAND_SIZE:
      return 0;
    default:
      break;
  }
  // The range runs from the first plain code to the last one with the shift added, so one test
  // catches both scroll bars. What is left after it is treated as a click on the contents.
  if (id >= SCROLL_LINE_DOWN && id <= SCROLL_ARROW_RELEASED + kRewardLowerScrollShift) {
    vScroll(id);
    return 0;
  }
  vPickItem(MPoint(event.x, event.y));
  return 0;
}

bool MRewardWindow::bOnRightButton(MEvent& event) {
  const bool taken = MWindow::bOnRightButton(event);
  if (event.type != EVENT_NONE && bShown() && bIsTopWindow()) {
    // Same steps as the cancel button, except that the window is closed here at once, while after
    // the button iRunRewardWindow closes it.
    bUndoAll();
    vClearAllTreasureMarks();
    MWindow::vClose();
    vEndModal(WINDOW_COMMAND_CANCEL);
  }
  return taken;
}

// --- Confirming ---------------------------------------------------------------------------------

bool MRewardWindow::bLeaveHouse() {
  const MCommander& person = *target;
  if (person.bHasUnit()) {
    person.pUnit()->vBecomeRonin();
  } else if (!bDepartureFindsUnitRecord(target) || !target->bPlaceUnit(MUnitHandle(), MPoint(-1, -1))) {
    // No unit record is free for him to stand on the map: he stays, and nothing of
    // the departure has changed.
    char text[160];
    iFormatText(text, SJ("%sは出奔しようとしましたが\n部隊の空きがないため留まりました"), target->sFullName());
    vConfirmMessage(text, kNoSound);
    return false;
  }
  // Another lord's link is left alone; only the bond to this daimyo is cut.
  if (target->pLord() == daimyo) target->pSetLord(MCommanderHandle());
  target->pSetFormerHouse(house);
  return true;
}

// Settles the moves, which are already in the world: what remains is the retainer's reaction, the
// check of ninja units and the refresh of the views. The window closes first so that the speeches
// play without it.
void MRewardWindow::vGiveReward() {
  if (bShown()) MWindow::vClose();
  if (!bInUse(target) || changed == 0) {
    vClearAllTreasureMarks();
    return;
  }
  // The marks only tell the daimyo's own stock apart while the window runs; left
  // on, a later confiscation would count the wrong amount, and they would be saved.
  vClearAllTreasureMarks();
  const int32_t loyalty = target->iLoyalty();
  // The unlimited tally decides whether he is offended. Giving and taking that cancel out leave it
  // at startingLoyalty, which counts as pleased.
  if (tally < startingLoyalty) {
    // The lower the loyalty, the greater the risk: at 60, m is 30, so bChance gets 10 for leaving
    // and, only if that fails, 15 for a promised defection. From 90 upwards m is 0 and both calls
    // get 0.
    const int32_t m = loyalty >= kLoyaltyLimitForLeaving ? 0 : kLoyaltyLimitForLeaving - loyalty;
    bool left = false;
    if (bChance(static_cast<uint32_t>(m / 3))) {
      left = bLeaveHouse();
    } else if (bChance(static_cast<uint32_t>(m / 2))) {
      target->bSetPromisedDefection();
    }
    // Whether he is still a retainer is asked again after the draws. One who wanted to leave but
    // found no unit record is still here and answers as displeased.
    if (!left && target->bIsRetainer()) {
      vSpeak(target, sMessageOfTwoCommanders(kDispleasedMessage, target, daimyo, "", ""));
      if (startingLoyalty > m) {
        vConfirmMessage(
            sMessageOfTwoCommandersNumbers(kLoyaltyMessage, target, daimyo, static_cast<uint16_t>(loyalty), 0),
            kNoSound);
      }
    } else if (!target->bIsRetainer()) {
      vSpeak(target, sMessageOfTwoCommanders(kLeavingWords, target, daimyo, "", ""));
      vConfirmMessage(sMessageOfTwoCommanders(kLeftMessage, target, daimyo, "", ""), kNoSound);
    }
  } else {
    vSpeak(target, sMessageOfTwoCommanders(kPleasedMessage, target, daimyo, "", ""));
    // Someone already at 100 is pleased but gets no loyalty notice, because the limited value
    // cannot rise even though the tally did.
    if (loyalty > startingLoyalty) {
      vConfirmMessage(
          sMessageOfTwoCommandersNumbers(kLoyaltyMessage, target, daimyo, static_cast<uint16_t>(loyalty), 0), kNoSound);
    }
  }
  // A ninja unit is led only by a ninja: one who lost the treasure that made him
  // one sees his unit become a spy unit.
  for (const MCommanderHandle& person : {daimyo, target}) {
    // Most commanders drop out here: those not in use, those who are still ninja and those without
    // a unit, for whom pUnit must not be followed.
    if (!bInUse(person) || person->bIsNinja() || !person->bHasUnit()) continue;
    const MUnitHandle unit = person->pUnit();
    if (!unit->bIsNinja()) continue;
    unit->iSetKind(UNIT_SPY);
    if (unit->bHouseIsPlayer()) {
      vWarningMessage(sMessageOfCommander(kNinjaUnitLostMessage, person), kWarningSound);
    }
  }
  // House, castle and unit are read only now, after a possible departure, so the views follow the
  // retainer to where he stands. The daimyo's side is refreshed separately, as the two may no
  // longer share a house.
  gWorld.vRefreshViews(target->pHouse(), target->pCastle(), target, target->pUnit());
  gWorld.vRefreshViews(house, daimyo->pCastle(), daimyo, daimyo->pUnit());
}

// --- Drawing ------------------------------------------------------------------------------------

const char* MRewardWindow::sRowText(int32_t row, char* buffer, int32_t size) const {
  if (size <= 0) return buffer;
  // Emptied first, so each early return hands back an empty string; vDrawBox takes that as a sign
  // to leave the row undrawn.
  buffer[0] = '\0';
  const bool upper = row < kRewardListRows;
  const int32_t i = (upper ? upperFirst : lowerFirst) + (upper ? row : row - kRewardListRows);
  if (i >= (upper ? upperCount : lowerCount)) return buffer;
  char name[32];
  char column[32];
  if (mode == REWARD_TREASURES) {
    const MTreasureHandle t = upper ? targetTreasures.pAt(i) : daimyoTreasures.pAt(i);
    if (t.bIsNone()) return buffer;
    t->sColumnText(1, column, sizeof column);
    iFormatText(buffer, static_cast<size_t>(size), SJ("%-12s %-8s %2d等級"), t->sName(), column, t->iGrade());
  } else {
    // The upper box ignores the index here, because upperCount is at most 1 in rank mode and the
    // check above has stopped the other rows.
    const MCourtRankHandle r = upper ? currentRank : daimyoRanks.pAt(i);
    if (r.bIsNone()) return buffer;
    r->sColumnText(1, column, sizeof column);
    std::snprintf(name, sizeof name, "%s", r->sName());
    iFormatText(buffer, static_cast<size_t>(size), "%-12s %-8s", name, column);
  }
  return buffer;
}

void MRewardWindow::vDrawBox(int32_t y0, bool upper) const {
  vSetLineColours(RASTER_COPY, kBoxColour, kBoxColour);
  // The corners are the last pixels inside the box, hence the -1 on each side. The filled box also
  // wipes the rows drawn before, so a shortened list leaves no remains.
  gDrawContext.vBox(kRewardBoxX, y0, kRewardBoxX + kRewardBoxWidth - 1, y0 + kRewardListRows * kRewardRowHeight - 1,
                    BOX_FILLED);
  gDrawContext.vSetTextColours(kInk, kBoxColour, RASTER_TRANSPARENT);
  for (int32_t r = 0; r < kRewardListRows; ++r) {
    const int32_t row = upper ? r : r + kRewardListRows;
    char text[96];
    sRowText(row, text, sizeof text);
    if (text[0] == '\0') continue;
    const MRect box = rcRow(row);
    vSetLineColours(RASTER_COPY, kInk, kInk);
    gDrawContext.vBox(box.x, box.y, box.x + box.w - 1, box.y + box.h - 1, BOX_FRAME);
    gDrawContext.vSetTextColours(kInk, kBoxColour, RASTER_TRANSPARENT);
    vPrintAt(box.x + 6, box.y + 2, text);
  }
}

void MRewardWindow::vDrawCard(const MCommanderHandle& person, int32_t y0) const {
  // This flag stands before every use of the person below. An empty card is drawn with dashes in
  // the same layout, so the window looks complete before a retainer is chosen.
  const bool any = bInUse(person);
  const bool isDaimyo = any && person->bIsDaimyo();
  gDrawContext.vSetTextColours(kInk, windowColour, RASTER_TRANSPARENT);
  char text[256];
  if (isDaimyo) {
    vSetLineColours(RASTER_COPY, kInk, kInk);
    gDrawContext.vBox(8, y0, 8 + 47, y0 + 23, BOX_FRAME);
    vPrintAt(16, y0 + 4, SJ("大名"));
  }
  if (!any) {
    vPrintAt(64, y0 + 4, SJ("－－－－城 －－－－－－"));
    vPrintLinesAt(96, y0 + 26, SJ("仕官 ---年 ---歳\n政治 ---  －－－\n戦闘 --- 勲功 ---\n知謀 --- 忠誠 ---"));
  } else {
    const MCommander& p = *person;
    iFormatText(text, "%s %s", p.pCastle()->sDisplayName(), p.sFullName());
    vPrintAt(64, y0 + 4, text);
    p.bDrawPortrait(24, y0 + 26);
    gDrawContext.vSetTextColours(kInk, windowColour, RASTER_TRANSPARENT);
    // For a daimyo the years of service, merit and loyalty stay dashes, and his title takes the
    // place of the rank name.
    if (isDaimyo) {
      iFormatText(text, SJ("仕官 ---年 %3d歳\n政治 %3d  大名\n戦闘 %3d 勲功 ---\n知謀 %3d 忠誠 ---"), p.iAge(),
                  p.iPolitics(), p.iCombat(), p.iIntelligence());
    } else {
      iFormatText(text, SJ("仕官 %3d年 %3d歳\n政治 %3d  %s\n戦闘 %3d 勲功 %3d\n知謀 %3d 忠誠 %3d"), p.iYearsServed(),
                  p.iAge(), p.iPolitics(), p.sRankName(), p.iCombat(), p.iMerit(), p.iIntelligence(), p.iLoyalty());
    }
    vPrintLinesAt(96, y0 + 26, text);
  }
  for (int32_t line = 0; line < 2; ++line) {
    for (int32_t k = 0; k < 5; ++k) {
      const MSkillBadge& badge = kSkillBadges[line][k];
      // The pointer from the table is called on the person; && stops it for an empty card, whose
      // badges then all appear as not held.
      const bool held = any && ((*person).*badge.held)();
      const int32_t x = 8 + 48 * k;
      const int32_t y = y0 + 108 + 26 * line;
      gWinFramePack.iDrawStrip(held ? 292 : 295, x, y, 48, RASTER_COPY);
      gWinFramePack.iDrawEntry(badge.picture, x, y, RASTER_TRANSPARENT, windowColour, kInk);
    }
  }
  gDrawContext.vSetTextColours(kInk, windowColour, RASTER_TRANSPARENT);
  static const char* const kTroops[4] = {"足軽", "騎馬", "鉄砲", "水軍"};
  for (int32_t k = 0; k < 4; ++k) {
    char letter[8] = {};
    // The four troop letters are the consecutive properties 22 to 25, in the order of kTroops.
    if (any) {
      person->sPropertyText(22 + k, letter, sizeof letter);
    } else {
      std::snprintf(letter, sizeof letter, "%s", SJ("－"));
    }
    vPrintAt(8 + 64 * k, y0 + 160, SJ(kTroops[k]));
    vPrintAt(44 + 64 * k, y0 + 160, letter);
  }
  // The court-rank badge is 24 pixels wide: its line starts beside it, as on the
  // commander window, not under its right end.
  gWinFramePack.iDrawEntry(264, 36, y0 + 178, RASTER_COPY, kInk, windowColour);
  gDrawContext.vSetTextColours(kInk, windowColour, RASTER_TRANSPARENT);
  // The best rank is read from the commander and not from currentRank, since this method also
  // draws the daimyo's card.
  const MCourtRankHandle rank = any ? person->pCourtRankHeld(1) : MCourtRankHandle();
  if (rank.bIsNone()) {
    vPrintAt(kRankLineX, y0 + 178, SJ("－－位－ －－－－－－"));
  } else {
    char grade[16];
    rank->sColumnText(1, grade, sizeof grade);
    iFormatText(text, "%s %s", grade, rank->sName());
    vPrintAt(kRankLineX, y0 + 178, text);
  }
  // Each replacement has as many full-width dashes as its word has characters, so the professions
  // keep their columns whether held or not.
  const struct {
    bool held;
    const char* name;
    const char* none;
  } professions[5] = {
      {any && person->bIsNinja(), "忍者", "－－"},         {any && person->bIsTeaMaster(), "茶人", "－－"},
      {any && person->bIsSwordmaster(), "剣豪", "－－"},   {any && person->bIsMonk(), "僧侶", "－－"},
      {any && person->bIsChristian(), "切支丹", "－－－"},
  };
  std::string line;
  for (int32_t k = 0; k < 5; ++k) {
    if (k > 0) line += ' ';
    line += SJ(professions[k].held ? professions[k].name : professions[k].none);
  }
  vPrintAt(24, y0 + 196, line.c_str());
}

int32_t MRewardWindow::iDrawSelf() {
  MHeldScreenUpdates hold;
  MWindow::iDrawSelf();
  iSetHelpContext(kHelpContext);
  gDrawContext.vSetTextColours(kInk, windowColour, RASTER_TRANSPARENT);
  vPrintAt(64, 32, SJ(mode == REWARD_TREASURES ? "家宝" : "官位"));
  vDrawCard(target, kRewardUpperBoxY);
  vSetLineColours(RASTER_COPY, kInk, kInk);
  gDrawContext.vSolidLine(MPoint(4, 265), MPoint(507, 265));
  vDrawCard(daimyo, kRewardLowerBoxY);
  // The boxes begin at the same heights as the cards and are drawn after them, on top of the
  // freshly painted window.
  vDrawBox(kRewardUpperBoxY, true);
  vDrawBox(kRewardLowerBoxY, false);
  return 0;
}

// --- The run ------------------------------------------------------------------------------------

int32_t iRunRewardWindow(const MCommanderHandle& commander) {
  if (gRewardWindow.bShown()) gRewardWindow.vClose();
  uint32_t menuWord = 0;
  uint32_t interaction = 0;
  gWorld.vSaveMenuState(menuWord, interaction);
  // The menu is put into its reward state for the run. There is no return before the saved state
  // is restored at the end, so it comes back even when the window never opened.
  gWorld.vRestoreMenuState(kRewardMenuWord, kRewardMenuLock);
  int32_t result = 0;
  if (gRewardWindow.bSetCommander(commander)) {
    // Centred again on every run, from the window's present size.
    gRewardWindow.origin = pCentredOnScreen(gRewardWindow.rect.w, gRewardWindow.rect.h).pPos();
    gRewardWindow.vOpen();
    result = iRunModal();
    if (gRewardWindow.bShown()) gRewardWindow.vClose();
    // Repeats the clearing done by the confirm and cancel paths, so a modal loop that ended in
    // another way leaves no marks either.
    vClearAllTreasureMarks();
  }
  // The result has been copied by now; the shared modal variables are reset so that the next
  // dialog does not start with this one's outcome.
  gModalDone = 0;
  gModalResult = kNoModalResult;
  gWorld.vRestoreMenuState(menuWord, interaction);
  return result;
}
