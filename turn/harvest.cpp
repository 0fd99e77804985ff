/*
 * Decides each September whether the harvest is rich or poor, and raises the uprisings that follow
 * from hunger or from the religious house. The harvest step turns flood marks into famine marks on
 * castles; those marks stay until the next September, and the famine step reads them month by
 * month to place peasant armies. Both kinds of uprising draw their leaders from the same small
 * range of commander records, where a dead leader's record counts as free, so every failed or
 * ended uprising has to mark its leader dead. The religious step first ends armies that have
 * served their purpose, then may send new ones.
 */
#include "turn/harvest.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "map/cell_list.h"
#include "map/hex_map.h"
#include "map/map_window.h"
#include "map/overview_map.h"
#include "people/castle.h"
#include "people/castle_list.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "platform/util.h"
#include "turn/event_pictures.h"
#include "turn/turn_engine.h"
#include "turn/turn_helpers.h"
#include "turn/world_notices.h"
#include "ui/grpmgr.h"
#include "ui/message.h"
#include "ui/waits.h"
#include "units/unit.h"
#include "windows/castle_list_window.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

constexpr int32_t kSeptember = 9;
// Indexes into gCommanders, one below the record numbers. Both ends are included, which makes ten
// leaders at most across both kinds of uprising.
constexpr int32_t kFirstUprisingRecord = 732;  // record 733
constexpr int32_t kLastUprisingRecord = 741;   // record 742
constexpr int32_t kBumperSound = 4;
constexpr int32_t kPoorSound = 3;
constexpr int32_t kUprisingSound = 24;
constexpr int32_t kBumperStill = 2654;
constexpr int32_t kPoorStill = 2655;
constexpr int32_t kFamineUprisingStill = 2645;
constexpr int32_t kReligiousUprisingStill = 2653;
constexpr int32_t kBumperSeasonEvent = 4;
constexpr int32_t kPoorSeasonEvent = 5;
constexpr uint16_t kBumperMessage = 23012;
constexpr uint16_t kPoorMessage = 23013;
constexpr uint16_t kFamineText = 23014;
constexpr uint16_t kBumperPlayer = 23015;
constexpr uint16_t kPoorPlayer = 23016;
constexpr uint16_t kFamineUprisingMessage = 18076;
constexpr uint16_t kFamineUprisingPolitician = 18077;
constexpr uint16_t kFamineUprisingHead = 18078;
constexpr uint16_t kReligiousQuestion = 18079;
constexpr uint16_t kReligiousCall = 18081;
constexpr uint16_t kReligiousPolitician = 18082;
constexpr uint16_t kReligiousHead = 18083;
constexpr uint16_t kUprisingEnds = 18093;
constexpr int32_t kReligiousFromYear = 1552;
constexpr int32_t kVillage = FEATURE_VILLAGE;
constexpr int32_t kNameColourPlayer = 22;
constexpr int32_t kNameColourOther = 23;
constexpr int32_t kAllTroopTypes = 0xF;

// The months played at the last religious uprising; not saved with the game.
int32_t gLastReligiousUprising = 0;

int32_t iUprisingSoldiers(int32_t castleSoldiers, int32_t least) {
  // A tenth of the castle's soldiers within least..5000: with least 250, 1000 soldiers give 250,
  // 3000 give 300 and 60000 give 5000. least must not exceed 5000, as std::clamp requires ordered
  // bounds.
  return std::clamp(castleSoldiers / 10, least, 5000);
}

// Eight pixels for each byte plus a gap of 16, so a name of six bytes takes 64. The layout and the
// drawing of the famine window both advance by this width.
int32_t iNameWidth(const char* name) { return 8 * static_cast<int32_t>(std::strlen(name)) + 16; }

}  // namespace

MCommanderHandle pFreeUprisingLeader() {
  // The search does not reserve anything: the same record comes back until a leader has been
  // created in it, so callers create one before they ask again.
  for (int32_t i = kFirstUprisingRecord; i <= kLastUprisingRecord; ++i) {
    // A record never used, or one whose leader has died, is free.
    if (!gCommanders[i].bIsValid() || gCommanders[i].bIsDead()) return MCommanderHandle(gCommanders[i]);
  }
  return MCommanderHandle();
}

void vResetUprisingClock() { gLastReligiousUprising = 0; }

