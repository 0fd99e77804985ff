#include "host/sdl/sdl_host.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZM_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define ZM_LEAK_CHECKED 1
#endif
#endif
#ifdef ZM_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "host/common/file_system.h"
#include "host/common/glyph_renderer.h"
#include "host/common/key_store.h"
#include "host/common/media_files.h"
#include "host/common/rooted_folder.h"
#include "host/common/system_palette.h"
#include "host/common/system_places.h"
#include "host/sdl/audio_presence.h"
#include "host/sdl/sdl_audio.h"
#include "host/sdl/picture_fit.h"
#include "host/sdl/sdl_menu.h"
#include "host/sdl/sdl_movie.h"
#include "host/sdl/sdl_startup.h"
#include "host/sdl/sdl_text_input.h"
#include "host/text.h"

namespace host {
namespace {

// The game asks for at least 800 x 600 game pixels of screen; the scale is the
// largest whole factor that still leaves it that much.
constexpr int kMinScreenW = 800;
constexpr int kMinScreenH = 600;
// The client size of a new window, before the game fits it to its surface.
constexpr int kInitialClientW = 640;
constexpr int kInitialClientH = 480;
// Room left for the window manager's title bar when the game measures the work area
// (screen pixels; SDL cannot tell before the window exists).
constexpr int kCaptionAllowance = 30;
// A present that comes sooner than this after the last one waits for the next poll,
// so that a burst of small updates reaches the screen as one frame.
constexpr uint64_t kPresentIntervalMs = 8;

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct CursorDeleter {
  void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using CursorPtr = std::unique_ptr<SDL_Cursor, CursorDeleter>;

// SDL's video and timer subsystems for the lifetime of the host.
class SdlSubsystems {
 public:
  static constexpr Uint32 kFlags = SDL_INIT_VIDEO | SDL_INIT_TIMER;
  SdlSubsystems() {
    const std::string noDisplay = missingDisplayReason(currentDisplayEnvironment());
    if (!noDisplay.empty()) throw StartupError(noDisplay);
    // The window's close button must ask the game, not end SDL's event loop.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(kFlags) != 0) {
      throw StartupError(std::string("cannot start SDL video: ") + SDL_GetError());
    }
  }
  ~SdlSubsystems() {
    SDL_QuitSubSystem(kFlags);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
  SdlSubsystems(const SdlSubsystems&) = delete;
  SdlSubsystems& operator=(const SdlSubsystems&) = delete;
};

// Around the calls that reach the system's OpenGL driver (making the renderer and
// presenting a frame). The software driver Mesa loads under X keeps state from
// these calls until SDL unloads it at exit; by the time the leak checker reports,
// that driver is gone and its frames show only as an unknown module, which no
// suppression can name. The driver's allocations are therefore kept out of the
// check at the source; ours never happen inside these calls.
class DriverAllocations {
 public:
#ifdef ZM_LEAK_CHECKED
  DriverAllocations() { __lsan_disable(); }
  ~DriverAllocations() { __lsan_enable(); }
#else
  // Without the leak checker the guard does nothing, but it stays an object with a
  // destructor of its own, so that the compiler sees it used for its scope.
  DriverAllocations() {}
  ~DriverAllocations() {}
#endif
  DriverAllocations(const DriverAllocations&) = delete;
  DriverAllocations& operator=(const DriverAllocations&) = delete;
};

void reportSdlError(const char* what) {
  SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: %s", what, SDL_GetError());
}

// ARGB pixels as RGB triples.
void toRgb(const std::vector<uint32_t>& argb, std::vector<uint8_t>& rgb) {
  rgb.resize(argb.size() * 3);
  for (size_t i = 0; i < argb.size(); ++i) {
    rgb[i * 3] = static_cast<uint8_t>(argb[i] >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(argb[i] >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(argb[i]);
  }
}

int divideDown(int value, int by) { return value >= 0 ? value / by : -((-value + by - 1) / by); }

int virtualKeyOf(SDL_Keycode key, Uint16 mod) {
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<int>(key - SDLK_F1);
  switch (key) {
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    default: break;
  }
  // With Num Lock off the keypad is a second set of cursor keys.
  if (!(mod & KMOD_NUM)) {
    switch (key) {
      case SDLK_KP_4: return VK_LEFT;
      case SDLK_KP_8: return VK_UP;
      case SDLK_KP_6: return VK_RIGHT;
      case SDLK_KP_2: return VK_DOWN;
      case SDLK_KP_7: return VK_HOME;
      case SDLK_KP_1: return VK_END;
      case SDLK_KP_9: return VK_PRIOR;
      case SDLK_KP_3: return VK_NEXT;
      case SDLK_KP_0: return VK_INSERT;
      case SDLK_KP_PERIOD: return VK_DELETE;
      default: break;
    }
  }
  return 0;
}

// Keys that the system turns into control characters rather than key codes.
int controlCharOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 0x0D;
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    default: return 0;
  }
}

}  // namespace

struct SdlHost::Impl {
  Impl(std::filesystem::path root, std::shared_ptr<GlyphRenderer> glyphRenderer)
      : files(std::move(root)), glyphs(std::move(glyphRenderer)) {}

