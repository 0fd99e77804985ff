// What the tests of the persons' steps, the allegiance phases and the training
// offers share: the game's screen, on which the messages are shown and read and the
// questions answered (those beside a person's card too), and a way to set the
// months played.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "host/text.h"
#include "tests/support/screen_log.h"
#include "tests/support/test_screen.h"
#include "turn/persons_screen.h"
#include "ui/speech.h"
#include "ui/window.h"
#include "windows/commander_confirm_dialog.h"
#include "world/game_state.h"
#include "world/world.h"
#include "tests/support/game_test.h"
#include "tests/support/world_builder.h"

namespace zmtest {

// Advances the months played to n (never back), leaving the date as it was.
inline void vPlayMonthsUpTo(int32_t n) {
  const int32_t year = gGameState.iYear();
  const int32_t month = gGameState.iMonth();
  while (gGameState.iMonthsPlayed() < n) gGameState.iAdvanceMonth();
  gGameState.iSetYear(year);
  gGameState.iSetMonth(month);
}

// A world of two computer houses: house 1 led by person 1 at castle 1 (its
// capital), house 2 led by person 2 at castle 2, each castle with its own cell and
// passable land around it; the game's screen at hand.
class PersonsWorld : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    world.calendar(1560, 5).unitRecords();
    display = std::make_unique<TestScreen>(sh());
    ASSERT_TRUE(display->bReady());
    seen = std::make_unique<ScreenLog>(sh());
    gModalTestControl.pumpLimit = 3000;
    gCommanderConfirmDialog.vCreate();
    MCommander& head1 = world.person(1, "一", "家", STATUS_DAIMYO);
    MCommander& head2 = world.person(2, "二", "家", STATUS_DAIMYO);
    house1 = &world.house(1, head1);
    house2 = &world.house(2, head2);
    castle1 = &castleAt(1, "一", house1, MPoint(20, 20));
    castle2 = &castleAt(2, "二", house2, MPoint(60, 20));
    world.stay(head1, *castle1);
    world.stay(head2, *castle2);
  }
  void TearDown() override {
    seen.reset();
    display.reset();
    GameTest::TearDown();
  }

  // A castle with its own cell on the map and passable land within distance 3.
  MCastle& castleAt(int32_t id, const char* name, MHouse* owner, MPoint cell) {
    MCastle& c = world.castle(id, name, owner, cell);
    for (int32_t dx = -4; dx <= 4; ++dx) {
      for (int32_t dy = -6; dy <= 6; ++dy) {
        const MPoint n(cell.x + dx, cell.y + dy);
        if (gHexMap.iDistance(cell, n) <= 3) gHexMap.iSetTerrain(n, TERRAIN_PLAIN);
      }
    }
    gHexMap.iSetCastleNo(cell, id);
    gHexMap.iSetTerrain(cell, TERRAIN_MAIN_CASTLE);
    return c;
  }

  MCommander& retainer(int32_t number, MCastle& at, int32_t loyalty = 60) {
    MCommander& p = world.person(number, "家臣", std::to_string(number).c_str());
    p.iSetLoyalty(loyalty);
    world.stay(p, at);
    return p;
  }

  MCommanderHandle h(int32_t number) const { return gWorld.pCommander(number); }

  // The house becomes a player's, and its player sits at the machine (a question
  // nobody can answer is not asked).
  void vSeatPlayer(MHouse& house) {
    house.bMarkPlayer();
    gWorld.vSetPlayerSlot(0, MHouseHandle(house));
  }
  // The record numbers of the persons beside whose cards the questions were asked.
  std::vector<int32_t> cardsAsked() const {
    std::vector<int32_t> numbers;
    for (const MCommander* person : seen->cards) numbers.push_back(person != nullptr ? person->iNumber() : 0);
    return numbers;
  }

  // The player saw message m as the game fills it: spoken by its first person, in a
  // box, or as a question.
  bool bSpoken(const MTurnMessage& m) const {
    const std::string text = host::sjisToUtf8(sTurnMessageText(m));
    for (const ScreenLog::Line& line : seen->lines) {
      if (line.bSpeech() && line.speaker == m.persons[0].pGet() && line.text == text) return true;
    }
    return false;
  }
  bool bBoxed(const MTurnMessage& m) const { return iBoxed(m) > 0; }
  int32_t iBoxed(const MTurnMessage& m) const {
    const std::string text = host::sjisToUtf8(sTurnMessageText(m));
    int32_t n = 0;
    for (const ScreenLog::Line& line : seen->lines) n += !line.bSpeech() && line.text == text ? 1 : 0;
    return n;
  }
  bool bAsked(const MTurnMessage& m) const { return iAsked(m) > 0; }
  int32_t iAsked(const MTurnMessage& m) const {
    const std::string text = host::sjisToUtf8(sTurnMessageText(m));
    int32_t n = 0;
    for (const std::string& q : seen->questions) n += q == text ? 1 : 0;
    return n;
  }

  WorldBuilder world;
  std::unique_ptr<TestScreen> display;
  // What the player saw and answered on the screen.
  std::unique_ptr<ScreenLog> seen;
  MHouse* house1 = nullptr;
  MHouse* house2 = nullptr;
  MCastle* castle1 = nullptr;
  MCastle* castle2 = nullptr;
};

}  // namespace zmtest
