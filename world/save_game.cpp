/*
 * Turns the live world into one fixed-size block of bytes and back, and moves that block to and
 * from files. A scenario file is the bare block; a saved game puts a 62-byte header before it,
 * whose record sizes let a file of another layout be refused. Loading reads the whole file, checks
 * it, and only then overwrites the global tables. Writing builds all bytes in memory first and
 * replaces the old file by renaming a finished one. MSaveHeader keeps two buffers, one built for
 * writing and one holding what was read.
 */
#include "world/save_game.h"

#include <cstring>
#include <string>

#include "map/cell_list.h"
#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "people/save_check.h"
#include "platform/format.h"
#include "platform/system.h"
#include "turn/harvest.h"
#include "turn/turn_helpers.h"
#include "world/court_rank.h"
#include "world/game_state.h"
#include "world/post.h"
#include "world/save_bytes.h"
#include "world/treasure.h"
#include "world/world.h"
#include "world/world_check.h"
#include "units/unit.h"

// The sections lie end to end in this order, each table with a fixed number of fixed-size records,
// so a changed count or record size stops the build here instead of shifting the later sections in
// the file.
static_assert(kHouseSectionAt == kGameStateSaveBytes);
static_assert(kCastleSectionAt == kHouseSectionAt + kHouseCount * kHouseSaveBytes);
static_assert(kCommanderSectionAt == kCastleSectionAt + kCastleCount * kCastleSaveBytes);
static_assert(kTreasureSectionAt == kCommanderSectionAt + kCommanderCount * kCommanderSaveBytes);
static_assert(kCourtRankSectionAt == kTreasureSectionAt + kTreasureCount * kTreasureSaveBytes);
static_assert(kPostSectionAt == kCourtRankSectionAt + kCourtRankCount * kCourtRankSaveBytes);
static_assert(kUnitSectionAt == kPostSectionAt + kPostCount * kPostSaveBytes);
static_assert(kCellSectionAt == kUnitSectionAt + kUnitCount * kUnitSaveBytes);
static_assert(kMapCellRecords == kMapCells && kMapCellRecords * kMapCellSaveBytes == kCellSectionBytes);
static_assert(kWorldSectionsBytes == 375560 && kSaveFileBytes == 375622);

namespace {

// Eleven characters and the closing zero fill the 12 bytes before the record sizes.
constexpr char kSignature[] = "KORIDAN0010";
constexpr int32_t kSignatureBytes = 12;
constexpr int32_t kSizesAt = 12;
constexpr int32_t kYearAt = 30;
constexpr int32_t kMonthAt = 32;
constexpr int32_t kScenarioAt = 34;
constexpr int32_t kRulerAt = 36;
constexpr int32_t kDateAt = 38;
constexpr int32_t kTimeAt = 48;
constexpr int32_t kExpectedSizeAt = 58;

// The nine record sizes in header order: game state, house, person, castle, court
// rank, post, treasure, unit, map cell.
constexpr int32_t kRecordSizes[9] = {kGameStateSaveBytes, kHouseSaveBytes,     kCommanderSaveBytes,
                                     kCastleSaveBytes,    kCourtRankSaveBytes, kPostSaveBytes,
                                     kTreasureSaveBytes,  kUnitSaveBytes,      kMapCellSaveBytes};

// The expected size from the built-in record sizes and the fixed counts.
constexpr int32_t iExpectedFileSize() {
  return (kHouseSaveBytes + kCastleSaveBytes) * 64 + (kUnitSaveBytes + kCommanderSaveBytes) * 744 +
         kPostSaveBytes * 7 + kMapCellSaveBytes * kMapCellRecords + kCourtRankSaveBytes * 250 +
         kTreasureSaveBytes * 200 + kGameStateSaveBytes + kSaveHeaderBytes;
}
static_assert(iExpectedFileSize() == kSaveFileBytes);

// Closes a file opened here on every way out.
class MClosingFile {
 public:
  MClosingFile() = default;
  ~MClosingFile() { vClose(); }
  MClosingFile(const MClosingFile&) = delete;
  MClosingFile& operator=(const MClosingFile&) = delete;
  // Tells whether the close succeeded, and gives true when nothing was open. The handle is marked
  // invalid afterwards, so the destructor does not close it a second time.
  bool bClose() {
    if (!file.bIsOpen()) return true;
    const bool closed = bCloseFile(file.handle);
    file.handle = kInvalidFileHandle;
    return closed;
  }
  void vClose() { bClose(); }

