// The world checker: the rules that tie the records of a world together, checked
// on the nine sections of a saved game or scenario (or on the world in memory,
// turned into those sections first). Loading refuses a file that breaks any of
// them; the check tool lists them for a file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "world/save_game.h"

enum EWorldRule : int32_t {
  // A record number names a record of its table (or none).
  WORLD_RULE_RECORD_NUMBER = 0,
  // The head of every house in use is a daimyo in a castle of his house.
  WORLD_RULE_HEAD = 1,
  // A house's chain of castles holds exactly the castles that name it as owner.
  WORLD_RULE_CASTLE_CHAIN = 2,
  // A castle's chain of persons holds only persons of that castle, each once, and
  // every daimyo or retainer of the castle who leads no unit.
  WORLD_RULE_PERSON_CHAIN = 3,
  // Unit record i carries the number i + 1.
  WORLD_RULE_UNIT_NUMBER = 4,
  // Every cell's castle number names a castle in use, its region is 0..11, and the
  // cell of every castle carries that castle's number.
  WORLD_RULE_MAP_CELL = 5,
  // The values the rules of the game branch on lie in their ranges: the month
  // 1..12, a person's status 0..8, a unit's kind 0..10.
  WORLD_RULE_RANGE = 6,
  // Between battles the battle manager is inactive and its five chains are empty
  // (the world in memory only: the manager is not saved).
  WORLD_RULE_BATTLE_IDLE = 7,
  // Every living person stands in at most one place: a castle's chain or the unit
  // he leads, whose leader he is; the dead stand nowhere. Record 743, the borrowed
  // speaker whose identity scenes change, stands nowhere and is not judged.
  WORLD_RULE_ONE_PLACE = 8,
  // The holder of a treasure or a court rank is a living person.
  WORLD_RULE_HOLDER = 9,
  // A person's spouse is a person whose spouse he is.
  WORLD_RULE_SPOUSE = 10,
  // No siege piece holds soldiers or wounded once the siege is over (the world in
  // memory only).
  WORLD_RULE_SIEGE_PIECE = 11,
};

struct MWorldViolation {
  EWorldRule rule = WORLD_RULE_RECORD_NUMBER;
  std::string text;  // readable, ASCII
};

// A short name of the rule ("record-number", "head", ...).
const char* sWorldRuleName(EWorldRule rule);

// Checks the nine sections and answers the number of violations; each one is
// added to `out` when it is given.
int32_t iCheckWorldSections(std::span<const uint8_t, kWorldSectionsBytes> sections, std::vector<MWorldViolation>* out);
// The same for the world in memory, between battles: the nine sections as a save
// would write them, and the battle manager and the siege pieces, which no save
// holds.
int32_t iCheckWorld(std::vector<MWorldViolation>* out);
