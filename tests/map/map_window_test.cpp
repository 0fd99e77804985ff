/*
 * Checks the map window against its picture file, the tile pack and the world's records. Most
 * tests open the global gMapWindow with vOpenMap, drive it through its own methods or scripted
 * mouse events, and then look at its state or at pixels on the surface. MapWindowWorld adds two
 * houses with an army and a spy for the tests of drawing, picking and reach. What the player may
 * do comes from the interaction word in gWorld, so those tests set the word first and several
 * check that it is put back.
 */
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/music_choice.h"
#include "map/hex_map.h"
#include "map/map_view_geometry.h"
#include "map/mark_layer.h"
#include "map/mini_map.h"
#include "platform/input.h"
#include "ui/ui_hooks.h"
#include "tests/map/map_window_fixture.h"
#include "tests/support/world_builder.h"
#include "units/unit.h"
#include "windows/castle_command_window.h"
#include "world/game_state.h"
#include "ui/help_context.h"
#include "world/window_registry.h"
#include "world/world.h"

namespace {

using zmtest::MapWindowTest;

// --- Geometry ----------------------------------------------------------------------------------

TEST(MapViewGeometry, PointsAndCellsAgree) {
  // The conversions need no more than a rect and an origin, so a local window that was never
  // created is enough here.
  MMapWindow window;
  window.rect = MRect(0, 0, 768, 512);
  struct {
    MPoint point;
    MPoint cell;
  } cases[] = {
      {MPoint(224, 80), MPoint(3, 2)},   // the centre of cell (3, 2)'s picture
      {MPoint(256, 128), MPoint(3, 5)},  // the centre of cell (3, 5)'s picture
      {MPoint(100, 22), MPoint(-1, -1)},  // in the top bar
      {MPoint(0, 31), MPoint(-1, -1)},
  };
  // Columns are 64 wide and rows 16 apart below a 32-pixel top bar, and odd rows are shifted right
  // by 32. Cell (3, 5) thus starts at x 3 * 64 + 32 = 224, y 32 + 5 * 16 = 112, and its centre is
  // (256, 128).
  for (const auto& c : cases) {
    const MPoint cell = window.ptPointToCell(c.point);
    EXPECT_EQ(cell.x, c.cell.x) << c.point.x << "," << c.point.y;
    EXPECT_EQ(cell.y, c.cell.y) << c.point.x << "," << c.point.y;
  }
  // Every cell's picture centre leads back to the cell, at two origins.
  for (const MPoint origin : {MPoint(0, 0), MPoint(320, 96)}) {
    window.mapOrigin = origin;
    for (int32_t y = 0; y < 30; ++y) {
      for (int32_t x = 0; x < 16; ++x) {
        // Origin (320, 96) is 5 whole columns and 6 rows. The even row count keeps the odd rows'
        // shift where it was, so the same loop fits both origins.
        const MPoint p = window.ptCellToScreen(MPoint(x + origin.x / 64, y + origin.y / 16));
        // A cell's picture is 64 x 32, so its centre is 32 right of and 16 below its corner.
        // Neighbouring rows overlap by half a picture, which makes the centre the clearest point
        // to test.
        const MPoint back = window.ptPointToCell(MPoint(p.x + 32, p.y + 16));
        ASSERT_EQ(back.x, x + origin.x / 64) << x << "," << y;
        ASSERT_EQ(back.y, y + origin.y / 16) << x << "," << y;
      }
    }
  }
}

TEST(MapViewGeometry, OutsideTheMapIsMinusOneInThatCoordinate) {
  // Left of the map in an even row: no column, the row still found.
  const MPoint left = ptMapPixelToCell(-40, 16 * 4 + 16);
  EXPECT_EQ(left.x, -1);
  // These are map pixels without the top bar: row 4 starts at 4 * 16 = 64, and 80 is the middle of
  // its 32-pixel picture.
  EXPECT_EQ(left.y, 4);
  const MPoint below = ptMapPixelToCell(100, kMapPictureHeight + 40);
  EXPECT_EQ(below.y, -1);
  // The file holds strips 32 pixels wide, each over the map's full height. Pixel (33, 2) is column
  // 1 of strip 1, so a whole strip of 2432 rows and then 2 more rows come before it: 2434 * 32 + 1
  // = 77889.
  EXPECT_EQ(iMapPictureOffset(33, 2), (int64_t{1} * kMapPictureHeight + 2) * 32 + 1);
  EXPECT_EQ(kMapPictureBytes, 27471872);
}

// --- Creation and the strip file -------------------------------------------------------------

TEST_F(MapWindowTest, MissingOrShortPictureFileIsAStartUpErrorNamingIt) {
  // The file in the host's folder is a link, so removing it leaves the sample itself untouched.
  std::filesystem::remove(sh().root() / "Mainmap.kdx");
  EXPECT_FALSE(gMapWindow.bInit());
  EXPECT_NE(std::string(gMapWindow.sError()).find("Mainmap.kdx"), std::string::npos);
  EXPECT_FALSE(gMapWindow.bShown());

  // Ten strips of the 353 the map needs: the file can be opened but is too short. The window must
  // not count as created after that.
  vWriteFile("Mainmap.kdx", std::vector<uint8_t>(kMapStripBytes * 10, 7));
  EXPECT_FALSE(gMapWindow.bInit());
  EXPECT_NE(std::string(gMapWindow.sError()).find("Mainmap.kdx"), std::string::npos);
  EXPECT_FALSE(gMapWindow.bCreated());
}

TEST_F(MapWindowTest, PictureHoldsTheViewsStripsAndFollowsScrolling) {
  vOpenMap();
  const int32_t rows = 512 - 32;
  // The buffer has room for the whole 768 x 512 screen, though the 24 strips of 480 visible rows
  // fill only 368640 of its 393216 bytes.
  EXPECT_EQ(gMapWindow.picture.size, 768u * 512u);
  // Compares view strip k with the file. Both sides store a strip row after row, so the visible
  // part is one unbroken run in the file, starting at row o.y of strip o.x / 32 + k. In the buffer
  // the strips follow each other at 480 * 32 bytes.
  auto expectStrip = [&](int32_t k) {
    const MPoint o = gMapWindow.mapOrigin;
    const std::vector<uint8_t> file =
        mainMapBytes((int64_t{o.x / 32 + k} * kMapPictureHeight + o.y) * 32, int64_t{rows} * 32);
    const uint8_t* strip = gMapWindow.picture.pAt(static_cast<uint32_t>(k * rows * 32));
    EXPECT_EQ(std::vector<uint8_t>(strip, strip + rows * 32), file) << "strip " << k << " at " << o.x << "," << o.y;
  };
  expectStrip(0);
  // 768 / 32 gives 24 strips, so 23 is the last one. Checking both ends shows that strips entering
  // on either side are read afresh.
  expectStrip(23);

  gMapWindow.vScrollLeft();  // at the edge: nothing moves
  EXPECT_EQ(gMapWindow.mapOrigin.x, 0);
  gMapWindow.vScrollDownRight();
  EXPECT_EQ(gMapWindow.mapOrigin.x, 32);
  EXPECT_EQ(gMapWindow.mapOrigin.y, 32);
  expectStrip(0);
  expectStrip(23);
  gMapWindow.vScrollUp();
  EXPECT_EQ(gMapWindow.mapOrigin.y, 0);
  // The origin is now (32, 0), so view strip 5 must hold the file's strip 6 from its top row.
  expectStrip(5);

  // Bringing the bottom-right corner into view stops at the largest origin and
  // reads the map's last strip.
  gMapWindow.iScrollToCell(MPoint(175, 150));
  // 11296 - 768 = 10528 is already a multiple of 32, so the rounding takes nothing off and the
  // view can reach the true right edge.
  EXPECT_EQ(gMapWindow.mapOrigin.x, kMapPictureWidth - 768 - (kMapPictureWidth - 768) % 32);
  EXPECT_LE(gMapWindow.mapOrigin.x, gMapWindow.mapOriginMax.x);
  EXPECT_EQ(gMapWindow.mapOriginMax.x, 11296 - 768);
  // The top bar covers 32 rows of the window, so the origin may go 32 further down than the plain
  // difference of the heights.
  EXPECT_EQ(gMapWindow.mapOriginMax.y, 2432 + 32 - 512);
  EXPECT_EQ(gMapWindow.mapOrigin.x / 32 + 23, kMapStripCount - 1);
  expectStrip(23);
  // At the right edge another step must change nothing, or strip 23 would be read from beyond the
  // file's last strip, 352.
  gMapWindow.vScrollRight();
  EXPECT_EQ(gMapWindow.mapOrigin.x / 32 + 23, kMapStripCount - 1);
}

TEST_F(MapWindowTest, EdgeAreasShowOnlyWhereTheViewCanMove) {
  vOpenMap();
  // An area that is not offered keeps its id but has an empty rect.
  auto present = [](int32_t id) { return !gMapWindow.rEdgeArea(id).rect.bEmpty(); };
  // At the origin only right, down, up-right, down-left and down-right.
  for (int32_t id = MAPCMD_EDGE_LEFT; id <= MAPCMD_EDGE_DOWN_RIGHT; ++id) {
    // A diagonal area is present when either of its two directions can move. Up-right (15) is
    // there at the origin because the view can go right, while up-left (14) has neither direction.
    const bool expected = id == 11 || id == 13 || id == 15 || id == 16 || id == 17;
    EXPECT_EQ(present(id), expected) << id;
  }
  const MRect right = gMapWindow.rEdgeArea(MAPCMD_EDGE_RIGHT).rect;
  // The side area leaves 32 pixels to the corner areas at both ends: it starts at 64, below the
  // bar and the upper corner, and ends at 64 + 416 = 480.
  EXPECT_EQ(right.x, 768 - 32);
  EXPECT_EQ(right.y, 64);
  EXPECT_EQ(right.h, 512 - 96);

  gMapWindow.iScrollToCell(MPoint(175, 150));
  for (int32_t id = MAPCMD_EDGE_LEFT; id <= MAPCMD_EDGE_DOWN_RIGHT; ++id) {
    // The mirror case: only right (11), down (13) and down-right (17) have nowhere to go.
    const bool expected = id == 10 || id == 12 || id == 14 || id == 15 || id == 16;
    EXPECT_EQ(present(id), expected) << id;
  }
}

TEST_F(MapWindowTest, TheMiniMapButtonOpensTheMiniMapOnTheViewAndItsFrameFollowsScrolls) {
  vOpenMap();
  ASSERT_TRUE(gMiniMapWindow.bInit());
  // A view away from the map's borders, so that the scrolls to the right below really move it.
  gMapWindow.iScrollToCell(MPoint(60, 70));
  MEvent button;
  button.type = EVENT_LEFT_CLICK;
  button.code = MAPCMD_MINI_MAP;
  gMapWindow.iOnCommand(button);
  ASSERT_TRUE(gMiniMapWindow.bShown());
  const MPoint o = gMapWindow.mapOrigin;
  // The centre is the origin plus half of the full 768 x 512 window; the top bar is not taken off.
  EXPECT_EQ(gMiniMapWindow.ptViewCentre().x, o.x + 384);
  EXPECT_EQ(gMiniMapWindow.ptViewCentre().y, o.y + 256);
  gMapWindow.vScrollRight();
  EXPECT_EQ(gMiniMapWindow.ptViewCentre().x, o.x + 32 + 384) << "a scroll moves the frame";
  // The same button closes the mini-map when it is open.
  gMapWindow.iOnCommand(button);
  EXPECT_FALSE(gMiniMapWindow.bShown());
  gMapWindow.vScrollRight();
  // The map has moved by two steps since o was taken, but the mini-map followed only the first,
  // made while it was open.
  EXPECT_EQ(gMiniMapWindow.ptViewCentre().x, o.x + 32 + 384) << "a closed mini-map stays where it was";
  // The fixture's TearDown does not reset the mini-map, so the test does it.
  vResetMiniMapForTest();
}

// The map's question whether a cell is on screen is the open window's answer.
TEST_F(MapWindowTest, ACellIsOnScreenWhileTheOpenWindowShowsIt) {
  EXPECT_FALSE(gHexMap.bCellOnScreen(MPoint(3, 3))) << "no window, nothing on screen";
  vOpenMap();
  EXPECT_TRUE(gHexMap.bCellOnScreen(MPoint(3, 3)));
  EXPECT_TRUE(gHexMap.bCellOnScreen(MPoint(11, 30)));
  EXPECT_FALSE(gHexMap.bCellOnScreen(MPoint(30, 3))) << "right of the view";
  EXPECT_FALSE(gHexMap.bCellOnScreen(MPoint(3, 40))) << "below the view";
  EXPECT_FALSE(gHexMap.bCellOnScreen(MPoint(-3, 3)));
  // The scroll has to carry the view far enough that the first cell leaves it, which shows that
  // the answer follows the origin and not just the window's size.
  gMapWindow.iScrollToCell(MPoint(40, 40));
  EXPECT_FALSE(gHexMap.bCellOnScreen(MPoint(3, 3)));
  EXPECT_TRUE(gHexMap.bCellOnScreen(MPoint(40, 40)));
  gMapWindow.vClose();
  EXPECT_FALSE(gHexMap.bCellOnScreen(MPoint(40, 40))) << "a closed window shows nothing";
}

// A headless run never makes the window: whatever the rules ask of it does nothing
// and costs no time.
TEST_F(MapWindowTest, CallsBeforeTheWindowIsMadeDoNothing) {
  // The clock is read before and after, because a flash or a scroll that waited would move it on
  // even if it left no other trace.
  const int32_t start = iTickCount();
  EXPECT_EQ(gMapWindow.iScrollToCell(MPoint(60, 70)), 0);
  gMapWindow.vFlashCell(MPoint(60, 70));
  gMapWindow.vRedrawWhole();
  gMapWindow.vRefreshTopBar();
  gMapWindow.vDrawCell(MPoint(60, 70));
  gMapWindow.vTrackMouse();
  gMapWindow.vCentreOnCastle(MCastleHandle(), 1);
  EXPECT_EQ(iTickCount(), start);
  EXPECT_FALSE(gMapWindow.bCreated());
  EXPECT_EQ(gMapWindow.mapOrigin.x, 0);
  EXPECT_EQ(gMapWindow.mapOrigin.y, 0);
  // No picture buffer has been allocated, and below, the flash has not left its bit on the cell.
  EXPECT_EQ(gMapWindow.picture.kind, MEM_NONE);
  EXPECT_EQ(gHexMap.iTestFlags(MPoint(60, 70), CELL_FLASH), 0);
}

// Pointer moves through the main window's procedure: each edge area shows its own
// arrow, the middle of the map the plain one.
TEST_F(MapWindowTest, PointerMovesShowTheEdgeAreasCursors) {
  vOpenMap();
  // Pointer moves must reach the main window's own procedure here. The pointer is global, so the
  // end of the test sets iSurfaceWindowProc again.
  gWindowProc = iMainWindowProc;
  gWorld.vSetInteractionWord(MAPLOCK_EDGE_SCROLL);
  // A view clear of all four map borders, because an edge area exists only where the view can
  // move.
  gMapWindow.iScrollToCell(MPoint(80, 70));
  struct Case {
    MPoint at;
    host::Cursor cursor;
  } cases[] = {
      {MPoint(10, 200), host::Cursor::ScrollLeft},      {MPoint(760, 200), host::Cursor::ScrollRight},
      {MPoint(300, 40), host::Cursor::ScrollUp},        {MPoint(300, 500), host::Cursor::ScrollDown},
      {MPoint(10, 40), host::Cursor::ScrollUpLeft},     {MPoint(760, 40), host::Cursor::ScrollUpRight},
      {MPoint(10, 500), host::Cursor::ScrollDownLeft},  {MPoint(760, 500), host::Cursor::ScrollDownRight},
      {MPoint(300, 200), host::Cursor::Arrow},
  };
  for (const Case& c : cases) {
    // The cursor changes only as the move is handled, so the queue is pumped empty before each
    // check.
    sh().queueMouseMove(c.at.x, c.at.y);
    while (sh().pendingEvents() > 0) iPumpMessage();
    EXPECT_EQ(sh().cursor(), c.cursor) << c.at.x << "," << c.at.y;
  }
  // Without edge scrolling allowed the arrow stays.
  gWorld.vSetInteractionWord(0);
  // The same point gave the left arrow above; now the plain one set by the last case must remain.
  sh().queueMouseMove(10, 200);
  while (sh().pendingEvents() > 0) iPumpMessage();
  EXPECT_EQ(sh().cursor(), host::Cursor::Arrow);
  gWindowProc = iSurfaceWindowProc;
}

TEST_F(MapWindowTest, EdgeScrollingTakesOneStepPerTickAtMost) {
  vOpenMap();
  gWorld.vSetInteractionWord(MAPLOCK_EDGE_SCROLL | MAPLOCK_TRACK_POINTER);
  // A game window of the registry, open before the scroll.
  gMusicChoiceWindow.vCreate();
  // EReshow::Open marks the window to be opened again after the scroll, as the end of the test
  // expects.
  vRegisterWindow(&gMusicChoiceWindow, EReshow::Open);
  gMusicChoiceWindow.vOpen();
  bool hiddenMeanwhile = false;
  // The window is hidden only while vScrollStep is running, so the hook, called while the host
  // idles, is what can see it.
  sh().setIdleHook([&] {
    if (!gMusicChoiceWindow.bShown()) hiddenMeanwhile = true;
  });
  const MPoint at(768 - 10, 200);
  sh().queueMouseMove(at.x, at.y);
  sh().queueMouseDown(at.x, at.y);
  // The button is let go 10 * 50 later on the host's clock. This release is what lets the held
  // scroll end.
  sh().queueEventAfter({host::EventKind::MouseUp, 0, at.x, at.y}, 10 * 50);
  // The press is taken first, as the desktop would before the command arrives.
  bool left = false;
  bool rightButton = false;
  int32_t x = 0;
  int32_t y = 0;
  vReadMouseButtons(x, y, left, rightButton);
  const int32_t before = iTickCount();
  gMapWindow.vScrollStep(MAPCMD_EDGE_RIGHT);
  const int32_t ticks = iTickCount() - before;
  EXPECT_GT(gMapWindow.mapOrigin.x, 0);
  // Each step is 32 pixels, so the quotient counts steps. The first is taken at once and later
  // ones need a tick each: after 10 ticks at most 11.
  EXPECT_LE(gMapWindow.mapOrigin.x / 32, ticks + 1);
  EXPECT_EQ(gMapWindow.mapOrigin.y, 0);
  sh().setIdleHook(nullptr);
  EXPECT_TRUE(hiddenMeanwhile) << "the game's windows go while the map scrolls";
  EXPECT_TRUE(gMusicChoiceWindow.bShown()) << "and come back after it";
  // This global window is not among those the fixture's TearDown resets.
  vResetMusicChoiceForTest();
  EXPECT_EQ(gWorld.iInteractionWord(), MAPLOCK_EDGE_SCROLL | MAPLOCK_TRACK_POINTER);
  EXPECT_EQ(gMapWindow.state & MAPSTATE_SCROLLING, 0);
}

// --- Drawing ---------------------------------------------------------------------------------

class MapWindowWorld : public MapWindowTest {
 protected:
  void SetUp() override {
    MapWindowTest::SetUp();
    world = std::make_unique<zmtest::WorldBuilder>();
    world->calendar(1560, 6, 1).unitRecords();
    MCommander& head = world->person(1, "織田", "信長");
    leader = &world->person(2, "柴田", "勝家");
    MCommander& other = world->person(3, "武田", "信玄");
    spyLeader = &world->person(4, "武田", "信繁");
    oda = &world->house(5, head);
    takeda = &world->house(9, other);
    kiyosu = &world->castle(1, "清洲城", oda, MPoint(8, 9));
    kofu = &world->castle(2, "躑躅ヶ崎", takeda, MPoint(12, 20));
    // The four leaders stay in their own house's castle before two of them are given units.
    world->stay(head, *kiyosu).stay(*leader, *kiyosu).stay(other, *kofu).stay(*spyLeader, *kofu);
    army = &world->unit(1, *leader, kiyosu, UNIT_ARMY, MPoint(3, 5));
    spy = &world->unit(2, *spyLeader, kofu, UNIT_SPY, MPoint(6, 6));
    // Oda becomes the current house, which makes the Takeda spy an enemy's in the tests below.
    // finish comes after the last record has been added.
    world->current(oda).finish();
    for (int32_t i = 0; i < 3; ++i) {
      army->iSetSectionTroopType(i, 0);
      army->iSetSectionSoldiers(i, 700);  // 2100: size class 1
    }
    // Facing 2 moves the figure 2 * 2 tiles on from the first of its size class.
    army->bSetFacing(2);
    // The map keeps its own unit flag for each cell, so it is set here beside the records'
    // positions.
    gHexMap.iSetFlags(army->ptPosition(), CELL_UNIT);
    gHexMap.iSetFlags(spy->ptPosition(), CELL_UNIT);
  }
  void TearDown() override {
    // The records go before the base fixture is taken down, in the reverse order of SetUp.
    world.reset();
    MapWindowTest::TearDown();
  }

