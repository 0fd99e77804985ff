// The sortie window's drawing: the screen it covers under a checkerboard veil, the
// frame, the question, four army panels with their blinking balloons and the
// castle's panel.
#include <cstring>

#include "battle/siege/sortie_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/grpmgr.h"
#include "ui/image_pack.h"
#include "ui/speech.h"
#include "units/unit.h"
#include "world/game_state.h"

namespace {

constexpr int32_t kVeilColour = 16;
constexpr int32_t kInk = 23;
constexpr int32_t kPaper = 16;
constexpr int32_t kBoxColour = 210;

// The panels' pictures.
constexpr int32_t kOtherArmyPicture = 2602;
constexpr int32_t kSortiePicture = 2603;
constexpr int32_t kAttackerPicture = 2604;
constexpr int32_t kCastlePanelPicture = 2605;
// Centres a panel of 176 by 160 in the 544 by 496 window: (544 - 176) / 2 = 184 and (496 - 160) /
// 2 = 168.
const MPoint kCastlePanelPlace(184, 168);

// The castle pictures of the map tile pack, by scale, and the one castle that an
// event shows in another form.
constexpr int32_t kSmallCastleTile = 101;
constexpr int32_t kMiddleCastleTile = 102;
constexpr int32_t kLargeCastleTile = 103;
constexpr int32_t kEventCastleTile = 104;
constexpr int32_t kEventCastleId = 30;
// Both bits must be set for the event form; the test compares the masked value with the whole
// mask, so one bit alone leaves the ordinary picture.
constexpr uint32_t kEventCastleBits = 0x4000 | 0x8;

template <typename... Args>
void vText(int32_t x, int32_t y, const char* format, const Args&... args) {
  gDrawContext.textPos = MPoint(x, y);
  gDrawContext.vPrintf(format, args...);
}

const char* sMark(bool yes) { return yes ? SJ("○") : SJ("×"); }

}  // namespace

// Paints from back to front: saved screen, veil, frame, question, army panels, castle panel. Each
// layer covers the one before, so the order matters.
int32_t MSortieWindow::iDrawSelf() {
  // A redraw of the blink step must not start another inside this one.
  const int32_t wasBlinking = blinking;
  blinking = 0;
  if (background) {
    vSetLineColours(RASTER_COPY, 0, 0);
    // The saved rectangle is in screen coordinates and drawing is in window coordinates, so the
    // origin is taken off. With the origin at x = -10 and the saved part cut to start at 0, the
    // image lands at x = 10, over the pixels it came from.
    gDrawContext.vPutImage(
        MRect(backgroundRect.x - origin.x, backgroundRect.y - origin.y, backgroundRect.w, backgroundRect.h),
        background.get());
  }
  static const uint8_t kCheckerboard[2][8] = {
      {kVeilColour, 0, kVeilColour, 0, kVeilColour, 0, kVeilColour, 0},
      {0, kVeilColour, 0, kVeilColour, 0, kVeilColour, 0, kVeilColour},
  };
  vSetFillPattern(2, &kCheckerboard[0][0]);
  vSetLineColours(RASTER_TRANSPARENT, kVeilColour, kVeilColour);
  gDrawContext.vBox(0, 0, rect.w - 1, rect.h - 1, BOX_PATTERN);
  iDrawFrame();
  if (!attackerHouse.bIsNone()) {
    gDrawContext.vSetTextColours(kInk, kPaper, RASTER_TRANSPARENT);
    vText(8, 8, SJ("%s様、\n誰を出陣させますか？"), attackerHouse->pHead()->sFullName());
  }
  for (int32_t slot = 0; slot < kSortieSlots; ++slot) vDrawCommanderRows(slot);
  vDrawCastlePanel();
  // blinkPhase is left alone throughout, so the balloons drawn above match the current blink step.
  blinking = wasBlinking;
  return 0;
}

