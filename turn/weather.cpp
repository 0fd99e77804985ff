/*
 * Runs the weather of the month: storms and floods in summer, snow in winter and its melting in
 * March. Each kind leaves its mark as a flag on the map cells, and those flags are the state the
 * steps share from month to month. A storm uses its flag to avoid hitting a struck cell twice,
 * floods use theirs to tell new water from old, and snow lying anywhere stops a new snowfall.
 * Damage goes straight into castles, units and cell features, while messages, pictures and
 * speeches follow from what was changed.
 */
#include "turn/weather.h"

#include <algorithm>
#include <string>

#include "map/cell_list.h"
#include "map/hex_map.h"
#include "map/map_window.h"
#include "map/overview_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "platform/util.h"
#include "turn/event_pictures.h"
#include "turn/turn_engine.h"
#include "turn/world_notices.h"
#include "ui/avmgr.h"
#include "ui/grpmgr.h"
#include "ui/message.h"
#include "units/unit.h"
#include "world/chains.h"
#include "world/game_state.h"
#include "world/world.h"

// clang-format off
const MRiver gRivers[kRiverCount] = {
    {"斐伊川", 1, 5, {{52, 21}, {53, 20}, {52, 19}, {53, 17}, {54, 18}}},
    {"重信川", 5, 4, {{40, 52}, {39, 51}, {40, 50}, {39, 49}}},
    {"木曽川", 10, 3, {{81, 85}, {81, 86}, {80, 87}}},
    {"富士川", 10, 12, {{101, 108}, {100, 110}, {99, 109}, {99, 110}, {98, 109}, {98, 108}, {97, 107}, {98, 102},
                      {98, 103}, {98, 104}, {98, 105}, {98, 106}}},
    {"荒川", 10, 9, {{110, 115}, {111, 116}, {110, 117}, {111, 118}, {111, 119}, {111, 120}, {110, 121}, {110, 122},
                    {111, 124}}},
    {"利根川", 5, 17, {{112, 114}, {112, 115}, {112, 116}, {112, 117}, {113, 118}, {112, 119}, {114, 129}, {114, 130},
                      {114, 131}, {115, 132}, {115, 133}, {113, 122}, {112, 123}, {113, 124}, {112, 125}, {111, 129},
                      {111, 130}}},
    {"筑後川", 5, 4, {{18, 17}, {18, 18}, {17, 17}, {17, 16}}},
    {"吉野川", 5, 3, {{52, 70}, {52, 71}, {53, 72}}},
    {"白川", 1, 1, {{16, 30}}},
    {"球磨川", 1, 1, {{13, 34}}},
    {"大淀川", 1, 2, {{12, 51}, {13, 52}}},
    {"大野川", 1, 2, {{26, 38}, {26, 39}}},
    {"遠賀川", 1, 2, {{24, 13}, {25, 12}}},
    {"佐波川", 1, 1, {{31, 23}}},
    {"四万十川", 1, 1, {{32, 65}}},
    {"仁淀川", 1, 1, {{42, 63}}},
    {"紀ノ川", 1, 4, {{62, 85}, {62, 84}, {61, 83}, {61, 82}}},
    {"江川", 1, 1, {{46, 18}}},
    {"芦田川", 1, 2, {{48, 45}, {47, 47}}},
    {"高梁川", 1, 1, {{52, 49}}},
    {"吉井川", 1, 1, {{56, 52}}},
    {"千代川", 1, 1, {{64, 40}}},
    {"市川", 1, 1, {{62, 62}}},
    {"加古川", 1, 1, {{63, 64}}},
    {"由良川", 1, 2, {{71, 57}, {72, 56}}},
    {"淀川", 1, 3, {{68, 78}, {67, 77}, {67, 76}}},
    {"九頭竜川", 1, 2, {{85, 60}, {85, 59}}},
    {"手取川", 1, 1, {{92, 60}}},
    {"神通川", 1, 1, {{98, 66}}},
    {"矢作川", 1, 2, {{81, 98}, {80, 97}}},
    {"天竜川", 10, 2, {{87, 112}, {86, 113}}},
    {"安倍川", 1, 1, {{92, 118}}},
    {"那珂川", 1, 1, {{121, 128}}},
    {"久慈川", 1, 1, {{122, 124}}},
    {"雄物川", 1, 2, {{151, 60}, {150, 58}}},
    {"馬淵川", 1, 2, {{166, 64}, {166, 65}}},
};
// clang-format on

