// Sound effects, disc music and movies through the real libraries (SDL2_mixer and
// FFmpeg, without a display or a sound card), on the files the sample generator
// writes; and the lookup of media files that both hosts share.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/common/file_system.h"
#include "host/common/media_files.h"
#include "host/scripted/scripted_host.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_movie.h"
#include "tools/av_samples.h"

namespace {
namespace fs = std::filesystem;

void writeFile(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits (in real time) until `done` holds, at most `limit`.
template <typename Done>
bool waitFor(Done done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// One generated installation for the whole suite, in the folder of a scripted host
// (which removes it at the end).
class SdlMediaTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    folder_ = new host::ScriptedHost();
    std::string error;
    ASSERT_TRUE(zmtools::bWriteAvSamples(folder_->root(), error)) << error;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static fs::path root() { return folder_->root(); }

  static host::ScriptedHost* folder_;
};
host::ScriptedHost* SdlMediaTest::folder_ = nullptr;

TEST_F(SdlMediaTest, DecodesAGeneratedMovieIntoTheWindow) {
  host::SdlHost sdl(root());
  ASSERT_TRUE(sdl.createMainWindow("movie"));
  sdl.resizeWindow(768, 512);
  // The game's own picture behind the movie: all colour 7 (grey).
  std::vector<uint8_t> surface(768 * 512, 7);
  host::Rgb palette[256] = {};
  palette[7] = {128, 128, 128};
  sdl.present(surface.data(), 768, 768, 512, palette, 0, 0, 768, 512);

  ASSERT_TRUE(sdl.openMovie("movie\\OPENING.AVI"));
  int w = 0, h = 0;
  ASSERT_TRUE(sdl.movieSize(w, h));
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  const int x = (768 - w) / 2, y = (512 - h) / 2;
  sdl.placeMovie(x, y, true);
  sdl.rewindMovie();
  ASSERT_TRUE(sdl.playMovie());
  ASSERT_TRUE(sdl.advanceMovie());  // the first frame is due at once

  std::vector<uint8_t> rgb;
  int rw = 0, rh = 0;
  ASSERT_TRUE(sdl.readPixels(rgb, rw, rh));
  auto at = [&](int px, int py) { return &rgb[(static_cast<size_t>(py) * rw + px) * 3]; };
  // The top of the opening's first frame is its night sky, (20, 30, 90); the
  // compression may move each channel a little.
  const uint8_t* sky = at(x + w / 2, y + 2);
  EXPECT_NEAR(sky[0], 20, 16);
  EXPECT_NEAR(sky[1], 30, 16);
  EXPECT_NEAR(sky[2], 90, 16);
  // Outside the movie the game's picture stays.
  EXPECT_EQ(at(5, 5)[0], 128);
  EXPECT_EQ(at(x - 1, y + 10)[1], 128);

  // The movie (two seconds) plays to its end, and a hidden one leaves the game's
  // picture alone.
  EXPECT_TRUE(waitFor([&] { return !sdl.advanceMovie(); }, std::chrono::seconds(20)));
  sdl.placeMovie(x, y, false);
  ASSERT_TRUE(sdl.readPixels(rgb, rw, rh));
  EXPECT_EQ(at(x + w / 2, y + 2)[0], 128);

  // Played again from the start, it runs again.
  sdl.placeMovie(x, y, true);
  sdl.rewindMovie();
  ASSERT_TRUE(sdl.playMovie());
  EXPECT_TRUE(sdl.advanceMovie());
  sdl.closeMovie();
  EXPECT_FALSE(sdl.movieSize(w, h));
  EXPECT_FALSE(sdl.advanceMovie());
}

// An idle wait must end when the playing movie's next frame is due, as no event
// announces it; on the movie's own clock, without waiting in real time.
TEST_F(SdlMediaTest, AMovieTellsWhenItsNextFrameIsDue) {
  host::SdlMovie movie;
  ASSERT_TRUE(movie.open(root() / "Movie" / "Opening.avi"));
  EXPECT_EQ(movie.nextFrameMs(0), UINT64_MAX);  // standing: nothing is due
  constexpr uint64_t kStart = 100000;
  ASSERT_TRUE(movie.play(kStart));
  EXPECT_EQ(movie.nextFrameMs(kStart), kStart);  // the first frame at once
  bool changed = false;
  ASSERT_TRUE(movie.advance(kStart, changed));
  EXPECT_TRUE(changed);
  const uint64_t second = movie.nextFrameMs(kStart);
  EXPECT_GT(second, kStart);
  EXPECT_LE(second, kStart + 200);
  // Taken at its time, the frame after it is due later still.
  ASSERT_TRUE(movie.advance(second, changed));
  EXPECT_TRUE(changed);
  EXPECT_GT(movie.nextFrameMs(second), second);
  // Past the last frame (two seconds) nothing more is due; the sound may still play.
  movie.advance(kStart + 60000, changed);
  EXPECT_EQ(movie.nextFrameMs(kStart + 60000), UINT64_MAX);
}

TEST_F(SdlMediaTest, PlaysAGeneratedEffectToItsEndAndRefusesDamagedOnes) {
  host::SdlHost sdl(root());
  EXPECT_EQ(sdl.openSound("OK.wav"), host::kNoSound) << "nothing plays before the service starts";
  ASSERT_TRUE(sdl.startSoundEffects());
  const host::SoundHandle ok = sdl.openSound("ok.WAV");
  ASSERT_NE(ok, host::kNoSound);
  const host::SoundHandle again = sdl.openSound("OK.wav");
  ASSERT_NE(again, host::kNoSound);
  EXPECT_NE(again, ok);

  EXPECT_TRUE(sdl.setSoundVolume(ok, -600));
  EXPECT_TRUE(sdl.setSoundPan(ok, 12000));
  EXPECT_EQ(sdl.soundVolume(ok), -600);
  EXPECT_EQ(sdl.soundPan(ok), host::kFullPan);
  ASSERT_TRUE(sdl.playSound(ok, false));
  EXPECT_TRUE(sdl.soundPlaying(ok));
  EXPECT_TRUE(waitFor([&] { return !sdl.soundPlaying(ok); }, std::chrono::seconds(10)));

  // A looping sound plays until stopped.
  ASSERT_TRUE(sdl.playSound(again, true));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // longer than the effect
  EXPECT_TRUE(sdl.soundPlaying(again));
  EXPECT_TRUE(sdl.stopSound(again, 0));
  EXPECT_FALSE(sdl.soundPlaying(again));
  sdl.closeSound(ok);
  EXPECT_FALSE(sdl.playSound(ok, false));

  const std::vector<uint8_t> wav = readFile(root() / "OK.wav");
  ASSERT_GT(wav.size(), 100u);
  writeFile(root() / "bad" / "Garbage.wav", std::vector<uint8_t>(400, 0x5A));
  writeFile(root() / "bad" / "Short.wav", std::vector<uint8_t>(wav.begin(), wav.begin() + 30));
  writeFile(root() / "bad" / "Empty.wav", {});
  for (const char* name :
       {"bad\\Garbage.wav", "bad\\Short.wav", "bad\\Empty.wav", "Missing.wav", "..\\OK.wav"}) {
    EXPECT_EQ(sdl.openSound(name), host::kNoSound) << name;
  }
  sdl.stopSoundEffects();
  EXPECT_FALSE(sdl.soundPlaying(again));
}

TEST_F(SdlMediaTest, PlaysDiscTracksAndSkipsDamagedOnes) {
  host::SdlHost sdl(root());
  EXPECT_FALSE(sdl.playTrack(2, true));
  ASSERT_TRUE(sdl.startMusic());
  EXPECT_TRUE(sdl.musicDiscPresent());
  EXPECT_EQ(sdl.currentTrack(), -1);

  ASSERT_TRUE(sdl.playTrack(2, true));
  EXPECT_EQ(sdl.currentTrack(), 2);
  EXPECT_TRUE(sdl.trackPlaying());
  // A track that follows waits for the end of the present pass.
  ASSERT_TRUE(sdl.queueTrack(3, true));
  EXPECT_EQ(sdl.currentTrack(), 2);
  EXPECT_TRUE(sdl.pauseTrack());
  EXPECT_FALSE(sdl.trackPlaying());
  EXPECT_EQ(sdl.currentTrack(), 2);
  EXPECT_TRUE(sdl.resumeTrack());
  EXPECT_TRUE(sdl.trackPlaying());

  // A track without a file, or with a damaged one, does not start and leaves the
  // music as it was.
  writeFile(root() / "Music" / "Track40.wav", std::vector<uint8_t>(300, 0x33));
  writeFile(root() / "Music" / "Track41.ogg", {'O', 'g', 'g', 'S', 0, 1, 2, 3});
  EXPECT_FALSE(sdl.playTrack(21, true));
  EXPECT_FALSE(sdl.playTrack(40, true));
  EXPECT_FALSE(sdl.playTrack(41, true));
  EXPECT_FALSE(sdl.playTrack(0, true));
  EXPECT_EQ(sdl.currentTrack(), 2);

  sdl.stopTrack(0);
  EXPECT_EQ(sdl.currentTrack(), -1);
  EXPECT_FALSE(sdl.trackPlaying());
  fs::remove(root() / "Music" / "Track40.wav");
  fs::remove(root() / "Music" / "Track41.ogg");
  sdl.stopMusic();
}

TEST_F(SdlMediaTest, RefusesMoviesThatCannotBeDecoded) {
  host::SdlHost sdl(root());
  ASSERT_TRUE(sdl.createMainWindow("movie"));
  const std::vector<uint8_t> avi = readFile(root() / "Movie" / "Ending.avi");
  ASSERT_GT(avi.size(), 4096u);
  // The RIFF header intact, everything after it noise.
  std::vector<uint8_t> noisy(avi.begin(), avi.begin() + 256);
  uint32_t seed = 7;
  while (noisy.size() < avi.size()) {
    seed = seed * 1103515245u + 12345u;
    noisy.push_back(static_cast<uint8_t>(seed >> 16));
  }
  writeFile(root() / "bad" / "Noise.avi", noisy);
  writeFile(root() / "bad" / "Header.avi", std::vector<uint8_t>(avi.begin(), avi.begin() + 200));
  writeFile(root() / "bad" / "Text.avi", {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'v', 'i', 'e'});
  for (const char* name : {"bad\\Noise.avi", "bad\\Header.avi", "bad\\Text.avi", "Movie\\None.avi",
                           "E:\\Movie\\Ending.avi", "D:\\Movie\\Ending.avi"}) {
    EXPECT_FALSE(sdl.openMovie(name)) << name;
    EXPECT_FALSE(sdl.advanceMovie());
  }
  // A movie cut short plays what it has and ends.
  writeFile(root() / "bad" / "Cut.avi",
            std::vector<uint8_t>(avi.begin(), avi.begin() + avi.size() / 2));
  if (sdl.openMovie("bad\\Cut.avi")) {
    sdl.placeMovie(0, 0, true);
    sdl.rewindMovie();
    sdl.playMovie();
    EXPECT_TRUE(waitFor([&] { return !sdl.advanceMovie(); }, std::chrono::seconds(20)));
  }
}

// --- The lookup both hosts share -------------------------------------------------------

TEST(MediaFiles, FindsTracksMoviesOnTheDiscAndReadsHeaders) {
  host::ScriptedHost folder;
  const fs::path root = folder.root();
  host::FileSystem files(root);
  EXPECT_FALSE(host::discHasTracks(files));
  writeFile(root / "MUSIC" / "track07.FLAC", {'f', 'L', 'a', 'C'});
  writeFile(root / "MUSIC" / "Track07.wav", {});
  writeFile(root / "MUSIC" / "Track09.wav", {});
  writeFile(root / "MUSIC" / "Movie" / "Ending.avi", {1});
  writeFile(root / "Movie" / "Opening.avi", {2});
  EXPECT_TRUE(host::discHasTracks(files));

  // .ogg before .flac before .wav.
  ASSERT_TRUE(host::findTrackFile(files, 7));
  EXPECT_EQ(host::findTrackFile(files, 7)->filename(), "track07.FLAC");
  EXPECT_EQ(host::findTrackFile(files, 9)->filename(), "Track09.wav");
  for (int track : {0, 8, 100, -3}) EXPECT_FALSE(host::findTrackFile(files, track)) << track;

  EXPECT_EQ(host::resolveMediaName(files, "movie\\opening.avi")->filename(), "Opening.avi");
  EXPECT_EQ(host::resolveMediaName(files, "d:\\Movie\\Ending.avi")->filename(), "Ending.avi");
  EXPECT_EQ(host::resolveMediaName(files, "D:\\Movie\\Ending.avi")
                ->parent_path()
                .parent_path()
                .filename(),
            "MUSIC");
  for (const char* name : {"D:\\Movie\\Opening.avi", "C:\\Movie\\Opening.avi", "D:", "D:\\",
                           "D:\\..\\Movie\\Opening.avi", "A:\\Movie\\Ending.avi"}) {
    EXPECT_FALSE(host::resolveMediaName(files, name)) << name;
  }

  // A WAV header: length from its data; anything odd is refused.
  std::vector<uint8_t> wav = {'R', 'I', 'F',  'F',  0,   0,   0,    0,    'W',  'A', 'V',
                              'E', 'f', 'm',  't',  ' ', 16,  0,    0,    0,    1,   0,
                              1,   0,   0x22, 0x56, 0,   0,   0x44, 0xAC, 0,    0,   2,
                              0,   16,  0,    'd',  'a', 't', 'a',  0x44, 0xAC, 0,   0};
  wav.insert(wav.end(), 0xAC44, 0);
  writeFile(root / "One.wav", wav);
  auto info = host::readWavInfo(root / "One.wav");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->lengthMs(), 1000u);
  // The data chunk claims more than the file holds.
  writeFile(root / "Cut.wav", std::vector<uint8_t>(wav.begin(), wav.end() - 2));
  EXPECT_FALSE(host::readWavInfo(root / "Cut.wav"));
  wav[20] = 0x55;  // not PCM
  writeFile(root / "Odd.wav", wav);
  EXPECT_FALSE(host::readWavInfo(root / "Odd.wav"));
  EXPECT_FALSE(host::readAviInfo(root / "One.wav"));
}

}  // namespace
