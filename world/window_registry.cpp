/*
 * Keeps a fixed table of the game's windows and closes, reopens or destroys them as a group.
 * Hiding puts a mark in the style word of each window it closes; reshowing opens marked windows
 * and takes the mark off, so a hide and its later reshow are joined by that one bit. The walks
 * over the table go in the order of registration. The table holds plain pointers and does not own
 * the windows.
 */
#include "world/window_registry.h"

#include "map/map_window.h"
#include "platform/desktop.h"
#include "ui/window.h"
#include "world/world.h"

namespace {

// The style bit that marks a window the registry hid.
constexpr uint32_t kHiddenMark = 0x4000;

struct MRegisteredWindow {
  MWindow* window = nullptr;
  EReshow reshow = EReshow::Never;
  void (*runEntry)() = nullptr;
};

MRegisteredWindow gRegistry[kRegistryCapacity];
int32_t gRegistered = 0;

bool bShown(const MWindow* window) { return (window->flags & CONTAINER_SHOWN) != 0; }

}  // namespace

void vRegisterWindow(MWindow* window, EReshow reshow, void (*runEntry)()) {
  // Reshowing these two kinds calls runEntry, so without one the window falls back to its own open
  // rather than a call through null.
  if ((reshow == EReshow::RunEntry || reshow == EReshow::ForCommander) && runEntry == nullptr) reshow = EReshow::Open;
  if (window == nullptr || gRegistered >= kRegistryCapacity) return;
  for (int32_t i = 0; i < gRegistered; ++i) {
    if (gRegistry[i].window == window) return;
  }
  gRegistry[gRegistered++] = {window, reshow, runEntry};
}

int32_t iRegisteredWindows() { return gRegistered; }

MWindow* MWorld::pRegisteredWindow(int32_t index) const {
  return index >= 0 && index < gRegistered ? gRegistry[index].window : nullptr;
}

void MWorld::vDestroyWindows() {
  for (int32_t i = 0; i < gRegistered; ++i) gRegistry[i].window->vDestroy();
}

// The map window is never hidden with the others: the state machine opens it when
// a campaign starts and closes it on leaving for the set-up screen, a victory or
// the end.
void MWorld::vHideWindows(MWindow* except) {
  for (int32_t i = 0; i < gRegistered; ++i) {
    MWindow* window = gRegistry[i].window;
    if (window == &gMapWindow || window == except || !bShown(window)) continue;
    window->style |= kHiddenMark;
    window->vClose();
  }
}

void MWorld::vClearHiddenMarks() {
  for (int32_t i = 0; i < gRegistered; ++i) gRegistry[i].window->style &= ~kHiddenMark;
}

void MWorld::vReshowWindows() {
  for (int32_t i = 0; i < gRegistered; ++i) {
    MWindow* window = gRegistry[i].window;
    const MRegisteredWindow& entry = gRegistry[i];
    // A Never window that was hidden keeps its mark here; vClearHiddenMarks is what takes it off.
    if (entry.reshow == EReshow::Never || bShown(window) || (window->style & kHiddenMark) == 0) continue;
    window->style &= ~kHiddenMark;
    if (entry.reshow == EReshow::RunEntry || entry.reshow == EReshow::ForCommander) {
      entry.runEntry();
    } else {
      window->vOpen();
    }
  }
}

void vHideTemporaryWindows() {
  for (MContainer* window = gDesktop.pTop(); window != nullptr;) {
    if ((window->idWord & kWindowMark) != kWindowMark) break;
    if ((window->idWord & 0x0FFF) == 0) break;
    // The neighbour below is read before the close, in case closing takes the window off the
    // stack.
    MContainer* below = MDesktop::pBelow(window);
    window->vClose();
    window = below;
  }
}

void vResetWindowRegistryForTest() {
  for (MRegisteredWindow& entry : gRegistry) entry = MRegisteredWindow{};
  gRegistered = 0;
}