const int32_t gStormPictures[kStormSizes][kStormFrames] = {
    {815, 816, 817, 818}, {811, 812, 813, 814}, {807, 808, 809, 810}};

namespace {

constexpr int32_t kSummer = 1;
constexpr int32_t kWinter = 3;
constexpr int32_t kSeptember = 9;
constexpr int32_t kMarch = 3;
constexpr int32_t kStormSound = 1;
constexpr int32_t kFloodSound = 2;
constexpr int32_t kFloodStill = 2656;
constexpr int32_t kSnowSeasonEvent = 7;
constexpr int32_t kAllTroopTypes = 0xF;
constexpr uint16_t kStormMessage = 23011;
constexpr uint16_t kFloodMessage = 23020;
constexpr uint16_t kSnowOneRegion = 23017;
constexpr uint16_t kSnowRegions = 23018;
constexpr uint16_t kSnowHeadWords = 23019;
constexpr uint16_t kSnowMeltMessage = 23010;
constexpr uint16_t kFloodOneCastlePolitician = 23021;
constexpr uint16_t kFloodOneCastleHead = 23022;
constexpr uint16_t kFloodCastlesPolitician = 23023;
constexpr uint16_t kFloodCastlesHead = 23024;

const char* sJoin() { return SJ("・"); }

// Sets anyHad to true when a cell carried the flag but never sets it to false, so the caller has
// to start it at false. The test must come before the clearing, which wipes out what it looks for.
void vClearAllCells(int32_t mask, bool* anyHad) {
  for (int32_t x = 0; x < kMapWidth; ++x) {
    for (int32_t y = 0; y < kMapHeight; ++y) {
      const MPoint cell(x, y);
      if (anyHad != nullptr && gHexMap.iTestFlags(cell, mask) != 0) *anyHad = true;
      gHexMap.iClearFlags(cell, mask);
    }
  }
}

// The land a flood covers: plain, marsh, horse ground, palace, road, main castle
// and big town.
bool bFloodableTerrain(int32_t terrainClass) {
  switch (terrainClass) {
    case TCLASS_PLAIN:
    case TCLASS_MARSH:
    case TCLASS_HORSE_GROUND:
    case TCLASS_PALACE:
    case TCLASS_ROAD:
    case TCLASS_MAIN_CASTLE:
    case TCLASS_BIG_TOWN:
      return true;
    default:
      return false;
  }
}

void vFloodDamage(MPoint cell) {
  // A castle in use takes the whole effect for its cell: at a chance of 15 it loses 30 to 59
  // defence, and the feature rolls below are skipped either way.
  const MCastleHandle castle = gHexMap.pCastleOnCell(cell);
  if (!castle.bIsNone() && castle->bIsValid()) {
    if (bChance(15)) castle->iSubDefence(30 + iRandomBelow(30));
    return;
  }
  switch (gHexMap.iFeatureClass(cell)) {
    case FCLASS_FIELD:
    case FCLASS_VILLAGE:
    case FCLASS_BARRIER:
      if (bChance(50)) gHexMap.iSetFeature(cell, FEATURE_NONE);
      break;
    case FCLASS_PADDY:
    case FCLASS_TOWN:
      // Paddies and towns are degraded by a step here, whereas the other features that fail their
      // roll are removed outright.
      if (bChance(50)) gHexMap.vDegradeFeature(cell);
      break;
    case FCLASS_SMITHY:
    case FCLASS_CHURCH:
      if (bChance(40)) gHexMap.iSetFeature(cell, FEATURE_NONE);
      break;
    case FCLASS_BRANCH_CASTLE:
      if (bChance(20)) gHexMap.iSetFeature(cell, FEATURE_NONE);
      break;
    default:
      break;
  }
}

// Draws one frame of the storm centred on its cell, when the cell is on the map.
void vDrawStormFrame(MPoint p, int32_t size, int32_t frame) {
  // The scroll has to come before the cell is turned into a screen position, which depends on what
  // part of the map is showing.
  vMapScrollTo(p);
  const int32_t picture = gStormPictures[size][frame];
  const MPoint pictureSize = gGrpMgr.pPictureSize(picture);
  if (pictureSize.x <= 0 || pictureSize.y <= 0) return;
  const MPoint at = gMapWindow.ptCellToScreen(p);
  const MRect window = gMapWindow.pAbsoluteRect();
  MDrawingStateScope state;
  gDrawContext.vSetOrigin(window.pPos());
  // The clip leaves out the top bar, so a storm near the upper edge does not paint over it.
  gDrawContext.vSetClip(MRect(window.x, window.y + gTopBarHeight, window.w, window.h - gTopBarHeight));
  // The offsets 32 and 16 put the middle of the picture on the cell. A picture of 128 by 64 starts
  // 32 to the left of the cell's screen position and 16 above it.
  gGrpMgr.vDrawPicture(picture, at.x + 32 - pictureSize.x / 2, at.y + 16 - pictureSize.y / 2, RASTER_TRANSPARENT, 0, 0);
}

std::string sListedRegions(uint32_t mask, int32_t& count) {
  std::string list;
  count = 0;
  // The order here is the order of the names in the message. These six are the regions that
  // vStepSnow can put in the mask; a new one there has to be added here too, or it would get snow
  // without being named.
  for (int32_t region : {2, 6, 1, 0, 5, 8}) {
    if ((mask & (1u << region)) == 0) continue;
    if (count++ > 0) list += sJoin();
    list += sRegionName(region);
  }
  return list;
}

}  // namespace

