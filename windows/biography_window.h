// The biography window "武将列伝": two lines of a person's history, chosen by his
// record number and what he is. While it is open it follows whichever person the
// commander window, the captive's card or the princess window shows.
#pragma once

#include <cstdint>

#include "ui/window.h"
#include "world/handles.h"

constexpr int32_t kBiographyWindowId = 16;

// The kinds of page, from the person's record number (kind none draws nothing).
enum EBiographyPage : int32_t {
  BIOGRAPHY_NONE = -1,
  BIOGRAPHY_HISTORICAL = 0,  // 1..700
  BIOGRAPHY_LATER = 1,       // 701..716
  BIOGRAPHY_PRINCESS = 2,    // 717..732, a princess
  BIOGRAPHY_CHILD = 3,       // 717..732, anyone else
  BIOGRAPHY_PEASANT = 4,     // 733..742, a peasant leader
  BIOGRAPHY_IKKO = 5,        // 733..742, a leader of a monks' rising
};

// Persons numbered from here on have no biography: an open window closes for them.
constexpr int32_t kFirstPersonWithoutBiography = 743;

class MBiographyWindow : public MWindow {
 public:
  MBiographyWindow() = default;

  void vCreate();
  // Takes the person (the none person keeps the one shown) and works out his page.
  void vRefreshCommanderSideCard(const MCommanderHandle& person);
  MCommanderHandle pCommander() const { return person; }
  int32_t iPageKind() const { return pageKind; }
  // The two lines of the page as drawn (the second wrapped where the page wraps it).
  void vPageLines(char (&first)[256], char (&second)[512]) const;

  bool bOnRightButton(MEvent& event) override;
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  void vResetForTest() {
    person = MCommanderHandle();
    pageKind = BIOGRAPHY_NONE;
  }

 private:
  MCommanderHandle person;
  int32_t pageKind = BIOGRAPHY_NONE;
};

extern MBiographyWindow gBiographyWindow;

// What the commander, card and princess windows do after showing a person: an open
// biography closes for a person without one, and otherwise turns to him.
void vBiographyFollows(const MCommanderHandle& person);

void vResetBiographyWindowForTest();
