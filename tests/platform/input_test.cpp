// The message pump, key queue, mouse, ticks and the library's main window, driven
// through the scripted host's event queue.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "platform/input.h"
#include "platform/surface.h"
#include "tests/support/platform_test.h"

namespace {

// Feeds scripted events through the library's message pump and checks the state they leave behind.
// Tests queue input on the host with sh(), and iPumpMessage or a call that pumps by itself, such
// as vReadKey, vReadMouse or vWaitSixtieths, turns it into messages for the window procedure. The
// results are read from globals such as gKeyQueue, gMouseButtons and gSurfaces, or from what the
// host presented. The main window has to exist before a surface is registered, and the surface has
// to be registered before its bitmap is created. Time is the host's scripted clock, so waits can
// be checked to the millisecond.
constexpr intptr_t kWindow = 1;
constexpr int kSurfaceW = 768;
constexpr int kSurfaceH = 512;

class InputTest : public zmtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    sh().createMainWindow("test");
    // The result is the index of the new surface, so 0 also says that no earlier registration is
    // left over.
    ASSERT_EQ(iRegisterWindow(kWindow, kSurfaceW, kSurfaceH, true), 0);
    ASSERT_EQ(iCreateSurfaces(), 0);
    // The list is static and outlives the fixture object, so messages noted by an earlier test
    // would otherwise be counted in this one.
    sRecorded.clear();
  }

  // Dispatches everything the host has queued.
  void vPumpAll() {
    while (sh().pendingEvents() > 0) iPumpMessage();
  }

  // Takes only what has already been pumped into the ring. The count is tested before each call,
  // so iWaitKey has a key at hand and does not need to wait for one.
  std::vector<int32_t> vReadAllKeys() {
    std::vector<int32_t> keys;
    while (gKeyQueue.count > 0) keys.push_back(gKeyboard.iWaitKey());
    return keys;
  }

  // A game window procedure that notes every message and hands it on.
  static intptr_t iRecordingProc(intptr_t window, uint32_t message, uintptr_t wparam,
                                 intptr_t lparam) {
    // Noted before the message is handed on, so it is counted even if the library's procedure
    // leaves by an exception.
    sRecorded.push_back(message);
    return iSurfaceWindowProc(window, message, wparam, lparam);
  }
  // The comparison gives 0 or 1, so the sum is the number of times the message was seen, and 0 if
  // it never came.
  static int iCount(uint32_t message) {
    int n = 0;
    for (uint32_t m : sRecorded) n += m == message;
    return n;
  }
  // Static because iRecordingProc is a static function with no fixture object to reach.
  static inline std::vector<uint32_t> sRecorded;
};

// --- Key queue ------------------------------------------------------------------------

TEST_F(InputTest, KeyRingKeepsSixteenKeysInOrderAndLosesTheSeventeenth) {
  // Seventeen letters, A to Q. The ring is full after P, so Q has nowhere to go.
  sh().queueText("ABCDEFGHIJKLMNOPQ");
  vPumpAll();
  EXPECT_EQ(gKeyQueue.count, 16);
  std::vector<int32_t> expected;
  for (char c = 'A'; c <= 'P'; ++c) expected.push_back(c);
  EXPECT_EQ(vReadAllKeys(), expected);
  // A result of 0 means no key. It shows that Q was dropped and did not move in once the ring had
  // room again.
  EXPECT_EQ(gKeyboard.iKeyIfAny(), 0);
}

TEST_F(InputTest, KeyRingKeepsOrderAcrossTheEndOfTheRing) {
  sh().queueText("abcdefghij");
  vPumpAll();
  // Ten keys went in and six come out here, which leaves g, h, i and j at the front.
  for (char c : std::string("abcdef")) EXPECT_EQ(gKeyboard.iKeyIfAny(), c);
  // Four still queued: twelve more fit, wrapping round the ring; the thirteenth not.
  sh().queueText("0123456789XYZ");
  vPumpAll();
  // 4 + 12 = 16 keys fill the ring. Z is the thirteenth new key and is lost, while the older keys
  // stay ahead of the new ones.
  std::vector<int32_t> expected;
  for (char c : std::string("ghij0123456789XY")) expected.push_back(c);
  EXPECT_EQ(vReadAllKeys(), expected);
}

