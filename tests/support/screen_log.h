// What the player sees and answers while the game runs on the scripted host: every
// text the message boxes and the speech window show, in order, read while the game
// waits on them, and the answers to the game's yes/no questions, given as a player
// gives them (a click on the box's Yes or No, or on those of the dialog that asks
// beside a person's card). Installed for its lifetime, in
// front of whatever idle hook the test had.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class MCommander;
class MContainer;
class MMessageBox;

namespace host {
class ScriptedHost;
}

namespace zmtest {

class ScreenLog {
 public:
  struct Line {
    // The box's caption (UTF-8: "情報", "警告！", "確認", "可否入力"...), or "台詞" for
    // a speech balloon.
    std::string caption;
    std::string text;  // UTF-8
    // Speech only: who speaks, and the balloon's pause flags.
    const MCommander* speaker = nullptr;
    uint16_t pauseFlags = 0;
    bool bSpeech() const { return speaker != nullptr || caption == kSpeech; }
  };
  static constexpr const char* kSpeech = "台詞";

  explicit ScreenLog(host::ScriptedHost& host);
  ~ScreenLog();
  ScreenLog(const ScreenLog&) = delete;
  ScreenLog& operator=(const ScreenLog&) = delete;

  // Answers of the next questions, in turn; with none left the player says this.
  std::deque<bool> answers;
  bool whenNoneLeft = false;
  std::vector<Line> lines;
  // The questions put to the player, as texts.
  std::vector<std::string> questions;
  // The persons on the cards beside which questions were asked, in turn.
  std::vector<const MCommander*> cards;
  // Looks at the screen as well whenever the log does (for windows of the test's
  // own interest).
  std::function<void()> alsoWatch;

  // Whether a line (of any kind) holds the part.
  bool bShown(const std::string& part) const;
  // The lines whose text holds the part.
  int32_t iCount(const std::string& part) const;
  // Every line's text, one per line, for a failure's message.
  std::string sAll() const;

 private:
  void vLook();
  void vNoteBox(MMessageBox& box);
  void vNoteCardQuestion();
  // Once the mouse is free: the answer to the question (the next of the script),
  // given by a click on the control for it.
  void vAnswer(MContainer& box, int32_t yesId, int32_t noId, const std::string& text);

  host::ScriptedHost& host;
  std::function<void()> before;
  // The box or dialog last seen waiting.
  const void* seenBox = nullptr;
  std::string seenBoxText;
  int32_t seenRun = -1;
  std::string seenSpeech;
  bool answered = false;
};

}  // namespace zmtest
