// The historical events: nineteen short-lived event objects built once a month in a
// fixed order. Each tests its own condition against the world and, when it holds,
// plays its scene and changes the world, so that every later event of the month
// sees what the earlier ones left. Most happen once a game and record that in the
// game state's events-done mask; the per-house events keep their state in house
// flags, and the grant of a free post recurs while posts are free.
//
// Persons are named by their record numbers, castles by their ids, posts by their
// numbers. Every check asks for its whole cast to be in place, so no scene ever acts
// on a none record.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "turn/event_stage.h"
#include "ui/message_records.h"
#include "world/handles.h"

// The done-mask bits and the ids of the events that keep their state elsewhere.
constexpr int32_t kEventIdFirst = 0;
constexpr int32_t kEventIdCastleBuilt = 3;
constexpr int32_t kEventIdCastleBuilding = 14;
constexpr int32_t kEventIdGunsmiths = 18;
constexpr int32_t kEventIdMission = 19;
constexpr int32_t kEventIdPostGrant = 17;
// The record lent to the scenes as a spare speaker.
constexpr int32_t kSpareSpeaker = 743;

class MHistoricalEvent {
 public:
  explicit MHistoricalEvent(int32_t id);
  virtual ~MHistoricalEvent();
  MHistoricalEvent(const MHistoricalEvent&) = delete;
  MHistoricalEvent& operator=(const MHistoricalEvent&) = delete;

  // Whether the event runs now; reads the world and changes only this object.
  virtual bool bCheck() = 0;
  // Plays the scene and changes the world.
  virtual void vRun() = 0;

  bool bDone() const;
  void vSetDone();
  void vClearDone();
  int32_t iId() const { return id; }
  uint16_t iSpeechStyle() const { return speechStyle; }

 protected:
  // --- Scene building blocks --------------------------------------------------------
  // The persons, castles, houses and numbers every message of the scene is built
  // with (persons in the order of the cast).
  void vSetMessagePersons(std::initializer_list<MCommanderHandle> persons);
  void vSetMessageHouse(int32_t slot, const MHouseHandle& house);
  void vSetMessageText(int32_t slot, const char* text);
  void vSetMessageNumber(int32_t slot, uint16_t number);
  MEventLine line(uint16_t message);
  // Fade out, bring the castle into view, show the background, fade in.
  void vPlace(const MCastleHandle& castle, int32_t background = kEventNoBackground);
  // The same without a change of background.
  void vBringIntoView(const MCastleHandle& castle);
  void vBackground(int32_t picture);
  // Switches to the music; the first switch of a scene remembers what played.
  void vMusic(int32_t music);
  void vMusicBack();
  // Speech of the person; side 1 right, 0 left, -1 the side he last spoke from
  // (right at first).
  void vSay(const MCommanderHandle& person, uint16_t message, int32_t side = -1);
  void vSay(const MCommanderHandle& person, std::initializer_list<uint16_t> messages, int32_t side = -1);
  void vSayRange(const MCommanderHandle& person, uint16_t first, uint16_t last, int32_t side = -1);
  void vNotice(uint16_t message);
  void vNotices(std::initializer_list<uint16_t> messages);
  // A question to the house: put only to a player's house; a computer's answers
  // yes.
  bool bAsk(uint16_t message, const MHouseHandle& house);
  void vBox(int32_t picture);
  void vBoxOff();
  void vSound(int32_t effect);
  // Music off, the movie, music back on.
  void vMovie(int32_t movie);
  // Closes the picture window and puts the music back.
  void vEndScene();
  // Gives the spare speaker the identity (names UTF-8).
  MCommanderHandle pSpare(const char* family, const char* given, int32_t sex, int32_t portrait, int32_t speechCode);

  int32_t id = 0;
  uint16_t speechStyle = 0;
  bool stillShown = false;
  int32_t savedMusic = -2;
  MMessageCommander persons[10];
  MMessageCastle castles[6];
  MMessageHouse houses[6];
  const char* texts[5] = {};
  uint16_t numbers[5] = {};
  int32_t lastSide[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  MCommanderHandle sideOf[10];
};

// An event drawn for one house: a precondition, then the valid houses in a
// month-stable shuffled order until one qualifies.
class MHouseEvent : public MHistoricalEvent {
 public:
  using MHistoricalEvent::MHistoricalEvent;
  bool bCheck() override;
  void vRun() override;
  virtual bool bPrecondition() = 0;
  virtual bool bHouseQualifies(const MHouseHandle& house) = 0;
  virtual void vRunForHouse(const MHouseHandle& house) = 0;
  MHouseHandle pKeptHouse() const { return kept; }

