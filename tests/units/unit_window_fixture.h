// The base of the unit window tests: the map window's test base (a 768 x 512 screen
// on the scripted host with the sample installation's window frames and tiles), the
// message box as the window registry creates it, a player who acts one scripted step
// whenever a modal run waits with no input queued, and a small world on a plain map:
// house 1 (the player's, whose turn it is) with its castle at (20, 20), house 2 with
// its castle at (40, 20), and a person in each castle to lead units.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "host/text.h"
#include "map/hex_map.h"
#include "platform/input.h"
#include "tests/map/map_window_fixture.h"
#include "tests/support/world_builder.h"
#include "ui/message_box.h"
#include "units/unit.h"
#include "world/world.h"

namespace zmtest {

class UnitWindowTest : public MapWindowTest {
 protected:
  void SetUp() override {
    MapWindowTest::SetUp();
    gMessageBox.vCreate();
    gModalTestControl.step = [this] { vPlayNextStep(); };
    world = std::make_unique<WorldBuilder>();
    world->calendar(1560, 4, 1).unitRecords();
    for (int32_t i = 0; i < kMapCells; ++i) {
      const MPoint c = ptCellOfIndex(i);
      gHexMap.iSetTerrain(c, TERRAIN_PLAIN);
      gHexMap.iSetFeature(c, FEATURE_NONE);
      gHexMap.iSetCastleNo(c, 0);
      gHexMap.iClearFlags(c, 0xFFFF);
    }
    lordA = &world->person(1, "北条", "氏康", STATUS_DAIMYO);
    lordB = &world->person(2, "武田", "信玄", STATUS_DAIMYO);
    houseA = &world->house(1, *lordA);
    houseB = &world->house(2, *lordB);
    castleA = &rCastleOnMap(1, houseA, MPoint(20, 20));
    castleB = &rCastleOnMap(2, houseB, MPoint(40, 20));
    captain = &world->person(3, "北条", "綱成");
    world->stay(*lordA, *castleA).stay(*lordB, *castleB).stay(*captain, *castleA);
    world->current(houseA);
    gWorld.vSetPlayerSlot(0, MHouseHandle(*houseA));
  }
  void TearDown() override {
    script.clear();
    vResetMessageBoxForTest();
    world.reset();
    MapWindowTest::TearDown();
  }

  MCastle& rCastleOnMap(int32_t id, MHouse* owner, MPoint cell) { return world->castleOnMap(id, "城", owner, cell); }
  // A unit of the next number led by a new person of the castle.
  MUnit& rUnit(int32_t kind, MCastle& home, MPoint cell) {
    MCommander& leader = world->person(nextPerson++, "部", "将");
    world->stay(leader, home);
    MUnit& unit = world->unit(nextUnit++, leader, &home, kind, cell);
    world->finish();
    gHexMap.iSetFlags(cell, CELL_UNIT);
    return unit;
  }

  // --- The player ----------------------------------------------------------------------
  void vPlay(std::function<void()> step) { script.push_back(std::move(step)); }
  void vQueueClickAt(const MPoint& p) {
    sh().queueMouseDown(p.x, p.y);
    sh().queueMouseUp(p.x, p.y);
  }
  void vQueueHeldClick(const MPoint& p, uint32_t holdMs, bool right = false) {
    sh().queueMouseDown(p.x, p.y, right);
    host::Event up;
    up.kind = host::EventKind::MouseUp;
    up.code = right ? 1 : 0;
    up.x = p.x;
    up.y = p.y;
    sh().queueEventAfter(up, holdMs);
  }
  // Clicks the control with the id in whatever window is on top when the step runs.
  void vPlayClick(MContainer& window, int32_t id) {
    vPlay([this, &window, id] { vQueueClickAt(pControlCentre(window, id)); });
  }
  void vPlayRightClick(MContainer& window) {
    vPlay([this, &window] {
      const MRect r = window.pAbsoluteRect();
      vQueueHeldClick(MPoint(r.x + r.w / 2, r.y + 8), 60, true);
    });
  }
  // Answers the message box: OK or Yes, or No; the text shown is kept.
  void vPlayAnswer(bool yes) {
    vPlay([this, yes] {
      shownTexts.push_back(gMessageBox.sText() != nullptr ? host::sjisToUtf8(gMessageBox.sText()) : "");
      vQueueClickAt(pControlCentre(gMessageBox, yes ? WINDOW_COMMAND_OK : WINDOW_COMMAND_CANCEL));
    });
  }
  bool bScriptDone() const { return script.empty(); }
  // Steps left over when a run ended before needing them (a box that did not come).
  void vDropScript() { script.clear(); }

  static MComponent* pControl(MContainer& container, int32_t id) {
    for (MComponent* c = container.firstChild; c != nullptr; c = c->next) {
      if (static_cast<int32_t>(c->iCommandId()) == id && !c->bIsNestedContainer()) return c;
    }
    return nullptr;
  }
  static MPoint pControlCentre(MContainer& container, int32_t id) {
    MComponent* control = pControl(container, id);
    EXPECT_NE(control, nullptr) << "no control with id " << id;
    if (control == nullptr) return MPoint(-1, -1);
    const MRect r = pScreenRect(*control);
    return MPoint(r.x + r.w / 2, r.y + r.h / 2);
  }
  // Whether the screen shows window-frame picture n at (x, y); colour 0 of the
  // picture lets what lies under it show.
  static bool bShowsPicture(int32_t n, int32_t x, int32_t y) {
    const uint8_t* data = gWinFramePack.pEntryData(n);
    const MPoint size = gWinFramePack.pEntrySize(n);
    if (data == nullptr || size.x <= 0 || size.y <= 0) return false;
    for (int32_t r = 0; r < size.y; ++r) {
      for (int32_t c = 0; c < size.x; ++c) {
        const uint8_t want = data[r * size.x + c];
        if (want == 0) continue;
        if (iPixel(x + c, y + r) != want) return false;
      }
    }
    return true;
  }
  static std::string sUtf8(const char* sjis) { return sjis != nullptr ? host::sjisToUtf8(sjis) : ""; }

  std::unique_ptr<WorldBuilder> world;
  MCommander* lordA = nullptr;
  MCommander* lordB = nullptr;
  MCommander* captain = nullptr;
  MHouse* houseA = nullptr;
  MHouse* houseB = nullptr;
  MCastle* castleA = nullptr;
  MCastle* castleB = nullptr;
  std::vector<std::string> shownTexts;

 private:
  void vPlayNextStep() {
    if (script.empty() || sh().pendingEvents() > 0 || gMouseButtons != 0) return;
    std::function<void()> step = std::move(script.front());
    script.pop_front();
    step();
  }

  std::deque<std::function<void()>> script;
  int32_t nextUnit = 1;
  int32_t nextPerson = 10;
};

}  // namespace zmtest
