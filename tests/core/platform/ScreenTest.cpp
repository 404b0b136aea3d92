/*
 * Tests Screen against real SDL video. init opens a 640×480 16-bit window and reports its progress
 * on stderr. flip sleeps out the rest of the frame through an injected FrameClock. blit draws an
 * image held in a slot, clipping at the edges, skipping empty slots and positions beyond 16 bits,
 * and can record each blit that reaches SDL in a log that can be replayed. The ScreenDrawing
 * fixture starts each test from a black screen and stores its colours as the 16-bit surface holds
 * them, so comparisons keep the same rounding.
 */
#include "core/platform/Screen.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Returns start on the first read of a flip and start + flipCost on the second,
// and records every sleep.
class FakeClock : public FrameClock {
public:
    // Each read returns the current time and then adds flipCost, so two reads in one flip differ
    // by exactly flipCost.
    FakeClock(uint32_t start, uint32_t flipCost) : now_(start), flipCost_(flipCost) {}

    uint32_t ticks() override
    {
        uint32_t reading = now_;
        now_ += flipCost_;
        return reading;
    }
    // Records the requested sleep without waiting.
    void delay(uint32_t milliseconds) override { sleeps.push_back(milliseconds); }

    std::vector<uint32_t> sleeps;

private:
    uint32_t now_;
    uint32_t flipCost_;
};

// The colour as the 16-bit surface stores it, read back as 0xRRGGBB.
uint32_t shown(SDL_Surface* surface, uint8_t red, uint8_t green, uint8_t blue)
{
    Uint8 r, g, b;
    // Mapping and reading back gives the colour after 16-bit rounding, which can differ from the
    // requested values.
    SDL_GetRGB(SDL_MapRGB(surface->format, red, green, blue), surface->format, &r, &g, &b);
    return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

class ScreenDrawing : public testing::Test {
protected:
    void SetUp() override
    {
        // The init messages are captured and thrown away; started is checked only after the
        // capture has ended, so a failing ASSERT cannot leave stderr captured.
        testing::internal::CaptureStderr();
        bool started = screen.init();
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(started);
        surface = screen.surface();
        ASSERT_NE(surface, nullptr);
        // Cleared to black so each test starts from the same picture.
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        background = shown(surface, 0, 0, 0);
        red = shown(surface, 255, 0, 0);
        green = shown(surface, 0, 255, 0);
    }

    // An image of the display's format, its left half red and its right half green.
    SDL_Surface* makeImage(int width, int height)
    {
        // Masks are taken from the display, so the image matches the screen's pixel layout.
        SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16,
                                                  surface->format->Rmask, surface->format->Gmask,
                                                  surface->format->Bmask, 0);
        SDL_FillRect(image, nullptr, SDL_MapRGB(image->format, 255, 0, 0));
        // The green part starts at width / 2: for width 5, red covers x 0–1 and green covers x
        // 2–4.
        SDL_Rect right{static_cast<Sint16>(width / 2), 0, static_cast<Uint16>(width - width / 2),
                       static_cast<Uint16>(height)};
        SDL_FillRect(image, &right, SDL_MapRGB(image->format, 0, 255, 0));
        // The fixture owns each image and frees it in TearDown.
        images_.push_back(image);
        return image;
    }

    void TearDown() override
    {
        for (SDL_Surface* image : images_) {
            SDL_FreeSurface(image);
        }
    }

    Screen screen;
    SDL_Surface* surface = nullptr;
    uint32_t background = 0;
    uint32_t red = 0;
    uint32_t green = 0;

private:
    std::vector<SDL_Surface*> images_;
};

}  // namespace

TEST(ScreenFlip, SleepsOutTheRestOfTheFrameTimeWhenMoreThanTenMillisecondsAreLeft)
{
    struct Case {
        uint32_t start;
        uint32_t flipCost;
        std::vector<uint32_t> sleeps;
    };
    // The figures show a 25 ms frame: cost 0 sleeps 25 and cost 14 sleeps 11, while cost 15 leaves
    // only 10 ms, which is not more than 10, so there is no sleep. In the last case 0xFFFFFFFB +
    // 10 wraps to 5, yet the unsigned difference is still 10, so the sleep is 15.
    const Case cases[] = {
        {1000, 0, {25}},
        {1000, 14, {11}},
        {1000, 15, {}},
        {1000, 20, {}},
        {1000, 40, {}},
        // The tick counter wraps around during the flip.
        {0xFFFFFFFBu, 10, {15}},
    };
    for (const Case& c : cases) {
        FakeClock clock(c.start, c.flipCost);
        Screen screen;
        testing::internal::CaptureStderr();
        bool started = screen.init();
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(started);
        screen.setClock(&clock);
        screen.flip();
        EXPECT_EQ(clock.sleeps, c.sleeps) << "flip taking " << c.flipCost << " ms";
    }
}

