/*
 * Turns the events of a field battle into messages, speech, sounds and board animation, and steps
 * aside when the battle is fought quickly. An animation typically starts its sound, shows its
 * frames between short waits, puts the board back and then waits for the sound to end. Frames come
 * about in two ways: small sprites are drawn over pixels saved with vSaveArea and erased with
 * vRestoreArea, or troops get a display word through MPoses and the whole board is redrawn. The
 * saved effect areas live in shared buffers, so two effects that use the same one must not overlap
 * in time. Poses have to be released before the closing redraw if that redraw is to show the
 * troops at rest.
 */
#include "battle/field/battle_presentation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "battle/field/battle_window.h"
#include "battle/field/field_battle.h"
#include "people/commander.h"
#include "platform/draw_context.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "platform/util.h"
#include "ui/avmgr.h"
#include "ui/grpmgr.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/speech.h"
#include "ui/waits.h"
#include "world/world.h"

// Indexed by EEffect, with an effect's frames numbered consecutively from its entry. Feast has six
// frames, 1135 to 1140, directly before rally's 1141, so it is played by vAnimFeast and not by the
// ten-frame vPlayEffectAt.
const int32_t gEffectPictures[kBattleEffectCount] = {1115, 1125, 1135, 1141, 1151, 1161, 1105};

// vDissolveArea compares these entries with its steps 0 to 7; a pixel whose entry lay outside that
// range would keep its old colour.
const uint8_t gDissolveOrder[8][8] = {
    {0, 0, 0, 0, 2, 2, 2, 1}, {3, 3, 5, 5, 5, 5, 2, 1}, {3, 4, 6, 6, 7, 7, 4, 1}, {3, 4, 7, 6, 6, 7, 4, 1},
    {1, 4, 7, 6, 6, 7, 4, 3}, {1, 4, 7, 7, 6, 6, 4, 3}, {1, 2, 5, 5, 5, 5, 3, 3}, {1, 2, 2, 2, 0, 0, 0, 0},
};

