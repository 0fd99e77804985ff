// The fixed tables of the map: terrain and feature classes, their names and the
// name-plate pictures of the map window's top bar, the region names, and the sites
// of ports and gold mines that the castle incomes count.
#include <array>

#include "map/hex_map.h"
#include "platform/format.h"
#include "platform/sjis.h"

namespace {

// Terrain code 0..35 -> class; 35 has none.
constexpr std::array<int8_t, 36> kTerrainClass = {
    0,  1,  2,  3,  4,  5,  6,                 // sea .. beach
    7,  7,  7,  7,  7,  7,  7,  7,             // eight bay pictures
    8,  9,  10,                                // horse ground, palace, estuary
    11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11,  // eleven road pictures
    12, 12,                                    // bridges
    13,                                        // main castle
    14, 14, 14,                                // the three big towns
    -1,
};

// Feature code 0..73 -> class. The codes inside one river class differ only in
// the picture the map window draws.
constexpr std::array<int8_t, 74> kFeatureClass = [] {
  std::array<int8_t, 74> t{};
  const auto fill = [&t](int first, int last, int8_t cls) {
    for (int i = first; i <= last; ++i) t[static_cast<size_t>(i)] = cls;
  };
  fill(0, 0, FCLASS_FIELD);
  fill(1, 3, FCLASS_PADDY);
  fill(4, 6, FCLASS_TOWN);
  fill(7, 7, FCLASS_PORT);
  fill(8, 8, FCLASS_FOREST);
  fill(9, 9, FCLASS_SMITHY);
  fill(10, 12, FCLASS_GOLD_MINE);
  fill(13, 13, FCLASS_CHURCH);
  fill(14, 14, FCLASS_VILLAGE);
  fill(15, 24, FCLASS_TAMED_RIVER);
  fill(25, 34, FCLASS_TAMED_SHALLOWS);
  fill(35, 44, FCLASS_RIVER);
  fill(45, 54, FCLASS_SHALLOWS);
  fill(55, 58, FCLASS_RIVER);
  fill(59, 62, FCLASS_SHALLOWS);
  fill(63, 66, FCLASS_TAMED_RIVER);
  fill(67, 70, FCLASS_TAMED_SHALLOWS);
  fill(71, 71, FCLASS_BRANCH_CASTLE);
  fill(72, 72, FCLASS_EMBANKMENT);
  fill(73, 73, FCLASS_BARRIER);
  return t;
}();

constexpr const char* kRegionNames[kRegionCount] = {
    "蝦夷", "陸奥", "出羽", "関東", "東海", "甲信", "北陸", "近畿", "山陰", "山陽", "四国", "九州",
};

constexpr const char* kTerrainClassNames[15] = {
    "海", "湖", "山岳", "丘陵", "平地", "湿地", "砂浜", "湾",
    "馬産地", "京都御所", "河口", "街道", "橋", "本城", "町 LV4",
};

constexpr const char* kBigTownNames[3] = {"京都", "堺", "博多"};

// Names of the features below the river classes, by code; the river classes are
// named by class.
constexpr const char* kFeatureNames[15] = {
    "畑",       "水田 LV1", "水田 LV2", "水田 LV3", "町 LV1", "町 LV2", "町 LV3", "港",
    "森",       "鍛冶村",   "金山 LV1", "金山 LV2", "金山 LV3", "教会", "村落",
};
constexpr const char* kRiverClassNames[4] = {"治水河川", "治水浅瀬", "河川", "浅瀬"};
constexpr const char* kUpperFeatureNames[3] = {"支城", "土手", "関所"};

// Name-plate pictures of the window-frame pack, by feature code below the rivers.
constexpr std::array<int16_t, 15> kFeatureTextIds = {78, 79, 80, 81, 82, 83, 84, 85, -1, 86, 87, 88, 89, -1, 90};

struct MSite {
  uint8_t x;
  uint8_t y;
};

constexpr MSite kPortSites[kPortSiteCount] = {
    {1, 49},    {4, 39},    {5, 2},     {5, 76},    {8, 59},    {9, 19},    {10, 59},   {11, 30},
    {12, 16},   {12, 31},   {13, 2},    {17, 3},    {19, 48},   {21, 9},    {26, 4},    {27, 12},
    {27, 41},   {28, 11},   {30, 7},    {31, 60},   {32, 53},   {33, 68},   {35, 34},   {38, 14},
    {39, 34},   {39, 65},   {42, 17},   {43, 49},   {44, 74},   {45, 56},   {46, 45},   {47, 77},
    {51, 58},   {52, 16},   {55, 55},   {55, 72},   {59, 24},   {59, 92},   {60, 74},   {61, 80},
    {63, 9},    {63, 104},  {65, 72},   {66, 76},   {72, 53},   {73, 74},   {75, 99},   {77, 64},
    {77, 70},   {79, 65},   {79, 90},   {81, 100},  {85, 57},   {92, 57},   {94, 118},  {94, 133},
    {97, 123},  {98, 61},   {101, 127}, {102, 46},  {104, 142}, {105, 130}, {108, 129}, {112, 74},
    {116, 77},  {118, 144}, {119, 76},  {121, 60},  {122, 128}, {125, 75},  {141, 70},  {143, 98},
    {147, 100}, {151, 56},  {155, 47},  {164, 36},  {171, 20},  {175, 29},
};

constexpr MSite kGoldMineSites[kGoldMineSiteCount] = {
    {4, 41},   {30, 0},   {33, 13},  {47, 19},  {65, 57},  {67, 48},  {67, 69},  {87, 69},  {91, 70},
    {94, 111}, {95, 74},  {96, 58},  {96, 115}, {96, 126}, {98, 96},  {101, 70}, {102, 101}, {102, 106},
    {103, 114}, {106, 113}, {116, 90}, {120, 62}, {122, 58}, {125, 112}, {129, 97}, {134, 80}, {134, 97},
    {141, 83}, {143, 86}, {148, 74}, {152, 68}, {152, 89}, {157, 45}, {157, 76}, {159, 58}, {170, 29},
};

const char* sEmpty() { return ""; }

}  // namespace

