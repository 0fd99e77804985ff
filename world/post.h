// Regional posts: 7 fixed records that houses hold, the first the shogun post, with
// the region rule that decides which house may hold one.
#pragma once

#include <cstdint>

#include "world/handles.h"

constexpr int32_t kShogunPost = 1;

extern int32_t gPostAllValid;

class MPost {
 public:
  bool bIsValid() const { return gPostAllValid != 0 || name[0] != '\0'; }

  const char* sName() const;
  int32_t iNumber() const { return number; }
  int32_t iValue() const;
  MHouseHandle pHolder() const;
  MHouseHandle pSetHolder(const MHouseHandle& house);
  // The region of the post's number; empty when not in use.
  const char* sRegionName() const;
  // The house's castles whose cells lie in a map region that counts for the post.
  int32_t iCastlesInRegion(const MHouseHandle& house) const;
  // The house holds at least the post's needed number of castles in its region.
  bool bHouseQualifies(const MHouseHandle& house) const;

  const char* sColumnText(int32_t column, char* buffer, int32_t size) const;
  int32_t iColumnValue(int32_t column) const;

  // The 20-byte save record.
  void vFromFileRecord(const uint8_t* record, bool newGame);
  void vToFileRecord(uint8_t* record) const;
  int32_t iSetNumber(int32_t n);
  void vSetTableSize(int32_t n) { tableSize = n; }

 private:
  char name[12] = {};
  int32_t value = 0;
  MHouseHandle holder;
  int32_t number = 0;
  int32_t tableSize = 0;
};

extern MPost gPosts[7];
