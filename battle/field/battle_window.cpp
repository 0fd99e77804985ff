// The field battle's window: the backdrop built once per battle and kept, the side
// boxes, the isometric board with its troops, the header strip, the idle step that
// animates the status marks, and the side panel. Nothing is drawn in quick mode.
#include "battle/field/battle_window.h"

#include <algorithm>
#include <cstdio>

#include "battle/field/field_battle.h"
#include "map/map_window.h"
#include "people/commander.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/grpmgr.h"
#include "ui/help_context.h"
#include "ui/waits.h"
#include "units/unit.h"
#include "world/game_state.h"
#include "world/world.h"

MBattleSidePanel gBattleSidePanel;

namespace {

constexpr int32_t kInk = 23;
constexpr int32_t kPaper = 16;
constexpr int32_t kHeldInk = 22;
constexpr int32_t kTextMode = 4;
constexpr int32_t kLineStep = 20;

constexpr int32_t kBackdropPicture = 1013;
constexpr int32_t kGroundFrame = 769;
constexpr int32_t kSnowCover = 770;
constexpr int32_t kFirstGround = 771;
constexpr int32_t kFirstSecondGround = 786;
constexpr int32_t kSideBoxPicture = 1014;
constexpr int32_t kFirstWeatherIcon = 1015;
constexpr int32_t kRainMarks[3] = {1019, 1020, 1021};
constexpr int32_t kCellMark = 1000;
constexpr int32_t kCurrentMark = 999;
constexpr int32_t kFirstKindIcon = 1002;
constexpr int32_t kFirstNumberIcon = 1008;
constexpr int32_t kFirstBanner = 1022;
constexpr int32_t kProvokedMark = 987;
constexpr int32_t kConfusedMark = 990;
constexpr int32_t kFeastingMark = 993;
constexpr int32_t kBurningMark = 996;

constexpr int32_t kFirstHelp = 2192;
constexpr int32_t kLastHelp = 4690;

// Corner of the attacker and of the defender by view orientation.
constexpr int32_t kAttackerCorner[4] = {0, 2, 3, 1};
// In each orientation the two corners add up to 3, for example 2 and 1 in orientation 1, so the
// sides sit diagonally opposite and never share a corner.
constexpr int32_t kDefenderCorner[4] = {3, 1, 0, 2};
// Corners 0 and 1 are left, 2 and 3 right; here the even ones are at the top, while in the two
// ground tables below they are at the bottom.
const MPoint kSideBoxes[4] = {{8, 32}, {8, 352}, {496, 32}, {496, 352}};
const MPoint kGroundBlocks[4] = {{24, 216}, {24, 96}, {264, 216}, {264, 96}};
const MPoint kSecondGrounds[4] = {{8, 384}, {8, 88}, {600, 384}, {600, 88}};
const MPoint kTroopOffsets[5] = {{8, 108}, {8, 128}, {136, 88}, {136, 108}, {136, 128}};
const MPoint kBannerOffsets[4] = {{32, 0}, {96, 0}, {96, -32}, {32, -32}};

// Sprite bases by pose row and picture kind.
constexpr int32_t kSpriteBases[5][9] = {
    {1171, 1339, 1507, 1675, 1843, 1963, 2083, 2179, 2299},  // standing
    {1195, 1363, 1531, 1699, 1867, 1987, 2107, 2203, 2323},  // swing
    {1243, 1411, 1579, 1747, 1867, 1987, 2107, 2203, 2371},  // shoot
    {1291, 1459, 1627, 1795, 1915, 2035, 2155, 2251, 2419},  // struck
    {1315, 1483, 1651, 1819, 1939, 2059, 2155, 2275, 2443},  // struck by arrows
};

// The soldier count's digits, 8 x 16 one bit each, most significant bit leftmost.
constexpr uint8_t kDigitGlyphs[10][16] = {
    {0x00, 0x00, 0x3C, 0x66, 0x66, 0x6E, 0x76, 0x66, 0x66, 0x66, 0x66, 0x3C, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x18, 0x38, 0x78, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x7E, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x3C, 0x66, 0x66, 0x06, 0x0C, 0x18, 0x30, 0x60, 0x66, 0x7E, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x3C, 0x66, 0x06, 0x06, 0x1C, 0x06, 0x06, 0x06, 0x66, 0x3C, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x0C, 0x1C, 0x3C, 0x6C, 0xCC, 0xCC, 0xFE, 0x0C, 0x0C, 0x1E, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x7E, 0x60, 0x60, 0x60, 0x7C, 0x06, 0x06, 0x06, 0x66, 0x3C, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x1C, 0x30, 0x60, 0x60, 0x7C, 0x66, 0x66, 0x66, 0x66, 0x3C, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x7E, 0x66, 0x06, 0x06, 0x0C, 0x18, 0x18, 0x18, 0x18, 0x18, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x3C, 0x66, 0x66, 0x66, 0x3C, 0x66, 0x66, 0x66, 0x66, 0x3C, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x3C, 0x66, 0x66, 0x66, 0x3E, 0x06, 0x06, 0x06, 0x0C, 0x38, 0x00, 0x00, 0x00, 0x00},
};

// The 8 x 2 fill of the window behind the backdrop.
constexpr uint8_t kBackdropFill[2][8] = {
    {185, 16, 185, 16, 185, 16, 185, 16},
    {16, 185, 16, 185, 16, 185, 16, 185},
};

void vDrawAt(int32_t picture, const MPoint& p) {
  gGrpMgr.iDrawPicture(picture, p.x, p.y, RASTER_TRANSPARENT, kInk, kPaper);
}

// Text at (x, y) whose "\n" starts the next line 20 pixels lower at x.
template <typename... Args>
void vTextAt(int32_t x, int32_t y, const char* format, const Args&... args) {
  // The step and margin are shared text state, so they are put back afterwards and later text
  // keeps its own layout.
  const int32_t savedStep = gText.lineStep;
  const int32_t savedMargin = gText.leftMargin;
  gText.lineStep = kLineStep;
  gText.leftMargin = x;
  gDrawContext.textPos = MPoint(x, y);
  gDrawContext.vPrintf(format, args...);
  gText.lineStep = savedStep;
  gText.leftMargin = savedMargin;
}

void vTextColours(int32_t ink) { gDrawContext.vSetTextColours(ink, kPaper, kTextMode); }

MPoint ptPlus(const MPoint& a, const MPoint& b) { return MPoint(a.x + b.x, a.y + b.y); }

const char* sSideLabel(int32_t sideIndex) { return sideIndex == kAttackerSide ? SJ("攻撃") : SJ("守備"); }

const char* sSideLeaderName(const MBattleSideHandle& side) {
  const MCommanderHandle leader = side->pCommander();
  return leader.bIsNone() ? "" : leader->sFullName();
}

}  // namespace