// Without init there is nothing to flip, and the clock records no sleep.
TEST(ScreenFlip, BeforeInitDoesNothingAndDoesNotSleep)
{
    FakeClock clock(1000, 0);
    Screen screen;
    screen.setClock(&clock);
    screen.flip();
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST(ScreenInit, OpensTheWindowWithItsMessagesAndCaption)
{
    Screen screen;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(screen.init());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Initialising SDL video...\nSetting SDL video mode...\n");
    SDL_Surface* surface = screen.surface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->w, 640);
    EXPECT_EQ(surface->h, 480);
    EXPECT_EQ(surface->format->BitsPerPixel, 16);
    // The screen's surface is SDL's own video surface.
    EXPECT_EQ(surface, SDL_GetVideoSurface());
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_STREQ(title, "Runewald");
    EXPECT_STREQ(icon, "Runewald");
}

TEST(ScreenInit, ReportsSdlFailure)
{
    // SDL is shut down so that the next init starts fresh and reads SDL_VIDEODRIVER again; the
    // variable is restored at the end.
    SDL_Quit();
    const char* previous = getenv("SDL_VIDEODRIVER");
    // The value is copied because setenv may invalidate the string getenv returned.
    std::string saved = previous ? previous : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    {
        Screen screen;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(screen.init());
        std::string messages = testing::internal::GetCapturedStderr();
        const std::string expected = "Initialising SDL video...\nUnable to init SDL: ";
        // Only the prefix is compared, because SDL's own error text follows it.
        EXPECT_EQ(messages.substr(0, expected.size()), expected);
        EXPECT_EQ(messages.back(), '\n');
        EXPECT_EQ(screen.surface(), nullptr);
    }
    if (previous) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
}

TEST_F(ScreenDrawing, EmptySlotWritesBadImageAndDrawsNothing)
{
    // A slot holding nullptr prints a message on each call, unlike the null slot in the next test.
    SDL_Surface* empty = nullptr;
    testing::internal::CaptureStderr();
    screen.blit(&empty, 0, 0);
    screen.blit(&empty, 5, 5);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "bad image\nbad image\n");
    EXPECT_EQ(pixelAt(surface, 0, 0), background);
    EXPECT_EQ(pixelAt(surface, 5, 5), background);
}

