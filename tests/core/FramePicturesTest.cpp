// What the level and menu frames show, read back from the screen, and the
// music each mode change starts.
#include "core/Game.h"
#include "core/platform/PngWriter.h"
#include "objects/PlayerObject.h"
#include "text/Fonts.h"

#include "ScriptPlayer.h"
#include "SdlSetup.h"
#include "support/QueuedEvents.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cmath>
#include <string>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

constexpr uint32_t levelBlue = 0x0000ff;
constexpr uint32_t openingGreen = 0x00ff00;
constexpr uint32_t pageRed = 0xff0000;
constexpr uint32_t barYellow = 0xffff00;

// A font sheet whose every glyph is a solid block in a colour that names its
// character: the low five bits of the code in red, the next two in green, and
// full blue so that no glyph is black. The 16-bit screen keeps all three.
void writeCodedFont(const ScratchDir& dir, const std::string& name)
{
    const int width = 201;
    const int height = 162;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
    for (int code = glyph::firstCode; code < 128; ++code) {
        SDL_Rect cell = glyphSource(static_cast<unsigned char>(code));
        uint32_t red = static_cast<uint32_t>(code & 31) << 3;
        uint32_t green = static_cast<uint32_t>(code >> 5) << 6;
        uint32_t rgba = (red << 24) | (green << 16) | 0xff00u | 0xffu;
        for (int y = cell.y; y < cell.y + cell.h; ++y)
            for (int x = cell.x; x < cell.x + cell.w; ++x)
                pixels[static_cast<size_t>(y) * width + x] = rgba;
    }
    writeRgbaPng(dir.path() + "/data/images/" + name, width, height, pixels);
}

// The characters drawn at (x, y) in the coded font, read at each glyph's
// middle, up to the first place without a glyph (nothing there reads as a
// code below the first).
std::string textAt(SDL_Surface* surface, int x, int y)
{
    std::string text;
    for (int at = x + glyph::width / 2; at < 640; at += glyph::width) {
        uint32_t colour = pixelAt(surface, at, y + glyph::height / 2);
        uint32_t code = ((colour >> 16) >> 3) | (((colour >> 8) & 0xff) >> 6 << 5);
        if ((colour & 0xff) != 0xff || code < glyph::firstCode)
            break;
        text += static_cast<char>(code);
    }
    return text;
}

std::string levelFile(int playerX, const std::string& music)
{
    return "<level><layout>....\n....</layout><background>sky.png</background>"
           "<music>" + music + "</music>"
           "<levelobject type=\"hero\" x=\"" + std::to_string(playerX) + "\" y=\"200\"/></level>";
}

const char* const gameFile =
    "<game><blocksize>32</blocksize><tilesize>32</tilesize>"
    "<level>one.xml</level><level>two.xml</level>"
    "<menu><logo>logo.png</logo><openingmusic>intro.wav</openingmusic>"
    "<menubg>page.png</menubg><openingbg>opening.png</openingbg></menu>"
    "<template class=\"RuneObject\"><name>rune</name><boundary x1=\"8\" y1=\"8\"/></template>"
    "<template class=\"Player\"><name>hero</name><boundary x1=\"20\" y1=\"40\"/>"
    "<property>solid</property><magic><rune>rune</rune><rune>rune</rune></magic></template>"
    "<template class=\"PowerBar\"><name>manabar</name><boundary x1=\"100\" y1=\"16\"/>"
    "<animation name=\"default\"><frame>bar.png</frame></animation></template>"
    "<hud><powerbar>manabar</powerbar><font name=\"white\">white.png</font>"
    "<font name=\"blue\">blue.png</font></hud>"
    "</game>";

class FramePictures : public testing::Test {
protected:
    void SetUp() override
    {
        scratch.write("game.xml", gameFile);
        scratch.writeImage("data/images/sky.png", 16, 480, 0x0000ffff);
        scratch.writeImage("data/images/opening.png", 16, 480, 0x00ff00ff);
        scratch.writeImage("data/images/page.png", 640, 480, 0xff0000ff);
        scratch.writeImage("data/images/logo.png", 2, 2, 0xffffffff);
        scratch.writeImage("data/images/bar.png", 100, 16, 0xffff00ff);
        writeCodedFont(scratch, "white.png");
        // The selected menu line is plain white: no text of it reads back.
        scratch.writeImage("data/images/blue.png", 201, 162, 0xffffffff);
        scratch.write("data/sounds/intro.wav", wavSound(2205));
        scratch.write("data/sounds/one.wav", wavSound(2205));
        scratch.write("data/sounds/two.wav", wavSound(2205));
        scratch.write("data/levels/one.xml", levelFile(300, "one.wav"));
        scratch.write("data/levels/two.xml", levelFile(400, "two.wav"));
        game.setPlatform(&events, &joystick, &clock);
        CaptureStderr();
        bool initialised = game.init();
        std::string messages = GetCapturedStderr();
        ASSERT_TRUE(initialised) << messages;
        ASSERT_NE(surface(), nullptr);
    }

