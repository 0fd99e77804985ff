/*
 * Decides whether a month brings an earthquake, draws its strength and centre, and damages the
 * cells around it. The turn step creates one quake object, which uses its own cell list first for
 * the region's cells and then for the cells in reach. Distance from the centre becomes a damage
 * class from 1 to 6, and the class decides what a castle, a navy or the works on a cell suffer.
 * Damaged cells carry a quake mark until the step has issued its notices and clears them.
 */
#include "turn/earthquake.h"

#include "map/hex_map.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/util.h"
#include "turn/turn_engine.h"
#include "turn/world_notices.h"
#include "ui/avmgr.h"
#include "ui/grpmgr.h"
#include "ui/message.h"
#include "ui/month_random.h"
#include "units/unit.h"

// The weights must add up to kQuakeRegionWeightTotal, 29. With a larger total the draw could run
// past the last region, with a smaller one the last regions would be drawn too seldom or not at
// all.
const int32_t gQuakeRegionWeights[12] = {1, 2, 2, 4, 4, 3, 3, 2, 2, 2, 2, 2};

namespace {

constexpr int32_t kQuakeChance = 8;
constexpr int32_t kQuakeSound = 0;
constexpr uint16_t kPoliticianWords = 18074;
constexpr uint16_t kHeadWords = 18075;

uint16_t iMagnitudeMessage(int32_t magnitude) { return magnitude >= 6 ? 18073 : magnitude >= 4 ? 18072 : 18071; }

// A level lost with the chance; changed tells whether the works did change.
void vLoseLevelWith(MPoint cell, int32_t percent, bool& changed) {
  if (percent >= 100 || bChance(static_cast<uint32_t>(percent))) {
    const int32_t before = gHexMap.iFeature(cell);
    gHexMap.vDegradeFeature(cell);
    // Degrading may leave the works as they were, so the feature is compared before and after. The
    // flag is only ever raised here, which lets a caller chain several calls on it.
    if (gHexMap.iFeature(cell) != before) changed = true;
  }
}

void vRemoveWith(MPoint cell, int32_t percent, bool& changed) {
  if (percent >= 100 || bChance(static_cast<uint32_t>(percent))) {
    gHexMap.iSetFeature(cell, FEATURE_NONE);
    changed = true;
  }
}

}  // namespace

bool bQuakeThisMonth(int32_t year, int32_t month) { return iGameRandom(100, year, month) < kQuakeChance; }

// Of the ten draws, 0 to 5 give magnitude 2, 6 to 8 give 4 and only 9 gives 6.
int32_t iQuakeMagnitude(int32_t r) { return r < 6 ? 2 : r < 9 ? 4 : 6; }

int32_t iQuakeClass(int32_t magnitude, int32_t distance) {
  // Magnitude 4 at distance 3 gives (8 - 3) / 2 + 1 = 3, and at distance 8 it gives 1. The centre
  // is a case of its own because the formula would make it magnitude + 1: for magnitude 6 that is
  // class 7, which vQuakeDamageCell ignores.
  return distance == 0 ? magnitude : (2 * magnitude - distance) / 2 + 1;
}

void vQuakeDamageCell(MPoint cell, int32_t k) {
  if (k < 1 || k > 6) return;
  bool marked = false;
  const MCastleHandle castle = gHexMap.pCastleOnCell(cell);
  if (!castle.bIsNone() && castle->bIsValid()) {
    // Each row holds the sure loss and the spread of the random part, so class 3 costs 80 to 109
    // defence.
    static const int32_t kLoss[6][2] = {{20, 10}, {50, 10}, {80, 30}, {100, 30}, {150, 50}, {200, 50}};
    castle->iSubDefence(kLoss[k - 1][0] + iRandomBelow(kLoss[k - 1][1]));
    marked = true;
  } else {
    const MUnitHandle unit = gHexMap.pUnitAt(cell, MHexMap::UNIT_ARMY_OR_NAVY);
    const bool navy = !unit.bIsNone() && unit->bIsNavy();
    // Under a navy the works are spared only from class 3 up; in class 1 or 2 they are treated as
    // if no navy were there.
    if (navy && k >= 3) {
      // A navy on the cell takes the place of the works: the cell is only marked.
      static const int32_t kNavyChance[4] = {30, 50, 100, 100};
      marked = bChance(static_cast<uint32_t>(kNavyChance[k - 3]));
    } else {
      switch (gHexMap.iFeatureClass(cell)) {
        case FCLASS_TOWN:
          if (k == 1) vLoseLevelWith(cell, 30, marked);
          if (k == 2) vLoseLevelWith(cell, 50, marked);
          if (k == 3) vLoseLevelWith(cell, 100, marked);
          if (k == 4) {
            gHexMap.vDegradeFeature(cell);
            bool second = false;
            vLoseLevelWith(cell, 30, second);
            marked = second;
          }
          if (k == 5) {
            gHexMap.vDegradeFeature(cell);
            vLoseLevelWith(cell, 50, marked);
            marked = true;
          }
          if (k == 6) {
            gHexMap.vDegradeFeature(cell);
            gHexMap.vDegradeFeature(cell);
            vLoseLevelWith(cell, 30, marked);
            marked = true;
          }
          break;
        case FCLASS_PORT:
        case FCLASS_VILLAGE:
          if (k == 4) vLoseLevelWith(cell, 30, marked);
          if (k == 5) vLoseLevelWith(cell, 50, marked);
          if (k == 6) vLoseLevelWith(cell, 100, marked);
          break;
        case FCLASS_BRANCH_CASTLE:
          if (k == 4) vRemoveWith(cell, 30, marked);
          if (k == 5) vRemoveWith(cell, 50, marked);
          if (k == 6) vRemoveWith(cell, 100, marked);
          break;
        case FCLASS_EMBANKMENT:
        case FCLASS_BARRIER:
          if (k == 3) vLoseLevelWith(cell, 30, marked);
          if (k >= 4) vLoseLevelWith(cell, 100, marked);
          break;
        default:
          break;
      }
    }
  }
  if (marked) gHexMap.iSetFlags(cell, CELL_QUAKE);
  gMapWindow.vDrawCell(cell);
}

