/*
 * Runs the set-up window, where the player picks a scenario and houses, sets the options, and then
 * starts or loads a game. vRunTitleScreen prepares and opens the window and waits in iRunModal;
 * clicks arrive in iOnCommand, and the run ends when bStart or iChooseLoad sets the next state and
 * calls vEndModal. The option latches are filled from gGameState, follow the player's clicks, and
 * are written back by bStart, since iLoadGame has run in between. vPrepareShowing has to come
 * before vOpen, because it decides which buttons the window has and how tall it is.
 */
#include "app/title_window.h"

#include <cstring>
#include <string>

#include "app/main_window.h"
#include "map/map_window.h"
#include "map/overview_map.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/file.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "platform/util.h"
#include "ui/avmgr.h"
#include "ui/grpmgr.h"
#include "ui/help_context.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/still_window.h"
#include "world/game_state.h"
#include "world/save_game.h"
#include "windows/save_slot_window.h"
#include "world/world.h"

MTitleWindow gTitleWindow;

namespace {

constexpr uint32_t kTitleStyle = 0x0111;
constexpr uint32_t kTextButtonColours = 0x0017;
constexpr uint32_t kOptionButtonColours = 0x17B9;
constexpr int32_t kTextButtonWidth = 64;
constexpr int32_t kOptionButtonSize = 24;
constexpr int32_t kButtonHeight = 24;
constexpr int32_t kTitleMusic = 18;
constexpr int32_t kTitleHelpContext = 1050;
// The hint panel shows this message while chosenScenario is 0 and the next one afterwards.
constexpr uint16_t kHintBeforeChoice = 1006;
constexpr uint16_t kHintAfterChoice = 1007;
constexpr int32_t kTextColour = 16;
constexpr int32_t kPanelColour = 210;
constexpr int32_t kPanelLight = 16;
constexpr int32_t kPanelDark = 23;
constexpr int32_t kHintColour = 23;
constexpr int32_t kHintLineHeight = 18;
constexpr uint32_t kSetUpInteraction = 0x8000;
constexpr int32_t kMenuLoadBit = 0x0004;

// Indexed by scenario number minus one. The last title is drawn in the list only when the
// completion marker is valid.
const char* const kScenarioTitles[kTitleScenarioCount] = {
    "1551年  4月 うつけ者家督を継ぐ", "1560年  5月 風雲桶狭間", "1570年 10月 天下布武の危機",
    "1582年  2月 天下への道", "1582年  6月 天下の継承者",
};

struct MOptionPlace {
  int32_t id;
  const char* caption;
  int32_t x;
  int32_t row;  // rows 28 pixels apart below the first
};

// The entries must stand in the order of the option ids: vCreate gives button k the id of entry k,
// and pOption finds a button by subtracting TITLE_MUSIC_ON from the id. An entry out of place
// would make the lookup return another option's button.
const MOptionPlace kOptionPlaces[kTitleOptionCount] = {
    {TITLE_MUSIC_ON, "入", 84, 0},        {TITLE_MUSIC_OFF, "切", 116, 0},
    {TITLE_EFFECTS_ON, "入", 84, 1},      {TITLE_EFFECTS_OFF, "切", 116, 1},
    {TITLE_ANIMATION_ON, "入", 84, 2},    {TITLE_ANIMATION_OFF, "切", 116, 2},
    {TITLE_LEVEL_LOWER, "初", 84, 3},     {TITLE_LEVEL_UPPER, "上", 116, 3},
    {TITLE_SPEED_FAST, "速", 212, 0},     {TITLE_SPEED_MIDDLE, "中", 244, 0},
    {TITLE_SPEED_SLOW, "遅", 276, 0},     {TITLE_BATTLES_SHOWN, "見", 212, 1},
    {TITLE_BATTLES_HIDDEN, "否", 244, 1}, {TITLE_SIEGES_SHOWN, "見", 212, 2},
    {TITLE_SIEGES_HIDDEN, "否", 244, 2},
};

// The groups of latches that work as radio buttons: first and last id.
struct MOptionGroup {
  int32_t first;
  int32_t last;
};
// The ids of a group must be consecutive, because vPressOption walks from first to last to release
// the others.
const MOptionGroup kOptionGroups[] = {
    {TITLE_MUSIC_ON, TITLE_MUSIC_OFF},         {TITLE_EFFECTS_ON, TITLE_EFFECTS_OFF},
    {TITLE_ANIMATION_ON, TITLE_ANIMATION_OFF}, {TITLE_LEVEL_LOWER, TITLE_LEVEL_UPPER},
    {TITLE_SPEED_FAST, TITLE_SPEED_SLOW},      {TITLE_BATTLES_SHOWN, TITLE_BATTLES_HIDDEN},
    {TITLE_SIEGES_SHOWN, TITLE_SIEGES_HIDDEN},
};

// An id outside the table comes back as a group of its own, so the caller's loop finds nothing
// else to release.
MOptionGroup rGroupOf(int32_t id) {
  for (const MOptionGroup& g : kOptionGroups) {
    if (id >= g.first && id <= g.last) return g;
  }
  return {id, id};
}

// The box takes inclusive corners, hence the minus one: x 7 with width 1 fills column 7 alone. An
// empty size is skipped because its far corner would lie before the near one.
void vFill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
  if (w <= 0 || h <= 0) return;
  vSetLineColours(RASTER_COPY, colour, 0);
  gDrawContext.vBox(x, y, x + w - 1, y + h - 1, BOX_FILLED);
}

