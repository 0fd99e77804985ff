/*
 * Runs the month's nineteen events in turn and holds the machinery their scenes have in common.
 * vRunHistoricalEvents builds one event object at a time, asks its bCheck and, on true, calls vRun
 * before the next is built. The base class keeps the cast, the speakers' sides, the saved music
 * and the still flag; line() turns the cast into text for vSay, vNotice and bAsk, and vEndScene
 * clears the stage again. The free functions at the end move persons and found houses, and both
 * ways of founding finish in pEventFoundHouseWithCastles.
 */
#include "turn/historical_events.h"

#include <memory>

#include "map/hex_map.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "people/house_list.h"
#include "platform/sjis.h"
#include "turn/event_pictures.h"
#include "turn/event_stage.h"
#include "ui/avmgr.h"
#include "ui/grpmgr.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "units/unit.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

// A scene fades out of the map and into its place.
constexpr int32_t kSceneFadeSteps = 32;
constexpr int32_t kSceneFadeDelay = 2;

// The constructor picks one of these two once, from bAllComputer(), and vSay passes it on with
// each speech.
constexpr uint16_t kStyleUnattended = 0x2000;
constexpr uint16_t kStyleAttended = 0x1000;
constexpr uint32_t kEveryHouse = 0x7;
constexpr uint32_t kOwnRetainers = 0x11;
constexpr int32_t kCauseEvent = 6;
// The loyalty of retainers who leave a newly founded house to follow their own lord.
constexpr int32_t kTransferLoyalty = 90;
constexpr int32_t kNewHouseRelation = 5;
constexpr int32_t kNewHouseCourtStanding = 100;
constexpr int32_t kWestLord = 199;


// A mover for the person on a free cell by his castle, in that castle's chain of
// units with it as home castle; the none unit when none can be made.
MUnitHandle pMakeMover(const MCommanderHandle& person, const MCastleHandle& target) {
  const MUnitHandle record = gWorld.pFreeUnitRecord();
  const MCastleHandle home = person->pCastle();
  if (record.bIsNone() || !bInUse(home)) return MUnitHandle();
  // A local copy, so the step to a neighbouring cell leaves the castle's own position alone. A
  // negative result means no cell was found, and the none unit tells the caller that he has no
  // mover.
  MPoint cell = home->pPosition();
  if (gHexMap.iRandomStep(cell, false) < 0) return MUnitHandle();
  // Creating the unit takes him out of his castle's chain of persons and puts the
  // unit into its chain of units.
  if (!record->bCreateMover(person, cell, 0, target)) return MUnitHandle();
  record->pSetHomeCastle(home);
  return record;
}

// Reuses a unit the person already has: whatever it was doing gives way to entering the target
// castle.
void vSendTowards(const MUnitHandle& unit, const MCastleHandle& target) {
  unit->iSetKind(UNIT_MOVER);
  unit->iSetMission(COMMAND_ENTER_CASTLE, TARGET_CASTLE, target->iId(), 0);
}

}  // namespace

// --- The event base --------------------------------------------------------------------

MHistoricalEvent::MHistoricalEvent(int32_t eventId)
    : id(eventId), speechStyle(gWorld.bAllComputer() ? kStyleUnattended : kStyleAttended) {}

// vBoxOff only hides the still and leaves stillShown set, so the picture is deleted here, when the
// event object goes.
MHistoricalEvent::~MHistoricalEvent() {
  if (stillShown) vDeleteEventStill();
}

// The id is the number of a bit in the mask: id 5 tests 0x20. A shift is defined only for 0 to 31,
// so an id outside that range reads as not done, and setting or clearing it does nothing.
bool MHistoricalEvent::bDone() const {
  return id >= 0 && id < 32 && (gGameState.iEventBits() & (1u << id)) != 0;
}

void MHistoricalEvent::vSetDone() {
  if (id >= 0 && id < 32) gGameState.vSetEventBits(gGameState.iEventBits() | (1u << id));
}

void MHistoricalEvent::vClearDone() {
  if (id >= 0 && id < 32) gGameState.vSetEventBits(gGameState.iEventBits() & ~(1u << id));
}