TEST_F(ScreenDrawing, NoSlotDrawsNothingSilently)
{
    testing::internal::CaptureStderr();
    screen.blit(nullptr, 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(pixelAt(surface, 0, 0), background);
}

TEST_F(ScreenDrawing, BlitPutsTheImageTopLeftAtThePosition)
{
    // A 4×3 image at (10, 20) is red at x 10–11 and green at x 12–13; x 14 and y 23 lie just
    // outside it.
    SDL_Surface* image = makeImage(4, 3);
    screen.blit(&image, 10, 20);
    EXPECT_EQ(pixelAt(surface, 10, 20), red);
    EXPECT_EQ(pixelAt(surface, 11, 22), red);
    EXPECT_EQ(pixelAt(surface, 13, 22), green);
    EXPECT_EQ(pixelAt(surface, 9, 20), background);
    EXPECT_EQ(pixelAt(surface, 14, 20), background);
    EXPECT_EQ(pixelAt(surface, 10, 19), background);
    EXPECT_EQ(pixelAt(surface, 10, 23), background);
}

TEST_F(ScreenDrawing, BlitsOverTheEdgesAreClipped)
{
    SDL_Surface* image = makeImage(4, 4);
    testing::internal::CaptureStderr();
    // At (-2, -1) the red columns and the top row are cut off. At (638, 478) only the top-left 2×2
    // fits. The last two blits land wholly off screen and print nothing.
    screen.blit(&image, -2, -1);
    screen.blit(&image, 638, 478);
    screen.blit(&image, 5000, 100);
    screen.blit(&image, 100, -300);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Only the right (green) half of the image shows at the left edge.
    EXPECT_EQ(pixelAt(surface, 0, 0), green);
    EXPECT_EQ(pixelAt(surface, 1, 2), green);
    EXPECT_EQ(pixelAt(surface, 2, 0), background);
    EXPECT_EQ(pixelAt(surface, 0, 3), background);
    // Only the top-left (red) quarter shows in the bottom-right corner.
    EXPECT_EQ(pixelAt(surface, 638, 478), red);
    EXPECT_EQ(pixelAt(surface, 639, 479), red);
    EXPECT_EQ(pixelAt(surface, 637, 479), background);
    EXPECT_EQ(pixelAt(surface, 100, 0), background);
}

TEST_F(ScreenDrawing, PositionsBeyondSixteenBitsDrawNothing)
{
    SDL_Surface* image = makeImage(4, 4);
    // Each would land on (10, 20) if cut to SDL's 16-bit coordinates.
    const int far[][2] = {{65536 + 10, 20}, {10, 65536 + 20}, {-65536 + 10, 20}, {10, -65536 + 20}};
    for (const auto& position : far) {
        screen.blit(&image, position[0], position[1]);
    }
    EXPECT_EQ(pixelAt(surface, 10, 20), background);
    EXPECT_EQ(pixelAt(surface, 13, 23), background);
}

TEST_F(ScreenDrawing, SourceRectanglePicksPartOfTheImage)
{
    SDL_Surface* image = makeImage(4, 2);
    // x 2, width 2 of a 4-wide image is its green half, drawn at x 50–51.
    const SDL_Rect rightHalf{2, 0, 2, 2};
    screen.blit(&image, 50, 60, &rightHalf);
    EXPECT_EQ(pixelAt(surface, 50, 60), green);
    EXPECT_EQ(pixelAt(surface, 51, 61), green);
    EXPECT_EQ(pixelAt(surface, 52, 60), background);
    EXPECT_EQ(pixelAt(surface, 49, 60), background);
    // The caller's rectangle is left as it was.
    EXPECT_EQ(rightHalf.x, 2);
    EXPECT_EQ(rightHalf.w, 2);
}

TEST_F(ScreenDrawing, FillBoxCoversBothCorners)
{
    // Both corners are included: x 5–9 and y 5–7, so x 10 and y 8 stay black.
    screen.fillBox(5, 5, 9, 7, 0, 0, 255);
    uint32_t blue = shown(surface, 0, 0, 255);
    EXPECT_EQ(pixelAt(surface, 5, 5), blue);
    EXPECT_EQ(pixelAt(surface, 9, 7), blue);
    EXPECT_EQ(pixelAt(surface, 7, 6), blue);
    EXPECT_EQ(pixelAt(surface, 10, 5), background);
    EXPECT_EQ(pixelAt(surface, 5, 8), background);
    EXPECT_EQ(pixelAt(surface, 4, 5), background);
}

TEST_F(ScreenDrawing, FrameRectDrawsARedOutlineOnly)
{
    // The outline covers x and y 20–30 inclusive; the interior, from 21 to 29, is left untouched.
    screen.frameRect(20, 20, 30, 30);
    EXPECT_EQ(pixelAt(surface, 20, 20), red);
    EXPECT_EQ(pixelAt(surface, 30, 25), red);
    EXPECT_EQ(pixelAt(surface, 25, 30), red);
    EXPECT_EQ(pixelAt(surface, 20, 27), red);
    EXPECT_EQ(pixelAt(surface, 25, 25), background);
    EXPECT_EQ(pixelAt(surface, 21, 21), background);
    EXPECT_EQ(pixelAt(surface, 31, 25), background);
}

TEST_F(ScreenDrawing, ToggleFullScreenSaysSo)
{
    testing::internal::CaptureStderr();
    screen.toggleFullScreen();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Toggle full screen\n");
}

TEST_F(ScreenDrawing, BlitLogRepeatedWithSdlAloneGivesTheSamePicture)
{
    std::vector<RecordedBlit> log;
    screen.setBlitLog(&log);
    SDL_Surface* image = makeImage(6, 4);
    SDL_Surface* empty = nullptr;
    const SDL_Rect rightHalf{3, 0, 3, 4};
    testing::internal::CaptureStderr();
    screen.blit(&image, 10, 20);
    screen.blit(&image, 14, 21, &rightHalf);  // over the first one
    screen.blit(&image, -3, 478);             // clipped at two edges
    screen.blit(&empty, 30, 30);              // never reaches SDL: not logged
    screen.blit(&image, 65536 + 10, 20);      // nor does this one
    testing::internal::GetCapturedStderr();
    screen.setBlitLog(nullptr);
    screen.blit(&image, 100, 100);  // after the log was taken away
    // Only the first three blits reached SDL and were logged.
    ASSERT_EQ(log.size(), 3u);

    std::vector<uint32_t> drawn;
    // Only the first 120 columns are compared; this covers every logged blit as well as the
    // unlogged one at x 100–105.
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < 120; ++x)
            drawn.push_back(pixelAt(surface, x, y));
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    for (const RecordedBlit& blit : log) {
        SDL_Rect source = blit.source;
        SDL_Rect destination = blit.destination;
        // Copies are passed because SDL_BlitSurface may write the clipped rectangle back, which
        // would change the log; whole means the entire image, so no source rectangle is passed.
        SDL_BlitSurface(blit.image, blit.whole ? nullptr : &source, surface, &destination);
    }
    // This blit was never logged, so it is repeated directly to finish the same picture.
    screen.blit(&image, 100, 100);
    std::vector<uint32_t> repeated;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < 120; ++x)
            repeated.push_back(pixelAt(surface, x, y));
    EXPECT_TRUE(drawn == repeated);
    EXPECT_EQ(pixelAt(surface, 14, 21), green);
    // At (-3, 478) the red columns fall off the left edge, so green lands at x 0–2, and only rows
    // 478–479 are visible.
    EXPECT_EQ(pixelAt(surface, 0, 479), green);
}
