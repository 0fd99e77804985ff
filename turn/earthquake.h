// The earthquake: a centre drawn by region weight, damage to every cell within
// twice the magnitude by its distance from the centre, the map shaken, the players
// told.
#pragma once

#include <cstdint>

#include "map/cell_list.h"
#include "platform/geometry.h"

constexpr int32_t kQuakeRegionWeightTotal = 29;
extern const int32_t gQuakeRegionWeights[12];

// The quake's cell list, which also keeps its centre.
class MEarthquake : public MList {
 public:
  MEarthquake();
  // Draws the centre, damages, shows and shakes; the centre, or (-1, -1) when no
  // cell of the drawn region could be found.
  MPoint vEarthquake(int32_t magnitude);
  // The weighted draw of the centre; (-1, -1) when the drawn region has no cell.
  MPoint iDrawQuakeCentre();
  // Damages every cell within 2 x magnitude of the centre by its class.
  void vCollectCellsInRadius(MPoint centre, int32_t magnitude);
  // Clears the quake marks and the centre's flash and redraws the map.
  void vRedrawWholeMap();

  MPoint centre{-1, -1};
};

// The class of a cell at distance d from the centre of a quake of magnitude m.
int32_t iQuakeClass(int32_t magnitude, int32_t distance);
// The damage of one cell by its class 1..6.
void vQuakeDamageCell(MPoint cell, int32_t quakeClass);
// Whether the month brings a quake: the same answer all through the month.
bool bQuakeThisMonth(int32_t year, int32_t month);
// The magnitude of the draw r (0..9).
int32_t iQuakeMagnitude(int32_t r);
