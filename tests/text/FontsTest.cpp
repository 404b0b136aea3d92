/*
 * Tests the text module: formatText's escapes, keyName, glyphSource's sheet layout, and how
 * queueText requests are drawn by drawQueuedText with fonts registered through Fonts::addFont.
 * queueText, drawQueuedText, clearFonts and glyphSize are free functions, so the queue and the
 * font registry outlive a test; TearDown drains the queue. The drawing tests build sheets in which
 * every glyph box is one solid colour derived from its code, so expectScreen can check every
 * screen pixel against where each glyph should land. Warnings go to stderr, which the tests
 * capture either to compare its exact text or to keep it quiet.
 */
#include "text/Fonts.h"

#include "core/platform/PngWriter.h"
#include "core/platform/Screen.h"
#include "resources/ImageCache.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// An integer whose bytes in memory are the given four characters.
int32_t packed(const char* four)
{
    // memcpy keeps the bytes in memory order, which is the order the %s escape reads them back in,
    // so the expectations hold on any host byte order.
    int32_t value;
    std::memcpy(&value, four, sizeof value);
    return value;
}

// Arguments keep pointers to their values, so these are named constants that outlive every case.
const int32_t three = 3;
const int32_t five = 5;
const int32_t negative = -42;
const int32_t spaceKey = 32;
const int32_t wKey = 119;
const int32_t upKey = 273;
const int32_t letterA = 65;
const int32_t abcBytes = packed("ABC");    // "ABC" and a zero byte
// All four bytes are copied and none is zero, so the %s case proves that reading stops after the
// integer's four bytes.
const int32_t abcdBytes = packed("ABCD");  // no zero byte at all

struct FormatCase {
    const char* what;
    std::string text;
    bool withList;  // false: no argument list at all
    TextArguments arguments;
    std::string expected;
};

// An argument keeps a pointer to its value, so only values that outlive it fit.
template <typename T, typename = void>
struct TakesArgument : std::false_type {};
// Chosen only when TextArgument::of accepts a T, which lets the asserts below test overload
// resolution at compile time.
template <typename T>
struct TakesArgument<T, std::void_t<decltype(TextArgument::of(std::declval<T>()))>>
    : std::true_type {};
static_assert(TakesArgument<const int32_t&>::value);
static_assert(TakesArgument<int32_t&>::value);
static_assert(TakesArgument<const char*>::value);
// An rvalue must not bind, or the argument would point into a temporary destroyed at the end of
// the expression.
static_assert(!TakesArgument<int32_t>::value, "a temporary would dangle");
static_assert(!TakesArgument<int32_t&&>::value, "a temporary would dangle");

TEST(FormatText, Escapes)
{
    // A default argument is the null one; the cases show that reaching it stops the substitution.
    const TextArgument null{};
    // Each % takes the next argument, whatever letter follows: an unknown %x takes 3 and prints
    // nothing, so %i shows 5; %%i takes 3 for "%%" and leaves "i"; a trailing % takes 3 and prints
    // nothing.
    const std::vector<FormatCase> cases = {
        {"no list keeps every %", "100% %i", false, {}, "100% %i"},
        {"empty list keeps every %", "100% %i", true, {}, "100% %i"},
        {"two integers, literal text once", "a %i b %i c", true,
         {TextArgument::of(three), TextArgument::of(five)}, "a 3 b 5 c"},
        {"negative integer", "[%i]", true, {TextArgument::of(negative)}, "[-42]"},
        {"null first argument keeps every %", "%i and %s %", true,
         {null, TextArgument::of(three)}, "%i and %s %"},
        {"null argument stops the substitution", "%i %i %i", true,
         {TextArgument::of(three), null, TextArgument::of(five)}, "3 %i %i"},
        {"more escapes than arguments", "%i %i", true, {TextArgument::of(three)}, "3 %i"},
        {"trailing % with an argument is used up", "100%", true, {TextArgument::of(three)},
         "100"},
        {"key name of space", "Jump:       %e", true, {TextArgument::of(spaceKey)},
         "Jump:       Space"},
        {"key name of a letter", "Jump:       %e", true, {TextArgument::of(wKey)},
         "Jump:       w"},
        {"key name of an arrow", "%e!", true, {TextArgument::of(upKey)}, "Up!"},
        {"character of an integer", "<%c>", true, {TextArgument::of(letterA)}, "<A>"},
        {"character of a string", "<%c>", true, {TextArgument::of("xyz")}, "<x>"},
        {"character of an empty string", "<%c>", true, {TextArgument::of("")}, "<>"},
        {"string", "Hello %s!", true, {TextArgument::of("world")}, "Hello world!"},
        {"integer read as a string stops at its zero byte", "<%s>", true,
         {TextArgument::of(abcBytes)}, "<ABC>"},
        {"integer read as a string stays within its bytes", "<%s>", true,
         {TextArgument::of(abcdBytes)}, "<ABCD>"},
        {"integer escape of a string shows nothing", "%i|%i", true,
         {TextArgument::of("text"), TextArgument::of(five)}, "|5"},
        {"key escape of a string shows nothing", "%e|%i", true,
         {TextArgument::of("text"), TextArgument::of(five)}, "|5"},
        {"unknown escape uses its argument", "a%xb%i", true,
         {TextArgument::of(three), TextArgument::of(five)}, "ab5"},
        {"percent escape uses its argument", "%%i", true, {TextArgument::of(three)}, "i"},
    };
    for (const FormatCase& test : cases) {
        SCOPED_TRACE(test.what);
        // A null list and an empty list both leave the text unchanged.
        EXPECT_EQ(formatText(test.text, test.withList ? &test.arguments : nullptr),
                  test.expected);
    }
}

