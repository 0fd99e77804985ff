// The siege's preparation on the sortie window: the armies around the castle, the
// attacker's choice (the player's on the window, or the computer's), the allies
// asked, the relief, who plays each side, and the attacking pieces.
#include "battle/siege/sortie_window.h"

#include <algorithm>
#include <new>

#include "battle/field/battle_manager.h"
#include "battle/siege/siege.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/castle_list.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "platform/util.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/speech.h"
#include "ui/waits.h"
#include "units/unit.h"
#include "ui/help_context.h"

// Turns an attack on a castle into the pieces that fight the siege. bPrepareSiege gathers up to
// four neighbouring armies into slots, takes the attacker's choice from a modal window or from the
// computer's rule, and then asks each other house listed. All these steps communicate through
// stayFlags, where 0 means the army in that slot goes and 1 means it stays, so the flags must be
// final before the sides are decided, commanders registered and pieces built. Relief from a
// neighbouring castle comes last and uses the pieces still free.
MSortieWindow gSortieWindow;

namespace {

constexpr int32_t kSortieHelp = 2310;
constexpr uint32_t kSortieContainerFlags = CONTAINER_MODAL;
// Frame kind 1 with the OK and cancel buttons.
constexpr uint32_t kSortieStyle = 0x301;
const MPoint kOkPlace(224, 296);
const MPoint kCancelPlace(272, 296);
constexpr int32_t kButtonWidth = 48;
constexpr int32_t kButtonHeight = 24;

// The modal run's results.
constexpr int32_t kConfirmed = 1;
// Anything but kConfirmed makes bPrepareSiege give up, so a run that ends without a known result
// also counts as called off.
constexpr int32_t kCalledOff = 0;

constexpr int32_t kAllTroopTypes = 15;
constexpr int32_t kTroopGuns = 2;
constexpr int32_t kTroopMountedGuns = 3;

// Because a castle below this figure refuses, relief that is granted brings at least 2500 / 5 =
// 500 men.
constexpr int32_t kLeastReliefCastle = 2500;
constexpr int32_t kMostReliefMen = 5000;
constexpr int32_t kReliefPieceMen = 1000;
constexpr int32_t kSoldiersColumn = 14;
constexpr int32_t kNeighbours = 5;

constexpr uint16_t kAskAlly = 28000;
constexpr uint16_t kAllyJoins = 28001;
constexpr uint16_t kAllyDeclines = 28002;
constexpr uint16_t kAllyBound = 28003;
constexpr uint16_t kAskRelief = 28004;
constexpr uint16_t kReliefBound = 28005;
constexpr uint16_t kReliefTooWeak = 28006;
constexpr uint16_t kReliefSent = 28007;
constexpr uint16_t kReliefSurrounded = 28008;

// The first speaker of an exchange stands on side 0, the one who answers on side 1.
constexpr int32_t kAskingSide = 0;
constexpr int32_t kAnsweringSide = 1;

void vSay(const MCommanderHandle& speaker, const char* text, int32_t side) {
  vShowSpeech(speaker, text, SPEECH_PAUSE, kSpeechDefault, kSpeechDefault, side, SPEECH_ANCHOR_TOP_LEFT, MRect());
}

// The none test must stay first, as the calls after it go through the handle.
bool bValidDelegated(const MCastleHandle& castle) {
  return !castle.bIsNone() && castle->bIsValid() && castle->bDelegated();
}

// The panels' places, slot i for direction i.
const MPoint kPanelPlaces[kSortieSlots] = {MPoint(184, 8), MPoint(8, 168), MPoint(184, 328), MPoint(360, 168)};

}  // namespace

MRect MSortieWindow::pPanelRect(int32_t slot) {
  // A slot out of range yields an empty rectangle instead of reading past the table.
  if (slot < 0 || slot >= kSortieSlots) return MRect();
  const MPoint at = kPanelPlaces[slot];
  return MRect(at.x, at.y, kSortiePanelWidth, kSortiePanelHeight);
}