// --- Harvest -------------------------------------------------------------------------------------

void MTurnEngine::vStepHarvest(int32_t month) {
  if (month != kSeptember) return;
  bool poor = false;
  for (MCastle& castle : gCastles) {
    // Famine left from last year makes this year poor without a roll. It has to be read before the
    // loop below clears the marks.
    if (castle.bIsValid() && (castle.iFlags() & CASTLE_FAMINE) != 0) poor = true;
  }
  for (MCastle& castle : gCastles) {
    if (!castle.bIsValid()) continue;
    castle.bUnmarkGoodHarvest();
    castle.bUnmarkPoorHarvest();
    castle.bUnmarkFamine();
  }
  bool bumper = false;
  if (!poor) {
    if (bChance(10)) {
      // The poor roll comes only after the bumper roll has failed, so a year is never both.
      bumper = true;
    } else if (bChance(10)) {
      poor = true;
    }
  }
  if (bumper || poor) {
    std::vector<MCastleHandle> affected;
    for (MCastle& castle : gCastles) {
      // A flooded castle gets no share in a bumper harvest. In a poor year it stays in the draw,
      // and its flood turns into famine further down.
      if (bumper && (!castle.bIsValid() || (castle.iFlags() & CASTLE_FLOODED) != 0)) continue;
      if (!bChance(50)) continue;
      if (bumper) {
        castle.bMarkGoodHarvest();
      } else {
        castle.bMarkPoorHarvest();
      }
      affected.push_back(MCastleHandle(castle));
    }
    vWorldInfo(sMessageText(bumper ? kBumperMessage : kPoorMessage, nullptr, nullptr, nullptr, nullptr, nullptr));
    vWorldSound(bumper ? kBumperSound : kPoorSound);
    // Passing false shows the still for a timed pause, without asking for a click.
    vShowPictureBox(bumper ? kBumperStill : kPoorStill, false);
    MOverviewMapWindow::vShowSeasonEvent(bumper ? kBumperSeasonEvent : kPoorSeasonEvent);
    if (bAnyPlayer()) vTellPlayersHarvest(affected.data(), static_cast<int32_t>(affected.size()), bumper);

    if (poor) {
      for (const MCastleHandle& castle : affected) {
        // Flooded castles that were drawn starve for certain, on top of the random picks below.
        if ((castle->iFlags() & CASTLE_FLOODED) != 0) castle->bMarkFamine();
      }
      // 3 to 12 picks. When that covers the whole list, each castle in it starves and no drawing
      // is needed.
      const int32_t n = 3 + iRandomBelow(10);
      const auto size = static_cast<int32_t>(affected.size());
      if (n >= size) {
        for (const MCastleHandle& castle : affected) castle->bMarkFamine();
      } else {
        std::vector<MCastleHandle> valid;
        for (const MCastleHandle& castle : affected) {
          if (castle->bIsValid()) valid.push_back(castle);
        }
        for (int32_t i = 0; i < n && !valid.empty(); ++i) {
          // Picks are not removed from the list, so one castle can be drawn twice and n is only an
          // upper limit on the newly starving castles.
          valid[static_cast<size_t>(iRandomBelow(static_cast<int32_t>(valid.size())))]->bMarkFamine();
        }
      }
      // The report collects the famine marks itself, so it must come after all of them are set.
      vShowFamineReport();
    }
  }
  // The summer's flood marks have served the harvest; the next summer sets them anew.
  for (MCastle& castle : gCastles) castle.bUnmarkFlooded();
}

void MTurnEngine::vTellPlayersHarvest(const MCastleHandle* castles, int32_t count, bool bumper) {
  for (int32_t slot = 0; slot < kPlayerSlots; ++slot) {
    const MHouseHandle house = gWorld.pPlayerSlot(slot);
    if (house.bIsNone()) continue;
    bool concerned = false;
    // Stops at the first castle the house owns, so a player hears one message however many castles
    // are concerned. With count 0 the pointer is not read.
    for (int32_t i = 0; i < count && !concerned; ++i) concerned = castles[i]->pOwner() == house;
    if (!concerned) continue;
    vWorldInfo(sMessageOfCommander(bumper ? kBumperPlayer : kPoorPlayer, house->pHead()));
  }
}

