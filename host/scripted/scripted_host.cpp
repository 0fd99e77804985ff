/*
 * Simulates window, input, clock, message boxes, files and memory without touching a real display
 * or waiting in real time. Queued events leave through pollEvent, which releases them against a
 * virtual clock that sleep, advance and waitForEventQuietly move. Drawing arrives through present
 * as palette indices and is kept for reading back pixel by pixel or writing out as a PNG. File
 * calls pass to a FileSystem rooted in one folder, with countdown budgets checked first so that
 * failures come at a chosen call.
 */
#include "host/scripted/scripted_host.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "host/common/file_system.h"
#include "host/common/glyph_renderer.h"
#include "host/common/key_store.h"
#include "host/common/system_palette.h"
#include "host/common/system_places.h"

namespace host {
namespace fs = std::filesystem;

namespace {

// The initial client size before the platform fits the window.
constexpr int kInitialClientW = 640;
constexpr int kInitialClientH = 480;

// Falls back to /tmp when the system reports no temporary folder. mkdtemp replaces the six X
// characters in place, so the pattern must be a writable string, and that same string is then the
// folder's name.
fs::path makeTemporaryRoot() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "zanmaru-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("cannot create a temporary folder for the scripted host");
    std::abort();
  }
  return pattern;
}

// Consumes one unit of a fault-injection budget; false when it is used up.
bool spend(int& budget) {
  // A negative budget means unlimited and is left as it is: from -1 every call passes. From 2, two
  // calls pass and the third is refused.
  if (budget == 0) return false;
  if (budget > 0) --budget;
  return true;
}

// --- A minimal PNG writer: RGB, 8 bits, one zlib stream of stored blocks. ---------

uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
  // The table is built once, on the first call, from the reflected CRC-32 polynomial; each entry
  // is the effect of shifting one byte value through eight bit steps.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // Inverting on entry and again on exit lets an earlier result be passed back in as crc to
  // continue over more data; the default 0 starts a fresh sum.
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// Keeps two running sums modulo 65521: a of the bytes, starting at 1, and b of the successive
// values of a. Empty data gives 1; the single byte 0 gives a = 1, b = 1, so 0x00010001.
uint32_t adler32(const std::vector<uint8_t>& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

// PNG integers and the closing zlib checksum are stored high byte first: 640 becomes 00 00 02 80.
void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  putBigEndian(out, static_cast<uint32_t>(data.size()));
  // The length field counts only the data, while the CRC covers the type and the data but not the
  // length, so the start is noted after the length has been written.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBigEndian(out, crc32(out.data() + start, out.size() - start));
}

// Wraps the bytes uncompressed in deflate stored blocks. A block's length field has 16 bits, so
// 70000 bytes become one block of 65535 marked 0 and a final one of 4465 marked 1.
std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t pos = 0;
  // Testing at the bottom makes empty input still produce one final block of length 0, which the
  // stream needs in order to end.
  do {
    size_t n = std::min<size_t>(raw.size() - pos, 65535);
    bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    // The length goes low byte first, followed by its one's complement in the same order, which
    // decoders check against it.
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(pos),
             raw.begin() + static_cast<ptrdiff_t>(pos + n));
    pos += n;
  } while (pos < raw.size());
  // The checksum is of the raw bytes, not of the blocks that carry them.
  putBigEndian(z, adler32(raw));
  return z;
}

}  // namespace

ScriptedHost::ScriptedHost(fs::path root) {
  // tempRoot_ is set only for a folder made here, and the destructor deletes only what it names,
  // so a folder given by the caller outlives the host.
  if (root.empty()) {
    tempRoot_ = makeTemporaryRoot();
    root = tempRoot_;
  } else {
    std::error_code ec;
    fs::create_directories(root, ec);
  }
  files_ = std::make_unique<FileSystem>(root);
  runningProgramPath(programPath_);
  glyphs_ = GlyphRenderer::shared();
  standardSystemPalette(framePalette_);
}

ScriptedHost::~ScriptedHost() {
  files_.reset();  // close the files before their folder goes
  if (!tempRoot_.empty()) {
    std::error_code ec;
    fs::remove_all(tempRoot_, ec);
  }
  // Set only when the host made the system folder itself, so it stays empty, and nothing is
  // removed, otherwise.
  if (!systemTemp_.empty()) {
    std::error_code ec;
    fs::remove_all(systemTemp_, ec);
  }
}

