/*
 * Exercises Game's level list through a real init on a scratch directory holding game.xml and
 * three level files. The middle file, broken.xml, has no layout, so it is the level that cannot
 * load. Each good level puts the player at a different x, and tests use that x to tell which level
 * is current. Tests cover loading by index, refusing an index past the list, a failed load,
 * starting a game, moving to the next level with lives and mana carried over, and init without
 * levels, without a game.xml or without audio.
 */
#include "core/Game.h"
#include "objects/PlayerObject.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// A player owning two runes (so at most 20 mana), placed at a different spot in
// each level so that the levels can be told apart.
std::string levelFile(int playerX)
{
    // The layout has two rows of two characters, which gives the level width of 2 checked below.
    return "<level><layout>ab\ncd</layout><background>sky.png</background>"
           "<levelobject type=\"hero\" x=\"" +
           std::to_string(playerX) + "\" y=\"5\"/></level>";
}

// Index 0 is one.xml, 1 is broken.xml and 2 is two.xml; hero's two rune elements give it two
// copies of the same rune template.
const char* const gameFile =
    "<game><blocksize>32</blocksize><tilesize>32</tilesize>"
    "<level>one.xml</level><level>broken.xml</level><level>two.xml</level>"
    "<template class=\"RuneObject\"><name>rune</name><boundary x1=\"8\" y1=\"8\"/></template>"
    "<template class=\"Player\"><name>hero</name><boundary x1=\"20\" y1=\"40\"/>"
    "<magic><rune>rune</rune><rune>rune</rune></magic></template>"
    "</game>";

class GameLevels : public testing::Test {
protected:
    void SetUp() override
    {
        scratch.write("game.xml", gameFile);
        scratch.writeImage("data/images/sky.png", 4, 4, 0x3366ccff);
        scratch.write("data/levels/one.xml", levelFile(100));
        scratch.write("data/levels/two.xml", levelFile(200));
        // A level with music but no layout; loading it reports a missing layout.
        scratch.write("data/levels/broken.xml", "<level><music>x.wav</music></level>");
        // Init's messages are captured and shown only if init fails.
        CaptureStderr();
        bool initialised = game.init();
        std::string messages = GetCapturedStderr();
        ASSERT_TRUE(initialised) << messages;
    }

    // Loads and hides the load's informational lines.
    bool quietly(bool (Game::*step)(uint32_t), uint32_t index)
    {
        CaptureStderr();
        bool result = (game.*step)(index);
        // The captured text is thrown away; only the result matters to callers.
        GetCapturedStderr();
        return result;
    }
    bool quietNext()
    {
        CaptureStderr();
        bool result = game.nextLevel();
        GetCapturedStderr();
        return result;
    }
    // Dereferences the level and its player without checks, so it may only be called after a load
    // that succeeded.
    double playerX() const { return game.level()->player()->x(); }

    ScratchDir scratch;
    Game game;
};

}  // namespace

TEST_F(GameLevels, LoadLevelMakesThatFileTheCurrentLevel)
{
    // Index 2 is two.xml, placed at x = 200.
    ASSERT_TRUE(quietly(&Game::loadLevel, 2));
    EXPECT_EQ(game.levelIndex(), 2u);
    EXPECT_EQ(playerX(), 200.0);
    EXPECT_EQ(game.level()->width(), 2);
}

TEST_F(GameLevels, AnIndexPastTheListChangesNothing)
{
    ASSERT_TRUE(quietly(&Game::loadLevel, 0));
    Level* current = game.level();
    CaptureStderr();
    // Index 3 equals the list size and is refused without a message, leaving the loaded level
    // object and its index as they were.
    EXPECT_FALSE(game.loadLevel(3));
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(game.level(), current);
    EXPECT_EQ(game.levelIndex(), 0u);
}

TEST_F(GameLevels, AFailedLoadLeavesTheUnloadedLevelCurrentAndTheIndexAlone)
{
    ASSERT_TRUE(quietly(&Game::loadLevel, 2));
    CaptureStderr();
    // Index 1 is broken.xml. After the failure, level() still returns a level but with no player,
    // and the index keeps the 2 of the last good load.
    EXPECT_FALSE(game.loadLevel(1));
    EXPECT_EQ(GetCapturedStderr(), "Level layout not specified\n");
    ASSERT_NE(game.level(), nullptr);
    EXPECT_EQ(game.level()->player(), nullptr);
    EXPECT_EQ(game.levelIndex(), 2u);
}