namespace {

constexpr int32_t kInk = 23;
constexpr int32_t kPaper = 16;

// The values are indexes into gEffectPictures, so the order here and the order there must change
// together.
enum EEffect : int32_t {
  EFFECT_PROVOKE = 0,
  EFFECT_CONFUSE = 1,
  EFFECT_FEAST = 2,
  EFFECT_RALLY = 3,
  EFFECT_DESTROY = 4,
  EFFECT_FIRE = 5,
  EFFECT_CRITICAL = 6,
};
constexpr int32_t kEffectFrames = 10;

enum ESound : int32_t {
  SOUND_CLASH = 8,
  SOUND_BOW = 15,
  SOUND_GUNS = 16,
  SOUND_FIRE = 18,
  SOUND_CANNON = 21,
  SOUND_CANNONBALL = 22,
  SOUND_IMPACT = 23,
  SOUND_CHARGE = 24,
  SOUND_CONFUSION = 25,
  SOUND_PROVOKE = 26,
  SOUND_CRITICAL = 29,
  SOUND_FEAST = 30,
  SOUND_RALLY = 31,
  SOUND_DESTROY = 32,
};

// Display words of the board view.
constexpr int32_t kPosed = 0x8000;
// The pose bits are combined with kPosed to make a troop's display word; a swinging troop gets
// 0x8002.
constexpr int32_t kSwing = 0x2;
constexpr int32_t kShoot = 0x4;
constexpr int32_t kStruck = 0x8;
constexpr int32_t kStruckByArrows = 0x10;
// Flipped between phases by MPoses::vToggle, which takes a swinging actor from 0x8002 to 0x9002
// and back.
constexpr int32_t kActorBlink = 0x1000;
constexpr int32_t kPhaseTicks = 5;

constexpr int32_t kSmokePictures[2] = {980, 981};
constexpr int32_t kChargeStrikePictures[3] = {984, 985, 986};
constexpr int32_t kCannonBall = 982;
constexpr int32_t kCannonFlashes[3] = {974, 975, 976};
constexpr int32_t kCannonExplosions[3] = {977, 978, 979};
// Height factor for ptArcPoint, not a height in pixels: the peak is roughly this times a quarter
// of the number of steps, so longer shots also fly higher.
constexpr int32_t kCannonArc = 24;
constexpr int32_t kBallArea = 32;
constexpr int32_t kArrowArc = 4;
constexpr int32_t kArrowWidth = 32;
constexpr int32_t kArrowHeight = 20;
constexpr int32_t kFirstArrowPicture = 966;
constexpr int32_t kFirePotArrows = 4;
// Offsets from the archer's cell point, used in turn, so that the arrows do not leave from one
// spot.
const MPoint kArrowStarts[3] = {{64, 40}, {72, 24}, {88, 32}};
constexpr int32_t kCellCursor = 1001;
constexpr int32_t kExplosionWidth = 32;
constexpr int32_t kExplosionHeight = 160;
// Offsets added to kExplosionBase, giving pictures 1102 to 1104; 0 stands for a frame in which
// just the background is shown.
constexpr int32_t kExplosionFrames[6] = {1, 2, 0, 1, 2, 3};
constexpr int32_t kExplosionBase = 1101;
constexpr int32_t kCellBytes = kBattleCellWidth * kBattleCellHeight;

const char* const kTroopNumbers[5] = {"第１", "第２", "第３", "第４", "第５"};

// Two levels of visibility: sounds and messages need only a battle that is not quick, while
// drawing on the board also needs the field battle itself to be shown.
bool bShown() { return !gFieldBattle.bIsQuick(); }
bool bDrawable() { return bShown() && gFieldBattle.bShown(); }

// A work block's bytes at an offset when the block holds them, else a buffer of the
// presentation's own, so that no area is ever kept past a block's end.
uint8_t* pWorkArea(MMemBlock& block, uint32_t offset, uint32_t bytes, std::vector<uint8_t>& fallback) {
  // The end of the area is tested, not its start: the second effect area needs a block of 14976 +
  // 14976 = 29952 bytes, and a smaller block sends that area to the fallback.
  if (block.locked != nullptr && block.size >= offset + bytes) return block.locked + offset;
  // Growing only when too small keeps the contents and the address between calls, which a save
  // followed by a later restore depends on.
  if (fallback.size() < bytes) fallback.assign(bytes, 0);
  return fallback.data();
}

// Two areas of kEffectAreaBytes lie one behind the other in work block 1. Area 0 is taken by
// vPlayEffectAt, vAnimCannon and vRemoveTroopFromBoard, the last of which needs area 1 as well;
// their contents last only until the next user.
uint8_t* pEffectBuffer(int32_t which) {
  static std::vector<uint8_t> own[2];
  const int32_t i = which & 1;
  return pWorkArea(gWorld.pWorkBlock1(), static_cast<uint32_t>(i * kEffectAreaBytes), kEffectAreaBytes, own[i]);
}

// There is one such buffer, so only the most recently saved cell can be restored.
uint8_t* pCellBuffer() {
  static std::vector<uint8_t> own;
  return pWorkArea(gWorld.pWorkBlock5(), 0, kCellBytes, own);
}

MPoint ptCellPoint(const MPoint& cell) { return iBattleCellToScreen(cell.x, cell.y); }
MPoint ptEffectPoint(const MPoint& cell) {
  const MPoint p = ptCellPoint(cell);
  return MPoint(p.x + 8, p.y - 24);
}
MPoint ptTroopEffectPoint(const MTroopHandle& troop) { return ptEffectPoint(troop->pPosition()); }
// The empty handle is ruled out before the troop is asked anything, so callers may pass one.
bool bOnBoard(const MTroopHandle& troop) { return !troop.bIsNone() && !troop->bIsOffBoard(); }

// Ticks of a frame; true when a click or a key cut them short.
bool bSkippableWait(int32_t ticks) {
  for (int32_t i = 0; i < ticks; ++i) {
    // Waiting a single tick at a time lets input end the wait within a tick.
    iWaitTicks(1, true);
    if (bInputTaken()) return true;
  }
  return false;
}

void vRedraw() { vRedrawFieldBattle(gFieldBattle.bIsQuick()); }

// Searches the side's own run of slots, which starts at sideIndex * kTroopsPerSide, for a general
// who still has men. The result is an empty handle when there is none, and callers pass it on to
// vEffectAtTroop, which then draws nothing.
MTroopHandle pGeneralOfSide(int32_t sideIndex) {
  for (int32_t i = 0; i < kTroopsPerSide; ++i) {
    const MTroopHandle t = gFieldBattle.rTroops().pAt(sideIndex * kTroopsPerSide + i);
    if (!t.bIsNone() && t->bHasMen() && t->bIsGeneral()) return t;
  }
  return MTroopHandle();
}

void vEffectAtTroop(const MTroopHandle& troop, int32_t effect) {
  if (bOnBoard(troop)) gFieldBattle.vPlayEffectAt(ptTroopEffectPoint(troop), effect);
}

// An effect with its sound: played first, awaited at the end.
void vSoundedEffect(int32_t sound, const MTroopHandle& at, int32_t effect) {
  // A missing or off-board troop drops only the picture; the sound is still played and awaited.
  if (!bShown()) return;
  iPlayBattleSound(sound, 1);
  vEffectAtTroop(at, effect);
  vWaitBattleSound(sound);
}

// Poses for the troops of an animation, cleared again when it ends.
class MPoses {
 public:
  // Takes effect at the next redraw, not at once. The blink bits are what vToggle flips for this
  // troop: kPosed switches the posed bit itself on and off, and 0 holds the pose steady.
  void vPose(const MTroopHandle& troop, int32_t pose, int32_t blink) {
    if (troop.bIsNone()) return;
    troop->vSetDisplayState(kPosed | pose);
    posed.push_back({troop, blink});
  }
  void vToggle() {
    for (const Posed& p : posed) p.troop->vSetDisplayState(p.troop->iDisplayState() ^ p.blink);
  }
  // Clearing is tied to the end of the scope, which is why the animations keep their poses in an
  // inner block and redraw after it.
  ~MPoses() {
    for (const Posed& p : posed) p.troop->vClearDisplayState();
  }

 private:
  struct Posed {
    MTroopHandle troop;
    int32_t blink;
  };
  std::vector<Posed> posed;
};

// Draws a picture over the board at a point of the window with the screen held.
void vOverlay(int32_t picture, const MPoint& p) { gFieldBattle.vDrawSprite(picture, p.x, p.y); }

// A troop's sprite and soldier count at a cell point of the window.
void vDrawTroopAt(const MTroopHandle& troop, const MPoint& q) {
  // The sprite goes first so that the soldier count drawn afterwards lies on top of it.
  gFieldBattle.vDrawSprite(iTroopSprite(troop), q.x + 8, q.y - 24);
  MHeldScreenUpdates hold;
  MDrawingStateScope drawing;
  gFieldBattle.vSetDrawingOrigin();
  gFieldBattle.vDrawSoldierCount(troop, q);
}

}  // namespace

// --- Messages and speech ------------------------------------------------------------------------------

void vBattleMessage(const char* text) {
  if (!bShown()) return;
  vInfoMessage(text, kNoSound);
}

void vPairMessage(const MTroopHandle& a, const MTroopHandle& b, int32_t message) {
  if (!bShown()) return;
  vInfoMessage(sMessageOfTwoCommanders(static_cast<uint16_t>(message), a->pCommander(), b->pCommander(), "", ""),
               kNoSound);
}