// Function keys share the high byte 0x3B and count up in the low byte from F1 = 0, so F10 gives
// 0x3B00 + 9 = 0x3B09. The cursor and editing keys differ in the high byte and have a low byte of
// 0.
TEST_F(InputTest, FunctionAndCursorKeysGiveBiosStyleCodes) {
  const struct {
    int virtualKey;
    int32_t code;
  } cases[] = {
      {host::VK_F1, 0x3B00},     {host::VK_F2, 0x3B01},    {host::VK_F9, 0x3B08},
      {host::VK_F10, 0x3B09},    {host::VK_PRIOR, 0x4900}, {host::VK_NEXT, 0x5100},
      {host::VK_END, 0x4F00},    {host::VK_HOME, 0x4700},  {host::VK_LEFT, 0x4B00},
      {host::VK_UP, 0x4800},     {host::VK_RIGHT, 0x4D00}, {host::VK_DOWN, 0x5000},
      {host::VK_INSERT, 0x5200}, {host::VK_DELETE, 0x5300},
  };
  for (const auto& c : cases) {
    sh().queueKey(c.virtualKey);
    // There is no pump before this call: iWaitKey takes the key event from the host itself.
    EXPECT_EQ(gKeyboard.iWaitKey(), c.code) << "virtual key " << c.virtualKey;
  }
}

// Only key-down events are queued here, without the character events that queueChar or queueText
// would add. If a key such as Return gave a code on key down as well, one press would arrive
// twice. F11 and F12 have no code either, since the function key codes end at F10.
TEST_F(InputTest, KeysThatArriveAsCharactersQueueNothingOnKeyDown) {
  const int keys[] = {host::VK_RETURN, host::VK_ESCAPE, host::VK_BACK, host::VK_TAB,
                      host::VK_F11,    host::VK_F12,    'A'};
  for (int vk : keys) sh().queueKey(vk);
  vPumpAll();
  EXPECT_EQ(gKeyQueue.count, 0);
}

TEST_F(InputTest, DoubleByteCharactersArriveAsTwoKeys) {
  const std::string kanji = zmtest::sj("漢");
  ASSERT_EQ(kanji.size(), 2u);
  sh().queueText(kanji);
  sh().queueChar('\r');
  vPumpAll();
  // A plain char may be signed, so each byte goes through uint8_t first. Without that, a byte of
  // 0x80 or more would become a negative number and not match the queued key.
  EXPECT_EQ(vReadAllKeys(), (std::vector<int32_t>{static_cast<uint8_t>(kanji[0]),
                                                  static_cast<uint8_t>(kanji[1]), '\r'}));
}

TEST_F(InputTest, FlushKindOneEmptiesTheKeyQueueIncludingKeysStillInTheEventQueue) {
  sh().queueText("abc");
  // One pump moves only the 'a' into the ring. The 'b' and 'c' stay in the host's queue, so the
  // flush has to clear both places.
  iPumpMessage();
  ASSERT_EQ(gKeyQueue.count, 1);
  vFlushInput(1);
  EXPECT_EQ(gKeyQueue.count, 0);
  EXPECT_EQ(sh().pendingEvents(), 0u);
}

// The flush goes through the whole event queue. Clicks are kept from the window procedure, but
// each one still updates gMouseButtons, while movement and characters are handled as usual.
TEST_F(InputTest, FlushKindTwoDropsClicksButFollowsTheButtonsAndKeepsTyping) {
  gWindowProc = iRecordingProc;
  sh().queueMouseMove(10, 10);
  sh().queueMouseDown(10, 10);
  sh().queueMouseUp(10, 10);
  sh().queueMouseDown(20, 20, true);
  sh().queueText("ok");
  vFlushInput(2);
  EXPECT_EQ(sh().pendingEvents(), 0u);
  EXPECT_EQ(iCount(MSG_LEFT_DOWN) + iCount(MSG_LEFT_UP) + iCount(MSG_RIGHT_DOWN), 0);
  EXPECT_EQ(iCount(MSG_MOUSE_MOVE), 1);
  // Bit 1 is the left button and bit 2 the right. Left went down and up again, which leaves 0, and
  // the right press adds 2.
  EXPECT_EQ(gMouseButtons, 2);  // the right button is still held
  EXPECT_EQ(vReadAllKeys(), (std::vector<int32_t>{'o', 'k'}));
}

