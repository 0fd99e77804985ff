#include "ui/ime_editor.h"

#include <cstring>

#include "host/host.h"
#include "platform/input.h"
#include "platform/util.h"

MImeEditor gImeEditor;

namespace {

constexpr uint32_t kBackspace = 8;
constexpr uint32_t kTab = 9;
constexpr uint32_t kReturn = 13;
constexpr uint32_t kEscape = 27;

// The main window has the input method; no other window does.
bool bHasImeContext(intptr_t window) {
  return window != 0 && host::installed() && host::get().mainWindowExists();
}

bool bTrailByte(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace

bool bImeSingleByte(uint8_t byte) {
  return (byte >= 0x20 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xDF);
}

bool bImeDoubleByte(uint8_t lead, uint8_t trail) { return bSjisLeadByte(lead) && bTrailByte(trail); }

bool bImeOpen(intptr_t window) { return bHasImeContext(window) && host::get().textInputOpen(); }

// --- The edit ------------------------------------------------------------------------------------

bool MImeEditor::bBeginEdit(intptr_t newWindow, int32_t n) {
  if (window != 0) vEndEdit();
  length = 0;
  if (!bAllocate(n)) return false;
  editing = 1;
  // The window's answer to the focus: 0 when it took it (and so made the caret).
  const MWindowProc proc = gWindowProc != nullptr ? gWindowProc : iSurfaceWindowProc;
  if (proc(newWindow, MSG_SET_FOCUS, 0, 0) != 0) {
    editing = 0;
    vHideCaret();
    return false;
  }
  if (bHasImeContext(newWindow)) {
    host::Host& h = host::get();
    h.setTextInputOpen(true);
    h.textInputModes(savedConversion, savedSentence);
    h.setTextInputModes(savedConversion | kImeConversionFullShape, kImeSentencePhrasePredict);
  }
  window = newWindow;
  return true;
}

void MImeEditor::vEndEdit() {
  if (window == 0) return;
  editing = 0;
  vHideCaret();
  composition = MCompositionForm{};
  if (bHasImeContext(window)) {
    host::Host& h = host::get();
    h.setCompositionPosition(composition.x, composition.y);
    h.setTextInputModes(savedConversion, savedSentence);
    h.setTextInputOpen(false);
  }
  // Ended: a later change of the edit line's place must not bring the caret back.
  window = 0;
}

// --- Messages ---------------------------------------------------------------------------------------

void MImeEditor::vOnCreate(intptr_t newWindow) {
  // The edit font is the Gothic face 16 pixels high and 8 wide.
  charWidth = 8;
  charHeight = host::installed() ? host::get().fontMetrics(host::Face::Gothic).height : 16;
  if (charHeight <= 0) charHeight = 16;
  composition = MCompositionForm{};
  if (bHasImeContext(newWindow)) host::get().setCompositionPosition(composition.x, composition.y);
}

void MImeEditor::vOnSetFocus(intptr_t focused) {
  if (editing != 0) vPlaceCaret(focused);
}

void MImeEditor::vOnKillFocus(intptr_t) {
  if (editing != 0) vHideCaret();
}

void MImeEditor::vAppendByte(uint8_t byte) {
  char* text = buffer.pText();
  if (text == nullptr || length >= capacity || text[length] != 0) return;
  text[length] = static_cast<char>(byte);
  ++length;
}

void MImeEditor::vAppendPair(uint8_t lead, uint8_t trail) {
  char* text = buffer.pText();
  if (text == nullptr || length >= capacity - 1 || text[length] != 0 || text[length + 1] != 0) {
    return;
  }
  text[length] = static_cast<char>(lead);
  text[length + 1] = static_cast<char>(trail);
  length += 2;
}

void MImeEditor::vOnChar(intptr_t focused, uint32_t character) {
  if (editing == 0) return;
  const auto byte = static_cast<uint8_t>(character & 0xFF);
  if (byte == kBackspace || byte == kEscape) {
    // The host sends these keys as characters only; they act as the keys.
    vOnKeyDown(focused, byte);
    return;
  }
  if (byte == kTab || byte == kReturn) return;

  if (bSjisLeadByte(byte)) {
    // The second byte follows in the queue; a lead byte alone is dropped.
    int trail = -1;
    for (int32_t i = 0; i < kTrailBytePeeks && trail < 0; ++i) {
      int taken = 0;
      if (host::installed() && host::get().takeCharEvent(taken)) trail = taken & 0xFF;
    }
    if (trail >= 0) {
      if (bImeDoubleByte(byte, static_cast<uint8_t>(trail))) {
        vAppendPair(byte, static_cast<uint8_t>(trail));
      } else {
        // Not a character with the lead: the byte is a character of its own.
        vOnChar(focused, static_cast<uint32_t>(trail));
        return;
      }
    }
  } else if (bImeSingleByte(byte)) {
    vAppendByte(byte);
  }
  vPlaceCaret(focused);
}

void MImeEditor::vOnKeyDown(intptr_t focused, uint32_t virtualKey) {
  if (editing == 0 || !buffer.bHeld()) return;
  char* text = buffer.pText();
  switch (virtualKey) {
    case host::VK_BACK: {
      if (length == 0) break;
      // The lead bytes standing right before the last byte: an odd run means the
      // last byte is the second half of a double-byte character.
      int32_t leads = 0;
      for (int32_t i = length - 2; i >= 0 && bSjisLeadByte(static_cast<uint8_t>(text[i])); --i) ++leads;
      const int32_t cut = leads % 2 == 1 && length >= 2 ? 2 : 1;
      for (int32_t i = 0; i < cut; ++i) text[--length] = '\0';
      break;
    }
    case host::VK_ESCAPE:
      std::memset(text, 0, buffer.iSize());
      length = 0;
      vHideCaret();
      break;
    case host::VK_END:
    case host::VK_HOME:
    case host::VK_LEFT:
    case host::VK_RIGHT:
    case host::VK_DELETE:
      break;
    default:
      return;
  }
  vPlaceCaret(focused);
}

// --- The caret -------------------------------------------------------------------------------------

void MImeEditor::vHideCaret() {
  if (host::installed()) host::get().setTextCaret(false, 0, 0, 0, 0);
}

int32_t MImeEditor::iSetCaretOrigin(int32_t x, int32_t y) {
  if (x == originX && y == originY) return 0;
  originX = x;
  originY = y;
  vUpdateCaret();
  return 1;
}

void MImeEditor::vUpdateCaret() {
  if (!buffer.bHeld() || window == 0) return;
  vPlaceCaret(window);
}

void MImeEditor::vPlaceCaret(intptr_t focused) {
  vHideCaret();
  const char* text = buffer.pText();
  // Two cells over a double-byte character under the caret (the caret stands after
  // the text, so there is none today).
  const bool wide = text != nullptr && length < capacity && bSjisLeadByte(static_cast<uint8_t>(text[length]));
  const int32_t x = length * charWidth + originX;
  const int32_t y = originY;
  if (!host::installed()) return;
  host::get().setTextCaret(true, x, y, wide ? 2 * charWidth : charWidth, charHeight);
  if (bHasImeContext(focused)) {
    composition.style = MCompositionForm::STYLE_POINT;
    composition.x = x;
    composition.y = y;
    host::get().setCompositionPosition(x, y);
  }
}

// --- The text --------------------------------------------------------------------------------------

const char* MImeEditor::sText() const { return buffer.bHeld() ? buffer.pText() : ""; }

bool MImeEditor::bSetText(const char* newText) {
  if (!buffer.bHeld()) return false;
  std::memset(buffer.pText(), 0, buffer.iSize());
  length = 0;
  bool whole = true;
  const auto* p = reinterpret_cast<const uint8_t*>(newText != nullptr ? newText : "");
  while (*p != 0) {
    // Whole characters only, and only those typing could have given.
    const bool pair = bSjisLeadByte(p[0]);
    const int32_t size = pair ? 2 : 1;
    const bool acceptable = pair ? bImeDoubleByte(p[0], p[1]) : bImeSingleByte(p[0]);
    if (!acceptable || length + size > capacity) {
      whole = false;
      break;
    }
    std::memcpy(buffer.pText() + length, p, static_cast<size_t>(size));
    length += size;
    p += size;
  }
  vUpdateCaret();
  return whole;
}

bool MImeEditor::bAllocate(int32_t n) {
  buffer.vFree();
  capacity = 0;
  length = 0;
  if (n <= 0) return true;
  if (!buffer.bAllocate(static_cast<size_t>(n) + 1)) return false;
  capacity = n;
  return true;
}

void MImeEditor::vResetForTest() {
  vEndEdit();
  buffer.vFree();
  window = 0;
  editing = 0;
  capacity = 0;
  length = 0;
  savedConversion = 0;
  savedSentence = 0;
  charWidth = 8;
  charHeight = 16;
  composition = MCompositionForm{};
  originX = 0;
  originY = 0;
}
