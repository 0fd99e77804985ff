/*
 * Lets a player house choose its main or battle theme from a list and hear each title before
 * deciding. iRunMusicChoice runs the window modally: bShowPage loads the stored theme and presses
 * its button, clicks in iOnCommand only play music and move the pressed mark, and OK alone writes
 * the choice to gGameState. The page and the pressed item share one word, choiceFlags. The
 * window's buttons are added in vCreate, so that must run before the window is used.
 */
#include "app/music_choice.h"

#include <cstring>

#include "people/house.h"
#include "platform/draw_context.h"
#include "platform/surface.h"
#include "platform/sjis.h"
#include "ui/avmgr.h"
#include "ui/waits.h"
#include "world/game_state.h"
#include "world/world.h"

MMusicChoiceWindow gMusicChoiceWindow;

namespace {

constexpr uint32_t kMusicChoiceStyle = 0x3381;
constexpr int32_t kWidth = 680;
constexpr int32_t kHeight = 344;
constexpr int32_t kInk = 16;
// Interaction word while the window runs: the pointer is followed, nothing else.
constexpr uint32_t kRunInteraction = 0x000C;

// A row's index is its button number, and music is the number given to the sound manager and
// stored in the game state; -1 means no choice.
struct MChoiceItem {
  const char* title;
  int32_t music;
};

// Item 0 and the nineteen titles with the music each plays.
constexpr MChoiceItem kItems[kMusicChoiceItems] = {
    {"設定なし", -1},
    {"序章－Koridan降臨－     (オープニング)", 0},
    {"野望の渦             (初期設定)", 18},
    {"灯火なき宴           (朝廷)", 17},
    {"遠き海鳴り           (東北のテーマ)", 2},
    {"沃野に吹く風         (関東のテーマ)", 3},
    {"山河疾駆             (甲信越のテーマ)", 4},
    {"天下への道           (東海のテーマ)", 5},
    {"白露の香り           (畿内のテーマ)", 6},
    {"覇者への道           (中国のテーマ)", 7},
    {"覚めぬ夢、陽炎       (四国のテーマ)", 8},
    {"渦巻く気炎           (九州のテーマ)", 9},
    {"一握の光明           (イベント１)", 14},
    {"歓喜に満ちる野       (イベント２)", 15},
    {"狂気のささやき       (外交・調略)", 10},
    {"刃の乱気流           (野戦１)", 11},
    {"揺らめく狼煙         (野戦２)", 12},
    {"いばらの砦           (攻城戦)", 13},
    {"雨降る庵             (イベント３)", 16},
    {"悠久たる時代を求めて (イベント４)", 1},
};

// Where item i's button and text lie: item 0 alone at the top, then two columns.
MPoint ptButton(int32_t item) {
  // Rows are 24 apart. Item 10 ends the left column at y = 64 + 24 * 9 = 280; item 11 starts the
  // right one at y = 64 and item 19 ends it at 256.
  if (item == 0) return MPoint(8, 32);
  if (item <= 10) return MPoint(8, 64 + 24 * (item - 1));
  return MPoint(344, 64 + 24 * (item - 11));
}

// An invalid house is returned as none, so callers need a single test.
MHouseHandle pChoosingHouse() {
  const MHouseHandle house = gWorld.currentHouse;
  return !house.bIsNone() && house->bIsValid() ? house : MHouseHandle();
}

}  // namespace

// An item outside the table gives -1, the same as item 0.
int32_t iMusicOfChoiceItem(int32_t item) {
  return item >= 0 && item < kMusicChoiceItems ? kItems[item].music : -1;
}

// The reverse of iMusicOfChoiceItem: music 5 gives item 7 and music 18 gives item 2. The search
// starts at 1 because -1, the value of item 0, has been dealt with already.
int32_t iChoiceItemOfMusic(int32_t music) {
  if (music == -1) return 0;
  for (int32_t i = 1; i < kMusicChoiceItems; ++i) {
    if (kItems[i].music == music) return i;
  }
  // A number from no title of the table stands for the item of that number; one
  // beyond the items (a damaged save) counts as no choice rather than pressing a
  // button that does not exist.
  return music >= 0 && music < kMusicChoiceItems ? music : 0;
}

const char* sMusicChoiceTitle(int32_t item) {
  return item >= 0 && item < kMusicChoiceItems ? SJ(kItems[item].title) : "";
}

