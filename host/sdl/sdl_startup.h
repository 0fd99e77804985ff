// What the SDL back-end checks before the game may start, and how a start-up error
// reaches the player when there may be no window to show it in.
#pragma once

#include <string>

#include "host/startup_error.h"

namespace host {

class GlyphRenderer;

// The environment values that decide where a window can appear; null or empty
// means unset.
struct DisplayEnvironment {
  const char* display = nullptr;         // DISPLAY (X11)
  const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY
  const char* videoDriver = nullptr;     // SDL_VIDEODRIVER
};

// The values of this process.
DisplayEnvironment currentDisplayEnvironment();

// Why no window can be shown, before SDL starts: with neither an X11 nor a Wayland
// display named and no video driver asked for, SDL would fall back to drawing
// off screen and the program would wait for ever with nothing to see. "" when a
// window can be tried.
std::string missingDisplayReason(const DisplayEnvironment& env);

// Why the driver SDL chose cannot show a window: its offscreen driver, taken
// without being asked for, means no display could be opened. "" when it can.
std::string unusableDriverReason(const char* chosenDriver, const DisplayEnvironment& env);

// Throws StartupError, naming the font packages, when the renderer has neither
// Japanese face (one face stands in for the other).
void requireJapaneseFaces(const GlyphRenderer& glyphs);

// Shows a start-up error: always on stderr, and in a message box when one can be
// shown. `captionSjis` is in code page 932, `textUtf8` in UTF-8.
void showStartupError(const std::string& captionSjis, const std::string& textUtf8);

}  // namespace host