// --- Tables and single points ------------------------------------------------------------------

MPoint ptStormStart(int32_t r) {
  // Start points run down the west edge and then slant off to the south-east. For r = 20 the point
  // is (0, 57), moved to (5, 57); for r = 60 it is (2024 / 75, 98), that is (26, 98); for r = 112
  // it is (88, 150), moved up to (88, 145).
  MPoint p = r < 37 ? MPoint(0, r + 37) : MPoint((88 * r - 3256) / 75, r + 38);
  if (p.x < 5) p.x = 5;
  if (p.y > 145) p.y = 145;
  return p;
}

bool bPointOnRiver(MPoint point) {
  if (!bCellInside(point)) return false;
  for (const MRiver& river : gRivers) {
    for (int32_t i = 0; i < river.pointCount; ++i) {
      if (river.points[i].x == point.x && river.points[i].y == point.y) return true;
    }
  }
  return false;
}

// Tells whether any cell was newly flooded, so a point whose surroundings are already under water
// returns false and its river goes unnamed. The point itself gets the mark without damage; the
// land within two cells gets both.
bool bFloodAroundPoint(MPoint point) {
  if (!bCellInside(point) || gHexMap.bIsTamedRiverOrBridge(point)) return false;
  bool any = false;
  if (!gHexMap.bCellFlooded(point)) {
    gHexMap.iSetFlags(point, CELL_FLOODED);
    any = true;
  }
  // Two steps around a hex cell take in at most 19 cells, so 64 is ample. A larger distance would
  // need a larger list.
  MList cells(64);
  const int32_t n = cells.iPickWithinDistance(point.x, point.y, 2, 0, 0, MHouseHandle(), 0);
  for (int32_t i = 0; i < n && i < cells.iCount(); ++i) {
    const MPoint cell = cells.ptItem(i);
    // Cells flooded earlier are left out, so damage falls on a cell once until its mark is
    // cleared, however many river points lie near it.
    if (!bFloodableTerrain(gHexMap.iTerrainClass(cell)) || gHexMap.bCellFlooded(cell) ||
        gHexMap.bIsTamedRiverOrBridge(cell)) {
      continue;
    }
    gHexMap.iSetFlags(cell, CELL_FLOODED);
    any = true;
    vFloodDamage(cell);
  }
  return any;
}

// --- Storm -------------------------------------------------------------------------------------

void MTurnEngine::vStepStorm(int32_t season) {
  if (season != kSummer || !bChance(10)) return;
  // The draw gives 0 to 112, the range ptStormStart is laid out for.
  const MPoint start = ptStormStart(iRandomBelow(113));
  vWorldInfo(sMessageOfText(kStormMessage, gHexMap.sRegionNameAt(start)));
  // Strength runs from 3 to 5 and serves both as the radius of the damage and as the storm's
  // staying power, since it ends once strength falls to 2.
  const int32_t strength = 3 + iRandomBelow(3);
  gAvMgr.bPlaySound(kStormSound, 0, 1, 0);
  vAnimateStorm(start, strength);
  gAvMgr.vStopSound(kStormSound, 0, 0);
}