MEarthquake::MEarthquake() : MList(kMapCells) {}

MPoint MEarthquake::iDrawQuakeCentre() {
  int32_t r = iRandomBelow(kQuakeRegionWeightTotal);
  int32_t region = 0;
  for (; region < 12; ++region) {
    // The draw is reduced by each weight it passes: 5 becomes 4, 2 and 0, which is below the
    // fourth weight, so the region is 3 and its pick mask is 8.
    if (r < gQuakeRegionWeights[region]) break;
    r -= gQuakeRegionWeights[region];
  }
  const int32_t n = iPickAllMatching(PICK_REGION_SET, MHouseHandle(), 1 << region);
  // A region without a cell on this map gives no centre rather than a draw from an
  // empty list.
  const int32_t kept = n < iCount() ? n : iCount();
  if (kept <= 0) return MPoint(-1, -1);
  return ptItem(iRandomBelow(kept));
}

void MEarthquake::vCollectCellsInRadius(MPoint c, int32_t magnitude) {
  // This pick reuses the list that held the region's cells; the centre was copied out of it
  // before.
  const int32_t n = iPickWithinDistance(c.x, c.y, 2 * magnitude, 0, 0, MHouseHandle(), 0);
  for (int32_t i = 0; i < n && i < iCount(); ++i) {
    const MPoint cell = ptItem(i);
    vQuakeDamageCell(cell, iQuakeClass(magnitude, gHexMap.iDistance(c, cell)));
  }
}

MPoint MEarthquake::vEarthquake(int32_t magnitude) {
  // The hold taken here is released on both ways out, so a further early return would have to
  // release it too.
  gGrpMgr.iHoldScreen(1);
  centre = iDrawQuakeCentre();
  if (!bCellInside(centre)) {
    gGrpMgr.iHoldScreen(0);
    return centre;
  }
  vCollectCellsInRadius(centre, magnitude);
  gAvMgr.bPlaySound(kQuakeSound, 0, 1, 0);
  gMapWindow.vSetCellFlash(centre);
  vMapScrollTo(centre);
  gGrpMgr.iHoldScreen(0);
  gMapWindow.vShake(magnitude + 5);
  gAvMgr.vStopSound(kQuakeSound, 5000, 0);
  return centre;
}

void MEarthquake::vRedrawWholeMap() {
  for (int32_t x = 0; x < kMapWidth; ++x) {
    for (int32_t y = 0; y < kMapHeight; ++y) gHexMap.iClearFlags(MPoint(x, y), CELL_QUAKE);
  }
  if (bCellInside(centre)) gMapWindow.vClearCellFlash(centre);
  gMapWindow.vRedrawWhole();
}

void MTurnEngine::vStepEarthquake(int32_t year, int32_t month) {
  if (!bQuakeThisMonth(year, month)) return;
  const int32_t magnitude = iQuakeMagnitude(iRandomBelow(10));
  MEarthquake quake;
  const MPoint centre = quake.vEarthquake(magnitude);
  // Without a centre no cell was damaged or marked, so there is nothing to tell or to clear.
  if (!bCellInside(centre)) return;

  const MCastleHandle castle = gHexMap.pCastleAt(centre);
  const MHouseHandle owner = castle.bIsNone() ? MHouseHandle() : castle->pOwner();
  // A centre in a player's land is told by two of his commanders; elsewhere a plain notice names
  // the region, its text chosen by magnitude.
  if (owner.bIsNone() || !owner->bIsPlayer()) {
    vWorldInfo(sMessageOfText(iMagnitudeMessage(magnitude), gHexMap.sRegionNameAt(centre)));
  } else {
    const MCommanderHandle politician = pHousePolitician(owner);
    vWorldSpeech(politician, sMessageOfCommanderText(kPoliticianWords, politician, gHexMap.sRegionNameAt(centre)));
    const MCommanderHandle head = owner->pHead();
    vWorldSpeech(head, sMessageOfCommanderCastle(kHeadWords, politician, castle));
  }
  quake.vRedrawWholeMap();
}