const fs::path& ScriptedHost::root() const { return files_->root(); }

size_t ScriptedHost::openFileCount() const { return files_->openCount(); }

// --- Input script ---------------------------------------------------------------

void ScriptedHost::queueEvent(const Event& event) { events_.push_back({event, 0}); }

// Events leave strictly in queue order, so a held event also holds back everything queued behind
// it.
void ScriptedHost::queueEventAfter(const Event& event, uint32_t holdMs) {
  events_.push_back({event, holdMs});
}

void ScriptedHost::queueKey(int virtualKey) {
  queueEvent({EventKind::KeyDown, virtualKey, 0, 0});
}

void ScriptedHost::queueChar(uint8_t character) {
  queueEvent({EventKind::Char, character, 0, 0});
}

// A two-byte Shift-JIS character becomes two events. Passing through uint8_t keeps high bytes
// positive: 0x82 arrives as 130, not -126.
void ScriptedHost::queueText(const std::string& sjis) {
  for (char c : sjis) queueChar(static_cast<uint8_t>(c));
}

void ScriptedHost::queueMouseMove(int x, int y) { queueEvent({EventKind::MouseMove, 0, x, y}); }

void ScriptedHost::queueMouseDown(int x, int y, bool right) {
  queueEvent({EventKind::MouseDown, right ? 1 : 0, x, y});
}

void ScriptedHost::queueMouseUp(int x, int y, bool right) {
  queueEvent({EventKind::MouseUp, right ? 1 : 0, x, y});
}

void ScriptedHost::queueClick(int x, int y, bool right) {
  queueMouseMove(x, y);
  queueMouseDown(x, y, right);
  constexpr uint32_t kOneTick = 50;
  // The hold runs from the moment the down is taken, not from when it was queued: a down taken at
  // clock 200 lets the up out from 250.
  queueEventAfter({EventKind::MouseUp, right ? 1 : 0, x, y}, kOneTick);
}

void ScriptedHost::queueClose() { queueEvent({EventKind::Close, 0, 0, 0}); }

void ScriptedHost::advance(uint64_t ms) { clock_ += ms; }

void ScriptedHost::sleep(uint32_t ms) { clock_ += ms; }

uint64_t ScriptedHost::waitForEventQuietly(uint32_t maxMs) {
  // The loop would poll once a millisecond and find nothing until the first event
  // is ready, so the clock goes there at once. An idle hook may queue input at any
  // of those polls, and an event ready now waits for the loop to take it: then the
  // wait is one millisecond, as waitForEvent's.
  uint64_t leap = std::max<uint32_t>(maxMs, 1);
  if (idleHook_) {
    leap = 1;
  } else if (!events_.empty()) {
    // With the last event taken at 90, a hold of 50 and the clock at 100, the next event is ready
    // at 140; a wait of up to 100 then leaps 40 and returns 39.
    const uint64_t ready = lastTaken_ + events_.front().holdMs;
    leap = ready > clock_ ? std::min(leap, ready - clock_) : 1;
  }
  clock_ += leap;
  // Returns the milliseconds skipped beyond the first, so an ordinary one-millisecond wait gives
  // 0.
  return leap - 1;
}

void ScriptedHost::queueMessageBoxAnswer(MessageBoxAnswer answer) { answers_.push_back(answer); }

bool ScriptedHost::pollEvent(Event& event) {
  // The flag stops the hook from being entered again when it polls for events itself. An event
  // still held back counts as queued, so the hook does not run then.
  if (events_.empty() && idleHook_ && !inIdleHook_) {
    inIdleHook_ = true;
    idleHook_();
    inIdleHook_ = false;
  }
  // Tested again because the hook may just have queued something, which can then be taken by this
  // same poll.
  if (events_.empty()) return false;
  if (clock_ < lastTaken_ + events_.front().holdMs) return false;
  event = events_.front().event;
  events_.pop_front();
  // The next event's hold is measured from here.
  lastTaken_ = clock_;
  // Cursor position and minimised state change when the event is taken, not when it is queued, so
  // the program never sees them ahead of the event.
  switch (event.kind) {
    case EventKind::MouseMove:
    case EventKind::MouseDown:
    case EventKind::MouseUp:
      cursorX_ = event.x;
      cursorY_ = event.y;
      break;
    case EventKind::Minimise: minimised_ = true; break;
    case EventKind::Restore: minimised_ = false; break;
    default: break;
  }
  return true;
}