// The storm moves one column east on every step, so it leaves the map in the end even if it never
// weakens. Over sea its north or south heading is drawn afresh each step; from the first land cell
// on it tends to keep its heading and begins to lose strength. Touching land is final: crossing
// water later does not bring the sea rules back.
void MTurnEngine::vAnimateStorm(MPoint p, int32_t strength) {
  gGrpMgr.iFlushCache();
  for (const auto& size : gStormPictures) {
    for (int32_t picture : size) gGrpMgr.bLoadPicture(picture);
  }
  // Strengths 3, 4 and 5 map to sizes 0, 1 and 2, the rows of the picture table. The clamp keeps
  // other strengths inside the table.
  int32_t size = std::clamp(strength - 3, 0, kStormSizes - 1);
  int32_t frame = 0;
  bool north = true;
  bool overLand = false;
  int32_t counter = 5;
  bool shown = gMapWindow.bShown();
  do {
    vStormDamageAt(p, strength);
    if (shown) {
      gGrpMgr.iHoldScreen(1);
      vDrawStormFrame(p, size, frame);
      frame = (frame + 1) % kStormFrames;
      gGrpMgr.iHoldScreen(0);
    }
    p.x += 1;
    p.y += north ? -1 : 1;
    if (!overLand) {
      if (gHexMap.bIsSea(p)) {
        north = bChance(75);
      } else {
        overLand = true;
      }
    }
    if (overLand) {
      if (north) {
        if (bChance(15)) north = false;
      } else if (bChance(30)) {
        north = true;
      }
      // The first land step already counts. The counter goes from 5 to -1 in six steps, so
      // strength can drop on the sixth at the earliest, and after each drop another six have to
      // pass.
      --counter;
      if (counter < 0 && bChance(25)) {
        --strength;
        if (size > 0) --size;
        counter = 5;
      }
    }
    iPumpMessage();
    // A mouse button ends only the drawing. The storm runs on unseen to its end with its full
    // damage, and the messages pumped just before let the press be noticed.
    if (gMouseButtons != 0) shown = false;
  } while (strength > 2 && bCellInside(p));
  // The storm marks serve only for this one passage. Left standing, they would shield the struck
  // cells from the next storm.
  vClearAllCells(CELL_STORM, nullptr);
  gMapWindow.vRedrawWhole();
  gGrpMgr.iFlushCache();
}

// Neighbouring steps cover largely the same cells, and only struck cells are marked. A cell whose
// rolls all fail is therefore rolled for again on the next step that reaches it, so a slow or wide
// storm does more harm than one roll suggests.
void MTurnEngine::vStormDamageAt(MPoint p, int32_t strength) {
  MList cells(kMapCells);
  const int32_t n = cells.iPickWithinDistance(p.x, p.y, strength, 0, 0, MHouseHandle(), 0);
  for (int32_t i = 0; i < n && i < cells.iCount(); ++i) {
    const MPoint cell = cells.ptItem(i);
    if (gHexMap.iTestFlags(cell, CELL_STORM) != 0) continue;
    bool struck = false;
    const MCastleHandle castle = gHexMap.pCastleOnCell(cell);
    if (!castle.bIsNone() && castle->bIsValid()) {
      // A castle is always struck, so it loses 15 to 29 defence once per storm.
      castle->iSubDefence(15 + iRandomBelow(15));
      // A unit on the cell takes the place of the feature checks, so whatever stands under it is
      // spared while it is there. Units that are not navies are unharmed.
      struck = true;
    } else if (gHexMap.bHasUnit(cell)) {
      const MUnitHandle unit = gHexMap.pUnitAt(cell, MHexMap::UNIT_ARMY_OR_NAVY);
      if (!unit.bIsNone() && unit->bIsNavy()) {
        struck = true;
        const MCommanderHandle leader = unit->pLeader();
        // Better aptitude and combat lower the loss, and the added 1 keeps it from rounding down
        // to nothing. With aptitude 3 and combat 60 it is 4 * 50 / 24 + 1 = 9 percent, and a
        // section of 150 then loses 13. Very small sections may lose none.
        const int32_t percent = (7 - leader->iNavyAptitudeBase()) * (110 - leader->iCombat()) / 24 + 1;
        // The loss is the percentage of the whole unit, each section giving its own
        // share of it, so that the five sections together lose that percentage.
        for (int32_t s = 0; s < kSectionCount; ++s) {
          unit->iTakeSectionSoldiers(s, unit->iSectionSoldiers(s) * percent / 100);
        }
        // Checked after all sections have paid, since a unit left without soldiers must not stay
        // on the map.
        if (unit->iSoldiersOfTypes(kAllTroopTypes) <= 0) unit->vSendHome();
      }
    } else {
      const int32_t featureClass = gHexMap.iFeatureClass(cell);
      // A marsh cell is only marked, with no damage done. When its roll fails, the feature checks
      // below still get their turn.
      if (gHexMap.iTerrainClass(cell) == TCLASS_MARSH && bChance(30)) {
        struck = true;
      } else if ((featureClass == FCLASS_PADDY || featureClass == FCLASS_TOWN) && bChance(30)) {
        struck = true;
        gHexMap.vDegradeFeature(cell);
      } else if (featureClass == FCLASS_BRANCH_CASTLE && bChance(20)) {
        struck = true;
        gHexMap.iSetFeature(cell, FEATURE_NONE);
      }
    }
    // River cells are marked on the first pass whatever the rolls gave, so a feature there gets a
    // single roll per storm.
    if (bPointOnRiver(cell)) struck = true;
    if (!struck) continue;
    gHexMap.iSetFlags(cell, CELL_STORM);
    // Reached only when the castle is first struck, so there is one roll for a poor harvest per
    // storm.
    if (!castle.bIsNone() && castle->bIsValid() && bChance(10)) castle->bMarkPoorHarvest();
  }
}