// The text is passed as an argument to "%s", so a percent sign in it is printed as it stands.
void vTextAt(int32_t x, int32_t y, const char* text) {
  gDrawContext.textPos = MPoint(x, y);
  gDrawContext.vPrintf("%s", text);
}

// How many bytes of a line fit in the given number of half-width cells, cut
// between whole characters.
size_t iFittingBytes(const std::string& line, int32_t cells) {
  size_t n = 0;
  while (n < line.size()) {
    // A two-byte character fills two cells, so bytes and cells count alike. A lead byte at the
    // very end counts as one, which keeps n within the line. Three two-byte characters in 5 cells
    // stop at 4 bytes, since 4 + 2 exceeds 5.
    const size_t width = bSjisLeadByte(static_cast<uint8_t>(line[n])) && n + 1 < line.size() ? 2 : 1;
    if (n + width > static_cast<size_t>(cells)) break;
    n += width;
  }
  return n;
}

// A nested modal run (a message, the slot window, the house choice) ended its own
// run; the set-up window's run goes on.
void vKeepModalRunGoing() {
  gModalDone = 0;
  gModalResult = kNoModalResult;
}

}  // namespace

// --- Creation and layout -----------------------------------------------------------------------

void MTitleWindow::vCreate() {
  MWindow::vCreate(0, 0, kTitleWindowWidth, kTitleWindowHeight, 0, kTitleStyle, SJ("初期設定"), kTitleWindowId);
  iCentreOnScreen(this);
  // The buttons get their id, size, caption and colours here but no place and no parent;
  // vPrepareShowing positions and adds them for each showing.
  loadButton.idWord = TITLE_LOAD;
  loadButton.vSetRect(0, 0, kTextButtonWidth, kButtonHeight);
  loadButton.caption = SJ("ロード");
  loadButton.colours = kTextButtonColours;
  loadButton.vSetShown(true);
  static const char* const kScenarioCaptions[kTitleScenarioCount] = {"ｼﾅﾘｵ 1", "ｼﾅﾘｵ 2", "ｼﾅﾘｵ 3", "ｼﾅﾘｵ 4",
                                                                     "ｼﾅﾘｵ 5"};
  for (int32_t j = 0; j < kTitleScenarioCount; ++j) {
    MTextButton& b = scenarioButtons[j];
    // Scenario ids are consecutive, and iOnCommand subtracts TITLE_SCENARIO_1 to get j back.
    b.idWord = static_cast<uint32_t>(TITLE_SCENARIO_1 + j);
    b.vSetRect(0, 0, kTextButtonWidth, kButtonHeight);
    b.caption = SJ(kScenarioCaptions[j]);
    b.colours = kTextButtonColours;
    b.vSetShown(true);
  }
  for (int32_t k = 0; k < kTitleOptionCount; ++k) {
    MToggleTextButton& b = optionButtons[k];
    b.idWord = static_cast<uint32_t>(kOptionPlaces[k].id);
    b.vSetRect(0, 0, kOptionButtonSize, kOptionButtonSize);
    b.caption = SJ(kOptionPlaces[k].caption);
    b.colours = kOptionButtonColours;
    b.vSetShown(true);
  }
  // Until this is set, vPrepareShowing and vDestroy do nothing.
  created = true;
}

