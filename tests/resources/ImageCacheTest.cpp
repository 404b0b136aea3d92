/*
 * Checks the image cache. load reads a file under data/images and converts it for the screen. When
 * asked to remember an image, it keeps the surface by name, so later loads return the same pointer
 * and nameOf maps the surface back to its name. Images not remembered are decoded on every call
 * and belong to the caller. Failed reads and failed conversions are reported on stderr and leave
 * nothing remembered. Most tests use the program-wide imageCache, so each picks a fresh file name.
 * setFastPaths switches between keeping opaque images in the screen's format and a plain
 * conversion that keeps alpha.
 */
#include "resources/ImageCache.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

// The cache is program-wide and never forgets, so every test run uses image
// names no earlier run has loaded (tests may be repeated in one process).
namespace {

// The static counter goes on across tests and repeats. The first call in a process gives
// stem-1.png, and every later call gets the next number.
std::string freshName(const std::string& stem)
{
    static int runs = 0;
    return stem + "-" + std::to_string(++runs) + ".png";
}

class ImageCacheTest : public testing::Test {
protected:
    // Conversion needs a video mode, so every test starts with one.
    void SetUp() override { ASSERT_NE(ensureVideo(), nullptr); }

    void writeImage(const std::string& name, int width, int height, uint32_t rgba)
    {
        // load takes a bare name and looks for it under data/images, so the file is written there.
        scratch_.writeImage(std::string("data/images/") + name, width, height, rgba);
    }

    ScratchDir scratch_;
};

// "Couldn't load <path>: <SDL's reason>" as one line.
void expectLoadFailure(const std::string& messages, const std::string& path)
{
    std::string prefix = "Couldn't load " + path + ": ";
    // rfind with position 0 requires the prefix at the very start.
    EXPECT_EQ(messages.rfind(prefix, 0), 0u) << messages;
    // At least one character of reason plus the newline must follow the prefix.
    EXPECT_GT(messages.size(), prefix.size() + 1) << messages;
    // The only newline is the last character, so the failure is one line.
    EXPECT_EQ(messages.find('\n'), messages.size() - 1) << messages;
}

TEST_F(ImageCacheTest, RememberedNameIsDecodedOnce)
{
    const std::string name = freshName("twice");
    writeImage(name, 2, 2, 0xff0000ff);
    testing::internal::CaptureStderr();
    SDL_Surface* first = imageCache.load(name.c_str(), true);
    SDL_Surface* second = imageCache.load(name.c_str(), true);
    // Once remembered, the flag no longer matters.
    SDL_Surface* third = imageCache.load(name.c_str(), false);
    // Three loads but only one decode message.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Loaded image. Converting... " + name + "\n");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(third, first);
    EXPECT_EQ(imageCache.nameOf(first), name);
}

TEST_F(ImageCacheTest, ImageNotRememberedIsDecodedEveryTime)
{
    const std::string name = freshName("loose");
    const std::string message = "Loaded image. Converting... " + name + "\n";
    writeImage(name, 2, 2, 0x00ff00ff);
    testing::internal::CaptureStderr();
    // Each unremembered load decodes the file again and gives a new surface.
    SDL_Surface* first = imageCache.load(name.c_str(), false);
    SDL_Surface* second = imageCache.load(name.c_str(), false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message + message);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Surfaces that are not remembered are unknown to nameOf.
    EXPECT_EQ(imageCache.nameOf(first), std::nullopt);
    EXPECT_EQ(imageCache.nameOf(second), std::nullopt);

    // Remembering it later decodes it once more, and from then on it is known.
    testing::internal::CaptureStderr();
    // The first remembered load decodes a third time and keeps a surface separate from the
    // caller's two.
    SDL_Surface* remembered = imageCache.load(name.c_str(), true);
    EXPECT_EQ(imageCache.load(name.c_str(), true), remembered);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message);
    ASSERT_NE(remembered, nullptr);
    EXPECT_NE(remembered, first);
    EXPECT_EQ(imageCache.nameOf(remembered), name);
    EXPECT_EQ(imageCache.nameOf(first), std::nullopt);

    // Images loaded without remembering belong to the caller.
    SDL_FreeSurface(first);
    // The surfaces are freed here because the cache does not own them.
    SDL_FreeSurface(second);
}

