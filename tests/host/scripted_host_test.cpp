/*
 * These tests pin down the scripted host that other tests stand on: input, clock and answers are
 * supplied by the test, and what the host did is read back from it. Events go into a queue and
 * leave through pollEvent, which updates pointer and window state as they are taken. File,
 * allocation and disk limits are counters set on a live host, with -1 lifting a limit, and the
 * files are real ones below root(). The window tests work from an outer size to a client size and
 * then check which surface pixels reach the frame.
 */
#include "host/scripted/scripted_host.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {
using host::Event;
using host::EventKind;
using host::MessageBoxAnswer;
using host::MessageBoxButtons;

TEST(ScriptedHost, ClockMovesOnlyWhenToldOrSlept) {
  host::ScriptedHost sh;
  EXPECT_EQ(sh.milliseconds(), 0u);
  Event e;
  for (int i = 0; i < 100; ++i) sh.pollEvent(e);  // polling is not waiting
  EXPECT_EQ(sh.milliseconds(), 0u);
  sh.sleep(17);
  // Together with the sleep this makes 8589934609 ms, so a count cut to 32 bits would read 17
  // here.
  sh.advance(uint64_t{1} << 33);  // past what a 32-bit count holds
  EXPECT_EQ(sh.milliseconds(), 17 + (uint64_t{1} << 33));
}

TEST(ScriptedHost, EventsComeOutInOrderAndMoveThePointer) {
  host::ScriptedHost sh;
  sh.queueKey(host::VK_F10);
  sh.queueText("\x93\xfa");  // one double-byte character as two bytes
  sh.queueClick(30, 40, true);
  sh.queueClose();
  // One key, two text bytes, three events for the click (move, press, release) and one close make
  // seven.
  EXPECT_EQ(sh.pendingEvents(), 7u);

  struct Expected {
    EventKind kind;
    int code, x, y;
  };
  // The click at 30, 40 opens with a move, so the pointer is already in place when the press is
  // taken.
  const Expected expected[] = {
      {EventKind::KeyDown, host::VK_F10, 0, 0}, {EventKind::Char, 0x93, 0, 0},
      {EventKind::Char, 0xfa, 0, 0},            {EventKind::MouseMove, 0, 30, 40},
      {EventKind::MouseDown, 1, 30, 40},        {EventKind::MouseUp, 1, 30, 40},
      {EventKind::Close, 0, 0, 0},
  };
  int x = -1, y = -1;
  sh.cursorPosition(x, y);
  EXPECT_EQ(x, 0);
  for (const auto& want : expected) {
    Event e;
    if (want.kind == EventKind::MouseUp) {
      // The release of a click waits for a tick after the press was taken.
      ASSERT_FALSE(sh.pollEvent(e));
      // No clock movement was needed for the events before this one. The refused poll leaves the
      // release in the queue, and 50 ms later it can be taken.
      sh.advance(50);
    }
    ASSERT_TRUE(sh.pollEvent(e));
    EXPECT_EQ(e.kind, want.kind);
    EXPECT_EQ(e.code, want.code);
    EXPECT_EQ(e.x, want.x);
  }
  sh.cursorPosition(x, y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  Event e;
  EXPECT_FALSE(sh.pollEvent(e));
}

TEST(ScriptedHost, IdleHookFeedsInputWhenTheQueueRunsDry) {
  host::ScriptedHost sh;
  int calls = 0;
  // The hook runs inside pollEvent when nothing is queued. Its first call adds nothing, so that
  // poll returns false; its second queues 'y', which the same poll then hands out.
  sh.setIdleHook([&] {
    if (++calls == 2) sh.queueChar('y');
  });
  Event e;
  EXPECT_FALSE(sh.pollEvent(e));
  ASSERT_TRUE(sh.pollEvent(e));  // the hook's event is taken by the same poll
  EXPECT_EQ(e.code, 'y');
  EXPECT_EQ(calls, 2);
  sh.queueChar('n');
  ASSERT_TRUE(sh.pollEvent(e));
  EXPECT_EQ(calls, 2);  // not called while events wait
}

TEST(ScriptedHost, MinimiseAndRestoreEventsSetTheWindowState) {
  host::ScriptedHost sh;
  // Both events are queued before the first poll. If queueing alone changed the state, the window
  // would already be restored at the first check.
  sh.queueEvent({EventKind::Minimise});
  sh.queueEvent({EventKind::Restore});
  Event e;
  sh.pollEvent(e);
  EXPECT_TRUE(sh.minimised());
  sh.pollEvent(e);
  EXPECT_FALSE(sh.minimised());
}

TEST(ScriptedHost, MessageBoxesAreLoggedAndAnsweredByScript) {
  host::ScriptedHost sh;
  sh.queueMessageBoxAnswer(MessageBoxAnswer::Cancel);
  EXPECT_EQ(sh.messageBox("cap", "first", MessageBoxButtons::OkCancel), MessageBoxAnswer::Cancel);
  // With nothing queued: OK, or Yes for a yes/no box.
  EXPECT_EQ(sh.messageBox("cap", "second", MessageBoxButtons::OkCancel), MessageBoxAnswer::Ok);
  EXPECT_EQ(sh.messageBox("cap", "third", MessageBoxButtons::YesNo), MessageBoxAnswer::Yes);
  // The log holds one entry per box in call order, scripted and default answers alike, so index 2
  // is the yes/no box.
  ASSERT_EQ(sh.messageBoxes().size(), 3u);
  EXPECT_EQ(sh.messageBoxes()[0].text, "first");
  EXPECT_EQ(sh.messageBoxes()[0].answer, MessageBoxAnswer::Cancel);
  EXPECT_EQ(sh.messageBoxes()[2].buttons, MessageBoxButtons::YesNo);
  EXPECT_EQ(sh.messageBoxes()[2].answer, MessageBoxAnswer::Yes);
}

// The file starts with ten digits, each equal to its own offset, so the contents read back show
// exactly where a write landed.
class ScriptedFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the host opens the file.
    std::ofstream(sh.root() / "DATA.KDX", std::ios::binary) << "0123456789";
  }
  host::ScriptedHost sh;
};

