// The waits between windows (message pauses by speed, clicks and keys ending them),
// the ring of temporary texts, the wrapping of Shift-JIS text into fixed-width
// lines, and the month-stable random draws.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/util.h"
#include "tests/ui/dialogs_fixture.h"

namespace zmtest {
namespace {

// Runs the blocking waits on a scripted clock, with clicks and keys queued in advance or set off
// at a given tick, and checks how long each lasts, what it returns and what input it leaves
// behind. The later tests cover text and number helpers that need no waiting: temporary buffers,
// message wrapping and the draws computed from year, month and counter. FakeDialogGame holds the
// speed, calendar and counter as shared static values, which the tests change between calls.
class WaitTest : public DialogTest {};

// --- Message pauses -----------------------------------------------------------------------

TEST_F(WaitTest, AMessagePauseLastsByTheSpeedSetting) {
  struct Case {
    int32_t speed;
    int32_t units;
    // One unit is 48 ticks at normal speed, 12 at fast and 72 at slow, so two units at slow give
    // 144. An unlisted speed such as 7 counts 48 as well.
    int32_t ticks;
  } cases[] = {
      {MESSAGE_SPEED_NORMAL, 2, 96}, {MESSAGE_SPEED_FAST, 2, 24}, {MESSAGE_SPEED_SLOW, 2, 144},
      {MESSAGE_SPEED_NORMAL, 1, 48}, {MESSAGE_SPEED_SLOW, 0, 0},  {7, 2, 96},  // unknown: normal
  };
  for (const Case& c : cases) {
    FakeDialogGame::speed = c.speed;
    int32_t ended = -1;
    EXPECT_EQ(iTicksTaken([&] { ended = iPauseBySpeed(c.units, false); }), c.ticks)
        << "speed " << c.speed << ", " << c.units << " units";
    // 0 means that the time ran out; input ending the pause gives 1.
    EXPECT_EQ(ended, 0);
  }
}

// A pause whose clock leaps to each tick ends where one that looks every millisecond
// ends, with the same answer: the idle hook, even one that does nothing, makes the
// scripted host let one millisecond pass per wait.
TEST_F(WaitTest, AQuietPauseEndsWhereOnePolledEveryMillisecondEnds) {
  struct Outcome {
    int32_t ended = -1;
    uint64_t ms = 0;
    int32_t keys = 0;
  };
  enum Input { kNothing, kHeldClick, kLateKey };
  auto run = [this](Input input, bool pause, bool polling) {
    // Brings every run to the same place within a 50 ms tick, 37 ms in, so that the two runs can
    // be compared to the millisecond. At 1234 ms the remainder is 34, the advance is 1053 and the
    // run starts at 2287.
    sh().advance(1000 + 50 - sh().milliseconds() % 50 + 37);
    // The holds below count from an event taken now.
    sh().queueMouseMove(1, 1);
    iPumpMessage();
    if (input == kHeldClick) {
      // The move puts the pointer at the click's place first. Neither 1630 nor the 1777 of the
      // late key is a whole number of ticks, so a clock that only stops at ticks would miss the
      // exact moment.
      sh().queueEventAfter({host::EventKind::MouseMove, 0, 700, 500}, 1630);
      vQueueHeldClick(MPoint(700, 500), 410);
    } else if (input == kLateKey) {
      sh().queueEventAfter({host::EventKind::Char, 'q', 0, 0}, 1777);
    }
    if (polling) sh().setIdleHook([] {});
    const uint64_t start = sh().milliseconds();
    Outcome o;
    // 60 ticks are 3000 ms, so the late input arrives while this wait is still running.
    o.ended = pause ? iPauseBySpeed(2, false) : iWaitTicks(60, false);
    o.ms = sh().milliseconds() - start;
    // Read before the cleaning up below, which empties the queue.
    o.keys = gKeyQueue.count;
    // From here on the run clears its traces: hook, typed keys, held button and undelivered
    // events. Anything left over would end or shorten the next run.
    sh().setIdleHook(nullptr);
    vFlushKeys();
    vWaitButtonsUp();
    while (sh().pendingEvents() > 0) iPumpMessage();
    return o;
  };
  for (Input input : {kNothing, kHeldClick, kLateKey}) {
    for (bool pause : {true, false}) {
      const Outcome leaping = run(input, pause, false);
      const Outcome polling = run(input, pause, true);
      EXPECT_EQ(leaping.ended, polling.ended) << "input " << input << (pause ? ", pause" : ", ticks");
      EXPECT_EQ(leaping.ms, polling.ms) << "input " << input << (pause ? ", pause" : ", ticks");
      EXPECT_EQ(leaping.keys, polling.keys) << "input " << input << (pause ? ", pause" : ", ticks");
      // Only the pause is ended by input; iWaitTicks answers 0 even when a click or a key arrives.
      EXPECT_EQ(leaping.ended, pause && input != kNothing ? 1 : 0) << "input " << input;
    }
  }
}

TEST_F(WaitTest, ALivePauseLetsTheWindowsHaveTheirTicks) {
  struct TickCounter : LogWindow {
    using LogWindow::LogWindow;
    int32_t iOnIdle(MEvent& event) override {
      if (event.type == EVENT_TICK) ++idleTicks;
      // The base handler still runs, so counting does not change how the window behaves.
      return LogWindow::iOnIdle(event);
    }
    int32_t idleTicks = 0;
  } counter(MRect(96, 64, 200, 100), 0x1101);
  counter.vOpen();
  FakeDialogGame::speed = MESSAGE_SPEED_FAST;
  const int32_t ticks = iTicksTaken([] { iPauseBySpeed(2, true); });
  // The live pause counts events: 24 ticks in a row have only 23 intervals between them, so the
  // clock may move by 23.
  EXPECT_GE(ticks, 23);
  EXPECT_LE(ticks, 24);
  EXPECT_EQ(counter.idleTicks, 24) << "one step is one event, here a tick";
}

TEST_F(WaitTest, AClickEndsThePauseOnlyOnceTheButtonIsUp) {
  // The button stays down for 400 ms, which is 8 ticks of 50 ms. A pause that ended at the press
  // would return at about tick 10.
  vAtTick(10, [this] { vQueueHeldClick(MPoint(700, 500), 400); });
  int32_t ended = 0;
  const int32_t ticks = iTicksTaken([&] { ended = iPauseBySpeed(2, false); });
  EXPECT_EQ(ended, 1);
  EXPECT_GE(ticks, 10 + 8) << "the 400 ms hold is waited out";
  // Far less than the full 96, so the click did cut the pause short.
  EXPECT_LT(ticks, 96);
  EXPECT_EQ(gMouseButtons, 0);
  EXPECT_EQ(gKeyQueue.count, 0);
}

TEST_F(WaitTest, AKeyEndsThePauseAndLeavesTheQueueEmpty) {
  sh().queueChar('x');  // typed before the pause: dropped, it does not end it
  // The first character ends the pause; the second must be thrown away with it.
  vAtTick(30, [this] { sh().queueText("ab"); });
  int32_t ended = 0;
  const int32_t ticks = iTicksTaken([&] { ended = iPauseBySpeed(2, false); });
  EXPECT_EQ(ended, 1);
  // The lower bound shows that the early x did not count, the upper one that the pause did not run
  // its full time.
  EXPECT_GE(ticks, 30);
  EXPECT_LT(ticks, 40);
  EXPECT_FALSE(bKeyPending());
}

TEST_F(WaitTest, WaitingForTicksOrInput) {
  // The argument counts pairs of ticks, so 5 lasts 10. False means that no input came.
  EXPECT_EQ(iTicksTaken([] { EXPECT_FALSE(bWaitTicksOrInput(5, false)); }), 10);
  vAtTick(3, [this] { sh().queueChar('q'); });
  EXPECT_LE(iTicksTaken([] { EXPECT_TRUE(bWaitTicksOrInput(5, false)); }), 4);
  // A wait of 0 still lasts until the next tick; from 1 upwards the argument is the number of
  // ticks.
  EXPECT_EQ(iTicksTaken([] { iWaitTicks(0, false); }), 1);
  EXPECT_EQ(iTicksTaken([] { iWaitTicks(7, false); }), 7);
}

TEST_F(WaitTest, EscapeOrAClickEndTheWaitAndOtherKeysAreDropped) {
  // The a and b before Escape are passed over, and the c behind it is discarded when the wait
  // ends.
  sh().queueText("ab");
  sh().queueChar(27);
  sh().queueChar('c');
  EXPECT_EQ(iWaitEscOrClick(), 27);
  EXPECT_FALSE(bKeyPending());

  vQueueHeldClick(MPoint(10, 10), 100);
  // A click gives 0, which tells it from the 27 of Escape.
  EXPECT_EQ(iWaitEscOrClick(), 0);
  EXPECT_EQ(gMouseButtons, 0) << "a click counts once it is complete";
}

TEST_F(WaitTest, AKeyOrAClickIsReportedAndTheQueueEmptied) {
  sh().queueText("kz");
  // The first key typed is the answer; the z behind it is dropped.
  EXPECT_EQ(iWaitKeyOrClick(), 'k');
  EXPECT_FALSE(bKeyPending());
  vQueueHeldClick(MPoint(10, 10), 100);
  sh().queueChar('z');
  // The click was queued ahead of the z, so it decides the answer and the z is dropped.
  EXPECT_EQ(iWaitKeyOrClickAndRelease(), 0);
  EXPECT_EQ(gMouseButtons, 0);
  EXPECT_FALSE(bKeyPending());
}

// --- Temporary texts ------------------------------------------------------------------------

TEST_F(WaitTest, TheEleventhTemporaryTextReusesTheFirstBuffer) {
  std::vector<char*> seen;
  for (int32_t i = 0; i < 10; ++i) seen.push_back(sNextTempString());
  for (int32_t i = 0; i < 10; ++i) {
    // All ten buffers must differ, so that ten texts can be in use at once.
    for (int32_t j = i + 1; j < 10; ++j) EXPECT_NE(seen[i], seen[j]);
  }
  // A text therefore lasts through nine further requests; the tenth hands its buffer out again.
  EXPECT_EQ(sNextTempString(), seen[0]);
  EXPECT_EQ(sNextTempString(), seen[1]);
}

// --- Wrapping -----------------------------------------------------------------------------------

TEST_F(WaitTest, WrappingKeepsDoubleByteCharactersWholeAndMarksAtTheLineEnd) {
  struct Case {
    // The literals holding \x1B are split because a hex escape takes in every hex digit that
    // follows, so an unsplit C5 would become part of the number. The wrapper drops ESC, C and the
    // digit as one escape, and ESC with M as another.
    const char* text;
    // The width counts bytes, two for each kana: at 5 a line holds two kana, or abc and one kana.
    // A closing mark at the break may exceed it, so ああ。 takes 6.
    int32_t width;
    const char* wrapped;
    // Counts the lines written, so an empty text still counts as one.
    int32_t lines;
  } cases[] = {
      {"", 25, "", 1},
      {"ああああ", 5, "ああ\nああ", 2},
      {"ああ。あ", 5, "ああ。\nあ", 2},      // 。 never begins a line
      {"ああ」、あ", 5, "ああ」\n、あ", 2},  // only the mark at the break stays behind
      {"abcあd", 5, "abcあ\nd", 2},
      {"abcdあ", 5, "abcd\nあ", 2},        // half a character never fits
      {"ab\ncd", 3, "ab\ncd", 2},
      {"abcdef", 3, "abc\ndef", 2},
      {"ab\x1B" "C5cd\x1B" "Mz", 36, "abcdz", 1},  // escapes are left out
      {"ああ", 1, "あ\nあ", 2},           // a width too small still makes progress
      {"a", 0, "a", 1},
  };
  for (const Case& c : cases) {
    const std::string source = sj(c.text);
    char out[64] = {};
    EXPECT_EQ(iWrapMessageText(source.c_str(), out, c.width, sizeof out), c.lines) << c.text;
    EXPECT_EQ(sUtf8(out), c.wrapped) << c.text << " at width " << c.width;
  }
}

TEST_F(WaitTest, WrappingStopsAtTheDestinationsEndAndAtACutCharacter) {
  const std::string kana = sj("あいうえお");
  // Six bytes are reserved but only 5 are announced, so the last x shows whether the wrapper
  // writes past its limit. The five kana are 10 bytes and must be cut after 4 to leave room for
  // the zero.
  char small[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  iWrapMessageText(kana.c_str(), small, 36, 5);
  EXPECT_EQ(sUtf8(small), "あい") << "two characters and the zero fit in five bytes";
  EXPECT_EQ(small[5], 'x');

  // 0x82 begins a double-byte character, but the terminator follows. The half character is
  // dropped; taking the zero as its second byte would carry the reading past the end of the text.
  const char cut[] = {'a', '\x82', '\0'};
  char out[8] = {};
  EXPECT_EQ(iWrapMessageText(cut, out, 25, sizeof out), 1);
  EXPECT_STREQ(out, "a");
  // The same for an escape whose letter is missing.
  const char escapeAtEnd[] = {'a', '\x1B', '\0'};
  EXPECT_EQ(iWrapMessageText(escapeAtEnd, out, 25, sizeof out), 1);
  EXPECT_STREQ(out, "a");
}

// --- Month-stable draws -----------------------------------------------------------------------

uint32_t iStep(uint32_t seed) { return ((seed * 1103515245u + 12345u) >> 16) & 0x7FFF; }

TEST_F(WaitTest, TheDrawsComeFromTheCalendarTheCounterAndTheTerms) {
  struct Case {
    int32_t year, month, counter, n, a, b;
  } cases[] = {
      {1560, 5, 777, 1000, 3, 4},
      {1582, 12, 32767, 7, 12, 0},
      {1999, 1, 1, 100, -1, 5},  // terms wrap as unsigned numbers
  };
  for (const Case& c : cases) {
    FakeDialogGame::year = c.year;
    FakeDialogGame::month = c.month;
    FakeDialogGame::counter = c.counter;
    // Unsigned arithmetic wraps modulo 2^32, where a signed overflow would be undefined. The first
    // case gives 1560 x 5 x 777 = 6060600.
    const uint32_t base = static_cast<uint32_t>(c.year) * static_cast<uint32_t>(c.month) *
                          static_cast<uint32_t>(c.counter);
    // The terms are added before multiplying: 3 + 4 makes the first seed 42424200.
    const uint32_t v = iStep(base * (static_cast<uint32_t>(c.a) + static_cast<uint32_t>(c.b)));
    EXPECT_EQ(iGameRandom(c.n, c.a, c.b), static_cast<int32_t>(v % static_cast<uint32_t>(c.n)));
    // The chance itself enters the seed, here as 30 x 3 + 4 = 94, so another percentage with the
    // same terms makes another draw.
    const uint32_t w = iStep(base * (30u * static_cast<uint32_t>(c.a) + static_cast<uint32_t>(c.b)));
    EXPECT_EQ(bGamePercent(30, c.a, c.b), static_cast<int32_t>(w % 100) < 30);
  }
}

TEST_F(WaitTest, DegenerateBoundsAndChances) {
  for (int32_t a = 0; a < 20; ++a) {
    // A bound of 1 leaves only 0, and a bound of 0 also answers 0 instead of dividing by it.
    EXPECT_EQ(iGameRandom(1, a, 4), 0);
    EXPECT_EQ(iGameRandom(0, a, 4), 0);
    EXPECT_FALSE(bGamePercent(0, a, 4));
    // The draw lies between 0 and 99, so it is always below 100 and never below 0.
    EXPECT_TRUE(bGamePercent(100, a, 4));
  }
}

TEST_F(WaitTest, TheSameQuestionGetsTheSameAnswerUntilTheMonthOrCounterChanges) {
  std::vector<int32_t> first;
  for (int32_t i = 0; i < 20; ++i) first.push_back(iGameRandom(10000, i, 9));
  // Asking again in the same order gives the same list, because a draw depends only on its
  // arguments and the stored calendar and counter, not on earlier draws.
  for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(iGameRandom(10000, i, 9), first[i]);
  auto sameAsFirst = [&] {
    int32_t same = 0;
    for (int32_t i = 0; i < 20; ++i) same += iGameRandom(10000, i, 9) == first[i] ? 1 : 0;
    return same;
  };
  FakeDialogGame::month = 6;
  // With 10000 possible values an occasional match by chance is allowed for, but not three in
  // twenty.
  EXPECT_LT(sameAsFirst(), 3);
  // Month and year are each put back before the next change, so each check varies one thing alone.
  FakeDialogGame::month = 5;
  FakeDialogGame::year = 1561;
  EXPECT_LT(sameAsFirst(), 3);
  FakeDialogGame::year = 1560;
  vReseedGameCounter();
  EXPECT_LT(sameAsFirst(), 3);
}

// A counter of 0 is used as stored: every seed is 0, so every draw is the one from
// seed 0, whatever the calendar and the terms; no draw fails or divides by it.
TEST_F(WaitTest, ACounterOfZeroDrawsFromTheSeedZero) {
  FakeDialogGame::counter = 0;
  // 12345 >> 16 is 0, so v is 0: each draw below gives 0, and even a chance of 1 percent succeeds.
  const uint32_t v = iStep(0);
  // Negative terms are included, as is a sum of zero in the calls whose last term is 0.
  for (int32_t a = -3; a <= 20; ++a) {
    SCOPED_TRACE(a);
    EXPECT_EQ(iGameRandom(1000, a, 7), static_cast<int32_t>(v % 1000));
    EXPECT_EQ(iGameRandom(3, a, 0), static_cast<int32_t>(v % 3));
    EXPECT_EQ(bGamePercent(30, a, 7), static_cast<int32_t>(v % 100) < 30);
    EXPECT_EQ(bGamePercent(1, a, 0), static_cast<int32_t>(v % 100) < 1);
  }
  // The counter of 1 that a zero used to stand for draws otherwise.
  FakeDialogGame::counter = 1;
  int32_t differ = 0;
  for (int32_t a = 1; a <= 20; ++a) differ += iGameRandom(1000, a, 7) != static_cast<int32_t>(v % 1000) ? 1 : 0;
  EXPECT_GT(differ, 15);
}

// The seed that makes the platform generator's next draw equal r.
uint32_t iSeedBefore(uint32_t r) {
  uint32_t inverse = 1103515245u;  // Newton's iteration for the inverse modulo 2^32
  // An odd number is its own inverse modulo 8, so the start is right in 3 bits. Each round doubles
  // that to 6, 12, 24 and 48, which already covers all 32.
  for (int i = 0; i < 5; ++i) inverse *= 2u - 1103515245u * inverse;
  // Solves seed x 1103515245 + 12345 = r << 16, whose upper half is r. It holds for r up to
  // 0x7FFF, since a draw has only 15 bits.
  return ((r << 16) - 12345u) * inverse;
}

TEST_F(WaitTest, AReseededCounterIsFifteenBitsAndMayBeZero) {
  gRandomSeed = 4242;
  const uint32_t r = static_cast<uint32_t>(iRandomBelow(0xFFFF));
  // The first draw used up the seed; setting it again lets vReseedGameCounter make the same draw,
  // so r is known.
  gRandomSeed = 4242;
  vReseedGameCounter();
  ASSERT_EQ(FakeDialogGame::countersSet.size(), 1u);
  // The counter is the low 15 bits of one more generator step, without the shift by 16 that iStep
  // applies.
  EXPECT_EQ(FakeDialogGame::countersSet[0], static_cast<int32_t>((r * 1103515245u + 12345u) & 0x7FFF));

  // A draw whose counter comes out 0 stores 0, as the game's record keeps it.
  uint32_t zeroing = 0;
  while (((zeroing * 1103515245u + 12345u) & 0x7FFF) != 0) ++zeroing;
  // The search ends below 32768, because an odd multiplier reaches every 15-bit remainder once.
  // The result is thus a value that a draw can produce.
  gRandomSeed = iSeedBefore(zeroing);
  ASSERT_EQ(static_cast<uint32_t>(iRandomBelow(0xFFFF)), zeroing);
  // The check above consumed the seed, so it is set again for the call being tested.
  gRandomSeed = iSeedBefore(zeroing);
  // Starts from a value other than 0, so the 0 read afterwards must have been stored by the call.
  FakeDialogGame::counter = 5;
  vReseedGameCounter();
  EXPECT_EQ(FakeDialogGame::counter, 0);
}

}  // namespace
}  // namespace zmtest
