// The commander information window "武将情報": one person's castle, abilities,
// aptitudes, court rank, professions and skills, with the commands that act on a
// retainer of the house whose turn it is. Each caller gives it the person, then
// opens it.
#pragma once

#include <array>
#include <cstdint>

#include "ui/buttons.h"
#include "ui/window.h"
#include "world/handles.h"

constexpr int32_t kCommanderInfoWindowId = 14;

// The heights of the window: without command buttons, with them, and with them and
// the line of the training he is away at.
constexpr int32_t kCommanderInfoShortHeight = 296;
constexpr int32_t kCommanderInfoHeight = 384;
constexpr int32_t kCommanderInfoTrainingHeight = 416;

// Command ids of the window's buttons and skill areas.
enum ECommanderInfoCommand : int32_t {
  COMMANDER_INFO_BIOGRAPHY = 151,
  COMMANDER_INFO_COURT_RANKS = 152,
  COMMANDER_INFO_TREASURES = 153,
  COMMANDER_INFO_ARMY = 154,
  COMMANDER_INFO_PRINCESSES = 155,
  COMMANDER_INFO_REWARD = 156,
  COMMANDER_INFO_MARRIAGE = 157,
  COMMANDER_INFO_BANISH = 158,
  COMMANDER_INFO_STOP_TRAINING = 160,
  COMMANDER_INFO_FIRST_DOMESTIC_SKILL = 161,  // 161..165
  COMMANDER_INFO_FIRST_BATTLE_SKILL = 166,    // 166..170
};

class MCommanderInfoWindow : public MWindow {
 public:
  MCommanderInfoWindow();

  // Made once by the window registry: hidden, showing nobody.
  void vCreate();
  // Short form 1: the window without its command buttons (always for a ronin). The
  // none person only clears the one shown.
  void vSetCommander(const MCommanderHandle& person, int32_t shortForm);
  MCommanderHandle pCommander() const { return person; }
  bool bShortForm() const { return shortForm != 0; }

  bool bOnRightButton(MEvent& event) override;
  // Lays the window out for the person (height, buttons, skill areas) and opens it,
  // or redraws it when it is shown at that size already; an open biography follows.
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  // The button with the command id, or nullptr (the nine command buttons only).
  MIconButton* pButton(int32_t id);

 private:
  void vAddControls(int32_t height);
  void vRemoveControls();
  bool bCommandsAllowed() const;
  bool bIsRetainerOfCurrentHouse() const;
  void vShowBiography();
  void vShowArmy();
  void vRunReward();
  void vRunMarriage();
  void vRunBanishment();
  void vStopTraining();
  void vExplainSkill(int32_t id);

  MCommanderHandle person;
  int32_t shortForm = 0;
  std::array<MIconButton, 9> buttons;
  std::array<MHotArea, 10> skillAreas;
  bool controlsAdded = false;
};

extern MCommanderInfoWindow gCommanderInfoWindow;

// What the commander card of the information window and of the confirmation
// dialog draws: the figures, aptitudes, court rank, post, professions, portrait
// and the two rows of skill boxes. The dialog's card shows the castle for a
// retainer only; the window's card always shows it and adds the training line.
enum class ECommanderCardForm { INFO_WINDOW, CONFIRM_DIALOG };
void vDrawCommanderCard(const MCommanderHandle& person, ECommanderCardForm form);

void vResetCommanderInfoWindowForTest();
