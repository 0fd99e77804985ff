// The battle's pick prompt: a popup with a one-line request while the player picks a
// board cell or an enemy troop with the mouse, with a cursor over the cell under it.
#pragma once

#include <cstdint>

#include "battle/field/troop.h"
#include "ui/window.h"

constexpr int32_t kPickPromptId = 43;
// A picked cell answers 10000 + row x 3 + column.
constexpr int32_t kFirstPickResult = 10000;
constexpr int32_t kLastPickResult = 10017;

// A text popup whose close first puts back the screen under its hover cursor.
class MPromptWindow : public MWindow {
 public:
  bool bOnLeftButton(MEvent& event) override;
  bool bOnRightButton(MEvent& event) override;
  void vClose() override;
  int32_t iOnIdle(MEvent& event) override;
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }

  int32_t cursorDrawn = 0;
  int32_t cursorColumn = -1;
  int32_t cursorRow = -1;
  int32_t picking = 0;
  const char* promptText = "";

 protected:
  void vEraseCursor();
};

class MPickPrompt : public MPromptWindow {
 public:
  void vCreate();
  bool bOnLeftButton(MEvent& event) override;
  bool bOnRightButton(MEvent& event) override;
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iOnIdle(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;
};

extern MPickPrompt gPickPrompt;

// 10000 when a cell was picked (its column and row stored), -1 when cancelled.
int32_t bPickBattleCell(int32_t& column, int32_t& row, const char* text);
// The troop with men on the picked cell, or the none troop.
MTroopHandle pPickBattleTarget(const char* text);
