/*
 * Runs one diplomatic action from its check to its outcome and supplies what the kinds share: the
 * panel scene, speeches, answer sounds, score terms and the choice of a gift. bRun drives an event
 * through the virtual bCheck and then vResolve. The scene methods do nothing unless a
 * player-controlled house is on one side, so the same resolving code serves exchanges between
 * computer houses. vOpenScene stores the music and menu state in the event, and vCloseScene puts
 * them back, so the two belong together in that order. Random draws take the record numbers of
 * envoy and counterpart, and iChooseFromList uses the same pair for the computer's gift.
 */
#include "diplomacy/diplomatic_event.h"

#include <algorithm>
#include <string>
#include <vector>

#include "diplomacy/envoy_panel.h"
#include "diplomacy/gift_diplomacy_event.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "ui/amount_dialog.h"
#include "ui/avmgr.h"
#include "ui/buttons.h"
#include "ui/grpmgr.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/month_random.h"
#include "ui/questions.h"
#include "ui/speech.h"
#include "units/unit.h"
#include "units/unit_list.h"
#include "units/unit_types.h"
#include "windows/treasure_list_window.h"
#include "world/court_rank.h"
#include "world/table_lists.h"
#include "world/treasure.h"
#include "world/window_registry.h"
#include "world/world.h"

namespace {

constexpr int32_t kUnitListCapacity = 744;
constexpr int32_t kTreasureListCapacity = 200;
// Upper end of the clamp in iEnvoyStanding.
constexpr int32_t kStandingCap = 88;
constexpr int32_t kDiplomacySkillBonus = 20;
// Speech inside the panel: below its top strip, 10 pixels in from the corner of
// the speaker's side.
constexpr int32_t kSpeechInset = 10;
constexpr int32_t kStripHeight = 24;
// The gift question's picture buttons.
constexpr int32_t kGoldButton = 285;
constexpr int32_t kTreasureButton = 165;
constexpr int32_t kNoneButton = 286;
// How often a computer envoy without the approach mark brings a treasure.
constexpr int32_t kTreasurePercent = 10;

// Indexed directly by kind, so the order must match EDiplomacyKind. It is not the order of the
// unit commands, where persuasion (30) comes between recommendation (29) and offering (31).
constexpr const char* kKindNames[kDiplomacyKindCount] = {
    "同盟", "婚姻", "手切", "脅迫", "貢物", "援軍", "推挙", "献上",
    "官位", "調停", "討伐", "朝敵", "解除", "取込", "説得",
};

// The none test comes first, so an absent counterpart counts as not player controlled instead of
// being dereferenced.
bool bPlayerControlled(const MCommanderHandle& person) {
  return !person.bIsNone() && person->bHouseIsPlayerControlled();
}

}  // namespace

const char* sDiplomacyKindName(int32_t kind) {
  if (kind < 0 || kind >= kDiplomacyKindCount) return gEmptyText;
  return SJ(kKindNames[kind]);
}

// Relies on the enum order: 0 to 6 play in the hall, 7 to 12 at court, 13 and 14 in the field.
// Kind 9, mediation, gives 2607. A kind inserted in the middle shifts these ranges.
int32_t iDiplomacyScene(int32_t kind) {
  if (kind >= DIPLOMACY_ALLIANCE && kind <= DIPLOMACY_RECOMMENDATION) return kHallScene;
  if (kind >= DIPLOMACY_OFFERING && kind <= DIPLOMACY_PARDON) return kCourtScene;
  if (kind == DIPLOMACY_WIN_OVER || kind == DIPLOMACY_PERSUASION) return kFieldScene;
  return kNoScene;
}

// Derived from the scene, so both agree. The field has no music of its own: kind 13 gives scene
// 2608 and hall music 10, while a kind outside the enum gives -1 for both.
int32_t iDiplomacyMusic(int32_t kind) {
  const int32_t scene = iDiplomacyScene(kind);
  if (scene == kCourtScene) return kCourtMusic;
  return scene == kNoScene ? kNoSceneMusic : kHallMusic;
}

