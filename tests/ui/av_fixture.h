// The base of the sound, music and movie tests: a scripted host with a 768 x 512
// main window and screen surface, the sound manager and its libraries back at
// their start state, and writers for the files the manager plays: WAV files of a
// chosen length (8-bit mono at 1000 samples a second, so one byte a millisecond),
// disc tracks and AVI headers (the scripted host reads no further than the header).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/scripted/scripted_media.h"
#include "platform/surface.h"
#include "tests/support/engine_test.h"
#include "ui/avmgr.h"
#include "ui/movie.h"

namespace zmtest {

class AvTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    vResetAvMgrForTest();
    ASSERT_TRUE(sh().createMainWindow("test"));
    sh().resizeWindow(768 + 2 * host::ScriptedHost::kFrame,
                      512 + 2 * host::ScriptedHost::kFrame + 38);
    ASSERT_EQ(iRegisterWindow(1, 768, 512, true), 0);
    ASSERT_EQ(iCreateSurfaces(), 0);
  }

  void TearDown() override {
    vResetAvMgrForTest();
    EngineTest::TearDown();
  }

  host::ScriptedMedia& media() { return sh().media(); }

  // Writes a file of the installation folder; `\` separates folders as the game writes.
  void vWrite(std::string name, const std::vector<uint8_t>& bytes) {
    for (char& c : name) {
      if (c == '\\') c = '/';
    }
    const std::filesystem::path file = sh().root() / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << name;
  }

  static void vPut32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }

  // A WAV file that plays for `ms` milliseconds.
  static std::vector<uint8_t> wav(uint32_t ms) {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    vPut32(out, 36 + ms);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0});
    vPut32(out, 1000);  // samples a second
    vPut32(out, 1000);  // bytes a second
    out.insert(out.end(), {1, 0, 8, 0, 'd', 'a', 't', 'a'});
    vPut32(out, ms);
    out.insert(out.end(), ms, 0x80);
    return out;
  }

  void vWriteEffect(int32_t e, uint32_t ms) { vWrite(sSoundFileName(e), wav(ms)); }

  void vWriteTrack(int track, uint32_t ms) {
    char name[32];
    std::snprintf(name, sizeof name, "Music\\Track%02d.wav", track);
    vWrite(name, wav(ms));
  }

  // Every track the 19 pieces of music use, each lasting `ms`.
  void vWriteDisc(uint32_t ms = 60000) {
    for (int32_t n = 0; n < kMusicCount; ++n) {
      uint8_t entry[kMusicEntryBytes];
      bMusicTrack(n, entry);
      vWriteTrack(entry[0], ms);
    }
  }

  // The header of an AVI movie of w x h pixels lasting `ms` (at 10 frames a second).
  static std::vector<uint8_t> avi(uint32_t ms, uint32_t w = 320, uint32_t h = 240) {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    vPut32(out, 4 + 12 + 8 + 56);
    out.insert(out.end(), {'A', 'V', 'I', ' ', 'L', 'I', 'S', 'T'});
    vPut32(out, 4 + 8 + 56);
    out.insert(out.end(), {'h', 'd', 'r', 'l', 'a', 'v', 'i', 'h'});
    vPut32(out, 56);
    const uint32_t fields[14] = {100000, 0, 0, 0, ms / 100, 0, 1, 0, w, h, 0, 0, 0, 0};
    for (uint32_t f : fields) vPut32(out, f);
    return out;
  }

  // The manager started as the game starts it: everything on, the disc opened.
  void vStartManager() {
    ASSERT_TRUE(gAvMgr.bInit(0, 0, 0));
    ASSERT_TRUE(gAvMgr.bOpenCdAudio());
    media().clearLog();
  }

  // The log lines that start with `prefix`, in order.
  std::vector<std::string> lines(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : media().log()) {
      if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    }
    return out;
  }
};

}  // namespace zmtest