// The two members are built before this body runs, so updates are already held and the drawing
// state saved when the origin moves; leaving the scope undoes both.
MBattleDrawing::MBattleDrawing() { gFieldBattle.vSetDrawingOrigin(); }

// --- Geometry ---------------------------------------------------------------------------------------

MPoint iBattleCellToScreen(int32_t column, int32_t row) {
  // Each step along a row or column moves half a cell width and half a cell height, so the
  // diamonds interlock. Cell (2, 5) lands at (584, 296) here and at (184, 376) in the other
  // projection; both keep the board within x 24 to 744 and y 96 to 456.
  if (gFieldBattle.bIsSideOnView()) return MPoint((column + row) * 80 + 24, (row - column) * 40 + 176);
  return MPoint((column - row) * 80 + 424, (column + row) * 40 + 96);
}

int32_t iSideCorner(int32_t sideIndex) {
  const int32_t v = gFieldBattle.iViewOrientation() & 3;
  return sideIndex == kAttackerSide ? kAttackerCorner[v] : kDefenderCorner[v];
}

MPoint ptSideBoxCorner(int32_t corner) { return kSideBoxes[corner & 3]; }
MPoint ptGroundCorner(int32_t corner) { return kGroundBlocks[corner & 3]; }
MPoint ptSecondGroundCorner(int32_t corner) { return kSecondGrounds[corner & 3]; }

MPoint ptSceneryCorner(bool attacker) { return ptGroundCorner(iSideCorner(attacker ? kAttackerSide : kDefenderSide)); }

