// The game's screen for a test that is not a window test: a 768 x 512 main window
// on the scripted host whose installation folder holds the generated sample
// installation (ZM_SAMPLE_DIR, linked file by file), the window frames and map
// tiles loaded, the message data read, the sound effects started, and the message
// box and speech window made as the window registry makes them, so that what the
// game tells the player is drawn and can be read (tests/support/screen_log.h) and
// what it plays heard (the scripted host's media log). Made in a test's SetUp
// after the game test's; gone with the test's reset.
#pragma once

namespace host {
class ScriptedHost;
}

namespace zmtest {

class TestScreen {
 public:
  explicit TestScreen(host::ScriptedHost& host);
  ~TestScreen();
  TestScreen(const TestScreen&) = delete;
  TestScreen& operator=(const TestScreen&) = delete;
  // Whether everything could be set up (the sample installation was there).
  bool bReady() const { return ready; }

 private:
  bool ready = false;
};

}  // namespace zmtest
