// The scripted host's input method: state that tests set and read.
#include "host/scripted/scripted_host.h"

namespace host {

void ScriptedHost::setComposition(const std::string& sjis) {
  // Text under composition is accepted only while the input method is open; closing it below
  // clears the text, so a closed one has none.
  if (ime_.open) ime_.composition = sjis;
}

void ScriptedHost::commitText(const std::string& sjis) {
  ime_.composition.clear();
  queueText(sjis);
}

void ScriptedHost::setTextInputOpen(bool open) {
  ime_.open = open;
  if (!open) ime_.composition.clear();
}

bool ScriptedHost::textInputOpen() const { return ime_.open; }

void ScriptedHost::textInputModes(int& conversion, int& sentence) const {
  conversion = ime_.conversion;
  sentence = ime_.sentence;
}

void ScriptedHost::setTextInputModes(int conversion, int sentence) {
  ime_.conversion = conversion;
  ime_.sentence = sentence;
}

std::string ScriptedHost::compositionText() const { return ime_.composition; }

void ScriptedHost::setCompositionPosition(int x, int y) {
  ime_.compositionX = x;
  ime_.compositionY = y;
}

void ScriptedHost::setTextCaret(bool visible, int x, int y, int w, int h) {
  ime_.caret = TextCaret{visible, x, y, w, h};
}

bool ScriptedHost::takeCharEvent(int& character) {
  if (events_.empty()) return false;
  const QueuedEvent& next = events_.front();
  // Only the front event is looked at, so an event of another kind blocks the characters behind it
  // until something else takes it. With the last event taken at 1000 and a holdMs of 50, the
  // character is held back until 1050.
  if (next.event.kind != EventKind::Char || clock_ < lastTaken_ + next.holdMs) return false;
  character = next.event.code;
  events_.pop_front();
  lastTaken_ = clock_;
  return true;
}

}  // namespace host