// Rows 3 to 5 fold onto 0 to 2 because a box's plan covers one half of the board, so (1, 4) and
// (1, 1) give the same point, (192, 48). The result is relative to the plan; the caller adds the
// box corner.
MPoint ptMiniCell(const MPoint& cell) {
  const int32_t c = cell.x;
  const int32_t r = cell.y >= 3 ? cell.y - 3 : cell.y;
  if (gFieldBattle.bIsSideOnView()) return MPoint((c + r + 10) * 16, (r - c) * 8 + 48);
  return MPoint((c - r + 12) * 16, (c + r) * 8 + 32);
}

// Adds offsets to the base of the pose and kind: 6 per facing, 2 per strength step and 1 for the
// attacker. A standing attacker of kind 0 with facing 2 and 650 soldiers gets 1171 + 12 + 4 + 1 =
// 1188.
int32_t iTroopSprite(const MTroopHandle& troop) {
  const int32_t display = troop->iDisplayState();
  int32_t pose = 0;
  // Without bit 0x8000 the troop stands, whatever the pose bits say; with it the lowest pose bit
  // set wins.
  if ((display & 0x8000) != 0) {
    if ((display & 0x2) != 0) {
      pose = 1;
    } else if ((display & 0x4) != 0) {
      pose = 2;
    } else if ((display & 0x8) != 0) {
      pose = 3;
    } else if ((display & 0x10) != 0) {
      pose = 4;
    }
  }
  const int32_t kind = std::clamp(troop->iPictureKind(), 0, 8);
  int32_t picture = kSpriteBases[pose][kind];
  // 24 pictures make one full set, 4 facings x 3 strengths x 2 sides, so this moves on to the set
  // that follows.
  if ((display & 0x8000) != 0 && (display & 0x1000) != 0) picture += 24;
  picture += 6 * (troop->iSideFacing() & 3);
  // Below 300 soldiers gives step 0, 300 to 599 step 1, and 600 or more step 2.
  picture += 2 * std::min(troop->iSoldiers() / 300, 2);
  if (troop->bIsAttacker()) picture += 1;
  return picture;
}

// --- The backdrop -----------------------------------------------------------------------------------

void MFieldBattle::vPrepareWindow() {
  if (bIsQuick()) return;
  vFreeScratch();
  // scratchPicture is set only when the allocation succeeds; while it is null, iDrawSelf builds
  // the backdrop anew on each redraw.
  if (scratchBlock.bAllocate(kFieldBattleScratchBytes, 1)) scratchPicture = scratchBlock.locked;
  gGrpMgr.iFlushCache();
  origin = battleRect.pPos();
  rect = MRect(0, 0, kFieldBattleWidth, kFieldBattleHeight);
  gGrpMgr.iHoldScreen(1);
  {
    // The backdrop is drawn at the window's place and read back into the scratch block. The scope
    // must end before the map window is redrawn, so that the map doesn't draw with the battle's
    // origin.
    MBattleDrawing drawing;
    vDrawBackdrop();
    if (scratchPicture != nullptr) gDrawContext.vGetImage(0, 0, kFieldBattleWidth, kFieldBattleHeight, scratchPicture);
  }
  if (gMapWindow.bShown()) gMapWindow.vRedrawWhole();
  gGrpMgr.iFlushCache();
  gGrpMgr.iHoldScreen(0);
}

void MFieldBattle::vDrawBackdrop() {
  vSetFillPattern(2, &kBackdropFill[0][0]);
  vSetLineColours(RASTER_COPY, kPaper, kPaper);
  gDrawContext.vBox(4, 4, kFieldBattleWidth - 5, kFieldBattleHeight - 5, BOX_PATTERN);
  gGrpMgr.iDrawPicture(kBackdropPicture, 4, 4, RASTER_COPY, kInk, kPaper);
  vDrawScenery();
}

