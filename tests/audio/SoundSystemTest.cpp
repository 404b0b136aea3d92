/*
 * Tests the sound system: a program-wide cache that loads each effect file from data/sounds once,
 * SoundSet objects that map action names to effects and write their own entries as XML, the
 * program-wide play queue that playQueued drains, and music loading and playing. Each test writes
 * WAV files into its scratch directory, captures stderr to compare the exact messages printed, and
 * reads the SDL_mixer channels to see what plays. The fixture pauses the device and empties the
 * shared queue first, so results never depend on timing or on earlier tests.
 */
#include "audio/SoundSystem.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// One second (22050 samples). The tests hold the device paused, so no mixing
// ends an effect while they look, however slow the machine is.
const std::string oneSecond = wavSound(22050);

// 22050 Hz, signed 16-bit little-endian, mono, 1024-sample buffer. SetUp calls it before every
// test, and OpenAudioReportsSuccess shows that a repeat call still returns true.
bool openGameAudio()
{
    return SoundSystem::openAudio(22050, AUDIO_S16LSB, 1, 1024);
}

// Whether some mixer channel is playing exactly this chunk.
bool chunkPlaying(const Mix_Chunk* chunk)
{
    // A negative count only asks SDL_mixer how many channels exist; it allocates none.
    int channels = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel) {
        // Mix_GetChunk keeps naming a channel's last chunk after it stops, so Mix_Playing is
        // checked first.
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) {
            return true;
        }
    }
    return false;
}

// The sound cache and the play queue are program-wide, so each test names its
// own effect files and starts with a silent mixer and an empty queue.
class SoundTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The capture is closed before the assertion, so a failed open cannot leave stderr
        // captured for later tests.
        CaptureStderr();
        bool opened = openGameAudio();
        GetCapturedStderr();
        ASSERT_TRUE(opened);
        // A paused device never mixes, so a one-second effect is still playing when a slow test
        // checks it.
        SDL_PauseAudio(1);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        // With sound off, playQueued throws away whatever an earlier test left queued, without
        // playing it or printing null warnings.
        SoundSystem drain;
        drain.setEnabled(0);
        drain.playQueued();
    }

    void TearDown() override
    {
        // Frees the channels again, so the next test's checks start from channel 0.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }

    void writeSound(const std::string& name) const
    {
        // The loader reads from this folder, as its message "Couldn't load ./data/sounds/..."
        // shows.
        scratch.write(std::string("data/sounds/") + name, oneSecond);
    }

    ScratchDir scratch;
};

TEST_F(SoundTest, OpenAudioReportsSuccess)
{
    CaptureStderr();
    EXPECT_TRUE(openGameAudio());
    EXPECT_EQ(GetCapturedStderr(), "Got audio!\n");
}

TEST_F(SoundTest, MissingEffectIsRecordedButHasNoSound)
{
    SoundSet set;
    CaptureStderr();
    // Two lines: the cache's failure, then the set's. The set still records the file name, but get
    // returns null.
    set.add("jump", "missing-effect.wav");
    EXPECT_EQ(GetCapturedStderr(),
              "Couldn't load ./data/sounds/missing-effect.wav\n"
              "Failed to load sound missing-effect.wav\n");
    EXPECT_EQ(set.get("jump"), nullptr);
    EXPECT_EQ(set.files().at("jump"), "missing-effect.wav");

    SoundSystem sound;
    // A null request is accepted into the queue; playQueued prints one warning for it and still
    // empties the queue.
    queueSound(set.get("jump"));
    CaptureStderr();
    sound.playQueued();
    EXPECT_EQ(GetCapturedStderr(), "Warning: sound is NULL\n");
    EXPECT_EQ(queuedSoundCount(), 0u);
}

TEST_F(SoundTest, UnknownActionQueuesNothingPlayable)
{
    SoundSet set;
    EXPECT_EQ(set.get("die"), nullptr);
    SoundSystem sound;
    queueSound(set.get("die"));
    queueSound(nullptr);
    // Null requests are counted like any others: two queued, two warnings.
    EXPECT_EQ(queuedSoundCount(), 2u);
    CaptureStderr();
    sound.playQueued();
    EXPECT_EQ(GetCapturedStderr(), "Warning: sound is NULL\nWarning: sound is NULL\n");
    EXPECT_EQ(queuedSoundCount(), 0u);
}

