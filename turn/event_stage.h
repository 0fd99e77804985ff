// What a historical event's scene shows and asks that is its own: speeches inside
// the event picture window, the scene's question box, its still box and the choice
// of the house to play on with. The rest of a scene (the map, the fades, the
// backgrounds, music, sounds, movies, notices) calls the map window, the graphics
// and sound managers and the message box directly.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

// Backgrounds of the event picture window; kEventNoBackground shows the dimmed map.
constexpr int32_t kEventBackgroundCastle = 2606;
constexpr int32_t kEventBackgroundCourt = 2607;
constexpr int32_t kEventBackgroundRoom = 2608;
constexpr int32_t kEventNoBackground = 2657;

// One line of a scene: its message number and the finished text.
struct MEventLine {
  uint16_t message = 0;
  const char* text = "";
  // The first number argument the message was built with.
  uint16_t number = 0;
};

// A speaker says the line in a balloon inside the event picture window: side 1
// right, 0 left; style: the pause flags of the balloon.
void vEventSpeak(const MCommanderHandle& person, const MEventLine& line, int32_t side, uint16_t style);
// A question to a player's house in the scene's own question box; true for yes.
bool bEventAsk(const MEventLine& line);
// The scene's still picture in its small box, shown or hidden; the box goes when
// the event ends.
void vShowEventStill(int32_t picture);
void vHideEventStill();
void vDeleteEventStill();
// Closes the event picture window when it is shown.
void vCloseEventWindow();
// The two-commander dialog: the picked person, the none person when none was
// picked.
MCommanderHandle pEventAskCommander(const MCommanderHandle& first, const MCommanderHandle& second);

// No still box.
void vResetEventStageForTest();