  std::unique_ptr<zmtest::WorldBuilder> world;
  MCommander* leader = nullptr;
  MCommander* spyLeader = nullptr;
  MHouse* oda = nullptr;
  MHouse* takeda = nullptr;
  MCastle* kiyosu = nullptr;
  MCastle* kofu = nullptr;
  MUnit* army = nullptr;
  MUnit* spy = nullptr;
};

TEST_F(MapWindowWorld, DrawsAUnitsFigureAndBannerFromTheTilePack) {
  vOpenMap();
  const MUnitHandle unit(*army);
  // Figures start at tile 161 with 8 tiles to a size class; 2100 soldiers are class 1.
  // iUnitPicture gives the first tile of the class, without facing or blink phase.
  ASSERT_EQ(gMapWindow.iUnitPicture(unit), 161 + 8);
  MPoint offset;
  const int32_t banner = gMapWindow.iArmyPicture(unit, offset);
  ASSERT_EQ(banner, 385 + oda->iBannerColourIndex() + 64 * 2);
  EXPECT_EQ(offset.x, 7 * 0 + 26);  // index (0 + 2) * 3 + 1 = 7: (26, 1)
  EXPECT_EQ(offset.y, 1);

  const MPoint p = gMapWindow.ptCellToScreen(army->ptPosition());
  // The figure is drawn 16 pixels above its cell's picture, so it reaches into the row above, and
  // the banner's offset counts from the figure's corner.
  const MPoint figureAt(p.x, p.y - 16);
  const MPoint bannerAt(figureAt.x + offset.x, figureAt.y + offset.y);
  const int32_t figure = 161 + 8 + 2 * 2;  // facing 2, blink phase 0
  const uint8_t* figurePixels = gMapTilePack.pEntryData(figure);
  const uint8_t* bannerPixels = gMapTilePack.pEntryData(banner);
  ASSERT_NE(figurePixels, nullptr);
  ASSERT_NE(bannerPixels, nullptr);
  const MPoint fs = gMapTilePack.pEntrySize(figure);
  const MPoint bs = gMapTilePack.pEntrySize(banner);
  // Gives the banner's pixel at a screen point, or 0 where the banner is transparent or does not
  // reach. 0 is the packs' transparent colour.
  auto bannerPixel = [&](int32_t sx, int32_t sy) -> int32_t {
    const int32_t bx = sx - bannerAt.x;
    const int32_t by = sy - bannerAt.y;
    if (bx < 0 || by < 0 || bx >= bs.x || by >= bs.y) return 0;
    return bannerPixels[by * bs.x + bx];
  };
  int32_t figureChecked = 0;
  int32_t bannerChecked = 0;
  for (int32_t y = 0; y < fs.y; ++y) {
    for (int32_t x = 0; x < fs.x; ++x) {
      const int32_t sx = figureAt.x + x;
      const int32_t sy = figureAt.y + y;
      if (sy < 32) continue;
      // The banner lies over the figure, so it is asked first. Where both are transparent the
      // landscape shows through and nothing is compared.
      const int32_t b = bannerPixel(sx, sy);
      if (b != 0) {
        ASSERT_EQ(iPixel(sx, sy), b) << "banner at " << sx << "," << sy;
        ++bannerChecked;
      } else if (figurePixels[y * fs.x + x] != 0) {
        ASSERT_EQ(iPixel(sx, sy), figurePixels[y * fs.x + x]) << "figure at " << sx << "," << sy;
        ++figureChecked;
      }
    }
  }
  // Without these counts the test would also pass if both pictures were wholly transparent.
  EXPECT_GT(figureChecked, 50);
  EXPECT_GT(bannerChecked, 10);
}

TEST_F(MapWindowWorld, CellRedrawShowsTheCellsCurrentFlags) {
  vOpenMap();
  const MPoint cell(5, 8);
  const MPoint p = gMapWindow.ptCellToScreen(cell);
  const uint8_t* flood = gMapTilePack.pEntryData(111);
  const MPoint size = gMapTilePack.pEntrySize(111);
  int32_t at = -1;
  // Finds the flood tile's first opaque pixel; a transparent one would look the same with and
  // without the flood. The index is then split by the tile's width into column and row.
  for (int32_t i = 0; i < size.x * size.y && at < 0; ++i) {
    if (flood[i] != 0) at = i;
  }
  ASSERT_GE(at, 0);
  const MPoint probe(p.x + at % size.x, p.y + at / size.x);
  const uint8_t before = iPixel(probe.x, probe.y);
  gHexMap.iSetFlags(cell, CELL_FLOODED);
  // The flag by itself leaves the screen alone; the cell has to be drawn again to show it.
  gMapWindow.vDrawCell(cell);
  EXPECT_EQ(iPixel(probe.x, probe.y), flood[at]);
  gHexMap.iClearFlags(cell, CELL_FLOODED);
  gMapWindow.vDrawCell(cell);
  // Clearing the flag must bring the old pixel back, so a redraw has to restore the landscape
  // beneath the tile as well.
  EXPECT_EQ(iPixel(probe.x, probe.y), before);

  // The flash leaves the bit clear.
  gMapWindow.vFlashCell(cell);
  EXPECT_FALSE(gMapWindow.bCellFlash(cell));
  // Cells outside the map or the view draw nothing and do not fail.
  gMapWindow.vDrawCell(MPoint(-1, 3));
  // This cell lies on the map but far outside the view at the origin, unlike the one before it.
  gMapWindow.vDrawCell(MPoint(170, 140));
  EXPECT_TRUE(gHexMap.bCellOnScreen(cell));
  EXPECT_FALSE(gHexMap.bCellOnScreen(MPoint(170, 140)));
}

TEST_F(MapWindowWorld, TileChoices) {
  const MUnitHandle unit(*army);
  struct {
    int32_t soldiers;
    int32_t tile;
  } sizes[] = {{1, 161}, {1666, 161}, {1667, 169}, {3333, 169}, {3334, 177}};
  // The classes change at a third and two thirds of 5000: 1666 is still the first, 1667 the
  // second, 3334 the third. Both sides of each step are tried.
  for (const auto& c : sizes) {
    // All five sections are emptied first, so that no soldiers of the previous case are counted.
    for (int32_t i = 0; i < 5; ++i) army->iSetSectionSoldiers(i, 0);
    // The number is spread over sections of at most 1000: 3334 becomes 1000, 1000, 1000 and 334,
    // and 1667 becomes 1000 and 667.
    army->iSetSectionSoldiers(0, std::min(c.soldiers, 1000));
    army->iSetSectionTroopType(1, 0);
    army->iSetSectionSoldiers(1, std::max(0, std::min(c.soldiers - 1000, 1000)));
    army->iSetSectionTroopType(2, 0);
    army->iSetSectionSoldiers(2, std::max(0, std::min(c.soldiers - 2000, 1000)));
    army->iSetSectionTroopType(3, 0);
    army->iSetSectionSoldiers(3, std::max(0, c.soldiers - 3000));
    // Makes sure the split adds up before the tile is judged by it.
    ASSERT_EQ(army->iSoldiersOfTypes(15), c.soldiers);
    EXPECT_EQ(gMapWindow.iUnitPicture(unit), c.tile) << c.soldiers;
  }
  // A working unit is drawn working, unless it is the selected one.
  army->iSetWorkLeft(2);
  // The loop ended with 3334 soldiers, class 2, so 2 * 8 is added to the working figures' first
  // tile, 273, and below to the ordinary 161.
  EXPECT_EQ(gMapWindow.iUnitPicture(unit), 273 + 16);
  gMapWindow.selectedUnit = unit;
  EXPECT_EQ(gMapWindow.iUnitPicture(unit), 161 + 16);

  // Paddy of level 2: tile 5 plus the season's offset.
  const MPoint cell(20, 20);
  gHexMap.iSetTerrain(cell, TERRAIN_PLAIN);
  gHexMap.iSetFeature(cell, FEATURE_PADDY_2);
  gGameState.iSetMonth(6);
  // Month 6 adds 1 to tile 5 and month 12 adds 3. The return value is the tile drawn, or -1 for a
  // feature that has no mark.
  EXPECT_EQ(gMapWindow.vDrawFeatureMark(cell), 6);
  gGameState.iSetMonth(12);
  EXPECT_EQ(gMapWindow.vDrawFeatureMark(cell), 8);
  gHexMap.iSetFeature(cell, FEATURE_FOREST);
  EXPECT_EQ(gMapWindow.vDrawFeatureMark(cell), -1);
  gHexMap.iSetFeature(cell, FEATURE_EMBANKMENT);
  EXPECT_EQ(gMapWindow.vDrawFeatureMark(cell), -1);
}

// --- Units shown and picked --------------------------------------------------------------------

TEST_F(MapWindowWorld, AnEnemySpyAloneIsNotShown) {
  // The cell does carry the unit flag, so the empty answer comes from the choice of unit and not
  // from a bare cell.
  EXPECT_TRUE(gHexMap.iTestFlags(spy->ptPosition(), CELL_UNIT));
  EXPECT_TRUE(gMapWindow.pUnitShownAt(spy->ptPosition()).bIsNone());
  EXPECT_EQ(gMapWindow.pUnitShownAt(army->ptPosition()).pGet(), army);
  // An army without soldiers is not shown at all.
  for (int32_t i = 0; i < 5; ++i) army->iSetSectionSoldiers(i, 0);
  EXPECT_TRUE(gMapWindow.pUnitShownAt(army->ptPosition()).bIsNone());
}

TEST_F(MapWindowWorld, TwoUnitsOfAnotherHumanHouseShowTheLaterOne) {
  takeda->bMarkPlayer();
  oda->bMarkPlayer();
  // The viewer is Oda, so both units on the cell belong to another house that is also marked as a
  // player's.
  gMapWindow.windowHouse = MHouseHandle(*oda);
  MCommander& third = world->person(6, "武田", "勝頼");
  world->stay(third, *kofu);
  MUnit& first = world->unit(3, *spyLeader, kofu, UNIT_ARMY, MPoint(30, 30));
  MUnit& second = world->unit(4, third, kofu, UNIT_FARMING, MPoint(30, 30));
  world->finish();
  // An army without soldiers is not shown, so the first unit gets 500. Otherwise the second would
  // win for want of a rival.
  first.iSetSectionTroopType(0, 0);
  first.iSetSectionSoldiers(0, 500);
  gHexMap.iSetFlags(MPoint(30, 30), CELL_UNIT);
  // Neither is an agent: the agent preference gives none, and the later unit becomes
  // the candidate.
  EXPECT_EQ(gMapWindow.pUnitShownAt(MPoint(30, 30)).pGet(), &second);
}

// Help asked for over the map opens the map's topic, or the reach's while a unit's
// reach is shown, not the topic of the window drawn before it.
TEST_F(MapWindowWorld, TheMapSetsItsHelpTopicAsItDraws) {
  vOpenMap();
  // Starts from another topic, so that the map's can only have come from the redraw.
  iSetHelpContext(kInitialHelpContext);
  gMapWindow.vRedrawWhole();
  EXPECT_EQ(iHelpContext(), kMapHelpContext);
  oda->bMarkPlayer();
  gMapWindow.vSetPlayerHouse(MHouseHandle(*oda));
  gMapWindow.vShowPath(MUnitHandle(*army));
  // The topic depends on this mode, so the test stops here if the reach was not entered.
  ASSERT_NE(gMapWindow.modes & MAPMODE_REACH, 0);
  gMapWindow.vRedrawWhole();
  EXPECT_EQ(iHelpContext(), kReachHelpContext);
  gMapWindow.vResetSelection();
  gMapWindow.vRedrawWhole();
  EXPECT_EQ(iHelpContext(), kMapHelpContext);
}

TEST_F(MapWindowWorld, ReachModeSavesAndRestoresTheMenuWords) {
  vOpenMap();
  oda->bMarkPlayer();
  gMapWindow.vSetPlayerHouse(MHouseHandle(*oda));
  // Both words differ from those the reach sets, so that a later match proves they were restored.
  gWorld.iSetMenuBits(0x0123);
  gWorld.vSetInteractionWord(0x807D);
  gMapWindow.bEnableBlinkIfAnimated();
  ASSERT_NE(gMapWindow.state & MAPSTATE_BLINK_ENABLED, 0);

  gMapWindow.vShowPath(MUnitHandle(*army));
  EXPECT_NE(gMapWindow.modes & MAPMODE_REACH, 0);
  EXPECT_EQ(gMapWindow.selectedUnit.pGet(), army);
  EXPECT_EQ(gWorld.iMenuBits(), 0x0060);
  // Against 0x807D the bits 0x8030 are gone. 0x8000 is the bit that permits blinking, and the
  // blink is switched off along with it.
  EXPECT_EQ(gWorld.iInteractionWord(), 0x004Du);
  EXPECT_EQ(gMapWindow.state & MAPSTATE_BLINK_ENABLED, 0);
  // Showing another reach keeps the words saved on entering.
  gMapWindow.vShowPath(MUnitHandle(*army));
  gMapWindow.vResetSelection();
  EXPECT_EQ(gMapWindow.modes & MAPMODE_REACH, 0);
  // Had the second vShowPath saved the words again, 0x0060 and 0x004D would come back here in
  // place of the caller's.
  EXPECT_EQ(gWorld.iMenuBits(), 0x0123);
  EXPECT_EQ(gWorld.iInteractionWord(), 0x807Du);
  EXPECT_NE(gMapWindow.state & MAPSTATE_BLINK_ENABLED, 0);

  // A right click leaves it the same way.
  gMapWindow.vShowPath(MUnitHandle(*army));
  MEvent event;
  // The handler answers false even though it has just ended the reach.
  EXPECT_FALSE(gMapWindow.bOnRightButton(event));
  EXPECT_EQ(gMapWindow.modes & MAPMODE_REACH, 0);
  EXPECT_TRUE(gMapWindow.selectedUnit.bIsNone());
  EXPECT_EQ(gWorld.iMenuBits(), 0x0123);
  EXPECT_EQ(gWorld.iInteractionWord(), 0x807Du);
}

// A castle click gives the castle command window its castle (which, while that
// window is missing, it only keeps). A click outside a unit's reach ends the reach
// and goes on to the castle; without the castle-click bit a castle click does
// nothing.
TEST_F(MapWindowWorld, ClickingOwnUnitShowsItsReachAndACastleClickOutsideItGoesToTheCastle) {
  vOpenMap();
  oda->bMarkPlayer();
  gMapWindow.vSetPlayerHouse(MHouseHandle(*oda));
  gWorld.vSetInteractionWord(0x807D);
  // vOnMapClick acts on pointerCell, which pointer tracking normally fills in, so the test sets it
  // directly.
  gMapWindow.pointerCell = army->ptPosition();
  gMapWindow.vOnMapClick(0);
  EXPECT_NE(gMapWindow.modes & MAPMODE_REACH, 0);
  EXPECT_EQ(gMapWindow.selectedUnit.pGet(), army);

  // A castle's record does not mark the map, so terrain and number are written to its cell.
  // Clearing CELL_IN_REACH makes the click fall outside the reach, however far the army can go.
  for (MCastle* castle : {kiyosu, kofu}) {
    gHexMap.iSetTerrain(castle->pPosition(), TERRAIN_MAIN_CASTLE);
    gHexMap.iSetCastleNo(castle->pPosition(), castle->iId());
    gHexMap.iClearFlags(castle->pPosition(), CELL_IN_REACH);
  }
  gMapWindow.pointerCell = kiyosu->pPosition();
  gMapWindow.vOnMapClick(0);
  EXPECT_EQ(gMapWindow.modes & MAPMODE_REACH, 0);
  EXPECT_TRUE(gMapWindow.selectedUnit.bIsNone());
  EXPECT_EQ(gCastleCommandWindow.pCastle().pGet(), kiyosu);
  EXPECT_FALSE(gCastleCommandWindow.bShown());

  // 0x807D without 0x0020, the castle-click bit. The window then still holds the castle of the
  // earlier click.
  gWorld.vSetInteractionWord(0x805D);
  gMapWindow.pointerCell = kofu->pPosition();
  gMapWindow.vOnMapClick(0);
  EXPECT_EQ(gCastleCommandWindow.pCastle().pGet(), kiyosu);
}

TEST_F(MapWindowWorld, TargetPickEndsWithTheClickedCellOrNothing) {
  vOpenMap();
  gWorld.vSetInteractionWord(0x807D);
  // bPickTargetCell does not return until the pick is over, so the click has to come from a step
  // run inside its modal loop. The step clears itself and thus clicks once.
  gModalTestControl.step = [this] {
    const MPoint p = gMapWindow.ptCellToScreen(MPoint(4, 7));
    sh().queueMouseMove(p.x + 32, p.y + 16);
    sh().queueClick(p.x + 32, p.y + 16);
    gModalTestControl.step = nullptr;
  };
  // The pointer cell follows the clicks' position only through tracking; the test
  // sets it as the pointer handler would.
  gMapWindow.pointerCell = MPoint(4, 7);
  MPoint cell;
  EXPECT_TRUE(gMapWindow.bPickTargetCell(cell));
  EXPECT_EQ(cell.x, 4);
  EXPECT_EQ(cell.y, 7);
  EXPECT_EQ(gMapWindow.modes & MAPMODE_PICK_TARGET, 0);
  // The pick changes the word while it runs and must hand back the caller's.
  EXPECT_EQ(gWorld.iInteractionWord(), 0x807Du);

  // A click on the cancel button in the top bar picks nothing.
  gMapWindow.pointerCell = MPoint(-1, -1);
  gModalTestControl.step = [this] {
    sh().queueClick(600, 16);
    gModalTestControl.step = nullptr;
  };
  // A cancelled pick also overwrites the caller's cell, which still held (4, 7), with -1.
  EXPECT_FALSE(gMapWindow.bPickTargetCell(cell));
  EXPECT_EQ(cell.x, -1);
}

TEST_F(MapWindowWorld, ServicesAnswerFromTheWindow) {
  EXPECT_FALSE(bMapWindowShown());
  vOpenMap();
  EXPECT_TRUE(bMapWindowShown());
  // An open map is not yet in command mode; showing a unit's reach puts it there, and the right
  // button takes it out.
  EXPECT_FALSE(bMapWindowInCommandMode());
  gMapWindow.vShowPath(MUnitHandle(*army));
  EXPECT_TRUE(bMapWindowInCommandMode());
  MEvent event;
  EXPECT_FALSE(bMapWindowRightButton(event));
  EXPECT_FALSE(bMapWindowInCommandMode());
  vSetHoverTipSuppression(1);
  EXPECT_EQ(gHoverTip.iSuppression(), 1);
  // The suppression is global, so it is set back for what follows.
  vSetHoverTipSuppression(0);
}

}  // namespace