TEST_F(ImageCacheTest, ClearForgetsEveryImageAndTheNextLoadDecodesAgain)
{
    // A cache of its own: clearing the program-wide one would free images
    // other tests of this process still hold.
    ImageCache cache;
    const std::string name = freshName("cleared");
    writeImage(name, 1, 1, 0xff0000ff);
    testing::internal::CaptureStderr();
    SDL_Surface* red = cache.load(name.c_str(), true);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(cache.size(), 1u);

    // Clearing leaves the cache empty and forgets the name of every surface it held.
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.nameOf(red), std::nullopt);

    // The file is read again, not an image kept from before.
    writeImage(name, 1, 1, 0x0000ffff);
    SDL_Surface* blue = cache.load(name.c_str(), true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Loaded image. Converting... " + name + "\nLoaded image. Converting... " + name + "\n");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.nameOf(blue), name);
    uint8_t r = 0, g = 0, b = 0;
    // The first pixel is read at the width the converted format uses, two or four bytes.
    Uint32 raw = blue->format->BytesPerPixel == 2 ? *static_cast<const Uint16*>(blue->pixels)
                                                  : *static_cast<const Uint32*>(blue->pixels);
    SDL_GetRGB(raw, blue->format, &r, &g, &b);
    EXPECT_EQ(r, 0);
    // Checked as a lower bound rather than an exact value, so that colour rounding in a reduced
    // screen format still passes.
    EXPECT_GT(b, 200);
}

TEST_F(ImageCacheTest, FailedLoadIsTriedAgainLater)
{
    const std::string name = freshName("late");
    testing::internal::CaptureStderr();
    // The file does not exist yet, so load returns null and reports the path it tried.
    EXPECT_EQ(imageCache.load(name.c_str(), true), nullptr);
    expectLoadFailure(testing::internal::GetCapturedStderr(), "./data/images/" + name);

    // The file now exists; the earlier failure was not remembered, so this load decodes it.
    writeImage(name, 1, 1, 0x0000ffff);
    testing::internal::CaptureStderr();
    SDL_Surface* image = imageCache.load(name.c_str(), true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Loaded image. Converting... " + name + "\n");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(imageCache.nameOf(image), name);
}

TEST_F(ImageCacheTest, UndecodableFileIsNotRemembered)
{
    const std::string name = freshName("junk");
    scratch_.write("data/images/" + name, "this is not a picture");
    // Two tries both fail with a message, so an undecodable file is kept neither as an image nor
    // as a known failure.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        testing::internal::CaptureStderr();
        EXPECT_EQ(imageCache.load(name.c_str(), true), nullptr);
        expectLoadFailure(testing::internal::GetCapturedStderr(), "./data/images/" + name);
    }
}

TEST_F(ImageCacheTest, MissingNameIsReported)
{
    testing::internal::CaptureStderr();
    // A null name is refused with a message, whatever the remember flag.
    EXPECT_EQ(imageCache.load(nullptr, true), nullptr);
    EXPECT_EQ(imageCache.load(nullptr, false), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "File name is NULL\nFile name is NULL\n");
    // nameOf also accepts null and knows no name for it.
    EXPECT_EQ(imageCache.nameOf(nullptr), std::nullopt);
}

// Turns the cache's fast paths off for one test and back on after it.
class PlainConversion {
public:
    // Set in the constructor and restored in the destructor, so the fast paths come back on even
    // when an ASSERT ends the test early.
    PlainConversion() { imageCache.setFastPaths(false); }
    ~PlainConversion() { imageCache.setFastPaths(true); }
};

TEST_F(ImageCacheTest, ConvertedImageKeepsColoursAndAlpha)
{
    PlainConversion plain;
    const std::string solidName = freshName("blue");
    const std::string glassName = freshName("glass");
    writeImage(solidName, 4, 3, 0x3366ccff);
    writeImage(glassName, 2, 2, 0x00ff0080);
    testing::internal::CaptureStderr();
    SDL_Surface* solid = imageCache.load(solidName.c_str(), true);
    SDL_Surface* glass = imageCache.load(glassName.c_str(), true);
    testing::internal::GetCapturedStderr();
    ASSERT_NE(solid, nullptr);
    ASSERT_NE(glass, nullptr);

    EXPECT_EQ(solid->w, 4);
    EXPECT_EQ(solid->h, 3);
    // Plain conversion keeps an alpha channel even for an opaque image.
    EXPECT_NE(solid->format->Amask, 0u);
    // pixelAt packs the colour with red in the high byte, as 0xRRGGBB, without alpha.
    EXPECT_EQ(pixelAt(solid, 0, 0), 0x3366ccu);
    EXPECT_EQ(pixelAt(solid, 3, 2), 0x3366ccu);

    Uint32 raw = *static_cast<const Uint32*>(glass->pixels);
    Uint8 red, green, blue, alpha;
    // The half-transparent alpha must come through unchanged along with the colour.
    SDL_GetRGBA(raw, glass->format, &red, &green, &blue, &alpha);
    EXPECT_EQ(red, 0x00);
    EXPECT_EQ(green, 0xff);
    EXPECT_EQ(blue, 0x00);
    EXPECT_EQ(alpha, 0x80);
}

