// Saved games and scenario files. The whole world is stored in one form: a saved
// game is a 62-byte header followed by nine sections of fixed-size records (game
// state, houses, castles, persons, treasures, court ranks, posts, units, map
// cells), and a scenario file is the nine sections alone.
//
// A load reads the whole file into memory, checks its length, header and records
// (through the world checker) and only then replaces the world, so a bad file
// leaves the running game as it was. A save builds the file in memory, writes it
// to a temporary file beside the slot, flushes it and renames it over the slot, so
// the previous save survives any failure.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/file.h"
#include "world/handles.h"

// Result codes of loading and saving.
enum ESaveResult : int32_t {
  SAVE_OK = 0,
  SAVE_READ_ERROR = 1,     // the file does not open for loading, or ends early
  SAVE_WRITE_ERROR = 2,
  SAVE_VERSION_ERROR = 3,  // signature, record sizes, length or records do not fit
  SAVE_NO_ROOM = 4,        // not enough free disk space
  SAVE_SEEK_ERROR = 5,
  SAVE_OPEN_ERROR = 6,     // the slot-name file opens neither way
  SAVE_CANCELLED = 7,      // the slot window was cancelled
};

constexpr int32_t kSaveHeaderBytes = 62;
constexpr int32_t kMapCellSaveBytes = 8;
constexpr int32_t kMapCellRecords = 26576;

// Where each section starts within the nine sections (add the header for a saved
// game).
constexpr int32_t kGameStateSectionAt = 0;
constexpr int32_t kHouseSectionAt = 208;
constexpr int32_t kCastleSectionAt = kHouseSectionAt + 64 * 280;
constexpr int32_t kCommanderSectionAt = kCastleSectionAt + 64 * 52;
constexpr int32_t kTreasureSectionAt = kCommanderSectionAt + 744 * 92;
constexpr int32_t kCourtRankSectionAt = kTreasureSectionAt + 200 * 32;
constexpr int32_t kPostSectionAt = kCourtRankSectionAt + 250 * 22;
constexpr int32_t kUnitSectionAt = kPostSectionAt + 7 * 20;
constexpr int32_t kCellSectionAt = kUnitSectionAt + 744 * 82;
constexpr int32_t kWorldSectionsBytes = kCellSectionAt + kMapCellRecords * kMapCellSaveBytes;  // 375560
constexpr int32_t kSaveFileBytes = kSaveHeaderBytes + kWorldSectionsBytes;                     // 375622

constexpr int32_t kSaveSlotCount = 10;
constexpr int32_t kSlotNameBytes = 14;
constexpr int32_t kScenarioFileCount = 5;
constexpr int32_t kSaveFileNameBytes = 20;
constexpr int32_t kSaveStampBytes = 10;

inline constexpr const char* kSaveNameFile = "C:SAVENAME.KDX";
inline constexpr const char* kSaveTempFile = "C:SAVETEMP.KDX";

// "C:SAVEDA%02d.KDX" for slot 1..10; "C:SNDATA%02d.KDX" for scenario 0..4 (the
// file is numbered from 1).
void vSaveSlotFileName(int32_t slot, char (&name)[kSaveFileNameBytes]);
void vScenarioFileName(int32_t scenario, char (&name)[kSaveFileNameBytes]);

// The two texts compared for equality.
bool bSameText(const char* a, const char* b);

class MSaveHeader {
 public:
  // The built-in copy: signature, the nine record sizes and the expected size.
  MSaveHeader();

  // Fills year, month, scenario, ruler and the local date and time into the
  // built-in copy and writes its 62 bytes; the bytes written.
  int32_t iWrite(MFile& file);
  // The same 62 bytes into memory.
  void vBuild(uint8_t* out);
  // Reads 62 bytes into the read copy and checks them and the file's length.
  bool bReadAndCheck(MFile& file);
  // The same on the bytes of a whole file already in memory.
  bool bCheckBytes(std::span<const uint8_t> file);
  // The read copy's signature, record sizes and expected size are the built-in ones.
  bool bSizesMatch() const;
  static int32_t iFileSize();

  // Fields of the read copy.
  int32_t iYear() const;
  int32_t iMonth() const;
  int32_t iScenario() const;
  MCommanderHandle pRuler() const;
  // At most 10 bytes of the field, cut on a character boundary.
  const char* sDate() const { return date; }
  const char* sTime() const { return time; }

 private:
  void vTakeRead(const uint8_t* bytes);

  uint8_t builtIn[kSaveHeaderBytes] = {};
  uint8_t read[kSaveHeaderBytes] = {};
  char date[kSaveStampBytes + 1] = {};
  char time[kSaveStampBytes + 1] = {};
};

// --- The world as bytes ------------------------------------------------------------
// The nine sections of the world in memory, as a save writes them.
void vBuildWorldSections(std::span<uint8_t, kWorldSectionsBytes> out);
// Replaces the world by the nine sections: the master lists bound, every record
// read, the map cells, the list of all cells, the player slots filled from the
// loaded houses, the unit list compacted. The sections must have passed the
// checker.
void vApplyWorldSections(std::span<const uint8_t, kWorldSectionsBytes> sections, bool newGame);

// A whole file in memory judged before anything changes: a saved game must be
// exactly kSaveFileBytes with a matching header, a scenario exactly
// kWorldSectionsBytes, and the records must pass the world checker. On success
// the world is replaced; otherwise it stays as it was.
int32_t iLoadWorldBytes(std::span<const uint8_t> file, bool savedGame, bool newGame);

// --- Files ---------------------------------------------------------------------------
// Reads the file whole and loads it as iLoadWorldBytes does.
int32_t iLoadWorldFile(const char* name, bool savedGame, bool newGame);
// The scenario's file ("C:SNDATA%02d.KDX", scenario 0..4) loaded as a new game.
int32_t iLoadScenarioFile(int32_t scenario);
// Writes the bytes to a temporary file in the same folder, checks every write,
// flushes and renames it over the file. Free space is checked first (SAVE_NO_ROOM).
// Any failure removes the temporary file and leaves the old file as it was.
int32_t iWriteFileAtomically(const char* name, std::span<const uint8_t> bytes);
// The current world as a saved game (header and sections) under the name.
int32_t iWriteSaveFile(const char* name);
// The current world as a scenario file (the nine sections, no header).
int iWriteScenarioFile(const char* name);

// The slot-name file's entry: "%6s %6s" with the family and the given name of the
// ruler, cut on a character boundary to 13 bytes, NUL-padded to 14.
void vSlotNameEntry(const MCommanderHandle& ruler, uint8_t (&entry)[kSlotNameBytes]);
// Saves the world into slot 1..10: the slot-name file is opened (or created) first
// (SAVE_OPEN_ERROR), the game written atomically, and the slot's name entry
// written only after that succeeded. When the slot's file cannot be replaced the
// game goes to "C:SAVETEMP.KDX" instead and usedTemp is set.
int32_t iSaveGameToSlot(int32_t slot, bool* usedTemp);