// --- The preparation -----------------------------------------------------------------------------

bool MSortieWindow::bPrepareSiege(MUnit& attacker, const MCastleHandle& besieged) {
  iSetHelpContext(kSortieHelp);
  // These three members must be set before the collecting calls, which read the castle's position,
  // the attacking unit and its house from them.
  attackingUnit = MUnitHandle(attacker);
  castle = besieged;
  attackerHouse = attacker.pHouse();
  const int32_t collected = iCollectUnits();
  const int32_t listed = iCollectHouses();

  // Looks for the player among the attackers and their possible allies. The defender is not
  // considered here.
  bool playerTakesPart = attackerHouse->bIsPlayer();
  for (int32_t i = 0; i < listed && !playerTakesPart; ++i) playerTakesPart = houses[i]->bIsPlayer();
  // The window opens only when the player has something to decide. The screen must be saved before
  // it opens, since afterwards the window itself covers that area.
  if (playerTakesPart && collected == 0) {
    blinking = 1;
    blinkPhase = 0;
    blinkTick = iTickCount();
    vSaveBackground();
    vOpen();
  }

  // The modal run is reached only by a player's attack with collected at 0, and for exactly that
  // case the window was opened above. An attack whose armies are all delegated takes the
  // computer's choice without asking.
  if (!attackerHouse->bIsPlayer() || collected == 1) {
    vComputerChoice();
  } else {
    // Cleared before the run so that an old result cannot end it at once, and again afterwards so
    // that this one does not linger for the next modal window.
    gModalResult = kNoModalResult;
    gModalDone = 0;
    const int32_t result = iRunModal();
    gModalResult = kNoModalResult;
    gModalDone = 0;
    // Calling off is still free at this point: no ally has been asked and nothing has been passed
    // to the battle manager or turned into pieces.
    if (result != kConfirmed) {
      vClose();
      return false;
    }
    vRedrawWhole();
  }

  // The attacker's own house may be in the list and is skipped. Each house that agrees clears its
  // stay flags, so this must run before the steps below read them.
  for (int32_t i = 0; i < listed; ++i) {
    if (houses[i] != attackerHouse) bAllyJoins(houses[i]);
  }
  vDecideComputerSides();
  // The window has to be gone before vCommitSortie redraws map cells, since those can lie beneath
  // it.
  vClose();
  vCommitSortie();
  vBuildPieces();
  return true;
}

// Returns 1 when no army found here needs the player's decision, otherwise 0. Each slot stands for
// one direction from the castle and stays none if that cell has no army able to act or holds an
// enemy. Own armies start out as going, allied ones as staying.
int32_t MSortieWindow::iCollectUnits() {
  int32_t result = 1;
  const MPoint at = castle->pPosition();
  for (int32_t i = 0; i < kSortieSlots; ++i) {
    slots[i] = MUnitHandle();
    stayFlags[i] = 1;
    // A fresh copy for each direction, because bStepCell moves the cell it is given and every step
    // has to start from the castle.
    MPoint cell = at;
    if (!bStepCell(cell, i)) continue;
    const MUnitHandle unit = gHexMap.pUnitAt(cell, MHexMap::UNIT_ARMY_OR_NAVY);
    if (!unit->bIsArmy() || unit->bLeaderHasActed() || unit->bCannotAct()) continue;
    if (unit == attackingUnit) {
      slots[i] = unit;
      stayFlags[i] = 0;
      // The attacking unit goes in any case. A home castle that is not delegated, or a command in
      // progress, leaves the decision to the player and makes the result 0.
      if (!bValidDelegated(unit->pHomeCastle()) || unit->bCommandInProgress()) result = 0;
    } else if (unit->pHouse() == attackerHouse) {
      slots[i] = unit;
      stayFlags[i] = 0;
      if (!bValidDelegated(unit->pHomeCastle())) result = 0;
    } else if (attackingUnit->bNotEnemyUnit(unit)) {
      slots[i] = unit;
      stayFlags[i] = 1;
      // A player's army among the allies also needs the window, even when a computer house leads
      // the attack.
      if (unit->bHouseIsPlayer()) result = 0;
    }
  }
  return result;
}