// --- The famine window ---------------------------------------------------------------------------

void MFamineWindow::vLayoutNames(const MCastleHandle* castles, int32_t count, const char* text, const char* title) {
  // Names beyond the size of castleList are dropped, both from the layout and from the drawing.
  castleCount = std::clamp(count, 0, static_cast<int32_t>(castleList.size()));
  for (int32_t i = 0; i < castleCount; ++i) castleList[static_cast<size_t>(i)] = castles[i];
  // Sizes the box for the text alone; the names are then placed relative to the rect this call
  // leaves.
  vSetText(text, title, MESSAGE_BOX_OK, kMessageTextColour);
  const int32_t w = rect.w;
  const int32_t h = rect.h;
  namesOrigin = MPoint(20, h - 14);
  frameOrigin = MPoint(12, h - 24);
  int32_t x = namesOrigin.x;
  int32_t y = namesOrigin.y;
  for (int32_t i = 0; i < castleCount; ++i) {
    const char* name = castleList[static_cast<size_t>(i)]->sDisplayName();
    const int32_t bytes = static_cast<int32_t>(std::strlen(name));
    // A dry run of the line breaks in vDrawBorder. The final width is w + 8, so both tests must
    // stay equal or the names leave the frame. With w = 400 and names of 8 bytes, names start at
    // 20, 100, 180 and 260; the fifth, at 340, needs 340 + 64 + 20 = 424 > 408 and starts a new
    // row.
    if (x + 8 * bytes + 20 > w + 8) {
      x = 20;
      y += 20;
    }
    x += iNameWidth(name);
  }
  // Leaves 12 pixels on both sides. One row of names gives a height of 38, and each further row
  // adds 20.
  frameSize = MPoint(w + 8 - 24, y + 28 - frameOrigin.y);
  const int32_t newW = w + 8;
  const int32_t newH = y + 70;
  // The box opened at the text's size; it opens again at the size with the names.
  if (bShown()) vHide();
  // y is the top of the last row of names, so the button and the lower edge move down with the
  // rows. The offset centres a button 48 wide: a new width of 408 puts it at 180.
  if (okButton) okButton->vSetRect((newW - 48) / 2, y + 36, okButton->rect.w, okButton->rect.h);
  rect.w = newW;
  rect.h = newH;
  vOpen();
}

void MFamineWindow::vOpen() {
  // Recomputed at each opening because vLayoutNames changes the size of the box.
  origin = pCentredOnScreen(rect.w, rect.h).pPos();
  if (bShown()) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
    return;
  }
  MMessageBox::vOpen();
}

int32_t MFamineWindow::iDrawSelf() {
  // Held across both parts, so the message box is not seen for a moment without its names.
  gGrpMgr.iHoldScreen(1);
  MMessageBox::iDrawSelf();
  vDrawBorder();
  gGrpMgr.iHoldScreen(0);
  return 0;
}

void MFamineWindow::vDrawBorder() {
  // With no castles the box shows just its text, without an empty frame.
  if (castleCount <= 0) return;
  const int32_t x1 = frameOrigin.x;
  const int32_t y1 = frameOrigin.y;
  const int32_t x2 = x1 + frameSize.x - 1;
  const int32_t y2 = y1 + frameSize.y - 1;
  vSetLineColours(RASTER_COPY, 210, 210);
  gDrawContext.vBox(x1, y1, x2, y2, BOX_FILLED);
  // The top and left edges take one colour and the bottom and right edges another, drawn after the
  // fill that would cover them.
  vSetLineColours(RASTER_COPY, 16, 16);
  gDrawContext.vLine(x1, y1, x2, y1, 0xFFFF);
  gDrawContext.vLine(x1, y1, x1, y2, 0xFFFF);
  vSetLineColours(RASTER_COPY, 23, 23);
  gDrawContext.vLine(x1, y2, x2, y2, 0xFFFF);
  gDrawContext.vLine(x2, y1, x2, y2, 0xFFFF);
  int32_t x = namesOrigin.x;
  int32_t y = namesOrigin.y;
  for (int32_t i = 0; i < castleCount; ++i) {
    const MCastleHandle castle = castleList[static_cast<size_t>(i)];
    const char* name = castle->sDisplayName();
    const int32_t bytes = static_cast<int32_t>(std::strlen(name));
    if (x + 8 * bytes + 20 > rect.w) {
      x = 20;
      y += 20;
    }
    // Each name is printed twice: first one pixel down and right as a shadow, then in its own
    // colour, which sets players' castles apart. Transparent printing keeps the shadow visible
    // under the second pass.
    gDrawContext.vSetTextColours(16, 0, RASTER_TRANSPARENT);
    gDrawContext.textPos = MPoint(x + 1, y + 1);
    gDrawContext.vPrintChars(name, bytes);
    gDrawContext.vSetTextColours(bPlayerCastle(castle) ? kNameColourPlayer : kNameColourOther, 0, RASTER_TRANSPARENT);
    gDrawContext.textPos = MPoint(x, y);
    gDrawContext.vPrintChars(name, bytes);
    x += iNameWidth(name);
  }
}