TEST_F(SoundTest, FailedEffectIsTriedAgainByTheNextAdd)
{
    SoundSet set;
    CaptureStderr();
    // A failed load is not remembered: the next add of the same file tries the disk again and
    // succeeds once the file exists.
    set.add("hurt", "late.wav");
    GetCapturedStderr();
    ASSERT_EQ(set.get("hurt"), nullptr);

    writeSound("late.wav");
    CaptureStderr();
    set.add("hurt", "late.wav");
    EXPECT_EQ(GetCapturedStderr(), "Loaded sound hurt from late.wav\n");
    ASSERT_NE(set.get("hurt"), nullptr);
    EXPECT_NE(set.get("hurt")->chunk, nullptr);
}

TEST_F(SoundTest, SetsNamingTheSameFileShareOneChunk)
{
    writeSound("shared.wav");
    SoundSet first;
    SoundSet second;
    CaptureStderr();
    first.add("jump", "shared.wav");
    // Loaded once: the second set finds it in the cache even with the file gone.
    std::remove("data/sounds/shared.wav");
    second.add("die", "shared.wav");
    EXPECT_EQ(GetCapturedStderr(),
              "Loaded sound jump from shared.wav\nLoaded sound die from shared.wav\n");
    ASSERT_NE(first.get("jump"), nullptr);
    ASSERT_NE(second.get("die"), nullptr);
    // Each set holds its own SoundRef, but both point at the one cached chunk.
    EXPECT_NE(first.get("jump"), second.get("die"));
    EXPECT_EQ(first.get("jump")->chunk, second.get("die")->chunk);
}

TEST_F(SoundTest, LaterAddReplacesTheEffectOfAnAction)
{
    writeSound("first-jump.wav");
    writeSound("second-jump.wav");
    SoundSet set;
    CaptureStderr();
    set.add("jump", "first-jump.wav");
    const Mix_Chunk* before = set.get("jump")->chunk;
    set.add("jump", "second-jump.wav");
    GetCapturedStderr();
    EXPECT_NE(set.get("jump")->chunk, before);
    // soundCache is the program-wide cache that SoundSet::add loads through.
    EXPECT_EQ(set.get("jump")->chunk, soundCache.getChunk("second-jump.wav"));
    EXPECT_EQ(set.files().at("jump"), "second-jump.wav");
}

TEST_F(SoundTest, CacheLoadsEachFileOnce)
{
    SoundCache cache;
    CaptureStderr();
    // A null file name gives null and this message, without touching the disk.
    EXPECT_EQ(cache.getChunk(nullptr), nullptr);
    EXPECT_EQ(GetCapturedStderr(), "File name is NULL\n");

    CaptureStderr();
    EXPECT_EQ(cache.getChunk("absent.wav"), nullptr);
    EXPECT_EQ(GetCapturedStderr(), "Couldn't load ./data/sounds/absent.wav\n");

    writeSound("absent.wav");
    Mix_Chunk* chunk = cache.getChunk("absent.wav");
    ASSERT_NE(chunk, nullptr);
    std::remove("data/sounds/absent.wav");
    CaptureStderr();
    // A cache hit returns the same chunk silently, even with the file deleted.
    EXPECT_EQ(cache.getChunk("absent.wav"), chunk);
    EXPECT_EQ(GetCapturedStderr(), "");
}

TEST_F(SoundTest, ClearFreesEveryEffectAndDropsTheQueue)
{
    SoundCache cache;
    writeSound("cleared.wav");
    Mix_Chunk* chunk = cache.getChunk("cleared.wav");
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(cache.size(), 1u);
    SoundRef ref{chunk};
    queueSound(&ref);
    ASSERT_EQ(queuedSoundCount(), 1u);
    // Starts the chunk on a channel so the test can see that clear also stops it.
    ASSERT_GE(Mix_PlayChannel(-1, chunk, 0), 0);
    ASSERT_TRUE(chunkPlaying(chunk));

    // clear empties the cache and the shared queue and stops every channel.
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(queuedSoundCount(), 0u);
    EXPECT_EQ(Mix_Playing(-1), 0);

    // Loaded again from the file on the next request.
    std::remove("data/sounds/cleared.wav");
    CaptureStderr();
    // A failure here proves clear kept nothing: the request goes to the deleted file again.
    EXPECT_EQ(cache.getChunk("cleared.wav"), nullptr);
    EXPECT_EQ(GetCapturedStderr(), "Couldn't load ./data/sounds/cleared.wav\n");
}