// Replaces the entire cast. Slots after the list are made none, so that going from {v, d} to {d}
// leaves no second person behind; entries past the tenth are dropped.
void MHistoricalEvent::vSetMessagePersons(std::initializer_list<MCommanderHandle> list) {
  int32_t i = 0;
  for (const MCommanderHandle& p : list) {
    if (i >= 10) break;
    persons[i++] = p;
  }
  for (; i < 10; ++i) persons[i] = MCommanderHandle();
}

void MHistoricalEvent::vSetMessageHouse(int32_t slot, const MHouseHandle& house) {
  if (slot >= 0 && slot < 6) houses[slot] = house;
}

// Only the pointer is kept, so the text must outlive the last line() that uses it.
void MHistoricalEvent::vSetMessageText(int32_t slot, const char* text) {
  if (slot >= 0 && slot < 5) texts[slot] = text;
}

void MHistoricalEvent::vSetMessageNumber(int32_t slot, uint16_t number) {
  if (slot >= 0 && slot < 5) numbers[slot] = number;
}

// Builds the text from the cast as it stands now, so a change of cast affects only lines built
// afterwards. Texts that were never set go in as empty strings, not as null.
MEventLine MHistoricalEvent::line(uint16_t message) {
  const char* filled[5];
  for (int32_t i = 0; i < 5; ++i) filled[i] = texts[i] != nullptr ? texts[i] : "";
  MEventLine l;
  l.message = message;
  l.number = numbers[0];
  l.text = sMessageText(message, persons, castles, houses, filled, numbers);
  return l;
}

// The map jumps and the picture changes between the two fades, while the palette is out, so
// neither is seen happening.
void MHistoricalEvent::vPlace(const MCastleHandle& castle, int32_t background) {
  gGrpMgr.vFadeOutPalette(kSceneFadeSteps, kSceneFadeDelay);
  gMapWindow.vCentreOnCastle(castle, 1);
  gEventPictureWindow.vSetPicture(background);
  gGrpMgr.vFadeInPalette(kSceneFadeSteps, kSceneFadeDelay);
}

void MHistoricalEvent::vBringIntoView(const MCastleHandle& castle) {
  gGrpMgr.vFadeOutPalette(kSceneFadeSteps, kSceneFadeDelay);
  gMapWindow.vCentreOnCastle(castle, 1);
  gGrpMgr.vFadeInPalette(kSceneFadeSteps, kSceneFadeDelay);
}

void MHistoricalEvent::vBackground(int32_t picture) { gEventPictureWindow.vSetPicture(picture); }

// -2 means nothing is saved. Only the first switch stores what was playing: after vMusic(15) and
// vMusic(16), vMusicBack returns to the music from before 15.
void MHistoricalEvent::vMusic(int32_t music) {
  const int32_t before = gAvMgr.iChangeMusic(music, 0, 0);
  if (savedMusic == -2) savedMusic = before;
}

void MHistoricalEvent::vMusicBack() {
  if (savedMusic == -2) return;
  gAvMgr.iChangeMusic(savedMusic, 0, 0);
  // With the marker back, a second call does nothing and a later vMusic saves afresh.
  savedMusic = -2;
}

void MHistoricalEvent::vSay(const MCommanderHandle& person, uint16_t message, int32_t side) {
  // A speaker keeps the side he last spoke from unless the scene names one.
  int32_t slot = -1;
  // Free slots have side -1, and the test for it keeps a none person from matching one of them.
  for (int32_t i = 0; i < 10; ++i) {
    if (sideOf[i] == person && lastSide[i] >= 0) slot = i;
  }
  // A named side wins, then the remembered one, then right. Someone who spoke with side 0 and now
  // speaks with -1 gets 0 again.
  if (side < 0) side = slot >= 0 ? lastSide[slot] : 1;
  // A new speaker takes the first free slot. Once ten are taken, a further speaker is not
  // remembered and stands on the right whenever no side is named.
  if (slot < 0) {
    for (int32_t i = 0; i < 10; ++i) {
      if (lastSide[i] < 0) {
        slot = i;
        break;
      }
    }
  }
  if (slot >= 0) {
    sideOf[slot] = person;
    lastSide[slot] = side;
  }
  vEventSpeak(person, line(message), side, speechStyle);
}

