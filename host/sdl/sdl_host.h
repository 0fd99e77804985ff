// The host for real play: an SDL2 window showing the game's 8-bit picture through
// its palette, scaled by a whole factor; SDL input, clock and message boxes; glyphs
// from FreeType; files under the installation folder; sound effects and disc music
// through SDL2_mixer; AVI movies decoded by FFmpeg into the window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/startup_error.h"

namespace host {

class GlyphRenderer;

class SdlHost : public Host {
 public:
  // Starts SDL video and the clock; files are looked up under `root`, glyphs come
  // from `glyphs` (the installed faces when null). Throws StartupError when there
  // is no graphical session or SDL cannot start; the text then says why, with
  // SDL's own words.
  explicit SdlHost(std::filesystem::path root = std::filesystem::current_path(),
                   std::shared_ptr<GlyphRenderer> glyphs = nullptr);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Throws StartupError naming the font packages when no Japanese face can be
  // had: without one every text of the game would be blank.
  void requireJapaneseText();

  // Where the key store, the Start menu's programs folder and the system-wide
  // locks live (defaultSystemFolder() unless set).
  void setSystemFolder(std::filesystem::path folder);

  // The factor from game pixels to screen pixels for the window the game sizes,
  // fixed when the host starts; the menu bar keeps it whatever the window's size. A
  // window the player resizes shows the picture below the bar at the largest whole
  // factor that fits, centred.
  int scale() const;
  // The picture as it is on the window now, in game pixels: w * h RGB triples, top
  // row first. False when there is no window or the renderer cannot read back.
  bool readPixels(std::vector<uint8_t>& rgb, int& w, int& h);
  // The whole window as it is shown now, menu bar and border included, in window
  // pixels; the same form.
  bool readWindow(std::vector<uint8_t>& rgb, int& w, int& h);

  DisplayInfo displayInfo() const override;
  void systemPalette(Rgb out[256]) const override;
  bool createMainWindow(const std::string& titleSjis) override;
  void destroyMainWindow() override;
  bool mainWindowExists() const override;
  void showMainWindow() override;
  bool workArea(int& right, int& bottom) const override;
  void screenSize(int& w, int& h) const override;
  int captionHeight() const override;
  int menuBarHeight() const override;
  void resizeWindow(int outerW, int outerH) override;
  void clientSize(int& w, int& h) const override;
  void windowRect(int& x, int& y, int& w, int& h) const override;
  void moveWindow(int x, int y) override;
  bool minimised() const override;
  void present(const uint8_t* topRow, int rowStep, int surfaceW, int surfaceH,
               const Rgb palette[256], int x, int y, int w, int h) override;
  void setCursor(Cursor cursor) override;
  bool pollEvent(Event& event) override;
  void setMenuBar(const MenuBar* bar) override;
  void showHelp(const std::string& fileSjis, HelpRequest request, int context) override;
  bool takeInstanceLock(const std::string& name) override;
  void setTextInputOpen(bool open) override;
  bool textInputOpen() const override;
  void textInputModes(int& conversion, int& sentence) const override;
  void setTextInputModes(int conversion, int sentence) override;
  std::string compositionText() const override;
  void setCompositionPosition(int x, int y) override;
  void setTextCaret(bool visible, int x, int y, int w, int h) override;
  bool takeCharEvent(int& character) override;
  void cursorPosition(int& x, int& y) const override;
  uint64_t milliseconds() override;
  void sleep(uint32_t ms) override;
  void waitForEvent(uint32_t maxMs) override;
  MessageBoxAnswer messageBox(const std::string& captionSjis, const std::string& textSjis, MessageBoxButtons buttons,
                              MessageBoxIcon icon = MessageBoxIcon::Default) override;
  void debugOutput(const std::string& textSjis) override;
  FontMetrics fontMetrics(Face face) const override;
  bool renderGlyph(Face face, const uint8_t* sjis, int length, GlyphCell& out) override;
  FileHandle openFile(const std::string& name, FileMode mode) override;
  bool closeFile(FileHandle file) override;
  int64_t readFile(FileHandle file, void* buffer, int64_t n) override;
  int64_t writeFile(FileHandle file, const void* buffer, int64_t n) override;
  int64_t seekFile(FileHandle file, int64_t distance, Seek method) override;
  bool deleteFile(const std::string& name) override;
  bool flushFile(FileHandle file) override;
  bool renameFile(const std::string& from, const std::string& to) override;
  LocalTime localTime() override;
  bool fileExists(const std::string& name) override;
  int currentDrive() override;
  uint64_t freeBytes(int drive) override;
  DriveType driveType(int drive) override;
  void* allocate(size_t bytes) override;
  void release(void* block) override;
  bool startSoundEffects() override;
  void stopSoundEffects() override;
  SoundHandle openSound(const std::string& name) override;
  void closeSound(SoundHandle sound) override;
  bool playSound(SoundHandle sound, bool loop) override;
  bool stopSound(SoundHandle sound, int fadeMs) override;
  bool soundPlaying(SoundHandle sound) override;
  bool setSoundVolume(SoundHandle sound, int volume) override;
  int soundVolume(SoundHandle sound) override;
  bool setSoundPan(SoundHandle sound, int pan) override;
  int soundPan(SoundHandle sound) override;
  bool startMusic() override;
  void stopMusic() override;
  bool musicDiscPresent() override;
  bool playTrack(int track, bool repeat) override;
  bool queueTrack(int track, bool repeat) override;
  void stopTrack(int fadeMs) override;
  bool pauseTrack() override;
  bool resumeTrack() override;
  bool trackPlaying() override;
  int currentTrack() override;
  bool openMovie(const std::string& name) override;
  void closeMovie() override;
  bool movieSize(int& w, int& h) override;
  void placeMovie(int x, int y, bool visible) override;
  void rewindMovie() override;
  bool playMovie() override;
  bool advanceMovie() override;
  bool instanceLockHeld(const std::string& name) override;
  bool takeSystemLock(const std::string& name) override;
  void releaseSystemLock(const std::string& name) override;
  bool programPath(std::string& path) override;
  bool programsFolder(std::string& path) override;
  void notifyShellChange(ShellChange change, const std::string& path) override;
  bool registryKeyExists(RegistryRoot root, const std::string& key) override;
  RegistryEnum registrySubkey(RegistryRoot root, const std::string& key, int index, std::string& name) override;
  bool deleteRegistryKey(RegistryRoot root, const std::string& key) override;
  void showProgressNotice(const std::string& captionSjis, const std::string& textSjis) override;
  void hideProgressNotice() override;

 private:
  struct Impl;  // keeps SDL's types out of this header
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
