// The notice box: a message box without answers that stays up while the player
// does something else, such as picking a unit's target on the map. Its caller lays
// out the text (MMessageBox::vSetText with flags 0), places it and closes it; the
// player may close it with its close box or a right click.
#pragma once

#include <cstdint>

#include "ui/message_box.h"

constexpr int32_t kNoticeBoxWindowId = 70;

class MNoticeBox : public MMessageBox {
 public:
  MNoticeBox() = default;
  ~MNoticeBox() override = default;

  using MMessageBox::vCreate;
  // Not modal, style 0x3701, no title, window id 70, both bottom buttons 48 x 24.
  void vCreate() override;

  bool bOnRightButton(MEvent& event) override;
  int32_t iOnCommand(MEvent& event) override;
};

extern MNoticeBox gNoticeBox;
