// zm_fuzz_seeds FOLDER: writes the seed inputs of the fuzz targets that the sample
// installation has no file for, or none small enough, with the generator's own
// writers: a small record pack, a small picture pack with a tagged picture, a small
// compressed pack, the window-frame and map-tile packs with their pictures cut
// small, and windows of a map. The sample installation's files are the other seeds
// (scripts/fuzz.sh copies them).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/pack_writer.h"
#include "tools/sample_art.h"

namespace {

using zmtools::MBytes;
using zmtools::MPicture;

// The map's shape, as the game reads it (kept here as bytes: the generator stands
// below the game and does not include it).
constexpr int32_t kMapWidth = 176;
constexpr int32_t kMapHeight = 151;
constexpr int32_t kMapCells = kMapWidth * kMapHeight;

class MSeedRandom {
 public:
  uint32_t iBelow(uint32_t n) {
    state = state * 1103515245u + 12345u;
    return ((state >> 16) & 0x7FFF) % n;
  }

 private:
  uint32_t state = 20240601u;
};

// An island of plain, hills, marsh and mountains in a sea, with roads, castles,
// rivers, fields, ports, snow and regions: every kind of value the map's readers and
// the search meet in a real map. The map data file followed by the map-cell section.
MBytes pBuildMap() {
  MSeedRandom random;
  MBytes terrain(static_cast<size_t>(kMapCells));
  MBytes section(static_cast<size_t>(kMapCells) * 8);
  for (int32_t x = 0; x < kMapWidth; ++x) {
    for (int32_t y = 0; y < kMapHeight; ++y) {
      const int32_t i = x * kMapHeight + y;
      const int32_t du = 2 * x + (y & 1) - kMapWidth;
      const int32_t dy = 2 * (y - kMapHeight / 2);
      const bool land = du * du / 4 + dy * dy < 120 * 120;
      int32_t t = 0;   // sea
      int32_t f = -1;  // no feature
      uint32_t flags = 0;
      uint8_t castle = 0;
      if (land) {
        const uint32_t r = random.iBelow(100);
        t = r < 60 ? 4 : r < 72 ? 3 : r < 78 ? 5 : r < 84 ? 2 : r < 88 ? 6 : 18 + static_cast<int32_t>(r % 11);
        const uint32_t g = random.iBelow(100);
        if (g < 15)
          f = 0;  // field
        else if (g < 22)
          f = 1 + static_cast<int32_t>(g % 3);  // paddies
        else if (g < 30)
          f = 15 + static_cast<int32_t>(random.iBelow(56));  // rivers
        else if (g < 32)
          f = 4;  // town
        if (random.iBelow(200) == 0) {
          t = 31;  // main castle
          castle = static_cast<uint8_t>(1 + random.iBelow(64));
        }
        if (random.iBelow(8) == 0) flags |= 0x0800;          // snow
        flags |= (1 + static_cast<uint32_t>(x) / 30) << 12;  // region
      } else if (random.iBelow(40) == 0) {
        f = 7;  // port
      }
      terrain[static_cast<size_t>(i)] = static_cast<uint8_t>(t);
      uint8_t* p = &section[static_cast<size_t>(i) * 8];
      p[0] = static_cast<uint8_t>(flags & 0xFF);
      p[1] = static_cast<uint8_t>(flags >> 8);
      p[2] = static_cast<uint8_t>(f & 0xFF);
      p[3] = static_cast<uint8_t>((f >> 8) & 0xFF);
      p[4] = castle;
      p[6] = static_cast<uint8_t>(random.iBelow(8));
    }
  }
  terrain.insert(terrain.end(), section.begin(), section.end());
  return terrain;
}

// The input of the map's fuzz target: a window of `cells` cells of the map from
// `first` on, as the first cell's number (16 bits, little-endian) and per cell its
// terrain byte and its 8 section bytes.
MBytes pBuildMapWindow(const MBytes& map, int32_t first, int32_t cells) {
  MBytes out = {static_cast<uint8_t>(first & 0xFF), static_cast<uint8_t>(first >> 8)};
  for (int32_t k = 0; k < cells; ++k) {
    const size_t cell = static_cast<size_t>((first + k) % kMapCells);
    out.push_back(map[cell]);
    const auto record = map.begin() + static_cast<std::ptrdiff_t>(kMapCells + cell * 8);
    out.insert(out.end(), record, record + 8);
  }
  return out;
}

MBytes pBuildRecords() {
  std::vector<MBytes> entries;
  for (int32_t k = 0; k < 6; ++k) {
    MBytes e(static_cast<size_t>(k * 37 + 3));
    for (size_t j = 0; j < e.size(); ++j) e[j] = static_cast<uint8_t>(j * 7 + static_cast<size_t>(k));
    entries.push_back(e);
  }
  return zmtools::pPackRecords(entries);
}

// A few of the sample's pictures, one of them tagged.
std::vector<MPicture> pSmallPictures() {
  std::vector<MPicture> pictures;
  for (const int32_t n : {819, 820, 2615, 2616}) pictures.push_back(zmtools::pBuildPictureNumber(n));
  pictures[1].tagged = true;
  return pictures;
}

// The sample's pictures cut to at most 4 x 4 pixels: a pack of the image packs'
// shape (every entry raw pixels) small enough to be read thousands of times a
// second.
MBytes pBuildSmallImagePack(std::vector<MPicture> pictures) {
  for (MPicture& p : pictures) {
    const int32_t w = std::min(p.width, 4);
    const int32_t h = std::min(p.height, 4);
    MPicture cut(w, h);
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        cut.pixels[static_cast<size_t>(y * w + x)] = p.pixels[static_cast<size_t>(y * p.width + x)];
      }
    }
    p = cut;
  }
  return zmtools::pPackPictures(pictures);
}