TEST_F(SoundTest, CopiedSetPlaysTheSourceEffectsButWritesNothing)
{
    writeSound("copy-jump.wav");
    writeSound("copy-hurt.wav");
    SoundSet source;
    CaptureStderr();
    source.add("jump", "copy-jump.wav");
    GetCapturedStderr();

    SoundSet copy;
    CaptureStderr();
    // The copy gets its own refs to the source's chunks but no file names, so its toXml is empty.
    copy.copyFrom(source);
    EXPECT_EQ(GetCapturedStderr(), "Copying sounds...\n");
    ASSERT_NE(copy.get("jump"), nullptr);
    EXPECT_NE(copy.get("jump"), source.get("jump"));
    EXPECT_EQ(copy.get("jump")->chunk, source.get("jump")->chunk);
    EXPECT_EQ(copy.toXml(), "");

    SoundSystem sound;
    queueSound(copy.get("jump"));
    CaptureStderr();
    sound.playQueued();
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_TRUE(chunkPlaying(source.get("jump")->chunk));

    // Entries under other actions stay, and so do the set's own files.
    SoundSet own;
    CaptureStderr();
    own.add("hurt", "copy-hurt.wav");
    // copyFrom adds the source's entries; "hurt", with its own file, stays and is the only line
    // written.
    own.copyFrom(source);
    GetCapturedStderr();
    EXPECT_NE(own.get("hurt"), nullptr);
    EXPECT_NE(own.get("jump"), nullptr);
    EXPECT_EQ(own.toXml(), "<sound action = \"hurt\">copy-hurt.wav</sound>\n");
}

TEST_F(SoundTest, CopiesAndAssignedSetsKeepTheirEffectsApartFromLaterAdds)
{
    writeSound("apart-jump.wav");
    writeSound("apart-hurt.wav");
    writeSound("apart-die.wav");
    SoundSet source;
    CaptureStderr();
    source.add("jump", "apart-jump.wav");
    GetCapturedStderr();
    // The copy constructor and assignment take a snapshot, file names included: copy ends with
    // jump and hurt, source with jump and die, assigned with jump alone.
    SoundSet copy(source);
    SoundSet assigned;
    assigned = source;
    CaptureStderr();
    copy.add("hurt", "apart-hurt.wav");
    source.add("die", "apart-die.wav");
    GetCapturedStderr();

    for (const SoundSet* set : {&copy, &assigned}) {
        ASSERT_NE(set->get("jump"), nullptr);
        EXPECT_EQ(set->get("jump")->chunk, source.get("jump")->chunk);
        EXPECT_EQ(set->get("die"), nullptr);
    }
    EXPECT_NE(copy.get("hurt"), nullptr);
    EXPECT_EQ(source.get("hurt"), nullptr);
    EXPECT_EQ(assigned.get("hurt"), nullptr);
    EXPECT_EQ(copy.files().size(), 2u);
    EXPECT_EQ(source.files().size(), 2u);
    EXPECT_EQ(assigned.files().size(), 1u);
}

TEST_F(SoundTest, ToXmlWritesOneLinePerActionInNameOrder)
{
    SoundSet set;
    CaptureStderr();
    set.add("jump", "xml-jump.wav");
    // Added after "jump", yet written first: lines follow the action names' order, and "&" is
    // escaped as "&amp;".
    set.add("die", "xml & die.wav");
    GetCapturedStderr();
    EXPECT_EQ(set.toXml(),
              "<sound action = \"die\">xml &amp; die.wav</sound>\n"
              "<sound action = \"jump\">xml-jump.wav</sound>\n");
    // A set with no entries writes an empty string.
    EXPECT_EQ(SoundSet().toXml(), "");
}

TEST_F(SoundTest, SoundOffDiscardsTheQueue)
{
    writeSound("off.wav");
    SoundSet set;
    CaptureStderr();
    set.add("jump", "off.wav");
    GetCapturedStderr();

    SoundSystem sound;
    // While sound is off, playQueued drops the whole queue, null requests too, and prints nothing.
    sound.setEnabled(0);
    queueSound(set.get("jump"));
    queueSound(nullptr);
    CaptureStderr();
    sound.playQueued();
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(queuedSoundCount(), 0u);
    EXPECT_EQ(Mix_Playing(-1), 0);

    // Switching sound on again does not play them late.
    sound.setEnabled(1);
    sound.playQueued();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SoundTest, AnyNonZeroValueTurnsSoundOn)
{
    writeSound("on.wav");
    SoundSet set;
    CaptureStderr();
    set.add("jump", "on.wav");
    GetCapturedStderr();

    SoundSystem sound;
    // enabled returns the stored value unchanged; any value other than zero counts as on.
    sound.setEnabled(2);
    EXPECT_EQ(sound.enabled(), 2);
    queueSound(set.get("jump"));
    CaptureStderr();
    sound.playQueued();
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_TRUE(chunkPlaying(set.get("jump")->chunk));
}

