// Treasures: 200 fixed records that persons hold and that raise their abilities,
// skills and troop aptitudes, with their prices, list texts and save form.
#pragma once

#include <cstdint>

#include "world/handles.h"

enum ETreasureKind : int32_t {
  TREASURE_TEA_UTENSILS = 0,
  TREASURE_WEAPON = 1,
  TREASURE_ARMOUR = 2,
  TREASURE_FINE_HORSE = 3,
  TREASURE_SHORT_GUN = 4,
  TREASURE_SWORD_BOOK = 5,
  TREASURE_RIDING_BOOK = 6,
  TREASURE_GUNNERY_BOOK = 7,
  TREASURE_TACTICS_BOOK = 8,
  TREASURE_MEDICINE_BOOK = 9,
  TREASURE_NINJA_BOOK = 10,
  TREASURE_KNOWLEDGE_BOOK = 11,
  TREASURE_FARMING_BOOK = 12,
  TREASURE_DIPLOMACY_BOOK = 13,
  TREASURE_MINING_BOOK = 14,
  TREASURE_BUILDING_BOOK = 15,
  TREASURE_HISTORY_BOOK = 16,
  TREASURE_RELIGION_BOOK = 17,
  TREASURE_LITERATURE_BOOK = 18,
  TREASURE_BUDDHIST_BOOK = 19,
  TREASURE_WAR_TALE = 20,
  TREASURE_TRADE_BOOK = 21,
  TREASURE_PAINTING = 22,
  TREASURE_MAP = 23,
  TREASURE_COMPASS = 24,
  TREASURE_CLOCK = 25,
  TREASURE_ABACUS = 26,
  TREASURE_CROSS = 27,
  TREASURE_CURIO = 28,
  TREASURE_INCENSE_WOOD = 29,
  TREASURE_KIND_COUNT = 30,
};

enum ETreasureFlag : uint16_t {
  TREASURE_RAISES_POLITICS = 0x0001,
  TREASURE_RAISES_BATTLE = 0x0002,
  TREASURE_RAISES_INTELLIGENCE = 0x0004,
  TREASURE_EVENT_GOODS = 0x0008,  // offered only to a house that took the event's offer
  TREASURE_RELEASED = 0x0020,     // taken from its holder for good; gives no effect
  TREASURE_MARKED = 0x8000,       // used by the reward window
};

// While on, every treasure counts as in use (only while one record is converted).
extern int32_t gTreasureAllValid;

class MTreasure {
 public:
  bool bIsValid() const { return gTreasureAllValid != 0 || name[0] != '\0'; }

  const char* sName() const;
  int32_t iNumber() const { return number; }
  // Inline: the treasure filter asks these of every record on every fill.
  int32_t iKind() const { return bIsValid() ? kind : -1; }
  int32_t iGrade() const { return bIsValid() ? grade : 0; }
  int32_t iValue() const;
  int32_t iSecondValue() const;
  MCommanderHandle pHolder() const { return bIsValid() ? holder : MCommanderHandle(); }
  // The picture kind 0..26 and its picture number; -1 when not in use or out of range.
  int32_t iPictureKind() const;
  int32_t iPictureId() const;
  uint16_t iFlags() const { return bIsValid() ? flags : 0; }

  int32_t iAbilityBits() const;
  bool bRaisesPolitics() const;
  bool bRaisesBattle() const;
  bool bRaisesIntelligence() const;
  bool bFlag8() const { return (iFlags() & TREASURE_EVENT_GOODS) != 0; }
  bool bFlag20() const { return (iFlags() & TREASURE_RELEASED) != 0; }
  bool bMarked() const;
  int32_t iSetMarked();
  int32_t iClearMarked();

