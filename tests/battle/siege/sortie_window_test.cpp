// The siege's preparation on the sortie window: the player's choice with the
// attacking unit's panel that cannot change, an ally who declines when he is the
// stronger, calling the siege off before anything is done, a player who is only an
// ally, the relief by the size of its castle, and every piece filled.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/field/battle_manager.h"
#include "battle/siege/sortie_window.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/desktop.h"
#include "platform/sjis.h"
#include "tests/battle/siege/siege_window_fixture.h"
#include "ui/message.h"
#include "units/unit.h"

namespace zmtest {
namespace {

class SortieTest : public SiegeWindowTest {
 protected:
  void SetUp() override {
    SiegeWindowTest::SetUp();
    gSortieWindow.vInit();
    vUseFortress();
    vWatchBoxes();
  }
  void TearDown() override {
    gSortieWindow.vDestroy();
    SiegeWindowTest::TearDown();
  }

  // The cell next to the castle in direction d.
  static MPoint pBeside(const MCastle& castle, int32_t d) {
    MPoint cell = castle.pPosition();
    EXPECT_TRUE(bStepCell(cell, d));
    return cell;
  }
  // An army of the castle's house on the cell, with foot soldiers in its first
  // sections; its leader may lead up to 1000 men a piece.
  MUnit& rArmy(MCastle& home, const MPoint& cell, std::initializer_list<int32_t> soldiers) {
    MUnit& u = rUnit(UNIT_ARMY, home, cell);
    u.pLeader()->iSetRank(RANK_DAIMYO);
    int32_t i = 0;
    for (int32_t n : soldiers) {
      u.iSetSectionTroopType(i, TROOP_FOOT);
      u.iSetSectionSoldiers(i++, n);
    }
    return u;
  }
  // House 3 with its castle at the cell; its head stays there.
  MCastle& rThirdHouse(const MPoint& cell, int32_t id = 3) {
    MCommander& head = world->person(4, "上杉", "謙信", STATUS_DAIMYO);
    houseC = &world->house(3, head);
    MCastle& c = rCastleOnMap(id, houseC, cell);
    c.iSetSoldiersMax(30000);
    c.iSetGunsMax(30000);
    world->stay(head, c);
    return c;
  }
  static void vAlly(MHouse& a, MHouse& b) {
    a.bConcludeAlliance(b);
    b.bConcludeAlliance(a);
  }
  static int32_t iPiecesManned() {
    int32_t n = 0;
    for (int32_t i = 0; i < gSiege.pieces.iCount(); ++i) n += gSiege.pieces.pAt(i)->iSoldiers() > 0 ? 1 : 0;
    return n;
  }
  // The panel of a slot on the screen.
  static MPoint pPanel(int32_t slot) {
    const MRect r = MSortieWindow::pPanelRect(slot);
    return MPoint(gSortieWindow.origin.x + r.x + r.w / 2, gSortieWindow.origin.y + r.y + r.h / 2);
  }
  bool bSaid(const char* text) const {
    return std::find(speeches.begin(), speeches.end(), sUtf8(text)) != speeches.end();
  }