// Puts the arguments in the first slots and fills the rest with none, empty text or 0, so a
// message that refers to an unused slot still finds a value. The number is narrowed to 16 bits and
// must lie in 0 to 65535 to arrive unchanged.
const char* sDiplomacyMessage(uint16_t n, const MCommanderHandle& first, const MCommanderHandle& second,
                              const MCommanderHandle& third, const MCastleHandle& castle, const char* text,
                              int32_t number) {
  MMessageCommander persons[10] = {first, second, third};
  MMessageCastle castles[6] = {castle};
  MMessageHouse houses[6] = {};
  const char* texts[5] = {text == nullptr ? gEmptyText : text, gEmptyText, gEmptyText, gEmptyText, gEmptyText};
  uint16_t numbers[5] = {static_cast<uint16_t>(number), 0, 0, 0, 0};
  return sMessageText(n, persons, castles, houses, texts, numbers);
}

// --- The event ------------------------------------------------------------------------------

MDiplomacyEvent::MDiplomacyEvent(int32_t kindGiven, const MCommanderHandle& envoyGiven,
                                 const MCommanderHandle& counterpartGiven)
    : kind(kindGiven),
      scenePicture(iDiplomacyScene(kindGiven)),
      music(iDiplomacyMusic(kindGiven)),
      envoy(envoyGiven),
      envoyUnit(envoyGiven->pUnit()),
      counterpart(counterpartGiven),
      counterpartHouse(counterpartGiven.bIsNone() ? MHouseHandle() : counterpartGiven->pHouse()),
      envoyHouse(envoyGiven->pHouse()),
      envoyDaimyo(envoyGiven->pDaimyo()) {}

// A failed check returns before vResolve, so nothing of the exchange or its outcome takes place.
int32_t MDiplomacyEvent::bRun() {
  vHideTemporaryWindows();
  if (!bCheck()) return 0;
  vResolve();
  return 1;
}

// Worked out afresh at each call and not remembered by vOpenScene. The answer has to stay the same
// until vCloseScene, or the saved music and menus are not restored.
bool MDiplomacyEvent::bPresent() const { return bPlayerControlled(envoy) || bPlayerControlled(counterpart); }

void MDiplomacyEvent::vOpenScene() {
  if (!bPresent()) return;
  // The call returns the music that was playing, which vCloseScene hands back later.
  savedMusic = gAvMgr.iChangeMusic(music, 0, 0);
  uint32_t state = 0;
  uint32_t lock = 0;
  // The current state must be read before the scene's own state is set below, or closing would
  // restore the scene's menus. The call fills 32-bit locals, and the event keeps their low 16
  // bits.
  gWorld.vSaveMenuState(state, lock);
  savedMenuState = static_cast<uint16_t>(state);
  savedMenuLock = static_cast<uint16_t>(lock);
  gWorld.vRestoreMenuState(kSceneMenuState, kSceneMenuLock);
  gGrpMgr.iFlushCache();
  gEnvoyPanel.vSetParties(scenePicture, envoy, counterpart, sKindName());
}

// Undoes vOpenScene in reverse: the panel goes first, then the menus and the music return.
void MDiplomacyEvent::vCloseScene() {
  if (!bPresent()) return;
  gEnvoyPanel.vClose();
  gGrpMgr.iFlushCache();
  gWorld.vRestoreMenuState(savedMenuState, savedMenuLock);
  gAvMgr.iChangeMusic(savedMusic, 0, 0);
}

void MDiplomacyEvent::vShowSceneText(const char* text, bool envoySpeaks) {
  if (!bPresent()) return;
  const MPoint at = gEnvoyPanel.pPosition();
  // The strip's height is added to the top and taken from the height, so the lower edge stays on
  // the panel's own: a panel 512 high leaves 488 for speech. The envoy speaks from the bottom
  // left, the counterpart from the top right.
  const MRect area(at.x, at.y + kStripHeight, gEnvoyPanel.rect.w, gEnvoyPanel.rect.h - kStripHeight);
  if (envoySpeaks) {
    vShowSpeech(envoy, text, SPEECH_PAUSE, kSpeechInset, kSpeechInset, SPEECH_TAIL_LEFT, SPEECH_ANCHOR_BOTTOM_LEFT,
                area);
  } else {
    vShowSpeech(counterpart, text, SPEECH_PAUSE, kSpeechInset, kSpeechInset, SPEECH_TAIL_RIGHT, SPEECH_ANCHOR_TOP_RIGHT,
                area);
  }
}

