// What the tests of the persons' steps, the allegiance phases and the training
// offers share: a screen that records every message instead of showing it and
// answers its questions from a script, the dialog beside a person's card in which
// the questions about him are asked (answered by the test's player), and a way to
// set the months played.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "turn/persons_screen.h"
#include "ui/message_box.h"
#include "windows/commander_confirm_dialog.h"
#include "world/game_state.h"
#include "world/world.h"
#include "tests/app/shell_window_fixture.h"
#include "tests/support/world_builder.h"

namespace zmtest {

class RecordingScreen : public MPersonsScreen {
 public:
  // "speak 18017 by 3" (the speaker's record number), "inform 18040", "notice 18034",
  // "warn", "ask 23025", "sound 4".
  std::vector<std::string> log;
  // Answers of the questions in turn; an empty script answers no.
  std::deque<bool> answers;

  void vSpeak(const MTurnMessage& m) override {
    log.push_back("speak " + std::to_string(m.number) + " by " + std::to_string(m.persons[0]->iNumber()));
  }
  void vInform(const MTurnMessage& m) override { log.push_back("inform " + std::to_string(m.number)); }
  void vNotice(const MTurnMessage& m) override { log.push_back("notice " + std::to_string(m.number)); }
  void vWarn(const char*) override { log.push_back("warn"); }
  bool bAsk(const MTurnMessage& m) override {
    log.push_back("ask " + std::to_string(m.number));
    return bNextAnswer();
  }
  void vPlaySound(int32_t effect) override { log.push_back("sound " + std::to_string(effect)); }

  bool bLogged(const std::string& line) const {
    for (const std::string& l : log) {
      if (l == line) return true;
    }
    return false;
  }
  int32_t iCount(const std::string& prefix) const {
    int32_t n = 0;
    for (const std::string& l : log) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

 private:
  bool bNextAnswer() {
    if (answers.empty()) return false;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
};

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
// passable land around it; the recording screen in place and the message box and
// the card's question dialog on the test's screen.
class PersonsWorld : public ShellWindowTest {
 protected:
  void SetUp() override {
    ShellWindowTest::SetUp();
    gMessageBox.vCreate();
    gCommanderConfirmDialog.vCreate();
    world.calendar(1560, 5).unitRecords();
    vInstallPersonsScreen(&screen);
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
    vInstallPersonsScreen(nullptr);
    vResetCommanderConfirmDialogForTest();
    vResetMessageBoxForTest();
    ShellWindowTest::TearDown();
  }

  // The house becomes a player's, and its player sits at the machine (a question
  // nobody can answer is not asked).
  void vSeatPlayer(MHouse& house) {
    house.bMarkPlayer();
    gWorld.vSetPlayerSlot(0, MHouseHandle(house));
  }
  // The player answers the next question beside a person's card: Yes or No.
  void vPlayAnswer(bool yes) {
    vPlay([this, yes] {
      ++boxAnswers;
      cardsAsked.push_back(gCommanderConfirmDialog.pCommander()->iNumber());
      const int32_t id = yes ? CONFIRM_YES : CONFIRM_NO;
      for (MComponent* c = gCommanderConfirmDialog.firstChild; c != nullptr; c = c->next) {
        if (static_cast<int32_t>(c->iCommandId()) != id) continue;
        const MRect r = pScreenRect(*c);
        sh().queueClick(r.x + r.w / 2, r.y + r.h / 2);
      }
    });
  }
  // Whether every answer played was given.
  bool bAnswersGiven() const { return script.empty(); }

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

  WorldBuilder world;
  RecordingScreen screen;
  // The questions of the message box the player answered.
  int32_t boxAnswers = 0;
  // The record numbers of the persons on the cards of those questions.
  std::vector<int32_t> cardsAsked;
  MHouse* house1 = nullptr;
  MHouse* house2 = nullptr;
  MCastle* castle1 = nullptr;
  MCastle* castle2 = nullptr;
};

}  // namespace zmtest
