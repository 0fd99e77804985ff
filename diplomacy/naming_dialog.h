// The naming of a princess born to a player's house: the player gives her a given
// name of one to three full-width characters, checked and confirmed before it is
// stored.
#pragma once

#include <cstdint>

#include "ui/buttons.h"
#include "ui/window.h"
#include "world/handles.h"

constexpr int32_t kNamingDefaultName = 238;
// A given name holds at most three full-width characters.
constexpr int32_t kPrincessNameBytes = 6;

// The dialog is built for each naming and destroyed after it.
class MNamingDialog : public MWindow {
 public:
  MNamingDialog() = default;
  ~MNamingDialog() override;

  // Builds and opens the dialog for the person with text entry started on the main
  // window, the edit line holding her present given name.
  void vBeginEdit(const MCommanderHandle& person, const char* title, int32_t length);
  // The next built-in given name that passes the checks into the edit line.
  void vOfferDefaultName();

  bool bOnRightButton(MEvent& event) override;
  bool bOnKey(MEvent& event) override;
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  MCommanderHandle pPerson() const { return person; }

 private:
  void vBuild();
  void vRedrawField();
  void vConfirmName();
  void vRemoveDefaultButton();

  MIconButton defaultButton;
  MCommanderHandle person;
  int32_t maxLength = 0;
  intptr_t editWindow = 0;
  bool defaultAdded = false;
};

// Whether the text may become the given name of the person (one of the records
// 717..732); a refused name is told to the player, except for any other person,
// who is refused without a word.
bool bValidPrincessName(const MCommanderHandle& person, const char* text);

// Runs the dialog until a valid name is confirmed (a pause only, when no player
// takes part). Always 1.
int32_t vRunNamingDialog(const MCommanderHandle& person);
