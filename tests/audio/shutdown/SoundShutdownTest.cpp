#include "audio/SoundSystem.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// At the end of the game SDL is shut down before the sound system and the
// program-wide sound cache are destroyed; freeing the music and the chunks must
// then be harmless. A program of its own, run once per test: the cache is
// destroyed on the way out of this process, after the test has passed, and a
// fault there still fails the program. (No death test: its child process would
// re-execute the test program, which an emulated build cannot do.)
TEST(SoundShutdown, FreeingAfterSdlShutDownIsSafe)
{
    ScratchDir scratch;
    scratch.write("data/sounds/last-song.wav", wavSound(22050));
    scratch.write("data/sounds/last-effect.wav", wavSound(22050));
    testing::internal::CaptureStderr();
    bool opened = SoundSystem::openAudio(22050, AUDIO_S16LSB, 1, 1024);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(opened);

    auto sound = std::make_unique<SoundSystem>();
    sound->loadMusic("last-song.wav");
    sound->playMusic();
    SoundSet set;
    set.add("jump", "last-effect.wav");
    queueSound(set.get("jump"));
    sound->playQueued();
    ASSERT_TRUE(sound->hasMusic());
    ASSERT_NE(set.get("jump"), nullptr);

    SDL_Quit();
    sound.reset();
}