void MDiplomacyEvent::vPlayAcceptSound() {
  // The sound depends on the current house being a player's, not on bPresent, so the approach mark
  // below has to be cleared outside this condition.
  if (bInUse(gWorld.currentHouse) && gWorld.currentHouse->bIsPlayer()) gAvMgr.bPlaySound(kAcceptSound, 0, 1, 0);
  // Every accepted action ends the repeated approach, heard or not.
  if (bInUse(envoyUnit)) envoyUnit->bClearDiplomaticApproach();
}

// Unlike acceptance, a refusal leaves the envoy unit's approach mark as it is.
void MDiplomacyEvent::vPlayRefuseSound() {
  if (bInUse(gWorld.currentHouse) && gWorld.currentHouse->bIsPlayer()) gAvMgr.bPlaySound(kRefuseSound, 0, 1, 0);
}

// --- Score terms ----------------------------------------------------------------------------

int32_t MDiplomacyEvent::iGiftValue(int32_t gold, const MTreasureHandle& treasure) {
  // A treasure counts for half its price, and the larger of the two gifts decides; they are not
  // added. Gold 300 with a treasure priced 1000 gives max(300, 500, 0) = 500.
  const int32_t half = treasure.bIsNone() ? 0 : treasure->iPrice() / 2;
  return std::max({gold, half, 0});
}

int32_t MDiplomacyEvent::iEnvoyBonus(const MCommanderHandle& commander) {
  return !commander.bIsNone() && commander->bHasDiplomacySkill() ? kDiplomacySkillBonus : 0;
}

int32_t MDiplomacyEvent::iEnvoyStanding(const MCommanderHandle& commander) {
  if (commander.bIsNone()) return 0;
  const MCourtRankHandle rank = commander->pCourtRankHeld(1);
  // Each division drops its remainder separately. Grade 10, politics 80 and intelligence 70 give 5
  // + 40 + 14 = 59; totals above 88 are cut to 88.
  const int32_t standing = rank->iGrade() / 2 + commander->iPolitics() / 2 + commander->iIntelligence() / 5;
  return std::clamp(standing, 0, kStandingCap);
}

int32_t MDiplomacyEvent::iDrawEnvoy() const { return envoy.bIsNone() ? 1 : envoy->iNumber(); }
int32_t MDiplomacyEvent::iDrawCounterpart() const { return counterpart.bIsNone() ? 1 : counterpart->iNumber(); }

// The draw depends on n and the two record numbers, so repeating it with the same n within a month
// does not give a fresh chance.
int32_t MDiplomacyEvent::iRandomTerm(int32_t n) const { return iGameRandom(n, iDrawEnvoy(), iDrawCounterpart()); }

bool MDiplomacyEvent::bRandomChance(int32_t percent) const {
  return bGamePercent(percent, iDrawEnvoy(), iDrawCounterpart());
}

// A none other matches every target. An unused house returns at once, before any list is built.
void MDiplomacyEvent::vResetUnitMissions(const MHouseHandle& house, const MHouseHandle& other, int32_t mission) {
  if (!bInUse(house)) return;
  MUnitList units(kUnitListCapacity);
  units.iSelect(OWNER_OWN | (0x8u << UNIT_ENVOY), house, 0);
  for (int32_t i = 0; i < units.iCount(); ++i) {
    const MUnitHandle unit = units.pAt(i);
    if (unit->iMission() != mission) continue;
    // The kind is compared before the id, because a target of another kind may carry the same
    // number as the house.
    if (!other.bIsNone() && !(unit->iTargetKind() == TARGET_HOUSE && unit->iTargetId() == other->iNumber())) {
      continue;
    }
    const MCastleHandle home = unit->pHomeCastle();
    // A unit without a home castle still gets the order, with target id 0.
    unit->iSetMission(COMMAND_ENTER_CASTLE, TARGET_CASTLE, home.bIsNone() ? 0 : home->iId(), 0);
  }
}