  MFile file;
};

// Gives 0 for no house or a house without a head, which pRuler reads back as a none handle.
int32_t iHeadNumber(const MHouseHandle& house) {
  if (house.bIsNone()) return 0;
  const MCommanderHandle head = house->pHead();
  return head.bIsNone() ? 0 : head->iNumber();
}

}  // namespace

void vSaveSlotFileName(int32_t slot, char (&name)[kSaveFileNameBytes]) {
  iFormatText(name, "C:SAVEDA%02d.KDX", slot);
}

// Scenarios count from 0 but their files from 1: scenario 0 is C:SNDATA01.KDX. A slot number goes
// into its file name unchanged.
void vScenarioFileName(int32_t scenario, char (&name)[kSaveFileNameBytes]) {
  iFormatText(name, "C:SNDATA%02d.KDX", scenario + 1);
}

bool bSameText(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return std::strcmp(a, b) == 0;
}

// --- Header ----------------------------------------------------------------------------

MSaveHeader::MSaveHeader() {
  // The constant fields are laid down once, the signature with its closing zero; vBuild adds the
  // fields that change with each save.
  std::memcpy(builtIn, kSignature, sizeof kSignature);
  for (int32_t i = 0; i < 9; ++i) vWriteU16(builtIn + kSizesAt + 2 * i, kRecordSizes[i]);
  vWriteU32(builtIn + kExpectedSizeAt, static_cast<uint32_t>(iExpectedFileSize()));
}

int32_t MSaveHeader::iFileSize() { return iExpectedFileSize(); }

void MSaveHeader::vBuild(uint8_t* out) {
  vWriteU16(builtIn + kYearAt, gGameState.iYear());
  vWriteU16(builtIn + kMonthAt, gGameState.iMonth());
  vWriteU16(builtIn + kScenarioAt, gGameState.iScenario());
  vWriteU16(builtIn + kRulerAt, iHeadNumber(gWorld.currentHouse));
  // The clock's fields are two digits each whatever the host says.
  const MLocalTime now = pLocalTime();
  // A year of 2024 becomes 24 and -1 becomes 99, so each stamp is exactly eight characters long.
  const auto two = [](int32_t v) { return (v % 100 + 100) % 100; };
  char stamp[kSaveStampBytes];
  // Both stamps are cleared first because the texts are copied without their closing zero.
  std::memset(builtIn + kDateAt, 0, 2 * kSaveStampBytes);
  iFormatText(stamp, "%02d/%02d/%02d", two(now.month), two(now.day), two(now.year));
  std::memcpy(builtIn + kDateAt, stamp, std::strlen(stamp));
  iFormatText(stamp, "%02d:%02d:%02d", two(now.hour), two(now.minute), two(now.second));
  std::memcpy(builtIn + kTimeAt, stamp, std::strlen(stamp));
  std::memcpy(out, builtIn, kSaveHeaderBytes);
}

int32_t MSaveHeader::iWrite(MFile& file) {
  uint8_t bytes[kSaveHeaderBytes];
  vBuild(bytes);
  return iWriteFile(file.handle, bytes, kSaveHeaderBytes);
}

void MSaveHeader::vTakeRead(const uint8_t* bytes) {
  std::memcpy(read, bytes, kSaveHeaderBytes);
  iSaveRecordName(read + kDateAt, kSaveStampBytes, date);
  iSaveRecordName(read + kTimeAt, kSaveStampBytes, time);
}

bool MSaveHeader::bSizesMatch() const {
  // The signature in the file need not hold a zero byte, so it is compared through a buffer one
  // byte longer that ends in one.
  char signature[kSignatureBytes + 1] = {};
  std::memcpy(signature, read, kSignatureBytes);
  if (!bSameText(signature, kSignature)) return false;
  for (int32_t i = 0; i < 9; ++i) {
    if (iReadU16(read + kSizesAt + 2 * i) != kRecordSizes[i]) return false;
  }
  return iReadS32(read + kExpectedSizeAt) == iExpectedFileSize();
}

// The file must stand at its start. A short read leaves the rest of the header zero and fails the
// check, but the bytes that did arrive are still kept for the readers below.
bool MSaveHeader::bReadAndCheck(MFile& file) {
  uint8_t bytes[kSaveHeaderBytes] = {};
  const int32_t got = iReadFile(file.handle, bytes, kSaveHeaderBytes);
  vTakeRead(bytes);
  if (got != kSaveHeaderBytes || !bSizesMatch()) return false;
  // The position is noted and restored around the size query, so that a caller can read on just
  // behind the header.
  const int32_t at = iSeekFile(file.handle, 0, 1);
  const int32_t size = file.iSize();
  if (at >= 0) iSeekFile(file.handle, at, 0);
  return size == iExpectedFileSize();
}

