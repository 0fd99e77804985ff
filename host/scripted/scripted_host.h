// The in-memory host for tests: a framebuffer and palette tests can read, a virtual
// clock that moves only when waited on or told, an input queue fed by the test,
// message boxes logged and answered by script, files in a folder of the test's
// choosing with fault injection, allocations that can be refused, and sound, music
// and movies logged with simulated lengths. The same script gives the same run
// every time.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"

namespace host {

class FileSystem;
class GlyphRenderer;
class KeyStore;
class ScriptedMedia;

struct MessageBoxRecord {
  std::string caption;  // Shift-JIS as the game gave it
  std::string text;
  MessageBoxButtons buttons = MessageBoxButtons::Ok;
  MessageBoxAnswer answer = MessageBoxAnswer::Ok;
  MessageBoxIcon icon = MessageBoxIcon::Default;
};

// What the uninstaller told the shell.
struct ShellChangeRecord {
  ShellChange change = ShellChange::ItemDeleted;
  std::string path;
};

// A progress notice shown (with its texts) or hidden.
struct ProgressNoticeRecord {
  bool shown = false;
  std::string caption;  // Shift-JIS
  std::string text;
};

class ScriptedHost : public Host {
 public:
  // Files live under `root` (created when missing). An empty root makes a fresh
  // temporary folder that is removed with the host.
  explicit ScriptedHost(std::filesystem::path root = {});
  ~ScriptedHost() override;

  // The window has a 4-pixel sizing frame on every side and a caption and a menu bar
  // above the client area: outer size = client + (8, 8 + caption + menu bar).
  static constexpr int kFrame = 4;

  // --- What tests drive -------------------------------------------------------------
  void queueEvent(const Event& event);
  void queueKey(int virtualKey);             // a key-down event
  void queueChar(uint8_t character);         // one character byte
  void queueText(const std::string& sjis);   // every byte as a character event
  void queueMouseMove(int x, int y);
  void queueMouseDown(int x, int y, bool right = false);
  void queueMouseUp(int x, int y, bool right = false);
  // Move, down, and an up that is held back until a tick has passed after the down
  // was taken: the game reads the mouse by polling, and a release that arrived in
  // the same breath as the press would hide the press from it.
  void queueClick(int x, int y, bool right = false);
  // Queues an event that is held back until `holdMs` of the clock have passed since
  // the event before it was taken.
  void queueEventAfter(const Event& event, uint32_t holdMs);
  void queueClose();
  size_t pendingEvents() const { return events_.size(); }
  // Moves the virtual clock; sleeping moves it too.
  void advance(uint64_t ms);
  // Answers for the next system message boxes, oldest first; when none is queued
  // a box answers OK, or Yes for a yes/no box.
  void queueMessageBoxAnswer(MessageBoxAnswer answer);
  // The input method's composition (kept only while it is open), and committed
  // text: the composition ends and the text is queued as character events.
  void setComposition(const std::string& sjis);
  void commitText(const std::string& sjis);
  // Runs when the event queue is found empty by a poll, so a test can feed input at
  // the moment the program waits for it.
  void setIdleHook(std::function<void()> hook) { idleHook_ = std::move(hook); }
  const std::function<void()>& idleHook() const { return idleHook_; }

  // Fault injection. Counts are of successful calls still allowed; -1 = unlimited.
  void failOpenAfter(int count) { openBudget_ = count; }
  void failReadAfter(int count) { readBudget_ = count; }
  void failWriteAfter(int count) { writeBudget_ = count; }
  // A full disk: writes take bytes until `bytes` more have been written, then the
  // write that would pass the limit stores what still fits and reports it, and
  // every later one fails (-1: no limit).
  void setDiskRoomForWrites(int64_t bytes) { writeRoom_ = bytes; }
  void failFlushAfter(int count) { flushBudget_ = count; }
  void failRenameAfter(int count) { renameBudget_ = count; }
  // What localTime() answers.
  void setLocalTime(const LocalTime& time) { localTime_ = time; }
  void failAllocationsAfter(int count) { allocBudget_ = count; }
  // The next main window cannot be made.
  void failNextWindow() { failNextWindow_ = true; }
  void setFreeBytes(uint64_t bytes) { freeBytes_ = bytes; }
  void setDriveTypes(std::vector<DriveType> types) { driveTypes_ = std::move(types); }
  void setDisplayInfo(const DisplayInfo& info) { display_ = info; }
  void setWorkArea(int right, int bottom) { workRight_ = right; workBottom_ = bottom; }
  void setScreenSize(int w, int h) { screenW_ = w; screenH_ = h; }
  // Makes workArea() report that the work area cannot be read.
  void setWorkAreaReadable(bool readable) { workAreaReadable_ = readable; }

