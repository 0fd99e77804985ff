// A diplomatic action: what one envoy carries out, built on its builder's stack,
// run once and thrown away. The base holds who takes part, the scene in which the
// exchange is shown (the envoy panel, the scene's music and the menus held while it
// is up), the speech and sounds of the exchange, and the score terms every kind
// draws on. The kinds come in three families: proposals to another house, requests
// to the imperial court, and approaches to a single person with gold in hand.
#pragma once

#include <cstdint>

#include "world/handles.h"

// The fifteen kinds, also the order of their names. Unit commands 23 to 37 carry
// them out (see kDiplomacyCommand).
enum EDiplomacyKind : int32_t {
  DIPLOMACY_ALLIANCE = 0,
  DIPLOMACY_MARRIAGE = 1,
  DIPLOMACY_BREAK_OFF = 2,
  DIPLOMACY_THREAT = 3,
  DIPLOMACY_TRIBUTE = 4,
  DIPLOMACY_REINFORCEMENT = 5,
  DIPLOMACY_RECOMMENDATION = 6,
  DIPLOMACY_OFFERING = 7,
  DIPLOMACY_COURT_RANK = 8,
  DIPLOMACY_MEDIATION = 9,
  DIPLOMACY_SUBJUGATION = 10,
  DIPLOMACY_COURT_ENEMY = 11,
  DIPLOMACY_PARDON = 12,
  DIPLOMACY_WIN_OVER = 13,
  DIPLOMACY_PERSUASION = 14,
};
constexpr int32_t kDiplomacyKindCount = 15;

// The unit command of each kind.
inline constexpr int32_t kDiplomacyCommand[kDiplomacyKindCount] = {23, 24, 25, 26, 27, 28, 29, 31,
                                                                   32, 33, 34, 35, 36, 37, 30};

// The scenes: the audience hall of a daimyo, the imperial court, the field.
constexpr int32_t kHallScene = 2606;
constexpr int32_t kCourtScene = 2607;
constexpr int32_t kFieldScene = 2608;
constexpr int32_t kNoScene = -1;
constexpr int32_t kHallMusic = 10;
constexpr int32_t kCourtMusic = 17;
constexpr int32_t kNoSceneMusic = -1;

// The menus while a scene is up.
constexpr uint32_t kSceneMenuState = 96;
constexpr uint32_t kSceneMenuLock = 13;

// Sound effects of an answer.
constexpr int32_t kAcceptSound = 4;
constexpr int32_t kRefuseSound = 3;

// The name of a kind (Shift-JIS); the empty text outside 0..14.
const char* sDiplomacyKindName(int32_t kind);
// The scene picture and music a kind is shown with.
int32_t iDiplomacyScene(int32_t kind);
int32_t iDiplomacyMusic(int32_t kind);

class MDiplomacyEvent {
 public:
  // The envoy leads the envoy unit; a none counterpart has the none house.
  MDiplomacyEvent(int32_t kind, const MCommanderHandle& envoy, const MCommanderHandle& counterpart);
  virtual ~MDiplomacyEvent() = default;
  MDiplomacyEvent(const MDiplomacyEvent&) = delete;
  MDiplomacyEvent& operator=(const MDiplomacyEvent&) = delete;

  // False when the action cannot be made; the check tells a human envoy's house why.
  virtual bool bCheck() = 0;
  // The exchange and its outcome.
  virtual void vResolve() = 0;

  // 1 when the check passed and the action was carried out, 0 when it was refused.
  int32_t bRun();

  const char* sKindName() const { return sDiplomacyKindName(kind); }

  // --- The scene -----------------------------------------------------------------------
  // A scene is shown only when a human player's house takes part.
  bool bPresent() const;
  void vOpenScene();
  void vCloseScene();
  // One line spoken by the envoy (true) or the counterpart; a speech's text is
  // shown as it is, never read as a format.
  void vShowSceneText(const char* text, bool envoySpeaks);
  void vPlayAcceptSound();
  void vPlayRefuseSound();

  // --- Score terms ---------------------------------------------------------------------
  static int32_t iGiftValue(int32_t gold, const MTreasureHandle& treasure);
  static int32_t iEnvoyBonus(const MCommanderHandle& commander);
  static int32_t iEnvoyStanding(const MCommanderHandle& commander);
  // Month-stable draws for this envoy and counterpart.
  int32_t iRandomTerm(int32_t n) const;
  bool bRandomChance(int32_t percent) const;
  // The record numbers the draws are seeded with: 1 for a none commander.
  int32_t iDrawEnvoy() const;
  int32_t iDrawCounterpart() const;

  // Sends home every envoy of the house (not its allies) on the mission, and when
  // the other house is given, only those sent to that house.
  static void vResetUnitMissions(const MHouseHandle& house, const MHouseHandle& other, int32_t mission);

  int32_t kind = 0;
  int32_t scenePicture = kNoScene;
  int32_t music = kNoSceneMusic;
  int32_t savedMusic = -1;
  MCommanderHandle envoy;
  MUnitHandle envoyUnit;
  MCommanderHandle counterpart;
  MHouseHandle counterpartHouse;
  MHouseHandle envoyHouse;
  MCommanderHandle envoyDaimyo;
  uint16_t savedMenuState = 0;
  uint16_t savedMenuLock = 0;
};

// The three message numbers a gift chooser speaks with.
struct MGiftMessages {
  uint16_t question = 0;
  uint16_t amountPrompt = 0;
  uint16_t treasureNotice = 0;
};

// The gift chooser's flags.
enum EGiftFlag : uint32_t {
  GIFT_GOLD = 0x0001,
  GIFT_TREASURE = 0x0002,
  GIFT_CHEAP_TREASURES = 0x4000,  // only treasures whose half price is below 1000
  GIFT_REQUIRED = 0x8000,         // no "none" choice
};
// The most gold one gift may hold, and the half price that makes a treasure dear.
constexpr int32_t kGiftGoldLimit = 1000;
constexpr int32_t kDearTreasureHalfPrice = 1000;

// Chooses the envoy's gift: the player's answers for a human envoy's house, the
// computer's choice otherwise. True when a gift was chosen; its gold or treasure is
// then in the results (each cleared first where its flag allows it).
bool iChooseFromList(MDiplomacyEvent& event, int32_t& gold, MTreasureHandle& treasure, const char* caption,
                     const MGiftMessages& messages, uint32_t flags);

// Message n of the diplomacy texts with every slot filled: up to three persons, a
// castle, a text and a number; the rest none, empty or 0. The text lives in the
// message engine's buffer until the next message is made.
const char* sDiplomacyMessage(uint16_t n, const MCommanderHandle& first,
                              const MCommanderHandle& second = MCommanderHandle(),
                              const MCommanderHandle& third = MCommanderHandle(),
                              const MCastleHandle& castle = MCastleHandle(), const char* text = nullptr,
                              int32_t number = 0);