void ScriptedHost::cursorPosition(int& x, int& y) const {
  x = cursorX_;
  y = cursorY_;
}

// --- Window -----------------------------------------------------------------------

void ScriptedHost::systemPalette(Rgb out[256]) const { standardSystemPalette(out); }

bool ScriptedHost::createMainWindow(const std::string& titleSjis) {
  // The refusal is used up by this call, so the next attempt succeeds. The title is left
  // unchanged.
  if (failNextWindow_) {
    failNextWindow_ = false;
    return false;
  }
  title_ = titleSjis;
  // Calling this while the window exists only changes the title; position and size stay. A new
  // window starts at 0,0 with an outer size of 648 by 526: 640 + 8, and 480 + 8 + 19 + 19.
  if (!windowExists_) {
    windowExists_ = true;
    winX_ = winY_ = 0;
    resizeWindow(kInitialClientW + 2 * kFrame,
                 kInitialClientH + 2 * kFrame + captionHeight() + menuBarHeight());
  }
  return true;
}

// The last picture, its palette and the title are kept, so they can still be read after the window
// has gone.
void ScriptedHost::destroyMainWindow() {
  windowExists_ = false;
  shown_ = false;
}

bool ScriptedHost::workArea(int& right, int& bottom) const {
  // On failure the output arguments are left untouched.
  if (!workAreaReadable_) return false;
  right = workRight_;
  bottom = workBottom_;
  return true;
}

void ScriptedHost::screenSize(int& w, int& h) const {
  w = screenW_;
  h = screenH_;
}

void ScriptedHost::resizeWindow(int outerW, int outerH) {
  winW_ = std::max(outerW, 0);
  winH_ = std::max(outerH, 0);
}

// Undoes the sum made in createMainWindow: 648 by 526 gives 640 by 480. A window smaller than its
// borders has a client area of 0, never a negative one.
void ScriptedHost::clientSize(int& w, int& h) const {
  w = std::max(winW_ - 2 * kFrame, 0);
  h = std::max(winH_ - 2 * kFrame - captionHeight() - menuBarHeight(), 0);
}

void ScriptedHost::windowRect(int& x, int& y, int& w, int& h) const {
  x = winX_;
  y = winY_;
  w = winW_;
  h = winH_;
}

void ScriptedHost::moveWindow(int x, int y) {
  winX_ = x;
  winY_ = y;
}

void ScriptedHost::present(const uint8_t* topRow, int rowStep, int surfaceW, int surfaceH,
                           const Rgb palette[256], int x, int y, int w, int h) {
  int clientW = 0, clientH = 0;
  clientSize(clientW, clientH);
  // A changed client size discards the old picture and starts from index 0 everywhere; otherwise
  // pixels outside the presented area survive from earlier calls.
  if (clientW != frameW_ || clientH != frameH_) {
    frameW_ = clientW;
    frameH_ = clientH;
    frame_.assign(static_cast<size_t>(frameW_) * static_cast<size_t>(frameH_), 0);
  }
  // The frame holds indices, so a new palette recolours the whole picture, including parts this
  // call does not copy. This happens even without a surface, which makes a null topRow a
  // palette-only update that still counts as a present.
  for (int i = 0; i < 256; ++i) framePalette_[i] = palette[i];
  ++presents_;
  if (topRow == nullptr) return;

  // The part of the area that lies inside both the surface and the window.
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  // Surface and window share one coordinate system, so one clipped rectangle serves both. With x =
  // -10 and w = 50, columns 0 to 39 are copied; an area wholly outside leaves the loops with
  // nothing to do.
  const int right = std::min({x + w, surfaceW, frameW_});
  const int bottom = std::min({y + h, surfaceH, frameH_});
  for (int row = top; row < bottom; ++row) {
    // The step is signed and the product is widened first, so a surface stored bottom row first
    // works with a negative step.
    const uint8_t* src = topRow + static_cast<ptrdiff_t>(row) * rowStep;
    uint8_t* dst = frame_.data() + static_cast<size_t>(row) * frameW_;
    for (int col = left; col < right; ++col) dst[col] = src[col];
  }
}

