// The base of the scroll view, value bar and list window tests: a 768 x 512 screen
// with the window-frame pack the sample generator draws, a plain window that logs
// the commands its controls send, helpers that let the scripted host's queue run
// through the desktop as the event loop would, and a small list of fixed records
// (the five operations every list supplies) for the list window tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/desktop.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/surface.h"
#include "platform/format.h"
#include "tests/ui/packs_fixture.h"
#include "tests/ui/ui_fixture.h"
#include "tools/pack_writer.h"
#include "tools/sample_art.h"
#include "ui/image_pack.h"
#include "ui/list_window.h"

namespace zmtest {

// The generated window-frame pack, built once per test program.
inline const zmtools::MBytes& rGeneratedFramePack() {
  static const zmtools::MBytes bytes = zmtools::pPackPictures(zmtools::pBuildWinFramePictures());
  return bytes;
}

class FramePackTest : public PacksTest {
 protected:
  void SetUp() override {
    PacksTest::SetUp();
    vResetDesktopForTest();
    vMakeScreen();
    vWrite("WINFRAME.KDX", rGeneratedFramePack());
    ASSERT_TRUE(gWinFramePack.bLoad());
  }

  void TearDown() override {
    vResetDesktopForTest();
    PacksTest::TearDown();
  }

  // Lets the desktop take every queued event (held-back ones as their time comes),
  // as the event loop would; fails the test when the queue does not drain.
  void vRunQueue(int limit = 200000) {
    int polls = 0;
    while (sh().pendingEvents() > 0 && polls < limit) {
      // Time passes between polls, so that a held-back event comes due also while
      // the desktop keeps serving a button held down.
      MEvent event;
      gDesktop.bPollEvent(event);
      vIdleWait();
      ++polls;
    }
    EXPECT_EQ(sh().pendingEvents(), 0u) << "events left after " << limit << " polls";
  }

  // Whether the screen shows window-frame picture n with its top-left corner at
  // (x, y), pixel for pixel.
  static bool bShowsPicture(int32_t n, int32_t x, int32_t y) {
    const uint8_t* data = gWinFramePack.pEntryData(n);
    const MPoint size = gWinFramePack.pEntrySize(n);
    if (data == nullptr || size.x <= 0) return false;
    for (int32_t r = 0; r < size.y; ++r) {
      for (int32_t c = 0; c < size.x; ++c) {
        if (iPixel(x + c, y + r) != data[r * size.x + c]) return false;
      }
    }
    return true;
  }
};

// A plain window that logs the commands its controls send, with the tick each
// arrived at, and may change them (as a window that suppresses a redraw does).
class CommandWindow : public MContainer {
 public:
  CommandWindow(uint32_t id, const MRect& r) { vSetup(id, 0, r.x, r.y, r.w, r.h); }

  int32_t iOnCommand(MEvent& event) override {
    if (event.type == EVENT_LEFT_CLICK && event.code != 0xFFFF &&
        (event.code & 0xF000) != 0xF000) {
      codes.push_back(event.code);
      ticks.push_back(iTickCount());
      if (onCommand) onCommand(event);
    }
    return 0;
  }
  int32_t iDrawSelf() override {
    vSetLineColours(RASTER_COPY, fill, 0);
    gDrawContext.vBox(0, 0, rect.w - 1, rect.h - 1, BOX_FILLED);
    return 0;
  }

  int fill = 185;
  std::vector<int32_t> codes;
  std::vector<int32_t> ticks;
  std::function<void(MEvent&)> onCommand;
};

// One record of the test list: a name and a value for each further column.
struct TestRecord {
  std::string name;
  std::array<int32_t, 8> values{};
};

// A list of fixed records. Column id 0 is the name; ids 1-7 are numbers. Positions
// map to ids through the active column list, as every list of the game does.
class TestList : public MListWindow {
 public:
  ~TestList() override { vDestroy(); }

  int32_t iColumnId(int32_t position) const { return activeColumns[position]; }
  int32_t iColumnWidth(int32_t position) override {
    return widths[static_cast<size_t>(iColumnId(position))];
  }
  const char* sColumnTitle(int32_t position) override {
    return titles[static_cast<size_t>(iColumnId(position))].c_str();
  }
  int32_t iCellValue(int32_t row, int32_t position) override {
    return records[static_cast<size_t>(row)].values[static_cast<size_t>(iColumnId(position))];
  }
  const char* sCellText(int32_t row, int32_t position) override {
    const TestRecord& r = records[static_cast<size_t>(row)];
    const int32_t id = iColumnId(position);
    if (id == 0) return r.name.c_str();
    iFormatText(text, "%d", r.values[static_cast<size_t>(id)]);
    return text;
  }
  void vSwapRecords(int32_t a, int32_t b) override {
    std::swap(records[static_cast<size_t>(a)], records[static_cast<size_t>(b)]);
  }
  void vOnRecordPicked(int32_t row) override { picked.push_back(row); }
  void vClearRecordMarks() override {
    ++clears;
    std::memset(markBytes, 0, sizeof(markBytes));
  }
  int32_t iOnCommand(MEvent& event) override {
    const int32_t code = event.code;
    MListWindow::iOnCommand(event);
    if (event.type == EVENT_LEFT_CLICK && onCommand) onCommand(code);
    return 0;
  }