  SdlSubsystems sdl;
  FileSystem files;
  std::shared_ptr<GlyphRenderer> glyphs;
  AudioPresence audioPresence;
  SdlAudio audio{files, audioPresence};
  int scale = 1;
  bool softwareOnly = false;

  // Destroyed in reverse order: cursors and textures, then the renderer, then the
  // window.
  WindowPtr window;
  RendererPtr renderer;
  TexturePtr texture;
  // The game's picture with what is drawn over it (the movie, the text entry), at its
  // own size: the window shows it enlarged.
  TexturePtr target;
  CursorPtr cursors[kCursorCount];
  bool cursorsUnavailable = false;
  Uint32 windowId = 0;

  // The client area in game pixels, its 8-bit picture, and the same converted to
  // ARGB through the palette's lookup table.
  int clientW = 0, clientH = 0;
  std::vector<uint8_t> screen;
  std::vector<uint32_t> argb;
  Rgb palette[256] = {};
  uint32_t lookup[256] = {};
  bool paletteSet = false;
  SDL_Rect dirty = {0, 0, 0, 0};
  bool frameDue = false;
  uint64_t lastFrameMs = 0;

  std::deque<Event> pending;
  SdlMenuBar menu;
  int lockFile = -1;
  ~Impl() {
    if (lockFile >= 0) ::close(lockFile);
  }
  // The system's own places (the uninstaller's).
  std::filesystem::path systemFolder = defaultSystemFolder();
  HeldLocks systemLocks;
  KeyStore keyStore() const { return KeyStore(systemFolder / kKeyStoreFileName); }
  // The input method's composition and the text caret, drawn over the picture.
  SdlTextInput textInput;
  // Drawn over the game's picture. Declared last, so that it is destroyed before the
  // renderer whose texture it holds.
  SdlMovie movie{&audioPresence};

  void chooseScale();
  bool setClientSize(int w, int h);
  // Where the menu bar and the picture stand in a window (or drawing area) of the
  // size given.
  WindowLayout layoutFor(int windowW, int windowH) const {
    return layoutWindow(windowW, windowH, clientW, clientH, scale, SdlMenuBar::kHeight);
  }
  // The same for the window as it is now, in the window pixels events come in.
  WindowLayout windowLayout() const;
  void rebuildLookup(const Rgb colours[256]);
  void convert(const SDL_Rect& area);
  void markDirty(const SDL_Rect& area);
  void drawFrame();
  void flush();
  void translate(const SDL_Event& e);
  uint64_t nextWakeMs(uint64_t now, uint32_t maxMs);
  GlyphRenderer& glyphRenderer() {
    if (!glyphs) {
      glyphs = GlyphRenderer::shared();
      if (!glyphs->error().empty()) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Japanese text: %s", glyphs->error().c_str());
      }
    }
    return *glyphs;
  }
  void push(EventKind kind, int code = 0, int x = 0, int y = 0) {
    pending.push_back({kind, code, x, y});
  }
};

void SdlHost::Impl::chooseScale() {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    reportSdlError("cannot read the desktop size");
    scale = 1;
    return;
  }
  scale = std::max(1, std::min(mode.w / kMinScreenW, mode.h / kMinScreenH));
}

bool SdlHost::Impl::setClientSize(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (w == clientW && h == clientH && texture) return true;

  // Keep what the window showed where the old and new areas overlap.
  std::vector<uint8_t> kept(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < std::min(h, clientH); ++y) {
    std::memcpy(kept.data() + static_cast<size_t>(y) * w,
                screen.data() + static_cast<size_t>(y) * clientW,
                static_cast<size_t>(std::min(w, clientW)));
  }
  screen = std::move(kept);
  argb.assign(static_cast<size_t>(w) * h, 0xFF000000u);
  clientW = w;
  clientH = h;

  texture.reset();
  target.reset();
  if (!renderer) return false;
  texture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                  SDL_TEXTUREACCESS_STREAMING, w, h));
  if (!texture) {
    reportSdlError("cannot create the window's texture");
    return false;
  }
  target.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
  if (!target) {
    reportSdlError("cannot create the picture's drawing texture");
    texture.reset();
    return false;
  }
  if (SDL_SetTextureScaleMode(target.get(), SDL_ScaleModeNearest) != 0 ||
      SDL_SetTextureBlendMode(target.get(), SDL_BLENDMODE_NONE) != 0) {
    reportSdlError("cannot choose nearest scaling");
  }
  convert({0, 0, w, h});
  return true;
}

WindowLayout SdlHost::Impl::windowLayout() const {
  int w = 0, h = 0;
  if (window) SDL_GetWindowSize(window.get(), &w, &h);
  return layoutFor(w, h);
}

void SdlHost::Impl::rebuildLookup(const Rgb colours[256]) {
  for (int i = 0; i < 256; ++i) {
    palette[i] = colours[i];
    lookup[i] = 0xFF000000u | static_cast<uint32_t>(colours[i].r) << 16 |
                static_cast<uint32_t>(colours[i].g) << 8 | colours[i].b;
  }
  paletteSet = true;
}