 protected:
  MHouseHandle kept;
};

#define ZM_ONCE_EVENT(N)                 \
  class MHistoricalEvent##N : public MHistoricalEvent { \
   public:                               \
    MHistoricalEvent##N();               \
    bool bCheck() override;              \
    void vRun() override;                \
  }

ZM_ONCE_EVENT(01);
ZM_ONCE_EVENT(02);
ZM_ONCE_EVENT(03);
ZM_ONCE_EVENT(04);
ZM_ONCE_EVENT(05);
ZM_ONCE_EVENT(06);
ZM_ONCE_EVENT(08);
ZM_ONCE_EVENT(09);
ZM_ONCE_EVENT(10);
ZM_ONCE_EVENT(11);
ZM_ONCE_EVENT(12);
ZM_ONCE_EVENT(14);
ZM_ONCE_EVENT(17);
ZM_ONCE_EVENT(19);
#undef ZM_ONCE_EVENT

class MHistoricalEvent07 : public MHistoricalEvent {
 public:
  MHistoricalEvent07();
  bool bCheck() override;
  void vRun() override;
  // Set by the check: the rebel lives on as a monk.
  bool survives = false;
};

class MHistoricalEvent13 : public MHistoricalEvent {
 public:
  MHistoricalEvent13();
  bool bCheck() override;
  void vRun() override;
  // Set by the check when one of the rivals is a daimyo.
  bool rivalScene = false;
};

class MHistoricalEvent15 : public MHouseEvent {
 public:
  MHistoricalEvent15();
  bool bPrecondition() override;
  bool bHouseQualifies(const MHouseHandle& house) override;
  void vRunForHouse(const MHouseHandle& house) override;
  int32_t gunsmithHouses = 0;
  bool counted = false;
};

class MHistoricalEvent16 : public MHouseEvent {
 public:
  MHistoricalEvent16();
  bool bPrecondition() override;
  bool bHouseQualifies(const MHouseHandle& house) override;
  void vRunForHouse(const MHouseHandle& house) override;
};

class MHistoricalEvent18 : public MHistoricalEvent {
 public:
  MHistoricalEvent18();
  bool bCheck() override;
  void vRun() override;
  // For a player's house: the first retainer of the shogun's house when that
  // house's head is of lineage 42.
  MCommanderHandle pShogunEnvoy() const;
  bool bTakesCrest17() const;
  MPostHandle chosenPost;
  MHouseHandle chosenHouse;
};

// The month's events, in their fixed order.
void vRunHistoricalEvents();

// --- Helpers the scenes share ----------------------------------------------------------
// The first free house record, numbered by its place in the table; the none house
// when every record is in use.
MHouseHandle pEventFreeHouseRecord();
// Sends the person to the castle: as a mover inside his own house, else into the
// service of the castle's owner with the loyalty and lord.
void vEventTransferCommander(const MCommanderHandle& person, const MCastleHandle& target, int32_t loyalty,
                             const MCommanderHandle& lord);
// A new house on the first free record led by the person with the first `count`
// castles of the list; the none house when no record is free.
MHouseHandle pEventFoundHouseWithCastles(const MCommanderHandle& person, const MCastleHandle* castles,
                                         int32_t count, const MCommanderHandle& other);
// The person moves into the first castle of the list first.
MHouseHandle pEventMoveHeirAndFoundHouse(const MCommanderHandle& person, const MCastleHandle* castles,
                                         int32_t count, const MCommanderHandle& other);
// A castle of the house led by person 199 in the western group.
bool bEventCastleInWestGroup(const MCastleHandle& castle);
// After a player's house was split: the house the player goes on with (the second
// person's without a player).
MHouseHandle pEventChooseHouseToContinue(const MCommanderHandle& first, const MCommanderHandle& second);

// The names the events give (Shift-JIS): the founder of event 3, the monk of event
// 7, the new name of event 13.
const char* sEvent3FamilyName();
const char* sEvent3GivenName();
const char* sEvent7MonkFamilyName();
const char* sEvent7MonkGivenName();
const char* sEvent13FamilyName();
const char* sEvent13GivenName();