// Gives null for an id that is not an option, so callers test the result before using it.
MToggleTextButton* MTitleWindow::pOption(int32_t id) {
  const int32_t k = id - TITLE_MUSIC_ON;
  return k >= 0 && k < kTitleOptionCount ? &optionButtons[k] : nullptr;
}

bool MTitleWindow::bOptionPressed(int32_t id) const {
  const int32_t k = id - TITLE_MUSIC_ON;
  return k >= 0 && k < kTitleOptionCount && (optionButtons[k].state & BUTTON_PRESSED) != 0;
}

// Zero means no house, whether the index is out of range, the entry is unset or the list ended
// earlier. With 3, the end mark and 7 stored, index 0 gives 3 and index 2 gives 0.
int32_t MTitleWindow::iChosenHouse(int32_t i) const {
  if (i < 0 || i >= kTitleChosenHouses) return 0;
  // The overview ends its list with 0xFFFF; nothing after the end counts.
  for (int32_t k = 0; k <= i; ++k) {
    if (chosenHouses[k] == kEndOfHouses) return 0;
  }
  return chosenHouses[i];
}

// Moves the control but keeps the width and height it already has, so its size must be set
// beforehand.
void MTitleWindow::vAddControl(MComponent& control, int32_t x, int32_t y) {
  control.vSetRect(x, y, control.rect.w, control.rect.h);
  vAddChild(&control);
}

// Also names buttons that were not added for this showing, such as the fifth scenario, so
// vRemoveChild has to accept a component that is not a child.
void MTitleWindow::vRemoveControls() {
  vRemoveChild(&loadButton);
  for (MTextButton& b : scenarioButtons) vRemoveChild(&b);
  for (MToggleTextButton& b : optionButtons) vRemoveChild(&b);
}

void MTitleWindow::vClearChosenHouses() {
  for (uint16_t& h : chosenHouses) h = 0;
}

// Copies the game state into the latches without drawing them or calling a setter;
// vApplyOptionButtons goes the other way.
void MTitleWindow::vSetOptionButtons() {
  const auto press = [this](int32_t id, bool pressed) {
    MToggleTextButton* b = pOption(id);
    if (b == nullptr) return;
    b->state = pressed ? (b->state | BUTTON_PRESSED) : (b->state & ~BUTTON_PRESSED);
  };
  const bool music = gGameState.bMusicOn();
  press(TITLE_MUSIC_ON, music);
  press(TITLE_MUSIC_OFF, !music);
  const bool effects = gGameState.bEffectsOn();
  press(TITLE_EFFECTS_ON, effects);
  press(TITLE_EFFECTS_OFF, !effects);
  const bool animation = gGameState.bAnimationOn();
  press(TITLE_ANIMATION_ON, animation);
  press(TITLE_ANIMATION_OFF, !animation);
  const bool upper = gGameState.bHardLevel();
  press(TITLE_LEVEL_LOWER, !upper);
  press(TITLE_LEVEL_UPPER, upper);
  const int32_t speed = gGameState.iMessageSpeed();
  press(TITLE_SPEED_FAST, speed == 1);
  press(TITLE_SPEED_SLOW, speed == 2);
  // Any speed other than 1 or 2 counts as middle, so exactly one of the three latches is down
  // whatever value is stored.
  press(TITLE_SPEED_MIDDLE, speed != 1 && speed != 2);
  const bool battles = gGameState.bShowFieldBattles();
  press(TITLE_BATTLES_SHOWN, battles);
  press(TITLE_BATTLES_HIDDEN, !battles);
  const bool sieges = gGameState.bShowSieges();
  press(TITLE_SIEGES_SHOWN, sieges);
  press(TITLE_SIEGES_HIDDEN, !sieges);
}