void SdlHost::Impl::convert(const SDL_Rect& area) {
  for (int y = area.y; y < area.y + area.h; ++y) {
    const uint8_t* src = screen.data() + static_cast<size_t>(y) * clientW;
    uint32_t* dst = argb.data() + static_cast<size_t>(y) * clientW;
    for (int x = area.x; x < area.x + area.w; ++x) dst[x] = lookup[src[x]];
  }
  markDirty(area);
}

void SdlHost::Impl::markDirty(const SDL_Rect& area) {
  if (area.w <= 0 || area.h <= 0) return;
  if (dirty.w <= 0 || dirty.h <= 0) {
    dirty = area;
  } else {
    SDL_Rect merged;
    SDL_UnionRect(&dirty, &area, &merged);
    dirty = merged;
  }
  frameDue = true;
}

void SdlHost::Impl::drawFrame() {
  if (!renderer || !texture) return;
  if (dirty.w > 0 && dirty.h > 0) {
    const uint32_t* first = argb.data() + static_cast<size_t>(dirty.y) * clientW + dirty.x;
    if (SDL_UpdateTexture(texture.get(), &dirty, first, clientW * 4) != 0) {
      reportSdlError("cannot update the window's texture");
    }
    dirty = {0, 0, 0, 0};
  }
  // The picture and what stands over it, at the picture's own size.
  if (SDL_SetRenderTarget(renderer.get(), target.get()) != 0) reportSdlError("cannot draw the picture");
  if (SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr) != 0) {
    reportSdlError("cannot draw the window's texture");
  }
  movie.draw(renderer.get());
  textInput.draw(renderer.get(), argb.data(), clientW, clientH, glyphRenderer());
  SDL_SetRenderTarget(renderer.get(), nullptr);

  // Then the window: a black border, the picture enlarged below the menu bar, and the
  // bar with its open popups over both.
  if (SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255) != 0 || SDL_RenderClear(renderer.get()) != 0) {
    reportSdlError("cannot clear the window");
  }
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(renderer.get(), &outW, &outH) != 0) reportSdlError("cannot measure the window");
  const WindowLayout layout = layoutFor(outW, outH);
  const PictureFit& fit = layout.picture;
  const SDL_Rect place = {fit.x, fit.y, clientW * fit.scale, clientH * fit.scale};
  if (SDL_RenderCopy(renderer.get(), target.get(), nullptr, &place) != 0) {
    reportSdlError("cannot draw the picture into the window");
  }
  menu.draw(renderer.get(), glyphRenderer(), (outW + layout.menuScale - 1) / layout.menuScale,
            (outH + layout.menuScale - 1) / layout.menuScale, layout.menuScale);
}

void SdlHost::Impl::flush() {
  if (!frameDue || !renderer) return;
  drawFrame();
  {
    DriverAllocations driver;
    SDL_RenderPresent(renderer.get());
  }
  frameDue = false;
  lastFrameMs = SDL_GetTicks64();
}

void SdlHost::Impl::translate(const SDL_Event& e) {
  if (textInput.onEvent(e)) frameDue = true;
  switch (e.type) {
    case SDL_QUIT:  // an interrupt or a session ending: ask the game like the close box
      push(EventKind::Close);
      break;
    case SDL_KEYDOWN: {
      int chosen = 0;
      if (menu.onKey(e.key.keysym.sym, (e.key.keysym.mod & KMOD_ALT) != 0, chosen)) {
        frameDue = true;
        if (chosen != 0) push(EventKind::MenuCommand, chosen);
        break;
      }
      if ((e.key.keysym.mod & KMOD_ALT) != 0) break;
    }
      if (int vk = virtualKeyOf(e.key.keysym.sym, e.key.keysym.mod)) {
        push(EventKind::KeyDown, vk);
      } else if (int c = controlCharOf(e.key.keysym.sym)) {
        push(EventKind::Char, c);
      }
      break;
    case SDL_TEXTINPUT:
      // Committed text arrives as UTF-8; the game wants code page 932, a byte at a time.
      for (char byte : utf8ToSjis(e.text.text)) push(EventKind::Char, static_cast<uint8_t>(byte));
      break;
    case SDL_MOUSEMOTION: {
      // Positions come in window pixels: the menu bar takes them at its scale, the
      // game in the pixels of its picture (outside it as well).
      if (e.motion.windowID != windowId) break;
      const WindowLayout layout = windowLayout();
      if (menu.onMouseMove(e.motion.x / layout.menuScale, e.motion.y / layout.menuScale)) {
        frameDue = true;
        break;
      }
      int x = e.motion.x, y = e.motion.y;
      windowToPicture(layout.picture, x, y);
      push(EventKind::MouseMove, 0, x, y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.windowID != windowId) break;
      const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                         : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                               : -1;
      if (button < 0) break;
      const WindowLayout layout = windowLayout();
      const int menuX = e.button.x / layout.menuScale;
      const int menuY = e.button.y / layout.menuScale;
      int chosen = 0;
      const bool taken =
          e.type == SDL_MOUSEBUTTONDOWN ? menu.onMouseDown(menuX, menuY, chosen) : menu.onMouseUp(menuX, menuY);
      if (taken) {
        frameDue = true;
        if (chosen != 0) push(EventKind::MenuCommand, chosen);
        break;
      }
      int x = e.button.x, y = e.button.y;
      windowToPicture(layout.picture, x, y);
      push(e.type == SDL_MOUSEBUTTONDOWN ? EventKind::MouseDown : EventKind::MouseUp, button, x, y);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.windowID != windowId) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: push(EventKind::Close); break;
        case SDL_WINDOWEVENT_MINIMIZED: push(EventKind::Minimise); break;
        case SDL_WINDOWEVENT_RESTORED: push(EventKind::Restore, 0, clientW, clientH); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The game's picture keeps its size: the window shows it anew at the factor
          // that fits, and the input method's window follows the picture.
          frameDue = true;
          textInput.placeSystemWindow(windowLayout().picture);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          frameDue = true;
          push(EventKind::Paint);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          push(EventKind::FocusGained);
          push(EventKind::Activate);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST: push(EventKind::Deactivate); break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: push(EventKind::DisplayChange); break;
        default: break;
      }
      break;
    default:
      break;
  }
}