TEST_F(InputTest, FlushOfOtherKindsTouchesNothing) {
  sh().queueText("x");
  vFlushInput(0);
  vFlushInput(3);
  // The character is still in the host's queue, so these kinds do not even pump.
  EXPECT_EQ(sh().pendingEvents(), 1u);
}

// --- Mouse --------------------------------------------------------------------------------

TEST_F(InputTest, PointerOutsideTheSurfaceIsLimitedAndReleasesTheButtons) {
  // The last pixel, 767 by 511, still counts as inside; 768 is the first column outside. Each axis
  // is limited by itself, so {-3, 40} becomes {0, 40}, but leaving on one axis is enough to
  // release both buttons.
  const struct {
    int x, y;
    int32_t wantX, wantY;
    bool released;
  } cases[] = {
      {100, 200, 100, 200, false},
      {kSurfaceW - 1, kSurfaceH - 1, kSurfaceW - 1, kSurfaceH - 1, false},
      {kSurfaceW, 5, kSurfaceW - 1, 5, true},
      {-3, 40, 0, 40, true},
      {50, kSurfaceH + 100, 50, kSurfaceH - 1, true},
      {-1, -1, 0, 0, true},
  };
  for (const auto& c : cases) {
    // The inside cases end with both buttons down, so each case starts again from none.
    gMouseButtons = 0;
    sh().queueMouseDown(10, 10);
    sh().queueMouseDown(10, 10, true);
    vPumpAll();
    // Left is 1 and right is 2, so both together give 3.
    ASSERT_EQ(gMouseButtons, 3);
    // Not pumped here: vReadMouseButtons takes this move itself and then sees the pointer outside.
    sh().queueMouseMove(c.x, c.y);
    // Values that no case expects, so a coordinate the call failed to write would show up.
    int32_t x = -99, y = -99;
    bool left = false, right = false;
    vReadMouseButtons(x, y, left, right);
    EXPECT_EQ(x, c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(y, c.wantY) << c.x << "," << c.y;
    EXPECT_EQ(left, !c.released) << c.x << "," << c.y;
    EXPECT_EQ(right, !c.released) << c.x << "," << c.y;
  }
}

TEST_F(InputTest, ReleasedButtonsStayUpWhenThePointerComesBack) {
  sh().queueMouseDown(10, 10);
  // 900 lies beyond the last column, 767. vPumpAll handles this move and the one back before the
  // mouse is read, so the read finds the pointer at 20.
  sh().queueMouseMove(900, 10);
  sh().queueMouseMove(20, 10);
  vPumpAll();
  int32_t x, y, buttons;
  // The pointer is back inside, but the release outside was never seen: only a
  // read while it is outside clears the state.
  EXPECT_EQ(vReadMouse(x, y, buttons), 1);
  sh().queueMouseMove(900, 10);
  // This read takes the move to 900 itself and sees the pointer outside, so the left button is
  // cleared. Coming back does not set it again, because no new press arrives.
  EXPECT_EQ(vReadMouse(x, y, buttons), 0);
  sh().queueMouseMove(20, 10);
  EXPECT_EQ(vReadMouse(x, y, buttons), 0);
  EXPECT_EQ(x, 20);
}

// A press and a release can wait in the queue together. If one read took both, the caller would
// see only the final 0 and miss the click.
TEST_F(InputTest, ReadingTheMouseTakesOneMessage) {
  sh().queueMouseDown(30, 40);
  sh().queueMouseUp(30, 40);
  int32_t x, y, buttons;
  EXPECT_EQ(vReadMouse(x, y, buttons), 1);
  EXPECT_EQ(sh().pendingEvents(), 1u);
  EXPECT_EQ(vReadMouse(x, y, buttons), 0);
}

// --- Time ---------------------------------------------------------------------------------

TEST_F(InputTest, WaitInSixtiethsLastsNTimesFiftyThirdsMilliseconds) {
  // The division is done once for the whole wait and rounds down: 1 gives 16 ms, 2 gives 33 and 3
  // gives 50. Three separate waits of one sixtieth would come to only 48.
  for (int32_t n : {0, 1, 2, 3, 6, 60}) {
    const uint64_t start = sh().milliseconds();
    vWaitSixtieths(n);
    EXPECT_EQ(sh().milliseconds() - start, static_cast<uint64_t>(n * 50 / 3)) << "n = " << n;
  }
  const uint64_t start = sh().milliseconds();
  // A negative count returns at once and leaves the clock where it was.
  vWaitSixtieths(-5);
  EXPECT_EQ(sh().milliseconds(), start);
}

// Notes how long each idle wait may last, and lets time pass as the scripted host does.
class WaitRecordingHost : public host::ScriptedHost {
 public:
  // One entry for each wait, in order. The base class moves the clock by one millisecond a wait,
  // so the number of entries is also the time spent waiting.
  std::vector<uint32_t> asked;
  void waitForEvent(uint32_t maxMs) override {
    asked.push_back(maxMs);
    ScriptedHost::waitForEvent(maxMs);
  }
};

class IdleWaitTest : public zmtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    auto owned = std::make_unique<WaitRecordingHost>();
    // The plain pointer has to be taken before the move, because owned is null afterwards. The
    // installed host keeps ownership and recorder only looks at it.
    recorder = owned.get();
    host::install(std::move(owned));
  }
  WaitRecordingHost* recorder = nullptr;
};