MMusicChoiceWindow::MMusicChoiceWindow() {
  for (int32_t i = 0; i < kMusicChoiceItems; ++i) {
    MToggleTextButton& b = buttons[i];
    // The id is the item's index, which lets iOnCommand use a click's id directly as an item
    // number.
    b.idWord = static_cast<uint32_t>(i);
    const MPoint at = ptButton(i);
    b.rect = MRect(at.x, at.y, 24, 24);
    b.frameStyle = 18;
    b.state = BUTTON_SHOWN;
    // The buttons carry no text; iFillClient prints the titles beside them.
    b.caption = gEmptyText;
    b.colours = 16 | (0u << 8);
  }
}

void MMusicChoiceWindow::vCreate() {
  MWindow::vCreate(0, 0, kWidth, kHeight, CONTAINER_MODAL, kMusicChoiceStyle, SJ("メインテーマ"),
                   kMusicChoiceWindowId);
  iCentreOnScreen(this);
  // Guards against adding the same buttons twice when vCreate runs again without a vDestroy
  // between.
  if (!buttonsAdded) {
    for (MToggleTextButton& b : buttons) vAddChild(&b);
    buttonsAdded = true;
  }
  vResetChoice();
}

void MMusicChoiceWindow::vResetChoice() {
  choiceFlags = 0;
  slot = -1;
  storedChoice = -1;
}

// Undoes vCreate in reverse: the window is closed, the buttons are taken out, then the base window
// goes. Clearing buttonsAdded lets a later vCreate add them again.
void MMusicChoiceWindow::vDestroy() {
  if (bShown()) MWindow::vClose();
  if (buttonsAdded) {
    for (MToggleTextButton& b : buttons) vRemoveChild(&b);
    buttonsAdded = false;
  }
  MWindow::vDestroy();
}

void MMusicChoiceWindow::vSetPressedItem(int32_t item) {
  // Bit 0 is the page and bits 1 to 5 the item, so item 7 on page 1 gives 1 | 14 = 15. Bits above
  // these are dropped.
  choiceFlags = static_cast<uint16_t>((choiceFlags & 1) | ((item & 0x1F) << 1));
}

// Returns false for an unknown page before anything changes, and also when the current house is
// none or has no player slot. Otherwise exactly one button ends up pressed, the one for the stored
// theme.
bool MMusicChoiceWindow::bShowPage(int32_t page) {
  if (page != kMusicChoiceMainPage && page != kMusicChoiceBattlePage) return false;
  choiceFlags = static_cast<uint16_t>((choiceFlags & ~1) | page);
  const MHouseHandle house = pChoosingHouse();
  slot = house.bIsNone() ? -1 : house->iPlayerSlot();
  if (slot < 0) return false;
  storedChoice = page == kMusicChoiceMainPage ? gGameState.iMainTheme(slot) : gGameState.iBattleTheme(slot);
  const int32_t item = iChoiceItemOfMusic(storedChoice);
  for (int32_t i = 0; i < kMusicChoiceItems; ++i) {
    if (i == item) {
      buttons[i].state |= BUTTON_PRESSED;
    } else {
      buttons[i].state &= ~uint32_t{BUTTON_PRESSED};
    }
  }
  vSetPressedItem(item);
  // With no stored theme (-1) the music already playing goes on.
  if (storedChoice >= 0) gAvMgr.iChangeMusic(storedChoice, 1, 0);
  return true;
}

void MMusicChoiceWindow::vOpen() {
  vSetTitle(iPage() == kMusicChoiceMainPage ? SJ("メインテーマ") : SJ("戦闘テーマ"));
  // An open window is repainted whole, since its title and pressed button may belong to the other
  // page.
  if (bShown()) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
  } else {
    MWindow::vOpen();
  }
}

void MMusicChoiceWindow::vClose() { MWindow::vClose(); }

// Every way of ending the choice comes through here, so a title being tried out gives way to the
// region's theme again.
void MMusicChoiceWindow::vPlayRegionThemeAndEnd() {
  const MHouseHandle house = pChoosingHouse();
  if (!house.bIsNone()) house->iPlayRegionTheme();
  vEndModal(kNoModalResult);
}

