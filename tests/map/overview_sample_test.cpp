// The overview and the mini-map drawn from a scenario of the sample installation
// with its real picture packs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "map/map_window.h"
#include "map/map_view_geometry.h"
#include "map/mini_map.h"
#include "map/overview_map.h"
#include "platform/desktop.h"
#include "people/castle.h"
#include "people/house.h"
#include "tests/support/world_builder.h"
#include "tests/ui/dialogs_fixture.h"
#include "ui/grpmgr.h"
#include "world/save_game.h"
#include "world/world.h"

namespace {

// Runs against real data in a temporary setting: the sample's files are linked into the test's
// root, the packs are opened and the first scenario is loaded. If a step asserts, the rest of
// SetUp and the test body are skipped.
class OverviewSample : public zmtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    const char* dir = std::getenv("ZM_SAMPLE_DIR");
    ASSERT_NE(dir, nullptr);
    const std::filesystem::path sample(dir);
    ASSERT_TRUE(std::filesystem::exists(sample / "SNDATA01.KDX")) << "build the `sample` target first";
    // The installation's pictures, map and scenarios, linked rather than copied.
    for (const auto& entry : std::filesystem::directory_iterator(sample)) {
      const std::filesystem::path name = entry.path().filename();
      if (name.extension() != ".KDX" && name.extension() != ".kdx") continue;
      // A name that already exists in the root is kept, since create_symlink throws when the link
      // cannot be made.
      if (std::filesystem::exists(sh().root() / name)) continue;
      std::filesystem::create_symlink(entry.path(), sh().root() / name);
    }
    // The packs have to be open and the palette set before a window draws, and the map window is
    // made last because it needs the linked landscape picture.
    ASSERT_TRUE(gGrpMgr.bInit());
    ASSERT_TRUE(gGrpMgr.bOpenPacks());
    gGrpMgr.vSetPaletteNumber(0);
    gGrpMgr.vSetPalette();
    zmtest::WorldBuilder::vStartFresh();
    ASSERT_EQ(iLoadScenarioFile(0), SAVE_OK);
    // The real map window, made from the linked landscape picture but not opened.
    ASSERT_TRUE(gMapWindow.bInit()) << gMapWindow.sError();
  }
  void TearDown() override {
    vResetOverviewMapsForTest();
    vResetMiniMapForTest();
    gMapWindow.vResetForTest();
    DialogTest::TearDown();
  }

  // Whether the screen shows picture n's pixels in a part of it placed at (x, y).
  static int32_t iMismatches(int32_t n, int32_t x, int32_t y, const MRect& part) {
    // A picture that cannot be loaded gives -1, so a caller comparing with 0 fails instead of
    // taking it for a match.
    if (!gGrpMgr.bLoadPicture(n)) return -1;
    const MPictureCacheEntry& entry = gGrpMgr.rCacheEntry(0);
    // An entry with more bytes than pixels has its pixels starting 6 bytes in. For a picture of 24
    // by 24, which is 576 pixels, an entry of 582 bytes is read from byte 6 and one of 576 from
    // byte 0.
    const uint8_t* data = entry.data + (entry.bytes > entry.width * entry.height ? 6 : 0);
    int32_t wrong = 0;
    // The part is cut off at the picture's edges, so pixels outside the picture are not counted as
    // wrong.
    for (int32_t r = part.y; r < part.y + part.h && r < entry.height; ++r) {
      for (int32_t c = part.x; c < part.x + part.w && c < entry.width; ++c) {
        // (x, y) is the screen place of the picture's own corner, not of the part's, so the same
        // offset is used on the screen and in the data.
        wrong += iPixel(x + c, y + r) != data[r * entry.width + c] ? 1 : 0;
      }
    }
    return wrong;
  }
};