void vResultMessage(const char* text) { vInfoMessage(text, kNoSound); }

// The result points into one static buffer and is overwritten by the next call.
const char* sTroopName(const MTroopHandle& troop) {
  static char name[16];
  // The second modulo brings negative codes into range: -1 % 5 is -1 in C++, and (-1 + 5) % 5
  // gives 4, the fifth name.
  const int32_t code = ((troop->iBoardCode() % 5) + 5) % 5;
  std::snprintf(name, sizeof name, SJ("%s部隊"), SJ(kTroopNumbers[code]));
  return name;
}

void vTroopNameMessage(const MTroopHandle& troop, const MTroopHandle&, int32_t message) {
  if (!bShown()) return;
  // A copy of its own keeps the name from changing should sTroopName be called again while the
  // message is put together.
  char name[16];
  std::snprintf(name, sizeof name, "%s", sTroopName(troop));
  vInfoMessage(sMessageOfCommanderTexts(static_cast<uint16_t>(message), troop->pCommander(), name, ""), kNoSound);
}

void vBattleSpeech(const MTroopHandle& speaker, const MTroopHandle& addressee, int32_t message) {
  if (!bShown() || speaker.bIsNone() || speaker->bIsRouted()) return;
  vSpeechText(speaker, sMessageOfTwoCommanders(static_cast<uint16_t>(message), speaker->pCommander(),
                                               addressee->pCommander(), "", ""));
}

void vSpeechText(const MTroopHandle& troop, const char* text) {
  if (!bShown() || troop.bIsNone()) return;
  // The tail's side follows the way the troop faces, so the balloon points differently for troops
  // facing the viewer and facing away.
  vShowSpeech(troop->pCommander(), text, SPEECH_PAUSE, kSpeechDefault, kSpeechDefault,
              troop->bFacesViewer() ? SPEECH_TAIL_LEFT : SPEECH_TAIL_RIGHT, SPEECH_ANCHOR_TOP_LEFT, MRect());
}

void vSpeechTextTo(const MTroopHandle& troop, const MTroopHandle&, const char* text) { vSpeechText(troop, text); }

// --- Sounds -------------------------------------------------------------------------------------------

int32_t iPlayBattleSound(int32_t effect, int32_t instances) {
  // 0 is returned both for a quick battle and for a sound that could not be started.
  if (!bShown()) return 0;
  return gAvMgr.bPlaySound(effect, 0, instances, 0) ? 1 : 0;
}

void vWaitBattleSound(int32_t effect) {
  if (!bShown()) return;
  gAvMgr.vWaitSound(effect, 0);
}

// --- Drawing services -----------------------------------------------------------------------------------

namespace {

// The part of a wanted area inside the battle window and the surface, in window
// coordinates; empty when none is.
MRect pVisiblePart(const MRect& wanted) {
  const MRect absolute = gFieldBattle.pAbsoluteRect();
  // The surface is moved into window coordinates by subtracting the window's origin. With the
  // surface at (0, 0) and the window at (100, 50), the surface begins at (-100, -50) as seen from
  // the window.
  const MRect surface(gDrawContext.screen.x - absolute.x, gDrawContext.screen.y - absolute.y, gDrawContext.screen.w,
                      gDrawContext.screen.h);
  const MRect window(0, 0, kFieldBattleWidth, kFieldBattleHeight);
  const MRect cut = pRectIntersection(pRectIntersection(wanted, window), surface);
  // A cut without width or height becomes the empty rectangle, so callers need to test only the
  // width.
  return cut.w > 0 && cut.h > 0 ? cut : MRect();
}

}  // namespace

// The buffer must hold w * h bytes, one per pixel, in rows of w. Only the part inside window and
// surface is written; bytes for clipped pixels keep what they held.
void MFieldBattle::vSaveArea(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t* buffer) {
  if (buffer == nullptr || w <= 0 || h <= 0 || !bShown()) return;
  const MRect cut = pVisiblePart(MRect(x, y, w, h));
  if (cut.w <= 0) return;
  std::vector<uint8_t> part(static_cast<size_t>(cut.w) * static_cast<size_t>(cut.h));
  {
    // The inner block ends the drawing scope as soon as the pixels are read, before the copying
    // starts.
    MBattleDrawing drawing;
    gDrawContext.vGetImage(cut.x, cut.y, cut.w, cut.h, part.data());
  }
  for (int32_t r = 0; r < cut.h; ++r) {
    // Moves each row to its place in the unclipped layout. An area at x = -10 is cut to start at
    // 0, so its first visible pixel lands in column 10 of the buffer.
    std::memcpy(buffer + static_cast<size_t>(cut.y - y + r) * w + (cut.x - x),
                part.data() + static_cast<size_t>(r) * cut.w, static_cast<size_t>(cut.w));
  }
}

// The counterpart of vSaveArea: position and size must be those of the save, because the row
// length and the clipping offsets are worked out from them again.
void MFieldBattle::vRestoreArea(int32_t x, int32_t y, int32_t w, int32_t h, int32_t rasterMode, const uint8_t* buffer) {
  if (buffer == nullptr || w <= 0 || h <= 0 || !bShown()) return;
  const MRect cut = pVisiblePart(MRect(x, y, w, h));
  if (cut.w <= 0) return;
  std::vector<uint8_t> part(static_cast<size_t>(cut.w) * static_cast<size_t>(cut.h));
  for (int32_t r = 0; r < cut.h; ++r) {
    // The visible rows are packed closely together first, since the image call takes a block
    // exactly as wide as the cut.
    std::memcpy(part.data() + static_cast<size_t>(r) * cut.w,
                buffer + static_cast<size_t>(cut.y - y + r) * w + (cut.x - x), static_cast<size_t>(cut.w));
  }
  MBattleDrawing drawing;
  vSetLineColours(rasterMode, 0, 0);
  vSetBitmapColours(rasterMode, 0, 0);
  gDrawContext.iPutImage(cut.x, cut.y, cut.w, cut.h, part.data());
}