  MHouse* houseC = nullptr;
};

// The player's window: the attacking unit's panel only warns, his other army's
// panel keeps it back, an ally's panel changes nothing; the ally, stronger than the
// attacker's sortie, declines; only the attacker's own leader joins the attackers.
TEST_F(SortieTest, ThePlayersChoiceKeepsTheAttackerOutAndAStrongerComputerAllyDeclines) {
  houseA->bMarkPlayer();
  MCastle& other = rThirdHouse(MPoint(60, 20));
  vAlly(*houseA, *houseC);
  houseC->iSetRelationPair(*houseA, 100, 100);
  MUnit& attacker = rArmy(*castleA, pBeside(*castleB, 0), {300});
  MUnit& second = rArmy(*castleA, pBeside(*castleB, 1), {300});
  MUnit& ally = rArmy(other, pBeside(*castleB, 2), {400, 400});

  vPlay([this] { vQueueClickAt(pPanel(0)); });
  vPlayAnswer(true);
  vPlay([this] { vQueueClickAt(pPanel(1)); });
  vPlay([this] { vQueueClickAt(pPanel(2)); });
  vPlayClick(gSortieWindow, WINDOW_COMMAND_OK);

  EXPECT_TRUE(gSortieWindow.bPrepareSiege(attacker, *castleB));

  EXPECT_TRUE(bScriptDone());
  ASSERT_FALSE(shownTexts.empty());
  EXPECT_EQ(shownTexts[0], "攻撃を実行したユニットの出陣を\n変更することはできません");
  EXPECT_EQ(gSortieWindow.stayFlags[0], 0);
  EXPECT_EQ(gSortieWindow.stayFlags[1], 1);
  EXPECT_EQ(gSortieWindow.stayFlags[2], 1);
  EXPECT_TRUE(bSaid(sMessageOfTwoCommanders(28002, ally.pLeader(), attacker.pLeader(), "", "")));
  EXPECT_EQ(gBattleManager.iAlliedCount(), 0);
  EXPECT_TRUE(gBattleManager.pAttackerChain()->bContains(attacker.pLeader()));
  EXPECT_FALSE(gBattleManager.pAttackerChain()->bContains(second.pLeader()));
  EXPECT_EQ(iPiecesManned(), 1);
  EXPECT_EQ(piece(1)->pMapUnit(), MUnitHandle(attacker));
  EXPECT_FALSE(gSortieWindow.bShown());
  EXPECT_EQ(gSortieWindow.pBackground(), nullptr);
  gBattleManager.vClearAttackerChain();
}

// Cancel, or a right click, calls the siege off before any ally is asked, any
// commander joins the attackers or any piece is built.
TEST_F(SortieTest, CallingTheSiegeOffDoesNothingElse) {
  for (const bool rightClick : {false, true}) {
    SCOPED_TRACE(rightClick ? "right click" : "cancel");
    TearDown();
    SetUp();
    houseA->bMarkPlayer();
    MCastle& other = rThirdHouse(MPoint(60, 20));
    vAlly(*houseA, *houseC);
    MUnit& attacker = rArmy(*castleA, pBeside(*castleB, 0), {300});
    rArmy(other, pBeside(*castleB, 2), {100});
    if (rightClick) {
      vPlayRightClick(gSortieWindow);
    } else {
      vPlayClick(gSortieWindow, WINDOW_COMMAND_CANCEL);
    }

    EXPECT_FALSE(gSortieWindow.bPrepareSiege(attacker, *castleB));

    EXPECT_TRUE(bScriptDone());
    EXPECT_TRUE(speeches.empty());
    EXPECT_EQ(gBattleManager.iAlliedCount(), 0);
    EXPECT_TRUE(gBattleManager.pAttackerChain()->bIsEmpty());
    EXPECT_EQ(iPiecesManned(), 0);
    EXPECT_FALSE(gSortieWindow.bShown());
    EXPECT_EQ(gSortieWindow.pBackground(), nullptr);
  }
}

// A player whose house is only an ally of a computer attacker is asked on the
// shown window, which runs no modal loop of its own: the question is the only one.
TEST_F(SortieTest, APlayerWhoIsOnlyAnAllyIsAskedWhileTheWindowShows) {
  houseA->bMarkPlayer();
  MCastle& besieged = rThirdHouse(MPoint(60, 20));
  vAlly(*houseA, *houseB);
  MUnit& attacker = rArmy(*castleB, pBeside(besieged, 0), {300});
  MUnit& ours = rArmy(*castleA, pBeside(besieged, 1), {200});
  bool shownWhileAsked = false;
  vPlay([this, &shownWhileAsked] {
    shownWhileAsked = gSortieWindow.bShown() && gDesktop.pTop() == &gMessageBox;
    vQueueClickAt(pControlCentre(gMessageBox, WINDOW_COMMAND_OK));
  });

  EXPECT_TRUE(gSortieWindow.bPrepareSiege(attacker, besieged));

  EXPECT_TRUE(bScriptDone());
  EXPECT_TRUE(shownWhileAsked);
  EXPECT_EQ(gSortieWindow.stayFlags[1], 0);
  EXPECT_EQ(gBattleManager.iAlliedCount(), 1);
  EXPECT_TRUE(gBattleManager.pAttackerChain()->bContains(ours.pLeader()));
  EXPECT_EQ(iPiecesManned(), 2);
  EXPECT_FALSE(gSortieWindow.bShown());
  gBattleManager.vClearAttackerChain();
}

// The relief by the soldiers of the castle that sends it: nothing below 2500, else a
// fifth of them (at most 5000) in pieces of at most 1000, each carrying guns only
// while the castle still has its share of them.
TEST_F(SortieTest, TheReliefIsAFifthOfItsCastleInEqualPieces) {
  struct Case {
    int32_t soldiers;
    int32_t guns;
    int32_t pieces;
    int32_t each;
    int32_t withGuns;
    uint16_t answer;
  } cases[] = {
      {2499, 0, 0, 0, 0, 28006},      {2500, 0, 1, 500, 0, 28007},      {7000, 1400, 2, 700, 2, 28007},
      {9999, 1000, 2, 999, 1, 28007}, {25000, 2500, 5, 1000, 2, 28007},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.soldiers);
    TearDown();
    SetUp();
    // Castle 3 is a neighbour of castle 1 in the fixed table.
    MCastle& relief = rThirdHouse(MPoint(60, 20));
    relief.iSetSoldiers(k.soldiers);
    relief.iSetGuns(k.guns);
    houseB->vPairRelief(*houseC);
    MUnit& attacker = rArmy(*castleB, pBeside(*castleA, 0), {100});
    if (k.pieces > 0) {
      EXPECT_EQ(MSortieWindow::iReliefSoldiers(relief), k.pieces * k.each);
    }

    EXPECT_TRUE(gSortieWindow.bPrepareSiege(attacker, *castleA));

    const MCommanderHandle lord = relief.pOwnerHead();
    EXPECT_TRUE(bSaid(sMessageOfTwoCommandersCastles(28004, attacker.pLeader(), lord, MCastleHandle(*castleA),
                                                     MCastleHandle(relief))));
    if (k.answer == 28006) {
      EXPECT_TRUE(bSaid(sMessageOfTwoCommandersCastles(28006, lord, attacker.pLeader(), MCastleHandle(*castleA),
                                                       MCastleHandle(relief))));
    } else {
      EXPECT_TRUE(
          bSaid(sMessageOfTwoCommandersCastlesNumber(28007, lord, attacker.pLeader(), MCastleHandle(*castleA),
                                                     MCastleHandle(relief), static_cast<uint16_t>(k.pieces * k.each))));
    }
    EXPECT_EQ(iPiecesManned(), 1 + k.pieces);
    int32_t armed = 0;
    for (int32_t n = 2; n <= 1 + k.pieces; ++n) {
      EXPECT_EQ(piece(n)->iSoldiers(), k.each);
      EXPECT_EQ(piece(n)->pCastle(), MCastleHandle(relief));
      EXPECT_TRUE(piece(n)->pMapUnit().bIsNone());
      armed += piece(n)->bHasGuns() ? 1 : 0;
    }
    EXPECT_EQ(armed, k.withGuns);
    EXPECT_EQ(relief.iSoldiers(), k.soldiers - k.pieces * k.each);
    EXPECT_EQ(relief.iGuns(), k.guns - k.withGuns * k.each);
    EXPECT_EQ(gBattleManager.pReliefHouse(), k.pieces > 0 ? MHouseHandle(*houseC) : MHouseHandle());
    EXPECT_EQ(houseB->bIsRelievedBy(*houseC), k.pieces == 0);
    gBattleManager.vClearAttackerChain();
  }
}

// With every candidate castle shut in, the attacker only says so: no relief.
TEST_F(SortieTest, NoReliefComesFromASurroundedCastle) {
  MCastle& relief = rThirdHouse(MPoint(60, 20));
  relief.iSetSoldiers(10000);
  houseB->vPairRelief(*houseC);
  for (int32_t x = 58; x <= 62; ++x) {
    for (int32_t y = 18; y <= 22; ++y) {
      if (gHexMap.bAdjacent(MPoint(x, y), relief.pPosition())) gHexMap.iSetFlags(MPoint(x, y), CELL_BLOCKED);
    }
  }
  ASSERT_TRUE(relief.bIsSurrounded());
  MUnit& attacker = rArmy(*castleB, pBeside(*castleA, 0), {100});

  EXPECT_TRUE(gSortieWindow.bPrepareSiege(attacker, *castleA));

  EXPECT_TRUE(bSaid(sMessageOfCommanderCastle(28008, attacker.pLeader(), MCastleHandle(relief))));
  EXPECT_EQ(iPiecesManned(), 1);
  EXPECT_EQ(relief.iSoldiers(), 10000);
  EXPECT_TRUE(gBattleManager.pReliefHouse().bIsNone());
  gBattleManager.vClearAttackerChain();
}

// Four armies of five manned sections and a relief of five pieces take all 25.
TEST_F(SortieTest, FourFullArmiesAndAFullReliefFillEveryPiece) {
  MCastle& relief = rThirdHouse(MPoint(60, 20));
  relief.iSetSoldiers(25000);
  houseB->vPairRelief(*houseC);
  MUnit* attacker = nullptr;
  for (int32_t d = 0; d < 4; ++d) {
    MUnit& army = rArmy(*castleB, pBeside(*castleA, d), {100, 100, 100, 100, 100});
    if (d == 0) attacker = &army;
  }

  EXPECT_TRUE(gSortieWindow.bPrepareSiege(*attacker, *castleA));

  EXPECT_EQ(iPiecesManned(), kSiegePieceCount);
  EXPECT_EQ(relief.iSoldiers(), 20000);
  for (int32_t n = 1; n <= 20; n += 5) EXPECT_TRUE(piece(n)->bIsLeader()) << n;
  gBattleManager.vClearAttackerChain();
}

}  // namespace
}  // namespace zmtest
