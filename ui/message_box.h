// The global message box through which every part of the game tells the player
// things: a framed text box with a caption and none, one or two buttons, and the
// five message functions that lay it out, wait in their own way and close it again.
// Yes/No boxes open where the player last left one. MMessageBox is also the base of
// the question dialogs and of a few windows elsewhere that reuse its layout,
// drawing and answers.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "ui/host_buffer.h"
#include "ui/window.h"

// Bits of the box's flag word.
enum EMessageBoxFlag : uint16_t {
  MESSAGE_BOX_OK = 0x01,      // the first bottom button is shown
  MESSAGE_BOX_YES_NO = 0x02,  // the second one too (given only with 0x01)
  MESSAGE_BOX_BUTTONS = 0x03,
  // For vShowMessage: the timed pause keeps screen events flowing.
  MESSAGE_BOX_LIVE_PAUSE = 0x8000,
};

// Sound effect numbers 0..34, or this for none.
constexpr int32_t kNoSound = 0xFFFF;

constexpr int32_t kMessageBoxWindowId = 3;
constexpr int32_t kMessageTextColour = 16;
constexpr int32_t kWarningTextColour = 18;

// Window-frame pictures of the bottom buttons.
constexpr int32_t kOkButtonPicture = 191;
constexpr int32_t kYesButtonPicture = 273;
constexpr int32_t kNoButtonPicture = 274;

class MMessageBox : public MWindow {
 public:
  MMessageBox() = default;
  ~MMessageBox() override;

  // --- Answers by click and button, opening, closing and painting ---------------------
  // A right click on the modal box answers No (0); the buttons are then waited up.
  bool bOnRightButton(MEvent& event) override;
  // Only with a text laid out: redraws the box at once when shown, else opens it.
  void vOpen() override;
  // A shown Yes/No box remembers its place in gYesNoBoxPos; the text goes.
  void vClose() override;
  // OK/Yes (2456) answers 1, No (2457) answers 0; a paint draws the text.
  int32_t iOnCommand(MEvent& event) override;
  void vDestroy() override;

  // --- Creating and hiding the box ----------------------------------------------------
  using MWindow::vCreate;
  // Modal, style 0x3301, no title, window id 3, both bottom buttons 48 x 24.
  virtual void vCreate();
  // Takes the box off the screen and leaves its text in place.
  virtual void vHide();

  // --- Further operations ------------------------------------------------------------------
  // Lays the box out for the text and opens it. With flags 0 it has no buttons and
  // stays open until closed. An empty caption (gEmptyText) keeps the title. When
  // the text cannot be copied the box stays closed (bLaidOut tells).
  void vSetText(const char* text, const char* caption, uint16_t flags, int32_t colour);
  void vDrawText();
  // The same, under the name the three-choice dialog knows it by.
  void vDrawTextAt() { vDrawText(); }

  bool bLaidOut() const { return laidOut; }
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  const char* sText() const { return text.pText(); }
  uint16_t iBoxFlags() const { return boxFlags; }
  int32_t iTextColour() const { return textColour; }

  // The box's size for a text: 8 x longest line + 24 wide (at least 160), 20 x lines
  // + 36 high, 24 more with buttons.
  static MPoint pBoxSize(const char* text, uint16_t flags);

 protected:
  // Creates the window with a style word and title of the caller's.
  void vCreateStyled(uint32_t styleWord, const char* titleText);
  // The answer of a right click on the modal box: No.
  void vAnswerRightClick();
  void vFreeText();

  MHostBuffer text;
  uint16_t boxFlags = 0;
  int32_t textColour = kMessageTextColour;
  bool laidOut = false;
};

extern MMessageBox gMessageBox;
// Where the last two-button box stood when it closed; (-1, -1) until one has.
extern MPoint gYesNoBoxPos;

// --- The message functions (over gMessageBox) ---------------------------------------------
// Each takes a sound effect (0..34, or kNoSound) played as the box opens.
// Caption "確認", OK button, modal.
void vConfirmMessage(const char* text, int32_t sound);
// Caption "警告！", colour 18, OK button, modal.
void vWarningMessage(const char* text, int32_t sound);
// Caption "情報", no button, a message pause.
void vInfoMessage(const char* text, int32_t sound);
// With every house under computer control as vInfoMessage, else as vConfirmMessage.
void vNoticeMessage(const char* text, int32_t sound);
// Caption "可否入力", Yes and No, always waiting for the player; true unless No.
bool bAskYesNo(const char* text);
// The routine behind the first four: with buttons (low byte of flags) a modal run
// with the menus locked, else a message pause (live with MESSAGE_BOX_LIVE_PAUSE).
// Returns the modal result (1 OK/Yes, 0 No), 1 for a pause; a box whose text could
// not be copied shows nothing, waits for nothing and answers 1.
int32_t iShowMessage(const char* text, const char* caption, int32_t colour, uint16_t flags,
                     int32_t sound);
void vShowMessage(const char* text, const char* caption, int32_t colour, uint16_t flags,
                  int32_t sound);

// Holds the main window's menus in a state of the caller's for a scope (a message
// box waiting for its answer: state 0 with the lock bits 0x0C), and puts the saved
// state back at its end, also when a quit unwinds through it.
class MMenuLock {
 public:
  MMenuLock(uint32_t menuState, uint32_t lockBits);
  ~MMenuLock();
  MMenuLock(const MMenuLock&) = delete;
  MMenuLock& operator=(const MMenuLock&) = delete;

 private:
  uint32_t menuWord = 0;
  uint32_t interaction = 0;
};

// Ends the modal state a message function leaves behind: result 0xFFFF, not done.
void vResetModalState();

// The box destroyed and the remembered Yes/No place forgotten.
void vResetMessageBoxForTest();
