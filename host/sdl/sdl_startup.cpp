/*
 * Startup checks for a usable display and a Japanese font, and the reporting of a failure. The
 * display checks return a reason as text, empty when there is nothing to object to, while the font
 * check throws StartupError.
 */
#include "host/sdl/sdl_startup.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/common/glyph_renderer.h"
#include "host/text.h"

namespace host {
namespace {

// A variable that is set but empty counts as not set.
bool isSet(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

DisplayEnvironment currentDisplayEnvironment() {
  // The pointers lead into the process environment, so a later change to it may invalidate them.
  return {std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("SDL_VIDEODRIVER")};
}

std::string missingDisplayReason(const DisplayEnvironment& env) {
  // One of the three is enough; a video driver named by the user counts even without a display.
  if (isSet(env.display) || isSet(env.waylandDisplay) || isSet(env.videoDriver)) return {};
  return "this program needs a graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

std::string unusableDriverReason(const char* chosenDriver, const DisplayEnvironment& env) {
  if (chosenDriver == nullptr || std::strcmp(chosenDriver, "offscreen") != 0) return {};
  if (isSet(env.videoDriver)) return {};  // asked for: the caller knows there is no window
  return "this program needs a graphical session: no display could be opened "
         "(SDL fell back to drawing off screen)";
}

void requireJapaneseFaces(const GlyphRenderer& glyphs) {
  // Either face will do; the error is for having neither.
  if (glyphs.hasFace(Face::Mincho) || glyphs.hasFace(Face::Gothic)) return;
  std::string text =
      "no Japanese font found: install the packages fonts-ipafont-mincho and "
      "fonts-ipafont-gothic";
  if (!glyphs.error().empty()) text += " (" + glyphs.error() + ")";
  throw StartupError(text);
}

void showStartupError(const std::string& captionSjis, const std::string& textUtf8) {
  const std::string caption = sjisToUtf8(captionSjis);
  // Written before the message box, which waits for the user.
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), textUtf8.c_str());
  std::fflush(stderr);
  // Without a display the box could only fail; stderr has said it all.
  if (!missingDisplayReason(currentDisplayEnvironment()).empty()) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), textUtf8.c_str(), nullptr);
}

}  // namespace host