void MFieldBattle::vDrawScenery() {
  const MPoint attackerGround = ptGroundCorner(iSideCorner(kAttackerSide));
  const MPoint defenderGround = ptGroundCorner(iSideCorner(kDefenderSide));
  // The block higher on the screen goes first, so the nearer frame overlaps it. The two corners in
  // use always give heights 96 and 216, so there is no tie.
  const MPoint first = attackerGround.y <= defenderGround.y ? attackerGround : defenderGround;
  const MPoint second = attackerGround.y <= defenderGround.y ? defenderGround : attackerGround;
  vDrawAt(kGroundFrame, MPoint(first.x - 8, first.y - 4));
  vDrawAt(kGroundFrame, MPoint(second.x - 8, second.y - 4));
  // Both frames must be down before any ground, or the second frame could cover part of the first
  // ground. The terrain code is the offset from the first picture of each run.
  for (int32_t s = 0; s < kBattleSideCount; ++s) {
    const int32_t corner = iSideCorner(s);
    vDrawAt(kFirstGround + iSideTerrain(s), ptGroundCorner(corner));
    vDrawAt(kFirstSecondGround + iSideTerrain(s), ptSecondGroundCorner(corner));
  }
  for (int32_t s = 0; s < kBattleSideCount; ++s) {
    const MPoint box = ptSideBoxCorner(iSideCorner(s));
    vDrawAt(kSideBoxPicture, box);
    const MCommanderHandle leader = sides.pAt(s)->pCommander();
    // The portrait becomes part of the kept backdrop and vDrawSideBox doesn't draw it, so a change
    // of leader shows only after the backdrop is built again.
    if (!leader.bIsNone()) leader->bDrawPortrait(box.x + 8, box.y + 16);
  }
}

// --- The whole picture ------------------------------------------------------------------------------

int32_t MFieldBattle::iDrawSelf() {
  // vDrawHeader reads the leader names of both units, so nothing is drawn until both are set.
  if (attackingUnit.bIsNone() || defendingUnit.bIsNone()) return 0;
  {
    MBattleDrawing drawing;
    if (scratchPicture != nullptr) {
      vSetLineColours(RASTER_COPY, 0, 0);
      gDrawContext.iPutImage(0, 0, kFieldBattleWidth, kFieldBattleHeight, scratchPicture);
    } else {
      vDrawBackdrop();
    }
    // The frame over the backdrop either way, so that both pictures are alike.
    iDrawFrame();
    vDrawSideBox(kDefenderSide);
    vDrawSideBox(kAttackerSide);
    vDrawBoard();
    vDrawHeader();
  }
  if (helpContext >= kFirstHelp && helpContext <= kLastHelp) iSetHelpContext(helpContext);
  return 0;
}

void MFieldBattle::vDrawSideBox(int32_t sideIndex) {
  const MBattleSideHandle side = sides.pAt(sideIndex);
  if (side.bIsNone()) return;
  const MPoint p = ptSideBoxCorner(iSideCorner(sideIndex));
  const MCommanderHandle leader = side->pCommander();
  vTextColours(kInk);
  vTextAt(p.x + 80, p.y + 8, SJ("%s側:%-12s\n"), sSideLabel(sideIndex), sSideLeaderName(side));
  vTextAt(p.x + 80, p.y + 28, SJ("戦闘:%-3d\n士気:%-3d\n兵糧:%-5d"), leader.bIsNone() ? 0 : leader->iCombat(),
          side->iMorale(), side->iProvisions());
  for (int32_t i = 0; i < kTroopsPerSide; ++i) {
    const MTroopHandle troop = troops.pAt(kTroopsPerSide * sideIndex + i);
    if (troop.bIsNone() || !troop->bHasMen()) continue;
    const MPoint at = ptPlus(p, kTroopOffsets[i]);
    vDrawAt(kFirstNumberIcon + i, at);
    vTextColours(kInk);
    vTextAt(at.x + 16, at.y, ":%4d:", troop->iSoldiers());
    // The six kind icons end right before the number icons at 1008, so the clamp keeps an odd kind
    // from showing a number.
    vDrawAt(kFirstKindIcon + std::clamp(troop->iKind(), 0, 5), MPoint(at.x + 64, at.y));
    vTextAt(at.x + 104, at.y, "%2s", troop->sAptitudeLetter());
    // A troop that has left the board but still has men keeps its line in the box and loses only
    // its place on the plan.
    if (!troop->bIsOffBoard()) {
      vDrawAt(kFirstNumberIcon + troop->iBoardCode(), ptPlus(MPoint(p.x + 8, p.y), ptMiniCell(troop->pPosition())));
    }
  }
}

