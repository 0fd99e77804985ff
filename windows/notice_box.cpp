/*
 * Closes the shared notice box on its close command or on an accepted right click, and draws its
 * text after a painted event.
 */
#include "windows/notice_box.h"

#include "ui/waits.h"

MNoticeBox gNoticeBox;

namespace {

constexpr uint32_t kNoticeBoxStyle = 0x3701;

void vSizeButton(MIconButton* button) {
  if (button != nullptr) button->vSetRect(button->rect.x, button->rect.y, 48, 24);
}

}  // namespace

void MNoticeBox::vCreate() {
  MWindow::vCreate(0, 0, 0, 0, 0, kNoticeBoxStyle, gEmptyText, kNoticeBoxWindowId);
  vFreeText();
  boxFlags = 0;
  vSizeButton(okButton.get());
  vSizeButton(cancelButton.get());
}

int32_t MNoticeBox::iOnCommand(MEvent& event) {
  if (event.type == EVENT_LEFT_CLICK && event.code == WINDOW_COMMAND_CLOSE) {
    vClose();
  } else if (event.type == EVENT_PAINTED) {
    vDrawTextAt();
  }
  return 0;
}

bool MNoticeBox::bOnRightButton(MEvent& event) {
  // The base class sees the click first; one it refuses, or whose type is EVENT_NONE afterwards,
  // leaves the box open.
  if (MWindow::bOnRightButton(event) && event.type != EVENT_NONE) vClose();
  vWaitButtonsUp();
  return false;
}
