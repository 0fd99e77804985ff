// The operating-system services the game needs, behind one interface.
//
// The game core never talks to SDL, FreeType, iconv or POSIX directly: the platform
// layer (and the few higher places that call the system) go through host::get().
// Two back-ends implement it: host/sdl for real play and host/scripted for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

// Virtual key codes as the system numbers them; the platform layer maps the few it
// cares about to its own BIOS-style key codes. Printable keys, Enter, Escape,
// Backspace and Tab arrive as character events instead.
enum VirtualKey : int {
  VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B,
  VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
  VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
  VK_INSERT = 0x2D, VK_DELETE = 0x2E,
  VK_F1 = 0x70, VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10,
  VK_F11, VK_F12,
};

enum class EventKind {
  None,
  KeyDown,        // code: VirtualKey
  Char,           // code: one byte of code page 932 (a double-byte character comes as two)
  MouseDown,      // code: 0 left, 1 right; x, y: client position
  MouseUp,        // code: 0 left, 1 right; x, y: client position
  MouseMove,      // x, y: client position
  Close,          // the user asked to close the main window
  Activate,       // the main window became active
  Deactivate,     // the main window became inactive
  Minimise,
  Restore,        // x, y: the client size (also sent when the player resized the window)
  Paint,          // the window contents were lost and must be shown again
  FocusGained,
  DisplayChange,
  MenuCommand,    // code: menu item id
  Quit,           // the main window is gone; code: exit code
};

struct Event {
  EventKind kind = EventKind::None;
  int code = 0;
  int x = 0;
  int y = 0;
};

enum class MessageBoxButtons { Ok, OkCancel, YesNo, RetryCancel };
// None: a yes/no box was closed without either button, or could not be shown at
// all; a question that nobody answered must not count as a Yes.
enum class MessageBoxAnswer { Ok, Cancel, Yes, No, Retry, None };
// The symbol beside the text; Default leaves it to the back-end.
enum class MessageBoxIcon { Default, Information, Warning, Error };
// The pointer shapes: the arrow, the busy cursor, the drag cursor, and the eight
// arrows of the map's scrolling edges.
enum class Cursor {
  Arrow,
  Wait,
  Drag,
  ScrollUp,
  ScrollDown,
  ScrollLeft,
  ScrollRight,
  ScrollUpLeft,
  ScrollUpRight,
  ScrollDownLeft,
  ScrollDownRight,
};
constexpr int kCursorCount = 11;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// What the display reports about itself. A palette device of 8 bits with 20 static
// colours is what the game was made for; both back-ends report exactly that.
struct DisplayInfo {
  int bitsPerPixel = 8;
  bool paletteDevice = true;
  int systemColourCount = 20;
  bool win95Family = true;
  int driverVersion = 0x0300;  // major in the high byte
};

// The two Japanese faces the game asks for by name.
enum class Face { Mincho, Gothic };

struct FontMetrics {
  int height = 16;
  int ascent = 14;
  int descent = 2;
  int externalLeading = 0;
};

// A rendered glyph cell: 32 x 16 one-bit pixels, 4 bytes a row, bit 7 of the first
// byte leftmost, set bits are ink.
struct GlyphCell {
  uint8_t rows[16][4] = {};
};

enum class FileMode { Read, Write, ReadWrite, Create };
using FileHandle = int;
constexpr FileHandle kInvalidFile = -1;

enum class Seek { Begin, Current, End };

// Drive types as the game understands them.
struct LocalTime {
  int year = 0, month = 1, day = 1;  // month 1..12, day 1..31
  int hour = 0, minute = 0, second = 0;
};

enum class DriveType { Removable, Fixed, CdRom, RamDisk, Unknown, NoRoot, Remote };

// One opened sound effect; 0 is none.
using SoundHandle = int;
constexpr SoundHandle kNoSound = 0;

// The game disc stands in as a folder of the installation: its audio tracks are the
// files "Music\TrackNN" (NN the track number, two digits, .ogg, .flac or .wav tried
// in that order), and its own folders (the movies) are reached by names that start
// with its drive letter, "D:\Movie\...", which lead into the same folder.
constexpr const char* kDiscFolder = "Music";
constexpr char kDiscDriveLetter = 'D';

// Sound volume in hundredths of a decibel, 0 (full) down to -10000 (silent); pan
// from -10000 (left only) through 0 (centre) to 10000 (right only).
constexpr int kSilentVolume = -10000;
constexpr int kFullPan = 10000;

