/*
 * Shows one treasure with its picture, its bonuses and the kind of troops it favours. vCreate
 * clears the treasure, so vSetTreasure must follow it and come before vOpen, because drawing goes
 * straight through the handle. iDrawSelf has iComposeLines build the texts with their positions,
 * then prints them.
 */
#include "windows/treasure_info_window.h"

#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/waits.h"
#include "world/treasure.h"

MTreasureInfoWindow gTreasureInfoWindow;

namespace {

constexpr uint32_t kTreasureInfoStyle = 0x1111;
constexpr int32_t kOkPicture = 151;
constexpr int32_t kInk = 16;
constexpr int32_t kPaper = 23;
constexpr const char* kTroopNames[4] = {"足軽", "騎馬", "鉄砲", "水軍"};

}  // namespace

void MTreasureInfoWindow::vCreate() {
  MWindow::vCreate(0, 32, 240, 208, 0, kTreasureInfoStyle, SJ("家宝情報"), kTreasureInfoWindowId);
  if (okButton) {
    okButton->vSetRect(100, 176, okButton->rect.w, okButton->rect.h);
    okButton->picture = kOkPicture;
  }
  treasure = MTreasureHandle();
}

void MTreasureInfoWindow::vSetTreasure(const MTreasureHandle& given) {
  // A none handle is ignored and the treasure shown before stays.
  if (!given.bIsNone()) treasure = given;
}

int32_t MTreasureInfoWindow::iComposeLines(MInfoLine (&lines)[kTreasureInfoLines]) const {
  int32_t n = 0;
  const auto add = [&lines, &n](MPoint at, const char* format, auto... values) {
    // Lines beyond the array's capacity are dropped, so the returned count can be used directly as
    // the loop bound.
    if (n >= kTreasureInfoLines) return;
    lines[n].at = at;
    iFormatText(lines[n].text, format, values...);
    ++n;
  };
  const int32_t boost = treasure->iValue();
  char kind[9];
  char grade[7];
  add(MPoint(8, 32), "%s", treasure->sName());
  add(MPoint(112, 32), "%s", treasure->sColumnText(1, kind, sizeof kind));
  add(MPoint(184, 32), "%6s", treasure->sColumnText(2, grade, sizeof grade));
  // One value serves all three abilities: a treasure of value 8 that raises battle alone shows 0,
  // 8 and 0.
  add(MPoint(8, 56), SJ("政治 +%2d"), treasure->bRaisesPolitics() ? boost : 0);
  add(MPoint(8, 80), SJ("戦闘 +%2d"), treasure->bRaisesBattle() ? boost : 0);
  add(MPoint(8, 104), SJ("智謀 +%2d"), treasure->bRaisesIntelligence() ? boost : 0);
  const int32_t favoured = treasure->iBoostedTroopKind();
  for (int32_t i = 0; i < 4; ++i) {
    // The troop kind is matched by its place in kTroopNames; a kind outside 0..3 leaves all four
    // rows, at y 56, 72, 88 and 104, marked with dashes.
    add(MPoint(160, 56 + 16 * i), "%4s %4s", SJ(kTroopNames[i]), i == favoured ? SJ("上昇") : SJ("－－"));
  }
  add(MPoint(8, 128), "%s", treasure->sKindDescription());
  return n;
}

void MTreasureInfoWindow::vOpen() {
  if (bShown()) {
    // Giving a shown window another treasure and calling vOpen again is enough to bring it up to
    // date.
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
  } else {
    MWindow::vOpen();
  }
}

void MTreasureInfoWindow::vClose() {
  if (bShown()) MWindow::vClose();
}

void MTreasureInfoWindow::vDestroy() { MWindow::vDestroy(); }

int32_t MTreasureInfoWindow::iOnCommand(MEvent& event) {
  MWindow::iOnCommand(event);
  if (event.type == EVENT_LEFT_CLICK && (event.code == kTreasureInfoCloseCommand || event.code == WINDOW_COMMAND_OK)) {
    vClose();
  }
  return 0;
}

bool MTreasureInfoWindow::bOnRightButton(MEvent& event) {
  const bool taken = MWindow::bOnRightButton(event);
  // The test reads event.type after the base class has handled the event, not the value that
  // handler returned.
  if (event.type != EVENT_NONE && bIsTopWindow()) vClose();
  vWaitButtonsUp();
  return taken;
}

int32_t MTreasureInfoWindow::iDrawSelf() {
  MHeldScreenUpdates hold;
  MWindow::iDrawSelf();
  // The picture is drawn before the texts, so a text that overlaps it stays on top.
  treasure->iDrawPicture(84, 56);
  MInfoLine lines[kTreasureInfoLines];
  const int32_t n = iComposeLines(lines);
  gDrawContext.vSetTextColours(kInk, kPaper, RASTER_TRANSPARENT);
  for (int32_t i = 0; i < n; ++i) {
    gDrawContext.textPos = lines[i].at;
    gDrawContext.vPrintf("%s", lines[i].text);
  }
  return 0;
}

void MTreasureInfoWindow::vResetForTest() {
  if (bShown()) MWindow::vClose();
  MWindow::vDestroy();
  treasure = MTreasureHandle();
}
