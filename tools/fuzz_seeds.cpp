// zm_fuzz_seeds SAMPLE OUT: writes the seed corpus of every fuzz target into
// OUT/<target>/, from the files of a sample installation (SAMPLE, written by
// zm_sample) that each reader reads, and from inputs made here with the generator's
// own writers for what the installation has no file for, or none small enough: a
// small record pack, a small picture pack with a tagged picture, a small compressed
// pack, the window-frame and map-tile packs with their pictures cut small, windows of
// a map, messages that use every kind of command, single siege maps, and uninstall
// information with hostile lines. scripts/fuzz.sh starts each target from these, and
// the ordinary test run replays them (fuzz/CMakeLists.txt).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/message_compiler.h"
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

// Messages for the message target: a condition of each kind, a select, a goto
// that loops until the engine's limit stops it and gotos between the blocks, calls
// nested through both blocks and calls that recurse past the return stack, and
// half-width katakana with voiced and semi-voiced marks under each kana switch. The
// numbers are those the target runs.
constexpr const char* kMessageSeedCatalogue =
    "0: {if p0.female}姫{end}{if n2 > 1000 & p1.status == 1 | chance(50)}と{end}"
    "{if year >= 1560}後{end}{if related(p0, p1) | spouse(p2, p7)}縁{end}{p3.given}\n"
    "1: {goto 1}\n"
    "2: 行{goto 1001}\n"
    "3: a{call 4}b\n"
    "4: c{call 5}d\n"
    "5: {call 3}\n"
    "6: {katakana}ｶﾞｯｻﾝﾊﾟ{hiragana}ｶﾞｷﾞﾎﾟ{halfwidth}ｶﾞｯｻﾝﾊﾟ{colour c}色{select n1}甲{or}乙{or}丙\n"
    "7: [{call 1000}]{call 1002}{t1}{t0}\n"
    "999: {select random(3)}{goto 6}{or}{call 7}{or}{h1.capital}\n"
    "1000: {if c2.owner}{c2.name}{end}{call 6}{return}後\n"
    "1001: 戻{goto 2}\n"
    "1002: {call 1003}{n3 * n2 + 7 / 0 % 3}\n"
    "1003: {if kin(p0)}{call 1002}{end}{h0.head.given}{call 0}\n";

// The odd form of the message target's input: a first byte that says where block 0
// ends among the rest, block 0, block 1. Block 0 takes zeros at its end until the
// split byte can name its end exactly.
MBytes pMessageBlocksInput(const MBytes& block0, const MBytes& block1) {
  for (size_t pad = 0;; ++pad) {
    const size_t rest = 1 + block0.size() + pad + block1.size();
    for (size_t r = 0; r < 256; ++r) {
      if (r * rest / 256 != block0.size() + pad) continue;
      MBytes out = {1, static_cast<uint8_t>(r)};
      out.insert(out.end(), block0.begin(), block0.end());
      out.resize(out.size() + pad);
      out.insert(out.end(), block1.begin(), block1.end());
      return out;
    }
  }
}

bool bWriteMessageSeeds(const std::filesystem::path& folder, std::string& error) {
  zmtools::MMessageCatalogue catalogue;
  std::vector<MBytes> blocks;
  MBytes file;
  if (!zmtools::bParseCatalogue(kMessageSeedCatalogue, "fuzz seeds", catalogue, error) ||
      !zmtools::bBuildMessageBlocks(catalogue, blocks, error) || blocks.size() < 2 ||
      !zmtools::bBuildMessageData(catalogue, file, error)) {
    if (error.empty()) error = "the seed messages make fewer than two blocks";
    return false;
  }
  // The even form: a whole message file.
  file.insert(file.begin(), 0);
  return zmtools::bWriteFile(folder / "features.kdx", file, &error) &&
         zmtools::bWriteFile(folder / "features.blocks", pMessageBlocksInput(blocks[0], blocks[1]), &error) &&
         zmtools::bWriteFile(folder / "block1only.blocks", pMessageBlocksInput({}, blocks[1]), &error);
}

MBytes pReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return MBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every siege map of the installation's file on its own, and the first three
// together: small inputs that load quickly (the target walks at most four maps of
// an input).
bool bWriteSiegeMapSeeds(const std::filesystem::path& sample, const std::filesystem::path& folder,
                         std::string& error) {
  constexpr size_t kMapBytes = 642;
  const MBytes all = pReadFile(sample / "ATKDATA.KDX");
  const size_t maps = all.size() / kMapBytes;
  if (maps < 3) {
    error = "the sample's siege map file holds fewer than three maps";
    return false;
  }
  const auto cut = [&all](size_t first, size_t count) {
    return MBytes(all.begin() + static_cast<std::ptrdiff_t>(first * kMapBytes),
                  all.begin() + static_cast<std::ptrdiff_t>((first + count) * kMapBytes));
  };
  for (size_t n = 0; n < maps; ++n) {
    if (!zmtools::bWriteFile(folder / ("map" + std::to_string(n + 1) + ".kdx"), cut(n, 1), &error)) return false;
  }
  return zmtools::bWriteFile(folder / "maps1to3.kdx", cut(0, 3), &error);
}

