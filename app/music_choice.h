// The music choice: each human player picks, for his own house, the music of its
// main theme and of its battle theme, or none ("設定なし"). The choice is kept per
// player slot in the game-state record and saved with the game.
#pragma once

#include <cstdint>

#include "ui/buttons.h"
#include "ui/window.h"

constexpr int32_t kMusicChoiceWindowId = 69;
constexpr int32_t kMusicChoiceItems = 20;
constexpr int32_t kMusicChoiceMainPage = 0;
constexpr int32_t kMusicChoiceBattlePage = 1;

// The music number of an item (-1 for item 0, "設定なし"); -1 outside 0..19.
int32_t iMusicOfChoiceItem(int32_t item);
// The item that stands for a stored music number (0 for none).
int32_t iChoiceItemOfMusic(int32_t music);
// The title shown for an item; item 0 is "設定なし".
const char* sMusicChoiceTitle(int32_t item);

class MMusicChoiceWindow : public MWindow {
 public:
  MMusicChoiceWindow();

  // Made once by the window registry with its twenty latch buttons.
  void vCreate();
  void vDestroy() override;
  bool bOnRightButton(MEvent& event) override;
  // Sets the title by the page and opens the window (redraws it when shown).
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iFillClient() override;

  // Presses the stored choice of the current house's player slot on the page and
  // plays it; false when the page or the house does not allow a choice.
  bool bShowPage(int32_t page);

  int32_t iPage() const { return choiceFlags & 1; }
  int32_t iPressedItem() const { return (choiceFlags >> 1) & 0x1F; }
  int32_t iSlot() const { return slot; }
  int32_t iStoredChoice() const { return storedChoice; }
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  // No page, no slot and no stored choice.
  void vResetChoice();

  MToggleTextButton buttons[kMusicChoiceItems];

 private:
  void vSetPressedItem(int32_t item);
  void vPlayRegionThemeAndEnd();

  uint16_t choiceFlags = 0;
  int32_t slot = -1;
  int32_t storedChoice = -1;
  bool buttonsAdded = false;
};

extern MMusicChoiceWindow gMusicChoiceWindow;

// Runs the window on its page (0 main theme, 1 battle theme) with the menus shut;
// 1 when the page was shown, 0 when the current house may choose none.
int32_t iRunMusicChoice(int32_t page);

void vResetMusicChoiceForTest();
