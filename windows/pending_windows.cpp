// Temporary: the command, information, list and chooser windows that the game
// already calls but that are not built yet answer here as a player expects while
// they are missing: a window that would open does not, a chooser reads as cancelled,
// and a question about a person is asked in the plain yes/no box. Each body is
// replaced as its window lands, and this file goes with the last of them.
#include "people/castle.h"
#include "ui/message_box.h"
#include "ui/window.h"
#include "windows/biography_window.h"
#include "windows/command_input_window.h"
#include "windows/commander_card_window.h"
#include "windows/commander_confirm_dialog.h"
#include "windows/commander_info_window.h"
#include "windows/princess_info_window.h"
#include "windows/skill_info_window.h"

MCommandInputWindow gCommandInputWindow;
MCommanderInfoWindow gCommanderInfoWindow;
MBiographyWindow gBiographyWindow;
MPrincessInfoWindow gPrincessInfoWindow;
MSkillInfoWindow gSkillInfoWindow;

// --- The unit command input window: no input opens, so the command reads as none ---------

void MCommandInputWindow::vSetUnit(const MUnitHandle&) {}
void MCommandInputWindow::vOpen() {}
void MCommandInputWindow::vClose() {}
int32_t MCommandInputWindow::iPickedTarget(MCommanderHandle& person, MCastleHandle& castle, uint16_t& command) {
  person = MCommanderHandle();
  castle = MCastleHandle();
  command = kNoModalResult;
  return kNoModalResult;
}

// --- Information windows: none opens ---------------------------------------------------------

void MCommanderInfoWindow::vSetCommander(const MCommanderHandle&, int32_t) {}
void MCommanderInfoWindow::vOpen() {}

void MBiographyWindow::vClose() {}
void MPrincessInfoWindow::vClose() {}
void MSkillInfoWindow::vClose() {}

// --- Questions: the card question is the plain one; the captive goes free ----------------

bool bAskWithCommanderCard(const MCommanderHandle&, const char* text) { return bAskYesNo(text); }

// Without the card the captor's choice reads as the gentlest one: the captive goes
// free.
int32_t iRunCaptiveCard(const MHouseHandle&, const MCommanderHandle&) { return 0; }

// --- Windows the record lists open from a clicked row: none opens yet ---------------------

void MPrincessInfoWindow::vSetPrincess(const MCommanderHandle&) {}
void MPrincessInfoWindow::vOpen() {}