// Rebuilds the children, places and height for this showing and forgets the earlier scenario and
// houses. The old children are removed first, so that a repeated showing does not add them twice.
void MTitleWindow::vPrepareShowing() {
  if (!created) return;
  vRemoveControls();
  chosenScenario = 0;
  vClearChosenHouses();
  vSetOptionButtons();

  int32_t b = 0;
  // The check also stores saveFileExists, which the height below, iDrawSelf and bStart read later,
  // so it has to run before them.
  if (bAnySaveFile()) {
    vAddControl(loadButton, 8, 32);
    b = kTitleLoadRowHeight;
  }
  for (int32_t j = 0; j < kTitleScenarioCount; ++j) {
    // All five buttons are placed, but the fifth becomes a child only when the marker is valid.
    scenarioButtons[j].vSetRect(8, b + 32 + 24 * j, kTextButtonWidth, kButtonHeight);
  }
  for (int32_t j = 0; j < 4; ++j) vAddChild(&scenarioButtons[j]);
  int32_t c = b;
  if (bCheckCompletionMarker()) {
    vAddChild(&scenarioButtons[4]);
    c = b + kTitleFifthRowHeight;
  }
  // These rows must stay in step with the labels in iDrawSelf, which has its own numbers. Without
  // the extra rows the music buttons start at 232 and their label at 36 + 96 + 106 = 238, six
  // pixels down inside a 24-pixel button.
  const int32_t y = c + 232;
  for (int32_t k = 0; k < kTitleOptionCount; ++k) {
    vAddControl(optionButtons[k], kOptionPlaces[k].x, y + 28 * kOptionPlaces[k].row);
  }

  const int32_t height = kTitleWindowHeight + (saveFileExists ? kTitleLoadRowHeight : 0) +
                         (markerValid ? kTitleFifthRowHeight : 0);
  rect.w = kTitleWindowWidth;
  rect.h = height;
  vLayoutTitleBar(MPoint(rect.w, rect.h));
  if (okButton) {
    // Centred across the window. Its lower edge lies 68 pixels above the bottom, four pixels clear
    // of the hint panel, which begins at 64.
    okButton->vSetRect((rect.w - okButton->rect.w) / 2, height - okButton->rect.h - 68, okButton->rect.w,
                       okButton->rect.h);
  }
  // The grown window is kept inside the screen.
  vClampToScreen(this);
}

void MTitleWindow::vOpen() {
  if ((flags & CONTAINER_SHOWN) != 0) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
    return;
  }
  MWindow::vOpen();
}

// Does nothing when the window is already closed, so vDestroy and vRunTitleScreen can call it
// without a test.
void MTitleWindow::vClose() {
  if ((flags & CONTAINER_SHOWN) != 0) MWindow::vClose();
}

// The buttons are members of this object, so they are detached before the base class takes the
// window down. A second call returns at once because created is cleared.
void MTitleWindow::vDestroy() {
  if (!created) return;
  vClose();
  vRemoveControls();
  MWindow::vDestroy();
  created = false;
}

void MTitleWindow::vResetForTest() {
  vDestroy();
  saveFileExists = false;
  markerValid = false;
  chosenScenario = 0;
  vClearChosenHouses();
  for (MToggleTextButton& b : optionButtons) b.state &= ~BUTTON_PRESSED;
}

// --- Drawing -------------------------------------------------------------------------------------

int32_t MTitleWindow::iDrawSelf() {
  // This local object lives until the method returns, so its hold spans the base drawing, the
  // texts and the hint panel.
  MHeldScreenUpdates hold;
  MWindow::iDrawSelf();
  gDrawContext.vSetTextColours(kTextColour, kTextColour, RASTER_TRANSPARENT);
  // The titles start 32 pixels lower when the load button takes the first row.
  const int32_t y0 = saveFileExists ? 68 : 36;
  for (int32_t k = 1; k <= 4; ++k) vTextAt(80, y0 + 4 + 24 * (k - 1), SJ(kScenarioTitles[k - 1]));
  if (markerValid) vTextAt(80, y0 + 100, SJ(kScenarioTitles[4]));
  // Everything below the scenario list is measured from top; a valid marker pushes it down by one
  // more 24-pixel row.
  const int32_t top = markerValid ? y0 + 120 : y0 + 96;

  char line[128];
  if (chosenScenario >= 1 && chosenScenario <= kTitleScenarioCount) {
    iFormatText(line, SJ("ｼﾅﾘｵ %d  %s"), chosenScenario, SJ(kScenarioTitles[chosenScenario - 1]));
  } else {
    iFormatText(line, "%s", SJ("ｼﾅﾘｵ -  ----年 --月 －－－－－－－－－"));
  }
  vTextAt(16, top + 8, line);

  for (int32_t i = 0; i < kTitleChosenHouses; ++i) {
    const MHouseHandle house = gWorld.pHouse(iChosenHouse(i));
    // bIsNone is tested first, so the arrow is used only on a handle that stands for a house. An
    // empty place is drawn as dashes.
    const char* name = house.bIsNone() || !house->bIsValid() ? SJ("－－－－－－") : house->pHead()->sFullName();
    // The names run down three rows and then across: index 4 lands in the second column and second
    // row, at x 116 and y top + 56.
    vTextAt(12 + 104 * (i / 3), top + 32 + 24 * (i % 3), name);
  }

  vTextAt(28, top + 106, SJ("ＢＧＭ"));
  vTextAt(154, top + 106, SJ("ﾒｯｾｰｼﾞ"));
  vTextAt(28, top + 134, SJ("効果音"));
  vTextAt(154, top + 134, SJ("野戦"));
  vTextAt(28, top + 162, SJ("アニメ"));
  vTextAt(154, top + 162, SJ("攻城"));
  vTextAt(28, top + 190, SJ("難易度"));

  vDrawHint(rect.h);
  iSetHelpContext(kTitleHelpContext);
  return 0;
}