TEST_F(IdleWaitTest, AHostMaySleepUntilTheNextTickButNoLonger) {
  recorder->advance(1234);
  vIdleWait();  // the next tick starts at 1250
  recorder->advance(16);
  vIdleWait();  // 1251: until the tick at 1300
  recorder->advance(48);
  vIdleWait();  // a tick begins now, perhaps not seen yet: look again soon
  // Ticks are 50 ms long. At 1234 the next one is 1250 - 1234 = 16 ms away. That wait moves the
  // clock to 1235, and 16 more make it 1251, which is 49 ms before 1300. The next wait and the 48
  // ms land exactly on 1300, where the answer is 1 and not a full 50.
  EXPECT_EQ(recorder->asked, (std::vector<uint32_t>{16, 49, 1}));
  // The scripted clock still moves one millisecond a wait.
  EXPECT_EQ(recorder->milliseconds(), 1301u);
}

TEST_F(IdleWaitTest, AWaitInSixtiethsLetsTheHostSleepOnlyToItsOwnEnd) {
  recorder->advance(1240);
  vWaitSixtieths(1);  // 16 ms, ending before the tick at 1250 would
  // The wait runs from 1240 to 1240 + 16 = 1256. Each idle wait moves the clock by 1 ms, so the
  // host is asked for 16, then 15, and so on down to 1.
  ASSERT_EQ(recorder->asked.size(), 16u);
  EXPECT_EQ(recorder->asked.front(), 16u);
  EXPECT_EQ(recorder->asked.back(), 1u);
  EXPECT_EQ(recorder->milliseconds(), 1256u);
}

TEST_F(InputTest, WaitInSixtiethsKeepsPaintingAndTakingKeys) {
  // The pixel is written straight into the bitmap without reporting a changed area, so it reaches
  // the window only through the paint event queued below.
  uint8_t* pixel = pPixelAddress(5, 6);
  ASSERT_NE(pixel, nullptr);
  *pixel = 27;
  // The window is uncovered and a key typed while the program waits.
  const uint64_t start = sh().milliseconds();
  // Keeps the paint and the key from being queued twice if the hook runs more than once within the
  // same millisecond.
  bool typed = false;
  sh().setIdleHook([&] {
    if (!typed && sh().milliseconds() - start == 20) {
      typed = true;
      sh().queueEvent({host::EventKind::Paint, 0, 0, 0});
      sh().queueChar('z');
    }
  });
  const int presents = sh().presentCount();
  vWaitSixtieths(3);
  // The hook refers to local variables of this test, so it is removed before they go out of scope.
  sh().setIdleHook(nullptr);
  EXPECT_GE(sh().milliseconds() - start, 50u);
  EXPECT_EQ(sh().presentCount(), presents + 1);
  EXPECT_EQ(sh().framePixel(5, 6), 27);
  EXPECT_EQ(gKeyboard.iKeyIfAny(), 'z');
}

