// The one-line Japanese text editor bound to the main window (a princess's name):
// the main window procedure hands it its focus, character and key messages while
// an edit is under way. It keeps a Shift-JIS byte buffer to which text is only ever
// added at the end and from which it is only removed at the end, shows the text
// caret after the last character and keeps the input method's composition window
// there. The window that asks for the text draws the text itself and tells the
// editor where its edit line is.
//
// Composition and the caret belong to the host: the caret is drawn over the game's
// picture, never into it.
#pragma once

#include <cstdint>

#include "ui/host_buffer.h"

// The input method's modes the editor asks for while it edits.
constexpr int32_t kImeConversionFullShape = 0x0008;
constexpr int32_t kImeSentencePhrasePredict = 0x0008;
// Peeks at the window's queue for the second byte of a double-byte character.
constexpr int32_t kTrailBytePeeks = 10;

// The input method's composition window: its style and where it stands.
struct MCompositionForm {
  enum EStyle : int32_t { STYLE_DEFAULT = 0, STYLE_POINT = 2 };
  int32_t style = STYLE_DEFAULT;
  int32_t x = -1;
  int32_t y = -1;
};

class MImeEditor {
 public:
  MImeEditor() = default;
  MImeEditor(const MImeEditor&) = delete;
  MImeEditor& operator=(const MImeEditor&) = delete;

  // Starts editing a text of at most n bytes in the window; false when the buffer
  // cannot be had or the window refused the focus.
  bool bBeginEdit(intptr_t window, int32_t n);
  // Ends the edit: the caret goes, the composition window and the input method's
  // modes are put back and the input method closed. The text stays until the next
  // edit.
  void vEndEdit();

  // --- What the main window procedure hands on -------------------------------------
  // On the main window's creation: the character cell of the edit font.
  void vOnCreate(intptr_t window);
  void vOnSetFocus(intptr_t window);
  void vOnKillFocus(intptr_t window);
  // A character byte. Only printable ASCII, half-width katakana and whole double-byte
  // characters (lead and trail byte) are taken. Backspace and Escape arrive here as
  // characters and act as their keys do.
  void vOnChar(intptr_t window, uint32_t character);
  // Backspace removes the last character, Escape the whole text; the cursor and
  // editing keys change nothing: the caret stays at the end.
  void vOnKeyDown(intptr_t window, uint32_t virtualKey);

  // --- The window that edits ---------------------------------------------------------
  // Where the edit line's first character stands (main window coordinates); the
  // caret moves along when it changed. 1 when it changed.
  int32_t iSetCaretOrigin(int32_t x, int32_t y);
  void vUpdateCaret();
  void vPlaceCaret(intptr_t window);
  // The text ("" without a buffer).
  const char* sText() const;
  // Replaces the text; false when it had to be cut (at the capacity, never inside a
  // double-byte character, or at a byte the editor would not take) or there is no
  // buffer.
  bool bSetText(const char* text);
  // A zeroed buffer for n bytes and its zero; n <= 0 leaves none and answers true.
  bool bAllocate(int32_t n);

  int32_t iLength() const { return length; }
  int32_t iCapacity() const { return capacity; }
  bool bEditing() const { return editing != 0; }
  intptr_t iWindow() const { return window; }

  void vResetForTest();

 private:
  void vHideCaret();
  void vAppendByte(uint8_t byte);
  void vAppendPair(uint8_t lead, uint8_t trail);

  intptr_t window = 0;
  int32_t editing = 0;
  int32_t savedConversion = 0;
  int32_t savedSentence = 0;
  MHostBuffer buffer;
  int32_t capacity = 0;
  int32_t length = 0;
  int32_t charWidth = 8;
  int32_t charHeight = 16;
  MCompositionForm composition;
  int32_t originX = 0;
  int32_t originY = 0;
};

extern MImeEditor gImeEditor;

// Whether the input method of the window is open (false without one).
bool bImeOpen(intptr_t window);

// Whether a byte stands alone as a character the editor takes: printable ASCII or
// half-width katakana.
bool bImeSingleByte(uint8_t byte);
// Whether two bytes make a double-byte character.
bool bImeDoubleByte(uint8_t lead, uint8_t trail);