// The main window's menu bar: top-level entries that are popups or plain items,
// popups holding items, separators and nested popups. "&" in a text marks the
// letter that Alt (or the letter alone inside an open popup) chooses.
struct MenuItem {
  enum class Kind { Command, Separator, Popup };
  Kind kind = Kind::Command;
  int id = 0;
  std::string textSjis;
  bool enabled = true;
  bool checked = false;
  std::vector<MenuItem> items;  // a popup's contents
};

struct MenuBar {
  std::vector<MenuItem> entries;
};

// The lock file of the game that only one running copy holds, in its installation
// folder. The uninstaller looks at it to know that the game runs there.
constexpr const char* kInstanceLockName = "KORIDAN.LCK";

// The two halves of the key store that the uninstaller cleans up.
enum class RegistryRoot { LocalMachine, CurrentUser };
// What asking for a key's sub-key by number gives.
enum class RegistryEnum { Found, NoMoreItems, Failed };
// What the shell is told after the uninstaller changed the Start menu.
enum class ShellChange { ItemDeleted, FolderRemoved };

// What the game asks of the help viewer.
enum class HelpRequest { Contents, Search, HelpOnHelp, Context, Quit };

class Host {
 public:
  virtual ~Host() = default;

  // --- Main window and display -------------------------------------------------
  virtual DisplayInfo displayInfo() const = 0;
  // The system palette's colours; only entries 0-9 and 246-255 matter.
  virtual void systemPalette(Rgb out[256]) const = 0;
  virtual bool createMainWindow(const std::string& titleSjis) = 0;
  virtual void destroyMainWindow() = 0;
  virtual bool mainWindowExists() const = 0;
  virtual void showMainWindow() = 0;
  // Work area: right and bottom edge of the desktop space for windows; false when
  // it cannot be read.
  virtual bool workArea(int& right, int& bottom) const = 0;
  virtual void screenSize(int& w, int& h) const = 0;
  virtual int captionHeight() const = 0;
  virtual int menuBarHeight() const = 0;
  // Outer window size and client size; the window is resized by its outer size.
  virtual void resizeWindow(int outerW, int outerH) = 0;
  virtual void clientSize(int& w, int& h) const = 0;
  virtual void windowRect(int& x, int& y, int& w, int& h) const = 0;
  virtual void moveWindow(int x, int y) = 0;
  virtual bool minimised() const = 0;
  // Shows part of an 8-bit surface. `topRow` is the visible row 0 of the surface,
  // `rowStep` the byte distance from one visible row to the next (negative for a
  // bottom-up bitmap). The palette gives the colour of every index.
  virtual void present(const uint8_t* topRow, int rowStep, int surfaceW, int surfaceH,
                       const Rgb palette[256], int x, int y, int w, int h) = 0;
  virtual void setCursor(Cursor cursor) = 0;

  // --- Menu bar and help ---------------------------------------------------------
  // Shows the bar above the game's picture (null: no menu bar). Choosing an enabled
  // item under an enabled entry sends a MenuCommand event with the item's id.
  virtual void setMenuBar(const MenuBar* bar) = 0;
  // A request for the help file; `context` is the help context number for
  // HelpRequest::Context. There is no help viewer on this system.
  virtual void showHelp(const std::string& fileSjis, HelpRequest request, int context) = 0;
  // Takes the lock that only one running copy of the program can hold (a file of
  // the installation folder, released when the program ends); false when another
  // copy holds it.
  virtual bool takeInstanceLock(const std::string& name) = 0;

  // --- Input ----------------------------------------------------------------
  // Takes one event without waiting; false when there is none.
  virtual bool pollEvent(Event& event) = 0;
  // The pointer position in client coordinates (surface pixels), which may lie
  // outside the client area (outside the window, or over the border around the
  // picture of an enlarged window).
  virtual void cursorPosition(int& x, int& y) const = 0;

  // --- Time -------------------------------------------------------------------
  virtual uint64_t milliseconds() = 0;
  // The calendar date and the time of day where the player is.
  virtual LocalTime localTime() = 0;
  // Lets time pass while nothing is to be done (the scripted host moves its clock).
  virtual void sleep(uint32_t ms) = 0;
  // Waits in a loop that waits for something: returns once an event is ready or
  // `maxMs` have passed, and may return sooner; the caller looks again either way.
  // A back-end that cannot wait for events lets one millisecond pass.
  virtual void waitForEvent(uint32_t maxMs) {
    (void)maxMs;
    sleep(1);
  }
  // Waits as waitForEvent, for a loop that looks only at events and the clock and
  // whose turns change nothing while no event is taken: a back-end on a virtual
  // clock may let all of `maxMs` pass at once (but no more than until an event it
  // holds back becomes ready), where waitForEvent lets one millisecond pass a turn.
  // Answers how many of the loop's turns it passed over beyond this one: none for
  // a back-end that waits in real time.
  virtual uint64_t waitForEventQuietly(uint32_t maxMs) {
    waitForEvent(maxMs);
    return 0;
  }

