// The button family: push buttons with a frame, an icon or a caption, latching
// buttons and toggles, image buttons, the repeat button that sends its command
// again every tick while held, and invisible click areas. A button reports a click
// by writing its command id into the event code; its window's iOnCommand then gets
// an EVENT_LEFT_CLICK with that code. Pictures come from the window-frame pack.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/geometry.h"

// The shared empty text: a caption or title that is this very text counts as none.
extern const char gEmptyText[1];

// Holds screen updates for a scope, so that a composite drawing reaches the window
// at once (also when an exit unwinds through it).
class MHeldScreenUpdates {
 public:
  MHeldScreenUpdates();
  ~MHeldScreenUpdates();
  MHeldScreenUpdates(const MHeldScreenUpdates&) = delete;
  MHeldScreenUpdates& operator=(const MHeldScreenUpdates&) = delete;
};

// Bits of a button's state word.
enum EButtonState : uint32_t {
  BUTTON_PRESSED = 0x01,
  BUTTON_SHOWN = 0x02,
  BUTTON_CAPTION_LEFT = 0x10,  // text buttons: caption 8 pixels from the left
};

constexpr int32_t kNoPicture = -1;
constexpr int32_t kNoCommand = 0xFFFF;

// Window-frame pictures of the framed buttons' strips.
constexpr int32_t kButtonStripReleased = 10;
constexpr int32_t kButtonStripPressed = 13;

MRect pComponentRect(const MComponent& component);
MPoint pComponentSize(const MComponent& component);
MRect& pCopyRect(MRect& destination, const MRect& rect);

// The container a control ultimately sits in: the window on the desktop.
MContainer* pTopContainer(const MComponent& component);
// The control's rectangle in screen coordinates.
MRect pScreenRect(const MComponent& component);
// A window stacked above the control's window covers part of the control.
bool bControlCovered(const MComponent& component);

class MFramedButton : public MButton {
 public:
  MFramedButton();
  MFramedButton(uint32_t id, const MRect& rect);
  MFramedButton& pCopyFrom(const MFramedButton& other);

  bool bShown() const { return (state & BUTTON_SHOWN) != 0; }
  void vSetShown(bool shown);

  // Shown and not covered: the press tracking of the plain button.
  bool bOnLeftButton(MEvent& event) override;
  void vDrawState(int32_t pressed) override;

  uint32_t frameStyle = 18;
};

class MIconButton : public MFramedButton {
 public:
  MIconButton();
  MIconButton(uint32_t id, const MRect& rect, int32_t picture);
  MIconButton& pCopyFrom(const MIconButton& other);

  void vDrawState(int32_t pressed) override;

  int32_t picture = kNoPicture;
  int32_t margin = 16;
};

class MTextButton : public MFramedButton {
 public:
  MTextButton();
  MTextButton& pCopyFrom(const MTextButton& other);

  void vDrawState(int32_t pressed) override;
  // The caller keeps the text alive; gEmptyText (or no text) keeps the caption.
  virtual void vSetText(const char* text);

  const char* caption = gEmptyText;
  // Low byte: text colour released; the bits above: text colour pressed.
  uint32_t colours = 16;
};

// Only a released latch takes a click; its owner releases it again, so a group of
// latches works as radio buttons.
class MToggleTextButton : public MTextButton {
 public:
  bool bOnLeftButton(MEvent& event) override;
};

class MImageButton : public MButton {
 public:
  MImageButton();
  MImageButton(uint32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t normal,
               int32_t pressedPicture);
  MImageButton& pCopyFrom(const MImageButton& other);

  bool bShown() const { return (state & BUTTON_SHOWN) != 0; }
  void vSetShown(bool shown);

  bool bOnLeftButton(MEvent& event) override;
  void vDrawState(int32_t pressed) override;

  int32_t normalPicture = kNoPicture;
  int32_t pressedPicture = kNoPicture;
  // Set and copied with the button; nothing reads them.
  uint32_t extraWords[2] = {0xFFFF, 0};
};

// Sends its command on the press, again after 10 ticks, then every tick while held.
class MRepeatButton : public MImageButton {
 public:
  bool bOnLeftButton(MEvent& event) override;

  // Commands sent so far in this press (after the first), at most 0xFFFF; windows
  // read it while handling the command to take larger steps.
  int32_t repeatCount = 0;
};

// Flips on every click released inside.
class MToggleIconButton : public MIconButton {
 public:
  bool bOnLeftButton(MEvent& event) override;
};

// A latch like MToggleTextButton, for list rows.
class MListRowButton : public MIconButton {
 public:
  bool bOnLeftButton(MEvent& event) override;
};

// An invisible area that reports its id when clicked.
class MHotArea : public MComponent {
 public:
  using MComponent::MComponent;
};