void MFieldBattle::vDrawSprite(int32_t picture, int32_t x, int32_t y) {
  if (!bShown()) return;
  MBattleDrawing drawing;
  gGrpMgr.iDrawPicture(picture, x, y, RASTER_TRANSPARENT, kInk, kPaper);
}

void MFieldBattle::vSaveCellImage(const MPoint& cell) {
  // A negative coordinate means no cell, and the buffer then keeps the cell saved before.
  if (cell.x < 0 || cell.y < 0 || bIsQuick()) return;
  const MPoint p = ptCellPoint(cell);
  vSaveArea(p.x, p.y, kBattleCellWidth, kBattleCellHeight, pCellBuffer());
}

void MFieldBattle::vRestoreCellImage(const MPoint& cell) {
  if (cell.x < 0 || cell.y < 0 || bIsQuick()) return;
  const MPoint p = ptCellPoint(cell);
  vRestoreArea(p.x, p.y, kBattleCellWidth, kBattleCellHeight, RASTER_COPY, pCellBuffer());
}

void MFieldBattle::vDrawCellCursor(const MPoint& cell) {
  if (cell.x < 0 || cell.y < 0 || bIsQuick()) return;
  const MPoint p = ptCellPoint(cell);
  vDrawSprite(kCellCursor, p.x, p.y);
}

// Inverts the slanted projection. The columns are bands of y - x / 2 and the rows bands of y + x /
// 2, each 80 high. For (100, 200), half is 50: column 0 spans 174 to 253 and row 0 spans 178 to
// 257, so the cell is (0, 0). A point outside the bands of either kind gives (-1, -1).
MPoint MFieldBattle::pPointToCell(const MPoint& point) const {
  if (point.x < 0 || point.y < 0) return MPoint(-1, -1);
  if (!bIsSideOnView()) return pPointToCellFront(point);
  const int32_t half = point.x / 2;
  int32_t column = -1;
  int32_t row = -1;
  for (int32_t c = 0; c < kBoardColumns; ++c) {
    // The lower bound is included and the upper is not, so neighbouring bands meet without
    // overlapping and at most one column matches.
    if (half + 124 - 80 * c <= point.y && point.y < half + 204 - 80 * c) column = c;
  }
  for (int32_t r = 0; r < kBoardRows; ++r) {
    if (228 - half + 80 * r <= point.y && point.y < 308 - half + 80 * r) row = r;
  }
  if (column < 0 || row < 0) return MPoint(-1, -1);
  return MPoint(column, row);
}

// The same inversion with the two slants exchanged: columns now follow y + x / 2 and rows y - x /
// 2. For (540, 150), half is 270: column 0 spans 78 to 157 and row 0 spans 114 to 193, giving (0,
// 0).
MPoint MFieldBattle::pPointToCellFront(const MPoint& point) const {
  if (point.x < 0 || point.y < 0) return MPoint(-1, -1);
  const int32_t half = point.x / 2;
  int32_t column = -1;
  int32_t row = -1;
  for (int32_t c = 0; c < kBoardColumns; ++c) {
    if (348 - half + 80 * c <= point.y && point.y < 428 - half + 80 * c) column = c;
  }
  for (int32_t r = 0; r < kBoardRows; ++r) {
    if (half - 156 + 80 * r <= point.y && point.y < half - 76 + 80 * r) row = r;
  }
  if (column < 0 || row < 0) return MPoint(-1, -1);
  return MPoint(column, row);
}

// Shows ten frames of 3 ticks and holds the last for kPhaseTicks more, 35 ticks unless input cuts
// it short. An effect number out of range is ignored.
void MFieldBattle::vPlayEffectAt(const MPoint& point, int32_t effect) {
  if (effect < 0 || effect >= kBattleEffectCount || !bDrawable()) return;
  uint8_t* under = pEffectBuffer(0);
  vSaveArea(point.x, point.y, kEffectAreaWidth, kEffectAreaHeight, under);
  bool skipped = false;
  for (int32_t frame = 0; frame < kEffectFrames && !skipped; ++frame) {
    // The sprites are transparent, so without this the previous frame would show through the next.
    vRestoreArea(point.x, point.y, kEffectAreaWidth, kEffectAreaHeight, RASTER_COPY, under);
    vDrawSprite(gEffectPictures[effect] + frame, point.x, point.y);
    skipped = bSkippableWait(3);
  }
  if (!skipped) bSkippableWait(kPhaseTicks);
  // Runs after a skip too, so the board never keeps a half-played effect.
  vRestoreArea(point.x, point.y, kEffectAreaWidth, kEffectAreaHeight, RASTER_COPY, under);
}

// --- The effects of the tactics --------------------------------------------------------------------------

void vAnimCritical(const MTroopHandle& actor, const MTroopHandle&) {
  vSoundedEffect(SOUND_CRITICAL, actor, EFFECT_CRITICAL);
}

void vAnimProvoke(const MTroopHandle&, const MTroopHandle& target) {
  if (!bShown()) return;
  iPlayBattleSound(SOUND_PROVOKE, 1);
  // The picture appears at the general of the target's side, which need not be the target itself.
  if (!target.bIsNone()) vEffectAtTroop(pGeneralOfSide(target->iSideIndex()), EFFECT_PROVOKE);
  vWaitBattleSound(SOUND_PROVOKE);
}

