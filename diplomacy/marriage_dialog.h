// The marriage and banishment dialogs: the player marries a princess of his head's
// family to a retainer, or banishes a retainer from his house. Both show the chosen
// commander's name, portrait and stats on the panel they share.
#pragma once

#include <cstdint>

#include "ui/buttons.h"
#include "ui/window.h"
#include "world/handles.h"

// The dialog kinds name the title; the window id is 55 + the kind.
enum ECommanderStatsKind : int32_t {
  STATS_KIND_REWARD = 0,
  STATS_KIND_CONFISCATE = 1,
  STATS_KIND_MARRIAGE = 2,
  STATS_KIND_BANISH = 3,
};
constexpr int32_t kCommanderStatsFirstId = 55;

enum ECommanderStatsCommand : int32_t {
  STATS_PICK_COMMANDER = 1,
  STATS_PICK_PRINCESS = 2,
};

class MCommanderStatsDialog : public MWindow {
 public:
  // Builds the window centred in the rectangle's size for a kind 0..3; other kinds
  // build nothing.
  void vBuildButtons(const MRect& r, int32_t kind);
  // Sets house and commander and opens the window while the house is valid (what
  // the window registry shows again); 1 when it opened.
  int32_t iOpenFor(const MHouseHandle& house, const MCommanderHandle& commander);

  bool bOnRightButton(MEvent& event) override;
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;

  // What the buttons ask for; empty here.
  virtual void vConfirm() {}
  virtual void vPickCommander() {}
  virtual void vReset() {}

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  int32_t iKind() const { return kind; }
  MHouseHandle pHouse() const { return house; }
  MCommanderHandle pCommander() const { return commander; }

 protected:
  // The commander's name, portrait and stats, the name at (nameX, 32).
  void vDrawCommanderPanel(int32_t nameX);
  void vRedrawPart(const MRect& part);
  // The house's retainers of the filter in the chooser; the pick when it is another
  // commander than the present one, else the none commander.
  MCommanderHandle pChooseRetainer(uint32_t filter, uint16_t noneMessage, uint32_t columns);
  void vAddPickButton();
  void vRemovePickButton();

  MIconButton commanderButton;
  int32_t kind = -1;
  MHouseHandle house;
  MCommanderHandle commander;
  bool pickAdded = false;
};

class MMarriageDialog : public MCommanderStatsDialog {
 public:
  void vCreate();
  void vDestroy() override;
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;

  void vConfirm() override;
  void vPickCommander() override;
  void vReset() override;
  void vPickPrincess();

  void vClearPrincess() { princess = MCommanderHandle(); }
  MCommanderHandle pPrincess() const { return princess; }

 private:
  MIconButton princessButton;
  MCommanderHandle princess;
  bool princessAdded = false;
};

class MBanishDialog : public MCommanderStatsDialog {
 public:
  void vCreate();
  void vDestroy() override;
  int32_t iDrawSelf() override;

  void vConfirm() override;
  void vPickCommander() override;
  // The commander leaves his house as a ronin leading a unit; nothing for the none
  // commander, one not in use, or one who would need a unit record when none is
  // free (he must never die for want of one).
  static void vApplyBanish(const MCommanderHandle& commander);
};

extern MMarriageDialog gMarriageDialog;
extern MBanishDialog gBanishDialog;

// Each does nothing unless the house is valid; the commander may be none (the
// player picks him in the dialog).
void vRunMarriageDialog(const MHouseHandle& house, const MCommanderHandle& commander);
void vRunBanishDialog(const MHouseHandle& house, const MCommanderHandle& commander);

// The dialogs shown again for the house and commander they had.
void vReshowMarriageDialog();
void vReshowBanishDialog();

// A commander who leaves his house stands on the map as a ronin leading a unit: the
// one he leads, or a new one from a free unit record. False when he leads none and
// every unit record is taken, so that his departure must be refused.
bool bDepartureFindsUnitRecord(const MCommanderHandle& commander);

// Both dialogs destroyed and without house, commander or princess.
void vResetMarriageDialogsForTest();