TEST(KeyName, NamedKeysAndLowBytes)
{
    // Codes 32 and 273 to 276 have names; any other code becomes its low byte as a character
    // (0x161 gives 'a', -1 gives 0xff), and a low byte of zero (0, 256, -256) gives an empty name.
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {32, "Space"}, {273, "Up"}, {274, "Down"}, {275, "Right"}, {276, "Left"},
        {119, "w"},    {97, "a"},   {0x161, "a"},  {277, "\x15"},  {13, "\r"},
        {0, ""},       {256, ""},   {-256, ""},    {-1, "\xff"},
    };
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(keyName(code), name) << "key code " << code;
    }
}

TEST(GlyphSource, SheetLayout)
{
    struct Case {
        int code;
        int x;
        int y;
    };
    // The code minus 32 indexes 16 columns, with rows 27 pixels apart (row 2 for 'A' is y 54, row
    // 13 for 255 is y 351). Below 32 the index is negative: for 31, -1 / 16 is 0 and -1 % 16 is
    // -1, giving column -1 and row 0.
    const std::vector<Case> cases = {
        {' ', 0, 0},     {'A', 12, 54},   {'~', 175, 135}, {47, 188, 0},   {'!', 12, 0},
        {'+', 138, 0},   {128, 0, 162},   {255, 188, 351},
        // Below 32 the rectangles lie wholly off the sheet (division truncates).
        {31, -12, 0},    {17, -188, 0},   {16, 0, -27},    {0, 0, -54},
    };
    for (const Case& test : cases) {
        SDL_Rect rect = glyphSource(static_cast<unsigned char>(test.code));
        EXPECT_EQ(rect.x, test.x) << "code " << test.code;
        EXPECT_EQ(rect.y, test.y) << "code " << test.code;
        EXPECT_EQ(rect.w, 12) << "code " << test.code;
        EXPECT_EQ(rect.h, 17) << "code " << test.code;
    }
}

// The sheet size that the shipped font images are checked against at the end.
constexpr int sheetWidth = 201;
constexpr int sheetHeight = 378;
// Between and below the glyph boxes; never drawn when the rectangles are right.
constexpr uint32_t gapColour = 0x404040;
// Distinct from gapColour and from every cell colour, so a stray or missing glyph pixel shows.
constexpr uint32_t background = 0x102030;

// A distinct colour per character code, also in the 16-bit display format.
uint32_t cellColour(int code)
{
    // The code's low five bits fill the top of red and its high three bits the top of green, with
    // blue fixed at 0x80. These top bits survive the reduction to 16 bits, so no two codes collide
    // on screen.
    return (uint32_t(code & 0x1f) << 19) | (uint32_t(code >> 5) << 13) | 0x80;
}

