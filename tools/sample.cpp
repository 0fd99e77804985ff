#include "tools/sample.h"

#include <functional>
#include <future>
#include <system_error>
#include <utility>

#include "platform/file.h"
#include "tools/av_samples.h"
#include "tools/message_compiler.h"
#include "tools/pack_writer.h"
#include "tools/sample_art.h"
#include "tools/sample_palette.h"
#include "ui/grpmgr.h"

namespace zmtools {

namespace {

// One file of the installation and how to build it.
struct MSampleFile {
  std::string name;
  std::function<Bytes()> build;
};

std::string sBareName(const char* gameName) { return pStripDrivePrefix(gameName); }

std::vector<MSampleFile> sampleFiles() {
  std::vector<MSampleFile> files;
  files.push_back({sBareName(kPaletteFile), [] { return buildPalettePack(); }});
  files.push_back({"WINFRAME.KDX", [] { return packPictures(buildWinFramePictures()); }});
  files.push_back({"MAPGRP01.KDX", [] { return packPictures(buildMapTilePictures()); }});
  for (const MPicturePackInfo& pack : kPicturePacks) {
    files.push_back({sBareName(pack.file),
                     [pack] { return packPictures(buildPicturePack(pack.first, pack.count)); }});
  }
  files.push_back({"GAIJI.KDX", [] { return buildGaijiFile(); }});
  return files;
}

}  // namespace

std::vector<std::string> sampleFileNames() {
  std::vector<std::string> names;
  for (const MSampleFile& f : sampleFiles()) names.push_back(f.name);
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
  const std::vector<MSampleFile> files = sampleFiles();
  std::vector<std::future<Bytes>> built;
  built.reserve(files.size());
  for (const MSampleFile& f : files) built.push_back(std::async(std::launch::async, f.build));
  bool ok = true;
  for (size_t i = 0; i < files.size(); ++i) {
    const Bytes bytes = built[i].get();
    std::string message;
    if (ok && !bWriteFile(folder / files[i].name, bytes, &message)) {
      error = message;
      ok = false;
    }
  }
  // The message data is compiled from the catalogue of the sources.
  if (ok && !bWriteMessageData(folder, error)) ok = false;
  // The sound effects, the disc's music tracks and the movies.
  if (ok && !bWriteAvSamples(folder, error)) ok = false;
  return ok;
}

}  // namespace zmtools
