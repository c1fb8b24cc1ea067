/*
 * Checks what AudioPlayer reports about its single music channel and its effects, using a
 * temporary data root with two sound files in it. The player keeps a log of calls and marks for
 * each whether its file was found, and the tests read that instead of listening. Player and Files
 * are singletons, so each test sets them up and resets them.
 */
#include "ServicesTestSupport.h"

#include "stage/system/AudioPlayer.h"
#include "stage/system/Files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

using stage::AudioPlayer;

class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root.file("res/Sounds"));
        for (const char* name : {"res/Sounds/bgm.ogg", "res/Sounds/click.ogg"}) {
            // An empty file will do, since only the presence of the path is looked at.
            std::FILE* file = std::fopen(root.file(name).c_str(), "wb");
            std::fclose(file);
        }
        stage::Files::instance().setDataRoot(root.path());
        AudioPlayer::instance().reset();
    }
    void TearDown() override {
        // The singletons outlive the fixture; left alone, they would carry the call log and the
        // temporary root into the next test.
        AudioPlayer::instance().reset();
        stage::Files::instance().reset();
    }
    stage::test::TempDir root;
};

TEST_F(AudioPlayerTest, OneMusicChannelWithPauseAndResume) {
    AudioPlayer& audio = AudioPlayer::instance();
    audio.pauseMusic(); // nothing plays: no effect
    EXPECT_FALSE(audio.musicPaused());

    audio.playMusic("res/Sounds/bgm.ogg", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_TRUE(audio.musicLoops());
    EXPECT_TRUE(audio.musicFound());

    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.music(), "res/Sounds/bgm.ogg");
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());

    audio.playMusic("res/Sounds/other.ogg", false); // replaces; missing file is silent, not an error
    EXPECT_EQ(audio.music(), "res/Sounds/other.ogg");
    EXPECT_FALSE(audio.musicLoops());
    EXPECT_FALSE(audio.musicFound());

    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.music(), "");
    // Pause, play, pause, resume, play, stop: the first pause is logged although it had no effect,
    // so index 4 is the second playMusic.
    ASSERT_EQ(audio.calls().size(), 6u);
    EXPECT_EQ(audio.calls()[4].operation, "playMusic");
    EXPECT_FALSE(audio.calls()[4].found);
}

TEST_F(AudioPlayerTest, EffectsGetFreshIdsAndLoopingOnesCanBeStopped) {
    AudioPlayer& audio = AudioPlayer::instance();
    const unsigned click = audio.playEffect("res/Sounds/click.ogg");
    const unsigned loopA = audio.playEffect("res/Sounds/click.ogg", true);
    const unsigned loopB = audio.playEffect("res/Sounds/missing.ogg", true);
    EXPECT_NE(click, 0u);
    EXPECT_NE(click, loopA);
    EXPECT_NE(loopA, loopB);
    // The missing file is listed too and gets an id of its own: a failed lookup does not change
    // how an effect is tracked.
    EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"res/Sounds/click.ogg", "res/Sounds/click.ogg",
                                                               "res/Sounds/missing.ogg"}));
    EXPECT_EQ(audio.loopingEffects(), (std::vector<unsigned>{loopA, loopB}));

    audio.stopEffect(loopA);
    EXPECT_EQ(audio.loopingEffects(), (std::vector<unsigned>{loopB}));
    audio.stopAllEffects();
    EXPECT_TRUE(audio.loopingEffects().empty());
}

} // namespace
