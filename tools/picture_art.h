// The drawers of the picture packs, one per kind of picture; buildPictureNumber
// (sample_art.h) picks among them by picture number.
#pragma once

#include <cstdint>

#include "tools/pack_writer.h"
#include "tools/sample_art.h"

namespace zmtools {

MPicture portraitPicture(int32_t n);    // 64 x 80
MPicture crestPicture(int32_t n);       // 23 x 16
MPicture treasurePicture(int32_t kind); // 64 x 64

MPicture fieldBattlePicture(int32_t number);  // HEXMAP and HEXMARK
MPicture troopSprite(int32_t number);         // HEXUNIT
MPicture overviewPicture(int32_t number);     // MSMAP
MPicture siegePicture(int32_t number);        // ATKMAP and ATKGRP
MPicture scenePicture(int32_t number);        // GaikouCG, Logo and EvtStill

// A numbered stand-in for pictures no screen of the game draws.
MPicture numberedPicture(int32_t number, int32_t w, int32_t h);

}  // namespace zmtools