void vShowFamineReport() {
  std::vector<MCastleHandle> famine;
  for (MCastle& castle : gCastles) {
    // Castles without an owner may starve too, but they are left out of the report.
    if (castle.bIsValid() && !castle.bHasNoOwner() && (castle.iFlags() & CASTLE_FAMINE) != 0) {
      famine.push_back(MCastleHandle(castle));
    }
  }
  MFamineWindow window;
  window.vCreate();
  window.vLayoutNames(famine.data(), static_cast<int32_t>(famine.size()),
                      sMessageText(kFamineText, nullptr, nullptr, nullptr, nullptr, nullptr), SJ("飢饉発生"));
  // Nobody could press the button when only computer houses play, so a pause takes the place of
  // the modal run.
  if (!bAnyPlayer()) {
    iPauseBySpeed(kMessagePauseUnits, false);
  } else {
    iRunModal();
  }
  window.vClose();
  window.vDestroy();
}

// --- Famine uprisings ----------------------------------------------------------------------------

void MTurnEngine::vStepFamineUprisings(int32_t month) {
  // Counts across the turn of the year: September 0, December 3, January 4, August 11.
  const int32_t monthsSinceHarvest = month >= kSeptember ? month - kSeptember : month + 3;
  MList cells(kMapCells);
  for (MCastle& castle : gCastles) {
    const MCommanderHandle leader = pFreeUprisingLeader();
    // Without a free leader no further castle can rise this month, so the whole step ends.
    if (leader.bIsNone()) return;
    if (!castle.bIsValid() || (castle.iFlags() & CASTLE_FAMINE) == 0) continue;
    // The odds grow as the harvest recedes: in October the product is 8 * 0 = 0, in November 0 or
    // 8, and by August anything from 0 to 80 in steps of 8.
    if (!bChance(static_cast<uint32_t>(8 * iRandomBelow(monthsSinceHarvest)))) continue;
    const MCastleHandle self(castle);
    const int32_t n =
        cells.iPickCastleArea(self, PICK_FEATURE | PICK_PASSABLE | PICK_NO_UNIT, kVillage, MHouseHandle());
    // Bounded by what the list really holds, since the random index below must fall inside it.
    const int32_t kept = std::min(n, cells.iCount());
    if (kept <= 0) continue;
    // Created only once a village cell is known, because from here on the record is taken and a
    // failure has to give it back.
    leader->bCreatePeasantLeader();
    const MPoint cell = cells.ptItem(iRandomBelow(kept));
    const MPoint home = castle.pPosition();
    const int32_t facing = gHexMap.iDirectionToward(cell.x, cell.y, home.x, home.y);
    const MUnitHandle unit = gWorld.pFreeUnitRecord();
    if (unit.bIsNone() ||
        !unit->bCreateRaidArmyEven(leader, cell, facing, iUprisingSoldiers(castle.iSoldiers(), 250))) {
      // Marking the leader dead frees the record again. Unlike the religious step, this one then
      // stops for the month.
      leader->iSetStatus(STATUS_DEAD);
      return;
    }
    gMapWindow.vDrawCell(cell);
    vWorldInfo(sMessageOfCommanderCastle(kFamineUprisingMessage, MMessageCommander(), self));
    vWorldSound(kUprisingSound);
    vShowPictureBox(kFamineUprisingStill, false);
    if (bPlayerCastle(self)) {
      const MHouseHandle owner = castle.pOwner();
      const MCommanderHandle politician = pHousePolitician(owner);
      vWorldSpeech(politician, sMessageOfCommanderCastle(kFamineUprisingPolitician, politician, self));
      vWorldSpeech(owner->pHead(), sMessageOfCommanderCastle(kFamineUprisingHead, owner->pHead(), self));
    }
  }
}

