// What the fuzz targets share: one scripted host for the whole run (started by the
// first input, never again), a screen for the targets that draw, and the input
// written as a file of the installation folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host/scripted/scripted_host.h"
#include "platform/draw_context.h"
#include "platform/surface.h"

namespace zmfuzz {

inline host::ScriptedHost& rHost() {
  static host::ScriptedHost* installed = [] {
    host::install(std::make_unique<host::ScriptedHost>());
    return &host::scripted();
  }();
  return *installed;
}

// The host with a small screen of 256 colours: pictures are drawn and clipped as on
// the full screen, and showing a palette (which shows the whole screen) stays quick.
inline host::ScriptedHost& rScreenHost() {
  static host::ScriptedHost* ready = [] {
    host::ScriptedHost& sh = rHost();
    sh.createMainWindow("fuzz");
    iRegisterWindow(1, 160, 120, true);
    iCreateSurfaces();
    gDrawContext.vReset();
    return &sh;
  }();
  return *ready;
}

// The file is made anew rather than cut short: a file system may write a file cut
// short and written again through to the disk when it is closed, which costs far
// more than the input's run.
inline void vWriteFile(const std::string& name, const uint8_t* data, size_t size) {
  std::error_code ignored;
  std::filesystem::remove(rHost().root() / name, ignored);
  std::ofstream out(rHost().root() / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Makes `alias` name the same file as `name`, so that one write serves two readers.
inline void vAliasFile(const std::string& alias, const std::string& name) {
  std::error_code ignored;
  std::filesystem::remove(rHost().root() / alias, ignored);
  std::filesystem::create_symlink(name, rHost().root() / alias, ignored);
}

inline void vCheck(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace zmfuzz