// Handles left clicks only. A click on an item is a trial: it changes the music and the pressed
// mark, but storedChoice and the game state stay as they were until OK.
int32_t MMusicChoiceWindow::iOnCommand(MEvent& event) {
  if (event.type != EVENT_LEFT_CLICK) return 0;
  const int32_t id = event.code & static_cast<int32_t>(kCommandIdMask);
  const int32_t storedItem = iChoiceItemOfMusic(storedChoice);
  if (id >= 0 && id < kMusicChoiceItems) {
    const int32_t before = iPressedItem();
    if (id != before) {
      // Item 0 has no music of its own: the battle page falls silent, and the main page plays the
      // region's theme.
      if (id == 0) {
        if (iPage() == kMusicChoiceBattlePage) {
          gAvMgr.iStopMusic(0);
        } else if (const MHouseHandle house = pChoosingHouse(); !house.bIsNone()) {
          house->iPlayRegionTheme();
        }
      } else {
        gAvMgr.bPlayMusic(iMusicOfChoiceItem(id), 1, 0);
      }
      vSetPressedItem(id);
      // Only the button pressed before is released and redrawn; the clicked button's own state is
      // not touched here.
      buttons[before].state &= ~uint32_t{BUTTON_PRESSED};
      if (bShown()) iRedrawRect(this, buttons[before].rect);
    }
    return 0;
  }
  switch (id) {
    case WINDOW_COMMAND_THIRD:
      // Goes back to the stored theme by loading the page again, and does nothing if the mark has
      // not moved.
      if (iPressedItem() != storedItem && bShowPage(iPage()) && bShown()) {
        iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
      }
      return 0;
    case WINDOW_COMMAND_OK:
      // Items are compared, not music numbers. A stored 19, which no title has, shows as item 19;
      // OK without a change keeps 19 and does not replace it with that item's music, 1.
      if (iPressedItem() != storedItem) {
        const int32_t music = iMusicOfChoiceItem(iPressedItem());
        if (iPage() == kMusicChoiceMainPage) {
          gGameState.iSetMainTheme(slot, music);
        } else {
          gGameState.iSetBattleTheme(slot, music);
        }
        storedChoice = music;
      }
      vPlayRegionThemeAndEnd();
      return 0;
    case WINDOW_COMMAND_CANCEL:
      vPlayRegionThemeAndEnd();
      return 0;
    default:
      return 0;
  }
}

bool MMusicChoiceWindow::bOnRightButton(MEvent& event) {
  const bool taken = MWindow::bOnRightButton(event);
  // A right click the base window accepts ends the choice like Cancel, storing nothing.
  if (taken) vPlayRegionThemeAndEnd();
  vWaitButtonsUp();
  return taken;
}

int32_t MMusicChoiceWindow::iFillClient() {
  MHeldScreenUpdates hold;
  MWindow::iFillClient();
  gDrawContext.vSetTextColours(kInk, 0, RASTER_TRANSPARENT);
  for (int32_t i = 0; i < kMusicChoiceItems; ++i) {
    const MPoint at = ptButton(i);
    const char* title = sMusicChoiceTitle(i);
    // The text starts 32 right of the button's edge, 8 beyond its width of 24, and 4 below its
    // top.
    gDrawContext.textPos = MPoint(at.x + 32, at.y + 4);
    gDrawContext.vPrintChars(title, static_cast<int32_t>(std::strlen(title)));
  }
  return 1;
}

// Returns 1 if the page was shown and 0 if bShowPage refused it. The menu word and interaction
// word are saved first and restored on both ways out.
int32_t iRunMusicChoice(int32_t page) {
  MMusicChoiceWindow& window = gMusicChoiceWindow;
  if (window.bShown()) window.vClose();
  uint32_t menuWord = 0;
  uint32_t interaction = 0;
  gWorld.vSaveMenuState(menuWord, interaction);
  gWorld.vRestoreMenuState(0, kRunInteraction);
  int32_t shown = 0;
  if (window.bShowPage(page)) {
    shown = 1;
    window.vOpen();
    iRunModal();
    window.vClose();
  }
  // Cleared so that the next modal window does not start with this one's result.
  gModalResult = kNoModalResult;
  gModalDone = 0;
  gWorld.vRestoreMenuState(menuWord, interaction);
  return shown;
}

void vResetMusicChoiceForTest() {
  MMusicChoiceWindow& w = gMusicChoiceWindow;
  w.vDestroy();
  // Assigning the whole state also drops BUTTON_PRESSED, which vResetChoice leaves alone.
  for (MToggleTextButton& b : w.buttons) b.state = BUTTON_SHOWN;
  w.vResetChoice();
}
