// The message engine's state, shared by the block store (message_data.cpp) and the
// script interpreter (message_script.cpp). Not for use outside these two files:
// the rest of the program goes through ui/message.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/message.h"
#include "ui/packs.h"

class MMessageEngine {
 public:
  MMessageEngine();

  // --- Blocks (message_data.cpp) ----------------------------------------------------
  void vLoadResident(int32_t loadingSwitch);
  int32_t iSelect(uint16_t n);
  void vReload(uint16_t k);
  bool bPlace(uint16_t k, std::span<const uint8_t> bytes);
  bool bUseArea(uint8_t* area, uint32_t size);
  void vReset();

  // --- Scripts (message_script.cpp) -------------------------------------------------
  const char* sRun(uint16_t n, const MMessageCommander* commanders, const MMessageCastle* castles,
                   const MMessageHouse* houses, const char* const* texts, const uint16_t* numbers);

  uint32_t loads = 0;
  uint16_t currentBlock = 0;

 private:
  // Where a block lies in the work area and how many of its bytes are there. An
  // absent block has size 0, so that nothing of it can be read.
  struct MRegion {
    uint32_t start = 0;
    uint32_t size = 0;
  };
  MRegion& region(uint16_t k) { return k == 0 ? resident : upper; }
  // The end of the block holding a work-area position: every script read stops there.
  uint32_t iRegionEnd(uint32_t position) const;
  bool bAdopt(MRegion& into, uint32_t size);
  void vForgetBlocks();
  uint16_t iWord(uint32_t offset) const;

  // Script reading: a read past the block's end sets the end switch, gives 0 and
  // still moves on, so that the message stops wherever it is.
  bool bReadByte(uint8_t& b);
  uint8_t iNextMessageByte();
  // The byte `ahead` places past the read position, or -1 past the block's end.
  int32_t iPeekByte(uint32_t ahead) const;

  void vStep();
  void vCommand();
  void vEscape();
  void vHalfWidthKana(uint8_t b);
  void vCall();
  void vReturn();
  bool bMessageSeparator();
  void vSkipPastSeparator();

  int32_t iMessageExpression(char* text, int32_t nesting);
  int32_t iMessageTerm(char* text, int32_t nesting);
  int32_t iLiteral(uint8_t first);
  bool bMessageComparison();
  bool bMessageCondition();

  // A record operand with its chain of property bytes.
  enum class EKind { Commander, Castle, House };
  struct MArgumentStep {
    bool chained = false;  // the related record went into slot 5 of `next`
    EKind next = EKind::Commander;
    int32_t value = 0;
  };
  int32_t iRecordArgument(EKind kind, int32_t slot, char* text);
  MArgumentStep iCommanderArgument(int32_t slot, uint8_t property, char* text);
  MArgumentStep iCastleArgument(int32_t slot, uint8_t property, char* text);
  MArgumentStep iHouseArgument(int32_t slot, uint8_t property, char* text);
  MCommander* pCommanderSlot(int32_t slot) const;

  void vPutByte(uint8_t b);
  // One character: a byte, or a lead byte with its trail (trail < 0: none). Nothing
  // is written once the output is full.
  void vPutChar(uint8_t lead, int32_t trail);
  void vPutText(const char* text);
  static void vSetText(char* text, const char* source, size_t length);

  // The work area: the engine's own or the world's.
  std::vector<uint8_t> ownArea;
  uint8_t* area = nullptr;
  MRegion resident{0, 0};
  MRegion upper{messageformat::kUpperBlockOffset, 0};
  bool loadingSwitch = false;
  MCompressedPack pack;
  bool packOpen = false;

  uint32_t readPosition = 0;
  std::array<uint16_t, messageformat::kReturnStackEntries> stack{};
  uint16_t depth = 0;
  int32_t gotos = 0;  // gotos taken by the running message
  int32_t katakanaSwitch = 0;
  int32_t halfWidthSwitch = 0;
  int32_t endSwitch = 0;
  char output[messageformat::kOutputCapacity] = {};
  uint16_t length = 0;

  std::array<MCommander*, messageformat::kCommanderSlots> commanderSlots{};
  std::array<MCastle*, messageformat::kCastleSlots> castleSlots{};
  std::array<MHouse*, messageformat::kHouseSlots> houseSlots{};
  // The texts are copied: a caller's buffer need not outlive its call, yet a later
  // call without texts still reads these slots.
  std::array<std::string, messageformat::kTextSlots> textSlots{};
  std::array<uint16_t, messageformat::kNumberSlots> numberSlots{};
};

extern MMessageEngine gMessageEngine;
