// The siege maps of the sample installation, "ATKDATA.KDX": 65 maps, each fitted to
// the background its castles fight on. Map n serves castle n, whose siege map kind
// is 0 in every sample scenario, so maps 1 to 64 fit background 2467; map 65 serves
// every castle of the shared kind 11 and fits background 2478.
//
// Each map has its keep on the keep building, one walled zone inside each ring
// (zone 1 next to the keep) with a post, corner cells and a gate on its ring and
// wall sections along it, the open ground outside the moat as the next zone, 22
// posts with the deployment ranks 0 to 21, and 25 spots on the open ground clear of
// the siege window's two panels. The wall sections need castles of varying scales,
// so that small castles lack some.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pack_writer.h"

namespace zmtools {

constexpr int32_t kSampleSiegeMaps = 65;

// The background kind map n is fitted to.
int32_t iSampleSiegeMapKind(int32_t map);

// The whole file.
MBytes pBuildSiegeMapData();

// The rules above that the map now loaded into the siege state breaks, measured
// against background 2467 + kind; empty when it keeps them all.
std::vector<std::string> sBrokenSiegeMapRules(int32_t kind);

}  // namespace zmtools