void MFieldBattle::vDrawBoard() {
  // Snow lies over the backdrop's ground and under the marks and troops; terrains that
  // bTerrainTakesMarks refuses stay bare.
  if (weather == WEATHER_SNOW) {
    for (int32_t s = 0; s < kBattleSideCount; ++s) {
      if (bTerrainTakesMarks(iSideTerrain(s))) vDrawAt(kSnowCover, ptGroundCorner(iSideCorner(s)));
    }
  }
  for (int32_t r = 0; r < kBoardRows; ++r) {
    for (int32_t c = 0; c < kBoardColumns; ++c) {
      const uint16_t word = iCell(c, r);
      const MPoint q = iBattleCellToScreen(c, r);
      if ((word & 0x100) != 0) {
        vDrawAt(kRainMarks[0], q);
      } else if ((word & 0x200) != 0) {
        vDrawAt(kRainMarks[1], q);
      } else if ((word & 0x400) != 0) {
        vDrawAt(kRainMarks[2], q);
      }
      if ((word & 0xC0) != 0) vDrawAt(kCellMark, q);
    }
  }
  const bool sideOn = bIsSideOnView();
  for (int32_t r = 0; r < kBoardRows; ++r) {
    for (int32_t i = 0; i < kBoardColumns; ++i) {
      // The side-on projection puts higher columns farther up the screen, so the row is walked
      // backwards there. Either way a row is painted downwards and a nearer troop covers the one
      // behind it.
      const int32_t c = sideOn ? kBoardColumns - 1 - i : i;
      const uint16_t word = iCell(c, r);
      if ((word & CELL_OCCUPIED) == 0) continue;
      // The cell word holds the number within the side, and the attacker flag adds the offset to
      // the attacker's half of the list.
      const int32_t index = (word & CELL_CODE_MASK) + ((word & CELL_OF_ATTACKER) != 0 ? kTroopsPerSide : 0);
      vDrawTroop(troops.pAt(index));
    }
  }
}

void MFieldBattle::vDrawTroop(const MTroopHandle& troop) {
  if (troop.bIsNone() || troop->bIsOffBoard() || !troop->bHasMen()) return;
  const MPoint q = iBattleCellToScreen(troop->pPosition().x, troop->pPosition().y);
  if (troop == currentTroop) vDrawAt(kCurrentMark, q);
  // The banner goes behind the sprite for facings 2 and 3 and in front for 0 and 1, matching the
  // heights in kBannerOffsets.
  const bool bannerAfter = (troop->iSideFacing() & 3) <= 1;
  if (troop->bIsGeneral() && !bannerAfter) vDrawGeneralBanner(troop, q);
  vDrawAt(iTroopSprite(troop), MPoint(q.x + 8, q.y - 24));
  if (troop->bIsGeneral() && bannerAfter) vDrawGeneralBanner(troop, q);
  vDrawStatusMarks(troop, q);
  vDrawSoldierCount(troop, q);
}

void MFieldBattle::vDrawGeneralBanner(const MTroopHandle& troop, const MPoint& cellPoint) {
  const int32_t facing = troop->iSideFacing() & 3;
  const int32_t design = troop->bIsAttacker() ? attackerBanner : defenderBanner;
  vDrawAt(kFirstBanner + facing + 4 * design, ptPlus(cellPoint, kBannerOffsets[facing]));
}

void MFieldBattle::vDrawStatusMarks(const MTroopHandle& troop, const MPoint& cellPoint) {
  // Adding the board code puts neighbouring numbers out of step: in phase 1, code 3 shows frame 1
  // and code 4 frame 2.
  const int32_t f = (troop->iBoardCode() + animationPhase) % 3;
  const MPoint at(cellPoint.x + 8, cellPoint.y - 24);
  // One mark at most comes from these three, confusion before provocation before feasting; the
  // fire below is independent and can be added on top.
  if (troop->bIsConfused()) {
    vDrawAt(kConfusedMark + f, at);
  } else if (troop->bIsProvoked()) {
    vDrawAt(kProvokedMark + f, at);
  } else if (troop->bIsFeasting()) {
    vDrawAt(kFeastingMark + f, at);
  }
  if (troop->bIsBurning()) vDrawAt(kBurningMark + f, at);
}

