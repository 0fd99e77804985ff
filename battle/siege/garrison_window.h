// The garrison window "守備隊配置": the defending player mans one defence post at a
// time with the castle's soldiers, guns and commanders. The window works on copies
// of the numbers; only OK writes them to the post, the castle and the battle
// record, so that cancelling leaves everything as it was.
//
// An armed post holds one gun per soldier: soldiers placed at it take as many guns
// from the castle's pool, and soldiers taken away give them back.
#pragma once

#include <cstdint>
#include <string>

#include "battle/siege/siege_elements.h"
#include "people/commander_list.h"
#include "ui/buttons.h"
#include "ui/value_bar.h"
#include "ui/window.h"
#include "world/handles.h"

constexpr int32_t kGarrisonWindowId = 72;
constexpr int32_t kGarrisonWidth = 320;
constexpr int32_t kGarrisonHeight = 160;

enum EGarrisonCommand : int32_t {
  GARRISON_COMMANDER = 221,
  GARRISON_GUNS = 222,
  GARRISON_MORE = 223,
  GARRISON_LESS = 224,
};

class MGarrisonWindow : public MWindow {
 public:
  MGarrisonWindow() = default;
  ~MGarrisonWindow() override = default;

  // Made once at start-up with its seven controls.
  void vInit();
  void vDestroy() override;

  // Takes the post's numbers and the castle's pools; a post without soldiers is
  // filled at once as far as the castle and the post allow.
  void vLoadPost(const MSiegePostHandle& post, const MCastleHandle& castle);
  // Loads the post, shows the window and runs it until OK or cancel.
  void vRun(const MSiegePostHandle& post, const MCastleHandle& castle);

  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  // Cancels, as the cancel button does.
  bool bOnRightButton(MEvent& event) override;
  int32_t iDrawSelf() override;
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }

  // --- Editing the post ---------------------------------------------------------------------
  // Picks a commander among the candidates, or takes the chosen one off again.
  void vChooseCommander();
  // The castle's commanders not away in training, and the post's own commander;
  // their number.
  int32_t iCollectCommanders();
  // Arms the post when the guns pool holds a gun for every soldier; disarms it.
  void vToggleGuns();
  // Up to n soldiers more, as far as the pools and the post's maximum allow.
  void vAddSoldiers(int32_t n);
  // Up to n soldiers fewer, back to the pools.
  void vRemoveSoldiers(int32_t n);
  // The pointer's offset inside the post bar while the left button is held (left
  // of the bar 0, right of it the bar's width); false when the drag ends.
  bool bBarOffset(MPoint& offset);
  // What OK writes: the post's numbers, its commander out of the castle and into
  // the defenders, the castle's pools.
  void vApply();
  // OK with no soldiers: the post is emptied and its commander goes home.
  void vClearPost();

  // --- State ------------------------------------------------------------------------------------
  MTextButton commanderButton;
  MIconButton gunsButton;
  MRepeatButton moreButton;
  MRepeatButton lessButton;
  MValueBar postBar;
  MValueBar garrisonBar;
  MValueBar gunsBar;
  MSiegePostHandle post;
  int32_t postSoldiers = 0;
  int32_t postGuns = 0;
  MCommanderHandle commander;
  MCommanderHandle previousCommander;
  MCastleHandle castle;
  int32_t garrisonPool = 0;
  int32_t gunsPool = 0;
  // The candidates of the commander button.
  MCommanderList candidates{kCommanderCount};

  void vResetForTest();

 private:
  void vUpdateCaption();
  // The bars and the guns button as the numbers stand, drawn when shown.
  void vShowNumbers();
  void vTrackPostBar();
  void vAddControls();
  void vRemoveControls();

  std::string caption;
  bool controlsAdded = false;
};

extern MGarrisonWindow gGarrisonWindow;