void MHistoricalEvent::vSay(const MCommanderHandle& person, std::initializer_list<uint16_t> messages, int32_t side) {
  for (uint16_t m : messages) {
    vSay(person, m, side);
  }
}

void MHistoricalEvent::vSayRange(const MCommanderHandle& person, uint16_t first, uint16_t last, int32_t side) {
  // Both ends are spoken: 19171 to 19174 gives four speeches. A first above last gives none.
  for (uint16_t m = first; m <= last; ++m) vSay(person, m, side);
}

void MHistoricalEvent::vNotice(uint16_t message) { vNoticeMessage(line(message).text, kNoSound); }

void MHistoricalEvent::vNotices(std::initializer_list<uint16_t> messages) {
  for (uint16_t m : messages) vNotice(m);
}

bool MHistoricalEvent::bAsk(uint16_t message, const MHouseHandle& house) {
  // The test for use comes first, because pHead() is read from the house. A house not in use
  // counts as a yes, so a scene without an asker takes the accepting branch.
  if (!bInUse(house) || !house->pHead()->bHouseIsPlayerControlled()) return true;
  return bEventAsk(line(message));
}

void MHistoricalEvent::vBox(int32_t picture) {
  stillShown = true;
  vShowEventStill(picture);
}

void MHistoricalEvent::vBoxOff() {
  if (stillShown) vHideEventStill();
}

void MHistoricalEvent::vSound(int32_t effect) { gAvMgr.bPlaySound(effect, 0, 1, 0); }

void MHistoricalEvent::vMovie(int32_t movie) {
  // Held in a local and not in savedMusic, so a movie in mid-scene resumes the scene's music while
  // vMusicBack still knows what played before the scene.
  const int32_t before = gAvMgr.iChangeMusic(-1, 0, 0);
  gAvMgr.bPlayMovie(movie, 0, 1);
  gAvMgr.iChangeMusic(before, 0, 0);
}

void MHistoricalEvent::vEndScene() {
  vBoxOff();
  vCloseEventWindow();
  vMusicBack();
}

MCommanderHandle MHistoricalEvent::pSpare(const char* family, const char* given, int32_t sex, int32_t portrait,
                                          int32_t speechCode) {
  // Every call rewrites the same record, so only one spare identity exists at a time. A scene with
  // several must call this again before each one speaks, and to vSay they are all one speaker with
  // one remembered side.
  const MCommanderHandle spare = gWorld.pCommander(kSpareSpeaker);
  spare->vSetIdentity(SJ(family), SJ(given), sex, portrait, speechCode);
  return spare;
}

// --- The per-house event ---------------------------------------------------------------

bool MHouseEvent::bCheck() {
  // Cleared first, so that a failed precondition leaves no house from an earlier check for vRun to
  // act on.
  kept = MHouseHandle();
  if (!bPrecondition()) return false;
  MHouseList list(kHouseCount);
  list.iSelect(kEveryHouse, MHouseHandle(), -1);
  list.vShuffle();
  for (int32_t i = 0; i < list.iCount(); ++i) {
    // Set before the test, so the first house to qualify is already the one vRun will use.
    kept = list.pAt(i);
    if (bHouseQualifies(kept)) return true;
  }
  kept = MHouseHandle();
  return false;
}

void MHouseEvent::vRun() {
  // A house that stopped being one since the check is left alone.
  if (bInUse(kept)) vRunForHouse(kept);
}

// --- The dispatcher --------------------------------------------------------------------

