// The question boxes built on the message box: two or three answers shown as
// picture buttons (the pictures carry the labels). Each question builds its own
// dialog for the one call. When no player takes part, a question pauses briefly
// and answers as if cancelled.
#pragma once

#include <cstdint>

#include "ui/message_box.h"

// Picture numbers the callers give where they want the default look.
constexpr int32_t kDefaultPicture = -1;

class MYesNoDialog : public MMessageBox {
 public:
  MYesNoDialog(int32_t firstPicture, int32_t secondPicture, bool cancelAllowed);
  ~MYesNoDialog() override = default;

  // Only where cancelling is allowed does a right click answer No.
  bool bOnRightButton(MEvent& event) override;
  // The window, then the dialog's own pictures on the two buttons.
  int32_t iDrawSelf() override;

  int32_t firstPicture = kDefaultPicture;
  int32_t secondPicture = kDefaultPicture;
  int32_t cancelAllowed = 0;
};

class MThreeChoiceDialog : public MMessageBox {
 public:
  MThreeChoiceDialog(int32_t firstPicture, int32_t secondPicture, int32_t thirdPicture,
                     bool cancelAllowed);
  ~MThreeChoiceDialog() override = default;

  // Modal, style 0x3391 (the three bottom buttons), the caption as title, window
  // id 3. The buttons are made once, here.
  using MMessageBox::vCreate;
  void vCreate(const char* caption);
  // Lays the text out as a two-button box, then places the three buttons 60
  // pixels apart around the middle and shows them.
  using MWindow::vLayout;
  void vLayout(const char* text, const char* caption);

  // Only where cancelling is allowed does a right click answer (0, cancelled).
  bool bOnRightButton(MEvent& event) override;
  // 2456, 2457 and 2451 answer 1, 2 and 3 and close the dialog; a paint draws the
  // text.
  int32_t iOnCommand(MEvent& event) override;

  int32_t pictures[3] = {kDefaultPicture, kDefaultPicture, kDefaultPicture};
  int32_t cancelAllowed = 0;
};

// The answer of a question nobody can give, every house being under computer
// control: after the usual message pause it counts as cancelled (0).
int32_t iUnansweredQuestion();

// True unless the answer is No (the second button, or a right click where allowed).
// With every house under computer control: a message pause, then false.
bool bAskYesNoDialog(const char* text, const char* caption, int32_t firstPicture,
                     int32_t secondPicture, bool cancelAllowed);
// 1, 2 or 3 for the button chosen; 0 when cancelled or when no player takes part
// (after a message pause).
int32_t iAskThreeChoice(const char* text, const char* caption, int32_t firstPicture,
                        int32_t secondPicture, int32_t thirdPicture, bool cancelAllowed);
