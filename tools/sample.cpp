#include "tools/sample.h"

#include <cstdio>
#include <functional>
#include <future>
#include <system_error>
#include <utility>

#include "platform/file.h"
#include "tools/av_samples.h"
#include "tools/message_compiler.h"
#include "tools/pack_writer.h"
#include "tools/sample_art.h"
#include "tools/sample_map.h"
#include "tools/sample_palette.h"
#include "tools/sample_siege_maps.h"
#include "tools/sample_uninstall.h"
#include "tools/sample_world.h"
#include "ui/grpmgr.h"

namespace zmtools {

namespace {

// One file of the installation and how to build it.
struct MSampleFile {
  std::string name;
  std::function<MBytes()> build;
};

std::string sBareName(const char* gameName) { return pStripDrivePrefix(gameName); }

// The map tiles serve both their pack and the drawing of the main map picture.
const std::vector<MPicture>& pSampleMapTiles() {
  static const std::vector<MPicture> tiles = pBuildMapTilePictures();
  return tiles;
}

std::string sScenarioName(int32_t scenario) {
  char name[32];
  std::snprintf(name, sizeof name, "SNDATA%02d.KDX", scenario + 1);
  return name;
}

std::vector<MSampleFile> pSampleFiles() {
  std::vector<MSampleFile> files;
  files.push_back({sBareName(kPaletteFile), [] { return pBuildPalettePack(); }});
  files.push_back({"WINFRAME.KDX", [] { return pPackPictures(pBuildWinFramePictures()); }});
  files.push_back({"MAPGRP01.KDX", [] { return pPackPictures(pSampleMapTiles()); }});
  files.push_back({"MAPDATA.KDX", [] { return pBuildMapData(pSampleMap()); }});
  files.push_back({"Mainmap.kdx", [] { return pBuildMainMapPicture(pSampleMap(), pSampleMapTiles()); }});
  for (const MPicturePackInfo& pack : kPicturePacks) {
    files.push_back(
        {sBareName(pack.file), [pack] { return pPackPictures(pBuildPicturePack(pack.first, pack.count)); }});
  }
  files.push_back({"GAIJI.KDX", [] { return pBuildGaijiFile(); }});
  files.push_back({"ATKDATA.KDX", [] { return pBuildSiegeMapData(); }});
  return files;
}

}  // namespace

std::vector<std::string> sSampleFileNames() {
  std::vector<std::string> names;
  for (const MSampleFile& f : pSampleFiles()) names.push_back(f.name);
  for (int32_t s = 0; s < kSampleScenarioCount; ++s) names.push_back(sScenarioName(s));
  names.push_back("MESSAGE.KDX");
  return names;
}

bool bWriteSampleInstallation(const std::filesystem::path& folder, std::string& error) {
  std::error_code code;
  std::filesystem::create_directories(folder, code);
  if (code) {
    error = "cannot create " + folder.string() + ": " + code.message();
    return false;
  }
  // The files do not depend on each other; building them side by side keeps the
  // generator quick enough to run on every clean build.
  const std::vector<MSampleFile> files = pSampleFiles();
  std::vector<std::future<MBytes>> built;
  built.reserve(files.size());
  for (const MSampleFile& f : files) built.push_back(std::async(std::launch::async, f.build));
  bool ok = true;
  for (size_t i = 0; i < files.size(); ++i) {
    const MBytes bytes = built[i].get();
    std::string message;
    if (ok && !bWriteFile(folder / files[i].name, bytes, &message)) {
      error = message;
      ok = false;
    }
  }
  // The scenarios are built in the game's own tables, one after the other.
  if (ok && !bWriteSampleScenarios(folder, pSampleMap(), error)) ok = false;
  // The message data is compiled from the catalogue of the sources.
  if (ok && !bWriteMessageData(folder, error)) ok = false;
  // The sound effects, the disc's music tracks and the movies.
  if (ok && !bWriteAvSamples(folder, error)) ok = false;
  // Last, the uninstall information that names all of them.
  if (ok && !bWriteSampleUninstallInfo(folder, error)) ok = false;
  return ok;
}

}  // namespace zmtools
