// The picture windows of the historical events and of the monthly reports: the
// full-screen background of a scene (a picture, or the map behind it dimmed), the
// small box that shows one event still, and the dialog in which the player picks
// which of two commanders to go on with.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/buttons.h"
#include "ui/message_records.h"
#include "ui/window.h"
#include "world/handles.h"

constexpr int32_t kEventPictureWindowId = 63;
// Any picture number outside 0..2656 stands for no picture: the dimmed map.
constexpr int32_t kNoEventPicture = 2657;
constexpr int32_t kFirstEventBackground = 2606;
constexpr int32_t kLastEventBackground = 2608;
constexpr int32_t kFirstEventStill = 2642;
constexpr int32_t kLastEventStill = 2656;
constexpr int32_t kEventPictureWidth = 768;
constexpr int32_t kEventPictureHeight = 512;
constexpr int32_t kPictureBoxWidth = 368;
constexpr int32_t kPictureBoxHeight = 168;
// The frame around the picture of both picture windows.
constexpr int32_t kEventPictureInset = 4;
constexpr int32_t kEventFirstPersonCommand = 236;
constexpr int32_t kEventSecondPersonCommand = 237;

class MEventPictureWindow : public MWindow {
 public:
  MEventPictureWindow() = default;
  ~MEventPictureWindow() override = default;

  using MWindow::vCreate;
  // At (0, 0), 768 x 512, modal, frame style 1, no title, window id 63.
  void vCreate();
  // Shows the window with the picture (a number outside 0..2656: the dimmed map),
  // keeping the screen image under it for the dimmed background.
  void vSetPicture(int32_t newPicture);
  // Also frees the kept screen image.
  void vClose() override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  bool bHasSavedImage() const { return savedImage != nullptr; }
  // The picture area: the window inset by the frame, relative to the window.
  MRect pInnerRect() const;

  int32_t picture = kNoEventPicture;
  // The screen image under the picture area, exactly its size, or none.
  std::unique_ptr<uint8_t[]> savedImage;
  MRect savedRect;

 private:
  void vFreeSavedImage();
};

extern MEventPictureWindow gEventPictureWindow;

class MPictureBox : public MWindow {
 public:
  MPictureBox() = default;
  ~MPictureBox() override = default;

  using MWindow::vCreate;
  // At (0, 0), 368 x 168, modal, frame style 1, no title, the box's id (-1).
  void vCreate();
  // Stores the still (2642..2656), then centres and opens the box, or redraws it
  // when it is already shown.
  void vSetPicture(int32_t newPicture);
  // When shown: closes and ends the modal run waiting on the box.
  void vClose() override;
  int32_t iDrawSelf() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }

  int32_t picture = kNoEventPicture;
  int32_t windowId = -1;
};

// Shows one event still (2642..2656) in a box of its own for a moment: until a
// click or key when wait is set and a player takes part, otherwise for the message
// pause. Any other number shows nothing.
void vShowPictureBox(int32_t picture, bool wait);

class MEventChoiceDialog : public MWindow {
 public:
  MEventChoiceDialog() = default;
  ~MEventChoiceDialog() override;

  // Asks the player which of two commanders to go on with; messagePersons are the
  // event's ten person arguments of the two lines (nullptr keeps the message
  // engine's slots). The picked person, or the none person when the window was
  // closed without a pick. Without a player the second person, asking nothing.
  static MCommanderHandle pAskCommander(const MCommanderHandle& first, const MCommanderHandle& second,
                                        const MMessageCommander* messagePersons);

  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  // The window at (0, 0), 360 x 270, with its two buttons; no texts.
  void vLayout() override;
  // Centres the window, moves the drawing origin onto it and opens it with the two
  // persons, or only redraws it when it is shown.
  void vFill(const MCommanderHandle& firstPerson, const MCommanderHandle& secondPerson);
  // flag 1: the first person's line, else the second's; redraws when shown.
  void vSetTexts(const char* text, int32_t flag);

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  bool bOriginSaved() const { return savedOrigin.x != -1 || savedOrigin.y != -1; }

  int32_t windowId = -1;
  MCommanderHandle first;
  MCommanderHandle second;
  MCommanderHandle picked;
  MTextButton firstButton;
  MTextButton secondButton;
  MPoint savedOrigin{-1, -1};
  // Owned copies of the balloon texts; empty for none.
  std::string firstText;
  std::string secondText;
  bool hasFirstText = false;
  bool hasSecondText = false;

 private:
  std::string firstCaption;
  std::string secondCaption;
};

// The window closed and back at its start.
void vResetEventPicturesForTest();