void vRunHistoricalEvents() {
  // Must agree with the switch: its default builds event 19, so a higher count without a new case
  // would run that event twice.
  constexpr int32_t kEvents = 19;
  std::unique_ptr<MHistoricalEvent> events[kEvents];
  for (int32_t i = 0; i < kEvents; ++i) {
    // The place is one less than the class number, and neither is the id: events 01 and 02 both
    // hand id 0 to the base.
    switch (i) {
      case 0: events[i] = std::make_unique<MHistoricalEvent01>(); break;
      case 1: events[i] = std::make_unique<MHistoricalEvent02>(); break;
      case 2: events[i] = std::make_unique<MHistoricalEvent03>(); break;
      case 3: events[i] = std::make_unique<MHistoricalEvent04>(); break;
      case 4: events[i] = std::make_unique<MHistoricalEvent05>(); break;
      case 5: events[i] = std::make_unique<MHistoricalEvent06>(); break;
      case 6: events[i] = std::make_unique<MHistoricalEvent07>(); break;
      case 7: events[i] = std::make_unique<MHistoricalEvent08>(); break;
      case 8: events[i] = std::make_unique<MHistoricalEvent09>(); break;
      case 9: events[i] = std::make_unique<MHistoricalEvent10>(); break;
      case 10: events[i] = std::make_unique<MHistoricalEvent11>(); break;
      case 11: events[i] = std::make_unique<MHistoricalEvent12>(); break;
      case 12: {
        auto e = std::make_unique<MHistoricalEvent13>();
        e->rivalScene = false;
        events[i] = std::move(e);
        break;
      }
      case 13: events[i] = std::make_unique<MHistoricalEvent14>(); break;
      case 14: {
        auto e = std::make_unique<MHistoricalEvent15>();
        e->counted = false;
        events[i] = std::move(e);
        break;
      }
      case 15: events[i] = std::make_unique<MHistoricalEvent16>(); break;
      case 16: events[i] = std::make_unique<MHistoricalEvent17>(); break;
      case 17: {
        auto e = std::make_unique<MHistoricalEvent18>();
        e->chosenPost = MPostHandle();
        e->chosenHouse = MHouseHandle();
        events[i] = std::move(e);
        break;
      }
      default: events[i] = std::make_unique<MHistoricalEvent19>(); break;
    }
    if (events[i]->bCheck()) events[i]->vRun();
  }
  // The objects live until the whole month has run, and then go in reverse order, each deleting
  // its still if it showed one.
  for (int32_t i = kEvents - 1; i >= 0; --i) events[i].reset();
}

// --- Helpers the scenes share ----------------------------------------------------------

MHouseHandle pEventFreeHouseRecord() {
  const MHouseHandle house = gWorld.pFreeHouseRecord();
  if (house.bIsNone()) return house;
  // A free record read from a file may carry no number; the new house must be
  // known by its place in the table, or its castles would name house 0.
  house->vSetNumberMax(kHouseCount);
  // Numbers start at 1 and the table at 0: the record at index 4 becomes house 5, the one
  // pHouse(5) is asked for.
  house->iSetNumber(static_cast<int32_t>(house.pGet() - gHouses) + 1);
  return house;
}

// Does nothing when he already belongs to the target castle. Loyalty and lord count only when he
// changes house; inside his own house he just travels.
void vEventTransferCommander(const MCommanderHandle& person, const MCastleHandle& target, int32_t loyalty,
                             const MCommanderHandle& lord) {
  if (!bInUse(person) || !bInUse(target)) return;
  const MCastleHandle home = person->pCastle();
  if (home == target) return;
  MUnitHandle unit = person->pUnit();
  if (target->pOwner() == person->pHouse()) {
    // Within his own house he travels there.
    if (bInUse(unit)) {
      vSendTowards(unit, target);
    } else {
      unit = pMakeMover(person, target);
    }
  } else {
    if (bInUse(unit)) {
      vSendTowards(unit, target);
    } else {
      unit = pMakeMover(person, target);
    }
    person->bEnterService(target, loyalty, lord, -1);
    // The unit is read from him again and given its mission once more, so that the order to enter
    // the castle stands whatever the change of service did to it.
    unit = person->pUnit();
    if (bInUse(unit)) unit->iSetMission(COMMAND_ENTER_CASTLE, TARGET_CASTLE, target->iId(), 0);
  }
  if (bInUse(unit)) gMapWindow.vDrawCell(unit->ptPosition());
}