uint32_t altColour(int code)
{
    // Flips only blue bits (0x80 becomes 0x48), so alt colours differ from cell colours for every
    // code.
    return cellColour(code) ^ 0x0000c8;
}

// A sheet whose glyph boxes are solid, each in the colour of its code.
void writeSheet(const ScratchDir& scratch, const std::string& name, uint32_t (*colour)(int))
{
    // Pixels are 0xRRGGBBAA, so the colour is shifted up eight bits and given an opaque alpha of
    // 0xff.
    std::vector<uint32_t> pixels(size_t(sheetWidth) * sheetHeight, (gapColour << 8) | 0xff);
    // Only codes 32 to 255 have boxes on the sheet; lower codes would index outside it.
    for (int code = 32; code <= 255; ++code) {
        SDL_Rect box = glyphSource(static_cast<unsigned char>(code));
        for (int y = box.y; y < box.y + box.h; ++y) {
            for (int x = box.x; x < box.x + box.w; ++x) {
                pixels[size_t(y) * sheetWidth + x] = (colour(code) << 8) | 0xff;
            }
        }
    }
    std::filesystem::path directory = std::filesystem::path(scratch.path()) / "data/images";
    std::filesystem::create_directories(directory);
    ASSERT_TRUE(writeRgbaPng((directory / name).string(), sheetWidth, sheetHeight, pixels));
}


struct Placed {
    int x;
    int y;
    int code;
};

class FontDrawing : public testing::Test {
protected:
    void SetUp() override
    {
        screen = &sharedScreen();
        surface = screen->surface();
        writeSheet(scratch, "cells.png", cellColour);
        writeSheet(scratch, "alt.png", altColour);
        // addFont may print while loading, so its output is captured and dropped.
        CaptureStderr();
        bool added = fonts.addFont("cells", "cells.png");
        GetCapturedStderr();
        ASSERT_TRUE(added);
        clearScreen();
    }

    void TearDown() override
    {
        CaptureStderr();
        // Draws anything a test left queued, so the next test starts with an empty queue.
        drawQueuedText(*screen);
        GetCapturedStderr();
    }

    void clearScreen()
    {
        SDL_FillRect(surface, nullptr,
                     SDL_MapRGB(surface->format, background >> 16, (background >> 8) & 0xff,
                                background & 0xff));
    }

    // The colour as the 16-bit screen gives it back.
    uint32_t asDisplayed(uint32_t colour) const
    {
        // The colour is converted to the screen's format and back, giving exactly what a drawn
        // pixel reads as.
        Uint32 raw = SDL_MapRGB(surface->format, colour >> 16, (colour >> 8) & 0xff, colour & 0xff);
        Uint8 r, g, b;
        SDL_GetRGB(raw, surface->format, &r, &g, &b);
        return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    }