// --- Religious uprisings -------------------------------------------------------------------------

int32_t MTurnEngine::pUprisingCell(const MCastleHandle& castle, MList& cells) {
  const int32_t n = cells.iPickCastleArea(castle, PICK_PASSABLE | PICK_NO_UNIT | PICK_NOT_WATER, 0, MHouseHandle());
  const MPoint centre = castle->pPosition();
  int32_t count = 0;
  for (int32_t i = 0; i < n && i < cells.iCount(); ++i) {
    const MPoint cell = cells.ptItem(i);
    if (gHexMap.iDistance(centre, cell) != 1) continue;
    // Keeps the cells next to the castle by moving them to the front of the same list. count never
    // passes i, so no unread cell is overwritten. Entries after count are leftovers: callers must
    // use the returned number, not iCount().
    cells.iSetItem(count++, cell.x, cell.y);
  }
  return count;
}

void MTurnEngine::vStepReligiousUprisings() {
  const MHouseHandle religious = pFirstHouseWithMarkedHead();
  // Runs before all the checks, so old uprisings end even in months when no new one can start, and
  // their leader records are free again for the search below.
  vEndReligiousUprisings(religious);
  if (religious.bIsNone()) return;
  const MCommanderHandle head = religious->pHead();
  if (head->bHasUnit() || gGameState.iYear() < kReligiousFromYear) return;
  const int32_t played = gGameState.iMonthsPlayed();
  // The longer the pause, the likelier the call: a gap of 3 months gives 0..2 and always stops, a
  // gap of 4 passes one time in four, a gap of 12 nine times in twelve.
  if (played < 3 || iRandomBelow(played - gLastReligiousUprising) < 3) return;
  // Set before the remaining checks, so an attempt that is called off further down, even by the
  // player's refusal, also restarts the wait.
  gLastReligiousUprising = played;

  if (pFreeUprisingLeader().bIsNone()) return;
  int32_t scales = 0;
  for (const MCastle& castle : gCastles) {
    if (castle.bIsValid() && castle.pOwner() == religious) scales += castle.iScale();
  }
  // The house needs castles whose scales add up to 7 or more before it can call anyone to arms.
  if (scales < 7) return;

  MCastleList candidates(kCastleCount);
  std::vector<MCastleHandle> list;
  for (MCastle& castle : gCastles) {
    if (castle.bIsValid() && castle.bUprisingRisk()) list.push_back(MCastleHandle(castle));
  }
  if (list.empty()) return;

  MCastleHandle target;
  if (religious->bIsPlayer()) {
    if (!bAskYesNo(sMessageOfCommander(kReligiousQuestion, head))) return;
    for (const MCastleHandle& castle : list) candidates.pSetAt(candidates.iCount(), castle);
    while (target.bIsNone()) {
      target = pChooseCastle(candidates, MHouseHandle(), 0, 0, 0, gEmptyText);
      // Leaving the castle list without a choice repeats the question; a no gives up, a yes opens
      // the list again.
      if (target.bIsNone() && !bAskYesNo(sMessageOfCommander(kReligiousQuestion, head))) return;
    }
  } else {
    // On half of the turns the computer takes the first listed castle whose owner is not its ally.
    // Otherwise, or when there is none, it draws from the whole list, in which allies can be hit
    // as well.
    if (bChance(50)) {
      for (const MCastleHandle& castle : list) {
        if (religious->bIsNotAllied(castle->pOwner())) {
          target = castle;
          break;
        }
      }
    }
    if (target.bIsNone()) target = list[static_cast<size_t>(iRandomBelow(static_cast<int32_t>(list.size())))];
  }

  MList cells(kMapCells);
  const int32_t cellCount = pUprisingCell(target, cells);
  const int32_t scale = target->iScale();
  // Integer division: scale 5 gives 2 armies at the hard level and 1 otherwise, scale 7 gives 3
  // and 2, and scale 2 gives none at either. The next line also limits them to the free cells and
  // to 3; with no cell the loop does not run, so no random cell is asked of an empty choice.
  int32_t armies = gGameState.bHardLevel() ? (scale - 1) / 2 : scale / 3;
  armies = std::min({armies, cellCount, 3});
  std::vector<MPoint> arrivals;
  for (int32_t i = 0; i < armies; ++i) {
    const MCommanderHandle leader = pFreeUprisingLeader();
    const MUnitHandle unit = gWorld.pFreeUnitRecord();
    // Both records are checked before the leader is created, so there is nothing to undo when one
    // is lacking.
    if (leader.bIsNone() || unit.bIsNone()) break;
    leader->bCreateMonkLeader(head);
    const MPoint cell = cells.ptItem(iRandomBelow(cellCount));
    const MPoint at = target->pPosition();
    const int32_t facing = gHexMap.iDirectionToward(cell.x, cell.y, at.x, at.y);
    if (unit->bCreateRaidArmy(leader, cell, facing, iUprisingSoldiers(target->iSoldiers(), 2200))) {
      arrivals.push_back(cell);
    } else {
      // Gives the leader's record back and goes on with the next army, so fewer may arrive than
      // were planned.
      leader->iSetStatus(STATUS_DEAD);
    }
  }
  if (arrivals.empty()) return;
  iAnimateArrival(arrivals.data(), static_cast<int32_t>(arrivals.size()), false);
  vWorldSpeech(head, sMessageOfTwoCommanders(kReligiousCall, head, target->pOwnerHead(), nullptr, nullptr));
  vWorldSound(kUprisingSound);
  vShowPictureBox(kReligiousUprisingStill, false);
  if (bPlayerCastle(target)) {
    const MHouseHandle owner = target->pOwner();
    const MCommanderHandle politician = pHousePolitician(owner);
    vWorldSpeech(politician, sMessageOfCommanderCastle(kReligiousPolitician, politician, target));
    vWorldSpeech(owner->pHead(), sMessageOfCommanderCastle(kReligiousHead, owner->pHead(), target));
  }
  // The head's action is spent only when at least one army has arrived; the earlier returns leave
  // it unused.
  head->bSetActed();
}

