#include "turn/event_stage.h"

#include <memory>

#include "map/map_window.h"
#include "people/commander.h"
#include "platform/sjis.h"
#include "turn/event_pictures.h"
#include "ui/avmgr.h"
#include "ui/grpmgr.h"
#include "ui/message_box.h"
#include "ui/questions.h"
#include "ui/speech.h"
#include "ui/window.h"

namespace {

// The event picture window's size; speeches stand inside it.
constexpr int32_t kEventWindowWidth = 768;
constexpr int32_t kEventWindowHeight = 512;
constexpr int32_t kSpeechInset = 10;
constexpr int32_t kEventYesPicture = 273;
constexpr int32_t kEventNoPicture = 274;

// The still box of the scene that is playing, made on first use.
std::unique_ptr<MPictureBox> gStillBox;

}  // namespace

void vEventSpeak(const MCommanderHandle& person, const MEventLine& line, int32_t side, uint16_t style) {
  // The balloon stands inside the picture window: face and tail on the right for
  // side 1, on the left and from the lower corner for side 0.
  const MRect window = pCentredOnScreen(kEventWindowWidth, kEventWindowHeight);
  const MRect area(MPoint(window.x + kSpeechInset, window.y + kSpeechInset),
                   MPoint(window.w - 2 * kSpeechInset, window.h - 2 * kSpeechInset));
  const int32_t kind = side == 1 ? SPEECH_TAIL_LEFT : SPEECH_TAIL_RIGHT;
  const int32_t anchor = side == 1 ? SPEECH_ANCHOR_TOP_LEFT : SPEECH_ANCHOR_BOTTOM_RIGHT;
  vShowSpeech(person, line.text, style, kSpeechDefault, kSpeechDefault, kind, anchor, area);
}

bool bEventAsk(const MEventLine& line) {
  return bAskYesNoDialog(line.text, SJ("対応選択"), kEventYesPicture, kEventNoPicture, false);
}

void vShowEventStill(int32_t picture) {
  if (gStillBox == nullptr) {
    // A box that cannot be had leaves the scene without its still.
    gStillBox.reset(new (std::nothrow) MPictureBox());
    if (gStillBox == nullptr) return;
    gStillBox->vCreate();
  }
  gStillBox->vSetPicture(picture);
}

void vHideEventStill() {
  if (gStillBox != nullptr) gStillBox->vClose();
}

void vDeleteEventStill() {
  if (gStillBox == nullptr) return;
  gStillBox->vClose();
  gStillBox->vDestroy();
  gStillBox.reset();
}
void vCloseEventWindow() {
  if (gEventPictureWindow.bShown()) gEventPictureWindow.vClose();
}

MCommanderHandle pEventAskCommander(const MCommanderHandle& first, const MCommanderHandle& second) {
  const MMessageCommander persons[10] = {first, second};
  return MEventChoiceDialog::pAskCommander(first, second, persons);
}


void vResetEventStageForTest() { gStillBox.reset(); }