int32_t iTerrainClassOf(int32_t terrain) {
  if (terrain < 0 || terrain >= static_cast<int32_t>(kTerrainClass.size())) return -1;
  return kTerrainClass[static_cast<size_t>(terrain)];
}

int32_t iFeatureClassOf(int32_t feature) {
  if (feature < 0 || feature >= static_cast<int32_t>(kFeatureClass.size())) return -1;
  return kFeatureClass[static_cast<size_t>(feature)];
}

const char* sRegionName(int32_t region) {
  if (region < 0 || region >= kRegionCount) return sEmpty();
  return SJ(kRegionNames[region]);
}

int32_t iRegionTextId(int32_t region) { return region >= 0 && region < kRegionCount ? 97 + region : -1; }

const char* sTerrainClassName(int32_t terrainClass) {
  if (terrainClass < 0 || terrainClass > TCLASS_BIG_TOWN) return sEmpty();
  return SJ(kTerrainClassNames[terrainClass]);
}

// Class 14 has no picture of its own: each big town has one (iTerrainTextIdAt).
int32_t iTerrainClassTextId(int32_t terrainClass) {
  return terrainClass >= 0 && terrainClass <= TCLASS_MAIN_CASTLE ? 61 + terrainClass : -1;
}

const char* sFeatureName(int32_t feature) {
  if (feature >= 0 && feature < static_cast<int32_t>(std::size(kFeatureNames))) return SJ(kFeatureNames[feature]);
  const int32_t cls = iFeatureClassOf(feature);
  if (cls >= FCLASS_TAMED_RIVER && cls <= FCLASS_SHALLOWS) return SJ(kRiverClassNames[cls - FCLASS_TAMED_RIVER]);
  if (feature >= FEATURE_BRANCH_CASTLE && feature <= FEATURE_BARRIER) {
    return SJ(kUpperFeatureNames[feature - FEATURE_BRANCH_CASTLE]);
  }
  return sEmpty();
}

int32_t iFeatureTextId(int32_t feature) {
  if (feature >= 0 && feature < static_cast<int32_t>(kFeatureTextIds.size())) {
    return kFeatureTextIds[static_cast<size_t>(feature)];
  }
  const int32_t cls = iFeatureClassOf(feature);
  if (cls >= FCLASS_TAMED_RIVER && cls <= FCLASS_SHALLOWS) return 91 + (cls - FCLASS_TAMED_RIVER);
  if (feature == FEATURE_BRANCH_CASTLE) return 95;
  if (feature == FEATURE_BARRIER) return 96;
  return -1;
}

MPoint ptPortSite(int32_t index) {
  if (index < 0 || index >= kPortSiteCount) return MPoint(-1, -1);
  return MPoint(kPortSites[index].x, kPortSites[index].y);
}

MPoint ptGoldMineSite(int32_t index) {
  if (index < 0 || index >= kGoldMineSiteCount) return MPoint(-1, -1);
  return MPoint(kGoldMineSites[index].x, kGoldMineSites[index].y);
}

const char* MHexMap::sTerrainNameAt(MPoint cell) const {
  const int32_t terrain = iTerrain(cell);
  if (terrain >= TERRAIN_KYOTO && terrain <= TERRAIN_HAKATA) return SJ(kBigTownNames[terrain - TERRAIN_KYOTO]);
  return sTerrainClassName(iTerrainClassOf(terrain));
}

int32_t MHexMap::iTerrainTextIdAt(MPoint cell) const {
  const int32_t terrain = iTerrain(cell);
  if (terrain >= TERRAIN_KYOTO && terrain <= TERRAIN_HAKATA) return 75 + (terrain - TERRAIN_KYOTO);
  return iTerrainClassTextId(iTerrainClassOf(terrain));
}

namespace {

// Ten texts of 31 bytes taken in turn, so that a place name stays valid until ten
// more have been asked for.
char gPlaceNames[10][31];
int32_t gNextPlaceName = 0;

}  // namespace

const char* MHexMap::sPlaceNameAt(MPoint cell) const {
  const char* name = sFeatureNameAt(cell);
  if (name[0] == '\0') name = sTerrainNameAt(cell);
  gNextPlaceName = (gNextPlaceName + 1) % 10;
  char* text = gPlaceNames[gNextPlaceName];
  iFormatText(text, sizeof gPlaceNames[0], "%s", name);
  return text;
}