namespace {

TEST_F(MapWindowWorld, BlinkAlternatesFiguresOnlyWhileAllowed) {
  vOpenMap();
  // The word holds nothing but 0x8000, so this bit alone is enough to allow the blinking.
  gWorld.vSetInteractionWord(0x8000);
  ASSERT_TRUE(gMapWindow.bEnableBlinkIfAnimated());
  const MPoint p = gMapWindow.ptCellToScreen(army->ptPosition());
  // Tells whether the screen shows this figure tile at the army's cell: each opaque pixel not
  // covered by the banner must match. The top 16 rows, which lie above the cell's own picture, are
  // left out.
  auto figureShows = [&](int32_t tile) {
    const uint8_t* pixels = gMapTilePack.pEntryData(tile);
    const MPoint size = gMapTilePack.pEntrySize(tile);
    int32_t same = 0;
    int32_t opaque = 0;
    MPoint offset;
    const int32_t banner = gMapWindow.iArmyPicture(MUnitHandle(*army), offset);
    const uint8_t* flag = gMapTilePack.pEntryData(banner);
    const MPoint flagSize = gMapTilePack.pEntrySize(banner);
    for (int32_t y = 16; y < size.y; ++y) {
      for (int32_t x = 0; x < size.x; ++x) {
        const uint8_t v = pixels[y * size.x + x];
        const int32_t fx = x - offset.x;
        const int32_t fy = y - offset.y;
        const bool underFlag = fx >= 0 && fy >= 0 && fx < flagSize.x && fy < flagSize.y && flag[fy * flagSize.x + fx] != 0;
        if (v == 0 || underFlag) continue;
        ++opaque;
        if (iPixel(p.x + x, p.y - 16 + y) == v) ++same;
      }
    }
    // A tile with no pixel to compare counts as not shown, rather than as a match.
    return opaque > 0 && same == opaque;
  };
  // Class 1, facing 2: tile 173 in blink phase 0, and the next tile, 174, in phase 1.
  const int32_t base = 161 + 8 + 2 * 2;
  gMapWindow.vBlinkMarker();
  EXPECT_TRUE(figureShows(base));
  // 26 * 50 on the host's clock is long enough for the phase to change; the 10 * 50 further down
  // is not.
  sh().advance(26 * 50);
  gMapWindow.vBlinkMarker();
  EXPECT_NE(gMapWindow.state & MAPSTATE_BLINK_PHASE, 0);
  EXPECT_EQ(gMapWindow.state & MAPSTATE_BLINK_PENDING, 0);  // the full redraw cleared it
  EXPECT_TRUE(figureShows(base + 1));
  // Not yet time again.
  sh().advance(10 * 50);
  gMapWindow.vBlinkMarker();
  EXPECT_NE(gMapWindow.state & MAPSTATE_BLINK_PHASE, 0);
  // Without the world's permission nothing changes.
  gWorld.vSetInteractionWord(0);
  // Longer than the wait that changed the phase before, so the missing permission is the only
  // thing that can hold it.
  sh().advance(30 * 50);
  gMapWindow.vBlinkMarker();
  EXPECT_NE(gMapWindow.state & MAPSTATE_BLINK_PHASE, 0);
}

}  // namespace

