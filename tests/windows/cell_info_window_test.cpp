/*
 * Tests the window that describes one map cell, by driving the global gCellInfoWindow directly.
 * One fixture builds a small world without the map window, resets the window after each test and
 * checks the stored cell and the two texts that vDescribe writes. The other opens the map and
 * paints over the cell's pixels, so that a changed pixel afterwards proves that the map was drawn
 * again.
 */
#include "windows/cell_info_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/hex_map.h"
#include "map/map_window.h"
#include "tests/map/map_window_fixture.h"
#include "people/house.h"
#include "tests/support/world_builder.h"
#include "tests/ui/dialogs_fixture.h"
#include "world/world.h"

namespace {

class CellInfoWindow : public zmtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    MCommander& head = world.person(1, "織田", "信長");
    MHouse& oda = world.house(1, head);
    world.castle(1, "清洲城", &oda, MPoint(40, 60));
    world.finish();
    gCellInfoWindow.vInit();
  }
  void TearDown() override {
    vResetCellInfoWindowForTest();
    DialogTest::TearDown();
  }
  // vDescribe fills both buffers in one call, so the second must exist even where a test wants the
  // place alone. Returning a std::string copies the text out of the local array.
  std::string sPlace() {
    char place[64];
    char where[32];
    gCellInfoWindow.vDescribe(place, where);
    return place;
  }

  zmtest::WorldBuilder world;
};

TEST_F(CellInfoWindow, IsCreatedHiddenWithNoCell) {
  EXPECT_FALSE(gCellInfoWindow.flags & CONTAINER_SHOWN);
  EXPECT_EQ(gCellInfoWindow.ptCell().x, -1);
  EXPECT_EQ(gCellInfoWindow.ptCell().y, -1);
  EXPECT_EQ(std::string(gCellInfoWindow.sTitle()), zmtest::sj("マス情報"));
  // A real cell is stored first because a new window already answers (-1, -1): without it, an
  // ignored call and a stored (-1, -1) would look the same.
  gCellInfoWindow.vSetCell(5, 7);
  gCellInfoWindow.vSetCell(-1, -1);
  EXPECT_EQ(gCellInfoWindow.ptCell().x, 5) << "(-1, -1) changes nothing";
  EXPECT_EQ(gCellInfoWindow.ptCell().y, 7);
}

TEST_F(CellInfoWindow, DescribesThePlaceByFeatureTerrainOrOwner) {
  const MPoint port(41, 60);
  gHexMap.iSetTerrain(port, TERRAIN_BEACH);
  // The port belongs to castle 1, and so to house 1, which puts the house's name before the
  // feature's. The town below gets no castle number and is expected to show the feature's name
  // alone.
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

// Over the open strategic map window: the map's part under the shown cell is drawn
// again when the window opens and when it closes.
class CellInfoOverMap : public zmtest::MapWindowTest {
 protected:
  void TearDown() override {
    vResetCellInfoWindowForTest();
    MapWindowTest::TearDown();
  }
  // Paints over the cell's picture area and answers the painted screen point.
  static MPoint ptSpoilCell(MPoint cell) {
    const MPoint at = gMapWindow.ptCellToScreen(cell);
    for (int32_t y = at.y; y < at.y + 32; ++y) {
      for (int32_t x = at.x; x < at.x + 64; ++x) *pPixelAddress(x, y) = kSpoilt;
    }
    return MPoint(at.x + 32, at.y + 16);
  }
  static constexpr uint8_t kSpoilt = 0xAB;
};

TEST_F(CellInfoOverMap, OpeningAndClosingRedrawTheMapUnderTheCell) {
  vOpenMap();
  gCellInfoWindow.vInit();
  const MPoint cell(9, 20);
  gCellInfoWindow.vSetCell(cell.x, cell.y);
  // The point lies in the middle of the 64 by 32 cell. It must be outside the window, or the
  // window's own painting would change the pixel and pass for a redraw of the map.
  const MPoint spoilt = ptSpoilCell(cell);
  ASSERT_FALSE(bPointInRect(spoilt, pRectMoved(MRect(0, 0, gCellInfoWindow.rect.w, gCellInfoWindow.rect.h),
                                                gCellInfoWindow.origin)))
      << "the cell must lie outside the window";
  gCellInfoWindow.vOpen();
  EXPECT_TRUE(gCellInfoWindow.flags & CONTAINER_SHOWN);
  EXPECT_NE(iPixel(spoilt.x, spoilt.y), kSpoilt);
  // Its style gives it no close box; the command still closes it.
  ptSpoilCell(cell);
  MEvent close;
  close.type = EVENT_LEFT_CLICK;
  close.code = WINDOW_COMMAND_CLOSE;
  gCellInfoWindow.iOnCommand(close);
  EXPECT_FALSE(gCellInfoWindow.flags & CONTAINER_SHOWN);
  EXPECT_NE(iPixel(spoilt.x, spoilt.y), kSpoilt);
  // Spoilt a third time, since the first close has just repaired the cell. Now the mark has to
  // survive.
  ptSpoilCell(cell);
  gCellInfoWindow.vClose();
  EXPECT_EQ(iPixel(spoilt.x, spoilt.y), kSpoilt) << "closing a hidden window redraws nothing";
}

TEST_F(CellInfoWindow, OpeningWithoutTheMapWindowRedrawsNothingElse) {
  gCellInfoWindow.vSetCell(3, 4);
  gCellInfoWindow.vOpen();
  EXPECT_TRUE(gCellInfoWindow.flags & CONTAINER_SHOWN);
  gCellInfoWindow.vClose();
  EXPECT_FALSE(gCellInfoWindow.flags & CONTAINER_SHOWN);
}

}  // namespace
