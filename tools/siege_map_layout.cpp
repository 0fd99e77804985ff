#include "tools/siege_map_layout.h"

#include "tools/canvas.h"

namespace zmtools {

MSiegeMapLayout pSiegeMapLayout(int32_t kind) {
  // The draws come in the order the background has always been drawn in: the
  // river's place first (on even kinds), then the keep's offset from the middle.
  MRandom r(static_cast<uint32_t>(kind) + 2467);
  MSiegeMapLayout layout;
  if (kind % 2 == 0) layout.riverX = 40 + r.iBelow(120);
  layout.keepX = 400 + r.iBelow(80) - 40;
  layout.keepY = 260 + r.iBelow(40) - 20;
  layout.rings = 2 + kind % 3;
  return layout;
}

}  // namespace zmtools