MBytes pBuildCompressed() {
  std::vector<MBytes> entries;
  for (const MPicture& p : pSmallPictures()) {
    MBytes e = {'*',
                '8',
                static_cast<uint8_t>(p.width & 0xFF),
                static_cast<uint8_t>(p.width >> 8),
                static_cast<uint8_t>(p.height & 0xFF),
                static_cast<uint8_t>(p.height >> 8)};
    e.insert(e.end(), p.pixels.begin(), p.pixels.end());
    entries.push_back(e);
  }
  return zmtools::pPackCompressed(entries);
}

// Windows of four columns each across the island: coast, plain, castles, rivers.
bool bWriteMapWindows(const std::filesystem::path& folder, std::string& error) {
  const MBytes map = pBuildMap();
  for (const int32_t column : {30, 55, 88, 120, 145}) {
    const std::string name = "map" + std::to_string(column) + ".bin";
    if (!zmtools::bWriteFile(folder / name, pBuildMapWindow(map, column * kMapHeight, 4 * kMapHeight), &error)) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: zm_fuzz_seeds FOLDER\n";
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::string error;
    const bool ok =
        zmtools::bWriteFile(folder / "records.kdx", pBuildRecords(), &error) &&
        zmtools::bWriteFile(folder / "pictures.kdx", zmtools::pPackPictures(pSmallPictures()), &error) &&
        zmtools::bWriteFile(folder / "compressed.kdx", pBuildCompressed(), &error) &&
        zmtools::bWriteFile(folder / "winframe.kdx", pBuildSmallImagePack(zmtools::pBuildWinFramePictures()), &error) &&
        zmtools::bWriteFile(folder / "maptiles.kdx", pBuildSmallImagePack(zmtools::pBuildMapTilePictures()), &error) &&
        bWriteMapWindows(folder, error);
    if (!ok) {
      std::cerr << "zm_fuzz_seeds: " << error << "\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "zm_fuzz_seeds: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
