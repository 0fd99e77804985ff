/*
 * Runs the global cell info window against a small built world with one house and one castle. A
 * recording map window takes the place of the real one, so the tests can see which screen parts
 * the window asks to have redrawn. Each test starts from a freshly initialised window, gives it a
 * cell, then reads its description or opens and closes it. The window is global, so its state has
 * to be reset after each test or it would leak into the next.
 */
#include "map/cell_info_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/hex_map.h"
#include "map/map_window_calls.h"
#include "people/house.h"
#include "tests/support/world_builder.h"
#include "tests/ui/dialogs_fixture.h"
#include "world/world.h"

namespace {

// Ten pixels to a cell keeps the arithmetic visible: cell (3, 4) lands at (30, 40), so a logged
// rectangle can be traced back to its cell.
struct RedrawLog : MMapWindowCalls {
  MPoint ptCellToScreen(MPoint cell) override { return MPoint(cell.x * 10, cell.y * 10); }
  void vRedrawScreenPart(const MRect& r) override { redrawn.push_back(r); }
  std::vector<MRect> redrawn;
};

class CellInfoWindow : public zmtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    vInstallMapWindowCalls(&map);
    MCommander& head = world.person(1, "織田", "信長");
    MHouse& oda = world.house(1, head);
    world.castle(1, "清洲城", &oda, MPoint(40, 60));
    world.finish();
    gCellInfoWindow.vInit();
  }
  // The recorder is a member of this fixture, so the installed pointer must be taken out before
  // the fixture is destroyed. The window is reset first, while the recorder is still in place.
  void TearDown() override {
    vResetCellInfoWindowForTest();
    vInstallMapWindowCalls(nullptr);
    DialogTest::TearDown();
  }
  std::string sPlace() {
    char place[64];
    char where[32];
    gCellInfoWindow.vDescribe(place, where);
    return place;
  }

  RedrawLog map;
  zmtest::WorldBuilder world;
};

TEST_F(CellInfoWindow, IsCreatedHiddenWithNoCell) {
  EXPECT_FALSE(gCellInfoWindow.flags & CONTAINER_SHOWN);
  EXPECT_EQ(gCellInfoWindow.ptCell().x, -1);
  EXPECT_EQ(gCellInfoWindow.ptCell().y, -1);
  EXPECT_EQ(std::string(gCellInfoWindow.sTitle()), zmtest::sj("マス情報"));
  gCellInfoWindow.vSetCell(5, 7);
  gCellInfoWindow.vSetCell(-1, -1);
  EXPECT_EQ(gCellInfoWindow.ptCell().x, 5) << "(-1, -1) changes nothing";
  EXPECT_EQ(gCellInfoWindow.ptCell().y, 7);
}

// The port carries castle number 1, whose owner's name goes before the feature name. The town is
// given no castle number and shows its feature alone; the last cell has no feature set either,
// which leaves the terrain name.
TEST_F(CellInfoWindow, DescribesThePlaceByFeatureTerrainOrOwner) {
  const MPoint port(41, 60);
  gHexMap.iSetTerrain(port, TERRAIN_BEACH);
  gHexMap.iSetFeature(port, FEATURE_PORT);
  gHexMap.iSetCastleNo(port, 1);
  gCellInfoWindow.vSetCell(port.x, port.y);
  EXPECT_EQ(sPlace(), std::string(gWorld.pHouse(1)->sName()) + " " + sFeatureName(FEATURE_PORT));

  const MPoint town(42, 60);
  gHexMap.iSetTerrain(town, TERRAIN_PLAIN);
  gHexMap.iSetFeature(town, FEATURE_TOWN_1);
  gCellInfoWindow.vSetCell(town.x, town.y);
  EXPECT_EQ(sPlace(), sFeatureName(FEATURE_TOWN_1));

  const MPoint plain(43, 61);
  gHexMap.iSetTerrain(plain, TERRAIN_PLAIN);
  gCellInfoWindow.vSetCell(plain.x, plain.y);
  EXPECT_EQ(sPlace(), gHexMap.sTerrainNameAt(plain));
  char place[64];
  char where[32];
  gCellInfoWindow.vDescribe(place, where);
  EXPECT_EQ(std::string(where), "X  43  Y  61");
}

TEST_F(CellInfoWindow, OpeningAndClosingRedrawTheMapUnderTheCell) {
  gCellInfoWindow.vSetCell(3, 4);
  gCellInfoWindow.vOpen();
  EXPECT_TRUE(gCellInfoWindow.flags & CONTAINER_SHOWN);
  // Opening logs one rectangle with its corner at the cell's screen position, (3 * 10, 4 * 10).
  ASSERT_EQ(map.redrawn.size(), 1u);
  EXPECT_EQ(map.redrawn[0].x, 30);
  EXPECT_EQ(map.redrawn[0].y, 40);
  EXPECT_EQ(map.redrawn[0].w, 64);
  EXPECT_EQ(map.redrawn[0].h, 32);
  // Its style gives it no close box; the command still closes it.
  MEvent close;
  close.type = EVENT_LEFT_CLICK;
  close.code = WINDOW_COMMAND_CLOSE;
  gCellInfoWindow.iOnCommand(close);
  EXPECT_FALSE(gCellInfoWindow.flags & CONTAINER_SHOWN);
  EXPECT_EQ(map.redrawn.size(), 2u);
  gCellInfoWindow.vClose();
  EXPECT_EQ(map.redrawn.size(), 2u) << "closing a hidden window redraws nothing";
}

}  // namespace