void vAnimConfuse(const MTroopHandle&, const MTroopHandle& target) {
  vSoundedEffect(SOUND_CONFUSION, target, EFFECT_CONFUSE);
}

void vAnimFeast(const MTroopHandle&, const MTroopHandle& target) {
  if (!bShown()) return;
  iPlayBattleSound(SOUND_FEAST, 1);
  if (bDrawable() && !target.bIsNone()) {
    // The feast is shown at the scenery corner belonging to the target's side, not on the troop's
    // cell, and each frame is cleared by a full redraw.
    const MPoint at = ptSceneryCorner(target->bIsAttacker());
    for (int32_t frame = 0; frame < 6; ++frame) {
      vRedraw();
      vOverlay(gEffectPictures[EFFECT_FEAST] + frame, at);
      if (bSkippableWait(kPhaseTicks)) break;
    }
    bSkippableWait(kPhaseTicks);
    vRedraw();
  }
  vWaitBattleSound(SOUND_FEAST);
}

void vAnimRally(const MTroopHandle& actor, const MTroopHandle&) {
  if (!bShown() || actor.bIsNone()) return;
  std::vector<MTroopHandle> held;
  for (int32_t i = 0; i < kTroopsPerSide; ++i) {
    const MTroopHandle t = gFieldBattle.rTroops().pAt(actor->iSideIndex() * kTroopsPerSide + i);
    // Reads the conditions as they stand now, so this has to run before the rally lifts them;
    // otherwise nobody is left to show it on.
    if (bOnBoard(t) && t->bHasMen() && (t->bIsConfused() || t->bIsProvoked() || t->bIsFeasting())) held.push_back(t);
  }
  iPlayBattleSound(SOUND_RALLY, 1);
  if (!held.empty() && bDrawable()) {
    for (int32_t frame = 0; frame < kEffectFrames; ++frame) {
      // Several troops are covered at once, more than the effect buffers can hold, so the whole
      // board is redrawn under each frame.
      vRedraw();
      for (const MTroopHandle& t : held) vOverlay(gEffectPictures[EFFECT_RALLY] + frame, ptTroopEffectPoint(t));
      if (bSkippableWait(3)) break;
    }
    bSkippableWait(kPhaseTicks);
    vRedraw();
  }
  vWaitBattleSound(SOUND_RALLY);
}

void vAnimDestroy(const MTroopHandle& actor, const MTroopHandle&) {
  if (!bShown() || actor.bIsNone()) return;
  vSoundedEffect(SOUND_DESTROY, pGeneralOfSide(1 - actor->iSideIndex()), EFFECT_DESTROY);
}

void vAnimFire(const MTroopHandle&, const MTroopHandle& target) { vSoundedEffect(SOUND_FIRE, target, EFFECT_FIRE); }

// --- The attacks -----------------------------------------------------------------------------------------

void vAnimNormalAttack(const MTroopHandle& actor, const MTroopHandle& target, bool shielded) {
  if (!bShown()) return;
  iPlayBattleSound(SOUND_CLASH, 1);
  {
    MPoses poses;
    poses.vPose(actor, kSwing, kActorBlink);
    // A shielded target gets no struck pose and stands still while the actor swings.
    if (!shielded) poses.vPose(target, kStruck, kPosed);
    for (int32_t phase = 0; phase < 4; ++phase) {
      vRedraw();
      // The clash may be shorter than the four phases and is started again when it has run out.
      if (!gAvMgr.bSoundPlaying(SOUND_CLASH)) iPlayBattleSound(SOUND_CLASH, 1);
      // The result is ignored on purpose of the phase count: input shortens this phase, and the
      // remaining ones are still shown.
      bSkippableWait(kPhaseTicks);
      poses.vToggle();
    }
  }
  vRedraw();
  vWaitBattleSound(SOUND_CLASH);
}

void vAnimVolley(const MTroopHandle* joiners, const MTroopHandle& target, int32_t count) {
  if (!bShown()) return;
  iPlayBattleSound(SOUND_CLASH, 1);
  {
    MPoses poses;
    // A null list poses no joiners, and the count is held to kTroopCount whatever the caller
    // passes.
    for (int32_t i = 0; joiners != nullptr && i < std::clamp(count, 0, kTroopCount); ++i) {
      poses.vPose(joiners[i], kSwing, kActorBlink);
    }
    poses.vPose(target, kStruck, kPosed);
    for (int32_t phase = 0; phase < 4; ++phase) {
      vRedraw();
      bSkippableWait(kPhaseTicks);
      poses.vToggle();
    }
  }
  vRedraw();
  vWaitBattleSound(SOUND_CLASH);
}

// Integer division comes before the limits: 250 soldiers give 3 arrows, 640 give 6 and 1500 give
// 9.
int32_t iArrowCount(const MTroopHandle& archer) { return std::clamp(archer->iSoldiers() / 100, 3, 9); }

int32_t iArrowPicture(const MTroopHandle& archer, int32_t dx, int32_t dy) {
  // Right and down, left and down, left and up, right and up.
  int32_t direction = 0;
  if (dx < 0)
    direction = dy < 0 ? 2 : 1;
  else
    direction = dy < 0 ? 3 : 0;
  const int32_t weather = gFieldBattle.iWeather();
  const MCommanderHandle commander = archer->pCommander();
  // Fire pots need a commander with the skill and weather that is neither rain nor snow.
  const bool firePots =
      !commander.bIsNone() && commander->bHasFirePotSkill() && weather != WEATHER_RAIN && weather != WEATHER_SNOW;
  // Four plain pictures from 966 are followed by four with fire pots from 970. A flight with dx =
  // -48 and dy = 20 has direction 1, so its picture is 967, or 971 with fire pots.
  return kFirstArrowPicture + direction + (firePots ? kFirePotArrows : 0);
}