// --- SdlHost ----------------------------------------------------------------------

SdlHost::SdlHost(std::filesystem::path root, std::shared_ptr<GlyphRenderer> glyphs)
    : impl_(std::make_unique<Impl>(std::move(root), std::move(glyphs))) {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string unusable = unusableDriverReason(driver, currentDisplayEnvironment());
  if (!unusable.empty()) throw StartupError(unusable);
  // Drivers without a display have no accelerated renderer; ask for software at once.
  impl_->softwareOnly = driver && (std::strcmp(driver, "dummy") == 0 ||
                                   std::strcmp(driver, "offscreen") == 0);
  impl_->chooseScale();
}

SdlHost::~SdlHost() { destroyMainWindow(); }

void SdlHost::requireJapaneseText() { requireJapaneseFaces(impl_->glyphRenderer()); }

int SdlHost::scale() const { return impl_->scale; }

DisplayInfo SdlHost::displayInfo() const { return DisplayInfo{}; }

void SdlHost::systemPalette(Rgb out[256]) const { standardSystemPalette(out); }

bool SdlHost::createMainWindow(const std::string& titleSjis) {
  Impl& m = *impl_;
  const std::string title = sjisToUtf8(titleSjis);
  if (m.window) {
    SDL_SetWindowTitle(m.window.get(), title.c_str());
    return true;
  }
  m.window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  kInitialClientW * m.scale, (kInitialClientH + SdlMenuBar::kHeight) * m.scale,
                                  SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE));
  if (!m.window) {
    reportSdlError("cannot create the main window");
    return false;
  }
  m.windowId = SDL_GetWindowID(m.window.get());
  {
    DriverAllocations driver;
    if (!m.softwareOnly) {
      m.renderer.reset(SDL_CreateRenderer(m.window.get(), -1, SDL_RENDERER_ACCELERATED));
    }
    if (!m.renderer) m.renderer.reset(SDL_CreateRenderer(m.window.get(), -1, 0));
  }
  if (!m.renderer) {
    reportSdlError("cannot create a renderer for the main window");
    m.window.reset();
    return false;
  }
  m.clientW = m.clientH = 0;
  m.screen.clear();
  if (!m.setClientSize(kInitialClientW, kInitialClientH)) {
    m.renderer.reset();
    m.window.reset();
    return false;
  }
  SDL_StartTextInput();
  return true;
}

void SdlHost::destroyMainWindow() {
  Impl& m = *impl_;
  m.movie.dropTexture();
  m.menu.dropTexture();
  m.texture.reset();
  m.target.reset();
  m.renderer.reset();
  m.window.reset();
  m.windowId = 0;
  m.frameDue = false;
  m.dirty = {0, 0, 0, 0};
}

bool SdlHost::mainWindowExists() const { return impl_->window != nullptr; }

void SdlHost::showMainWindow() {
  if (!impl_->window) return;
  SDL_ShowWindow(impl_->window.get());
  SDL_RaiseWindow(impl_->window.get());
  impl_->frameDue = true;
}

bool SdlHost::workArea(int& right, int& bottom) const {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return false;
  right = (usable.x + usable.w) / impl_->scale;
  bottom = (usable.y + usable.h) / impl_->scale;
  return true;
}

void SdlHost::screenSize(int& w, int& h) const {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    w = kMinScreenW;
    h = kMinScreenH;
    return;
  }
  w = mode.w / impl_->scale;
  h = mode.h / impl_->scale;
}

int SdlHost::captionHeight() const {
  int top = kCaptionAllowance;
  if (impl_->window) {
    int t = 0, l = 0, b = 0, r = 0;
    if (SDL_GetWindowBordersSize(impl_->window.get(), &t, &l, &b, &r) == 0 && t > 0) top = t;
  }
  return (top + impl_->scale - 1) / impl_->scale;
}

// The menu bar is drawn inside the window, above the game's picture.
int SdlHost::menuBarHeight() const { return SdlMenuBar::kHeight; }