  // --- What tests read ------------------------------------------------------------
  // The menu bar the game shows now (null when none), an item of it by command id,
  // and a click on an item: false (and nothing queued) when the item is missing or
  // greyed, or the entry it stands under is greyed.
  const MenuBar* menuBar() const { return hasMenu_ ? &menu_ : nullptr; }
  const MenuItem* findMenuItem(int id) const;
  bool clickMenuItem(int id);
  struct HelpRecord {
    std::string file;
    HelpRequest request = HelpRequest::Contents;
    int context = 0;
  };
  const std::vector<HelpRecord>& helpRequests() const { return help_; }
  // Another copy of the program holds the instance lock.
  void setInstanceLockHeld(bool held) { lockHeld_ = held; }

  // The system's own places (scripted_system.cpp). The system folder holds the key
  // store and the programs folder; unless set, it is a temporary folder made on
  // first use and removed with the host.
  void setSystemFolder(const std::filesystem::path& folder);
  const std::filesystem::path& systemFolder();
  KeyStore& keyStore();
  // Another program holds every system-wide lock.
  void setSystemLockHeld(bool held) { systemLockHeld_ = held; }
  // What programPath() answers (the test program's own path unless set); empty
  // makes it fail.
  void setProgramPath(const std::string& path) { programPath_ = path; }
  const std::vector<ShellChangeRecord>& shellChanges() const { return shellChanges_; }
  const std::vector<ProgressNoticeRecord>& progressNotices() const { return notices_; }

  const std::vector<MessageBoxRecord>& messageBoxes() const { return boxes_; }
  const std::vector<std::string>& debugLines() const { return debug_; }
  // The window's picture as palette indices, w * h, top row first, and the colours
  // it was shown with.
  int frameWidth() const { return frameW_; }
  int frameHeight() const { return frameH_; }
  uint8_t framePixel(int x, int y) const;
  Rgb frameColour(int x, int y) const;
  const Rgb* framePalette() const { return framePalette_; }
  int presentCount() const { return presents_; }
  // Writes the window's picture as a PNG file (for looking at a failing test).
  bool savePng(const std::filesystem::path& file) const;
  const std::filesystem::path& root() const;
  Cursor cursor() const { return cursor_; }
  std::string title() const { return title_; }
  bool shown() const { return shown_; }
  // Files the game has open now (a test's check for leaked handles).
  size_t openFileCount() const;
  // The text caret and the composition window's place as the game last set them.
  struct TextCaret {
    bool visible = false;
    int x = 0, y = 0, w = 0, h = 0;
  };
  const TextCaret& textCaret() const { return ime_.caret; }
  int compositionX() const { return ime_.compositionX; }
  int compositionY() const { return ime_.compositionY; }
  // Sound, music and movies: their log, state and controls (scripted_media.h).
  ScriptedMedia& media();

