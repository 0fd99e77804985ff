// The castle detail window "城詳細情報 %s": a castle's stocks, this month's money
// and food account, the expected harvest, its commanders and units, and the
// training it offers. The castle command window, the castle list and the army
// detail window give it a castle and open it; the battle aftermath closes it.
#pragma once

#include <cstdint>

#include "ui/window.h"
#include "world/handles.h"

constexpr int32_t kCastleDetailWindowId = 8;
constexpr int32_t kCastleDetailWidth = 184;
constexpr int32_t kCastleDetailHeight = 320;
// With the training message below the figures.
constexpr int32_t kCastleDetailTrainingHeight = 404;

class MCastleDetailWindow : public MWindow {
 public:
  MCastleDetailWindow() = default;
  ~MCastleDetailWindow() override = default;

  using MWindow::vCreate;
  void vCreate();

  // A valid castle also names the title.
  void vSetCastle(const MCastleHandle& castle);
  MCastleHandle pCastle() const { return castle; }

  bool bOnRightButton(MEvent& event) override;
  // Nothing for the none castle; sized for the castle's training message, then
  // redrawn when shown, else opened.
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  // The message of the castle's training (27030..27036), -1 for none.
  int32_t iTrainingMessage() const { return trainingMessage; }
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }

  void vResetForTest();

 private:
  MCastleHandle castle;
  int32_t trainingMessage = -1;
};

extern MCastleDetailWindow gCastleDetailWindow;

// The message that describes a training kind (0..6), -1 for any other.
int32_t iTrainingMessageOfKind(int32_t kind);