// The window manager draws the frame outside the size SDL sets, so the outer size
// the game works with is the client size itself.
void SdlHost::resizeWindow(int outerW, int outerH) {
  Impl& m = *impl_;
  if (!m.window) return;
  outerW = std::clamp(outerW, 1, 16384 / m.scale);
  outerH = std::clamp(outerH, 1, 16384 / m.scale);
  SDL_SetWindowSize(m.window.get(), outerW * m.scale, outerH * m.scale);
  m.setClientSize(outerW, std::max(outerH - SdlMenuBar::kHeight, 1));
}

void SdlHost::clientSize(int& w, int& h) const {
  w = impl_->clientW;
  h = impl_->clientH;
}

void SdlHost::windowRect(int& x, int& y, int& w, int& h) const {
  x = y = 0;
  if (impl_->window) SDL_GetWindowPosition(impl_->window.get(), &x, &y);
  x = divideDown(x, impl_->scale);
  y = divideDown(y, impl_->scale);
  w = impl_->clientW;
  h = impl_->clientH;
}

void SdlHost::moveWindow(int x, int y) {
  if (impl_->window) SDL_SetWindowPosition(impl_->window.get(), x * impl_->scale, y * impl_->scale);
}

bool SdlHost::minimised() const {
  return impl_->window && (SDL_GetWindowFlags(impl_->window.get()) & SDL_WINDOW_MINIMIZED) != 0;
}

void SdlHost::present(const uint8_t* topRow, int rowStep, int surfaceW, int surfaceH,
                      const Rgb palette[256], int x, int y, int w, int h) {
  Impl& m = *impl_;
  if (!m.window || !m.texture || topRow == nullptr || palette == nullptr) return;

  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  const int right = std::min({x + w, surfaceW, m.clientW});
  const int bottom = std::min({y + h, surfaceH, m.clientH});
  for (int row = top; row < bottom; ++row) {
    std::memcpy(m.screen.data() + static_cast<size_t>(row) * m.clientW + left,
                topRow + static_cast<ptrdiff_t>(row) * rowStep + left,
                static_cast<size_t>(std::max(right - left, 0)));
  }
  if (!m.paletteSet || std::memcmp(m.palette, palette, sizeof m.palette) != 0) {
    // New colours change every pixel on the window, not only the area given.
    m.rebuildLookup(palette);
    m.convert({0, 0, m.clientW, m.clientH});
  } else if (right > left && bottom > top) {
    m.convert({left, top, right - left, bottom - top});
  }
  if (SDL_GetTicks64() - m.lastFrameMs >= kPresentIntervalMs) m.flush();
}

void SdlHost::setCursor(Cursor cursor) {
  Impl& m = *impl_;
  const int index = static_cast<int>(cursor);
  if (index < 0 || index >= kCursorCount) return;
  if (!m.cursors[index]) {
    // The system has no arrow cursors: the resize shapes point the ways the map
    // scrolls.
    static constexpr SDL_SystemCursor kShapes[kCursorCount] = {
        SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_WAIT,     SDL_SYSTEM_CURSOR_HAND,
        SDL_SYSTEM_CURSOR_SIZENS,   SDL_SYSTEM_CURSOR_SIZENS,   SDL_SYSTEM_CURSOR_SIZEWE,
        SDL_SYSTEM_CURSOR_SIZEWE,   SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENESW,
        SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_SIZENWSE};
    if (m.cursorsUnavailable) return;
    m.cursors[index].reset(SDL_CreateSystemCursor(kShapes[index]));
    if (!m.cursors[index]) {
      // Drivers without cursors keep whatever they show; say so once.
      reportSdlError("cannot create the pointer shapes");
      m.cursorsUnavailable = true;
      return;
    }
  }
  SDL_SetCursor(m.cursors[index].get());
}

void SdlHost::setMenuBar(const MenuBar* bar) {
  impl_->menu.setBar(bar);
  impl_->frameDue = true;
}

void SdlHost::showHelp(const std::string&, HelpRequest request, int) {
  // There is no help viewer: asked to show help, the player is told so.
  if (request == HelpRequest::Quit) return;
  messageBox(utf8ToSjis("ヘルプ"), utf8ToSjis("このシステムではヘルプを表示できません。"),
             MessageBoxButtons::Ok);
}

bool SdlHost::takeInstanceLock(const std::string& name) {
  Impl& m = *impl_;
  if (m.lockFile >= 0) return true;
  const std::filesystem::path path = m.files.root() / name;
  // The lock goes with the process, so a copy that crashed leaves none behind.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return true;  // a read-only installation cannot tell: let it run
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  m.lockFile = fd;
  return true;
}

bool SdlHost::instanceLockHeld(const std::string& name) {
  if (!RootedFolder::validName(name)) return false;
  return lockFileHeld(impl_->files.root() / name);
}

void SdlHost::setSystemFolder(std::filesystem::path folder) { impl_->systemFolder = std::move(folder); }

bool SdlHost::takeSystemLock(const std::string& name) {
  Impl& m = *impl_;
  if (m.systemFolder.empty()) return true;  // no place for a lock: nobody could tell
  return m.systemLocks.take(m.systemFolder, name);
}