  // --- System message boxes and debugger output ----------------------------------
  virtual MessageBoxAnswer messageBox(const std::string& captionSjis, const std::string& textSjis,
                                      MessageBoxButtons buttons, MessageBoxIcon icon = MessageBoxIcon::Default) = 0;
  virtual void debugOutput(const std::string& textSjis) = 0;

  // --- Glyphs ----------------------------------------------------------------
  virtual FontMetrics fontMetrics(Face face) const = 0;
  // Draws one character (1 or 2 Shift-JIS bytes) at (0, 0) of a cleared cell.
  // False when the face is missing; the cell is then left empty.
  virtual bool renderGlyph(Face face, const uint8_t* sjis, int length, GlyphCell& out) = 0;

  // --- Files (names relative to the installation folder, already without the
  // drive prefix; `\` separates folders; letter case is ignored) ------------------
  virtual FileHandle openFile(const std::string& name, FileMode mode) = 0;
  virtual bool closeFile(FileHandle file) = 0;
  virtual int64_t readFile(FileHandle file, void* buffer, int64_t n) = 0;
  virtual int64_t writeFile(FileHandle file, const void* buffer, int64_t n) = 0;
  virtual int64_t seekFile(FileHandle file, int64_t distance, Seek method) = 0;
  virtual bool deleteFile(const std::string& name) = 0;
  virtual bool fileExists(const std::string& name) = 0;
  // Puts everything written to the file on the disk; false when the disk refused it.
  virtual bool flushFile(FileHandle file) = 0;
  // Gives an existing file a new name in one step, replacing a file of that name
  // (the old one stays whole when the rename fails).
  virtual bool renameFile(const std::string& from, const std::string& to) = 0;
  // Drive 0 is the drive of the installation folder, 1 = A, 2 = B and so on.
  virtual int currentDrive() = 0;
  virtual uint64_t freeBytes(int drive) = 0;
  virtual DriveType driveType(int drive) = 0;

  // --- Sound effects: WAV files on mixer channels, one channel per opened sound ------
  // Starts the service; false when no audio device can be had. While it is stopped,
  // every other sound call fails.
  virtual bool startSoundEffects() = 0;
  // Stops and closes every sound and ends the service.
  virtual void stopSoundEffects() = 0;
  // Loads a WAV file (named as for openFile) as a sound of its own; kNoSound when
  // the service is stopped, the file is missing or it is not a WAV file.
  virtual SoundHandle openSound(const std::string& name) = 0;
  virtual void closeSound(SoundHandle sound) = 0;
  // Starts the sound from its beginning; with `loop` it repeats until stopped.
  virtual bool playSound(SoundHandle sound, bool loop) = 0;
  // Stops it, fading out over `fadeMs` when that is above 0.
  virtual bool stopSound(SoundHandle sound, int fadeMs) = 0;
  virtual bool soundPlaying(SoundHandle sound) = 0;
  // Volume and pan in the scales above; they apply from the next play on as well.
  virtual bool setSoundVolume(SoundHandle sound, int volume) = 0;
  virtual int soundVolume(SoundHandle sound) = 0;
  virtual bool setSoundPan(SoundHandle sound, int pan) = 0;
  virtual int soundPan(SoundHandle sound) = 0;

  // --- Music by disc track -----------------------------------------------------------
  virtual bool startMusic() = 0;
  virtual void stopMusic() = 0;
  // The disc is in its drive when the disc folder holds at least one track file.
  virtual bool musicDiscPresent() = 0;
  // Plays a track at once; with `repeat` it starts again at its end. False when the
  // service is stopped or the track's file is missing or cannot be decoded; what
  // played before then goes on.
  virtual bool playTrack(int track, bool repeat) = 0;
  // Lets a track follow the current one at the end of its present pass (at once when
  // nothing plays); the queued track then plays in its own mode.
  virtual bool queueTrack(int track, bool repeat) = 0;
  // Stops the music (fading out over `fadeMs` when above 0) and forgets the queue.
  virtual void stopTrack(int fadeMs) = 0;
  virtual bool pauseTrack() = 0;
  virtual bool resumeTrack() = 0;
  // True while a track sounds (not while paused).
  virtual bool trackPlaying() = 0;
  // The track that plays or is paused now, -1 when none.
  virtual int currentTrack() = 0;

