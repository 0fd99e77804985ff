// The figures of posts and pieces on the screen, with the sample installation's
// pictures: the troop figure at the place given, its badge below right by what the
// post or piece may still do, and nothing at all for a place off the map.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/siege/siege.h"
#include "tests/map/map_window_fixture.h"
#include "ui/grpmgr.h"

namespace zmtest {
namespace {

class SiegeDraw : public MapWindowTest {
 protected:
  void SetUp() override {
    MapWindowTest::SetUp();
    ASSERT_TRUE(gGrpMgr.bInit());
    ASSERT_TRUE(gGrpMgr.bOpenPacks());
    ASSERT_TRUE(gSiege.bLoadMap(1));
  }

  // The picture's pixels stand at (x, y); its colour 0 lets the screen show through.
  // With `badged`, its corner under a badge is not looked at.
  static bool bShows(int32_t n, int32_t x, int32_t y, bool badged = false) {
    if (!gGrpMgr.bLoadPicture(n)) return false;
    const MPictureCacheEntry& entry = gGrpMgr.rCacheEntry(0);
    const uint8_t* data = entry.data + (entry.bytes > entry.width * entry.height ? 6 : 0);
    int32_t opaque = 0;
    for (int32_t r = 0; r < entry.height; ++r) {
      for (int32_t c = 0; c < entry.width; ++c) {
        const uint8_t colour = data[r * entry.width + c];
        if (colour == 0 || (badged && c >= 23 && r >= 23)) continue;
        ++opaque;
        if (iPixel(x + c, y + r) != colour) return false;
      }
    }
    return opaque > 0;
  }

  static std::vector<uint8_t> vScreen() {
    std::vector<uint8_t> pixels;
    for (int32_t y = 0; y < 512; ++y) {
      for (int32_t x = 0; x < 768; ++x) pixels.push_back(iPixel(x, y));
    }
    return pixels;
  }
};

TEST_F(SiegeDraw, APostsFigureCarriesTheBadgeOfWhatItMayStillDo) {
  const MSiegePostHandle post = gSiege.pPostByNumber(1);
  post->iSetSoldiers(340);
  struct Case {
    const char* state;
    bool held;
    bool spent;
    int32_t actions;
    int32_t badge;  // 0: none
  } cases[] = {
      {"held", true, true, 2, 2498},
      {"spent", false, true, 0, 2499},
      {"with three actions", false, false, 3, 2502},
      {"without actions, not spent", false, false, 0, 0},
  };
  for (const Case& c : cases) {
    vClearSurface();
    post->iSetFlags(0);
    if (c.held) post->vSetHeld();
    if (c.spent) post->vSetSpent();
    post->iSetActionsLeft(c.actions);
    post->vDraw(200, 120, 0);
    EXPECT_TRUE(bShows(post->iPicture(0), 200, 120, true)) << c.state;
    if (c.badge != 0) {
      EXPECT_TRUE(bShows(c.badge, 223, 143)) << c.state;
    } else {
      for (const int32_t badge : {2498, 2499, 2500, 2501, 2502}) EXPECT_FALSE(bShows(badge, 223, 143)) << c.state;
    }
  }
  vClearSurface();
  const std::vector<uint8_t> blank = vScreen();
  post->vDraw(-1, 120, 0);
  EXPECT_EQ(vScreen(), blank) << "no place, no figure";
}

TEST_F(SiegeDraw, APieceIsDrawnWhereItStandsWithItsBadge) {
  const MSiegePieceHandle piece = gSiege.pieces.pAt(0);
  piece->iSetSoldiers(500);
  vClearSurface();
  const std::vector<uint8_t> blank = vScreen();
  piece->vDraw(0);
  EXPECT_EQ(vScreen(), blank) << "off the map";

  piece->vSetPosition(MPoint(300, 200));
  struct Case {
    uint8_t flags;
    int32_t badge;
  } cases[] = {{0, 2500}, {PIECE_ACTED, 2499}, {PIECE_ACTED | PIECE_HELD, 2498}};
  for (const Case& c : cases) {
    vClearSurface();
    piece->iSetFlags(c.flags);
    piece->vDraw(0);
    EXPECT_TRUE(bShows(piece->iPicture(0), 300, 200, true)) << int(c.flags);
    EXPECT_TRUE(bShows(c.badge, 323, 223)) << int(c.flags);
  }

  vClearSurface();
  const MSiegeWallHandle wall = gSiege.pWallByNumber(1);
  wall->vDraw();
  EXPECT_TRUE(bShows(wall->iPicture(), wall->pPosition().x, wall->pPosition().y));
  const MSiegeGateHandle gate = gSiege.pGateByNumber(1);
  gate->vDraw();
  EXPECT_TRUE(bShows(2592 + gate->iPictureOffset() + 4, gate->pPosition().x, gate->pPosition().y));
}

}  // namespace
}  // namespace zmtest