// Uninstall information with every key, every kind of path and the lines that are
// refused: paths that lead out, a line too long, one with a NUL, one that is not
// code page 932, names with separators, a DIRDEPTH beyond 32 bits.
constexpr char kHostileUninstallInfo[] =
    "; comment\r\n[Uninstall]\r\nTITLE = Game\r\nmenugroup=VEXA\r\nMENUITEM=Game\r\n"
    "MENUITEM=..\\Escape\r\nAPPREGISTRY=Maker\\App\r\nAPPVERSION=1.0\r\nUNREGISTRY=Game\r\n"
    "DIRDEPTH=99999999999\r\nDIRECTORY=C:\\Save\\\r\nDIRECTORY=C:\\..\\..\\etc\r\nADDDIR=\\Data/\r\n"
    "ADDDIR=C:\\Second\r\nUNKNOWN=1\r\n[Files]\r\nC:\\KAODATA.KDX, 1024, 0\r\nMusic\\Track02.wav\r\n"
    "/etc/passwd\r\nC:\\a\\..\\..\\b\r\n.\\\r\n\x83\x51\x81\r\nC:\\nul\0byte\r\nC:\\\x8A\xBF.KDX\r\n"
    "C:\\kana\\\xB6\xDE\r\n";

bool bWriteUninstallSeeds(const std::filesystem::path& folder, std::string& error) {
  MBytes hostile(std::begin(kHostileUninstallInfo), std::end(kHostileUninstallInfo) - 1);
  MBytes longLine(300, 'x');
  longLine.insert(longLine.begin(), {'C', ':', '\\'});
  longLine.insert(longLine.end(), {'\r', '\n', 'C', ':', '\\', 'k', 'e', 'p', 't', '\n'});
  return zmtools::bWriteFile(folder / "hostile.inf", hostile, &error) &&
         zmtools::bWriteFile(folder / "longline.inf", longLine, &error);
}

// Copies the files of the installation that one target reads into its folder.
void vCopySample(const std::filesystem::path& sample, const std::filesystem::path& folder,
                 std::initializer_list<const char*> names) {
  for (const char* name : names) {
    std::filesystem::copy_file(sample / name, folder / name, std::filesystem::copy_options::overwrite_existing);
  }
}

bool bWriteCorpora(const std::filesystem::path& sample, const std::filesystem::path& out, std::string& error) {
  namespace fs = std::filesystem;
  const auto folder = [&out](const char* target) {
    const fs::path f = out / target;
    fs::create_directories(f);
    return f;
  };
  const fs::path pack = folder("pack_fuzz");
  vCopySample(sample, pack, {"GRPPAL.KDX", "MESSAGE.KDX", "KAMON.KDX"});
  const fs::path grpmgr = folder("grpmgr_fuzz");
  vCopySample(sample, grpmgr, {"GRPPAL.KDX", "KAMON.KDX"});
  const MBytes pictures = zmtools::pPackPictures(pSmallPictures());
  // The installation's frame and tile packs are large: cut-down packs of the same
  // shape read many times faster.
  const fs::path imagePack = folder("image_pack_fuzz");
  folder("format_fuzz");
  // The message target reads a whole message file after a first byte that is even.
  const fs::path message = folder("message_fuzz");
  MBytes messages = pReadFile(sample / "MESSAGE.KDX");
  messages.insert(messages.begin(), 0);
  // The saved game's reader starts from the five scenarios, so that the checker's
  // rules for the records in use see worlds that keep them.
  const fs::path save = folder("save_fuzz");
  vCopySample(sample, save, {"SNDATA01.KDX", "SNDATA02.KDX", "SNDATA03.KDX", "SNDATA04.KDX", "SNDATA05.KDX"});
  const fs::path siege = folder("siege_map_fuzz");
  const fs::path uninstall = folder("uninstall_fuzz");
  vCopySample(sample, uninstall, {"UNVEXA.INF"});
  return zmtools::bWriteFile(pack / "records.kdx", pBuildRecords(), &error) &&
         zmtools::bWriteFile(pack / "pictures.kdx", pictures, &error) &&
         zmtools::bWriteFile(pack / "compressed.kdx", pBuildCompressed(), &error) &&
         zmtools::bWriteFile(grpmgr / "pictures.kdx", pictures, &error) &&
         zmtools::bWriteFile(imagePack / "winframe.kdx", pBuildSmallImagePack(zmtools::pBuildWinFramePictures()),
                             &error) &&
         zmtools::bWriteFile(imagePack / "maptiles.kdx", pBuildSmallImagePack(zmtools::pBuildMapTilePictures()),
                             &error) &&
         bWriteMapWindows(folder("mapdata_fuzz"), error) &&
         zmtools::bWriteFile(message / "MESSAGE.KDX", messages, &error) && bWriteMessageSeeds(message, error) &&
         bWriteSiegeMapSeeds(sample, siege, error) && bWriteUninstallSeeds(uninstall, error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zm_fuzz_seeds SAMPLE OUT\n";
    return 2;
  }
  try {
    std::string error;
    if (!bWriteCorpora(argv[1], argv[2], error)) {
      std::cerr << "zm_fuzz_seeds: " << error << "\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "zm_fuzz_seeds: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
