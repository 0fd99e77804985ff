// The icon chooser of the delegation: a small modal window of picture buttons over
// the map, one per entry (a picture and an id), built for one choice. Answers the id
// of the button clicked (0..44), or 0xFFFF when the player cancels.
#pragma once

#include <cstdint>

#include "ui/buttons.h"
#include "ui/window.h"

constexpr int32_t kMapPickMaxEntries = 45;
constexpr int32_t kMapPickWindowId = 4097;
constexpr int32_t kMapPickCancel = 0xFFFF;

class MMapPickWindow : public MWindow {
 public:
  MMapPickWindow() = default;
  ~MMapPickWindow() override;

  // A right click cancels.
  bool bOnRightButton(MEvent& event) override;
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;

  // Runs the choice; ids and pictures are count entries (at most 45).
  int32_t iChoose(const int32_t* ids, const int32_t* pictures, int32_t count);
  void vLayOut(const int32_t* ids, const int32_t* pictures, int32_t count);

  MIconButton buttons[kMapPickMaxEntries];
  int32_t used = 0;
  int32_t width = 0;
  int32_t height = 0;
};
