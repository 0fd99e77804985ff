// One AVI movie decoded by FFmpeg and shown over the main window's picture, the way
// a video window sits over the game: its frames, converted to the window's pixel
// format, are timed by the clock from the moment play starts, and its sound goes to
// an audio device of its own (the game shuts its sound effects down around a movie).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

struct SDL_Renderer;

namespace host {

class AudioPresence;

class SdlMovie {
 public:
  // The movie's sound asks `presence` for a device (a movie of its own asks nobody
  // else).
  explicit SdlMovie(AudioPresence* presence = nullptr);
  ~SdlMovie();
  SdlMovie(const SdlMovie&) = delete;
  SdlMovie& operator=(const SdlMovie&) = delete;

  // Opens a file and decodes its first frame; false (and closed) when either fails.
  bool open(const std::filesystem::path& file);
  void close();
  bool isOpen() const;
  int width() const;
  int height() const;
  void place(int x, int y, bool visible);
  bool visible() const;
  void rewind();
  bool play(uint64_t nowMs);
  // Decodes up to the frame due at `nowMs`; true while the movie plays. `changed`
  // tells that the picture to show is new.
  bool advance(uint64_t nowMs, bool& changed);
  // The clock time at which advance has something new to do (UINT64_MAX when
  // nothing is due before the movie's sound has played out, or nothing plays).
  uint64_t nextFrameMs(uint64_t nowMs) const;
  // Draws the picture at its place; the renderer's logical size is the client size.
  void draw(SDL_Renderer* renderer);
  // Lets go of the texture before its renderer goes.
  void dropTexture();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
