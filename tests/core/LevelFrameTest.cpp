/*
 * Drives Game::levelFrame one frame at a time and checks what each frame does to the player's
 * motion, the magic ring, the sound, the level in play and the drawn screen. The fixture writes a
 * two-level game into a scratch directory and hands one PlayPlatform to the game as event source,
 * joystick and clock. It then starts level 0. Each test queues key events or holds buttons, runs
 * frame(), and inspects the game or counts the flips. Standard error is captured around start-up
 * and around every frame; start-up messages are shown only if starting fails.
 */
#include "core/Game.h"
#include "objects/PlayerObject.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cstring>
#include <deque>
#include <string>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Keys and joystick buttons as the level frame reads them, and a count of the
// flips (each flip of a frame that took no time sleeps once).
class PlayPlatform : public EventSource, public Joystick, public FrameClock {
public:
    // Queues one key event with down=true for a press and down=false for a release; next() hands
    // events out in the order they were queued.
    void press(int code, bool down = true)
    {
        SDL_Event event;
        // Zeroing the whole event first leaves every field that is not set below, such as the
        // modifiers, at zero rather than undefined.
        std::memset(&event, 0, sizeof event);
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = static_cast<SDLKey>(code);
        events_.push_back(event);
    }
    void hold(int button, bool down = true) { buttons_.set(static_cast<size_t>(button), down); }

    bool next(SDL_Event& event) override
    {
        // An empty queue ends the frame's polling, so each event is read exactly once.
        if (events_.empty())
            return false;
        event = events_.front();
        events_.pop_front();
        return true;
    }
    void open() override {}
    bool buttonDown(int button) override
    {
        // Any button outside 0..31 reads as up instead of indexing past the 32-bit set.
        return button >= 0 && button < 32 && buttons_[static_cast<size_t>(button)];
    }
    // The clock never advances, so every frame seems to take no time and each flip calls delay
    // once; flips therefore counts the frames that were drawn.
    uint32_t ticks() override { return 0; }
    void delay(uint32_t) override { ++flips; }

    int flips = 0;

private:
    std::deque<SDL_Event> events_;
    std::bitset<32> buttons_;
};

// Two levels; in each the player (two runes, not heavy, so it stays put) stands
// at a different x.
std::string levelFile(int playerX)
{
    // The two levels differ only in the player's x (10 for one.xml, 70 for two.xml), so startX
    // shows which level is loaded.
    return "<level><layout>....\n....</layout><background>sky.png</background>"
           "<music>m.ogg</music>"
           "<levelobject type=\"hero\" x=\"" +
           std::to_string(playerX) + "\" y=\"5\"/></level>";
}

const char* const gameFile =
    "<game><blocksize>32</blocksize><tilesize>32</tilesize>"
    "<level>one.xml</level><level>two.xml</level>"
    "<template class=\"RuneObject\"><name>rune</name><boundary x1=\"8\" y1=\"8\"/></template>"
    "<template class=\"Player\"><name>hero</name><boundary x1=\"20\" y1=\"40\"/>"
    "<property>solid</property><magic><rune>rune</rune><rune>rune</rune></magic></template>"
    "</game>";

class LevelFrame : public testing::Test {
protected:
    void SetUp() override
    {
        scratch.write("game.xml", gameFile);
        // A blue background that fills the whole view.
        scratch.writeImage("data/images/sky.png", 16, 480, 0x0000ffff);
        scratch.write("data/levels/one.xml", levelFile(10));
        scratch.write("data/levels/two.xml", levelFile(70));
        // One object serves all three roles, so queued keys, held buttons and the flip count stay
        // in one place.
        game.setPlatform(&platform, &platform, &platform);
        CaptureStderr();
        // init must succeed before startAtLevel(0) is tried; && skips the start if init failed.
        bool started = game.init() && game.startAtLevel(0);
        std::string messages = GetCapturedStderr();
        ASSERT_TRUE(started) << messages;
        ASSERT_EQ(game.mode(), GameMode::Playing);
    }

    bool frame()
    {
        CaptureStderr();
        bool going = game.levelFrame();
        GetCapturedStderr();
        return going;
    }

    // This dereferences level() and player() without a check, so it is valid only while a level
    // with a player is loaded.
    PlayerObject& player() { return *game.level()->player(); }

    ScratchDir scratch;
    PlayPlatform platform;
    Game game;
};

TEST_F(LevelFrame, HeldKeysAndButtonsActInEveryFrame)
{
    platform.press(SDLK_d);
    ASSERT_TRUE(frame());
    // +1.0 by the action, then friction in ten sub-steps.
    EXPECT_NEAR(player().vx(), 0.5, 1e-12);
    // No key-up was queued, so d still counts as held and the action acts again; the expected
    // speed rises from 0.5 to 1.0.
    ASSERT_TRUE(frame());
    EXPECT_NEAR(player().vx(), 1.0, 1e-12);
    platform.press(SDLK_d, false);
    // The key-up for d and holding button 2 take effect in the same frame, which leaves the speed
    // at 0 with the player facing left.
    platform.hold(2);  // left
    ASSERT_TRUE(frame());
    EXPECT_NEAR(player().vx(), 0.0, 1e-12);
    EXPECT_EQ(player().facingLeft(), 1);
}