void MFieldBattle::vDrawSoldierCount(const MTroopHandle& troop, const MPoint& cellPoint) {
  char digits[16];
  // Clamping at 0 keeps out a minus sign, which would index outside kDigitGlyphs; the 16 bytes
  // hold the largest 32-bit number.
  const int32_t n = std::snprintf(digits, sizeof digits, "%d", std::max(troop->iSoldiers(), 0));
  const int32_t x = cellPoint.x + 64;
  const int32_t y = cellPoint.y + 48;
  const int32_t ink = troop->bIsHeld() ? kHeldInk : kInk;
  // The first pass draws the whole number in paper colour one pixel down and right, the second in
  // ink over it, so the shadow of one digit never covers its neighbour.
  for (int32_t pass = 0; pass < 2; ++pass) {
    const int32_t colour = pass == 0 ? kPaper : ink;
    const int32_t shift = pass == 0 ? 1 : 0;
    vSetBitmapColours(RASTER_TRANSPARENT, colour, 0);
    for (int32_t i = 0; i < n; ++i) {
      gDrawContext.vPutMonoBitmap(x + 8 * i + shift, y + shift, 8, 16, kDigitGlyphs[digits[i] - '0']);
    }
  }
}

void MFieldBattle::vDrawHeader() {
  const MGameState& state = gGameState;
  vTextColours(kInk);
  vTextAt(8, 8, SJ("%4d年 %2d月"), state.iYear(), state.iMonth());
  vDrawAt(kFirstWeatherIcon + std::clamp(weather, 0, 3), MPoint(112, 4));
  vTextAt(184, 8, SJ("残り%2dターン"), days - day);
  vTextAt(296, 8, SJ("%12s 対 %-12s"), attackingUnit->sLeaderName(), defendingUnit->sLeaderName());
  if (!currentTroop.bIsNone()) {
    const MCommanderHandle leader = currentTroop->pCommander();
    vTextAt(536, 8, SJ("%12s軍 第%d部隊の戦術"), leader.bIsNone() ? "" : leader->sFullName(),
            currentTroop->iBoardCode() + 1);
  }
}

void vRedrawFieldBattle(bool quick) {
  if (quick || !gFieldBattle.bShown()) return;
  gFieldBattle.iDrawSelf();
}

// Restores only the strip from the kept backdrop instead of repainting board and boxes, and falls
// back to the whole picture when there is no kept copy.
void vRedrawBattleHeader() {
  if (gFieldBattle.bIsQuick() || !gFieldBattle.bShown()) return;
  if (gFieldBattle.pAttackingUnit().bIsNone() || gFieldBattle.pDefendingUnit().bIsNone()) return;
  MBattleDrawing drawing;
  const uint8_t* backdrop = gFieldBattle.pScratchPicture();
  if (backdrop == nullptr) {
    gFieldBattle.iDrawSelf();
    return;
  }
  // The strip is the backdrop's first 32 rows; the frame's top edge crosses it.
  vSetLineColours(RASTER_COPY, 0, 0);
  gDrawContext.iPutImage(0, 0, kFieldBattleWidth, kFieldBattleHeaderHeight, backdrop);
  gFieldBattle.iDrawFrame();
  gFieldBattle.vDrawHeader();
}

// --- The idle step ----------------------------------------------------------------------------------

int32_t MFieldBattle::iOnIdle(MEvent& event) {
  if (event.type != EVENT_TICK) return 0;
  iPumpMessage();
  if ((battleFlags & BATTLE_IDLE_SUSPENDED) != 0) return 0;
  // One animation step comes per ten ticks that get this far; suspended ticks aren't counted.
  if (++idleTicks < 10) return 0;
  idleTicks = 0;
  animationPhase = (animationPhase + 1) % 3;
  bool held = false;
  for (int32_t i = 0; i < kTroopCount; ++i) {
    const MTroopHandle troop = troops.pAt(i);
    if (!troop.bIsNone() && troop->bHasMen() && troop->bIsHeld()) held = true;
  }
  // The marks animate only while a troop with men is held. Each step repaints the whole window,
  // since the marks lie over sprites and banners.
  if (held) {
    vSetBattleFlags(BATTLE_MARKS_ANIMATING);
    if (!bIsQuick()) vRedrawFieldBattle(false);
  } else {
    idleTicks = 0;
    animationPhase = 0;
    vClearBattleFlags(BATTLE_MARKS_ANIMATING);
  }
  return 0;
}

