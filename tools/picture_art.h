// The drawers of the picture packs, one per kind of picture; pBuildPictureNumber
// (sample_art.h) picks among them by picture number.
#pragma once

#include <cstdint>

#include "tools/pack_writer.h"
#include "tools/sample_art.h"

namespace zmtools {

MPicture pPortraitPicture(int32_t n);     // 64 x 80
MPicture pCrestPicture(int32_t n);        // 23 x 16
MPicture pTreasurePicture(int32_t kind);  // 64 x 64

MPicture pFieldBattlePicture(int32_t number);  // HEXMAP and HEXMARK
MPicture pTroopSprite(int32_t number);         // HEXUNIT
MPicture pOverviewPicture(int32_t number);     // MSMAP
MPicture pSiegePicture(int32_t number);        // ATKMAP and ATKGRP
MPicture pScenePicture(int32_t number);        // GaikouCG, Logo and EvtStill

// A numbered stand-in for pictures no screen of the game draws.
MPicture pNumberedPicture(int32_t number, int32_t w, int32_t h);

}  // namespace zmtools