// The same check for a file already in memory; the whole file must be passed, since its length is
// compared too.
bool MSaveHeader::bCheckBytes(std::span<const uint8_t> file) {
  uint8_t bytes[kSaveHeaderBytes] = {};
  const size_t n = file.size() < static_cast<size_t>(kSaveHeaderBytes) ? file.size() : kSaveHeaderBytes;
  if (n > 0) std::memcpy(bytes, file.data(), n);
  vTakeRead(bytes);
  return n == static_cast<size_t>(kSaveHeaderBytes) && bSizesMatch() &&
         file.size() == static_cast<size_t>(iExpectedFileSize());
}

int32_t MSaveHeader::iYear() const { return iReadS16(read + kYearAt); }
int32_t MSaveHeader::iMonth() const { return iReadS16(read + kMonthAt); }
int32_t MSaveHeader::iScenario() const { return iReadS16(read + kScenarioAt); }

// The number is looked up in the world now in memory, not in the file, so the handle means the
// saved ruler only while that world's person table matches the file's. A number outside the table
// gives a none handle.
MCommanderHandle MSaveHeader::pRuler() const {
  const int32_t n = iReadS16(read + kRulerAt);
  return n > 0 && n <= kCommanderCount ? gWorld.pCommander(n) : MCommanderHandle();
}

// --- The world as bytes -------------------------------------------------------------------

void vBuildWorldSections(std::span<uint8_t, kWorldSectionsBytes> out) {
  uint8_t* s = out.data();
  gGameState.vBuildSaveRecord(s + kGameStateSectionAt);
  for (int32_t i = 0; i < kHouseCount; ++i) gHouses[i].vWriteSaveRecord(s + kHouseSectionAt + i * kHouseSaveBytes);
  for (int32_t i = 0; i < kCastleCount; ++i) {
    gCastles[i].vWriteSaveRecord(s + kCastleSectionAt + i * kCastleSaveBytes);
  }
  for (int32_t i = 0; i < kCommanderCount; ++i) {
    gCommanders[i].vStoreSaveRecord(s + kCommanderSectionAt + i * kCommanderSaveBytes);
  }
  for (int32_t i = 0; i < kTreasureCount; ++i) {
    gTreasures[i].vToFileRecord(s + kTreasureSectionAt + i * kTreasureSaveBytes);
  }
  for (int32_t i = 0; i < kCourtRankCount; ++i) {
    gCourtRanks[i].vToFileRecord(s + kCourtRankSectionAt + i * kCourtRankSaveBytes);
  }
  for (int32_t i = 0; i < kPostCount; ++i) gPosts[i].vToFileRecord(s + kPostSectionAt + i * kPostSaveBytes);
  for (int32_t i = 0; i < kUnitCount; ++i) gUnits[i].vSaveRecord(s + kUnitSectionAt + i * kUnitSaveBytes);
  gHexMap.vWriteCellSection(std::span<uint8_t, kCellSectionBytes>(s + kCellSectionAt, kCellSectionBytes));
}

// Overwrites the global tables in place and reports no failure, so the bytes must be checked
// beforehand, as iLoadWorldBytes does. The game state section is read in two steps, its fields
// early and its player slots after all the tables.
void vApplyWorldSections(std::span<const uint8_t, kWorldSectionsBytes> sections, bool newGame) {
  const uint8_t* s = sections.data();
  // Every record reader resolves numbers through the master lists, so they name
  // the tables before anything is read.
  gWorld.houses.vBindToTable();
  gWorld.castles.vBindToTable();
  gWorld.commanders.vBindToTable();
  gWorld.treasures.vBindToTable();
  gWorld.courtRanks.vBindToTable();
  gWorld.posts.vBindToTable();
  gWorld.units.vBindToTable();
  gGameState.vApplyGameFields(s + kGameStateSectionAt);
  gHexMap.iLoadTerrain();
  gHexMap.iParseCellSection(std::span<const uint8_t>(s + kCellSectionAt, kCellSectionBytes));
  gAllCells.vFillAllCells();
  gWorld.houses.vApplySaveRecords(s + kHouseSectionAt, newGame);
  gWorld.commanders.vApplySaveRecords(s + kCommanderSectionAt, newGame);
  gWorld.castles.vApplySaveRecords(s + kCastleSectionAt, newGame);
  gWorld.treasures.vApplySaveRecords(s + kTreasureSectionAt, newGame);
  gWorld.courtRanks.vApplySaveRecords(s + kCourtRankSectionAt, newGame);
  gWorld.posts.vApplySaveRecords(s + kPostSectionAt, newGame);
  gWorld.units.vApplySaveRecords(s + kUnitSectionAt, newGame);
  // The slots only now: a slot's house must be judged by the loaded world.
  gGameState.vApplyPlayerSlots(s + kGameStateSectionAt);
  gWorld.vCompactUnitsAfterLoad();
  // The turn's running counters are not saved: a game that starts or loads plays
  // on from the same counters, as it would have gone on when it was saved.
  vResetTurnCounters();
  vResetUprisingClock();
}