  // --- Movies: AVI files shown in the main window's client area ----------------------
  // Opens a movie, named as for openFile or on the disc ("D:\Movie\..."); false
  // when the file is missing or has no picture that can be decoded. Opening closes
  // the movie open before.
  virtual bool openMovie(const std::string& name) = 0;
  virtual void closeMovie() = 0;
  // The open movie's picture size; false when no movie is open.
  virtual bool movieSize(int& w, int& h) = 0;
  // Puts the picture's top-left corner at (x, y) of the client area, or hides it.
  virtual void placeMovie(int x, int y, bool visible) = 0;
  // Goes back to the first frame; a playing movie plays on from there, a standing
  // one waits to be played.
  virtual void rewindMovie() = 0;
  // Plays on from where the movie stands; nothing changes while it already plays.
  virtual bool playMovie() = 0;
  // Shows the frames that are due by now; true while the movie plays, false once it
  // has played to its end (or none plays).
  virtual bool advanceMovie() = 0;

  // --- Memory for large blocks (the scripted host can refuse on request) ---------
  virtual void* allocate(size_t bytes) = 0;
  virtual void release(void* block) = 0;

  // --- Japanese text entry (the input method of the main window) ----------------
  // Committed text arrives as Char events, a byte of code page 932 at a time (a
  // double-byte character as two events in a row).
  virtual void setTextInputOpen(bool open) = 0;
  virtual bool textInputOpen() const = 0;
  // The input method's conversion and sentence modes, as the game saves and sets
  // them around an edit.
  virtual void textInputModes(int& conversion, int& sentence) const = 0;
  virtual void setTextInputModes(int conversion, int sentence) = 0;
  // The text being composed, in code page 932 ("" when none).
  virtual std::string compositionText() const = 0;
  // Where the composition window stands (client coordinates), or (-1, -1) for the
  // input method's own place.
  virtual void setCompositionPosition(int x, int y) = 0;
  // The text caret, drawn over the game's picture and never into it.
  virtual void setTextCaret(bool visible, int x, int y, int w, int h) = 0;
  // Takes the next event when it is a Char event that is due now; false (and the
  // event stays queued) otherwise. The second byte of a double-byte character is
  // taken this way.
  virtual bool takeCharEvent(int& character) = 0;

  // --- The system's own places, asked only by the uninstaller ---------------------
  // Paths and key names here are UTF-8, as the system spells them.
  //
  // True while a running program holds the instance lock `name` of the
  // installation folder; the lock itself is neither taken nor made.
  virtual bool instanceLockHeld(const std::string& name) = 0;
  // Takes a lock that one program of the whole system holds at a time, kept until
  // released or the program ends; false when another program holds it.
  virtual bool takeSystemLock(const std::string& name) = 0;
  virtual void releaseSystemLock(const std::string& name) = 0;
  // The full path of the running program; false when it cannot be told.
  virtual bool programPath(std::string& path) = 0;
  // The user's programs folder of the Start menu (it need not exist); false when
  // there is none.
  virtual bool programsFolder(std::string& path) = 0;
  // Tells the shell that an item of the Start menu went.
  virtual void notifyShellChange(ShellChange change, const std::string& path) = 0;
  // The key store. `key` is a path below the root with `\` between its names,
  // which are compared without regard to ASCII letter case. A key exists when it
  // could be opened with full access.
  virtual bool registryKeyExists(RegistryRoot root, const std::string& key) = 0;
  // The sub-key number `index` (from 0, in the store's order).
  virtual RegistryEnum registrySubkey(RegistryRoot root, const std::string& key, int index, std::string& name) = 0;
  // Deletes a key with its values; a key that still has sub-keys stays.
  virtual bool deleteRegistryKey(RegistryRoot root, const std::string& key) = 0;
  // A notice that work is under way, with no buttons, until it is hidden.
  virtual void showProgressNotice(const std::string& captionSjis, const std::string& textSjis) = 0;
  virtual void hideProgressNotice() = 0;
};

// The installed back-end. Installing replaces (and destroys) the previous one.
Host& get();
bool installed();
void install(std::unique_ptr<Host> backend);
// Counts the back-ends installed so far: a new one knows nothing that was handed to
// the one before it.
uint64_t installCount();
void uninstall();

}  // namespace host