// Blends the two points linearly and lifts the result by about e * h * (g + 1 - e) / (g + 1). With
// g = 20 and h = 24 the lift is 126 pixels at step 10 and still 23 at step 20, so the flight ends
// a little above the target point. No steps at all means arrival.
MPoint ptArcPoint(const MPoint& from, const MPoint& to, int32_t e, int32_t g, int32_t h) {
  if (g <= 0) return to;
  // The products are formed in 64 bits so that they cannot overflow before the division.
  const int64_t x = (int64_t{to.x} * e + int64_t{from.x} * (g - e)) / g;
  const int64_t y = (int64_t{to.y} * e + int64_t{from.y} * (g - e)) / g + int64_t{e} * h * e / (g + 1) - int64_t{e} * h;
  return MPoint(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

// Flies all arrows in one loop of one tick per round: erase those in the air, perhaps launch
// another, then advance, save and draw. Input does not shorten it.
void vAnimArrows(const MTroopHandle& archer, const MTroopHandle& target) {
  if (!bDrawable() || !bOnBoard(archer) || !bOnBoard(target)) return;
  struct Arrow {
    MPoint from;
    MPoint to;
    int32_t steps = 0;
    int32_t step = -1;  // -1 waiting, steps + 1 landed
    MPoint at;
    std::vector<uint8_t> under;
  };
  const MPoint a = ptCellPoint(archer->pPosition());
  const MPoint t = ptCellPoint(target->pPosition());
  std::vector<Arrow> arrows(static_cast<size_t>(iArrowCount(archer)));
  for (size_t i = 0; i < arrows.size(); ++i) {
    Arrow& arrow = arrows[i];
    arrow.from = MPoint(a.x + kArrowStarts[i % 3].x, a.y + kArrowStarts[i % 3].y);
    arrow.to = MPoint(t.x + 48 + 16 * iRandomBelow(5), t.y + 16 + 16 * iRandomBelow(3));
    // One step covers about 16 pixels along the longer axis: a flight of 160 across and 80 up
    // takes 10 steps.
    arrow.steps = std::max(std::abs(arrow.to.x - arrow.from.x), std::abs(arrow.to.y - arrow.from.y)) / 16;
    arrow.under.assign(static_cast<size_t>(kArrowWidth * kArrowHeight), 0);
  }
  if (arrows.empty() || arrows[0].steps == 0) return;
  auto flying = [](const Arrow& r) { return r.step >= 0 && r.step <= r.steps; };
  for (;;) {
    const bool anyFlying = std::any_of(arrows.begin(), arrows.end(), flying);
    auto waiting = std::find_if(arrows.begin(), arrows.end(), [](const Arrow& r) { return r.step < 0; });
    if (!anyFlying && waiting == arrows.end()) break;
    // The arrows in flight off the screen, newest first, so that overlaps come back whole.
    for (auto it = arrows.rbegin(); it != arrows.rend(); ++it) {
      // An arrow at step 0 has not been drawn yet, so its buffer holds no background to put back.
      if (flying(*it) && it->step > 0) {
        gFieldBattle.vRestoreArea(it->at.x, it->at.y, kArrowWidth, kArrowHeight, RASTER_COPY, it->under.data());
      }
    }
    // With nothing in the air the next arrow leaves at once, which keeps the loop moving;
    // otherwise bChance spreads the launches out.
    if (waiting != arrows.end() && (!anyFlying || bChance(10))) {
      waiting->step = 0;
      if (!gAvMgr.bSoundPlaying(SOUND_BOW)) iPlayBattleSound(SOUND_BOW, 1);
    }
    for (Arrow& r : arrows) {
      if (!flying(r)) continue;
      ++r.step;
      // The arrow was already erased at the top of this round, so passing its last step is all
      // that landing takes.
      if (r.step > r.steps) continue;
      r.at = ptArcPoint(r.from, r.to, r.step, r.steps, kArrowArc);
      // Saving in list order means a later arrow's background may contain an earlier arrow, which
      // is why the erasing above goes backwards.
      gFieldBattle.vSaveArea(r.at.x, r.at.y, kArrowWidth, kArrowHeight, r.under.data());
      gFieldBattle.vDrawSprite(iArrowPicture(archer, r.to.x - r.from.x, r.to.y - r.from.y), r.at.x, r.at.y);
    }
    iWaitTicks(1, true);
  }
}

void vAnimBow(const MTroopHandle& actor, const MTroopHandle& target, int32_t shield) {
  if (!bShown()) return;
  {
    MPoses poses;
    poses.vPose(actor, kShoot, kActorBlink);
    for (int32_t phase = 0; phase < 2; ++phase) {
      vRedraw();
      bSkippableWait(kPhaseTicks);
      poses.vToggle();
    }
    // 1 shows the target struck by arrows, 0 shows it struck, and other values leave it unposed.
    // The blink of 0 keeps the pose still during the flight.
    if (shield == 1) poses.vPose(target, kStruckByArrows, 0);
    if (shield == 0) poses.vPose(target, kStruck, 0);
    // The target's pose must be on the board before the arrows save what lies beneath them, or
    // erasing them would bring back the old look.
    vRedraw();
    vAnimArrows(actor, target);
  }
  gAvMgr.vStopSound(SOUND_BOW, 0, 0);
  vRedraw();
}

void vAnimGuns(const MTroopHandle& actor, const MTroopHandle& target, int32_t cover) {
  if (!bShown()) return;
  iPlayBattleSound(SOUND_GUNS, 1);
  {
    MPoses poses;
    poses.vPose(actor, kShoot, kActorBlink);
    // Only a cover of 0 lets the target be shown as struck.
    if (cover == 0) poses.vPose(target, kStruck, kPosed);
    for (int32_t phase = 0; phase < 3; ++phase) {
      vRedraw();
      if (phase < 2) {
        bSkippableWait(kPhaseTicks);
      } else if (bOnBoard(target)) {
        for (int32_t smoke : kSmokePictures) {
          // Removes the smoke picture before, so the two do not pile up.
          vRedraw();
          vOverlay(smoke, ptTroopEffectPoint(target));
          bSkippableWait(kPhaseTicks);
        }
      }
      poses.vToggle();
    }
  }
  vRedraw();
  vWaitBattleSound(SOUND_GUNS);
}

void vAnimCharge(const MTroopHandle& actor, const MTroopHandle& target) {
  if (!bShown() || !bOnBoard(actor) || !bOnBoard(target)) return;
  iPlayBattleSound(SOUND_CHARGE, 1);
  const MPoint home = actor->pPosition();
  const MPoint aim = target->pPosition();
  // The cell one row before the target, on the side the charger comes from: a row lower in number
  // when it stands on the near rows, otherwise a row higher.
  const MPoint front(aim.x, aim.y + (actor->bOnNearRows() ? -1 : 1));
  // A row distance of exactly 1 counts as already in contact, and the charger then strikes from
  // its own cell.
  const bool slides = std::abs(home.y - aim.y) != 1;
  MPoint stand = ptCellPoint(home);
  // The charger leaves its cell word while it is drawn elsewhere, and comes back
  // to it at the end.
  gFieldBattle.vVacateCell(home.x, home.y);
  auto redrawWithCharger = [&] {
    vRedraw();
    if (bDrawable()) vDrawTroopAt(actor, stand);
  };
  if (slides) {
    const MPoint from = ptCellPoint(home);
    const MPoint to = ptCellPoint(front);
    for (int32_t step = 1; step <= 8; ++step) {
      // Worked out from the start each time, so rounding does not build up and step 8 lands
      // exactly on the front cell: from 100 to 180, step 3 gives 130.
      stand = MPoint(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8);
      redrawWithCharger();
      iWaitTicks(1, true);
    }
  }
  {
    MPoses poses;
    poses.vPose(actor, actor->iKind() == TROOP_KIND_MOUNTED_GUNS ? kShoot : kSwing, kActorBlink);
    poses.vPose(target, kStruck, kPosed);
    for (int32_t phase = 0; phase < 4; ++phase) {
      redrawWithCharger();
      if (phase < 3) {
        bSkippableWait(kPhaseTicks);
      } else {
        for (int32_t i = 0; i < 3; ++i) {
          redrawWithCharger();
          if (bDrawable()) vOverlay(kChargeStrikePictures[i], ptTroopEffectPoint(target));
          // The three pictures take 2 + 2 + 1 ticks, the same 5 as an ordinary phase.
          bSkippableWait(i < 2 ? 2 : 1);
        }
      }
      poses.vToggle();
    }
  }
  // Comes after the poses are released and before the last redraw, which then shows the charger at
  // home and at rest.
  gFieldBattle.vPutTroopOnCell(actor);
  vRedraw();
  vWaitBattleSound(SOUND_CHARGE);
}

void vAnimCannon(const MTroopHandle& actor, const MPoint& cell) {
  if (!bShown()) return;
  iPlayBattleSound(SOUND_CANNON, 1);
  // The shot is heard to its end before the ball is seen.
  vWaitBattleSound(SOUND_CANNON);
  if (!bDrawable() || !bOnBoard(actor) || cell.x < 0 || cell.y < 0 || cell.x >= kBoardColumns || cell.y >= kBoardRows) {
    return;
  }
  const MPoint from = ptTroopEffectPoint(actor);
  const MPoint to = ptEffectPoint(cell);
  const MPoint ballFrom(from.x + 64, from.y + 40);
  const MPoint ballTo(to.x + 64, to.y + 56);
  const int32_t steps = std::max(std::abs(ballTo.x - ballFrom.x), std::abs(ballTo.y - ballFrom.y)) / 16;
  std::vector<uint8_t> under(static_cast<size_t>(kBallArea * kBallArea), 0);
  iPlayBattleSound(SOUND_CANNONBALL, 1);
  MPoint at;
  for (int32_t e = 1; e <= steps; ++e) {
    if (e > 1) gFieldBattle.vRestoreArea(at.x, at.y, kBallArea, kBallArea, RASTER_COPY, under.data());
    at = ptArcPoint(ballFrom, ballTo, e, steps, kCannonArc);
    // Maps the ball's x to the sound's balance: the left edge gives -10000, the middle 0 and the
    // right edge 10000.
    gAvMgr.bSetSoundPan(SOUND_CANNONBALL, (at.x - kFieldBattleWidth / 2) * 10000 / (kFieldBattleWidth / 2));
    gFieldBattle.vSaveArea(at.x, at.y, kBallArea, kBallArea, under.data());
    gFieldBattle.vDrawSprite(kCannonBall, at.x, at.y);
    iWaitTicks(2, true);
  }
  // Takes the last ball off the board before the impact area is saved, or the ball would be
  // restored with every frame.
  if (steps > 0) gFieldBattle.vRestoreArea(at.x, at.y, kBallArea, kBallArea, RASTER_COPY, under.data());
  gAvMgr.vStopSound(SOUND_CANNONBALL, 0, 0);

  iPlayBattleSound(SOUND_IMPACT, 1);
  uint8_t* area = pEffectBuffer(0);
  gFieldBattle.vSaveArea(to.x, to.y, kEffectAreaWidth, kEffectAreaHeight, area);
  for (int32_t picture : kCannonFlashes) {
    gFieldBattle.vRestoreArea(to.x, to.y, kEffectAreaWidth, kEffectAreaHeight, RASTER_COPY, area);
    gFieldBattle.vDrawSprite(picture, to.x, to.y);
    iWaitTicks(3, true);
  }
  for (int32_t picture : kCannonExplosions) {
    gFieldBattle.vRestoreArea(to.x, to.y, kEffectAreaWidth, kEffectAreaHeight, RASTER_COPY, area);
    gFieldBattle.vDrawSprite(picture, to.x, to.y);
    iWaitTicks(3, true);
  }
  gFieldBattle.vRestoreArea(to.x, to.y, kEffectAreaWidth, kEffectAreaHeight, RASTER_COPY, area);

  // The splash: the enemy's troops on the landing cell and beside it.
  MPoses poses;
  int32_t hit = 0;
  for (int32_t i = 0; i < kTroopCount; ++i) {
    const MTroopHandle t = gFieldBattle.rTroops().pAt(i);
    if (!bOnBoard(t) || !t->bHasMen() || t->bIsShip() || t->iSideIndex() == actor->iSideIndex()) continue;
    // Cells are counted along rows and columns: for a landing on (3, 5) a troop on (3, 4) is hit,
    // while one on (4, 4) is 2 away and is not.
    if (std::abs(t->pPosition().x - cell.x) + std::abs(t->pPosition().y - cell.y) <= 1) ++hit;
  }
  // The struck poses are shown for one to four troops; for other counts only the impact has been
  // seen.
  if (hit >= 1 && hit <= 4) {
    for (int32_t i = 0; i < kTroopCount; ++i) {
      const MTroopHandle t = gFieldBattle.rTroops().pAt(i);
      if (!bOnBoard(t) || !t->bHasMen() || t->bIsShip() || t->iSideIndex() == actor->iSideIndex()) continue;
      if (std::abs(t->pPosition().x - cell.x) + std::abs(t->pPosition().y - cell.y) <= 1) {
        poses.vPose(t, kStruck, kPosed);
      }
    }
    for (int32_t phase = 0; phase < 2; ++phase) {
      vRedraw();
      bSkippableWait(kPhaseTicks);
      poses.vToggle();
    }
  }
  vWaitBattleSound(SOUND_IMPACT);
}

// --- Removal and the explosion ---------------------------------------------------------------------------

void vDissolveArea(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* newImage, uint8_t* scratch) {
  if (!bDrawable() || newImage == nullptr || scratch == nullptr || w <= 0 || h <= 0) return;
  for (int32_t s = 0; s < 8; ++s) {
    for (int32_t j = 0; j < h; ++j) {
      for (int32_t k = 0; k < w; ++k) {
        const size_t at = static_cast<size_t>(j) * w + k;
        if (gDissolveOrder[j % 8][k % 8] == s) scratch[at] = newImage[at];
      }
    }
    // The whole area is put up after each step, so the pixels of that step change together.
    gFieldBattle.vRestoreArea(x, y, w, h, RASTER_COPY, scratch);
    iWaitTicks(3, true);
  }
}

// Builds the picture without the troop by emptying its cell for one redraw, then dissolves from
// the saved old picture to it.
void vRemoveTroopFromBoard(const MTroopHandle& troop) {
  if (!bDrawable() || !bOnBoard(troop)) return;
  const MPoint cell = troop->pPosition();
  const MPoint p = ptEffectPoint(cell);
  uint8_t* before = pEffectBuffer(0);
  uint8_t* after = pEffectBuffer(1);
  gFieldBattle.vSaveArea(p.x, p.y, kEffectAreaWidth, kEffectAreaHeight, before);
  // Kept so that the cell can be refilled: the troop vanishes from view only.
  const uint16_t word = gFieldBattle.iCell(cell.x, cell.y);
  gFieldBattle.vVacateCell(cell.x, cell.y);
  vRedraw();
  gFieldBattle.vSaveArea(p.x, p.y, kEffectAreaWidth, kEffectAreaHeight, after);
  gFieldBattle.vSetCell(cell.x, cell.y, word);
  // The redraw has already shown the empty cell, so the old picture is brought back for the
  // dissolve to start from.
  gFieldBattle.vRestoreArea(p.x, p.y, kEffectAreaWidth, kEffectAreaHeight, RASTER_COPY, before);
  vDissolveArea(p.x, p.y, kEffectAreaWidth, kEffectAreaHeight, after, before);
}

void vAnimExplosion(const MPoint& cell) {
  if (!bShown()) return;
  iPlayBattleSound(SOUND_IMPACT, 1);
  if (bDrawable() && cell.x >= 0 && cell.y >= 0) {
    const MPoint q = ptCellPoint(cell);
    const MPoint p(q.x + 64, q.y - 104);
    std::vector<uint8_t> under(static_cast<size_t>(kExplosionWidth * kExplosionHeight), 0);
    gFieldBattle.vSaveArea(p.x, p.y, kExplosionWidth, kExplosionHeight, under.data());
    for (int32_t frame : kExplosionFrames) {
      gFieldBattle.vRestoreArea(p.x, p.y, kExplosionWidth, kExplosionHeight, RASTER_COPY, under.data());
      // The background was restored just before, so a 0 leaves a blank beat that makes the
      // explosion flicker.
      if (frame != 0) gFieldBattle.vDrawSprite(kExplosionBase + frame, p.x, p.y);
      if (bSkippableWait(3)) break;
    }
    // Also reached when input breaks off the frames, so no explosion picture remains.
    gFieldBattle.vRestoreArea(p.x, p.y, kExplosionWidth, kExplosionHeight, RASTER_COPY, under.data());
  }
  vWaitBattleSound(SOUND_IMPACT);
}

void vAnimExplosionOnTroop(const MTroopHandle& troop) {
  if (bOnBoard(troop)) vAnimExplosion(troop->pPosition());
}