uint8_t ScriptedHost::framePixel(int x, int y) const {
  // Points outside the picture read as index 0, and frameColour therefore gives them the colour of
  // palette entry 0.
  if (x < 0 || y < 0 || x >= frameW_ || y >= frameH_) return 0;
  return frame_[static_cast<size_t>(y) * frameW_ + x];
}

Rgb ScriptedHost::frameColour(int x, int y) const { return framePalette_[framePixel(x, y)]; }

bool ScriptedHost::savePng(const fs::path& file) const {
  // There is no picture until present has run with a client area that is not empty.
  if (frameW_ <= 0 || frameH_ <= 0) return false;
  std::vector<uint8_t> raw;
  // Each row takes one filter byte and three bytes a pixel: 640 by 480 needs 480 * 1921 = 922080
  // bytes.
  raw.reserve(static_cast<size_t>(frameH_) * (1 + 3 * static_cast<size_t>(frameW_)));
  for (int y = 0; y < frameH_; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < frameW_; ++x) {
      Rgb c = frameColour(x, y);
      raw.insert(raw.end(), {c.r, c.g, c.b});
    }
  }
  std::vector<uint8_t> header;
  putBigEndian(header, static_cast<uint32_t>(frameW_));
  putBigEndian(header, static_cast<uint32_t>(frameH_));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", zlibStored(raw));
  putChunk(png, "IEND", {});
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A file that could not be opened leaves the stream failed, so that also ends up as false here.
  return static_cast<bool>(out);
}

// --- Message boxes ---------------------------------------------------------------

MessageBoxAnswer ScriptedHost::messageBox(const std::string& captionSjis, const std::string& textSjis,
                                          MessageBoxButtons buttons, MessageBoxIcon icon) {
  MessageBoxAnswer answer =
      buttons == MessageBoxButtons::YesNo ? MessageBoxAnswer::Yes : MessageBoxAnswer::Ok;
  // A queued answer is used whatever buttons the box has; the record keeps the answer given beside
  // the buttons shown.
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  boxes_.push_back({captionSjis, textSjis, buttons, answer, icon});
  return answer;
}

// --- Glyphs ------------------------------------------------------------------------

// Tests see the same metrics and pixels as real play: the same faces render them.
FontMetrics ScriptedHost::fontMetrics(Face face) const { return glyphs_->metrics(face); }

bool ScriptedHost::renderGlyph(Face face, const uint8_t* sjis, int length, GlyphCell& out) {
  return glyphs_->render(face, sjis, length, out);
}

// --- Files, with faults on request -------------------------------------------------

FileHandle ScriptedHost::openFile(const std::string& name, FileMode mode) {
  // A used-up budget fails before the real file system is asked. The budget is spent only after a
  // success, so with 2 left, trying to open a missing file costs nothing.
  if (openBudget_ == 0) return kInvalidFile;
  FileHandle file = files_->open(name, mode);
  if (file != kInvalidFile) spend(openBudget_);
  return file;
}

bool ScriptedHost::closeFile(FileHandle file) { return files_->close(file); }

int64_t ScriptedHost::readFile(FileHandle file, void* buffer, int64_t n) {
  if (readBudget_ == 0) return -1;
  int64_t got = files_->read(file, buffer, n);
  // A read that returns 0 bytes counts as a success and uses up one call.
  if (got >= 0) spend(readBudget_);
  return got;
}

int64_t ScriptedHost::writeFile(FileHandle file, const void* buffer, int64_t n) {
  if (writeBudget_ == 0) return -1;
  // A zero-length write still goes through on a full disk.
  if (writeRoom_ == 0 && n > 0) return -1;
  // With room for 10, a write of 16 stores 10 and returns 10; the room is then 0 and the next
  // write fails. Room shrinks by what was really written, and the call budget is counted
  // separately.
  const int64_t asked = writeRoom_ >= 0 && n > writeRoom_ ? writeRoom_ : n;
  int64_t put = files_->write(file, buffer, asked);
  if (put > 0 && writeRoom_ >= 0) writeRoom_ -= put;
  if (put >= 0) spend(writeBudget_);
  return put;
}

int64_t ScriptedHost::seekFile(FileHandle file, int64_t distance, Seek method) {
  return files_->seek(file, distance, method);
}

