// The sortie window "出陣": before a siege the attacker chooses which of its armies
// around the castle sortie, allies are asked to join, relief is sent, the sides the
// computer plays are fixed and the attacking pieces are built.
//
// The window shows the armies on the four cells around the castle as panels around
// a panel of the castle; a player clicks his own armies' panels to keep them back or
// send them, and confirms or calls the siege off. When nobody needs to be asked, or
// only an ally of the attacker is a player, the computer chooses and the window, if
// it shows at all, only frames the questions to the allies.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/geometry.h"
#include "ui/window.h"
#include "world/handles.h"

constexpr int32_t kSortieWindowId = 71;
constexpr int32_t kSortieWidth = 544;
constexpr int32_t kSortieHeight = 496;
constexpr int32_t kSortieSlots = 4;
constexpr int32_t kSortiePanelWidth = 176;
constexpr int32_t kSortiePanelHeight = 160;

class MSortieWindow : public MWindow {
 public:
  MSortieWindow() = default;
  ~MSortieWindow() override = default;

  // The whole preparation; false when the player called the siege off.
  bool bPrepareSiege(MUnit& attacker, const MCastleHandle& castle);

  // --- The steps of the preparation -------------------------------------------------------
  // The armies on the four cells around the castle: 1 when nobody needs to be
  // asked, 0 when a player decides.
  int32_t iCollectUnits();
  // The distinct houses of the armies, the attacker's first; how many (0-4).
  int32_t iCollectHouses();
  // Every army of the attacker's house sorties.
  void vComputerChoice();
  // The player's click on a panel.
  bool bToggleSortie(const MPoint& p);
  // Asks one allied house and applies the answer.
  bool bAllyJoins(const MHouseHandle& house);
  // The ally's yes or no.
  bool bAskAlly(const MHouseHandle& house);
  void vDecideComputerSides();
  // The sortie leaders join the attackers.
  void vCommitSortie();
  // The attacking pieces of the sortie armies, then the relief's.
  void vBuildPieces();
  // Finds, asks and registers the relief castle; none when no relief comes.
  MCastleHandle pAlliedRelief(const MHouseHandle& house);
  // The men a castle sends as relief: a fifth of its soldiers, at most 5000, in
  // pieces of at most 1000 of equal size.
  static int32_t iReliefSoldiers(const MCastleHandle& castle);
  void vReliefPieces();

  // --- The window -----------------------------------------------------------------------------
  void vInit();
  void vDestroy() override;
  // Keeps the screen under the centred window.
  void vSaveBackground();
  void vOpen() override;
  // Closes a shown window and lets go of the saved screen in either case.
  void vClose() override;
  int32_t iDrawSelf() override;
  void vDrawCommanderRows(int32_t slot);
  void vDrawCastlePanel();
  void vDrawBoxedText(int32_t x, int32_t y, const char* text);
  int32_t iOnCommand(MEvent& event) override;
  bool bOnRightButton(MEvent& event) override;
  int32_t iOnIdle(MEvent& event) override;
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }

  // The panel of a slot, in window coordinates.
  static MRect pPanelRect(int32_t slot);

  // --- State (public for tests) ------------------------------------------------------------------
  MUnitHandle attackingUnit;
  MCastleHandle castle;
  MUnitHandle slots[kSortieSlots];
  int32_t stayFlags[kSortieSlots] = {1, 1, 1, 1};
  MHouseHandle houses[kSortieSlots];
  MHouseHandle attackerHouse;
  int32_t blinking = 0;
  int32_t blinkPhase = 0;
  int32_t blinkTick = 0;

  // The screen under the window while it is kept; none otherwise.
  const uint8_t* pBackground() const { return background.get(); }

  void vResetForTest();

 private:
  void vRedrawWhole();

  std::unique_ptr<uint8_t[]> background;
  // The part of the screen the background holds, in screen coordinates: the
  // window's area cut to the surface.
  MRect backgroundRect;
};

extern MSortieWindow gSortieWindow;