// --- Floods ------------------------------------------------------------------------------------

void MTurnEngine::vStepFloods(int32_t season) {
  if (season != kSummer) {
    vClearFloodMarks();
    return;
  }
  // The flooded cells of each castle's area before this month's floods, indexed by the castle's
  // place in gCastles. The count has to be taken before any river is handled, as the speeches
  // below depend on the difference. A castle with water already in its area is marked as flooded
  // here.
  int32_t floodedCells[kCastleCount] = {};
  MList cells(kMapCells);
  for (int32_t k = 0; k < kCastleCount; ++k) {
    MCastle& castle = gCastles[k];
    if (!castle.bIsValid()) continue;
    floodedCells[k] = cells.iPickCastleArea(MCastleHandle(castle), PICK_FLOODED, 0, MHouseHandle());
    if (floodedCells[k] > 0) castle.bMarkFlooded();
  }

  std::string names;
  for (const MRiver& river : gRivers) {
    bool flooded = false;
    for (int32_t i = 0; i < river.pointCount; ++i) {
      const MPoint point = river.points[i];
      if (gHexMap.bIsTamedRiverOrBridge(point)) continue;
      // Every point rolls for itself, so a river with many points floods more often than its
      // chance alone suggests. The river is still named only once.
      if (bChance(static_cast<uint32_t>(river.chance)) && bFloodAroundPoint(point)) flooded = true;
    }
    if (!flooded) continue;
    if (!names.empty()) names += sJoin();
    names += SJ(river.name);
  }
  // With no new water there is neither picture nor speech, even if old floods still stand.
  if (names.empty()) return;

  gAvMgr.bPlaySound(kFloodSound, 0, 1, 0);
  vShowPictureBox(kFloodStill, false);
  gAvMgr.vWaitSound(kFloodSound, 0);
  gMapWindow.vRedrawWhole();
  vWorldInfo(sMessageOfText(kFloodMessage, names.c_str()));

  for (int32_t slot = 0; slot < kPlayerSlots; ++slot) {
    const MHouseHandle house = gWorld.pPlayerSlot(slot);
    if (house.bIsNone() || !house->bIsValid()) continue;
    int32_t grown = 0;
    MCastleHandle last;
    MCastleHandle castle = house->pCastleChain()->pHead();
    // The step limit ends the walk even if the chain should loop.
    for (int32_t steps = 0; steps < kCastleCount && !castle.bIsNone(); ++steps) {
      const auto k = castle.pGet() - gCastles;
      // Only a growth counts: an area going from 3 flooded cells to 5 is reported, one that stays
      // at 3 is not.
      if (k >= 0 && k < kCastleCount && castle->bIsValid() &&
          cells.iPickCastleArea(castle, PICK_FLOODED, 0, MHouseHandle()) > floodedCells[k]) {
        ++grown;
        last = castle;
      }
      castle = MCastleChainLinks::pNext(castle);
    }
    if (grown == 0) continue;
    const MCommanderHandle head = house->pHead();
    const MCommanderHandle politician = pHousePolitician(house);
    // With several castles hit, the map goes to the last one in the chain; the speeches for that
    // case name no castle.
    vMapCentreOnCastle(last);
    if (grown == 1) {
      vWorldSpeech(politician,
                   sMessageOfTwoCommandersCastles(kFloodOneCastlePolitician, politician, head, last, MMessageCastle()));
      vWorldSpeech(head, sMessageOfCommanderCastle(kFloodOneCastleHead, head, last));
    } else {
      vWorldSpeech(politician, sMessageOfTwoCommanders(kFloodCastlesPolitician, politician, head, nullptr, nullptr));
      vWorldSpeech(head, sMessageOfCommander(kFloodCastlesHead, head));
    }
  }
}

