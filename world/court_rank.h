// Court ranks: 250 fixed records that the imperial court grants and persons hold,
// ordered from the highest grade down, with the merit curves of granting them.
#pragma once

#include <cstdint>

#include "world/handles.h"

constexpr int32_t kCourtGradeCount = 23;

extern int32_t gCourtRankAllValid;

class MCourtRank {
 public:
  bool bIsValid() const { return gCourtRankAllValid != 0 || name[0] != '\0'; }

  const char* sName() const;
  int32_t iNumber() const { return number; }
  // 0..22, higher is better.
  int32_t iGrade() const;
  MCommanderHandle pHolder() const;
  // Makes the person the holder and marks him as a holder of a court rank; taking
  // the mark from the former holder is the caller's business.
  MCommanderHandle pSetHolder(const MCommanderHandle& person);
  // The merit of granting this rank to the person, by the grade step over the best
  // rank he holds.
  int32_t iMeritFor(const MCommanderHandle& person) const;

  const char* sColumnText(int32_t column, char* buffer, int32_t size) const;
  int32_t iColumnValue(int32_t column) const;

  // The 22-byte save record.
  void vFromFileRecord(const uint8_t* record, bool newGame);
  void vToFileRecord(uint8_t* record) const;
  int32_t iSetNumber(int32_t n);
  void vSetTableSize(int32_t n) { tableSize = n; }

 private:
  char name[14] = {};
  int32_t grade = 0;
  MCommanderHandle holder;
  int32_t number = 0;
  int32_t tableSize = 0;
};

extern MCourtRank gCourtRanks[250];

// The grade's name; empty outside 0..22.
const char* sCourtGradeName(int32_t grade);

// Number curves of court ranks and rewards.
// v / 9, at most 22.
int32_t iLevelOfValue(int32_t v);
// 0 for 0; otherwise v * v / 13 + 5 with the sign of v.
int32_t iMeritCurve(int32_t v);
// The smallest step whose merit reaches m, at most 23.
int32_t iInverseMeritCurve(int32_t m);
