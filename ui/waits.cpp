/*
 * Builds blocking waits out of short polls: each loop reads the buttons or the key queue, tests
 * its condition and then idles or lets a step go by. The pauses share one step, which is either a
 * desktop event or a clock tick, and end early on input. Several waits flush the key queue on the
 * way out, so that the key which ended one wait does not also end the next. The text part hands
 * out buffers from a static ring and wraps texts in a single pass.
 */
#include "ui/waits.h"

#include "platform/desktop.h"
#include "platform/input.h"
#include "platform/util.h"
#include "ui/dialog_services.h"

namespace {

constexpr int32_t kEscape = 27;
constexpr uint8_t kLineFeed = '\n';
constexpr uint8_t kControlLead = 26;
constexpr uint8_t kEscapeLead = 27;

char gTempStrings[kTempStringCount][kTempStringBytes] = {};
int32_t gTempRing = 0;

struct MButtonState {
  bool left = false;
  bool right = false;
  bool bAny() const { return left || right; }
  bool bBoth() const { return left && right; }
};

// Reads both buttons (and pumps one window message).
MButtonState pReadButtons() {
  int32_t x = 0;
  int32_t y = 0;
  MButtonState state;
  vReadMouseButtons(x, y, state.left, state.right);
  return state;
}

// Tests before it idles, so a condition that already holds returns at once.
template <typename Done>
void vWaitForButtons(Done done) {
  for (;;) {
    if (done(pReadButtons())) return;
    vIdleWait();
  }
}

// A held button ends when both are up, or when the second one joins it.
void vWaitHeldButtonsOut() {
  vWaitForButtons([](const MButtonState& b) { return !b.bAny() || b.bBoth(); });
}

// Lets one tick go by. The queue keeps moving, but only until input turns up: a
// press and its release taken together inside the wait would hide the click from
// the test that follows the step.
void vWaitOneTick() {
  const int32_t start = iTickCount();
  while (iTicksSince(iTickCount(), start) < 1) {
    if (gMouseButtons == 0 && gKeyQueue.count == 0) iPumpMessage();
    iQuietWait();
  }
}

// A live step lasts until the desktop delivers an event, so its length is not fixed; the other
// kind lasts one tick.
void vStep(bool live) {
  if (live) {
    MEvent event;
    gDesktop.vWaitEvent(event);
  } else {
    vWaitOneTick();
  }
}

}  // namespace

// --- Keys and buttons ---------------------------------------------------------------------

bool bKeyPending() { return bKeyWaiting(); }

void vFlushKeys() { gKeyboard.vFlush(); }

int32_t iWaitKey() { return gKeyboard.iWaitKey(); }

int32_t iPeekKey() { return gKeyboard.iKeyIfAny(); }

bool bLeftButtonDown() { return pReadButtons().left; }

bool bRightButtonDown() { return pReadButtons().right; }

bool bAnyButtonDown() { return pReadButtons().bAny(); }

bool bBothButtonsDown() { return pReadButtons().bBoth(); }

void vWaitButtonsUp() {
  vWaitForButtons([](const MButtonState& b) { return !b.bAny(); });
}

// A button already held on entry counts as the press.
void vWaitClick() {
  vWaitForButtons([](const MButtonState& b) { return b.bAny(); });
  vWaitButtonsUp();
}

void vWaitLeftClick() {
  vWaitForButtons([](const MButtonState& b) { return b.left; });
  vWaitButtonsUp();
}

void vWaitBothButtonsClick() {
  vWaitForButtons([](const MButtonState& b) { return b.bBoth(); });
  vWaitButtonsUp();
}

int32_t iWaitKeyOrClick() {
  int32_t key = 0;
  for (;;) {
    key = iPeekKey();
    // A queued key is tested first and wins over a button. On a button the function returns while
    // it may still be held, which iWaitKeyOrClickAndRelease takes care of.
    if (key != 0 || bAnyButtonDown()) break;
    vIdleWait();
  }
  vFlushKeys();
  return key;
}

int32_t iWaitKeyOrClickAndRelease() {
  const int32_t key = iWaitKeyOrClick();
  vWaitButtonsUp();
  // Drops keys typed while the button was still held.
  vFlushKeys();
  return key;
}

int32_t iWaitEscOrClick() {
  int32_t answer = 0;
  bool sawDown = false;
  for (;;) {
    // iPeekKey takes the key out, so any other key is used up here, one each round.
    if (iPeekKey() == kEscape) {
      answer = kEscape;
      break;
    }
    const MButtonState b = pReadButtons();
    if (b.bBoth()) break;
    if (b.bAny()) {
      // Remembered because the click counts only on release: left down sets it, and the next read
      // with both up ends the wait with 0.
      sawDown = true;
    } else if (sawDown) {
      break;
    }
    vIdleWait();
  }
  vFlushKeys();
  return answer;
}

bool bInputTaken() {
  bool taken = false;
  if (bAnyButtonDown()) {
    vWaitHeldButtonsOut();
    taken = true;
  }
  // Tested even after a click and before the flush, which would otherwise hide the key.
  if (bKeyPending()) taken = true;
  vFlushKeys();
  return taken;
}