TEST_F(ScriptedFaults, OpenBudgetCountsSuccessfulOpens) {
  // One successful open is allowed. The missing file fails without using it up, "data.kdx" finds
  // DATA.KDX despite the case and spends it, and the next open is refused although the file
  // exists.
  sh.failOpenAfter(1);
  EXPECT_EQ(sh.openFile("MISSING.KDX", host::FileMode::Read), host::kInvalidFile);
  host::FileHandle file = sh.openFile("data.kdx", host::FileMode::Read);
  EXPECT_NE(file, host::kInvalidFile);
  EXPECT_EQ(sh.openFile("data.kdx", host::FileMode::Read), host::kInvalidFile);
  EXPECT_EQ(sh.openFile("NEW.KDX", host::FileMode::Create), host::kInvalidFile);
  // A refused Create must fail before it touches the folder, or an empty file would be left
  // behind.
  EXPECT_FALSE(sh.fileExists("NEW.KDX"));
  EXPECT_EQ(sh.openFileCount(), 1u);
  sh.failOpenAfter(-1);
  EXPECT_NE(sh.openFile("data.kdx", host::FileMode::Read), host::kInvalidFile);
}

TEST_F(ScriptedFaults, ReadAndWriteBudgets) {
  host::FileHandle file = sh.openFile("DATA.KDX", host::FileMode::ReadWrite);
  char buffer[4];
  // The two allowed reads take bytes 0-3 and 4-7. The refused third must not move the position,
  // because the later write of "xx" is expected at offset 8.
  sh.failReadAfter(2);
  EXPECT_EQ(sh.readFile(file, buffer, 4), 4);
  EXPECT_EQ(sh.readFile(file, buffer, 4), 4);
  EXPECT_EQ(sh.readFile(file, buffer, 2), -1);
  sh.failWriteAfter(0);
  EXPECT_EQ(sh.writeFile(file, "xx", 2), -1);
  // Setting a budget starts a new count: the write refused under the budget of 0 does not weigh on
  // this one.
  sh.failWriteAfter(1);
  EXPECT_EQ(sh.writeFile(file, "xx", 2), 2);
  EXPECT_EQ(sh.writeFile(file, "yy", 2), -1);
  EXPECT_TRUE(sh.closeFile(file));
  std::ifstream in(sh.root() / "DATA.KDX", std::ios::binary);
  // Offsets 0-7 are untouched, which also shows that ReadWrite opens without truncating. Neither
  // refused write left a byte.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "01234567xx");
}