  // --- Host -------------------------------------------------------------------
  DisplayInfo displayInfo() const override { return display_; }
  void systemPalette(Rgb out[256]) const override;
  bool createMainWindow(const std::string& titleSjis) override;
  void destroyMainWindow() override;
  bool mainWindowExists() const override { return windowExists_; }
  void showMainWindow() override { shown_ = true; }
  bool workArea(int& right, int& bottom) const override;
  void screenSize(int& w, int& h) const override;
  int captionHeight() const override { return 19; }
  int menuBarHeight() const override { return 19; }
  void resizeWindow(int outerW, int outerH) override;
  void clientSize(int& w, int& h) const override;
  void windowRect(int& x, int& y, int& w, int& h) const override;
  void moveWindow(int x, int y) override;
  bool minimised() const override { return minimised_; }
  void present(const uint8_t* topRow, int rowStep, int surfaceW, int surfaceH,
               const Rgb palette[256], int x, int y, int w, int h) override;
  void setCursor(Cursor cursor) override { cursor_ = cursor; }
  bool pollEvent(Event& event) override;
  void setMenuBar(const MenuBar* bar) override;
  void showHelp(const std::string& fileSjis, HelpRequest request, int context) override;
  bool takeInstanceLock(const std::string& name) override;
  void cursorPosition(int& x, int& y) const override;
  uint64_t milliseconds() override { return clock_; }
  void sleep(uint32_t ms) override;
  uint64_t waitForEventQuietly(uint32_t maxMs) override;
  MessageBoxAnswer messageBox(const std::string& captionSjis, const std::string& textSjis, MessageBoxButtons buttons,
                              MessageBoxIcon icon = MessageBoxIcon::Default) override;
  void debugOutput(const std::string& textSjis) override { debug_.push_back(textSjis); }
  FontMetrics fontMetrics(Face face) const override;
  bool renderGlyph(Face face, const uint8_t* sjis, int length, GlyphCell& out) override;
  FileHandle openFile(const std::string& name, FileMode mode) override;
  bool closeFile(FileHandle file) override;
  int64_t readFile(FileHandle file, void* buffer, int64_t n) override;
  int64_t writeFile(FileHandle file, const void* buffer, int64_t n) override;
  int64_t seekFile(FileHandle file, int64_t distance, Seek method) override;
  bool deleteFile(const std::string& name) override;
  bool fileExists(const std::string& name) override;
  bool flushFile(FileHandle file) override;
  bool renameFile(const std::string& from, const std::string& to) override;
  LocalTime localTime() override { return localTime_; }
  int currentDrive() override { return 3; }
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
  // Japanese text entry (scripted_text_input.cpp).
  void setTextInputOpen(bool open) override;
  bool textInputOpen() const override;
  void textInputModes(int& conversion, int& sentence) const override;
  void setTextInputModes(int conversion, int sentence) override;
  std::string compositionText() const override;
  void setCompositionPosition(int x, int y) override;
  void setTextCaret(bool visible, int x, int y, int w, int h) override;
  bool takeCharEvent(int& character) override;
  // The system's own places (scripted_system.cpp).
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
  MenuBar menu_;
  bool hasMenu_ = false;
  std::vector<HelpRecord> help_;
  bool lockHeld_ = false;
  struct QueuedEvent {
    Event event;
    uint32_t holdMs = 0;
  };
  std::deque<QueuedEvent> events_;
  uint64_t lastTaken_ = 0;  // clock when the last event was taken
  std::function<void()> idleHook_;
  std::deque<MessageBoxAnswer> answers_;
  std::vector<MessageBoxRecord> boxes_;
  std::vector<std::string> debug_;
  uint64_t clock_ = 0;
  int openBudget_ = -1, readBudget_ = -1, writeBudget_ = -1, allocBudget_ = -1;
  int flushBudget_ = -1, renameBudget_ = -1;
  int64_t writeRoom_ = -1;
  LocalTime localTime_{1996, 11, 22, 9, 5, 30};
  uint64_t freeBytes_ = 512ull * 1024 * 1024;
  std::vector<DriveType> driveTypes_;
  DisplayInfo display_;
  int workRight_ = 1024, workBottom_ = 768;
  bool workAreaReadable_ = true;
  bool inIdleHook_ = false;
  int screenW_ = 1024, screenH_ = 768;
  bool windowExists_ = false, shown_ = false, minimised_ = false;
  int winX_ = 0, winY_ = 0, winW_ = 0, winH_ = 0;
  int cursorX_ = 0, cursorY_ = 0;
  Cursor cursor_ = Cursor::Arrow;
  std::string title_;
  bool failNextWindow_ = false;
  int frameW_ = 0, frameH_ = 0;
  std::vector<uint8_t> frame_;
  Rgb framePalette_[256];
  int presents_ = 0;
  std::unique_ptr<FileSystem> files_;
  std::shared_ptr<GlyphRenderer> glyphs_;
  std::shared_ptr<ScriptedMedia> media_;  // made on first use (scripted_media.cpp)
  std::filesystem::path tempRoot_;
  std::filesystem::path systemFolder_;
  std::filesystem::path systemTemp_;  // made by the host, removed with it
  std::unique_ptr<KeyStore> keyStore_;
  bool systemLockHeld_ = false;
  std::string programPath_;
  std::vector<ShellChangeRecord> shellChanges_;
  std::vector<ProgressNoticeRecord> notices_;
  struct TextInputState {
    bool open = false;
    int conversion = 0, sentence = 0;
    std::string composition;
    int compositionX = -1, compositionY = -1;
    TextCaret caret;
  } ime_;
};

// The installed host as a ScriptedHost (tests only; aborts when another is installed).
ScriptedHost& scripted();

}  // namespace host
