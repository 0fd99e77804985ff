/*
 * Shows a skill's name above its explanation in a window that takes its size from the text.
 * vCreate makes the window with no size of its own, so vSetSkill and vSetText must come before
 * vOpen, which measures the text and places the OK button. iDrawSelf then prints from the same
 * fields.
 */
#include "windows/skill_info_window.h"

#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "platform/util.h"
#include "ui/speech.h"
#include "ui/waits.h"

MSkillInfoWindow gSkillInfoWindow;

namespace {

constexpr uint32_t kSkillStyle = 0x1111;
constexpr int32_t kInk = 16;
constexpr int32_t kPaper = 23;
constexpr int32_t kNameInk = 18;
constexpr int32_t kOkPicture = 151;
constexpr int32_t kLineStep = 20;
constexpr int32_t kCloseCommand = 174;

const char* const kDomesticNames[5] = {"農業", "商業", "建設", "外交", "登用"};
const char* const kBattleNames[5] = {"三段", "騎突", "焙烙", "騎鉄", "抜穴"};

}  // namespace

void MSkillInfoWindow::vCreate() {
  MWindow::vCreate(0, 32, 0, 0, 0, kSkillStyle, SJ("特技情報"), kSkillInfoWindowId);
  if (okButton) okButton->picture = kOkPicture;
  person = MCommanderHandle();
}

void MSkillInfoWindow::vDestroy() {
  vClose();
  MWindow::vDestroy();
}

void MSkillInfoWindow::vSetSkill(const MCommanderHandle& shown, int32_t newPage, bool isDomestic) {
  person = shown;
  // iDrawSelf uses the page as an index into five names without a check, so a page outside 0..4
  // becomes 0 here.
  page = newPage >= 0 && newPage < 5 ? newPage : 0;
  domestic = isDomestic ? 1 : 0;
}

void MSkillInfoWindow::vSetText(const char* given) { iFormatText(text, "%s", given != nullptr ? given : ""); }

void MSkillInfoWindow::vOpen() {
  int32_t lines = 0;
  const int32_t longest = iMeasureText(lines, text);
  // The width leaves 16 pixels on each side; the height is 56 above the text and 32 for the button
  // row. Three lines with a longest of 20 bytes give 192 by 148 and a button at (72, 116), just
  // where the text ends.
  const int32_t w = 8 * longest + 32;
  const int32_t h = kLineStep * lines + 88;
  if (okButton) okButton->rect = MRect((w - 48) / 2, h - 32, 48, 24);
  if (bShown()) {
    MHeldScreenUpdates hold;
    // The close runs while rect still has the old size, and the new size is set before the window
    // opens again.
    MWindow::vClose();
    rect.w = w;
    rect.h = h;
    MWindow::vOpen();
    return;
  }
  rect.w = w;
  rect.h = h;
  vClampToScreen(this);
  MWindow::vOpen();
}

void MSkillInfoWindow::vClose() {
  if (bShown()) MWindow::vClose();
}

bool MSkillInfoWindow::bOnRightButton(MEvent& event) {
  const bool close = MWindow::bOnRightButton(event);
  if (close && bIsTopWindow()) vClose();
  vWaitButtonsUp();
  return false;
}

int32_t MSkillInfoWindow::iOnCommand(MEvent& event) {
  if (event.type == EVENT_LEFT_CLICK && (event.code == kCloseCommand || event.code == WINDOW_COMMAND_OK)) vClose();
  return 0;
}

int32_t MSkillInfoWindow::iDrawSelf() {
  MHeldScreenUpdates hold;
  MWindow::iDrawSelf();
  gDrawContext.vSetTextColours(kNameInk, kPaper, RASTER_TRANSPARENT);
  gDrawContext.textPos = MPoint(16, 32);
  gDrawContext.vPrintf("%s", SJ(domestic != 0 ? kDomesticNames[page] : kBattleNames[page]));
  gDrawContext.vSetTextColours(kInk, kPaper, RASTER_TRANSPARENT);
  vPrintAt(text, 16, 56, kLineStep);
  return 0;
}

void vResetSkillInfoWindowForTest() {
  gSkillInfoWindow.vDestroy();
  gSkillInfoWindow.vSetSkill(MCommanderHandle(), 0, true);
  gSkillInfoWindow.vSetText("");
}
