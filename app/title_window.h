// The set-up screen: over a full-screen picture the window "初期設定" lets the player
// load a saved game, or pick one of the scenarios, choose up to eight human houses
// on the overview map, set the options and start. While the completion marker is
// valid the window offers the fifth scenario.
#pragma once

#include <cstdint>

#include "ui/buttons.h"
#include "ui/window.h"
#include "world/completion_marker.h"

constexpr int32_t kTitleWindowId = 40;
constexpr int32_t kTitleWindowWidth = 328;
constexpr int32_t kTitleWindowHeight = 440;
// The load button adds this much, the fifth scenario that much.
constexpr int32_t kTitleLoadRowHeight = 32;
constexpr int32_t kTitleFifthRowHeight = 24;
constexpr int32_t kTitleScenarioCount = 5;
constexpr int32_t kTitleOptionCount = 15;
constexpr int32_t kTitleChosenHouses = 8;

// Command ids of the controls.
enum ETitleCommand : int32_t {
  TITLE_LOAD = 39,
  TITLE_SCENARIO_1 = 40,  // .. 44
  TITLE_MUSIC_ON = 45,
  TITLE_MUSIC_OFF = 46,
  TITLE_EFFECTS_ON = 47,
  TITLE_EFFECTS_OFF = 48,
  TITLE_ANIMATION_ON = 49,
  TITLE_ANIMATION_OFF = 50,
  TITLE_LEVEL_LOWER = 51,
  TITLE_LEVEL_UPPER = 52,
  TITLE_SPEED_FAST = 53,
  TITLE_SPEED_MIDDLE = 54,
  TITLE_SPEED_SLOW = 55,
  TITLE_BATTLES_SHOWN = 56,
  TITLE_BATTLES_HIDDEN = 57,
  TITLE_SIEGES_SHOWN = 58,
  TITLE_SIEGES_HIDDEN = 59,
};

class MTitleWindow : public MWindow {
 public:
  MTitleWindow() = default;
  ~MTitleWindow() override = default;

  using MWindow::vCreate;
  // The window (328 x 440, centred, "初期設定", window id 40) and its 21 controls.
  void vCreate();
  // Prepares one showing: no scenario and no house chosen, the options from the
  // game state, the load button and the fifth scenario as the files allow, and the
  // window's height to match. (Not the window's layout slot, which every opening
  // runs: the choices made on the screen must survive its reopening.)
  void vPrepareShowing();
  void vOpen() override;
  void vClose() override;
  void vDestroy() override;
  int32_t iDrawSelf() override;
  int32_t iOnCommand(MEvent& event) override;

  void vSetOptionButtons();
  // Loads scenario n (0..4) and lets the player choose the houses.
  void vPickScenario(int32_t n);
  // The start button: false (and a warning) without a chosen scenario.
  bool bStart();
  // The load button: state 7 and the end of the run.
  int32_t iChooseLoad();
  void vClearChosenHouses();

  // Any of the ten save files opens (sets the save-file flag).
  bool bAnySaveFile();
  // The marker file is valid (sets the marker flag, cleared first).
  bool bCheckCompletionMarker();
  bool bCompletionMarkerValid() const { return markerValid; }
  // Writes the marker, valid or not; an existing valid marker stays valid. False
  // when the file could not be written.
  bool bWriteCompletionMarker(bool valid);

  // --- State, read by tests ----------------------------------------------------------
  int32_t iChosenScenario() const { return chosenScenario; }
  // House number of entry i (0..7); 0 for an empty entry.
  int32_t iChosenHouse(int32_t i) const;
  bool bSaveFileExists() const { return saveFileExists; }
  bool bOptionPressed(int32_t id) const;
  MTextButton& rLoadButton() { return loadButton; }
  MTextButton& rScenarioButton(int32_t n) { return scenarioButtons[n]; }
  bool bControlAdded(const MComponent& control) const { return control.parent == this; }

  void vResetForTest();

 private:
  MToggleTextButton* pOption(int32_t id);
  void vAddControl(MComponent& control, int32_t x, int32_t y);
  void vRemoveControls();
  void vPressOption(int32_t id);
  void vApplyMusicButtons();
  void vApplyOptionButtons();
  void vDrawHint(int32_t height);

  MTextButton loadButton;
  MTextButton scenarioButtons[kTitleScenarioCount];
  MToggleTextButton optionButtons[kTitleOptionCount];
  bool saveFileExists = false;
  bool markerValid = false;
  int32_t chosenScenario = 0;
  // The overview's result list: up to eight house numbers, ended by 0xFFFF.
  uint16_t chosenHouses[kTitleChosenHouses + 1] = {};
  bool created = false;
};

extern MTitleWindow gTitleWindow;

// State 3 of the state machine: the set-up screen over its picture, run until the
// player starts a game or loads one.
void vRunTitleScreen();
