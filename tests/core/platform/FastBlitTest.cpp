#include "core/platform/FastBlit.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

// The fast forms must draw exactly what SDL's per-pixel alpha blit of the image
// as converted draws. Every alpha value from 0 to 255 is tried over many colours
// and backgrounds, with whole, clipped and partial blits, on each 16-bit target.
namespace {

struct Target {
    const char* name;
    Uint32 red, green, blue;
};

const Target sixteenBitTargets[] = {
    {"5-6-5", 0xf800, 0x07e0, 0x001f},
    {"5-5-5", 0x7c00, 0x03e0, 0x001f},
};

void PrintTo(const Target& target, std::ostream* out)
{
    *out << target.name;
}

// A fixed sequence of pseudo-random numbers, the same in every run.
class Numbers {
public:
    uint32_t next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ ^ (state_ >> 15);
    }

private:
    uint32_t state_ = 20261215u;
};

// An image as the cache converts it: 32 bits, alpha in the top byte.
SDL_Surface* argbImage(int width, int height)
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00ff0000, 0x0000ff00,
                                0x000000ff, 0xff000000);
}

void setPixel(SDL_Surface* image, int x, int y, Uint32 argb)
{
    reinterpret_cast<Uint32*>(static_cast<Uint8*>(image->pixels) + y * image->pitch)[x] = argb;
}

SDL_Surface* copyOf(SDL_Surface* image)
{
    return SDL_ConvertSurface(image, image->format, SDL_SWSURFACE);
}

SDL_Surface* background(const Target& target, Numbers& numbers)
{
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 300, 120, 16, target.red,
                                                target.green, target.blue, 0);
    for (int y = 0; y < surface->h; ++y) {
        Uint16* row = reinterpret_cast<Uint16*>(static_cast<Uint8*>(surface->pixels) +
                                                y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            row[x] = static_cast<Uint16>(numbers.next());
        }
    }
    return surface;
}

// Whole, clipped at the left and bottom edges, and a part of the image, twice
// over: the first blit of a run-length image encodes it, the later ones use that.
void drawSequence(SDL_Surface* image, SDL_Surface* target)
{
    for (int round = 0; round < 2; ++round) {
        SDL_Rect whole = {static_cast<Sint16>(round * 7), static_cast<Sint16>(round * 3), 0, 0};
        SDL_BlitSurface(image, nullptr, target, &whole);
        SDL_Rect clipped = {-37, 90, 0, 0};
        SDL_BlitSurface(image, nullptr, target, &clipped);
        SDL_Rect part = {50, 5, 120, 30};
        SDL_Rect at = {170, static_cast<Sint16>(60 + round), 0, 0};
        SDL_BlitSurface(image, &part, target, &at);
    }
}

// The first pixel where the two differ, as text; empty when they are the same.
std::string firstDifference(SDL_Surface* expected, SDL_Surface* actual)
{
    for (int y = 0; y < expected->h; ++y) {
        const Uint16* want = reinterpret_cast<const Uint16*>(
            static_cast<const Uint8*>(expected->pixels) + y * expected->pitch);
        const Uint16* got = reinterpret_cast<const Uint16*>(
            static_cast<const Uint8*>(actual->pixels) + y * actual->pitch);
        for (int x = 0; x < expected->w; ++x) {
            if (want[x] != got[x]) {
                return "(" + std::to_string(x) + ", " + std::to_string(y) + "): " +
                       std::to_string(want[x]) + " expected, " + std::to_string(got[x]);
            }
        }
    }
    return "";
}

class FastBlitTest : public testing::TestWithParam<Target> {};

TEST_P(FastBlitTest, EveryAlphaValueDrawsAlikeRunLengthEncoded)
{
    const Target& target = GetParam();
    Numbers numbers;
    // One column per alpha value, a fresh colour in every pixel.
    SDL_Surface* image = argbImage(256, 48);
    for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < image->w; ++x) {
            setPixel(image, x, y, (Uint32(x) << 24) | (numbers.next() & 0x00ffffff));
        }
    }
    SDL_Surface* expected = background(target, numbers);
    SDL_Surface* actual = copyOf(expected);
    SDL_Surface* plain = copyOf(image);

    EXPECT_EQ(chooseBlitForm(image, *actual->format), BlitForm::RunLengthAlpha);
    SDL_Surface* fast = toFastBlitForm(image, *actual->format);
    ASSERT_NE(fast, nullptr);
    drawSequence(plain, expected);
    drawSequence(fast, actual);

    EXPECT_NE(fast->flags & SDL_RLEACCEL, 0u) << "SDL did not encode the image";
    EXPECT_EQ(firstDifference(expected, actual), "") << target.name;
    SDL_FreeSurface(fast);
    SDL_FreeSurface(plain);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(actual);
}

TEST_P(FastBlitTest, OpaqueImageIsCopiedInTheTargetFormat)
{
    const Target& target = GetParam();
    Numbers numbers;
    SDL_Surface* image = argbImage(200, 40);
    for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < image->w; ++x) {
            setPixel(image, x, y, 0xff000000u | (numbers.next() & 0x00ffffff));
        }
    }
    SDL_Surface* expected = background(target, numbers);
    SDL_Surface* actual = copyOf(expected);
    SDL_Surface* plain = copyOf(image);

    EXPECT_EQ(chooseBlitForm(image, *actual->format), BlitForm::OpaqueCopy);
    SDL_Surface* fast = toFastBlitForm(image, *actual->format);
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(fast->format->BytesPerPixel, 2);
    EXPECT_EQ(fast->format->Gmask, target.green);
    EXPECT_EQ(fast->flags & SDL_SRCALPHA, 0u);
    drawSequence(plain, expected);
    drawSequence(fast, actual);

    EXPECT_EQ(firstDifference(expected, actual), "") << target.name;
    SDL_FreeSurface(fast);
    SDL_FreeSurface(plain);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(actual);
}

INSTANTIATE_TEST_SUITE_P(SixteenBitScreens, FastBlitTest, testing::ValuesIn(sixteenBitTargets),
                         [](const testing::TestParamInfo<Target>& info) {
                             return info.param.green == 0x07e0 ? std::string("RGB565")
                                                               : std::string("RGB555");
                         });

// Targets whose blitters were not compared keep the image as it is.
TEST(FastBlitOtherTargets, ImageStaysAsConverted)
{
    struct Case {
        int bits;
        Uint32 red, green, blue;
    };
    const Case cases[] = {
        {32, 0x00ff0000, 0x0000ff00, 0x000000ff},
        {24, 0x00ff0000, 0x0000ff00, 0x000000ff},
        {16, 0x001f, 0x07e0, 0xf800},  // blue in the high bits
    };
    for (const Case& c : cases) {
        SDL_Surface* screen =
            SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, c.bits, c.red, c.green, c.blue, 0);
        SDL_Surface* image = argbImage(2, 2);
        SDL_FillRect(image, nullptr, 0xff123456u);
        EXPECT_EQ(chooseBlitForm(image, *screen->format), BlitForm::PerPixelAlpha) << c.bits;
        EXPECT_EQ(toFastBlitForm(image, *screen->format), image) << c.bits;
        EXPECT_NE(image->flags & SDL_SRCALPHA, 0u);
        SDL_FreeSurface(image);
        SDL_FreeSurface(screen);
    }
}

}  // namespace