void SdlHost::releaseSystemLock(const std::string& name) { impl_->systemLocks.release(name); }

bool SdlHost::programPath(std::string& path) { return runningProgramPath(path); }

bool SdlHost::programsFolder(std::string& path) {
  path.clear();
  if (impl_->systemFolder.empty()) return false;
  path = (impl_->systemFolder / kProgramsFolderName).string();
  return true;
}

void SdlHost::notifyShellChange(ShellChange, const std::string&) {
  // No desktop shell watches this programs folder; there is nobody to tell.
}

bool SdlHost::registryKeyExists(RegistryRoot root, const std::string& key) {
  return !impl_->systemFolder.empty() && impl_->keyStore().exists(root, key);
}

RegistryEnum SdlHost::registrySubkey(RegistryRoot root, const std::string& key, int index, std::string& name) {
  if (impl_->systemFolder.empty()) return RegistryEnum::Failed;
  return impl_->keyStore().subkey(root, key, index, name);
}

bool SdlHost::deleteRegistryKey(RegistryRoot root, const std::string& key) {
  return !impl_->systemFolder.empty() && impl_->keyStore().remove(root, key);
}

void SdlHost::showProgressNotice(const std::string& captionSjis, const std::string& textSjis) {
  // Removing takes a moment at most; a line where the program was started says
  // what is going on.
  SDL_Log("%s: %s", sjisToUtf8(captionSjis).c_str(), sjisToUtf8(textSjis).c_str());
}

void SdlHost::hideProgressNotice() {}

bool SdlHost::pollEvent(Event& event) {
  Impl& m = *impl_;
  m.audio.service();
  m.flush();
  SDL_Event e;
  while (m.pending.empty() && SDL_PollEvent(&e)) m.translate(e);
  if (m.pending.empty()) return false;
  event = m.pending.front();
  m.pending.pop_front();
  return true;
}

void SdlHost::cursorPosition(int& x, int& y) const {
  const Impl& m = *impl_;
  int wx = 0, wy = 0;
  if (m.window && SDL_GetMouseFocus() != m.window.get()) {
    // Outside the window SDL keeps only the desktop position.
    int gx = 0, gy = 0, px = 0, py = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(m.window.get(), &px, &py);
    wx = gx - px;
    wy = gy - py;
  } else {
    SDL_GetMouseState(&wx, &wy);
  }
  // Over the border around the picture (and over the menu bar) the pointer is
  // outside the client area.
  PictureFit fit;
  if (m.window) {
    fit = m.windowLayout().picture;
  } else {
    fit.scale = m.scale;
  }
  x = wx;
  y = wy;
  windowToPicture(fit, x, y);
}

uint64_t SdlHost::milliseconds() { return SDL_GetTicks64(); }

void SdlHost::sleep(uint32_t ms) {
  impl_->flush();
  SDL_Delay(ms);
}

uint64_t SdlHost::Impl::nextWakeMs(uint64_t now, uint32_t maxMs) {
  // A playing movie's next frame and a queued track's turn come without an event.
  return std::min({now + maxMs, movie.nextFrameMs(now), audio.nextServiceMs()});
}

void SdlHost::waitForEvent(uint32_t maxMs) {
  Impl& m = *impl_;
  m.audio.service();
  m.flush();
  if (!m.pending.empty()) {
    // An event waits already; a loop that does not take it must not spin.
    SDL_Delay(1);
    return;
  }
  const uint64_t now = SDL_GetTicks64();
  const uint64_t wake = m.nextWakeMs(now, maxMs);
  const int timeout = static_cast<int>(std::min<uint64_t>(wake > now ? wake - now : 0, INT32_MAX));
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, timeout)) m.translate(e);
}

