// The base of the retainer dialog tests: the record list base (a 768 x 512 screen
// with the sample's frames and tiles, house 1 the player's with its castle at
// (20, 20) and a retainer there, house 2 with its castle at (40, 20), a scripted
// player, every chooser), the faces, the message data and the speech window, the
// dialogs as the window registry creates them, and the screen's log of what the
// player reads and answers. A scripted step waits while a box or a speech is up,
// so that the log answers the boxes and the script acts on the dialogs only.
#pragma once

#include <memory>
#include <string>

#include "diplomacy/marriage_dialog.h"
#include "diplomacy/recruit_dialog.h"
#include "host/text.h"
#include "people/commander.h"
#include "tests/support/screen_log.h"
#include "tests/windows/list_windows_fixture.h"
#include "ui/grpmgr.h"
#include "ui/message.h"
#include "ui/speech.h"
#include "windows/commander_info_window.h"

namespace zmtest {

class RetainerDialogsTest : public ListWindowsTest {
 protected:
  void SetUp() override {
    ListWindowsTest::SetUp();
    ASSERT_TRUE(gGrpMgr.bInit());
    ASSERT_TRUE(gGrpMgr.bOpenPacks());
    vLoadResidentMessages(0);
    gSpeechWindow.vCreate(kSpeechWindowId);
    gCommanderInfoWindow.vCreate();
    gRecruitDialog.vCreate();
    gMarriageDialog.vCreate();
    gBanishDialog.vCreate();
    seen = std::make_unique<ScreenLog>(sh());
    const std::function<void()> player = gModalTestControl.step;
    gModalTestControl.step = [player] {
      if (gMessageBox.bShown() || gSpeechWindow.bShown()) return;
      player();
    };
    houseA->bMarkPlayer();
    world->finish();
  }
  void TearDown() override {
    seen.reset();
    vResetMarriageDialogsForTest();
    vResetRecruitDialogForTest();
    gSpeechWindow.vDestroy();
    ListWindowsTest::TearDown();
  }

  // Clicks the row of the person in the chooser when the step runs; a person the
  // chooser does not offer fails the test and cancels the chooser.
  void vPlayPick(MCommanderListWindow& chooser, const MCommander& person) {
    vPlay([this, &chooser, &person] {
      for (int32_t row = 0; row < chooser.rowCount; ++row) {
        if (chooser.pRecordAt(row).pGet() == &person) {
          vQueueClickAt(pRowPoint(chooser, row));
          return;
        }
      }
      ADD_FAILURE() << "the chooser does not offer person " << person.iNumber();
      vQueueClickAt(pControlCentre(chooser, WINDOW_COMMAND_CANCEL));
    });
  }

  // The screen as a picture file when the step runs, when ZM_PNG_DIR names a folder
  // for them.
  void vPlayDump(const char* name) {
    vPlay([this, name] { vDump(name); });
  }

  // The text of message n as the game fills it for the persons.
  static std::string sMessage(uint16_t n, const MCommanderHandle& first = MCommanderHandle(),
                              const MCommanderHandle& second = MCommanderHandle(),
                              const MCommanderHandle& third = MCommanderHandle()) {
    const MMessageCommander persons[10] = {first, second, third};
    return sUtf8(sMessageText(n, persons, nullptr, nullptr, nullptr, nullptr));
  }
  // Whether the person said the text in a speech balloon.
  bool bSaid(const MCommander& speaker, const std::string& text) const {
    for (const ScreenLog::Line& line : seen->lines) {
      if (line.bSpeech() && line.speaker == &speaker && line.text == text) return true;
    }
    return false;
  }
  static std::string sName(const MCommander& person) { return sUtf8(person.sFullName()); }

  std::unique_ptr<ScreenLog> seen;
};

}  // namespace zmtest