// Fills houses without duplicates, the attacker's first, and returns their number. Slots holding
// own, ally, ally of the same house and none give two entries.
int32_t MSortieWindow::iCollectHouses() {
  for (MHouseHandle& h : houses) h = MHouseHandle();
  int32_t n = 0;
  const auto listed = [this, &n](const MHouseHandle& house) {
    for (int32_t j = 0; j < n; ++j) {
      if (houses[j] == house) return true;
    }
    return false;
  };
  for (const MUnitHandle& unit : slots) {
    if (!unit.bIsNone() && unit->pHouse() == attackerHouse) {
      houses[n++] = attackerHouse;
      break;
    }
  }
  for (const MUnitHandle& unit : slots) {
    // The attacking unit can be left out, since the first loop has already entered its house.
    if (unit.bIsNone() || unit == attackingUnit) continue;
    const MHouseHandle house = unit->pHouse();
    if (n < kSortieSlots && !listed(house)) houses[n++] = house;
  }
  return n;
}

void MSortieWindow::vComputerChoice() {
  for (int32_t i = 0; i < kSortieSlots; ++i) {
    const MUnitHandle unit = slots[i];
    // Allied armies keep their stay flag, because they go only if bAllyJoins wins their house
    // over.
    if (!unit.bIsNone() && unit != attackingUnit && unit->pHouse() == attackerHouse) stayFlags[i] = 0;
  }
}

bool MSortieWindow::bToggleSortie(const MPoint& p) {
  // Waits for the release first, so that one press cannot switch the same army twice.
  vWaitButtonsUp();
  int32_t slot = -1;
  for (int32_t i = 0; i < kSortieSlots && slot < 0; ++i) {
    if (bPointInRect(p, pPanelRect(i))) slot = i;
  }
  if (slot < 0) return false;
  const MUnitHandle unit = slots[slot];
  // Only the attacker's own armies can be switched. A click on an allied army or an empty panel is
  // ignored without a message.
  if (unit.bIsNone() || unit->pHouse() != attackerHouse) return false;
  if (unit == attackingUnit) {
    vWarningMessage(SJ("攻撃を実行したユニットの出陣を\n変更することはできません"), kNoSound);
    return false;
  }
  stayFlags[slot] = stayFlags[slot] == 0 ? 1 : 0;
  vRedrawWhole();
  return true;
}

bool MSortieWindow::bAllyJoins(const MHouseHandle& house) {
  MUnitHandle army;
  const MCommanderHandle head = house->pHead();
  // The house speaks through the army led by its head, if he is present, and otherwise through its
  // first army in slot order. The house must own an army in slots, because its leader is used
  // right after.
  for (const MUnitHandle& unit : slots) {
    if (!unit.bIsNone() && unit->pLeader() == head) {
      army = unit;
      break;
    }
  }
  if (army.bIsNone()) {
    for (const MUnitHandle& unit : slots) {
      if (!unit.bIsNone() && unit->pHouse() == house) {
        army = unit;
        break;
      }
    }
  }
  const MCommanderHandle asker = attackingUnit->pLeader();
  const MCommanderHandle ally = army->pLeader();
  vSay(asker, sMessageOfTwoCommanders(kAskAlly, asker, ally, "", ""), kAskingSide);
  // An alliance with the castle's owner settles the answer, so neither the player's question nor
  // the chance roll takes place.
  if (house->bIsAlliedWith(castle->pOwner())) {
    vSay(ally, sMessageOfTwoCommandersCastles(kAllyBound, ally, asker, castle, MMessageCastle()), kAnsweringSide);
    return false;
  }
  const bool joins = bAskAlly(house);
  vSay(ally, sMessageOfTwoCommanders(joins ? kAllyJoins : kAllyDeclines, ally, asker, "", ""), kAnsweringSide);
  if (!joins) return false;
  // Consent covers the whole house: every army it has around the castle goes, not only the one
  // that spoke.
  for (int32_t i = 0; i < kSortieSlots; ++i) {
    if (!slots[i].bIsNone() && slots[i]->pHouse() == house) stayFlags[i] = 0;
  }
  gBattleManager.vAddAlliedHouse(house);
  return true;
}