int32_t iLoadWorldBytes(std::span<const uint8_t> file, bool savedGame, bool newGame) {
  std::span<const uint8_t> sections = file;
  if (savedGame) {
    MSaveHeader header;
    if (!header.bCheckBytes(file)) return SAVE_VERSION_ERROR;
    sections = file.subspan(kSaveHeaderBytes);
  }
  // The fixed span below is made with a constant length and would reach past the end of a shorter
  // file, so the size is settled first.
  if (sections.size() != static_cast<size_t>(kWorldSectionsBytes)) return SAVE_VERSION_ERROR;
  const std::span<const uint8_t, kWorldSectionsBytes> fixed(sections.data(), kWorldSectionsBytes);
  // This is the last point at which a load is refused; up to here the world in memory is
  // unchanged.
  if (iCheckWorldSections(fixed, nullptr) != 0) return SAVE_VERSION_ERROR;
  vApplyWorldSections(fixed, newGame);
  return SAVE_OK;
}

// --- Files ------------------------------------------------------------------------------------

int32_t iLoadWorldFile(const char* name, bool savedGame, bool newGame) {
  MClosingFile in;
  if (!in.file.bOpen(name, 0)) return SAVE_READ_ERROR;
  if (iSeekFile(in.file.handle, 0, 0) != 0) return SAVE_SEEK_ERROR;
  const int32_t expected = savedGame ? kSaveFileBytes : kWorldSectionsBytes;
  // A size that cannot be found is a seek error, while a size other than the expected one is a
  // version error, found before any buffer is allocated.
  const int32_t size = in.file.iSize();
  if (size < 0) return SAVE_SEEK_ERROR;
  if (size != expected) return SAVE_VERSION_ERROR;
  std::vector<uint8_t> bytes(static_cast<size_t>(expected));
  if (iReadFile(in.file.handle, bytes.data(), expected) != expected) return SAVE_READ_ERROR;
  in.vClose();
  return iLoadWorldBytes(bytes, savedGame, newGame);
}

// Scenario files carry no header, and loading one always starts a new game.
int32_t iLoadScenarioFile(int32_t scenario) {
  char name[kSaveFileNameBytes];
  vScenarioFileName(scenario, name);
  return iLoadWorldFile(name, false, true);
}

namespace {

// Writes all bytes to the name with .NEW added, then renames that file to the real name. After a
// failure the .NEW file is deleted and the old file has not been written to. renameFailed is set
// only when everything but the rename succeeded, which lets iSaveGameToSlot try another name.
int32_t iWriteAtomic(const char* name, std::span<const uint8_t> bytes, bool& renameFailed) {
  renameFailed = false;
  if (pStripDrivePrefix(name) == nullptr) return SAVE_WRITE_ERROR;
  // The new file stands beside the old one until it is complete.
  if (iDriveFreeBytes64(iCurrentDrive()) < bytes.size()) return SAVE_NO_ROOM;
  const std::string temporary = std::string(name) + ".NEW";
  MClosingFile out;
  if (!out.file.bOpen(temporary.c_str(), 3)) return SAVE_WRITE_ERROR;
  // Written in pieces of a section's size at most, each checked.
  constexpr size_t kPiece = 65536;
  bool written = true;
  // A saved game of 375622 bytes goes out as five pieces of 65536 and a last one of 47942; a short
  // write ends the loop.
  for (size_t at = 0; at < bytes.size() && written; at += kPiece) {
    const size_t n = bytes.size() - at < kPiece ? bytes.size() - at : kPiece;
    written = iWriteFile(out.file.handle, bytes.data() + at, static_cast<int32_t>(n)) == static_cast<int32_t>(n);
  }
  written = written && bFlushFile(out.file.handle);
  // bClose stands first in the condition so that the file is closed even after a failed write,
  // before it is renamed or deleted. A failed close counts as a failed write.
  written = out.bClose() && written;
  if (written && !bRenameFile(temporary.c_str(), name)) {
    renameFailed = true;
    written = false;
  }
  if (!written) {
    bDeleteFile(temporary.c_str());
    return SAVE_WRITE_ERROR;
  }
  return SAVE_OK;
}

}  // namespace

