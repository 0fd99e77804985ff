/*
 * These tests check that a start which cannot work ends in a StartupError with a usable reason.
 * Two functions judge the display from plain values, one before a driver is chosen and one after,
 * so they can be tested without touching the process environment. The font check works on a
 * renderer object. The last test runs the real SDL host through the same failures, and there the
 * environment must be changed before the host is built and restored after it is gone.
 */
#include "host/sdl/sdl_startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/common/glyph_renderer.h"
#include "host/scripted/scripted_host.h"
#include "host/sdl/sdl_host.h"

namespace {

using host::DisplayEnvironment;

// An empty reason means that a window may be tried. One named display or driver is enough, whether
// or not it would work.
TEST(DisplayPresence, AWindowIsTriedOnlyWhereADisplayOrADriverIsNamed) {
  struct Case {
    const char* display;
    const char* wayland;
    const char* driver;
    bool refused;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, true},  // a text console or a service
      {"", "", "", true},                 // set but empty is unset
      {":0", nullptr, nullptr, false},    // X11
      {nullptr, "wayland-0", nullptr, false},
      {":0", "wayland-0", nullptr, false},
      {nullptr, nullptr, "dummy", false},  // the tests ask for a driver themselves
      {nullptr, nullptr, "x11", false},    // SDL then says itself what fails
  };
  for (const Case& c : cases) {
    const std::string reason = host::missingDisplayReason({c.display, c.wayland, c.driver});
    EXPECT_EQ(!reason.empty(), c.refused)
        << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
        << (c.driver ? c.driver : "-");
    if (c.refused) {
      // The text is shown to the user, so it has to say what is needed and not merely that the
      // start failed.
      EXPECT_NE(reason.find("graphical session"), std::string::npos);
    }
  }
}

// The driver SDL ended up with is compared with what was asked for. "offscreen" beside a display
// of ":5" means the display was passed over, while the same driver named in the environment is the
// user's choice. A null driver name gives no complaint.
TEST(DisplayPresence, SdlsOffscreenFallbackIsRefusedUnlessAskedFor) {
  const DisplayEnvironment x11{":5", nullptr, nullptr};
  EXPECT_NE(host::unusableDriverReason("offscreen", x11), "");  // the display did not open
  EXPECT_EQ(host::unusableDriverReason("x11", x11), "");
  EXPECT_EQ(host::unusableDriverReason("wayland", {nullptr, "wayland-0", nullptr}), "");
  EXPECT_EQ(host::unusableDriverReason("offscreen", {nullptr, nullptr, "offscreen"}), "");
  EXPECT_EQ(host::unusableDriverReason("dummy", {nullptr, nullptr, "dummy"}), "");
  EXPECT_EQ(host::unusableDriverReason(nullptr, x11), "");
}

TEST(MissingFont, IsAStartupErrorNamingTheFontPackages) {
  const host::GlyphRenderer none("/nonexistent/ipam.ttf", "");
  ASSERT_FALSE(none.hasFace(host::Face::Mincho));
  try {
    host::requireJapaneseFaces(none);
    FAIL() << "no error without a face";
  } catch (const host::StartupError& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find("fonts-ipafont-mincho"), std::string::npos) << text;
    EXPECT_NE(text.find("fonts-ipafont-gothic"), std::string::npos) << text;
  }
  // Everything above runs on a machine without fonts; only the check below needs a real one, so
  // the skip comes this late.
  const std::string installed = host::GlyphRenderer::findFontFile(host::Face::Gothic);
  if (installed.empty()) GTEST_SKIP() << "no Japanese font installed";
  // One face stands in for the other.
  EXPECT_NO_THROW(host::requireJapaneseFaces(host::GlyphRenderer("", installed)));
}

// Sets environment values for one test and puts the old ones back.
class EnvironmentScope {
 public:
  // The old value is saved before the change, and nullopt keeps "was not set" apart from "was set
  // to nothing", so that the destructor can unset the name again.
  void set(const char* name, const char* value) {
    if (const char* old = std::getenv(name)) {
      // The text is copied because the pointer from getenv may no longer hold once setenv changes
      // the variable.
      saved_.push_back({name, std::string(old)});
    } else {
      saved_.push_back({name, std::nullopt});
    }
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvironmentScope() {
    // Undoing runs backwards so that a name set twice ends at its first value: going from 1 to 2
    // to 3 saves 1 and 2, and puts back 2, then 1.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first, it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first);
      }
    }
  }

 private:
  // Names are kept as pointers, not copies, so they must outlive the scope; string literals do.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// What main catches: every way the SDL host fails to start is a StartupError that
// says why.
TEST(SdlHostStartup, FailuresAreStartupErrorsWithTheReason) {
  host::ScriptedHost folder;  // only for a temporary installation folder
  {
    EnvironmentScope env;
    // All three have to be cleared, since any one of them would let the start go ahead.
    env.set("DISPLAY", nullptr);
    env.set("WAYLAND_DISPLAY", nullptr);
    env.set("SDL_VIDEODRIVER", nullptr);
    try {
      host::SdlHost sdl(folder.root());
      FAIL() << "started without a display";
    } catch (const host::StartupError& error) {
      EXPECT_NE(std::string(error.what()).find("graphical session"), std::string::npos);
    }
  }
  {
    EnvironmentScope env;
    // Naming a driver is enough to pass the display check, so the error comes from SDL's own
    // initialisation.
    env.set("SDL_VIDEODRIVER", "no-such-driver");
    try {
      host::SdlHost sdl(folder.root());
      FAIL() << "started on a driver that does not exist";
    } catch (const host::StartupError& error) {
      // SDL's own words name the driver.
      EXPECT_NE(std::string(error.what()).find("no-such-driver"), std::string::npos)
          << error.what();
    }
  }
  {
    // Declared before the host, so the host is destroyed first and shuts down under the same
    // settings it started with.
    EnvironmentScope env;
    env.set("SDL_VIDEODRIVER", "dummy");
    env.set("SDL_AUDIODRIVER", "dummy");
    host::SdlHost sdl(folder.root(),
                      std::make_shared<host::GlyphRenderer>("/nonexistent/a.ttf", ""));
    // The host itself starts without fonts; the error comes only when Japanese text is asked for.
    EXPECT_THROW(sdl.requireJapaneseText(), host::StartupError);
  }
}

}  // namespace