// With the fast paths (the default) an opaque image is kept in the screen's
// format and one with transparent pixels keeps its alpha, ready for SDL's
// run-length encoding.
TEST_F(ImageCacheTest, FastPathsKeepOpaqueImagesInTheScreenFormat)
{
    const std::string solidName = freshName("fastblue");
    const std::string glassName = freshName("fastglass");
    writeImage(solidName, 4, 3, 0x3366ccff);
    writeImage(glassName, 2, 2, 0x00ff0080);
    testing::internal::CaptureStderr();
    SDL_Surface* solid = imageCache.load(solidName.c_str(), true);
    SDL_Surface* glass = imageCache.load(glassName.c_str(), true);
    testing::internal::GetCapturedStderr();
    ASSERT_NE(solid, nullptr);
    ASSERT_NE(glass, nullptr);

    SDL_PixelFormat* screen = SDL_GetVideoSurface()->format;
    // An opaque image on the fast path uses the screen's pixel size, with no alpha mask and no
    // per-surface alpha flag.
    EXPECT_EQ(solid->format->BitsPerPixel, screen->BitsPerPixel);
    EXPECT_EQ(solid->format->Amask, 0u);
    EXPECT_EQ(solid->flags & SDL_SRCALPHA, 0u);
    EXPECT_EQ(imageCache.nameOf(solid), solidName);
    // The colour as the screen shows it.
    Uint8 red, green, blue;
    // The colour is mapped into the screen format and back, which gives the exact colour the
    // screen can hold for comparison.
    SDL_GetRGB(SDL_MapRGB(screen, 0x33, 0x66, 0xcc), screen, &red, &green, &blue);
    EXPECT_EQ(pixelAt(solid, 3, 2), (uint32_t(red) << 16) | (uint32_t(green) << 8) | blue);

    EXPECT_NE(glass->format->Amask, 0u);
    // An image with transparent pixels keeps alpha and is marked as ready for run-length encoding.
    EXPECT_EQ(glass->flags & SDL_RLEACCELOK, uint32_t(SDL_RLEACCELOK));
}

TEST_F(ImageCacheTest, WithoutVideoModeTheLoadFailsCleanly)
{
    const std::string name = freshName("novideo");
    const std::string loaded = "Loaded image. Converting... " + name + "\n";
    writeImage(name, 1, 1, 0xffffffff);
    // Video is shut down so that decoding succeeds but conversion fails.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    testing::internal::CaptureStderr();
    SDL_Surface* image = imageCache.load(name.c_str(), true);
    std::string messages = testing::internal::GetCapturedStderr();
    // Video is restored before any check, so a failing ASSERT here cannot leave later tests
    // without a video mode.
    ASSERT_NE(ensureVideo(), nullptr);

    EXPECT_EQ(image, nullptr);
    // The decode line comes first, then "Couldn't convert <name>: " followed by SDL's reason.
    const std::string expected = loaded + "Couldn't convert " + name + ": ";
    EXPECT_EQ(messages.rfind(expected, 0), 0u) << messages;
    // Only one newline follows the decode line, so the conversion failure takes one line.
    EXPECT_EQ(messages.find('\n', loaded.size()), messages.size() - 1) << messages;

    // Nothing half-made was remembered: with the video mode back it loads.
    testing::internal::CaptureStderr();
    // Nothing was remembered from the failure, so this load decodes and converts again and keeps
    // the result.
    image = imageCache.load(name.c_str(), true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), loaded);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(imageCache.nameOf(image), name);
}

}  // namespace
