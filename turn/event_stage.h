// What a historical event's scene shows and asks: changes of place, backgrounds,
// music, speeches, notices, questions, still pictures, sounds and movies, and the
// choice of the house to play on with. The stage in place by default shows them on
// the screen; tests put a recording stage in its place to read a scene line by line
// and to answer its questions.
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

class MEventStage {
 public:
  virtual ~MEventStage() = default;
  virtual void vFadeOut();
  virtual void vFadeIn();
  virtual void vCentreOnCastle(const MCastleHandle& castle);
  // Shows the event picture window with the background (kEventNoBackground: the
  // dimmed map), or closes it.
  virtual void vSetBackground(int32_t picture);
  virtual void vCloseWindow();
  // Switches to the music and answers the music that played before.
  virtual int32_t iChangeMusic(int32_t music);
  virtual void vPlayMusic(int32_t music);
  virtual void vStopMusic();
  virtual void vPlaySound(int32_t effect);
  virtual void vWaitSound(int32_t effect);
  virtual void vPlayMovie(int32_t movie);
  // Side 1 right, 0 left; style: the pause flags of the balloon.
  virtual void vSpeak(const MCommanderHandle& person, const MEventLine& line, int32_t side, uint16_t style);
  // A notice: timed when no player takes part, else with an OK button.
  virtual void vNotice(const MEventLine& line);
  // The timed information box.
  virtual void vInform(const MEventLine& line);
  // A question to a player's house; true for yes.
  virtual bool bAsk(const MEventLine& line);
  // The scene's still picture in its small box, shown or hidden; the box goes when
  // the event ends.
  virtual void vShowStill(int32_t picture);
  virtual void vHideStill();
  virtual void vDeleteStill();
  virtual void vDrawCell(MPoint cell);
  // The two-commander dialog: the picked person, the none person when none was
  // picked.
  virtual MCommanderHandle pAskCommander(const MCommanderHandle& first, const MCommanderHandle& second);
};

// nullptr puts the screen stage back. The object must outlive its use.
void vInstallEventStage(MEventStage* stage);
MEventStage& rEventStage();
// The screen stage back in place and no still box.
void vResetEventStageForTest();