MessageBoxAnswer SdlHost::messageBox(const std::string& captionSjis, const std::string& textSjis,
                                     MessageBoxButtons buttons, MessageBoxIcon icon) {
  // The box holds the program until it is answered, and the window is not drawn
  // meanwhile: what changed before it (the menu closed by the command that asks)
  // reaches the screen first.
  impl_->flush();
  struct Choice {
    const char* label;
    MessageBoxAnswer answer;
  };
  Choice choices[2] = {{"OK", MessageBoxAnswer::Ok}, {nullptr, MessageBoxAnswer::Cancel}};
  switch (buttons) {
    case MessageBoxButtons::Ok: break;
    case MessageBoxButtons::OkCancel:
      choices[1] = {"キャンセル", MessageBoxAnswer::Cancel};
      break;
    case MessageBoxButtons::YesNo:
      choices[0] = {"はい", MessageBoxAnswer::Yes};
      choices[1] = {"いいえ", MessageBoxAnswer::No};
      break;
    case MessageBoxButtons::RetryCancel:
      choices[0] = {"再試行", MessageBoxAnswer::Retry};
      choices[1] = {"キャンセル", MessageBoxAnswer::Cancel};
      break;
  }
  const int count = choices[1].label ? 2 : 1;
  SDL_MessageBoxButtonData data[2] = {};
  for (int i = 0; i < count; ++i) {
    data[i].buttonid = i;
    data[i].text = choices[i].label;
  }
  data[0].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
  data[count - 1].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;

  const std::string caption = sjisToUtf8(captionSjis);
  const std::string text = sjisToUtf8(textSjis);
  SDL_MessageBoxData box = {};
  switch (icon) {
    case MessageBoxIcon::Error:
      box.flags = SDL_MESSAGEBOX_ERROR;
      break;
    case MessageBoxIcon::Warning:
      box.flags = SDL_MESSAGEBOX_WARNING;
      break;
    case MessageBoxIcon::Information:
      box.flags = SDL_MESSAGEBOX_INFORMATION;
      break;
    case MessageBoxIcon::Default:
      box.flags = buttons == MessageBoxButtons::RetryCancel ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
      break;
  }
  box.window = impl_->window.get();
  box.title = caption.c_str();
  box.message = text.c_str();
  box.numbuttons = count;
  box.buttons = data;
  int chosen = -1;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) {
    // Without a display nobody can answer: say what was asked, take the first
    // button, but never Retry, which would ask again for ever, and never Yes to a
    // question that nobody saw.
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s: %s (message box not shown: %s)",
                caption.c_str(), text.c_str(), SDL_GetError());
    if (buttons == MessageBoxButtons::YesNo) return MessageBoxAnswer::None;
    chosen = buttons == MessageBoxButtons::RetryCancel ? 1 : 0;
  }
  if (chosen < 0 || chosen >= count) {
    // Closed without a button: as Escape, except that a yes/no question closed
    // unanswered says so.
    if (buttons == MessageBoxButtons::YesNo) return MessageBoxAnswer::None;
    chosen = count - 1;
  }
  return choices[chosen].answer;
}

void SdlHost::debugOutput(const std::string& textSjis) {
  SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "%s", sjisToUtf8(textSjis).c_str());
}

FontMetrics SdlHost::fontMetrics(Face face) const { return impl_->glyphRenderer().metrics(face); }

bool SdlHost::renderGlyph(Face face, const uint8_t* sjis, int length, GlyphCell& out) {
  return impl_->glyphRenderer().render(face, sjis, length, out);
}

FileHandle SdlHost::openFile(const std::string& name, FileMode mode) {
  return impl_->files.open(name, mode);
}

bool SdlHost::closeFile(FileHandle file) { return impl_->files.close(file); }

int64_t SdlHost::readFile(FileHandle file, void* buffer, int64_t n) {
  return impl_->files.read(file, buffer, n);
}

int64_t SdlHost::writeFile(FileHandle file, const void* buffer, int64_t n) {
  return impl_->files.write(file, buffer, n);
}

int64_t SdlHost::seekFile(FileHandle file, int64_t distance, Seek method) {
  return impl_->files.seek(file, distance, method);
}

bool SdlHost::deleteFile(const std::string& name) { return impl_->files.remove(name); }

bool SdlHost::fileExists(const std::string& name) { return impl_->files.exists(name); }

bool SdlHost::flushFile(FileHandle file) { return impl_->files.flush(file); }

bool SdlHost::renameFile(const std::string& from, const std::string& to) {
  return impl_->files.rename(from, to);
}

LocalTime SdlHost::localTime() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  LocalTime out;
  if (localtime_r(&now, &parts) == nullptr) return out;
  out.year = parts.tm_year + 1900;
  out.month = parts.tm_mon + 1;
  out.day = parts.tm_mday;
  out.hour = parts.tm_hour;
  out.minute = parts.tm_min;
  out.second = parts.tm_sec;
  return out;
}

int SdlHost::currentDrive() { return kInstallationDrive; }

uint64_t SdlHost::freeBytes(int drive) {
  return installationDriveType(drive) == DriveType::Fixed ? impl_->files.freeBytes() : 0;
}

DriveType SdlHost::driveType(int drive) { return installationDriveType(drive); }

void* SdlHost::allocate(size_t bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }

void SdlHost::release(void* block) { std::free(block); }

// --- Sound effects, music and movies ----------------------------------------------------

bool SdlHost::startSoundEffects() { return impl_->audio.startEffects(); }
void SdlHost::stopSoundEffects() { impl_->audio.stopEffects(); }
SoundHandle SdlHost::openSound(const std::string& name) { return impl_->audio.openSound(name); }
void SdlHost::closeSound(SoundHandle sound) { impl_->audio.closeSound(sound); }
bool SdlHost::playSound(SoundHandle sound, bool loop) { return impl_->audio.playSound(sound, loop); }
bool SdlHost::stopSound(SoundHandle sound, int fadeMs) {
  return impl_->audio.stopSound(sound, fadeMs);
}
bool SdlHost::soundPlaying(SoundHandle sound) { return impl_->audio.soundPlaying(sound); }
bool SdlHost::setSoundVolume(SoundHandle sound, int volume) {
  return impl_->audio.setSoundVolume(sound, volume);
}
int SdlHost::soundVolume(SoundHandle sound) { return impl_->audio.soundVolume(sound); }
bool SdlHost::setSoundPan(SoundHandle sound, int pan) { return impl_->audio.setSoundPan(sound, pan); }
int SdlHost::soundPan(SoundHandle sound) { return impl_->audio.soundPan(sound); }