// Draws one panel in layers: picture, portrait and figures, then the balloon. An empty slot gets
// its picture and nothing else.
void MSortieWindow::vDrawCommanderRows(int32_t slot) {
  const MRect panel = pPanelRect(slot);
  const int32_t x = panel.x;
  const int32_t y = panel.y;
  const MUnitHandle unit = slots[slot];
  const bool ours = !attackerHouse.bIsNone() && !unit.bIsNone() && unit->pHouse() == attackerHouse;
  int32_t picture = kOtherArmyPicture;
  // Tested before the stay flag, so the attacking army keeps its own picture whatever its flag
  // says. An ally's army that joins still shows the other-army picture, because ours is false for
  // it.
  if (!attackerHouse.bIsNone() && !unit.bIsNone() && unit == attackingUnit) {
    picture = kAttackerPicture;
  } else if (ours && stayFlags[slot] == 0) {
    picture = kSortiePicture;
  }
  gGrpMgr.iDrawPicture(picture, x, y, RASTER_COPY, kInk, kPaper);
  if (unit.bIsNone()) return;
  const MCommanderHandle leader = unit->pLeader();
  leader->bDrawPortrait(x + 8, y + 4);

  gDrawContext.vSetTextColours(kPaper, kPaper, RASTER_TRANSPARENT);
  for (int32_t i = 0; i < kSectionCount; ++i) {
    const int32_t soldiers = unit->iSectionSoldiers(i);
    const int32_t row = y + 4 + 16 * i;
    // An empty section keeps its row, with dashes for the troop name and a count of 0, so the rows
    // below do not move up.
    vText(x + 80, row, "%s", soldiers > 0 ? unit->sSectionTroopName(i) : SJ("－－"));
    vText(x + 120, row, SJ("%4d人"), soldiers);
  }
  vText(x + 4, y + 88, "%s", unit->pHouse()->sName());
  vText(x + 84, y + 88, "%s", leader->sFullName());
  vText(x + 4, y + 108, SJ("戦闘%3d"), leader->iCombat());
  vText(x + 4, y + 124, SJ("智謀%3d"), leader->iIntelligence());
  vText(x + 4, y + 140, SJ("政治%3d"), leader->iPolitics());
  vText(x + 68, y + 112, SJ("大砲%s"), sMark(unit->bHasCannon()));
  vText(x + 68, y + 136, SJ("忍者%s"), sMark(leader->bIsNinja()));
  // Either the leader's own skill or a treasure he owns earns the circle; the tunnel mark below
  // works the same way.
  vText(x + 124, y + 112, SJ("外交%s"), sMark(leader->bDiplomacySkillFlag() || leader->bOwnsDiplomacyTreasure()));
  vText(x + 124, y + 136, SJ("抜穴%s"), sMark(leader->bTunnelSkillFlag() || leader->bOwnsTunnelTreasure()));

  if (blinkPhase == 0) return;
  const char* said = SJ("出陣します");
  // An army held back speaks by its leader's house: the attacker's own men ask for the order to
  // sortie, others hesitate.
  if (stayFlags[slot] != 0) said = leader->pHouse() == attackerHouse ? SJ("出陣命令を") : SJ("ううむ・・");
  // Comes last because it lies over the section rows. It ends at y + 84, just above the names at y
  // + 88.
  vDrawSpeechBalloon(x + 72, y + 4, 96, 80, SPEECH_TAIL_LEFT, said, kSpeechDefault, 0);
}

void MSortieWindow::vDrawCastlePanel() {
  const int32_t x = kCastlePanelPlace.x;
  const int32_t y = kCastlePanelPlace.y;
  gGrpMgr.iDrawPicture(kCastlePanelPicture, x, y, RASTER_COPY, kInk, kPaper);
  char text[64] = {};
  // Padding to ten characters gives short names a box of 8 * 10 + 4 = 84 pixels, as wide as the
  // defence and commander boxes.
  iFormatText(text, "%-10s", castle->sDisplayName());
  vDrawBoxedText(x + 80, y + 24, text);
  iFormatText(text, SJ("防御度 %3d"), castle->iDefence());
  vDrawBoxedText(x + 80, y + 48, text);
  iFormatText(text, SJ("武将 %3d人"), castle->iCommanderCount());
  vDrawBoxedText(x + 80, y + 72, text);
  iFormatText(text, SJ("兵士数 %5d人"), castle->iSoldiers());
  // Starts 32 pixels further left because the text is four bytes longer (14 against 10), which
  // brings its right edge to x + 161 like the boxes above.
  vDrawBoxedText(x + 48, y + 96, text);

  // The large picture also serves any scale outside 1 to 6. The event form is tested first and so
  // overrides the scale.
  int32_t tile = kLargeCastleTile;
  const int32_t scale = castle->iScale();
  if (castle->iId() == kEventCastleId && (gGameState.iEventBits() & kEventCastleBits) == kEventCastleBits) {
    tile = kEventCastleTile;
  } else if (scale >= 1 && scale <= 3) {
    tile = kSmallCastleTile;
  } else if (scale >= 4 && scale <= 6) {
    tile = kMiddleCastleTile;
  }
  gMapTilePack.vDrawEntry(tile, x + 8, y + 40, RASTER_TRANSPARENT, kInk, kPaper);
}

void MSortieWindow::vDrawBoxedText(int32_t x, int32_t y, const char* text) {
  // Counts bytes, not characters, at 8 pixels each, so a two-byte character takes 16; the extra 4
  // leave a margin of 2 on either side.
  const int32_t w = 8 * static_cast<int32_t>(std::strlen(text)) + 4;
  const int32_t left = x - 2;
  const int32_t top = y - 2;
  const int32_t right = left + w - 1;
  const int32_t bottom = top + 20 - 1;
  vSetLineColours(RASTER_COPY, kBoxColour, kBoxColour);
  gDrawContext.vBox(left, top, right, bottom, BOX_FILLED);
  vSetLineColours(RASTER_COPY, kInk, kInk);
  gDrawContext.vBox(left, top, right, bottom, BOX_FRAME);
  // Repaints the top and left edges over the ink frame, leaving the right and bottom dark for a
  // raised look; drawn before the frame, these lines would be lost.
  vSetLineColours(RASTER_COPY, kPaper, kPaper);
  gDrawContext.vSolidLine(MPoint(left, top), MPoint(right, top));
  gDrawContext.vSolidLine(MPoint(left, top), MPoint(left, bottom));
  gDrawContext.vSetTextColours(kInk, kPaper, RASTER_TRANSPARENT);
  vText(x, y, "%s", text);
}