bool MSortieWindow::bAskAlly(const MHouseHandle& house) {
  // A player's house decides for itself, without the comparison of strength or the roll below.
  if (house->bIsPlayer()) {
    char question[256] = {};
    iFormatText(question, SJ("%s様、\n同盟軍として攻城戦に参加なさいますか？"), house->sHeadName());
    return bAskYesNo(question);
  }
  int32_t ours = 0;
  int32_t theirs = 0;
  for (const MUnitHandle& unit : slots) {
    if (unit.bIsNone()) continue;
    const MHouseHandle of = unit->pHouse();
    // All of the attacker's armies around the castle count here, whether or not they were chosen
    // to go.
    if (of == attackerHouse) ours += unit->iSoldiersOfTypes(kAllTroopTypes);
    if (of == house) theirs += unit->iSoldiersOfTypes(kAllTroopTypes);
  }
  // An ally with more men than the attacker refuses outright; equal numbers still get the roll.
  // With 3000 against 3001 the answer is no.
  if (ours < theirs) return false;
  // A negative percentage is raised to 0 before the cast, as -1 would become a huge unsigned
  // number and make consent certain instead of impossible.
  return bChance(static_cast<uint32_t>(std::max(house->iFriendshipPercent(attackerHouse), 0)));
}

void MSortieWindow::vDecideComputerSides() {
  // Both flags are cleared first, so nothing carries over from an earlier siege. They are set
  // below only for sides that belong to a player.
  gSiege.vClearAttackerByComputer();
  gSiege.vClearDefenderByComputer();
  if (attackerHouse->bIsPlayer()) {
    bool allDelegated = true;
    for (int32_t i = 0; i < kSortieSlots && allDelegated; ++i) {
      const MUnitHandle unit = slots[i];
      // Armies that stay do not count. Leaving behind the one army whose castle is not delegated
      // can therefore hand the attack to the computer, even though the player made the choice in
      // the window.
      if (unit.bIsNone() || stayFlags[i] != 0 || unit->pHouse() != attackerHouse) continue;
      allDelegated = bValidDelegated(unit->pHomeCastle()) && !unit->bCommandInProgress();
    }
    if (allDelegated) gSiege.vSetAttackerByComputer();
  }
  if (castle->bOwnerIsPlayer() && bValidDelegated(castle)) gSiege.vSetDefenderByComputer();
  gSiege.vClearRepeatPhase();
}

void MSortieWindow::vCommitSortie() {
  for (int32_t i = 0; i < kSortieSlots; ++i) {
    const MUnitHandle unit = slots[i];
    // Allies that joined have their flag at 0 as well, so their leaders are registered together
    // with the attacker's own.
    if (unit.bIsNone() || stayFlags[i] != 0) continue;
    gBattleManager.vAddAttackerCommander(unit->pLeader());
    gMapWindow.vDrawCell(unit->ptPosition());
  }
}