  // The troop kind the treasure's kind raises: 0 foot, 1 cavalry, 2 guns, 3 navy,
  // -1 none.
  int32_t iBoostedTroopKind() const;
  bool bIsTopGrade() const { return iGrade() >= 1 && iGrade() <= 3; }
  int32_t iGradeBonus() const;
  int32_t iGradeWeight() const;
  int32_t iPrice() const {
    const int32_t g = iGrade();
    return g >= 1 && g <= 10 ? ((12 - g) * (12 - g) * 4 + 16) * 25 : 0;
  }
  // Number of the message that describes the treasure's kind.
  int32_t iKindDescriptionMessage() const;
  // The text of that message, in the message engine's output buffer (the next message
  // run overwrites it).
  const char* sKindDescription() const;
  // Draws the treasure's picture at x, y; nothing for a treasure not in use.
  int32_t iDrawPicture(int32_t x, int32_t y) const;

  // Kind tests.
  bool bIsTeaUtensils() const { return iKind() == TREASURE_TEA_UTENSILS; }
  bool bIsSwordBook() const { return iKind() == TREASURE_SWORD_BOOK; }
  bool bIsNinjaBook() const { return iKind() == TREASURE_NINJA_BOOK; }
  bool bIsBuddhistBook() const { return iKind() == TREASURE_BUDDHIST_BOOK; }
  bool bIsChristianItem() const { return iKind() == TREASURE_RELIGION_BOOK || iKind() == TREASURE_CROSS; }
  bool bIsKnowledgeBook() const { return iKind() == TREASURE_KNOWLEDGE_BOOK; }
  bool bIsFarmingBook() const { return iKind() == TREASURE_FARMING_BOOK; }
  bool bIsDiplomacyBook() const { return iKind() == TREASURE_DIPLOMACY_BOOK; }
  bool bIsMiningBook() const { return iKind() == TREASURE_MINING_BOOK; }
  bool bIsBuildingBook() const { return iKind() == TREASURE_BUILDING_BOOK; }
  bool bIsTradeItem() const { return iKind() == TREASURE_TRADE_BOOK || iKind() == TREASURE_ABACUS; }
  bool bIsHorseItem() const { return iKind() == TREASURE_FINE_HORSE || iKind() == TREASURE_RIDING_BOOK; }
  bool bIsGunneryBook() const { return iKind() == TREASURE_GUNNERY_BOOK; }
  bool bIsWarTale() const { return iKind() == TREASURE_WAR_TALE; }
  bool bIsShortGun() const { return iKind() == TREASURE_SHORT_GUN; }
  bool bIsMedicineBook() const { return iKind() == TREASURE_MEDICINE_BOOK; }
  bool bIsMap() const { return iKind() == TREASURE_MAP; }
  bool bGradeAbove7() const { return iGrade() > 7; }

  // Takes the treasure from its holder (who loses its bonuses) and gives it to the
  // person (who gains them).
  void vGiveTo(const MCommanderHandle& person);
  // Stores the holder only; the person's side is the person's business.
  MCommanderHandle pSetHolder(const MCommanderHandle& person);
  // Gives it to nobody for good.
  int32_t iRelease();

  // List column texts (empty when the text does not fit the buffer) and sort values.
  const char* sColumnText(int32_t column, char* buffer, int32_t size) const;
  int32_t iColumnValue(int32_t column) const;

  // The 32-byte save record.
  void vFromFileRecord(const uint8_t* record, bool newGame);
  void vToFileRecord(uint8_t* record) const;
  int32_t iSetNumber(int32_t n);
  void vSetTableSize(int32_t n) { tableSize = n; }

 private:
  char name[14] = {};
  int32_t kind = 0;
  int32_t grade = 0;
  int32_t pictureKind = 0;
  int32_t value = 0;
  int32_t secondValue = 0;
  MCommanderHandle holder;
  int32_t number = 0;
  int32_t tableSize = 0;
  uint16_t flags = 0;
};

extern MTreasure gTreasures[200];

// The kind's name; empty for a kind outside 0..29.
const char* sTreasureKindName(int32_t kind);