bool SdlHost::startMusic() { return impl_->audio.startMusic(); }
void SdlHost::stopMusic() { impl_->audio.stopMusic(); }
bool SdlHost::musicDiscPresent() { return impl_->audio.discPresent(); }
bool SdlHost::playTrack(int track, bool repeat) { return impl_->audio.playTrack(track, repeat); }
bool SdlHost::queueTrack(int track, bool repeat) { return impl_->audio.queueTrack(track, repeat); }
void SdlHost::stopTrack(int fadeMs) { impl_->audio.stopTrack(fadeMs); }
bool SdlHost::pauseTrack() { return impl_->audio.pauseTrack(); }
bool SdlHost::resumeTrack() { return impl_->audio.resumeTrack(); }
bool SdlHost::trackPlaying() { return impl_->audio.trackPlaying(); }
int SdlHost::currentTrack() { return impl_->audio.currentTrack(); }

bool SdlHost::openMovie(const std::string& name) {
  Impl& m = *impl_;
  closeMovie();
  auto path = resolveMediaName(m.files, name);
  return path && m.movie.open(*path);
}

void SdlHost::closeMovie() {
  Impl& m = *impl_;
  if (!m.movie.isOpen()) return;
  m.movie.close();
  m.frameDue = true;  // what the movie covered shows again
}

bool SdlHost::movieSize(int& w, int& h) {
  if (!impl_->movie.isOpen()) return false;
  w = impl_->movie.width();
  h = impl_->movie.height();
  return true;
}

void SdlHost::placeMovie(int x, int y, bool visible) {
  Impl& m = *impl_;
  if (!m.movie.isOpen()) return;
  m.movie.place(x, y, visible);
  m.frameDue = true;
  m.flush();
}

void SdlHost::rewindMovie() { impl_->movie.rewind(); }

bool SdlHost::playMovie() { return impl_->movie.play(SDL_GetTicks64()); }

bool SdlHost::advanceMovie() {
  Impl& m = *impl_;
  bool changed = false;
  const bool playing = m.movie.advance(SDL_GetTicks64(), changed);
  if (changed && m.movie.visible()) {
    m.frameDue = true;
    m.flush();
  }
  return playing;
}

bool SdlHost::readPixels(std::vector<uint8_t>& rgb, int& w, int& h) {
  Impl& m = *impl_;
  if (!m.renderer || !m.texture || !m.target) return false;
  // The back buffer is undefined after a present; draw the frame again to read it.
  m.drawFrame();
  std::vector<uint32_t> pixels(static_cast<size_t>(m.clientW) * m.clientH);
  SDL_SetRenderTarget(m.renderer.get(), m.target.get());
  const int read =
      SDL_RenderReadPixels(m.renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), m.clientW * 4);
  SDL_SetRenderTarget(m.renderer.get(), nullptr);
  if (read != 0) {
    reportSdlError("cannot read the picture back");
    return false;
  }
  w = m.clientW;
  h = m.clientH;
  toRgb(pixels, rgb);
  {
    DriverAllocations driver;
    SDL_RenderPresent(m.renderer.get());
  }
  m.frameDue = false;
  return true;
}

bool SdlHost::readWindow(std::vector<uint8_t>& rgb, int& w, int& h) {
  Impl& m = *impl_;
  if (!m.renderer || !m.texture || !m.target) return false;
  m.drawFrame();
  if (SDL_GetRendererOutputSize(m.renderer.get(), &w, &h) != 0 || w <= 0 || h <= 0) return false;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  if (SDL_RenderReadPixels(m.renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) {
    reportSdlError("cannot read the window back");
    return false;
  }
  toRgb(pixels, rgb);
  {
    DriverAllocations driver;
    SDL_RenderPresent(m.renderer.get());
  }
  m.frameDue = false;
  return true;
}

// --- Japanese text entry ----------------------------------------------------------------

void SdlHost::setTextInputOpen(bool open) {
  impl_->textInput.setOpen(open);
  impl_->frameDue = true;
}

bool SdlHost::textInputOpen() const { return impl_->textInput.open(); }

void SdlHost::textInputModes(int& conversion, int& sentence) const {
  impl_->textInput.modes(conversion, sentence);
}

void SdlHost::setTextInputModes(int conversion, int sentence) {
  impl_->textInput.setModes(conversion, sentence);
}

std::string SdlHost::compositionText() const { return impl_->textInput.composition(); }

void SdlHost::setCompositionPosition(int x, int y) {
  impl_->textInput.setCompositionPosition(x, y, impl_->windowLayout().picture);
  impl_->frameDue = true;
}

void SdlHost::setTextCaret(bool visible, int x, int y, int w, int h) {
  impl_->textInput.setCaret(visible, x, y, w, h);
  impl_->frameDue = true;
}

bool SdlHost::takeCharEvent(int& character) {
  Impl& m = *impl_;
  SDL_Event e;
  while (m.pending.empty() && SDL_PollEvent(&e)) m.translate(e);
  if (m.pending.empty() || m.pending.front().kind != EventKind::Char) return false;
  character = m.pending.front().code;
  m.pending.pop_front();
  return true;
}

}  // namespace host
