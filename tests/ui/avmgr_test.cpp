// The sound and music manager over the scripted host: its tables, start-up with
// a library failing, the music switch that remembers the choice, the current music read
// back from the playing track, effect channels, waits, and bad effect numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "tests/ui/av_fixture.h"
#include "ui/vexa_audio.h"

namespace zmtest {
namespace {

// --- Tables ---------------------------------------------------------------------------------

TEST(AvMgrTables, NameEveryEffectMusicAndMovieAndNothingOutside) {
  EXPECT_STREQ(sSoundFileName(0), "Jishin.wav");
  EXPECT_STREQ(sSoundFileName(7), "UnitIdou.wav");
  EXPECT_STREQ(sSoundFileName(27), "UIdou2.wav");
  EXPECT_STREQ(sSoundFileName(34), "Haiboku2.wav");
  std::set<std::string> names;
  for (int32_t e = 0; e < kSoundEffectCount; ++e) {
    ASSERT_NE(sSoundFileName(e), nullptr) << e;
    names.insert(sSoundFileName(e));
  }
  EXPECT_EQ(names.size(), 35u);
  EXPECT_EQ(sSoundFileName(35), nullptr);
  EXPECT_EQ(sSoundFileName(-1), nullptr);

  // The disc track of every music number, as the music choice list names them.
  const uint8_t tracks[kMusicCount] = {2,  20, 5,  6,  7,  8,  9,  10, 11, 12,
                                       15, 16, 17, 18, 13, 14, 19, 4,  3};
  for (int32_t n = 0; n < kMusicCount; ++n) {
    uint8_t entry[kMusicEntryBytes];
    std::memset(entry, 0xEE, sizeof entry);
    ASSERT_TRUE(bMusicTrack(n, entry)) << n;
    EXPECT_EQ(entry[0], tracks[n]) << "music " << n;
    for (int i = 1; i < kMusicEntryBytes; ++i) EXPECT_EQ(entry[i], 0) << "music " << n;
  }
  for (int32_t n : {19, -1, 1000}) {
    uint8_t entry[kMusicEntryBytes] = {9, 9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(bMusicTrack(n, entry)) << n;
    EXPECT_EQ(entry[0], 9) << "left as it was";
  }

  EXPECT_STREQ(sMovieFileName(0), "Movie\\Honnouji.avi");
  EXPECT_STREQ(sMovieFileName(2), "Movie\\HAfter2.avi");
  EXPECT_STREQ(sMovieFileName(6), "Movie\\SanShi.avi");
  EXPECT_STREQ(sMovieFileName(7), "Movie\\Sanshi.avi");
  EXPECT_STREQ(sMovieFileName(8), "Movie\\Opening.avi");
  EXPECT_STREQ(sMovieFileName(9), "Movie\\Ending.avi");
  EXPECT_EQ(sMovieFileName(10), nullptr);
  EXPECT_EQ(sMovieFileName(-1), nullptr);
}

// --- Start-up ---------------------------------------------------------------------------------

class AvMgrTest : public AvTest {};

struct StartCase {
  const char* what;
  bool musicFails, soundFails, disc;
  bool init, musicOn, effectsOn, deviceOpen;
};

TEST_F(AvMgrTest, StartUpGoesOnWithoutTheLibraryThatFailed) {
  const StartCase cases[] = {
      {"everything works", false, false, true, true, true, true, true},
      // The music library is started first; its failure ends the start before sound.
      {"no music", true, false, true, false, false, false, false},
      {"no sound", false, true, true, false, true, false, true},
      {"no disc", false, false, false, true, true, true, false},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.what);
    vResetAvMgrForTest();
    std::filesystem::remove_all(sh().root() / "Music");
    if (c.disc) vWriteDisc();
    vWriteEffect(4, 100);
    media().failMusicStart(c.musicFails);
    media().failSoundStart(c.soundFails);

    EXPECT_EQ(gAvMgr.bInit(0, 0, 0), c.init);
    EXPECT_EQ(gAvMgr.bOpenCdAudio(), c.deviceOpen);
    EXPECT_EQ(gAvMgr.musicOn != 0, c.musicOn);
    EXPECT_EQ(gAvMgr.soundEffectsOn != 0, c.effectsOn);
    EXPECT_EQ(gAvMgr.moviesOn, 1);

    // What did start works; what did not stays silent. With the music off the
    // choice is only remembered, which counts as success.
    media().clearLog();
    EXPECT_EQ(gAvMgr.bPlayMusic(18, 1, 0), c.deviceOpen || !c.musicOn);
    EXPECT_EQ(media().count("track play 3"), c.deviceOpen ? 1 : 0);
    EXPECT_EQ(gAvMgr.iCurrentMusic(), c.deviceOpen ? 18 : -1);
    EXPECT_EQ(gAvMgr.bPlaySound(4, 0, 1, 0), c.effectsOn);
    EXPECT_EQ(media().count("sound play"), c.effectsOn ? 1 : 0);
    gAvMgr.vTerminate();
    EXPECT_FALSE(media().musicStarted());
    EXPECT_FALSE(media().soundStarted());
  }
}

TEST_F(AvMgrTest, ServicesSwitchedOffAreNeverStarted) {
  vWriteDisc();
  vWriteEffect(4, 100);
  ASSERT_TRUE(gAvMgr.bInit(1, 1, 1));
  EXPECT_FALSE(gAvMgr.bOpenCdAudio());
  EXPECT_EQ(gAvMgr.musicOn, 0);
  EXPECT_TRUE(gAvMgr.bPlayMusic(2, 1, 0)) << "remembered only";
  EXPECT_EQ(gAvMgr.iChangeMusic(5, 1, 0), 2);
  EXPECT_EQ(gAvMgr.iCurrentMusic(), -1);
  EXPECT_FALSE(gAvMgr.bPlaySound(4, 0, 1, 0));
  EXPECT_FALSE(gAvMgr.bPlayMovie(8, 1, 1));
  gAvMgr.vTerminate();
  EXPECT_TRUE(media().log().empty()) << media().log().front();
}

// --- Music -------------------------------------------------------------------------------------

TEST_F(AvMgrTest, MusicSwitchedOffRemembersTheChoiceAndPlaysItWhenSwitchedOn) {
  vWriteDisc();
  vStartManager();
  ASSERT_TRUE(gAvMgr.bPlayMusic(18, 1, 0));
  gAvMgr.vSetMusicOn(false);
  EXPECT_EQ(lines("track"), std::vector<std::string>({"track play 3 repeat 1", "track stop"}));

  // Nothing plays, but the manager answers with what was chosen.
  media().clearLog();
  EXPECT_EQ(gAvMgr.iChangeMusic(14, 1, 0), 18);
  EXPECT_TRUE(gAvMgr.bPlayMusic(2, 1, 1));  // queued to follow
  EXPECT_EQ(gAvMgr.iCurrentMusic(), 14);
  EXPECT_FALSE(gAvMgr.bMusicPlaying());
  EXPECT_TRUE(lines("track").empty());

  gAvMgr.vSetMusicOn(true);
  EXPECT_EQ(lines("track"),
            std::vector<std::string>({"track play 13 repeat 1", "track queue 5 repeat 1"}));
  EXPECT_EQ(gAvMgr.iCurrentMusic(), 14);
  gAvMgr.vSetMusicOn(true);  // no change: nothing starts again
  EXPECT_EQ(lines("track").size(), 2u);

  // Stopped music is forgotten: switching off and on again plays nothing.
  EXPECT_EQ(gAvMgr.iStopMusic(0), -1);
  gAvMgr.vSetMusicOn(false);
  gAvMgr.vSetMusicOn(true);
  EXPECT_EQ(media().count("track play"), 1);
  EXPECT_EQ(gAvMgr.iCurrentMusic(), -1);
}

TEST_F(AvMgrTest, CurrentMusicIsReadFromTheTrackThatPlays) {
  vWriteDisc();
  vWriteTrack(21, 5000);  // on the disc, but no music number uses it
  vStartManager();
  EXPECT_EQ(gAvMgr.iCurrentMusic(), -1);
  ASSERT_TRUE(CDAudioPlayTrack(gAvMgr.cdDevice, 20, 1));
  EXPECT_EQ(gAvMgr.iCurrentMusic(), 1);
  ASSERT_TRUE(CDAudioPlayTrack(gAvMgr.cdDevice, 21, 1));
  EXPECT_EQ(gAvMgr.iCurrentMusic(), -1);

  // A queued piece takes over at the end of the present pass of the current one.
  vWriteTrack(5, 1000);
  ASSERT_TRUE(gAvMgr.bPlayMusic(2, 1, 0));
  EXPECT_EQ(gAvMgr.iChangeMusic(3, 1, 1), 2);
  sh().advance(999);
  EXPECT_EQ(gAvMgr.iCurrentMusic(), 2);
  sh().advance(2);
  EXPECT_EQ(gAvMgr.iCurrentMusic(), 3);
  EXPECT_EQ(gAvMgr.queuedMusic, 3) << "the manager keeps its own record as it was";

  // Paused music is still the current music; without the disc there is none.
  EXPECT_TRUE(gAvMgr.bPauseMusic());
  EXPECT_FALSE(gAvMgr.bMusicPlaying());
  EXPECT_EQ(gAvMgr.iCurrentMusic(), 3);
  EXPECT_TRUE(gAvMgr.bResumeMusic());
  EXPECT_TRUE(gAvMgr.bMusicPlaying());
  gAvMgr.vTerminate();
  EXPECT_EQ(gAvMgr.iCurrentMusic(), -1);
  EXPECT_FALSE(gAvMgr.bPauseMusic());
}

TEST_F(AvMgrTest, ChangeMusicAnswersWhatPlayedSoTheCallerCanRestoreIt) {
  vWriteDisc();
  vStartManager();
  ASSERT_TRUE(gAvMgr.bPlayMusic(18, 1, 0));
  const int32_t before = gAvMgr.iChangeMusic(13, 1, 0);  // a siege
  EXPECT_EQ(before, 18);
  EXPECT_EQ(gAvMgr.iCurrentMusic(), 13);
  EXPECT_EQ(gAvMgr.iChangeMusic(13, 1, 0), 13);  // already playing: not started again
  EXPECT_EQ(gAvMgr.iChangeMusic(before, 1, 0), 13);
  EXPECT_EQ(lines("track play"),
            std::vector<std::string>(
                {"track play 3 repeat 1", "track play 18 repeat 1", "track play 3 repeat 1"}));

  // -1 silences; so does a piece whose track cannot be played.
  EXPECT_EQ(gAvMgr.iChangeMusic(-1, 1, 0), 18);
  EXPECT_EQ(gAvMgr.iCurrentMusic(), -1);
  EXPECT_EQ(gAvMgr.currentMusic, -1);
  ASSERT_TRUE(gAvMgr.bPlayMusic(2, 1, 0));
  std::filesystem::remove(sh().root() / "Music" / "Track15.wav");
  media().clearLog();
  EXPECT_EQ(gAvMgr.iChangeMusic(10, 1, 0), 2);
  EXPECT_EQ(lines("track"), std::vector<std::string>({"track play 15 failed", "track stop"}));
  EXPECT_EQ(gAvMgr.iCurrentMusic(), -1);
  EXPECT_EQ(gAvMgr.iChangeMusic(99, 1, 0), -1);  // no such music: silence, no lookup
}

// --- Sound effects ------------------------------------------------------------------------------

TEST_F(AvMgrTest, EffectsOpenChannelsAndCloseThemAgain) {
  vWriteDisc();
  vWriteEffect(17, 400);
  vStartManager();
  ASSERT_TRUE(gAvMgr.bPlaySound(17, 0, 3, 0));
  for (int i = 0; i < 3; ++i) EXPECT_NE(gAvMgr.channels[17][i], 0) << i;
  EXPECT_EQ(gAvMgr.channels[17][3], 0);
  EXPECT_EQ(media().openSounds(), 3);
  EXPECT_TRUE(gAvMgr.bSoundPlaying(17));

  // Stopping without closing keeps the channels.
  gAvMgr.vStopSound(17, 0, 0);
  EXPECT_FALSE(gAvMgr.bSoundPlaying(17));
  EXPECT_EQ(media().openSounds(), 3);
  ASSERT_TRUE(gAvMgr.bPlaySound(17, 0, 1, 0));
  EXPECT_EQ(media().openSounds(), 3) << "a channel's old instance makes way for the new";
  gAvMgr.vStopSound(17, 0, 1);
  for (int i = 0; i < kSoundChannels; ++i) EXPECT_EQ(gAvMgr.channels[17][i], 0) << i;
  EXPECT_FALSE(gAvMgr.bSoundPlaying(17));
  EXPECT_EQ(media().openSounds(), 0);

  // One effect played again and again keeps one instance open, not one a play.
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(gAvMgr.bPlaySound(17, 0, 1, 0)) << i;
  EXPECT_EQ(media().openSounds(), 1);

  // Instances follow each other `gap` milliseconds apart.
  const uint64_t start = sh().milliseconds();
  ASSERT_TRUE(gAvMgr.bPlaySound(17, 1, 4, 40));
  EXPECT_EQ(sh().milliseconds() - start, 120u);
  EXPECT_EQ(lines("sound play").back(),
            "sound play #" + std::to_string(gAvMgr.channels[17][3]) + " loop 1");
}

TEST_F(AvMgrTest, BadEffectNumbersCountsAndFilesAreRefused) {
  vWriteDisc();
  vWriteEffect(3, 100);
  vWrite(sSoundFileName(5), {'R', 'I', 'F', 'F', 1, 2, 3});  // damaged
  vStartManager();
  for (int32_t e : {-1, 35, 1000}) {
    EXPECT_FALSE(gAvMgr.bPlaySound(e, 0, 1, 0)) << e;
    EXPECT_FALSE(gAvMgr.bSoundPlaying(e));
    EXPECT_FALSE(gAvMgr.bSetSoundPan(e, 100));
    EXPECT_EQ(gAvMgr.iSoundVolume(e), 0);
    gAvMgr.vStopSound(e, 0, 1);
    gAvMgr.vWaitSound(e, 0);
  }
  EXPECT_FALSE(gAvMgr.bPlaySound(3, 0, 5, 0)) << "an effect has four channels";
  EXPECT_TRUE(media().log().empty());
  EXPECT_FALSE(gAvMgr.bPlaySound(3, 0, 0, 0));

  // A missing or damaged file leaves the channel empty; the first failure ends the run.
  EXPECT_FALSE(gAvMgr.bPlaySound(5, 0, 3, 0));
  EXPECT_FALSE(gAvMgr.bPlaySound(20, 0, 3, 0));
  EXPECT_EQ(gAvMgr.channels[5][0], 0);
  EXPECT_EQ(gAvMgr.channels[20][0], 0);
  EXPECT_EQ(media().count("sound open"), 2);
  EXPECT_EQ(media().openSounds(), 0);

  // Effects switched off by the player play nothing.
  gAvMgr.soundEffectsOn = 0;
  EXPECT_FALSE(gAvMgr.bPlaySound(3, 0, 1, 0));
  EXPECT_EQ(media().count("sound open"), 2);
}

TEST_F(AvMgrTest, WaitingForAnEffectEndsWithItOrWithAClick) {
  vWriteDisc();
  vWriteEffect(19, 700);
  vStartManager();
  ASSERT_TRUE(gAvMgr.bPlaySound(19, 0, 2, 0));
  uint64_t start = sh().milliseconds();
  gAvMgr.vWaitSound(19, 0);
  EXPECT_GE(sh().milliseconds() - start, 700u);
  EXPECT_LT(sh().milliseconds() - start, 760u);
  EXPECT_EQ(gAvMgr.channels[19][0], 0);
  EXPECT_EQ(gAvMgr.channels[19][1], 0);
  EXPECT_EQ(media().openSounds(), 0);

  ASSERT_TRUE(gAvMgr.bPlaySound(19, 0, 1, 0));
  start = sh().milliseconds();
  sh().setIdleHook([&] {
    if (sh().milliseconds() - start == 200) sh().queueClick(300, 200, true);
  });
  gAvMgr.vWaitSound(19, 1);
  EXPECT_LT(sh().milliseconds() - start, 260u);
  EXPECT_EQ(gAvMgr.channels[19][0], 0);
  EXPECT_EQ(media().openSounds(), 0);
}

TEST_F(AvMgrTest, PanAndVolumeGoToTheFirstChannel) {
  vWriteDisc();
  vWriteEffect(21, 500);
  vStartManager();
  EXPECT_FALSE(gAvMgr.bSetSoundPan(21, -3000)) << "nothing open yet";
  ASSERT_TRUE(gAvMgr.bPlaySound(21, 0, 2, 0));
  EXPECT_TRUE(gAvMgr.bSetSoundPan(21, -3000));
  EXPECT_TRUE(gAvMgr.bSetSoundVolume(21, -1500));
  EXPECT_EQ(gAvMgr.iSoundPan(21), -3000);
  EXPECT_EQ(gAvMgr.iSoundVolume(21), -1500);
  EXPECT_EQ(sh().soundPan(gAvMgr.channels[21][1]), 0) << "the second instance keeps its own";
}

TEST_F(AvMgrTest, TerminateStopsTheMusicAndClosesEverything) {
  vWriteDisc();
  vWriteEffect(4, 5000);
  vStartManager();
  ASSERT_TRUE(gAvMgr.bPlayMusic(2, 1, 0));
  ASSERT_TRUE(gAvMgr.bPlaySound(4, 1, 4, 0));
  gAvMgr.vTerminate();
  EXPECT_EQ(lines("track"),
            std::vector<std::string>({"track play 5 repeat 1", "track stop", "track stop"}));
  EXPECT_EQ(gAvMgr.cdDevice, -1);
  EXPECT_EQ(gAvMgr.currentMusic, -1);
  EXPECT_EQ(gAvMgr.soundHandle, 0);
  EXPECT_EQ(gAvMgr.soundEffectsOn, 0);
  for (int i = 0; i < kSoundChannels; ++i) EXPECT_EQ(gAvMgr.channels[4][i], 0);
  EXPECT_FALSE(media().musicStarted());
  EXPECT_FALSE(media().soundStarted());
  EXPECT_FALSE(gAvMgr.bPlayMusic(2, 1, 0));
}

}  // namespace
}  // namespace zmtest