bool bSkipInputStub() { return false; }

// --- Timed waits ---------------------------------------------------------------------------

int32_t iWaitTicks(int32_t n, bool live) {
  if (n < 2) n = 1;
  if (live) {
    for (int32_t i = 0; i < n; ++i) vStep(true);
    return 0;
  }
  // The start is read once, so the wait is measured as a whole: from tick 100 with n = 5 it ends
  // when the count reaches 105.
  const int32_t start = iTickCount();
  while (iTicksSince(iTickCount(), start) < n) {
    iPumpMessage();
    iQuietWait();
  }
  return 0;
}

bool bWaitTicksOrInput(int32_t n, bool live) {
  vFlushKeys();
  // With n = 3 up to 6 steps run; with n at 0 or below none does and the answer is false.
  for (int32_t i = 0; i < 2 * n; ++i) {
    vStep(live);
    if (bInputTaken()) return true;
  }
  return false;
}

int32_t iPauseStepsPerUnit(int32_t speed) {
  switch (speed) {
    case MESSAGE_SPEED_SLOW: return 72;
    case MESSAGE_SPEED_FAST: return 12;
    default: return 48;
  }
}

int32_t iPauseBySpeed(int32_t n, bool live) {
  // The speed is read once for the whole pause. For n = 2 this gives 96 steps at normal speed, 24
  // when fast and 144 when slow.
  const int32_t steps = iPauseStepsPerUnit(iDialogMessageSpeed()) * n;
  vFlushKeys();
  int32_t ended = 0;
  for (int32_t i = 0; i < steps && ended == 0; ++i) {
    vStep(live);
    if (bAnyButtonDown()) {
      vWaitHeldButtonsOut();
      // Ends the loop through its condition rather than a break, so the flush below still runs.
      ended = 1;
    } else if (bKeyPending()) {
      ended = 1;
    }
    vFlushKeys();
  }
  return ended;
}

// --- Texts ---------------------------------------------------------------------------------

char* sNextTempString() {
  // Steps on before handing out, so the first request gets index 1, and index 9 is followed by 0.
  // The buffer keeps its old text until the caller writes to it.
  gTempRing = (gTempRing + 1) % kTempStringCount;
  return gTempStrings[gTempRing];
}

int32_t iWrapMessageText(const char* source, char* destination, int32_t width, size_t capacity) {
  if (destination == nullptr || capacity == 0) return 0;
  size_t out = 0;
  int32_t lines = 1;
  int32_t column = 0;
  // Room for n more bytes and the terminating zero.
  auto room = [&](size_t n) { return out + n < capacity; };
  auto newLine = [&] {
    destination[out++] = static_cast<char>(kLineFeed);
    column = 0;
    ++lines;
  };
  // Capitals only: a lowercase letter after an escape stays in the text.
  auto isHex = [](uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  auto isMark = [](uint8_t lead, uint8_t trail) {
    // 」 。 ・ 、
    return lead == 0x81 && (trail == 0x76 || trail == 0x42 || trail == 0x45 || trail == 0x41);
  };

  const auto* p = reinterpret_cast<const uint8_t*>(source != nullptr ? source : "");
  while (*p != 0) {
    const uint8_t c = *p;
    // Drops the lead, the byte after it and one hex digit if it follows: 27, 'C', '4' loses three
    // bytes, 27, 'C', 'x' only two. The tests for zero keep the pointer from running past the end.
    if (c == kControlLead || c == kEscapeLead) {
      ++p;
      if (*p != 0) ++p;
      if (*p != 0 && isHex(*p)) ++p;
      continue;
    }
    if (c == kLineFeed) {
      if (!room(1)) break;
      newLine();
      ++p;
      continue;
    }
    const bool pair = bSjisLeadByte(c);
    if (pair && p[1] == 0) break;  // a lead byte cut off by the end of the text
    const int32_t size = pair ? 2 : 1;
    // At the start of a line a character always goes in, so that a width too
    // small for it cannot break lines for ever.
    const bool fits = column + size - 1 < width || column == 0;
    // At width 10 and column 9 a single byte still fits (9 < 10), but a pair does not (10 < 10
    // fails) and moves to the next line whole.
    if (fits) {
      if (!room(static_cast<size_t>(size))) break;
      for (int32_t i = 0; i < size; ++i) destination[out++] = static_cast<char>(*p++);
      column += size;
      continue;
    }
    // The mark is put at the end of the full line, past the width: at width 10 and column 10 the
    // line grows to 12 bytes. Room for 3 covers the pair and the line feed.
    if (pair && isMark(c, p[1])) {
      if (!room(3)) break;
      destination[out++] = static_cast<char>(*p++);
      destination[out++] = static_cast<char>(*p++);
    } else if (!room(1)) {
      break;
    }
    // A character that is not a mark has not been consumed yet; the next round meets it again at
    // column 0, where it goes in.
    newLine();
  }
  // Each write was checked to leave a byte free, so the zero fits even when the text was cut.
  destination[out] = '\0';
  return lines;
}

void vResetWaitsForTest() {
  for (auto& text : gTempStrings) text[0] = '\0';
  gTempRing = 0;
}
