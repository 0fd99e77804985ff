/*
 * Stores a search result with the mark layer's serial, the unit's address and its cell, and
 * returns it only while all three still match, otherwise leaving `answer` untouched.
 */
#include "units/reach_reuse.h"

#include "map/mark_layer.h"
#include "units/unit.h"

int32_t gCheckReachReuse = kKeptAnswerChecksByDefault;

void MReachNote::vNote(const MUnit& unit, bool answer) {
  held = unit.bIsValid();
  result = answer;
  serial = gMarkLayer.uSerial();
  who = &unit;
  at = unit.ptPosition();
}

bool MReachNote::bHolds(const MUnit& unit, bool& answer) const {
  if (!held || serial != gMarkLayer.uSerial() || !unit.bIsValid()) return false;
  if (who != &unit || at != unit.ptPosition()) return false;
  answer = result;
  return true;
}