void MTurnEngine::vClearFloodMarks() {
  if (gGameState.iMonth() != kSeptember) return;
  vClearAllCells(CELL_FLOODED | CELL_STORM, nullptr);
  gMapWindow.vRedrawWhole();
}

// --- Snow --------------------------------------------------------------------------------------

void MTurnEngine::vStepSnow(int32_t season) {
  if (season != kWinter) return;
  MList cells(kMapCells);
  // Any snow left on the map rules out a new fall, so it snows at most once until the thaw.
  if (cells.iPickAllMatching(PICK_SNOW, MHouseHandle(), 0) > 0) return;

  // Each region needs all the earlier ones, so the snow spreads in a fixed order and the mask can
  // only be 4, 68, 71, 103 or 359. Regions 1 and 0 always come together, and a count of 1 means
  // region 2 alone.
  uint32_t mask = 0;
  if (bChance(30)) {
    mask |= 1u << 2;
    if (bChance(70)) {
      mask |= 1u << 6;
      if (bChance(70)) {
        mask |= (1u << 1) | (1u << 0);
        if (bChance(50)) {
          mask |= 1u << 5;
          if (bChance(10)) mask |= 1u << 8;
        }
      }
    }
  }
  if (mask == 0) return;

  int32_t count = 0;
  const std::string list = sListedRegions(mask, count);
  vWorldInfo(sMessageOfText(count == 1 ? kSnowOneRegion : kSnowRegions, list.c_str()));

  const int32_t n = cells.iPickAllMatching(PICK_REGION_SET, MHouseHandle(), static_cast<int32_t>(mask));
  bool told[kPlayerSlots] = {};
  const bool players = bAnyPlayer();
  for (int32_t i = 0; i < n && i < cells.iCount(); ++i) {
    const MPoint cell = cells.ptItem(i);
    gHexMap.iSetFlags(cell, CELL_SNOW);
    if (!players) continue;
    for (int32_t slot = 0; slot < kPlayerSlots; ++slot) {
      const MHouseHandle house = gWorld.pPlayerSlot(slot);
      // A house is told once, at the first snowy cell that counts as its castle's, however many of
      // its castles are hit.
      if (!told[slot] && !house.bIsNone() && gHexMap.bCastleOwnedBy(cell, house)) told[slot] = true;
    }
  }
  gMapWindow.vRedrawWhole();
  MOverviewMapWindow::vShowSeasonEvent(kSnowSeasonEvent);
  // The speeches wait until every cell is marked and the map redrawn, so the players see the
  // finished snow when their head speaks.
  for (int32_t slot = 0; slot < kPlayerSlots; ++slot) {
    if (!told[slot]) continue;
    const MHouseHandle house = gWorld.pPlayerSlot(slot);
    if (house.bIsNone()) continue;
    vMapCentreOnCastle(house->pCapital());
    const MCommanderHandle head = house->pHead();
    vWorldSpeech(head, sMessageOfCommander(kSnowHeadWords, head));
  }
}

void MTurnEngine::vStepSnowMelt(int32_t month) {
  if (month != kMarch) return;
  bool any = false;
  vClearAllCells(CELL_SNOW, &any);
  // The map is redrawn every March, but the message appears only if some cell really had snow.
  gMapWindow.vRedrawWhole();
  if (any) vWorldInfo(sMessageText(kSnowMeltMessage, nullptr, nullptr, nullptr, nullptr, nullptr));
}