void MSortieWindow::vBuildPieces() {
  for (int32_t s = 0; s < kSortieSlots; ++s) {
    const MUnitHandle army = slots[s];
    if (army.bIsNone() || stayFlags[s] != 0) continue;
    const MCommanderHandle leader = army->pLeader();
    bool leaderPlaced = false;
    for (int32_t i = 0; i < kSectionCount; ++i) {
      const MSiegePieceHandle piece = gSiege.pFreePiece();
      // With every piece taken nobody else gets one, the relief included.
      if (piece.bIsNone()) return;
      const int32_t soldiers = army->iSectionSoldiers(i);
      // An empty section takes no piece and does not use up the leader's place, so the leader goes
      // to the first section that has soldiers.
      if (soldiers <= 0) continue;
      // A section can bring at most a fifth of what its leader may command. With a limit of 5000 a
      // section of 1200 yields a piece of 1000.
      const int32_t most = leader->iMaxTroops() / 5;
      piece->vReset();
      piece->iSetMaxSoldiers(most);
      piece->iSetMaxWounded(most);
      piece->iSetSoldiers(std::min(soldiers, most));
      piece->iSetWounded(0);
      const int32_t type = army->iSectionTroopType(i);
      if (type == kTroopGuns || type == kTroopMountedGuns) piece->vSetGuns();
      piece->pSetMapUnit(army);
      piece->iSetSection(i);
      if (army->bSectionSpent(i)) piece->vSetHeld();
      piece->vSetPosition(gSiege.pFreeSpot()->pPosition());
      piece->pSetCommander(leader);
      // Pieces from an army carry a map unit and a commander but no castle. Relief pieces are the
      // reverse, so the two kinds can be told apart later.
      piece->pSetCastle(MCastleHandle());
      // The first piece of each army stands for its leader in person. It can always subvert, but
      // negotiates only if he has the diplomacy skill.
      if (!leaderPlaced) {
        leaderPlaced = true;
        piece->vSetLeader();
        if (leader->bHasDiplomacySkill()) piece->vSetNegotiator();
        piece->vSetSubverter();
      }
    }
  }
  vReliefPieces();
}

int32_t MSortieWindow::iReliefSoldiers(const MCastleHandle& relief) {
  // A fifth of the garrison comes, capped at 5000, in equal pieces of at most 1000. With 11005
  // soldiers m is 2201, k is 3 and each piece has 733, so 2199 are reported and the remainder of 2
  // stays home.
  const int32_t m = std::min(relief->iSoldiers() / 5, kMostReliefMen);
  if (m <= 0) return 0;
  // Subtracting 1 before dividing rounds up without an extra piece at full thousands: 1000 men
  // need one piece, 1001 need two.
  const int32_t k = (m - 1) / kReliefPieceMen + 1;
  return k * (m / k);
}

