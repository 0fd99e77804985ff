/*
 * Lays out picture buttons in a grid, runs them as a modal window and hands back the id clicked.
 * iChoose drives it all: it creates the window, has vLayOut place and attach the buttons, runs the
 * modal loop and then takes everything apart. The two input handlers finish that loop by passing
 * their answer to vEndModal. `used` counts the buttons now attached as children, so iChoose and
 * the destructor detach just those.
 */
#include "units/map_pick_window.h"

#include <algorithm>

#include "platform/desktop.h"
#include "ui/waits.h"
#include "world/world.h"

namespace {

constexpr uint32_t kPickFlags = 8192;
constexpr int32_t kButtonWidth = 64;
constexpr int32_t kButtonHeight = 24;
constexpr uint32_t kIdMask = 0xFFF;

}  // namespace

MMapPickWindow::~MMapPickWindow() {
  vClose();
  for (int32_t i = 0; i < used; ++i) vRemoveChild(&buttons[i]);
  used = 0;
  vDestroy();
}

void MMapPickWindow::vLayOut(const int32_t* ids, const int32_t* pictures, int32_t count) {
  count = std::clamp(count, 0, kMapPickMaxEntries);
  const bool oneColumn = count < 6;
  width = oneColumn ? 72 : 200;
  // From six entries on there are three columns and the row count rounds up: 7 entries give (7 +
  // 2) / 3 = 3 rows and a height of 3 * 24 + 28 = 100.
  const int32_t rows = oneColumn ? count : (count + 2) / 3;
  height = rows * kButtonHeight + 28;
  for (int32_t i = 0; i < count; ++i) {
    MIconButton& b = buttons[i];
    const int32_t x = oneColumn ? 4 : 4 + 64 * (i % 3);
    const int32_t y = oneColumn ? 24 + 24 * i : 24 + 24 * (i / 3);
    b.idWord = static_cast<uint32_t>(ids[i]) & kIdMask;
    b.rect = MRect(x, y, kButtonWidth, kButtonHeight);
    b.picture = pictures[i];
    b.frameStyle = 18;
    b.margin = 16;
    b.vSetShown(true);
    vAddChild(&b);
  }
  used = count;
}

void MMapPickWindow::vOpen() { MWindow::vOpen(); }

void MMapPickWindow::vClose() {
  if ((flags & CONTAINER_SHOWN) != 0) MWindow::vClose();
}

bool MMapPickWindow::bOnRightButton(MEvent& event) {
  MWindow::bOnRightButton(event);
  vEndModal(kMapPickCancel);
  return false;
}

int32_t MMapPickWindow::iOnCommand(MEvent& event) {
  if (event.type != EVENT_LEFT_CLICK) return 0;
  for (int32_t i = 0; i < used; ++i) {
    if (static_cast<uint32_t>(event.code) == buttons[i].idWord) {
      vEndModal(event.code);
      break;
    }
  }
  return 0;
}

int32_t MMapPickWindow::iChoose(const int32_t* ids, const int32_t* pictures, int32_t count) {
  uint32_t menu = 0;
  uint32_t lock = 0;
  gWorld.vSaveMenuState(menu, lock);
  gWorld.vRestoreMenuState(0, 12);
  vCreate(0, 0, 72, 28, kPickFlags, 0x0001, nullptr, kMapPickWindowId);
  vLayOut(ids, pictures, count);
  if (count >= 0) {
    rect.w = width;
    rect.h = height;
    sizePoint = rect.pSize();
    origin = pCentredOnScreen(width, height).pPos();
    vOpen();
  }
  // Cleared before the loop so that an earlier modal run's result is not taken for this one.
  gModalDone = 0;
  gModalResult = kNoModalResult;
  const int32_t answer = iRunModal();
  const int32_t chosen = answer >= 0 && answer <= 44 ? answer : kMapPickCancel;
  gModalDone = 0;
  gModalResult = kNoModalResult;
  vClose();
  for (int32_t i = 0; i < used; ++i) vRemoveChild(&buttons[i]);
  used = 0;
  vDestroy();
  gWorld.vRestoreMenuState(menu, lock);
  return chosen;
}