TEST_F(OverviewSample, TheOverviewShowsTheMapPictureAndEveryOwnersCrest) {
  gOverviewMap.vInit(1);
  MOverviewMapWindow::vRunOverview();
  MOverviewMapWindow& w = gOverviewMap;
  ASSERT_TRUE(w.flags & CONTAINER_SHOWN);
  vDump("overview.png");
  const MPoint at(w.origin.x + kOverviewMapArea.x, w.origin.y + kOverviewMapArea.y);
  // The bottom strip of the map area lies below every mark.
  EXPECT_EQ(iMismatches(801, at.x, at.y, MRect(0, 292, 712, 12)), 0);
  int32_t crests = 0;
  for (int32_t n = 1; n <= kMaxCastleNo; ++n) {
    const MCastleHandle castle = gWorld.pCastle(n);
    if (!castle->bIsValid() || castle->bHasNoOwner()) continue;
    const int32_t crest = castle->pOwner()->iCrestGraphic();
    // A negative number means that the owner has no crest picture to compare.
    if (crest < 0) continue;
    const MRect area = pCastleMarkArea(n);
    const MPoint size = gGrpMgr.pPictureSize(crest);
    EXPECT_EQ(iMismatches(crest, w.origin.x + area.x, w.origin.y + area.y, MRect(0, 0, size.x, size.y)), 0) << n;
    ++crests;
  }
  // Castles can be skipped in the loop above, so the count makes sure that enough crests were
  // really compared.
  EXPECT_GT(crests, 10);

  // The territories view colours the land of the first castle in its owner's colour
  // (or its region's single owner's, the same house there).
  MEvent territories;
  territories.type = EVENT_LEFT_CLICK;
  territories.code = OVERVIEW_TERRITORIES;
  w.iOnCommand(territories);
  vDump("overview_territories.png");
  const MCastleHandle first = gWorld.castles.pAt(0);
  ASSERT_FALSE(first->bHasNoOwner());
  const MRect box = pOverviewCellBox(first->pPosition());
  // The expected colour comes from the window's own lookup for the cell, so it holds whether the
  // region or the castle decides the owner.
  EXPECT_EQ(iPixel(w.origin.x + box.x, w.origin.y + box.y), w.pHouseOfCell(first->pPosition())->iBannerColour());
}

TEST_F(OverviewSample, TheMiniMapPictureCoversTheLandscapeAtOnePixelPerThirtyTwo) {
  const MPoint size = gGrpMgr.pPictureSize(kMiniMapPicture);
  EXPECT_EQ(size.x, kMapPictureWidth / kMiniMapScale);
  EXPECT_EQ(size.y, kMapPictureHeight / kMiniMapScale);
}

// Every castle's cell lies on land of the overview's pictures, as on the map.
TEST_F(OverviewSample, CastlesLieOnTheLandOfThePictures) {
  ASSERT_TRUE(gGrpMgr.bLoadPicture(801));
  const MPictureCacheEntry& entry = gGrpMgr.rCacheEntry(0);
  const uint8_t* data = entry.data + (entry.bytes > entry.width * entry.height ? 6 : 0);
  // The sample is taken from row 2, column 1 of the picture.
  const uint8_t sea = data[entry.width * 2 + 1];  // the top-left corner is open sea
  int32_t castles = 0;
  for (int32_t n = 1; n <= kMaxCastleNo; ++n) {
    const MCastleHandle castle = gWorld.pCastle(n);
    if (castle.bIsNone() || !castle->bIsValid()) continue;
    const MRect box = pOverviewCellBox(castle->pPosition());
    // Cell boxes are relative to the window while the data starts at the map area's corner, so the
    // area's position is taken off. The extra 1 moves the point inside the box.
    const int32_t x = box.x + 1 - kOverviewMapArea.x;
    const int32_t y = box.y - kOverviewMapArea.y;
    EXPECT_NE(data[y * entry.width + x], sea) << "castle " << n;
    ++castles;
  }
  // Invalid castles are skipped above, so this also requires that the scenario fills every castle
  // number.
  EXPECT_EQ(castles, kMaxCastleNo);
}