MCastleHandle MSortieWindow::pAlliedRelief(const MHouseHandle& house) {
  MCastleList candidates(kNeighbours);
  int32_t n = 0;
  for (int32_t i = 0; i < kNeighbours; ++i) {
    const MCastleHandle neighbour = castle->pNeighbour(i);
    // The neighbours are read up to the first gap, so at most five candidates are gathered. If
    // none belongs to a house bound to relieve the attacker, the method ends without a word being
    // spoken.
    if (neighbour.bIsNone()) break;
    if (house->bIsRelievedBy(neighbour->pOwner())) candidates.pSetAt(n++, neighbour);
  }
  if (n == 0) return MCastleHandle();
  candidates.vSortByColumn(kSoldiersColumn, false);
  MCastleHandle relief;
  // The candidates are tried in sorted order, and the first one that is not surrounded is asked.
  // If it refuses, the others are not tried.
  for (int32_t i = 0; i < candidates.iCount() && relief.bIsNone(); ++i) {
    if (!candidates.pAt(i)->bIsSurrounded()) relief = candidates.pAt(i);
  }
  const MCommanderHandle asker = attackingUnit->pLeader();
  if (relief.bIsNone()) {
    vSay(asker, sMessageOfCommanderCastle(kReliefSurrounded, asker, candidates.pAt(0)), kAskingSide);
    return MCastleHandle();
  }
  const MCommanderHandle lord = relief->pOwnerHead();
  vSay(asker, sMessageOfTwoCommandersCastles(kAskRelief, asker, lord, castle, relief), kAskingSide);
  const MHouseHandle owner = relief->pOwner();
  if (owner->bIsAlliedWith(castle->pOwner())) {
    vSay(lord, sMessageOfTwoCommandersCastles(kReliefBound, lord, asker, castle, MMessageCastle()), kAnsweringSide);
    return MCastleHandle();
  }
  if (relief->iSoldiers() < kLeastReliefCastle) {
    vSay(lord, sMessageOfTwoCommandersCastles(kReliefTooWeak, lord, asker, castle, relief), kAnsweringSide);
    return MCastleHandle();
  }
  // The number is announced before any soldiers are taken from the castle, so it matches what
  // vReliefPieces works out afterwards. It is at most 5000 and fits the 16-bit parameter.
  vSay(lord,
       sMessageOfTwoCommandersCastlesNumber(kReliefSent, lord, asker, castle, relief,
                                            static_cast<uint16_t>(iReliefSoldiers(relief))),
       kAnsweringSide);
  // The relief agreement is ended only here, after the lord has consented; the refusals above
  // leave it in force.
  if (house->bIsRelievedBy(owner)) house->vEndRelief();
  gBattleManager.vAddAlliedHouse(owner);
  gBattleManager.vSetReliefHouse(owner);
  return relief;
}

void MSortieWindow::vReliefPieces() {
  const MCastleHandle relief = pAlliedRelief(attackerHouse);
  if (relief.bIsNone()) return;
  // The same split as in iReliefSoldiers, so a change to one must be made in both. It is worked
  // out once before the loop, because the castle's soldiers shrink with each piece.
  const int32_t m = std::min(relief->iSoldiers() / 5, kMostReliefMen);
  if (m <= 0) return;
  const int32_t k = (m - 1) / kReliefPieceMen + 1;
  const int32_t s = m / k;
  for (int32_t i = 0; i < k; ++i) {
    const MSiegePieceHandle piece = gSiege.pFreePiece();
    if (piece.bIsNone()) return;
    piece->vReset();
    piece->iSetMaxSoldiers(s);
    piece->iSetSoldiers(s);
    // Men are taken off piece by piece, so if the free pieces run out, those not yet placed remain
    // in the castle.
    relief->iSubSoldiers(s);
    piece->iSetMaxWounded(s);
    piece->iSetWounded(0);
    // A piece is armed with guns entirely or not at all. With pieces of 800 and 1700 guns, two get
    // them, and the third goes without although 100 are left.
    if (relief->iGuns() >= s) {
      piece->vSetGuns();
      relief->iSubGuns(s);
    }
    piece->pSetMapUnit(MUnitHandle());
    piece->iSetSection(0);
    piece->vSetPosition(gSiege.pFreeSpot()->pPosition());
    piece->pSetCommander(MCommanderHandle());
    piece->pSetCastle(relief);
  }
}

// --- The window ----------------------------------------------------------------------------------

void MSortieWindow::vInit() {
  const MRect usable = pUsableScreenRect();
  // Clearing the low three bits rounds x down to a multiple of 8, for example 100 to 96.
  vCreate(((usable.w - kSortieWidth) / 2) & ~7, (usable.h - kSortieHeight) / 2, kSortieWidth, kSortieHeight,
          kSortieContainerFlags, kSortieStyle, gEmptyText, kSortieWindowId);
  if (okButton) okButton->rect = MRect(kOkPlace.x, kOkPlace.y, kButtonWidth, kButtonHeight);
  if (cancelButton) cancelButton->rect = MRect(kCancelPlace.x, kCancelPlace.y, kButtonWidth, kButtonHeight);
  background.reset();
  backgroundRect = MRect();
}

void MSortieWindow::vDestroy() {
  vClose();
  MWindow::vDestroy();
}

