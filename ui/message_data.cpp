// The message blocks: the resident block 0 at the start of the work area, one paged
// block behind it, and the choice of a message's script.
//
// Every block is checked as it arrives: it must fit its part of the area and hold
// its own index (a u16 count and that many u16 offsets). A block that fails is
// absent: its messages are empty, and nothing of another block can show in their
// place. Offsets are checked when a message is chosen.

#include <algorithm>
#include <cstring>
#include <vector>

#include "ui/game_services.h"
#include "ui/message_engine.h"

using namespace messageformat;

MMessageEngine gMessageEngine;

MMessageRecords* pMessageRecords() {
  MMessageRecords* records = gGameServices.messageRecords;
  if (records == nullptr) vReportMissingService("messageRecords");
  return records;
}

MMessageEngine::MMessageEngine() : ownArea(kWorkAreaSize, 0), area(ownArea.data()) {}

uint16_t MMessageEngine::iWord(uint32_t offset) const {
  return static_cast<uint16_t>(area[offset] | (area[offset + 1] << 8));
}

uint32_t MMessageEngine::iRegionEnd(uint32_t position) const {
  return position < kUpperBlockOffset ? resident.start + resident.size : upper.start + upper.size;
}

// Takes `size` bytes now at the region's start as its block, if they make one.
bool MMessageEngine::bAdopt(MRegion& into, uint32_t size) {
  into.size = 0;
  const uint32_t capacity = into.start == 0 ? kResidentCapacity : kUpperCapacity;
  if (size < 2 || size > capacity) return false;
  const uint32_t count = iWord(into.start);
  if (2 + 2 * count > size) return false;
  into.size = size;
  return true;
}

void MMessageEngine::vForgetBlocks() {
  resident.size = 0;
  upper.size = 0;
  currentBlock = 0;
}

void MMessageEngine::vReload(uint16_t k) {
  if (loadingSwitch) return;
  ++loads;
  MRegion& into = region(k);
  into.size = 0;
  if (!packOpen) packOpen = pack.bOpen(kMessageFile, 0);
  if (!packOpen) return;
  const int32_t capacity = static_cast<int32_t>(k == 0 ? kResidentCapacity : kUpperCapacity);
  const int32_t size = pack.iUnpackEntry(k, area + into.start, capacity);
  if (size > 0) bAdopt(into, static_cast<uint32_t>(size));
}

void MMessageEngine::vLoadResident(int32_t loadingSwitchValue) {
  loadingSwitch = loadingSwitchValue != 0;
  if (!loadingSwitch) {
    // Start-up reads the file afresh: an index kept from an earlier file would not
    // match a file that has changed since.
    pack.vClose();
    packOpen = false;
    vReload(0);
    upper.size = 0;
  }
  currentBlock = 0;
}

int32_t MMessageEngine::iSelect(uint16_t n) {
  const uint16_t k = n / kMessagesPerBlock;
  if (k != 0) {
    // A paged block that failed to load is tried again rather than kept absent for
    // good; a block in place is not read twice.
    if (k != currentBlock || upper.size == 0) vReload(k);
    currentBlock = k;
  }
  const MRegion& from = region(k);
  if (from.size == 0) {
    endSwitch = 1;
    return 0;
  }
  const uint16_t count = iWord(from.start);
  const uint16_t i = n % kMessagesPerBlock;
  if (i >= count) {
    endSwitch = 1;
    return count;
  }
  const uint16_t offset = iWord(from.start + 2 + 2u * i);
  if (offset >= from.size) {
    endSwitch = 1;
    return count;
  }
  readPosition = from.start + offset;
  return count;
}

bool MMessageEngine::bPlace(uint16_t k, std::span<const uint8_t> bytes) {
  MRegion& into = region(k);
  into.size = 0;
  const uint32_t capacity = k == 0 ? kResidentCapacity : kUpperCapacity;
  if (k != 0) currentBlock = k;
  if (bytes.size() > capacity) return false;
  if (!bytes.empty()) std::memcpy(area + into.start, bytes.data(), bytes.size());
  return bAdopt(into, static_cast<uint32_t>(bytes.size()));
}

bool MMessageEngine::bUseArea(uint8_t* newArea, uint32_t size) {
  if (newArea != nullptr && size < kWorkAreaSize) return false;
  area = newArea != nullptr ? newArea : ownArea.data();
  vForgetBlocks();
  return true;
}

void MMessageEngine::vReset() {
  pack.vClose();
  packOpen = false;
  loads = 0;
  loadingSwitch = false;
  area = ownArea.data();
  std::memset(area, 0, kWorkAreaSize);
  vForgetBlocks();
  readPosition = 0;
  stack.fill(0);
  depth = 0;
  katakanaSwitch = 0;
  halfWidthSwitch = 0;
  endSwitch = 0;
  std::memset(output, 0, sizeof output);
  length = 0;
  commanderSlots.fill(nullptr);
  castleSlots.fill(nullptr);
  houseSlots.fill(nullptr);
  for (std::string& t : textSlots) t.clear();
  numberSlots.fill(0);
}

// --- The interface -----------------------------------------------------------------

void vLoadResidentMessages(int32_t loadingSwitch) { gMessageEngine.vLoadResident(loadingSwitch); }

EMessageDataState iCheckMessageData() {
  MCompressedPack data;
  if (!data.bOpen(kMessageFile, 0)) return bFileExists(kMessageFile) ? MESSAGE_DATA_BROKEN : MESSAGE_DATA_MISSING;
  // Without its resident block no text of the game can be shown.
  if (data.iCount() < 1) return MESSAGE_DATA_BROKEN;
  // Each block must fit its part of the work area and unpack whole from inside the
  // file: an index that points past the end, or data that ends early, is a file cut
  // short.
  std::vector<uint8_t> scratch(std::max(kResidentCapacity, kUpperCapacity));
  for (int32_t k = 0; k < data.iCount(); ++k) {
    const int32_t capacity = static_cast<int32_t>(k == 0 ? kResidentCapacity : kUpperCapacity);
    const int32_t size = data.iUnpackedSize(k);
    if (size < 0 || size > capacity) return MESSAGE_DATA_BROKEN;
    if (data.iUnpackEntry(k, scratch.data(), capacity) != size) return MESSAGE_DATA_BROKEN;
  }
  return MESSAGE_DATA_OK;
}
int32_t iSelectMessage(uint16_t n) { return gMessageEngine.iSelect(n); }
void vReloadMessageBlock(uint16_t k) { gMessageEngine.vReload(k); }
bool bUseMessageWorkArea(uint8_t* area, uint32_t size) {
  return gMessageEngine.bUseArea(area, size);
}
uint32_t iMessageBlockLoads() { return gMessageEngine.loads; }
uint16_t iCurrentMessageBlock() { return gMessageEngine.currentBlock; }
bool bPlaceMessageBlock(uint16_t k, std::span<const uint8_t> bytes) {
  return gMessageEngine.bPlace(k, bytes);
}
void vResetMessagesForTest() {
  gMessageEngine.vReset();
}