TEST_F(InputTest, TicksFollowTheSixtyFourBitClockAndCompareAcrossTheWrap) {
  // Past 49.7 days the 32-bit millisecond count would have wrapped to a small number.
  sh().advance(5'000'000'000ull);
  // 5,000,000,000 ms at 50 ms a tick. The millisecond count is already above 2^32 = 4,294,967,296,
  // so this result needs the full 64-bit clock.
  EXPECT_EQ(iTickCount(), 100'000'000);

  // The tick count itself wraps after 2^32 ticks; differences stay right across it.
  sh().advance(0x7FFFFFFFull * 50 - 5'000'000'000ull);
  const int32_t before = iTickCount();
  // The largest int32_t value. One more tick turns the count negative, which is why a plain
  // comparison of the two counts gives the wrong order.
  EXPECT_EQ(before, 0x7FFFFFFF);
  sh().advance(50);
  const int32_t after = iTickCount();
  EXPECT_LT(after, before);
  EXPECT_EQ(iTicksSince(after, before), 1);
  EXPECT_EQ(iTicksSince(before, after), -1);
}

TEST_F(InputTest, ReadKeyWaitsForAKeyAndLetsTimePass) {
  const uint64_t start = sh().milliseconds();
  sh().setIdleHook([&] {
    // The key is queued once, at 30 ms. vReadKey has to return without another wait, or the
    // elapsed time checked below would be longer.
    if (sh().milliseconds() - start == 30 && gKeyQueue.count == 0) sh().queueKey(host::VK_F10);
  });
  // Starts at -1 so that the 0 expected below must have been written by vReadKey.
  int32_t code = 0, extra = -1;
  vReadKey(code, extra);
  sh().setIdleHook(nullptr);
  EXPECT_EQ(code, KEY_F10);
  EXPECT_EQ(extra, 0);
  EXPECT_EQ(sh().milliseconds() - start, 30u);
}

// --- Window procedure ---------------------------------------------------------------------

int gCloseCalls = 0;
// Plays a close handler that asks for confirmation. It pumps until the queue is empty, so a close
// request queued behind the first one is handled while this function is still running.
void vCloseThatPumps() {
  ++gCloseCalls;
  // The confirmation runs a modal loop, which meets the second close request.
  while (host::scripted().pendingEvents() > 0) iPumpMessage();
}

TEST_F(InputTest, CloseHandlerIsNotEnteredAgainWhileItRuns) {
  gCloseCalls = 0;
  vSetCloseHandler(vCloseThatPumps);
  sh().queueClose();
  sh().queueClose();
  vPumpAll();
  // The second request was taken from the queue inside the handler and dropped, not saved for
  // later. The window stays, because a handler that returns has not ended the program.
  EXPECT_EQ(gCloseCalls, 1);
  EXPECT_TRUE(sh().mainWindowExists());
  // Once it has returned, the next request reaches it again.
  sh().queueClose();
  vPumpAll();
  EXPECT_EQ(gCloseCalls, 2);
}

void vCloseThatExits() {
  // A confirmation answered yes, deep inside a wait.
  vExitProgram(7);
}

// vReadKey pumps, the close request calls the handler, and vExitProgram throws MProgramExit from
// there. The exception passes through the pump and the wait up to this test, after the window has
// been destroyed and its bitmap freed.
TEST_F(InputTest, ExitFromInsideANestedWaitUnwindsToTheCaller) {
  gWindowProc = iRecordingProc;
  vSetCloseHandler(vCloseThatExits);
  sh().queueClose();
  try {
    int32_t code, extra;
    vReadKey(code, extra);
    FAIL() << "vReadKey returned";
  } catch (const MProgramExit& e) {
    EXPECT_EQ(e.code, 7);
  }
  EXPECT_TRUE(bExiting());
  EXPECT_FALSE(sh().mainWindowExists());
  EXPECT_EQ(iCount(MSG_DESTROY), 1);
  EXPECT_EQ(gSurfaces[0].bits, nullptr);  // freed by the destruction
  // Anything that pumps afterwards leaves as well, with the same code.
  try {
    iPumpMessage();
    FAIL() << "pumping after the exit returned";
  } catch (const MProgramExit& e) {
    EXPECT_EQ(e.code, 7);
  }
}

TEST_F(InputTest, ExitWorksOnce) {
  gWindowProc = iRecordingProc;
  EXPECT_THROW(vExitProgram(2), MProgramExit);
  try {
    vExitProgram(5);
  } catch (const MProgramExit& e) {
    // The code of the first exit stays; the later 5 does not replace it, and the window is not
    // destroyed a second time.
    EXPECT_EQ(e.code, 2);
  }
  EXPECT_EQ(iCount(MSG_DESTROY), 1);
}

TEST_F(InputTest, DestroyedWindowEndsTheNextPump) {
  // Sent straight to the library's procedure, without vExitProgram. The message alone frees the
  // bitmap and makes the next pump leave.
  iSurfaceWindowProc(kWindow, MSG_DESTROY, 0, 0);
  EXPECT_EQ(gSurfaces[0].bits, nullptr);
  EXPECT_THROW(iPumpMessage(), MProgramExit);
}

TEST_F(InputTest, QuitFromTheHostEndsTheProgramWithItsCode) {
  // The first value after the kind is the exit code.
  sh().queueEvent({host::EventKind::Quit, 4, 0, 0});
  try {
    iPumpMessage();
    FAIL() << "quit was ignored";
  } catch (const MProgramExit& e) {
    EXPECT_EQ(e.code, 4);
  }
  EXPECT_FALSE(sh().mainWindowExists());
}

std::vector<bool> gActivations;
void vNoteActivation(bool active) { gActivations.push_back(active); }

TEST_F(InputTest, ActivationReachesTheHandler) {
  // A global, because the handler is a plain function, so entries from an earlier run have to be
  // cleared.
  gActivations.clear();
  sh().queueEvent({host::EventKind::Activate, 0, 0, 0});  // no handler yet: nothing
  vPumpAll();
  vSetActivationHandler(vNoteActivation);
  sh().queueEvent({host::EventKind::Deactivate, 0, 0, 0});
  sh().queueEvent({host::EventKind::Activate, 0, 0, 0});
  vPumpAll();
  EXPECT_EQ(gActivations, (std::vector<bool>{false, true}));
}

TEST_F(InputTest, GainingTheFocusRepaintsOnceTheQueueIsEmpty) {
  gWindowProc = iRecordingProc;
  sh().queueEvent({host::EventKind::FocusGained, 0, 0, 0});
  sh().queueChar('a');
  // These two pumps take the focus event and the character. The paint comes only from the third,
  // when nothing else is waiting, so several reasons to repaint can end in one.
  iPumpMessage();
  iPumpMessage();
  EXPECT_EQ(iCount(MSG_PAINT), 0);
  const int presents = sh().presentCount();
  iPumpMessage();
  EXPECT_EQ(iCount(MSG_PAINT), 1);
  EXPECT_EQ(sh().presentCount(), presents + 1);
  EXPECT_EQ(iPumpMessage(), 0);  // painted: nothing left
  EXPECT_EQ(iCount(MSG_PAINT), 1);
}

TEST_F(InputTest, MenuCommandsReachTheGameProcedure) {
  // Static so that the lambda can use it without a capture.
  static uintptr_t command = 0;
  gWindowProc = [](intptr_t window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (message == MSG_COMMAND) {
      command = wparam;
      return intptr_t{42};
    }
    return iSurfaceWindowProc(window, message, wparam, lparam);
  };
  sh().queueEvent({host::EventKind::MenuCommand, 2101, 0, 0});
  // The value returned by the window procedure comes back through iPumpMessage. An empty queue
  // gives 0, as the last call shows.
  EXPECT_EQ(iPumpMessage(), 42);
  EXPECT_EQ(command, 2101u);
  EXPECT_EQ(iPumpMessage(), 0);
}

// --- Main window ----------------------------------------------------------------------

TEST_F(InputTest, WorkAreaLeavesRoomForCaptionAndMenu) {
  sh().setWorkArea(1000, 700);
  int32_t w = 0, h = 0;
  vGetWorkArea(w, h);
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 700 - sh().captionHeight() - sh().menuBarHeight());
  // When the host cannot report a work area, the full screen size takes its place, with the same
  // caption and menu heights taken off.
  sh().setWorkAreaReadable(false);
  int sw = 0, shh = 0;
  sh().screenSize(sw, shh);
  vGetWorkArea(w, h);
  EXPECT_EQ(w, sw);
  EXPECT_EQ(h, shh - sh().captionHeight() - sh().menuBarHeight());
}

TEST_F(InputTest, FittingGivesTheWantedClientAreaAndPlacesTheWindow) {
  sh().setWorkArea(1000, 700);
  // With FIT_KEEP_INSIDE a window at 900 would pass the right edge at 1000, so it is moved back
  // until its outer edge touches it; one at 10, 20 already fits and stays. Without flags the
  // window keeps its place even if it runs off the work area.
  const struct {
    int32_t flags;
    int startX, startY;
    bool centred;
    bool keptInside;
  } cases[] = {
      {FIT_CENTRE, 300, 300, true, false},
      {FIT_KEEP_INSIDE, 900, 650, false, true},
      {FIT_KEEP_INSIDE, 10, 20, false, false},
      {0, 900, 650, false, false},
  };
  for (const auto& c : cases) {
    // The fitting in the case before may have moved the window, so each case sets its own start.
    sh().moveWindow(c.startX, c.startY);
    vFitWindow(640, 400, c.flags);
    int cw = 0, ch = 0, x = 0, y = 0, ww = 0, wh = 0;
    sh().clientSize(cw, ch);
    sh().windowRect(x, y, ww, wh);
    EXPECT_EQ(cw, 640) << "flags " << c.flags;
    EXPECT_EQ(ch, 400) << "flags " << c.flags;
    if (c.centred) {
      EXPECT_EQ(x, (1000 - ww) / 2);
      EXPECT_EQ(y, (700 - wh) / 2);
    } else if (c.keptInside) {
      EXPECT_EQ(x, 1000 - ww);
      EXPECT_EQ(y, 700 - wh);
    } else {
      EXPECT_EQ(x, c.startX) << "flags " << c.flags;
      EXPECT_EQ(y, c.startY) << "flags " << c.flags;
    }
  }
}

TEST_F(InputTest, FittingIsLimitedToTheSurface) {
  vFitWindow(kSurfaceW + 200, kSurfaceH + 100, FIT_CENTRE);
  int cw = 0, ch = 0;
  sh().clientSize(cw, ch);
  // The outer size starts from the surface size and is corrected towards the wanted
  // client size.
  EXPECT_EQ(cw, kSurfaceW + 200);
  EXPECT_EQ(ch, kSurfaceH + 100);
}

TEST_F(InputTest, RestoringRepeatsTheLastFitting) {
  vFitWindow(640, 400, FIT_CENTRE);
  sh().queueEvent({host::EventKind::Minimise, 0, 0, 0});
  vPumpAll();
  EXPECT_TRUE(bMinimised());
  // While minimised a fitting is only remembered.
  sh().resizeWindow(100, 100);
  // Replaces the remembered 640 by 400. The window was set to 100 by 100 just before, so a size of
  // 700 now would mean the fitting had been applied too early.
  vFitWindow(700, 450, FIT_CENTRE);
  int cw = 0, ch = 0;
  sh().clientSize(cw, ch);
  EXPECT_NE(cw, 700);
  sh().queueEvent({host::EventKind::Restore, 0, 0, 0});
  vPumpAll();
  EXPECT_FALSE(bMinimised());
  sh().clientSize(cw, ch);
  EXPECT_EQ(cw, 700);
  EXPECT_EQ(ch, 450);
}

}  // namespace