namespace {

TEST_F(MapWindowWorld, PickWithinReachTakesOnlyReachedCells) {
  vOpenMap();
  gWorld.vSetInteractionWord(0x807D);
  // One cell is marked by hand, so the test does not depend on a reach search.
  gHexMap.iSetFlags(MPoint(4, 7), CELL_IN_REACH);
  auto clickOnce = [this] {
    gModalTestControl.step = [this] {
      // The click only ends the wait. It does not lie on cell (4, 7), whose picture starts at
      // (288, 144); the cell is taken from pointerCell.
      sh().queueClick(400, 300);
      gModalTestControl.step = nullptr;
    };
  };
  clickOnce();
  gMapWindow.pointerCell = MPoint(4, 7);
  MPoint cell = gMapWindow.bPickCell(MPoint(4, 7));
  EXPECT_EQ(cell.x, 4);
  EXPECT_EQ(cell.y, 7);
  EXPECT_EQ(gMapWindow.modes, 0);
  EXPECT_EQ(gWorld.iInteractionWord(), 0x807Du);

  clickOnce();
  // The neighbouring cell lacks CELL_IN_REACH, so clicking it gives (-1, -1).
  gMapWindow.pointerCell = MPoint(5, 7);
  cell = gMapWindow.bPickCell(MPoint(4, 7));
  EXPECT_EQ(cell.x, -1);
  EXPECT_EQ(cell.y, -1);
}

// A unit whose leader has acted shows no reach: its command input runs at once and,
// while the input window is missing, reads as cancelled. A unit whose leader has not
// acted shows its reach; without the unit-click bit the click is not the units'.
TEST_F(MapWindowWorld, ClickOnAUnitWhoseLeaderActedRunsItsCommandInput) {
  vOpenMap();
  gWorld.vSetInteractionWord(0x807D);
  // The acted mark is the only difference from the last part of the test, where the same click
  // shows the reach.
  leader->bSetActed();
  gMapWindow.pointerCell = army->ptPosition();
  gMapWindow.vOnMapClick(0);
  EXPECT_TRUE(gMapWindow.selectedUnit.bIsNone());
  EXPECT_EQ(gMapWindow.modes & MAPMODE_REACH, 0);
  EXPECT_EQ(gWorld.iInteractionWord(), 0x807Du) << "the input's menu state is put back";

  leader->bClearActed();
  // 0x0001 lacks the unit-click bit. The leader is free to act by now, so the word alone keeps the
  // unit from being selected.
  gWorld.vSetInteractionWord(0x0001);
  gMapWindow.vOnMapClick(0);
  EXPECT_TRUE(gMapWindow.selectedUnit.bIsNone());
  EXPECT_EQ(gMapWindow.modes & MAPMODE_REACH, 0);

  gWorld.vSetInteractionWord(0x807D);
  gMapWindow.vOnMapClick(0);
  EXPECT_EQ(gMapWindow.selectedUnit.pGet(), army);
  EXPECT_NE(gMapWindow.modes & MAPMODE_REACH, 0);
  gMapWindow.vResetSelection();
}

}  // namespace