    // Runs the request and returns what it wrote.
    std::string request(const std::string& name)
    {
        CaptureStderr();
        EXPECT_TRUE(game.changeMode(name));
        return GetCapturedStderr();
    }

    bool frame()
    {
        CaptureStderr();
        bool going = game.mode() == GameMode::Playing ? game.levelFrame() : game.menuFrame();
        GetCapturedStderr();
        return going;
    }

    SDL_Surface* surface() { return game.screen().surface(); }
    uint32_t pixel(int x, int y) { return pixelAt(surface(), x, y); }
    PlayerObject& player() { return *game.level()->player(); }

    ScratchDir scratch;
    QueuedEvents events;
    NoJoystick joystick;
    VirtualClock clock;
    Game game;
};

// "lives: N" at (520, 10) and "mana" at (10, 10) in the font "white", and the
// bar at (70, 10) cut to the player's share of mana.
TEST_F(FramePictures, TheHudShowsLivesManaAndTheBarsShare)
{
    request("start game");
    struct Case {
        int lives;
        double mana;  // of 20; the frame adds 0.0015
        int barWidth;
    };
    const Case cases[] = {{3, 5.0, 25}, {12, 19.0, 95}, {1, 0.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        player().setLives(c.lives);
        player().magic().setMana(c.mana);
        ASSERT_TRUE(frame());
        EXPECT_EQ(textAt(surface(), 520, 10), "lives: " + std::to_string(c.lives));
        EXPECT_EQ(textAt(surface(), 10, 10), "mana");
        for (int x = 70; x < 70 + c.barWidth; ++x)
            ASSERT_EQ(pixel(x, 18), barYellow) << x;
        EXPECT_EQ(pixel(70 + c.barWidth, 18), levelBlue);
        EXPECT_EQ(pixel(70 + c.barWidth, 9), levelBlue);
        EXPECT_EQ(pixel(70, 26), levelBlue);
    }
}

// The opening backdrop fills the menu screen before a game; once a game runs,
// the pause page stands over the level, which stays where play left it.
TEST_F(FramePictures, ThePausePageStandsOverTheStoppedLevel)
{
    request("intro");
    ASSERT_TRUE(frame());
    EXPECT_EQ(pixel(630, 470), openingGreen);
    EXPECT_EQ(pixel(5, 5), openingGreen);

    request("start game");
    player().setVelocity(4.0, 0.0);
    ASSERT_TRUE(frame());
    double x = player().x();
    events.key(true, SDLK_ESCAPE);
    ASSERT_TRUE(frame());
    ASSERT_EQ(game.mode(), GameMode::Menu);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(frame());
        EXPECT_EQ(player().x(), x);
    }
    EXPECT_EQ(game.menu().currentPage()->name(), "pause");
    EXPECT_EQ(pixel(630, 470), levelBlue);
    EXPECT_EQ(pixel(5, 5), levelBlue);
    // The page's piece of background, left of its longest line.
    EXPECT_EQ(pixel(252, 288), pageRed);
    // No HUD under the page: the level is drawn without it.
    EXPECT_EQ(textAt(surface(), 10, 10), "");

    // Back from the level's end to the start page: the backdrop again.
    player().setLives(0);
    events.key(true, SDLK_ESCAPE);
    ASSERT_TRUE(frame());
    ASSERT_EQ(game.mode(), GameMode::Playing);
    ASSERT_TRUE(frame());
    ASSERT_EQ(game.mode(), GameMode::Menu);
    ASSERT_TRUE(frame());
    EXPECT_EQ(pixel(630, 470), openingGreen);
}

// The intro plays the opening music, a loaded level its own, and the next
// level its own again.
TEST_F(FramePictures, EachModeChangeStartsItsMusic)
{
    std::string written = request("intro");
    EXPECT_NE(written.find("Loaded music intro.wav!\nPlaying music...\n"), std::string::npos)
        << written;
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    CaptureStderr();
    ASSERT_TRUE(game.loadLevel(1));
    written = GetCapturedStderr();
    EXPECT_NE(written.find("Loaded music two.wav!\nPlaying music...\n"), std::string::npos)
        << written;

    CaptureStderr();
    ASSERT_TRUE(game.nextLevel());
    written = GetCapturedStderr();
    EXPECT_NE(written.find("Loaded music one.wav!\nPlaying music...\n"), std::string::npos)
        << written;
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    // Without its own music a level keeps what played before, as the intro does.
    scratch.write("data/levels/two.xml", levelFile(400, ""));
    CaptureStderr();
    ASSERT_TRUE(game.nextLevel());
    written = GetCapturedStderr();
    EXPECT_EQ(written.find("Loaded music"), std::string::npos) << written;
}

}  // namespace
