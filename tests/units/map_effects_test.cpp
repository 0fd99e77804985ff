// What the commands of the computer's units show on the strategic map: a flood
// attack floods the castle in frames the player sees and leaves every cell it
// touched drawn anew; an occupied port's cell is drawn again with its new land.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/scripted/scripted_media.h"
#include "map/map_window.h"
#include "platform/surface.h"
#include "tests/units/unit_window_fixture.h"
#include "ui/avmgr.h"
#include "units/unit_commands.h"

namespace zmtest {
namespace {

class MapEffects : public UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    vOpenMap();
    ASSERT_TRUE(gAvMgr.bInit(0, 0, 0));
    gMapWindow.iScrollToCell(castleA->pPosition());
  }
  void TearDown() override {
    sh().setIdleHook(nullptr);
    gAvMgr.vTerminate();
    UnitWindowTest::TearDown();
  }

  static MPoint ptStep(MPoint cell, int32_t dir) {
    bStepCell(cell, dir);
    return cell;
  }
  // The screen point in the middle of the cell.
  static MPoint ptCentre(MPoint cell) {
    const MPoint p = gMapWindow.ptCellToScreen(cell);
    return MPoint(gMapWindow.MWindow::origin.x + p.x + 32, gMapWindow.MWindow::origin.y + p.y + 16);
  }
  // The pixels of the cell's picture, from 16 above it to its foot.
  static std::vector<uint8_t> vCellPicture(MPoint cell) {
    const MPoint c = ptCentre(cell);
    std::vector<uint8_t> pixels;
    for (int32_t y = c.y - 32; y < c.y + 16; ++y) {
      for (int32_t x = c.x - 32; x < c.x + 32; ++x) pixels.push_back(iPixel(x, y));
    }
    return pixels;
  }
  static constexpr uint8_t kMark = 0xAB;
};

TEST_F(MapEffects, AComputerFloodAttackFloodsTheCastleInViewAndRedrawsItsCells) {
  castleA->iSetScaleMax(3);
  castleA->iSetDefenceMax(1000);
  castleA->iSetDefence(400);
  castleB->iSetGoldMax(30000);
  castleB->iSetGold(10000);
  const MPoint site = castleA->pPosition();
  MUnit& army = rUnit(UNIT_ARMY, *castleB, ptStep(site, 0));
  gMapWindow.vDrawCell(site);
  const std::vector<uint8_t> plain = vCellPicture(site);
  // Seen while the attack runs: the castle under water at some moment.
  bool flooded = false;
  sh().setIdleHook([&] {
    if (vCellPicture(site) != plain) flooded = true;
  });
  const int32_t presents = sh().presentCount();

  // The attack as the army's mission carries it out on arrival.
  EXPECT_EQ(iDoFloodAttack(army, COMMAND_MODE_ARRIVAL, MCommanderHandle(), *castleA), 1);

  sh().setIdleHook(nullptr);
  EXPECT_LT(castleA->iDefence(), 400) << "the flood did its damage";
  EXPECT_TRUE(flooded) << "the flood was shown over the castle";
  EXPECT_GT(sh().presentCount(), presents + 4) << "frame by frame on the window";
  EXPECT_EQ(sh().media().count(std::string("sound open ") + sSoundFileName(2)), 1) << "with its sound";
  // Every cell it touched is drawn as it stands now: drawing it again changes nothing.
  for (const MPoint cell : {site, army.ptPosition()}) {
    const std::vector<uint8_t> shown = vCellPicture(cell);
    gMapWindow.vDrawCell(cell);
    EXPECT_EQ(vCellPicture(cell), shown) << "cell " << cell.x << "," << cell.y;
  }
}

TEST_F(MapEffects, AComputerArmyOccupyingAPortRedrawsItsCell) {
  const MPoint port(24, 20);
  gHexMap.iSetFeature(port, FEATURE_PORT);
  gHexMap.iSetCastleNo(port, castleA->iId());
  MUnit& army = rUnit(UNIT_ARMY, *castleB, port);
  gMapWindow.vDrawCell(port);
  const MPoint centre = ptCentre(port);
  *pPixelAddress(centre.x, centre.y) = kMark;

  EXPECT_EQ(iMissionAutoOccupy(army), 1);

  EXPECT_EQ(gHexMap.iCastleNo(port), castleB->iId()) << "the port's land is the occupier's";
  EXPECT_NE(iPixel(centre.x, centre.y), kMark) << "its cell was drawn again";
}

}  // namespace
}  // namespace zmtest