TEST_F(ScriptedFaults, AFullDiskTakesWhatFitsThenRefuses) {
  host::FileHandle file = sh.openFile("DATA.KDX", host::FileMode::ReadWrite);
  // This limit counts bytes, not calls: "ab" leaves room for 1, so "cd" is a short write of just
  // 'c', and only a write with no room at all returns -1.
  sh.setDiskRoomForWrites(3);
  EXPECT_EQ(sh.writeFile(file, "ab", 2), 2);
  EXPECT_EQ(sh.writeFile(file, "cd", 2), 1);
  EXPECT_EQ(sh.writeFile(file, "ef", 2), -1);
  sh.setDiskRoomForWrites(-1);
  // The position stands at 3 after the three bytes that fitted, so "gh" covers offsets 3 and 4 and
  // the digits from 5 on remain.
  EXPECT_EQ(sh.writeFile(file, "gh", 2), 2);
  EXPECT_TRUE(sh.closeFile(file));
  std::ifstream in(sh.root() / "DATA.KDX", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "abcgh56789");
}

TEST_F(ScriptedFaults, FlushAndRenameBudgets) {
  host::FileHandle file = sh.openFile("DATA.KDX", host::FileMode::ReadWrite);
  sh.failFlushAfter(1);
  EXPECT_TRUE(sh.flushFile(file));
  EXPECT_FALSE(sh.flushFile(file));
  EXPECT_TRUE(sh.closeFile(file));
  sh.failRenameAfter(0);
  // A refused rename must leave the file under its old name, so that the caller can try again, as
  // happens below.
  EXPECT_FALSE(sh.renameFile("DATA.KDX", "MOVED.KDX"));
  EXPECT_TRUE(sh.fileExists("DATA.KDX"));
  sh.failRenameAfter(-1);
  EXPECT_TRUE(sh.renameFile("DATA.KDX", "MOVED.KDX"));
  EXPECT_FALSE(sh.fileExists("DATA.KDX"));
  EXPECT_TRUE(sh.fileExists("MOVED.KDX"));
  const host::LocalTime t{2001, 2, 3, 4, 5, 6};
  sh.setLocalTime(t);
  EXPECT_EQ(sh.localTime().year, 2001);
  EXPECT_EQ(sh.localTime().second, 6);
}

TEST_F(ScriptedFaults, AllocationBudgetRefusesLaterBlocks) {
  // The budget counts blocks, whatever their size: the first takes 1 MiB and the 16 bytes after it
  // are refused.
  sh.failAllocationsAfter(1);
  void* block = sh.allocate(1 << 20);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(sh.allocate(16), nullptr);
  sh.release(block);
  sh.release(nullptr);
  sh.failAllocationsAfter(-1);
  // A request for zero bytes still gives a non-null pointer that has to be released, so null can
  // only mean refusal.
  block = sh.allocate(0);
  EXPECT_NE(block, nullptr);
  sh.release(block);
}

TEST_F(ScriptedFaults, DisksReportWhatTheTestSet) {
  EXPECT_EQ(sh.currentDrive(), 3);
  EXPECT_EQ(sh.driveType(3), host::DriveType::Fixed);
  EXPECT_EQ(sh.driveType(1), host::DriveType::NoRoot);
  // The drive number is the index into this list, counted from 0, so drive 1 is the removable one.
  sh.setDriveTypes({host::DriveType::Fixed, host::DriveType::Removable});
  EXPECT_EQ(sh.driveType(1), host::DriveType::Removable);
  // This is 24 GiB, which would come back as 0 if it passed through 32 bits.
  sh.setFreeBytes(uint64_t{6} << 32);
  EXPECT_EQ(sh.freeBytes(0), uint64_t{6} << 32);
}

TEST(ScriptedHostFolder, TemporaryRootGoesWithTheHost) {
  // The path is kept outside the block so that it can still be checked once the host is destroyed.
  std::filesystem::path root;
  {
    host::ScriptedHost sh;
    root = sh.root();
    EXPECT_TRUE(std::filesystem::is_directory(root));
    std::ofstream(root / "x") << "x";
    sh.openFile("X", host::FileMode::Read);  // left open on purpose
  }
  EXPECT_FALSE(std::filesystem::exists(root));
}

TEST(ScriptedHostWindow, OuterSizeIsClientPlusFrameCaptionAndMenu) {
  host::ScriptedHost sh;
  ASSERT_TRUE(sh.createMainWindow("title"));
  EXPECT_TRUE(sh.mainWindowExists());
  // The frame counts on both sides; the caption and the menu bar add to the height alone.
  const int extraW = 2 * host::ScriptedHost::kFrame;
  const int extraH = 2 * host::ScriptedHost::kFrame + sh.captionHeight() + sh.menuBarHeight();
  sh.resizeWindow(800, 600);
  int w = 0, h = 0;
  sh.clientSize(w, h);
  EXPECT_EQ(w, 800 - extraW);
  EXPECT_EQ(h, 600 - extraH);
  // The fitting loop: add what is missing and try again; it settles on the second try.
  sh.resizeWindow(800 + (800 - w), 600 + (600 - h));
  // The first try gave w = 800 - extraW, so the second asked for 800 + extraW and the client width
  // comes out at exactly 800. Height works the same way.
  sh.clientSize(w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  int x, y, ow, oh;
  // Moving must keep the size, so the outer width and height are checked after it.
  sh.moveWindow(12, 34);
  sh.windowRect(x, y, ow, oh);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);
  EXPECT_EQ(ow, 800 + extraW);
  EXPECT_EQ(oh, 600 + extraH);
}

