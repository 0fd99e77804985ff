// The marks of a unit's month reach search, kept for the walk that follows at once.
// An attacker's month asks for the same search twice in a row: where the unit can
// get to this month from its cell (its own budget, the map's reach marks left
// alone), once to choose the cell behind its enemy and once to walk. Nothing
// between the two changes the world, so the walk may use the marks the choice left.
//
// What invalidates a note: any later search or other change of the mark layer (its
// serial moves on), and the unit being elsewhere than where it searched. A note is
// a value handed from the choice to the walk and never stored, so nothing done
// after the walk can find it.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/kept_answer_checks.h"

class MUnit;

// While on, a walk that may use a note runs the search again and stops the program
// when the layer differs from what the note kept.
extern int32_t gCheckReachReuse;

class MReachNote {
 public:
  // Right after the unit's reach search returned `answer`.
  void vNote(const MUnit& unit, bool answer);
  // True when the layer still holds the noted search of this unit from its cell;
  // `answer` is then what that search returned.
  bool bHolds(const MUnit& unit, bool& answer) const;

 private:
  bool held = false;
  bool result = false;
  uint32_t serial = 0;
  const MUnit* who = nullptr;
  MPoint at;
};