TEST_F(OverviewSample, TheMiniMapFramesTheMapWindowsView) {
  ASSERT_TRUE(gMiniMapWindow.bInit());
  MMiniMapWindow& m = gMiniMapWindow;
  m.ptToMapOrigin(MPoint(2000, 800));
  m.vOpen();
  ASSERT_TRUE(m.flags & CONTAINER_SHOWN);
  vDump("minimap.png");
  const MRect frame = m.pViewFrame();
  // At one pixel for 32, a frame of 24 by 16 stands for 768 by 512 pixels of the landscape.
  EXPECT_EQ(frame.w, 24);
  EXPECT_EQ(frame.h, 16);
  EXPECT_EQ(iPixel(m.origin.x + frame.x, m.origin.y + frame.y), 23);
  // The frame's width and height include its border, so the last border pixel lies at width - 1
  // and height - 1.
  EXPECT_EQ(iPixel(m.origin.x + frame.x + frame.w - 1, m.origin.y + frame.y + frame.h - 1), 23);
  // Inside the frame the picture shows.
  EXPECT_EQ(iMismatches(kMiniMapPicture, m.origin.x + 4, m.origin.y + 24, MRect(frame.x - 4 + 2, frame.y - 24 + 2, 4, 4)), 0);
}

}  // namespace

namespace {

TEST_F(OverviewSample, TheSetUpScreensDaimyoChoiceOffersEveryHousesCastles) {
  gOverviewChooser.vInit(0);
  uint16_t result[kOverviewMaxShownHouses + 1] = {};
  int32_t owned = 0;
  int32_t shown = 0;
  // The marks are checked in a step while the choice is open, and the same step then clicks OK
  // with nothing chosen, so the run returns 0 and the list holds just its end mark.
  vPlay([&] {
    for (int32_t n = 1; n <= kMaxCastleNo; ++n) {
      const MCastleHandle castle = gWorld.pCastle(n);
      // The castle's validity is tested first, so the owner is asked for only on a valid castle
      // that has one.
      const bool hasOwner = castle->bIsValid() && !castle->bHasNoOwner() && castle->pOwner()->bIsValid();
      owned += hasOwner ? 1 : 0;
      shown += gOverviewChooser.iMark(n) == MARK_SHOWN ? 1 : 0;
      EXPECT_EQ(gOverviewChooser.iMark(n), hasOwner ? MARK_SHOWN : MARK_HIDDEN) << n;
    }
    vDump("daimyo_choice.png");
    MContainer* top = gDesktop.pTop();
    ASSERT_NE(top, nullptr);
    vQueueClickOn(*top, WINDOW_COMMAND_OK);
  });
  EXPECT_EQ(MOverviewMapWindow::iRunDaimyoChoice(result), 0);
  EXPECT_GT(owned, 10);
  EXPECT_EQ(shown, owned);
  EXPECT_EQ(result[0], kEndOfHouses);

  // Two houses chosen: their crests and heads' names are listed below the map.
  std::vector<int32_t> castles;
  for (int32_t n = 1; n <= kMaxCastleNo && castles.size() < 2; ++n) {
    const MCastleHandle c = gWorld.pCastle(n);
    // The second castle must have a different owner. Another castle of the same house would take
    // that house out of the choice again, and the run would return 0 instead of 2.
    if (c->bIsValid() && !c->bHasNoOwner() && (castles.empty() || gWorld.pCastle(castles[0])->pOwner() != c->pOwner())) {
      castles.push_back(n);
    }
  }
  ASSERT_EQ(castles.size(), 2u);
  for (int32_t n : castles) {
    // The castle number is copied into the step, because the loop variable is gone when the step
    // runs.
    vPlay([this, n] {
      const MRect a = pCastleMarkArea(n);
      sh().queueMouseDown(gOverviewChooser.origin.x + a.x + 12, gOverviewChooser.origin.y + a.y + 12);
      sh().queueMouseUp(gOverviewChooser.origin.x + a.x + 12, gOverviewChooser.origin.y + a.y + 12);
    });
  }
  vPlay([this] {
    vDump("daimyo_chosen.png");
    vQueueClickOn(*gDesktop.pTop(), WINDOW_COMMAND_OK);
  });
  EXPECT_EQ(MOverviewMapWindow::iRunDaimyoChoice(result), 2);
  // The houses are expected in the order in which their castles were clicked.
  EXPECT_EQ(result[0], gWorld.pCastle(castles[0])->pOwner()->iNumber());
  EXPECT_EQ(result[1], gWorld.pCastle(castles[1])->pOwner()->iNumber());
  EXPECT_EQ(result[2], kEndOfHouses);
}

}  // namespace
