// The weather of the calendar: the summer storm that crosses the map from the
// south-west, the summer floods along the named rivers, and the winter snow of the
// northern regions that melts in March. Their marks live on the map's cells.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

constexpr int32_t kRiverCount = 36;
constexpr int32_t kStormSizes = 3;
constexpr int32_t kStormFrames = 4;

struct MRiver {
  const char* name;  // UTF-8
  int32_t chance;    // percent per point and summer month
  int32_t pointCount;
  MPoint points[17];
};

extern const MRiver gRivers[kRiverCount];
// The storm's pictures by size (strength - 3) and frame.
extern const int32_t gStormPictures[kStormSizes][kStormFrames];

// The storm's first cell for the draw r (0..112) of its start.
MPoint ptStormStart(int32_t r);
// One of the river table's points (never a point outside the map).
bool bPointOnRiver(MPoint point);
// Floods the river point and the low land within two cells; true when any cell
// became flooded. A point under flood control, shallows or a bridge floods nothing.
bool bFloodAroundPoint(MPoint point);