TEST(ScriptedHostWindow, PresentCopiesTheVisibleRowsOfABottomUpSurface) {
  host::ScriptedHost sh;
  sh.createMainWindow("t");
  sh.resizeWindow(16 + 2 * host::ScriptedHost::kFrame,
                  8 + 2 * host::ScriptedHost::kFrame + sh.captionHeight() + sh.menuBarHeight());
  // A 20 x 10 surface stored bottom-up: visible row y is memory row 9 - y.
  const int sw = 20, shh = 10;
  // Each byte is y * 16 + x, at most 9 * 16 + 19 = 163. Within the 16 columns the window shows,
  // the upper half of the byte is the row and the lower half the column.
  std::vector<uint8_t> bits(sw * shh);
  for (int y = 0; y < shh; ++y)
    for (int x = 0; x < sw; ++x) bits[(shh - 1 - y) * sw + x] = static_cast<uint8_t>(y * 16 + x);
  host::Rgb palette[256];
  for (int i = 0; i < 256; ++i) {
    palette[i] = {static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i)};
  }
  // The top visible row is the last in memory, at offset 180. The stride of -20 passed to present
  // then steps back one row at a time.
  const uint8_t* top = bits.data() + (shh - 1) * sw;
  // The area starts at 2, 1 and is 100 x 3, so after the cut columns 2 to 15 and rows 1 to 3 are
  // copied.
  sh.present(top, -sw, sw, shh, palette, 2, 1, 100, 3);  // wider than the window: cut
  EXPECT_EQ(sh.frameWidth(), 16);
  EXPECT_EQ(sh.frameHeight(), 8);
  EXPECT_EQ(sh.presentCount(), 1);
  EXPECT_EQ(sh.framePixel(2, 1), 1 * 16 + 2);
  EXPECT_EQ(sh.framePixel(15, 3), 3 * 16 + 15);
  EXPECT_EQ(sh.framePixel(1, 1), 0);  // left of the area
  EXPECT_EQ(sh.framePixel(2, 4), 0);  // below it
  EXPECT_EQ(sh.framePixel(16, 1), 0);  // outside the window
  // Index 18 goes through the palette given to present: red 18, blue 237.
  EXPECT_EQ(sh.frameColour(2, 1).r, 18);
  EXPECT_EQ(sh.frameColour(2, 1).b, 255 - 18);

  const auto png = sh.root() / "frame.png";
  ASSERT_TRUE(sh.savePng(png));
  std::ifstream in(png, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  // A PNG has an 8-byte signature, a 25-byte IHDR chunk (length, type, 13 data bytes, checksum)
  // and a 12-byte empty IEND, so anything beyond that is image data.
  ASSERT_GT(bytes.size(), 8u + 25 + 12);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // The chunk type follows the signature and the 4-byte chunk length, hence offset 12.
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  // Stored deflate: the file holds every RGB byte plus a filter byte per row.
  EXPECT_GT(bytes.size(), 8u * (1 + 16 * 3));
}

TEST(ScriptedHostDisplay, ReportsAPaletteDisplayWithTwentyStaticColours) {
  host::ScriptedHost sh;
  const host::DisplayInfo info = sh.displayInfo();
  EXPECT_EQ(info.bitsPerPixel, 8);
  EXPECT_TRUE(info.paletteDevice);
  EXPECT_EQ(info.systemColourCount, 20);
  EXPECT_TRUE(info.win95Family);
  EXPECT_EQ(info.driverVersion, 0x0300);
  host::Rgb colours[256];
  sh.systemPalette(colours);
  EXPECT_EQ(colours[0].r + colours[0].g + colours[0].b, 0);
  EXPECT_EQ(colours[255].r + colours[255].g + colours[255].b, 3 * 255);
  // Windows keeps its twenty static colours as ten at each end of the palette, so 249 belongs to
  // the upper ten, 246 to 255.
  EXPECT_EQ(colours[249].r, 255);  // red
  EXPECT_EQ(colours[249].g, 0);
}

}  // namespace