void MTurnEngine::vEndReligiousUprisings(const MHouseHandle& religious) {
  std::vector<MCommanderHandle> leaders;
  for (int32_t i = kFirstUprisingRecord; i <= kLastUprisingRecord && leaders.size() < 10; ++i) {
    MCommander& person = gCommanders[i];
    if (!person.bIsValid() || person.iStatus() != STATUS_IKKO) continue;
    const MUnitHandle unit = person.pUnit();
    if (unit.bIsNone() || !unit->bIsValid()) continue;
    // While the religious house exists, only armies at a castle it now owns are finished. Without
    // the house this test is skipped and all of them end.
    if (!religious.bIsNone() && !gHexMap.bCastleOwnedBy(unit->ptPosition(), religious)) continue;
    leaders.push_back(MCommanderHandle(person));
  }
  if (leaders.empty()) return;
  std::vector<MPoint> cells;
  // Positions are gathered while the leaders still have their units; the animation needs them
  // before bDie is called.
  for (const MCommanderHandle& leader : leaders) cells.push_back(leader->pUnit()->ptPosition());
  iAnimateArrival(cells.data(), static_cast<int32_t>(cells.size()), false);
  if (!religious.bIsNone()) {
    vWorldSpeech(leaders.front(), sMessageOfCommander(kUprisingEnds, leaders.front()));
  } else {
    vWorldSpeech(leaders.front(), SJ("宗門が滅びた今、一揆を続ける意味はない……"));
  }
  for (const MCommanderHandle& leader : leaders) {
    const MUnitHandle unit = leader->pUnit();
    const MCastleHandle target = unit->pTargetCastle();
    // Target and strength are read before the leader dies, since both come from his unit.
    const int32_t soldiers = unit->iSoldiersOfTypes(kAllTroopTypes);
    // Only when the house is gone do the remaining soldiers pass to the castle they were sent
    // against, counted as wounded.
    if (religious.bIsNone() && soldiers > 0 && !target.bIsNone() && target->bIsValid()) {
      target->iAddWounded(soldiers);
    }
    // Comes last for each leader; once dead, his record can be used for a new uprising.
    leader->bDie(MHouseHandle());
  }
}
