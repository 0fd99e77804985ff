// The pictures of the sample installation, drawn procedurally at the sizes the
// game's drawing code places them at, so that a screen built from them is legible:
// frames look like frames, buttons carry their labels, portraits differ.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/pack_writer.h"

namespace zmtools {

constexpr int32_t kWinFrameEntries = 412;
constexpr int32_t kMapTileEntries = 641;

// WINFRAME.KDX: frame pieces, title plates, buttons, labels, gauges, markers.
std::vector<MPicture> pBuildWinFramePictures();
// MAPGRP01.KDX: feature marks, castles, tints, unit figures, banners.
std::vector<MPicture> pBuildMapTilePictures();
// The entries of the picture pack that holds picture numbers first .. first +
// count - 1 (one of the twelve packs of the numbering), in entry order.
std::vector<MPicture> pBuildPicturePack(int32_t firstNumber, int32_t count);
// One picture by its number 0..2656 (what pBuildPicturePack puts at its place).
MPicture pBuildPictureNumber(int32_t number);

// GAIJI.KDX: eight 16 x 16 one-bit glyphs, 32 bytes each.
MBytes pBuildGaijiFile();

// Which portraits show women (the spare princess records take 716..731).
bool bPortraitIsFemale(int32_t portrait);

}  // namespace zmtools