// The sunken panel at the bottom with the hint for the next step.
void MTitleWindow::vDrawHint(int32_t height) {
  const int32_t x = 7;
  const int32_t y = height - 64;
  const int32_t w = rect.w - 14;
  const int32_t h = 55;
  vFill(x, y, w, h, kPanelColour);
  vFill(x, y, w, 1, kPanelLight);
  vFill(x, y, 1, h, kPanelLight);
  // The dark edges are drawn last and so take the two corners they share with the light ones.
  vFill(x + w - 1, y, 1, h, kPanelDark);
  vFill(x, y + h - 1, w, 1, kPanelDark);
  const char* hint = sMessageText(chosenScenario == 0 ? kHintBeforeChoice : kHintAfterChoice, nullptr, nullptr,
                                  nullptr, nullptr, nullptr);
  gDrawContext.vSetTextColours(kHintColour, kPanelColour, RASTER_TRANSPARENT);
  // Line by line: the text is data, never a format.
  const std::string text = hint != nullptr ? hint : "";
  size_t start = 0;
  // Equality is allowed so that an empty text, or one ending in a line break, gets a last empty
  // line. start never exceeds the size, which substr requires.
  for (int32_t row = 0; start <= text.size(); ++row) {
    const size_t end = text.find('\n', start);
    std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const int32_t lineY = height - 62 + kHintLineHeight * row;
    // Three lines fit: the third ends at height - 10, within the panel's limit of height - 9, and
    // a fourth would end at height + 8.
    if (lineY + 16 > y + h) break;
    // A cell is 8 pixels wide. The cut falls between characters, so a long line does not end in
    // half of a two-byte one.
    part.resize(iFittingBytes(part, (w - 18) / 8));
    vTextAt(16, lineY, part.c_str());
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// --- Commands ------------------------------------------------------------------------------------

int32_t MTitleWindow::iOnCommand(MEvent& event) {
  // Only left clicks are handled here, with the button's id in code; other events and unknown ids
  // go to the base class.
  if (event.type != EVENT_LEFT_CLICK) return MWindow::iOnCommand(event);
  const int32_t id = event.code;
  if (id == TITLE_LOAD) {
    iChooseLoad();
  } else if (id >= TITLE_SCENARIO_1 && id < TITLE_SCENARIO_1 + kTitleScenarioCount) {
    vPickScenario(id - TITLE_SCENARIO_1);
  } else if (id >= TITLE_MUSIC_ON && id <= TITLE_SIEGES_HIDDEN) {
    vPressOption(id);
  } else if (id == WINDOW_COMMAND_OK) {
    // The result can be ignored: when the start is refused, vEndModal has not been called and the
    // window stays up.
    bStart();
  } else {
    return MWindow::iOnCommand(event);
  }
  return 0;
}

// Runs after the latch has toggled, so the button already carries its new state. It releases the
// rest of the group, redrawing only latches that were down, and then stores the option at once.
void MTitleWindow::vPressOption(int32_t id) {
  // A latch that ended up released takes no effect.
  if (!bOptionPressed(id)) return;
  const MOptionGroup group = rGroupOf(id);
  for (int32_t other = group.first; other <= group.last; ++other) {
    if (other == id) continue;
    MToggleTextButton* b = pOption(other);
    if (b == nullptr || (b->state & BUTTON_PRESSED) == 0) continue;
    b->state &= ~BUTTON_PRESSED;
    b->vDraw();
  }
  switch (id) {
    // Sound settings go to two places: gGameState keeps the option, and gAvMgr makes it take
    // effect immediately. The animation option reaches the map window only when vRunTitleScreen
    // finishes.
    case TITLE_MUSIC_ON: gGameState.bSetMusicOn(); gAvMgr.vSetMusicOn(true); break;
    case TITLE_MUSIC_OFF: gGameState.bSetMusicOff(); gAvMgr.vSetMusicOn(false); break;
    case TITLE_EFFECTS_ON: gGameState.bSetEffectsOn(); gAvMgr.soundEffectsOn = 1; break;
    case TITLE_EFFECTS_OFF: gGameState.bSetEffectsOff(); gAvMgr.soundEffectsOn = 0; break;
    case TITLE_ANIMATION_ON: gGameState.bSetAnimationOn(); break;
    case TITLE_ANIMATION_OFF: gGameState.bSetAnimationOff(); break;
    case TITLE_LEVEL_LOWER: gGameState.iClearHardLevel(); break;
    case TITLE_LEVEL_UPPER: gGameState.iSetHardLevel(); break;
    case TITLE_SPEED_FAST: gGameState.iSetMessageSpeed(1); break;
    case TITLE_SPEED_MIDDLE: gGameState.iSetMessageSpeed(0); break;
    case TITLE_SPEED_SLOW: gGameState.iSetMessageSpeed(2); break;
    case TITLE_BATTLES_SHOWN: gGameState.iSetShowFieldBattles(); break;
    case TITLE_BATTLES_HIDDEN: gGameState.iClearShowFieldBattles(); break;
    case TITLE_SIEGES_SHOWN: gGameState.iSetShowSieges(); break;
    case TITLE_SIEGES_HIDDEN: gGameState.iClearShowSieges(); break;
    default: break;
  }
}

// Kept apart from the other options because vPickScenario needs it right after iLoadGame, so that
// the music follows the player's latch and not what the load left behind.
void MTitleWindow::vApplyMusicButtons() {
  const bool on = bOptionPressed(TITLE_MUSIC_ON);
  if (on) {
    gGameState.bSetMusicOn();
  } else {
    gGameState.bSetMusicOff();
  }
  gAvMgr.vSetMusicOn(on);
}

// Options clicked before a scenario was picked were stored before iLoadGame ran, so bStart writes
// the whole set again from the latches.
void MTitleWindow::vApplyOptionButtons() {
  vApplyMusicButtons();
  if (bOptionPressed(TITLE_EFFECTS_ON)) {
    gGameState.bSetEffectsOn();
    gAvMgr.soundEffectsOn = 1;
  } else {
    gGameState.bSetEffectsOff();
    gAvMgr.soundEffectsOn = 0;
  }
  if (bOptionPressed(TITLE_ANIMATION_ON)) {
    gGameState.bSetAnimationOn();
  } else {
    gGameState.bSetAnimationOff();
  }
  if (bOptionPressed(TITLE_LEVEL_LOWER)) {
    gGameState.iClearHardLevel();
  } else {
    gGameState.iSetHardLevel();
  }
  // The stored numbers are 1 for fast, 0 for middle and 2 for slow, as vSetOptionButtons reads
  // them.
  if (bOptionPressed(TITLE_SPEED_FAST)) {
    gGameState.iSetMessageSpeed(1);
  } else if (bOptionPressed(TITLE_SPEED_MIDDLE)) {
    gGameState.iSetMessageSpeed(0);
  } else {
    gGameState.iSetMessageSpeed(2);
  }
  if (bOptionPressed(TITLE_BATTLES_SHOWN)) {
    gGameState.iSetShowFieldBattles();
  } else {
    gGameState.iClearShowFieldBattles();
  }
  if (bOptionPressed(TITLE_SIEGES_SHOWN)) {
    gGameState.iSetShowSieges();
  } else {
    gGameState.iClearShowSieges();
  }
}

// Takes the scenario counted from 0, while chosenScenario counts from 1 so that 0 can mean none:
// the third button passes 2 and stores 3.
void MTitleWindow::vPickScenario(int32_t n) {
  if (n < 0 || n >= kTitleScenarioCount) return;
  // The window is closed while the player chooses houses on the overview map; both the failed and
  // the successful load reach the vOpen at the end.
  vClose();
  const int32_t result = gWorld.iLoadGame(n, true);
  if (result != SAVE_OK) {
    vShowFileError(result);
    vApplyMusicButtons();
  } else {
    vApplyMusicButtons();
    vClearChosenHouses();
    // No modal result means the player left without choosing. The list and the scenario are then
    // cleared together, so bStart asks for a scenario again.
    if (MOverviewMapWindow::iRunDaimyoChoice(chosenHouses) == kNoModalResult) {
      vClearChosenHouses();
      chosenScenario = 0;
    } else {
      chosenScenario = n + 1;
    }
  }
  vKeepModalRunGoing();
  vOpen();
}

bool MTitleWindow::bStart() {
  // Refusing leaves the state and the modal run alone, so the player can still pick a scenario.
  if (chosenScenario == 0) {
    vWarningMessage(SJ("シナリオを選択してください"), kNoSound);
    vKeepModalRunGoing();
    return false;
  }
  for (int32_t i = 0; i < kTitleChosenHouses; ++i) {
    const int32_t number = iChosenHouse(i);
    // Drops the zeros that iChosenHouse gives for unused places.
    if (number < 1 || number > kHouseCount) continue;
    // This toggles and does not set, so a house must occur only once in the list; a second
    // occurrence would undo the first.
    gWorld.vTogglePlayerHouse(gWorld.pHouse(number));
  }
  vApplyOptionButtons();
  if (saveFileExists) gWorld.iSetMenuBits(kMenuLoadBit);
  // The state is set before the run ends, so the next state is already in place when
  // vRunTitleScreen returns.
  gWorld.iSetState(STATE_CALENDAR);
  vEndModal(WINDOW_COMMAND_OK);
  return true;
}

// Shows no list of saves itself; it only moves the game to STATE_LOAD and ends the window's run.
int32_t MTitleWindow::iChooseLoad() {
  gWorld.iSetState(STATE_LOAD);
  vEndModal(TITLE_LOAD);
  return gWorld.iState();
}

// --- Files ---------------------------------------------------------------------------------------

bool MTitleWindow::bAnySaveFile() {
  saveFileExists = false;
  // Slots count from 1, and the search stops at the first file that opens. Its contents are not
  // read, so even a damaged save makes the load button appear.
  for (int32_t slot = 1; slot <= kSaveSlotCount && !saveFileExists; ++slot) {
    char name[kSaveFileNameBytes];
    vSaveSlotFileName(slot, name);
    const MFileHandle file = pOpenExistingFile(name, 0);
    if (file == kInvalidFileHandle) continue;
    bCloseFile(file);
    saveFileExists = true;
  }
  return saveFileExists;
}

// The result is kept in markerValid, so drawing and layout do not read the file again.
bool MTitleWindow::bCheckCompletionMarker() {
  markerValid = bReadCompletionMarker();
  return markerValid;
}

bool MTitleWindow::bWriteCompletionMarker(bool valid) {
  // The leading colons select the free function; without them the method would call itself without
  // end.
  const bool written = ::bWriteCompletionMarker(valid);
  // The marker is read back so that markerValid follows the file, while the caller still learns
  // whether the write succeeded.
  bCheckCompletionMarker();
  return written;
}

// --- The set-up screen, state 3 of the state machine ---------------------------------------------

void vRunTitleScreen() {
  gWorld.vRebuildMenu();
  gAvMgr.iChangeMusic(kTitleMusic, 1, 0);
  if (gMapWindow.bShown()) {
    gWorld.vHideWindows(nullptr);
    gMapWindow.vClose();
  }
  if (!gStillWindow.bShown()) {
    // The palette is blacked out before the picture opens, so picture and window are drawn unseen
    // until the fade-in below.
    gGrpMgr.vBlackPalette();
    gStillWindow.vClearQueue();
    gStillWindow.vPushPicture(kTitlePicture, -1);
    gStillWindow.vOpen();
  }
  gTitleWindow.vPrepareShowing();
  gTitleWindow.vOpen();
  gGrpMgr.vFadeInPalette(32, 1);
  // Waits here until bStart or iChooseLoad ends the run; the clicks are handled inside this call.
  iRunModal();
  gTitleWindow.vClose();
  // The bit is added to the current word, so the other interaction bits are kept.
  gWorld.vSetInteractionWord(gWorld.iInteractionWord() | kSetUpInteraction);
  // Read only after the run, when gGameState holds the player's final choice.
  if (gGameState.bAnimationOn()) {
    gMapWindow.state |= MAPSTATE_BLINK_ENABLED;
  } else {
    gMapWindow.state &= static_cast<uint8_t>(~MAPSTATE_BLINK_ENABLED);
  }
}