TEST_F(LevelFrame, HoldingButtonTwelveTurnsTheRingEveryFrame)
{
    // Button 12 stays held, so the ring turns by -0.1 in every frame: -0.1, -0.2 and then -0.3.
    platform.hold(12);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(frame());
        // No mana, no runes shown: only the scroll turns the ring.
        EXPECT_NEAR(player().magic().angle(), -0.1 * i, 1e-12);
    }
    player().magic().setMana(10.0);
    ASSERT_TRUE(frame());
    // With mana, a frame adds +0.05 to the -0.1 from the scroll: -0.3 - 0.1 + 0.05 = -0.35.
    EXPECT_NEAR(player().magic().angle(), -0.3 - 0.1 + 0.05, 1e-12);
}

TEST_F(LevelFrame, ADyingPlayerIgnoresEveryControl)
{
    // die() gets a "dying" animation to play, and "Finished level" is set so that a level change
    // could also be seen if controls were not ignored.
    player().animations().addAnimation("dying");
    player().die();
    player().addProperty("Finished level");
    platform.press(SDLK_d);
    platform.press(SDLK_q);
    platform.hold(12);
    platform.hold(13);
    platform.hold(17);
    player().magic().setMana(10.0);
    ASSERT_TRUE(frame());
    EXPECT_EQ(game.levelIndex(), 0u);
    EXPECT_EQ(player().x(), 10.0);
    EXPECT_EQ(player().vx(), 0.0);
    // Only the +0.05 from mana remains, because the held scroll button has no effect; the frame is
    // still drawn once.
    EXPECT_NEAR(player().magic().angle(), 0.05, 1e-12);
    EXPECT_EQ(player().magic().casting(), 0);
    EXPECT_EQ(game.sound().enabled(), 1);
    EXPECT_EQ(platform.flips, 1);
}

TEST_F(LevelFrame, VolumeButtonsSwitchTheSound)
{
    platform.hold(17);
    ASSERT_TRUE(frame());
    EXPECT_EQ(game.sound().enabled(), 0);
    // Button 17 is released before button 16 is held, so only one volume button acts in each
    // frame: 17 sets 0 and 16 sets 2.
    platform.hold(17, false);
    platform.hold(16);
    ASSERT_TRUE(frame());
    EXPECT_EQ(game.sound().enabled(), 2);
}

TEST_F(LevelFrame, QSkipsToTheNextLevelAndFromTheLastToTheFirst)
{
    player().setLives(2);
    player().magic().setMana(7.0);
    platform.press(SDLK_q);
    ASSERT_TRUE(frame());
    EXPECT_EQ(game.levelIndex(), 1u);
    // startX 70 shows that two.xml is loaded; lives are kept and mana is carried over, having
    // grown by 0.0015 in the frame.
    EXPECT_EQ(player().startX(), 70.0);
    EXPECT_EQ(player().lives(), 2);
    EXPECT_NEAR(player().magic().mana(), 7.0 + 0.0015, 1e-12);
    // Held, q acts only in the frame it went down.
    ASSERT_TRUE(frame());
    EXPECT_EQ(game.levelIndex(), 1u);
    platform.press(SDLK_q, false);
    // A release and a new press in the same frame count as a fresh press, and skipping from the
    // last level wraps to level 0.
    platform.press(SDLK_q);
    ASSERT_TRUE(frame());
    EXPECT_EQ(game.levelIndex(), 0u);
    EXPECT_EQ(player().startX(), 10.0);
}

TEST_F(LevelFrame, AFinishedLevelLeadsToTheNextOne)
{
    player().addProperty("Finished level");
    ASSERT_TRUE(frame());
    EXPECT_EQ(game.levelIndex(), 1u);
    EXPECT_FALSE(player().hasProperty("Finished level"));
}

TEST_F(LevelFrame, ANextLevelThatCannotBeLoadedEndsTheLoop)
{
    // The skip tries to load this file, which has only music. The frame reports the failure by
    // returning false.
    scratch.write("data/levels/two.xml", "<level><music>x.wav</music></level>");
    platform.press(SDLK_q);
    EXPECT_FALSE(frame());
}

TEST_F(LevelFrame, TheRestartFrameIsNeitherDrawnNorFlipped)
{
    SDL_Surface* surface = game.screen().surface();
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(frame());
    ASSERT_EQ(platform.flips, 1);
    // The screen is painted green, so a frame that does not draw leaves green at the sampled
    // pixel.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 255, 0));
    // After kill(), the next frame restarts the level without drawing or flipping; lives are then
    // 2.
    player().kill();
    ASSERT_TRUE(frame());
    EXPECT_EQ(platform.flips, 1);
    EXPECT_EQ(pixelAt(surface, 600, 400), 0x00ff00u);
    EXPECT_EQ(player().lives(), 2);
    // The frame after the restart draws again, and the blue sky covers the sampled pixel.
    ASSERT_TRUE(frame());
    EXPECT_EQ(platform.flips, 2);
    EXPECT_EQ(pixelAt(surface, 600, 400), 0x0000ffu);
}

TEST_F(LevelFrame, WithoutLivesTheGameGoesBackToTheIntro)
{
    // With no lives left, the frame returns to the menus without drawing.
    player().setLives(0);
    ASSERT_TRUE(frame());
    EXPECT_EQ(game.mode(), GameMode::Menu);
    EXPECT_EQ(platform.flips, 0);
}

TEST_F(LevelFrame, TheManaBarShowsTheShareOfMana)
{
    player().magic().setMana(5.0);
    ASSERT_TRUE(frame());
    // The bar shows mana divided by 20 after the frame's gain of 0.0015: 5.0015 / 20 = 0.250075.
    EXPECT_DOUBLE_EQ(game.powerBar().fraction(), (5.0 + 0.0015) / 20.0);
}

}  // namespace