  // The names of the records in their current order.
  std::string sOrder() const {
    std::string out;
    for (const TestRecord& r : records) out += r.name;
    return out;
  }

  std::vector<TestRecord> records;
  std::array<int32_t, 8> widths{8, 6, 6, 6, 6, 6, 6, 6};
  std::array<std::string, 8> titles{"name", "one", "two", "three", "four", "five", "six", "seven"};
  uint8_t markBytes[kMaxListRows] = {};
  std::vector<int32_t> picked;
  int32_t clears = 0;
  std::function<void(int32_t)> onCommand;
  char text[16] = {};
};

class ListWindowTest : public UiTest {
 protected:
  void TearDown() override {
    list.vClose();
    UiTest::TearDown();
  }

  // Records "A", "B", ... (or "R00", "R01", ... past 26) with value i in every
  // column unless given.
  void vMakeRecords(int32_t n) {
    list.records.clear();
    for (int32_t i = 0; i < n; ++i) {
      TestRecord r;
      r.name = n <= 26 ? std::string(1, static_cast<char>('A' + i)) : sFormat("R%02d", i);
      r.values.fill(i);
      list.records.push_back(r);
    }
  }

  // Creates the list (once per test) and fills and opens it for a centred w x h.
  void vOpen(uint16_t flags, int32_t limit, int32_t w = 400, int32_t h = 420,
             int32_t windowId = 10) {
    if (!created) {
      list.vCreate(flags, windowId, list.markBytes);
      created = true;
    }
    state.rect = MRect(kListCentred, kListCentred, w, h);
    state.normalRect = MRect(100, 50, w, h);
    list.vSetContents(&state, columns1, columns2, static_cast<int32_t>(list.records.size()),
                      limit, "list");
  }

  // Screen points a player clicks.
  MPoint pRow(int32_t row) const {
    return MPoint(list.origin.x + list.rowsArea.x + 10,
                  list.origin.y + list.rowsArea.y + kListRowHeight * (row - list.topRow) + 10);
  }
  MPoint pHeading(int32_t position) {
    int32_t x = list.rowsArea.x;
    if (position > 0) x += list.iColumnPixels(0);
    for (int32_t p = list.firstColumn; p < position; ++p) x += list.iColumnPixels(p);
    return MPoint(list.origin.x + x + 10, list.origin.y + list.rowsArea.y - 10);
  }
  MPoint pPart(const MComponent& part) const {
    return MPoint(list.origin.x + part.rect.x + part.rect.w / 2,
                  list.origin.y + part.rect.y + part.rect.h / 2);
  }
  // The top-left screen pixel of a cell.
  MPoint pCell(int32_t row, int32_t position) {
    const MPoint h = pHeading(position);
    return MPoint(h.x - 10, list.origin.y + list.rowsArea.y + kListRowHeight * (row - list.topRow));
  }

  // A click outside any modal run, delivered at once.
  void vClickNow(const MPoint& p) {
    vQueueClickAt(p);
    vDeliverQueued();
  }
  void vRightClickNow(const MPoint& p) {
    sh().queueMouseDown(p.x, p.y, true);
    sh().queueMouseUp(p.x, p.y, true);
    vDeliverQueued();
  }
  void vPlayRightClickAt(const MPoint& p) {
    vPlay([this, p] {
      sh().queueMouseDown(p.x, p.y, true);
      sh().queueMouseUp(p.x, p.y, true);
    });
  }
  // Lets queued events come due (some are held back) and the desktop take them.
  void vDeliverInTime(int32_t limit = 200000) {
    int32_t polls = 0;
    while (sh().pendingEvents() > 0 && polls < limit) {
      MEvent event;
      gDesktop.bPollEvent(event);
      vIdleWait();
      ++polls;
    }
    EXPECT_EQ(sh().pendingEvents(), 0u);
  }

  int32_t iMarks() const {
    int32_t n = 0;
    for (uint8_t m : list.markBytes) n += m != 0 ? 1 : 0;
    return n;
  }

  TestList list;
  MListState state;
  bool created = false;
  int32_t columns1[4] = {0, 1, 2, kListColumnsEnd};
  int32_t columns2[9] = {0, 1, 2, 3, 4, 5, 6, 7, kListColumnsEnd};
};

}  // namespace zmtest