TEST_F(GameLevels, StartGameLoadsTheFirstLevel)
{
    CaptureStderr();
    // "start game" loads index 0, so the player stands at one.xml's x = 100.
    EXPECT_TRUE(game.changeMode("start game"));
    GetCapturedStderr();
    EXPECT_EQ(game.mode(), GameMode::Playing);
    EXPECT_EQ(game.gameStarted(), 1);
    EXPECT_EQ(playerX(), 100.0);
}

TEST_F(GameLevels, AfterTheLastLevelTheFirstFollowsWithLivesAndMana)
{
    ASSERT_TRUE(quietly(&Game::loadLevel, 2));
    PlayerObject& leaving = *game.level()->player();
    leaving.setLives(1);
    leaving.magic().setMana(15.0);
    // From index 2, the last one, the next level wraps to index 0.
    ASSERT_TRUE(quietNext());
    EXPECT_EQ(game.levelIndex(), 0u);
    EXPECT_EQ(playerX(), 100.0);
    // Lives and mana set on the leaving player appear on the new level's player.
    EXPECT_EQ(game.level()->player()->lives(), 1);
    EXPECT_EQ(game.level()->player()->magic().mana(), 15.0);
}

TEST_F(GameLevels, CarriedManaIsLimitedByTheNewPlayersRunes)
{
    ASSERT_TRUE(quietly(&Game::loadLevel, 2));
    // 35 is more than the new player's runes allow, so nextLevel reduces it.
    game.level()->player()->magic().setMana(35.0);
    ASSERT_TRUE(quietNext());
    // Two runes hold at most 20 mana.
    EXPECT_EQ(game.level()->player()->magic().mana(), 20.0);
}

TEST_F(GameLevels, NextLevelThatCannotBeLoadedFailsWithItsIndexTaken)
{
    ASSERT_TRUE(quietly(&Game::loadLevel, 0));
    // From index 0 the next is broken.xml: the call fails but the index has already moved to 1.
    EXPECT_FALSE(quietNext());
    EXPECT_EQ(game.levelIndex(), 1u);
}

TEST(GameWithoutLevels, StartGameFailsAfterEnteringPlay)
{
    ScratchDir scratch;
    scratch.write("game.xml", "<game><blocksize>32</blocksize><tilesize>32</tilesize></game>");
    Game game;
    CaptureStderr();
    ASSERT_TRUE(game.init());
    GetCapturedStderr();
    // With an empty level list the start fails after the mode and the started flag were already
    // set, and no level exists.
    EXPECT_FALSE(game.changeMode("start game"));
    EXPECT_EQ(game.mode(), GameMode::Playing);
    EXPECT_EQ(game.gameStarted(), 1);
    EXPECT_EQ(game.level(), nullptr);
}

TEST(GameWithoutConfiguration, InitFailsWithTheReadersMessage)
{
    ScratchDir scratch;
    Game game;
    // The scratch directory has no game.xml, so init fails in the config reader.
    CaptureStderr();
    EXPECT_FALSE(game.init());
    std::string messages = GetCapturedStderr();
    const std::string tail = "Loading global templates\nLevel file not parsed successfully.\n";
    ASSERT_GE(messages.size(), tail.size());
    // Only the end is compared, because the lines init prints before loading templates are not the
    // subject here.
    EXPECT_EQ(messages.substr(messages.size() - tail.size()), tail);
}

// A machine without a usable audio driver still plays, silently.
TEST(GameWithoutAudio, InitGoesOnWithSoundOff)
{
    ScratchDir scratch;
    scratch.write("game.xml", "<game><blocksize>32</blocksize><tilesize>32</tilesize></game>");
    // Saved so the variable can be put back after the test, an unset variable being kept as an
    // empty string.
    std::string driver = getenv("SDL_AUDIODRIVER") ? getenv("SDL_AUDIODRIVER") : "";
    // Earlier games of this test program may have left the mixer open.
    while (Mix_QuerySpec(nullptr, nullptr, nullptr)) {
        Mix_CloseAudio();
    }
    // Shuts SDL down so that the next init starts SDL afresh and reads the driver variable set
    // below.
    SDL_Quit();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        Game game;
        CaptureStderr();
        bool initialised = game.init();
        std::string messages = GetCapturedStderr();
        EXPECT_TRUE(initialised) << messages;
        EXPECT_NE(messages.find("Unable to open audio! Turning sound off...\n"), std::string::npos)
            << messages;
        // Init succeeds, but sound is left disabled.
        EXPECT_EQ(game.sound().enabled(), 0);
    }
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
}
