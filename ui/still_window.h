// The still picture window: covers the usable screen with one picture of the
// graphics manager, centred on a plain background (the title picture behind the
// set-up screen, the closing picture when the program quits). It keeps a small
// queue of pictures and shows the current one.
#pragma once

#include <array>
#include <cstdint>

#include "ui/window.h"

constexpr int32_t kStillWindowId = 68;
constexpr int32_t kStillQueueSize = 5;
constexpr int32_t kTitlePicture = 2609;
constexpr int32_t kClosingPicture = 2610;

class MStillWindow : public MWindow {
 public:
  MStillWindow() = default;
  ~MStillWindow() override = default;

  // When hidden: from the first entry on, and the opening tick noted.
  void vOpen() override;
  // Also empties the graphics manager's picture cache.
  void vClose() override;
  int32_t iOnIdle(MEvent& event) override;
  // The background (black behind the closing picture), then the current picture
  // centred.
  int32_t iDrawSelf() override;
  void vDestroy() override;
  // The window always covers the usable screen.
  void vLayout() override;

  using MWindow::vCreate;
  // At (0, 0) over the usable screen, never raised above other windows, style 0, no
  // title, window id 68.
  void vCreate();
  void vClearQueue();
  // Appends a picture; ignored once five are queued. The parameter is kept with it
  // for the caller.
  void vPushPicture(int32_t picture, int32_t parameter);
  bool bHasPicture() const;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }

  int32_t openingTick = 0;
  int32_t currentEntry = 0;
  int32_t entryCount = 0;
  std::array<int32_t, kStillQueueSize> pictures{-1, -1, -1, -1, -1};
  std::array<int32_t, kStillQueueSize> parameters{};
};

extern MStillWindow gStillWindow;

// value limited to at most maximum, then to at least minimum.
int32_t iClamp(int32_t maximum, int32_t minimum, int32_t value);

void vResetStillWindowForTest();