TEST_F(SoundTest, QueuedEffectOutlivesTheSetThatQueuedIt)
{
    writeSound("gone.wav");
    Mix_Chunk* chunk = nullptr;
    {
        SoundSet set;
        CaptureStderr();
        set.add("die", "gone.wav");
        GetCapturedStderr();
        ASSERT_NE(set.get("die"), nullptr);
        chunk = set.get("die")->chunk;
        // The set goes out of scope before playQueued, yet its queued effect still plays.
        queueSound(set.get("die"));
    }
    SoundSystem sound;
    CaptureStderr();
    sound.playQueued();
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_TRUE(chunkPlaying(chunk));
}

TEST_F(SoundTest, EffectsPlayInRequestOrderOncePerRequest)
{
    writeSound("order-a.wav");
    writeSound("order-b.wav");
    SoundSet set;
    CaptureStderr();
    set.add("a", "order-a.wav");
    set.add("b", "order-b.wav");
    GetCapturedStderr();

    SoundSystem sound;
    queueSound(set.get("b"));
    queueSound(set.get("a"));
    queueSound(set.get("b"));
    sound.playQueued();
    // The first free channel is taken each time: 0, 1, 2.
    EXPECT_EQ(Mix_GetChunk(0), set.get("b")->chunk);
    EXPECT_EQ(Mix_GetChunk(1), set.get("a")->chunk);
    EXPECT_EQ(Mix_GetChunk(2), set.get("b")->chunk);
    // Three channels play: a repeated request plays again, not just once.
    EXPECT_EQ(Mix_Playing(-1), 3);
}

TEST_F(SoundTest, MusicLoadsPlaysAndSurvivesAFailedLoad)
{
    writeSound("song.wav");
    SoundSystem sound;
    CaptureStderr();
    // A null name is ignored without a message and leaves no music.
    sound.loadMusic(nullptr);
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_FALSE(sound.hasMusic());

    CaptureStderr();
    sound.loadMusic("song.wav");
    EXPECT_EQ(GetCapturedStderr(), "Loaded music song.wav!\n");
    EXPECT_TRUE(sound.hasMusic());

    CaptureStderr();
    // A failed load keeps the music loaded before.
    sound.loadMusic("no-such-song.ogg");
    EXPECT_EQ(GetCapturedStderr(), "Unable to load music: no-such-song.ogg\n");
    EXPECT_TRUE(sound.hasMusic());

    CaptureStderr();
    sound.playMusic();
    EXPECT_EQ(GetCapturedStderr(), "Playing music...\n");
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    // Replacing playing music stops and frees the old one.
    CaptureStderr();
    sound.loadMusic("song.wav");
    EXPECT_EQ(GetCapturedStderr(), "Loaded music song.wav!\n");
    // Loading does not start playback; only playMusic does.
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SoundTest, PlayMusicWithoutMusicWarns)
{
    SoundSystem sound;
    CaptureStderr();
    sound.playMusic();
    // Without music, playMusic warns and starts nothing.
    EXPECT_EQ(GetCapturedStderr(), "Warning: song is NULL\n");
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SoundTest, SoundOffDoesNotStartMusic)
{
    writeSound("quiet.wav");
    SoundSystem sound;
    CaptureStderr();
    sound.loadMusic("quiet.wav");
    GetCapturedStderr();
    sound.setEnabled(0);
    CaptureStderr();
    // With sound off, playMusic neither plays nor prints.
    sound.playMusic();
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(Mix_PlayingMusic(), 0);

    // Without music nothing is said either while sound is off.
    SoundSystem empty;
    empty.setEnabled(0);
    CaptureStderr();
    // Sound off is tested before music, so not even the missing-music warning appears.
    empty.playMusic();
    EXPECT_EQ(GetCapturedStderr(), "");

    // Any value other than zero turns sound on again, and the same loaded music now plays.
    sound.setEnabled(2);
    CaptureStderr();
    sound.playMusic();
    EXPECT_EQ(GetCapturedStderr(), "Playing music...\n");
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

}  // namespace
