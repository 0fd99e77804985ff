/*
 * Polls the screen from the scripted host's idle hook and turns what it finds into log lines and
 * mouse clicks. Each idle call runs vLook, which notes the waiting box or card question and then
 * the speech window; the seen fields remember what was noted last, so a text that stands through
 * many idle calls is logged once. vAnswer queues the click that answers a box. The hook holds this
 * object's address until the destructor puts the earlier hook back, so nested logs must go in the
 * reverse order of their making.
 */
#include "tests/support/screen_log.h"

#include "host/scripted/scripted_host.h"
#include "host/text.h"
#include "platform/desktop.h"
#include "platform/input.h"
#include "ui/buttons.h"
#include "ui/message_box.h"
#include "ui/speech.h"
#include "ui/window.h"
#include "windows/commander_confirm_dialog.h"

namespace zmtest {

namespace {

std::string sUtf8(const char* sjis) { return sjis != nullptr ? host::sjisToUtf8(sjis) : std::string(); }

// The box the game waits on: the message box or a question dialog built on it, on
// top of the desktop.
MMessageBox* pBoxOnTop() {
  MContainer* top = gDesktop.pTop();
  if (top == nullptr || (top->flags & CONTAINER_SHOWN) == 0) return nullptr;
  return dynamic_cast<MMessageBox*>(top);
}

MComponent* pControl(MContainer& container, int32_t id) {
  for (MComponent* c = container.firstChild; c != nullptr; c = c->next) {
    // A nested container is passed over even when its id matches; only direct children count.
    if (static_cast<int32_t>(c->iCommandId()) == id && !c->bIsNestedContainer()) return c;
  }
  return nullptr;
}

}  // namespace

ScreenLog::ScreenLog(host::ScriptedHost& scripted) : host(scripted), before(scripted.idleHook()) {
  // The log looks first, so it notes the screen before the test's own hook can change it.
  host.setIdleHook([this] {
    vLook();
    if (before) before();
  });
}

ScreenLog::~ScreenLog() { host.setIdleHook(before); }

void ScreenLog::vLook() {
  MMessageBox* box = pBoxOnTop();
  if (box != nullptr && box->sText() != nullptr) {
    vNoteBox(*box);
  } else if (gCommanderConfirmDialog.bShown()) {
    vNoteCardQuestion();
  } else if (gMessageBox.bShown() && gMessageBox.sText() != nullptr) {
    vNoteBox(gMessageBox);
  } else {
    // A box without buttons has run -1 each time, so forgetting it here is what lets the same text
    // be logged again when it comes back.
    seenBox = nullptr;
    seenBoxText.clear();
    seenRun = -1;
    answered = false;
  }
  if (gSpeechWindow.bShown() && gSpeechWindow.sText() != nullptr) {
    const std::string text = sUtf8(gSpeechWindow.sText());
    if (text != seenSpeech) {
      seenSpeech = text;
      lines.push_back({kSpeech, text, gSpeechWindow.pFace(), gSpeechWindow.iPauseFlags()});
    }
  } else {
    seenSpeech.clear();
  }
  if (alsoWatch) alsoWatch();
}

void ScreenLog::vNoteBox(MMessageBox& box) {
  const std::string text = sUtf8(box.sText());
  const uint16_t buttons = box.iBoxFlags() & MESSAGE_BOX_BUTTONS;
  // A box with buttons waits in a modal run of its own: a new run is a new box,
  // however alike it looks.
  const int32_t run = buttons != 0 ? gModalTestControl.runs : -1;
  // A change in any of the three means a new box, and clearing answered lets vAnswer act once
  // more.
  if (&box != seenBox || text != seenBoxText || run != seenRun) {
    seenBox = &box;
    seenBoxText = text;
    seenRun = run;
    answered = false;
    lines.push_back({sUtf8(box.sTitle()), text});
  }
  // A box with one button is answered with its OK.
  if (buttons == 0) return;
  if ((buttons & MESSAGE_BOX_YES_NO) != 0) {
    vAnswer(box, WINDOW_COMMAND_OK, WINDOW_COMMAND_CANCEL, text);
  } else {
    // Equal ids and an empty text keep this out of the questions, so a scripted answer waits for
    // the next real one.
    vAnswer(box, WINDOW_COMMAND_OK, WINDOW_COMMAND_OK, std::string());
  }
}

void ScreenLog::vNoteCardQuestion() {
  MCommanderConfirmDialog& dialog = gCommanderConfirmDialog;
  const std::string text = sUtf8(dialog.sText());
  const int32_t run = gModalTestControl.runs;
  if (&dialog != seenBox || text != seenBoxText || run != seenRun) {
    seenBox = &dialog;
    seenBoxText = text;
    seenRun = run;
    answered = false;
    lines.push_back({"", text});
    cards.push_back(dialog.pCommander().pGet());
  }
  vAnswer(dialog, CONFIRM_YES, CONFIRM_NO, text);
}

void ScreenLog::vAnswer(MContainer& box, int32_t yesId, int32_t noId, const std::string& text) {
  // While input is pending or a button is held nothing is marked, and a later look tries again.
  if (answered || host.pendingEvents() > 0 || gMouseButtons != 0) return;
  answered = true;
  bool yes = true;
  if (!text.empty() || yesId != noId) {
    questions.push_back(text);
    // With answers {true, false} the first question gets Yes, the second No, and the third
    // whenNoneLeft.
    yes = answers.empty() ? whenNoneLeft : answers.front();
    if (!answers.empty()) answers.pop_front();
  }
  MComponent* control = pControl(box, yes ? yesId : noId);
  if (control == nullptr) return;
  const MRect r = pScreenRect(*control);
  host.queueClick(r.x + r.w / 2, r.y + r.h / 2);
}

bool ScreenLog::bShown(const std::string& part) const { return iCount(part) > 0; }

int32_t ScreenLog::iCount(const std::string& part) const {
  int32_t n = 0;
  for (const Line& line : lines) n += line.text.find(part) != std::string::npos ? 1 : 0;
  return n;
}

std::string ScreenLog::sAll() const {
  std::string all;
  for (const Line& line : lines) all += "[" + line.caption + "] " + line.text + "\n";
  return all;
}

}  // namespace zmtest