MHouseHandle pEventFoundHouseWithCastles(const MCommanderHandle& person, const MCastleHandle* castles,
                                         int32_t count, const MCommanderHandle& other) {
  if (!bInUse(person) || castles == nullptr || count < 1) return MHouseHandle();
  const MHouseHandle house = pEventFreeHouseRecord();
  if (house.bIsNone()) return MHouseHandle();
  house->pSetHeadRaw(person);
  // Made daimyo without touching the house's chain: his castle joins it below,
  // when it changes owner.
  person->bBecomeDaimyo(MHouseHandle());
  house->vChooseCrest();
  for (int32_t i = 0; i < count; ++i) {
    if (bInUse(castles[i])) castles[i]->bChangeOwner(kCauseEvent, house);
  }
  // Listed only now, because the selection asks for the new house's retainers and they come with
  // the castles handed over above.
  MCommanderList retainers(kCommanderCount);
  retainers.iSelect(kOwnRetainers, house, -1);
  for (int32_t i = 0; i < retainers.iCount(); ++i) {
    const MCommanderHandle r = retainers.pAt(i);
    if (!bInUse(r) || r->bIsDaimyo()) continue;
    // Those whose lord is the other person do not stay: they go to his castle and serve him there.
    if (bInUse(other) && r->pLord() == other) vEventTransferCommander(r, other->pCastle(), kTransferLoyalty, other);
    r->bClearActed();
  }
  for (int32_t i = 0; i < kHouseCount; ++i) {
    const MHouseHandle h = gWorld.pHouse(i + 1);
    if (bInUse(h) && h != house) h->vSetRelationBoth(house, kNewHouseRelation);
  }
  house->iSetCourtStanding(kNewHouseCourtStanding);
  return house;
}

MHouseHandle pEventMoveHeirAndFoundHouse(const MCommanderHandle& person, const MCastleHandle* castles,
                                         int32_t count, const MCommanderHandle& other) {
  // The first castle must be in use here, since he moves into it before the house exists.
  if (!bInUse(person) || castles == nullptr || count < 1 || !bInUse(castles[0])) return MHouseHandle();
  const MCastleHandle from = person->pCastle();
  const MCastleHandle to = castles[0];
  if (from != to) {
    // A person with a unit is in his castle's chain of units, one without in its chain of persons,
    // so only the matching chain is changed at both ends.
    const MUnitHandle unit = person->pUnit();
    if (bInUse(unit)) {
      // His unit goes with him, so that it stays in its home castle's chain.
      if (bInUse(from)) from->vRemoveUnit(unit);
      to->vAddUnit(unit);
      unit->pSetHomeCastle(to);
    } else {
      if (bInUse(from)) from->bRemoveCommander(person);
      to->vAddCommander(person);
    }
    person->pSetCastle(to);
  }
  return pEventFoundHouseWithCastles(person, castles, count, other);
}

// Ids 20 to 32 count at once, except 22 and 31, which like all other ids depend on regions 7 to
// 11. Since person 199 must still head the owning house, castles have to be sorted before he dies
// or loses them.
bool bEventCastleInWestGroup(const MCastleHandle& castle) {
  if (!bInUse(castle)) return false;
  const MHouseHandle owner = castle->pOwner();
  if (!bInUse(owner) || owner->pHead() != gWorld.pCommander(kWestLord)) return false;
  const int32_t id = castle->iId();
  if (id >= 20 && id <= 32 && id != 22 && id != 31) return true;
  const int32_t region = gHexMap.iRegion(castle->pPosition());
  return region >= 7 && region <= 11;
}

MHouseHandle pEventChooseHouseToContinue(const MCommanderHandle& first, const MCommanderHandle& second) {
  // Giving the first person's house to the player before asking keeps bAllComputer() from deciding
  // for him when the divided house was the only player's.
  gWorld.vTogglePlayerHouse(first->pHouse());
  MCommanderHandle picked;
  for (;;) {
    if (gWorld.bAllComputer()) {
      picked = second;
      break;
    }
    picked = pEventAskCommander(first, second);
    // No choice, or a no to the confirmation below, leads back to the question; the loop ends only
    // with a confirmed person or without a player.
    if (picked.bIsNone()) continue;
    MMessageCommander who[10] = {first, second};
    MEventLine l;
    l.message = picked == first ? 19199 : 19198;
    l.text = sMessageText(l.message, who, nullptr, nullptr, nullptr, nullptr);
    if (bEventAsk(l)) break;
  }
  // The first person's house was handed over in advance, so only the other choice needs an
  // exchange.
  if (picked == second) {
    gWorld.vRemovePlayerHouse(first->pHouse());
    gWorld.vTogglePlayerHouse(second->pHouse());
  }
  return picked->pHouse();
}