// --- The side panel ---------------------------------------------------------------------------------

void MBattleSidePanel::vInit() {
  vCreate(-1, -1, kBattleSidePanelWidth, kBattleSidePanelHeight, CONTAINER_MODAL, 1, gEmptyText, kBattleSidePanelId);
}

void MBattleSidePanel::vOpen() {
  const MRect usable = pUsableScreenRect();
  // Dividing by 16 and multiplying by 8 centres the panel on a multiple of 8: a usable width of
  // 1366 gives 1094 / 16 * 8 = 544, where plain halving gives 547.
  const int32_t x = (usable.w - kBattleSidePanelWidth) / 16 * 8;
  const int32_t y = (usable.h - kBattleSidePanelHeight) / 2;
  MMemBlock& block = gWorld.pWorkBlock5();
  const uint32_t bytes = static_cast<uint32_t>(kBattleSidePanelWidth * kBattleSidePanelHeight);
  // The screen under the panel is kept in a shared work block at one byte per pixel, 272 x 152 =
  // 41344 bytes. If the block is absent or too small, the panel opens without it.
  if (block.locked != nullptr && block.size >= bytes) {
    MHeldScreenUpdates hold;
    MDrawingStateScope drawing;
    // The capture uses screen coordinates, so the origin goes to 0 and the clip to the whole
    // screen; the scope puts the former state back.
    gDrawContext.vSetOrigin(MPoint(0, 0));
    gDrawContext.vSetClip(MRect(0, 0, gDrawContext.screen.w, gDrawContext.screen.h));
    // This must come before vOpenAt, or the panel itself could end up in the saved picture.
    gDrawContext.vGetImage(usable.x + x, usable.y + y, kBattleSidePanelWidth, kBattleSidePanelHeight, block.locked);
  }
  vOpenAt(x, y, kBattleSidePanelWidth, kBattleSidePanelHeight);
}

void MBattleSidePanel::vClose() { MWindow::vClose(); }

void MBattleSidePanel::vDestroy() { MWindow::vDestroy(); }

int32_t MBattleSidePanel::iDrawSelf() {
  MHeldScreenUpdates hold;
  MMemBlock& block = gWorld.pWorkBlock5();
  if (block.locked != nullptr && block.size >= static_cast<uint32_t>(kBattleSidePanelWidth * kBattleSidePanelHeight)) {
    vSetLineColours(RASTER_COPY, 0, 0);
    gDrawContext.iPutImage(0, 0, kBattleSidePanelWidth, kBattleSidePanelHeight, block.locked);
  }
  iDrawFrame();
  iFillClient();
  const int32_t v = gFieldBattle.iViewOrientation();
  // Agrees with kAttackerCorner, where orientations 1 and 2 give the attacker the right-hand
  // corners 2 and 3.
  const bool attackerRight = v == 1 || v == 2;
  for (int32_t s = 0; s < kBattleSideCount; ++s) {
    const MBattleSideHandle side = gFieldBattle.rSides().pAt(s);
    if (side.bIsNone()) continue;
    const bool right = (s == kAttackerSide) == attackerRight;
    const int32_t x = right ? 152 : 8;
    vTextColours(kInk);
    if (!right) {
      vTextAt(x, 8, SJ("%-4s側  %-6d\n%-12s"), sSideLabel(s), side->iMorale(), sSideLeaderName(side));
    } else {
      vTextAt(x, 8, SJ("%6d%6s側\n%14s"), side->iMorale(), sSideLabel(s), sSideLeaderName(side));
    }
    for (int32_t i = 0; i < kTroopsPerSide; ++i) {
      const MTroopHandle troop = gFieldBattle.rTroops().pAt(kTroopsPerSide * s + i);
      if (troop.bIsNone()) continue;
      vTextColours(troop->bIsConfused() ? kHeldInk : kInk);
      vTextAt(x, (i % kTroopsPerSide) * 20 + 48, "%4d %-6s %2s", troop->iSoldiers(), troop->sKindName(),
              troop->sAptitudeLetter());
    }
  }
  return 0;
}