void MSortieWindow::vSaveBackground() {
  MWindow::iCentreOnScreen(this);
  // Placed where opening will put it, so that the screen kept is the one it covers.
  MWindow::vClampToScreen(this);
  origin = pSnapWindowPosition(origin, MPoint(0, 0), MPoint(0, 0), 0);
  background.reset();
  backgroundRect = MRect();
  // Only the part of the window's area that lies on the surface is kept.
  const MRect wanted(origin.x, origin.y, kSortieWidth, kSortieHeight);
  const MRect cut = pRectIntersection(wanted, gDrawContext.screen);
  if (cut.w <= 0 || cut.h <= 0) return;
  // One byte per pixel. If the memory cannot be had, the method returns with no background and an
  // empty rectangle, and the window can still open.
  background.reset(new (std::nothrow) uint8_t[static_cast<size_t>(cut.w) * static_cast<size_t>(cut.h)]);
  if (!background) return;
  // Origin and clip are changed to the whole screen because the rectangle is in screen
  // coordinates; the scope puts the caller's settings back.
  MDrawingStateScope state;
  gDrawContext.vSetOrigin(0, 0);
  gDrawContext.vSetClip(gDrawContext.screen);
  backgroundRect = cut;
  gDrawContext.pGetImage(cut, background.get());
}

void MSortieWindow::vOpen() {
  if (bShown()) {
    vRedrawWhole();
    return;
  }
  MWindow::vOpen();
}

void MSortieWindow::vClose() {
  // Can be called when the window is already closed: the saved screen and the blinking are reset
  // in either case. The preparation relies on this, since it closes even when it never opened the
  // window.
  if (bShown()) MWindow::vClose();
  background.reset();
  backgroundRect = MRect();
  blinking = 0;
}

void MSortieWindow::vRedrawWhole() {
  if (bShown()) iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
}

int32_t MSortieWindow::iOnCommand(MEvent& event) {
  if (event.type != EVENT_LEFT_CLICK) return 0;
  if (event.code == WINDOW_COMMAND_OK || event.code == WINDOW_COMMAND_CANCEL) {
    vEndModal(event.code == WINDOW_COMMAND_OK ? kConfirmed : kCalledOff);
    return 0;
  }
  // Blinking pauses because the toggle waits for the button and may show a warning, and an idle
  // redraw should not come in between. It resumes whether or not a flag changed.
  blinking = 0;
  bToggleSortie(MPoint(event.x, event.y));
  blinking = 1;
  return 0;
}

bool MSortieWindow::bOnRightButton(MEvent& event) {
  // The modal run is called off only when the base window's handling returns true. The method
  // itself returns false either way.
  if (MWindow::bOnRightButton(event)) {
    vEndModal(kCalledOff);
  }
  return false;
}

int32_t MSortieWindow::iOnIdle(MEvent&) {
  if (blinking == 0) return 0;
  const int32_t now = iTickCount();
  // As more than 14 ticks must pass, a change at tick 100 is followed by the next at 115 at the
  // earliest.
  if (now - blinkTick <= 14) return 0;
  bHoldScreen(0);
  blinkPhase = blinkPhase == 0 ? 1 : 0;
  vRedrawWhole();
  blinkTick = now;
  bHoldScreen(1);
  return 0;
}

void MSortieWindow::vResetForTest() {
  // Closes first, while the members still describe the open window. The stay flags go back to 1,
  // the value an empty slot has in iCollectUnits.
  vClose();
  attackingUnit = MUnitHandle();
  castle = MCastleHandle();
  for (int32_t i = 0; i < kSortieSlots; ++i) {
    slots[i] = MUnitHandle();
    stayFlags[i] = 1;
    houses[i] = MHouseHandle();
  }
  attackerHouse = MHouseHandle();
  blinking = 0;
  blinkPhase = 0;
  blinkTick = 0;
}