bool ScriptedHost::deleteFile(const std::string& name) { return files_->remove(name); }

bool ScriptedHost::fileExists(const std::string& name) { return files_->exists(name); }

bool ScriptedHost::flushFile(FileHandle file) {
  if (flushBudget_ == 0) return false;
  const bool done = files_->flush(file);
  if (done) spend(flushBudget_);
  return done;
}

bool ScriptedHost::renameFile(const std::string& from, const std::string& to) {
  if (renameBudget_ == 0) return false;
  const bool done = files_->rename(from, to);
  if (done) spend(renameBudget_);
  return done;
}

uint64_t ScriptedHost::freeBytes(int drive) {
  // Drive 0 stands for the current drive, which is 3 here; other drives report no space.
  return drive == 0 || drive == currentDrive() ? freeBytes_ : 0;
}

DriveType ScriptedHost::driveType(int drive) {
  // The list set by the test is indexed from drive 0; drives beyond its end, or all of them while
  // it is empty, get the installation's answer.
  if (drive >= 0 && static_cast<size_t>(drive) < driveTypes_.size()) {
    return driveTypes_[static_cast<size_t>(drive)];
  }
  return installationDriveType(drive);
}

void* ScriptedHost::allocate(size_t bytes) {
  if (!spend(allocBudget_)) return nullptr;
  // A request for 0 bytes asks malloc for 1, since malloc(0) may return null and would look like a
  // refusal.
  return std::malloc(bytes == 0 ? 1 : bytes);
}

void ScriptedHost::release(void* block) { std::free(block); }

ScriptedHost& scripted() {
  // The cast gives null for another kind of host, so both that case and no host at all reach the
  // abort below.
  auto* host = installed() ? dynamic_cast<ScriptedHost*>(&get()) : nullptr;
  if (!host) {
    std::fputs("host::scripted() called without a scripted host installed\n", stderr);
    std::abort();
  }
  return *host;
}

}  // namespace host

namespace host {
namespace {

// Searches depth first in menu order and returns the first command with the id; an id on a popup
// itself never matches. The pointer leads into the given list and lasts only as long as its items
// do.
const MenuItem* findIn(const std::vector<MenuItem>& items, int id) {
  for (const MenuItem& item : items) {
    if (item.kind == MenuItem::Kind::Command && item.id == id) return &item;
    if (item.kind == MenuItem::Kind::Popup) {
      if (const MenuItem* found = findIn(item.items, id)) return found;
    }
  }
  return nullptr;
}

// Whether the item can be reached: every popup on the way to it is enabled.
bool reachable(const std::vector<MenuItem>& items, int id) {
  for (const MenuItem& item : items) {
    if (item.kind == MenuItem::Kind::Command && item.id == id) return item.enabled;
    // findIn picks the popup that holds the command, and that popup alone decides the result. With
    // a repeated id, the first in menu order counts, the same one findMenuItem returns.
    if (item.kind == MenuItem::Kind::Popup && findIn(item.items, id) != nullptr) {
      return item.enabled && reachable(item.items, id);
    }
  }
  return false;
}

}  // namespace

const MenuItem* ScriptedHost::findMenuItem(int id) const {
  return hasMenu_ ? findIn(menu_.entries, id) : nullptr;
}

bool ScriptedHost::clickMenuItem(int id) {
  if (!hasMenu_ || !reachable(menu_.entries, id)) return false;
  // The click only queues the command; the program sees it when pollEvent reaches it, after
  // whatever was queued before.
  queueEvent(Event{EventKind::MenuCommand, id, 0, 0});
  return true;
}

// Keeps its own copy, so later changes to the caller's bar show only after another call. Each call
// also replaces the items that findMenuItem pointers refer to.
void ScriptedHost::setMenuBar(const MenuBar* bar) {
  hasMenu_ = bar != nullptr;
  menu_ = bar != nullptr ? *bar : MenuBar{};
}

void ScriptedHost::showHelp(const std::string& fileSjis, HelpRequest request, int context) {
  help_.push_back(HelpRecord{fileSjis, request, context});
}

// The answer depends on the test's switch alone: the name is ignored and nothing is recorded, so
// repeated calls agree.
bool ScriptedHost::takeInstanceLock(const std::string&) { return !lockHeld_; }

}  // namespace host