// --- The family of approaches: what every approach takes at its start ----------------------

MGiftDiplomacyEvent::MGiftDiplomacyEvent(int32_t kindGiven, const MCommanderHandle& envoyGiven,
                                         const MCommanderHandle& counterpartGiven)
    : MDiplomacyEvent(kindGiven, envoyGiven, counterpartGiven),
      counterpartUnit(counterpartGiven.bIsNone() ? MUnitHandle() : counterpartGiven->pUnit()) {}

// --- The gift chooser -----------------------------------------------------------------------

namespace {

enum class EGiftChoice { None, Gold, Treasure };

// The caller makes sure that at least one gift is possible. The last branch therefore takes
// treasure for granted once gold is ruled out.
EGiftChoice iAskGiftKind(const char* question, const char* caption, bool goldPossible, bool treasurePossible,
                         bool required) {
  if (goldPossible && treasurePossible) {
    if (required) {
      // With a gift required, the yes/no dialog serves as a choice between two pictures: yes is
      // gold, no is treasure, and nothing stands for none.
      return bAskYesNoDialog(question, caption, kGoldButton, kTreasureButton, false) ? EGiftChoice::Gold
                                                                                     : EGiftChoice::Treasure;
    }
    // The answers follow the button order: 1 is gold, 2 is treasure. Every other result counts as
    // no gift.
    switch (iAskThreeChoice(question, caption, kGoldButton, kTreasureButton, kNoneButton, false)) {
      case 1:
        return EGiftChoice::Gold;
      case 2:
        return EGiftChoice::Treasure;
      default:
        return EGiftChoice::None;
    }
  }
  if (goldPossible) {
    if (required) return EGiftChoice::Gold;
    return bAskYesNoDialog(question, caption, kGoldButton, kNoneButton, false) ? EGiftChoice::Gold : EGiftChoice::None;
  }
  if (required) return EGiftChoice::Treasure;
  return bAskYesNoDialog(question, caption, kTreasureButton, kNoneButton, false) ? EGiftChoice::Treasure
                                                                                 : EGiftChoice::None;
}

}  // namespace

