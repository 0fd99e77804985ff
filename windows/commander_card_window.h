// The captive's card "捕虜": through it the player decides the fate of a commander
// his house has captured. The battle manager creates it around each captive, runs
// it modally and destroys it; the run's result is the fate (ECaptiveFate).
#pragma once

#include <cstdint>

#include "battle/field/battle_manager.h"
#include "ui/buttons.h"
#include "ui/window.h"
#include "world/handles.h"

constexpr int32_t kCommanderCardWindowId = 19;
constexpr int32_t kCardTextCapacity = 256;

enum ECommanderCardCommand : int32_t {
  CARD_OFFER_SERVICE = 181,
  CARD_RELEASE = 182,
  CARD_DEATH = 183,
  CARD_COMMANDER = 184,
};

class MCommanderCardWindow : public MWindow {
 public:
  MCommanderCardWindow();

  void vCreate();
  // Nothing when either is none.
  void vSetCaptive(const MHouseHandle& captor, const MCommanderHandle& captive);
  MCommanderHandle pCaptive() const { return captive; }
  bool bServiceOffered() const { return serviceOffered != 0; }
  bool bAcceptsService() const { return acceptsService != 0; }
  bool bFailedAttempt() const { return failedAttempt != 0; }
  const char* sText() const { return text; }

  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  MIconButton* pButton(int32_t id);

 private:
  // The card's text of index 0..4 (opening, service accepted, service refused,
  // release, death).
  void vSetText(int32_t index);
  void vRedraw();
  void vShowCaptiveWindow();

  MIconButton buttons[4];
  bool controlsAdded = false;
  MCommanderHandle captive;
  MHouseHandle captor;
  int32_t acceptsService = 0;
  int32_t serviceOffered = 0;
  int32_t failedAttempt = 0;
  char text[kCardTextCapacity] = {};
};

extern MCommanderCardWindow gCommanderCardWindow;

// Creates the card in its captive form for the captor's house and the captive,
// runs it modally, pauses, closes and destroys it. Answers the fate chosen: 0
// release, 1 death, 2 service.
int32_t iRunCaptiveCard(const MHouseHandle& captorHouse, const MCommanderHandle& captive);

void vResetCommanderCardWindowForTest();
