// The static colours a 256-colour display keeps for itself.
#pragma once

#include "host/host.h"

namespace host {

// The twenty static colours of a palette display in entries 0-9 and 246-255;
// the entries between are black, as on a freshly reset system palette.
void standardSystemPalette(Rgb out[256]);

}  // namespace host