int32_t iWriteFileAtomically(const char* name, std::span<const uint8_t> bytes) {
  bool renameFailed = false;
  return iWriteAtomic(name, bytes, renameFailed);
}

// Unlike iSaveGameToSlot, this leaves the list of slot names alone and has no fall-back file.
int32_t iWriteSaveFile(const char* name) {
  std::vector<uint8_t> bytes(static_cast<size_t>(kSaveFileBytes));
  MSaveHeader header;
  header.vBuild(bytes.data());
  vBuildWorldSections(std::span<uint8_t, kWorldSectionsBytes>(bytes.data() + kSaveHeaderBytes, kWorldSectionsBytes));
  return iWriteFileAtomically(name, bytes);
}

// Writes the form without a header, which iLoadWorldFile takes when savedGame is false.
int iWriteScenarioFile(const char* name) {
  std::vector<uint8_t> bytes(static_cast<size_t>(kWorldSectionsBytes));
  vBuildWorldSections(std::span<uint8_t, kWorldSectionsBytes>(bytes.data(), kWorldSectionsBytes));
  return iWriteFileAtomically(name, bytes);
}

// Each name is padded on the left to six bytes, so two names of four bytes give a text of 13. The
// rest of the entry is zero, and without a ruler all of it is.
void vSlotNameEntry(const MCommanderHandle& ruler, uint8_t (&entry)[kSlotNameBytes]) {
  char text[kSlotNameBytes] = {};
  if (!ruler.bIsNone()) iFormatText(text, "%6s %6s", ruler->sFamilyName(), ruler->sGivenName());
  std::memset(entry, 0, sizeof entry);
  std::memcpy(entry, text, std::strlen(text));
}

int32_t iSaveGameToSlot(int32_t slot, bool* usedTemp) {
  if (usedTemp != nullptr) *usedTemp = false;
  if (slot < 1 || slot > kSaveSlotCount) return SAVE_WRITE_ERROR;
  MClosingFile names;
  // The list of names is opened before the game is written, so a list that cannot be opened leaves
  // the slot's old file as it was.
  if (!names.file.bOpen(kSaveNameFile, 2) && !names.file.bOpen(kSaveNameFile, 3)) return SAVE_OPEN_ERROR;

  std::vector<uint8_t> bytes(static_cast<size_t>(kSaveFileBytes));
  MSaveHeader header;
  header.vBuild(bytes.data());
  vBuildWorldSections(std::span<uint8_t, kWorldSectionsBytes>(bytes.data() + kSaveHeaderBytes, kWorldSectionsBytes));
  char name[kSaveFileNameBytes];
  vSaveSlotFileName(slot, name);
  bool renameFailed = false;
  int32_t result = iWriteAtomic(name, bytes, renameFailed);
  // A slot whose file cannot be replaced: the game goes to the fall-back file,
  // which the player renames by hand.
  if (renameFailed && iWriteFileAtomically(kSaveTempFile, bytes) == SAVE_OK) {
    if (usedTemp != nullptr) *usedTemp = true;
    result = SAVE_OK;
  }
  // The slot's name entry changes only once the game is stored, be it in the slot's own file or in
  // the fall-back file.
  if (result != SAVE_OK) return result;

  uint8_t entry[kSlotNameBytes];
  vSlotNameEntry(gWorld.currentHouse.bIsNone() ? MCommanderHandle() : gWorld.currentHouse->pHead(), entry);
  // Slot 1 starts at offset 0 and slot 3 at twice kSlotNameBytes. The game is already on disk
  // here, so an error from this point on concerns the name entry alone.
  if (iSeekFile(names.file.handle, (slot - 1) * kSlotNameBytes, 0) != (slot - 1) * kSlotNameBytes) {
    return SAVE_SEEK_ERROR;
  }
  if (iWriteFile(names.file.handle, entry, kSlotNameBytes) != kSlotNameBytes) return SAVE_WRITE_ERROR;
  // The close is made by hand because the destructor would drop its result.
  return names.bClose() ? SAVE_OK : SAVE_WRITE_ERROR;
}