bool iChooseFromList(MDiplomacyEvent& event, int32_t& gold, MTreasureHandle& treasure, const char* caption,
                     const MGiftMessages& messages, uint32_t flags) {
  if (flags & GIFT_GOLD) gold = 0;
  if (flags & GIFT_TREASURE) treasure = MTreasureHandle();
  if (flags == 0) return false;
  // The two gifts have different sources: gold is what the envoy's unit carries, treasures are
  // those held by the envoy's daimyo.
  const int32_t money = bInUse(event.envoyUnit) ? event.envoyUnit->iMoney() : 0;
  MTreasureList candidates(kTreasureListCapacity);
  if (!event.envoyDaimyo.bIsNone()) candidates.iSelectHeldBy(event.envoyDaimyo);
  // Packs the cheap treasures to the front in place. kept never overtakes i, so no entry is
  // overwritten before it is read, and a none handle ends the shortened list. A price of 1999
  // halves to 999 and stays; 2000 halves to 1000 and goes.
  if (flags & GIFT_CHEAP_TREASURES) {
    int32_t kept = 0;
    const int32_t held = candidates.iCount();
    for (int32_t i = 0; i < held; ++i) {
      const MTreasureHandle t = candidates.pAt(i);
      if (t->iPrice() / 2 < kDearTreasureHalfPrice) candidates.pSetAt(kept++, t);
    }
    if (kept < held) candidates.pSetAt(kept, MTreasureHandle());
  }
  const bool goldPossible = (flags & GIFT_GOLD) && money > 0;
  const bool treasurePossible = (flags & GIFT_TREASURE) && candidates.iCount() > 0;
  // Returns false even under GIFT_REQUIRED, since there is nothing to give.
  if (!goldPossible && !treasurePossible) return false;
  const bool required = (flags & GIFT_REQUIRED) != 0;
  const int32_t a = event.iDrawEnvoy();
  const int32_t b = event.iDrawCounterpart();

  if (bInUse(event.envoyHouse) && event.envoyHouse->bIsPlayer()) {
    // Repeats so that backing out of the amount or the treasure list leads back to the question.
    for (;;) {
      // Owned copies: each message made below reuses the engine's buffer.
      const std::string question = sDiplomacyMessage(messages.question, event.envoy, event.counterpart);
      const EGiftChoice choice = iAskGiftKind(question.c_str(), caption, goldPossible, treasurePossible, required);
      if (choice == EGiftChoice::None) return false;
      if (choice == EGiftChoice::Gold) {
        const std::string prompt = sDiplomacyMessage(messages.amountPrompt, event.envoy, event.counterpart);
        // A purse of 3000 offers at most 1000. A required gift raises the minimum to 1, so that 0
        // cannot stand for no gift.
        const int32_t amount =
            iAskAmount(std::min(money, kGiftGoldLimit), required ? 1 : 0, prompt.c_str(), SJ("金銭入力"), money);
        // A negative amount is a cancel and asks again; 0 is an answer and means no gift. When
        // gold is required and the only choice, iAskGiftKind answers at once, so cancelling
        // returns straight to the amount.
        if (amount < 0) continue;
        if (amount == 0) return false;
        gold = amount;
        return true;
      }
      if (bPlayerControlled(event.envoy) || bPlayerControlled(event.counterpart)) {
        vInfoMessage(sDiplomacyMessage(messages.treasureNotice, event.envoy, event.counterpart), kNoSound);
      }
      const MTreasureHandle pick = pChooseTreasure(candidates, event.envoyHouse, 0, 0, 0, gEmptyText);
      if (pick.bIsNone()) continue;
      treasure = pick;
      return true;
    }
  }

  // The computer gives the only possible kind. With both possible, a unit on a diplomatic approach
  // brings a treasure, and others do so at 10 percent.
  bool giveTreasure = false;
  if (!treasurePossible) {
    giveTreasure = false;
  } else if (!goldPossible) {
    giveTreasure = true;
  } else if (bInUse(event.envoyUnit) && event.envoyUnit->bOnDiplomaticApproach()) {
    giveTreasure = true;
  } else {
    giveTreasure = bGamePercent(kTreasurePercent, a, b);
  }
  if (!giveTreasure) {
    // A draw on half the purse plus a quarter rounded up, capped at 1000. The +3 does the
    // rounding: with money 1 the quarter is (1 + 3) / 4 = 1, so the smallest purse still yields a
    // gift.
    gold = std::min(iGameRandom(money / 2, a, b) + (money + 3) / 4, kGiftGoldLimit);
    return true;
  }
  if (!(flags & GIFT_CHEAP_TREASURES)) {
    // Cheapest first (the price falls as the grade rises), equals in their order:
    // the envoy parts with the least that is still a fine present.
    std::vector<MTreasureHandle> sorted;
    // Sorting a copy keeps the candidates in their own order for the random pick at the end.
    for (int32_t i = 0; i < candidates.iCount(); ++i) sorted.push_back(candidates.pAt(i));
    std::stable_sort(sorted.begin(), sorted.end(), [](const MTreasureHandle& x, const MTreasureHandle& y) {
      // Grades 9 and 4 give keys 1 and 6, so grade 9 comes first.
      return 10 - x->iGrade() < 10 - y->iGrade();
    });
    for (const MTreasureHandle& t : sorted) {
      // The comparison is strict: a price of 2000 halves to exactly 1000 and is passed over, 2002
      // gives 1001 and is taken.
      if (t->iPrice() / 2 > kDearTreasureHalfPrice) {
        treasure = t;
        return true;
      }
    }
  }
  // Reached with cheap treasures only, or when no treasure was dear enough. The list cannot be
  // empty here, because giveTreasure is set only when treasurePossible held.
  treasure = candidates.pAt(iGameRandom(candidates.iCount(), a, b));
  return true;
}