    // Every pixel of the screen: the glyph's colour inside each placed glyph
    // (later ones on top), the background everywhere else.
    void expectScreen(const std::vector<Placed>& placed, uint32_t (*colour)(int) = cellColour)
    {
        int wrong = 0;
        for (int y = 0; y < Screen::height; ++y) {
            for (int x = 0; x < Screen::width; ++x) {
                uint32_t expected = background;
                for (const Placed& glyph : placed) {
                    // Later glyphs override earlier ones inside their 12 x 17 box, matching the
                    // queue order in which they are drawn.
                    if (x >= glyph.x && x < glyph.x + 12 && y >= glyph.y && y < glyph.y + 17) {
                        expected = colour(glyph.code);
                    }
                }
                expected = asDisplayed(expected);
                uint32_t actual = pixelAt(surface, x, y);
                // Every wrong pixel is counted, but only the first five are reported, to keep the
                // output short.
                if (actual != expected && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << actual
                                  << ", expected " << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels differ";
    }

    ScratchDir scratch;
    Fonts fonts;
    Screen* screen = nullptr;
    SDL_Surface* surface = nullptr;
};

TEST_F(FontDrawing, GlyphsLandTwelvePixelsApartAtTruncatedPositions)
{
    struct Case {
        const char* what;
        std::string text;
        double x;
        double y;
        std::vector<Placed> placed;
    };
    // The control character is split from B so that the hex escape stops at \x01; its box lies off
    // the sheet, so it draws nothing but still moves B 12 pixels on, to 124. 65546 would land at x
    // 10 if positions wrapped at 16 bits; expecting nothing shows they do not.
    const std::vector<Case> cases = {
        {"fractions truncated", "AB", 520.7, 10.2, {{520, 10, 'A'}, {532, 10, 'B'}}},
        {"eight glyphs",
         "ABCDEFGH",
         520.0,
         10.0,
         {{520, 10, 'A'},
          {532, 10, 'B'},
          {544, 10, 'C'},
          {556, 10, 'D'},
          {568, 10, 'E'},
          {580, 10, 'F'},
          {592, 10, 'G'},
          {604, 10, 'H'}}},
        {"control character takes its place but draws nothing", "A\x01" "B", 100.0, 50.0,
         {{100, 50, 'A'}, {124, 50, 'B'}}},
        {"negative position truncated toward zero", "A", -5.5, -0.5, {{-5, 0, 'A'}}},
        {"last rows of the sheet", "~\xff\x80", 300.0, 200.0,
         {{300, 200, '~'}, {312, 200, 255}, {324, 200, 128}}},
        {"clipped at the screen edge", "Z", 634.0, 470.0, {{634, 470, 'Z'}}},
        {"empty text", "", 10.0, 10.0, {}},
        // Positions no int can hold, or none at all, draw nothing and stay defined.
        {"not a number", "A", std::nan(""), 10.0, {}},
        {"not a number downwards", "A", 10.0, std::nan(""), {}},
        {"beyond the int range", "A", 1e300, 10.0, {}},
        {"far left", "A", -1e300, 10.0, {}},
        {"far below", "A", 10.0, 1e19, {}},
        {"one 16-bit turn right of the screen", "A", 65536.0 + 10.0, 10.0, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        clearScreen();
        queueText("cells", test.text, test.x, test.y);
        CaptureStderr();
        drawQueuedText(*screen);
        // Drawing a known font prints nothing.
        EXPECT_EQ(GetCapturedStderr(), "");
        EXPECT_TRUE(queuedTexts().empty());
        expectScreen(test.placed);
    }
}

TEST_F(FontDrawing, RequestsAreDrawnInQueueOrder)
{
    queueText("cells", "AB", 200.0, 100.0);
    // C is queued later, so it is drawn over the right half of A.
    queueText("cells", "C", 206.0, 100.0);  // over the right half of A, left of B
    drawQueuedText(*screen);
    expectScreen({{200, 100, 'A'}, {212, 100, 'B'}, {206, 100, 'C'}});
}

TEST_F(FontDrawing, MissingFontStopsDrawingAndEmptiesTheQueue)
{
    queueText("cells", "A", 0.0, 0.0);
    queueText("no such font", "B", 100.0, 0.0);
    queueText("cells", "C", 200.0, 0.0);
    CaptureStderr();
    drawQueuedText(*screen);
    // Drawing stops at the missing font: C, queued after it, is never drawn, yet the whole queue
    // is emptied.
    EXPECT_EQ(GetCapturedStderr(), "Warning: font no such font not found\n");
    EXPECT_TRUE(queuedTexts().empty());
    expectScreen({{0, 0, 'A'}});

    CaptureStderr();
    drawQueuedText(*screen);
    // The queue is empty, so a second draw warns about nothing.
    EXPECT_EQ(GetCapturedStderr(), "");
}

TEST_F(FontDrawing, EmptyTextLooksUpNoFont)
{
    // Empty text looks up no font, so the missing font raises no warning.
    queueText("no such font", "", 0.0, 0.0);
    queueText("cells", "A", 30.0, 40.0);
    CaptureStderr();
    drawQueuedText(*screen);
    EXPECT_EQ(GetCapturedStderr(), "");
    expectScreen({{30, 40, 'A'}});
}

TEST_F(FontDrawing, LaterFontOfTheSameNameReplacesTheEarlier)
{
    CaptureStderr();
    ASSERT_TRUE(fonts.addFont("swapped", "cells.png"));
    // A second font with the same name replaces the first, as the alt colours on screen show.
    ASSERT_TRUE(fonts.addFont("swapped", "alt.png"));
    GetCapturedStderr();
    queueText("swapped", "Q", 60.0, 70.0);
    drawQueuedText(*screen);
    expectScreen({{60, 70, 'Q'}}, altColour);
}

TEST_F(FontDrawing, FontSharesAnImageTheCacheRemembers)
{
    // The cache hands out its own image for a remembered name; the font uses it
    // and must leave its release to the cache.
    CaptureStderr();
    // The cache holds alt.png first, so addFont below gets the cache's image.
    ASSERT_NE(imageCache.load("alt.png", true), nullptr);
    ASSERT_TRUE(fonts.addFont("remembered", "alt.png"));
    // A null name fails even when the image loads.
    EXPECT_FALSE(fonts.addFont(nullptr, "alt.png"));
    GetCapturedStderr();
    queueText("remembered", "R", 10.0, 10.0);
    drawQueuedText(*screen);
    expectScreen({{10, 10, 'R'}}, altColour);
}

TEST_F(FontDrawing, ReplacingAFontLeavesTheCachesImageAlone)
{
    // The replaced font's images are freed, but not one the cache still owns.
    CaptureStderr();
    // Kept so the cache's image can be drawn after the font that used it has been replaced.
    SDL_Surface* remembered = imageCache.load("alt.png", true);
    ASSERT_NE(remembered, nullptr);
    ASSERT_TRUE(fonts.addFont("passing", "alt.png"));
    ASSERT_TRUE(fonts.addFont("passing", "cells.png"));
    GetCapturedStderr();
    queueText("passing", "P", 30.0, 40.0);
    drawQueuedText(*screen);
    expectScreen({{30, 40, 'P'}});

    clearScreen();
    SDL_Rect glyph = glyphSource('S');
    // Blitting the cache's surface still shows alt colours, so replacing the font did not free it.
    screen->blit(&remembered, 100, 100, &glyph);
    expectScreen({{100, 100, 'S'}}, altColour);
}

TEST_F(FontDrawing, ClearFontsForgetsEveryFont)
{
    CaptureStderr();
    ASSERT_TRUE(fonts.addFont("second", "alt.png"));
    GetCapturedStderr();
    // Forgets the "cells" font from SetUp as well as "second".
    clearFonts();

    uint32_t width = 1;
    uint32_t height = 2;
    CaptureStderr();
    glyphSize("cells", width, height);
    glyphSize("second", width, height);
    queueText("second", "X", 0.0, 0.0);
    drawQueuedText(*screen);
    // Two warnings from glyphSize and one from drawing the queued text.
    EXPECT_EQ(GetCapturedStderr(), "Warning: font cells not found\nWarning: font second not found\n"
                                   "Warning: font second not found\n");
    // A missing font leaves the outputs as they were.
    EXPECT_EQ(width, 1u);
    expectScreen({});

    // Registering works as before.
    CaptureStderr();
    ASSERT_TRUE(fonts.addFont("second", "alt.png"));
    GetCapturedStderr();
    queueText("second", "Y", 5.0, 6.0);
    drawQueuedText(*screen);
    expectScreen({{5, 6, 'Y'}}, altColour);
}

TEST_F(FontDrawing, AddFontNeedsANameAndAnImage)
{
    CaptureStderr();
    EXPECT_FALSE(fonts.addFont(nullptr, "cells.png"));
    EXPECT_FALSE(fonts.addFont("unnamed image", nullptr));
    EXPECT_FALSE(fonts.addFont("unloadable", "absent.png"));
    GetCapturedStderr();

    uint32_t width = 99;
    uint32_t height = 98;
    CaptureStderr();
    glyphSize("unloadable", width, height);
    glyphSize("unnamed image", width, height);
    // Fonts whose addFont failed are not registered under their names.
    EXPECT_EQ(GetCapturedStderr(),
              "Warning: font unloadable not found\nWarning: font unnamed image not found\n");
}

TEST_F(FontDrawing, GlyphSizeOfKnownAndUnknownFonts)
{
    uint32_t width = 99;
    uint32_t height = 98;
    CaptureStderr();
    glyphSize("cells", width, height);
    EXPECT_EQ(GetCapturedStderr(), "");
    // The glyph box is 12 x 17, the same as glyphSource's rectangles.
    EXPECT_EQ(width, 12u);
    EXPECT_EQ(height, 17u);

    width = 99;
    height = 98;
    CaptureStderr();
    glyphSize("nowhere", width, height);
    EXPECT_EQ(GetCapturedStderr(), "Warning: font nowhere not found\n");
    EXPECT_EQ(width, 99u);
    EXPECT_EQ(height, 98u);
}

TEST_F(FontDrawing, QueuedRequestKeepsTheValuesOfItsTime)
{
    int32_t lives = 3;
    TextArguments arguments{TextArgument::of(lives)};
    // The text is formatted when it is queued, so changing lives afterwards leaves "3" in the
    // request.
    queueText("cells", "%i", 520.5, 10.25, &arguments);
    queueText("cells", "mana", 400.0, 20.0);
    lives = 2;
    ASSERT_EQ(queuedTexts().size(), 2u);
    EXPECT_EQ(queuedTexts()[0].text, "3");
    EXPECT_EQ(queuedTexts()[0].font, "cells");
    EXPECT_EQ(queuedTexts()[0].x, 520.5);
    EXPECT_EQ(queuedTexts()[0].y, 10.25);
    EXPECT_EQ(queuedTexts()[1].text, "mana");
    EXPECT_EQ(queuedTexts()[1].x, 400.0);
}

// The game's own font sheets: every glyph inside its 12 x 17 box, every
// visible character with some ink.
TEST_F(FontDrawing, ShippedSheetsFollowTheLayout)
{
    for (const char* name : {"font_white.png", "font_blue.png"}) {
        SCOPED_TRACE(name);
        scratch.copyFromSource(std::string("game/data/images/") + name,
                               std::string("data/images/") + name);
        CaptureStderr();
        // The test frees this surface itself at the end of each pass.
        SDL_Surface* sheet = imageCache.load(name, false);
        EXPECT_TRUE(fonts.addFont("shipped", name));
        GetCapturedStderr();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->w, sheetWidth);
        EXPECT_EQ(sheet->h, sheetHeight);

        // Marks every pixel that lies inside a glyph box.
        std::vector<bool> inBox(size_t(sheet->w) * sheet->h, false);
        for (int code = 32; code <= 255; ++code) {
            SDL_Rect box = glyphSource(static_cast<unsigned char>(code));
            for (int y = box.y; y < box.y + box.h; ++y) {
                for (int x = box.x; x < box.x + box.w; ++x) {
                    inBox[size_t(y) * sheet->w + x] = true;
                }
            }
        }
        // Reads a pixel's alpha through the sheet's own format, whatever its byte size.
        auto alphaAt = [sheet](int x, int y) {
            const uint8_t* row = static_cast<const uint8_t*>(sheet->pixels) + y * sheet->pitch;
            uint32_t raw = 0;
            std::memcpy(&raw, row + x * sheet->format->BytesPerPixel,
                        sheet->format->BytesPerPixel);
            Uint8 r, g, b, a;
            SDL_GetRGBA(raw, sheet->format, &r, &g, &b, &a);
            return a;
        };
        int outside = 0;
        for (int y = 0; y < sheet->h; ++y) {
            for (int x = 0; x < sheet->w; ++x) {
                // Any pixel outside the boxes with nonzero alpha counts as stray ink.
                if (!inBox[size_t(y) * sheet->w + x] && alphaAt(x, y) != 0) {
                    ++outside;
                }
            }
        }
        EXPECT_EQ(outside, 0) << "visible pixels outside the glyph boxes";

        // Printable codes from 33 to 126 must each show some ink; space (32) may be blank.
        for (int code = 33; code <= 126; ++code) {
            SDL_Rect box = glyphSource(static_cast<unsigned char>(code));
            bool ink = false;
            for (int y = box.y; y < box.y + box.h && !ink; ++y) {
                for (int x = box.x; x < box.x + box.w && !ink; ++x) {
                    ink = alphaAt(x, y) != 0;
                }
            }
            EXPECT_TRUE(ink) << "no glyph for code " << code;
        }
        SDL_FreeSurface(sheet);
    }
}

}  // namespace
