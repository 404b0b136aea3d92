/*
 * Checks AnimationSet, which keeps named animations. Each animation is a list of frames with an
 * image, a repeat count and a remaining-tick counter, and the set also keeps a current animation
 * and frame index. Tests build sets with addAnimation and addFrame, choose one with select, and
 * step it with advance, reading currentImage after each tick. copyFrom merges another set's
 * animations by name and restarts their counters. toXml writes the set out in a form XmlReader
 * reads back. The fixture writes three one-pixel images and loads them through the program-wide
 * image cache, so the expected surfaces can be compared by pointer.
 */
#include "resources/AnimationSet.h"

#include "resources/ImageCache.h"
#include "resources/XmlReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AnimationSetTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Image conversion fails without a video mode, so one must exist before anything is
        // loaded.
        ASSERT_NE(ensureVideo(), nullptr);
        scratch_.writeImage("data/images/anim-a.png", 1, 1, 0xff0000ff);
        scratch_.writeImage("data/images/anim-b.png", 1, 1, 0x00ff00ff);
        scratch_.writeImage("data/images/anim-c.png", 1, 1, 0x0000ffff);
        // Loaded (and remembered) up front so that the tests see no messages.
        testing::internal::CaptureStderr();
        // Loading with remembering on keeps the surface under its name, so addFrame later gets
        // these same pointers for the same names.
        a_ = imageCache.load("anim-a.png", true);
        b_ = imageCache.load("anim-b.png", true);
        c_ = imageCache.load("anim-c.png", true);
        // The decode messages are thrown away; only the loads themselves matter here.
        testing::internal::GetCapturedStderr();
        ASSERT_NE(a_, nullptr);
        ASSERT_NE(b_, nullptr);
        ASSERT_NE(c_, nullptr);
    }

    struct PlannedFrame {
        const char* image;
        int32_t repeat;
    };

    void addAnimation(AnimationSet& set, const std::string& name,
                      const std::vector<PlannedFrame>& frames)
    {
        set.addAnimation(name);
        for (const PlannedFrame& frame : frames) {
            // An ASSERT inside this void helper only returns from the helper; the calling test
            // still goes on.
            ASSERT_TRUE(set.addFrame(name, frame.image, frame.repeat));
        }
    }

    // The current image now and after each of the following ticks.
    static std::vector<SDL_Surface*> play(AnimationSet& set, int ticks)
    {
        // The first entry is the image before any tick, so play(set, n) returns n + 1 images.
        std::vector<SDL_Surface*> images{set.currentImage()};
        for (int tick = 0; tick < ticks; ++tick) {
            set.advance();
            images.push_back(set.currentImage());
        }
        return images;
    }

    ScratchDir scratch_;
    SDL_Surface* a_ = nullptr;
    SDL_Surface* b_ = nullptr;
    SDL_Surface* c_ = nullptr;
};

TEST_F(AnimationSetTest, FramesStayForTheirRepeatAndLoop)
{
    AnimationSet set;
    addAnimation(set, "walk", {{"anim-a.png", 3}, {"anim-b.png", 2}});
    set.select("walk");
    // a holds for 3 ticks and b for 2, so the pattern repeats every 5 images: a a a b b, then a
    // again at tick 10.
    EXPECT_EQ(play(set, 10), (std::vector<SDL_Surface*>{a_, a_, a_, b_, b_, a_, a_, a_, b_, b_, a_}));
}

TEST_F(AnimationSetTest, RepeatOfZeroOrLessActsAsOne)
{
    AnimationSet set;
    addAnimation(set, "blink", {{"anim-a.png", 0}, {"anim-b.png", -2}, {"anim-c.png", 1}});
    set.select("blink");
    // Repeats of 0 and -2 each last one tick, like c's repeat of 1, so the three frames simply
    // cycle.
    EXPECT_EQ(play(set, 6), (std::vector<SDL_Surface*>{a_, b_, c_, a_, b_, c_, a_}));
}

TEST_F(AnimationSetTest, SelectingTheCurrentAnimationDoesNotRestartIt)
{
    AnimationSet set;
    addAnimation(set, "walk", {{"anim-a.png", 2}, {"anim-b.png", 2}});
    set.select("walk");
    set.advance();
    set.advance();
    // Two advances use up a's repeat of 2, which moves the set to b at index 1.
    ASSERT_EQ(set.currentImage(), b_);
    // Selecting the current name again must not rewind to frame 0.
    set.select("walk");
    EXPECT_EQ(set.currentImage(), b_);
    EXPECT_EQ(set.frameIndex(), 1u);
    EXPECT_EQ(set.currentName(), "walk");
}

TEST_F(AnimationSetTest, ReselectingStartsAtFrameZeroWithItsRemainingTicks)
{
    AnimationSet set;
    addAnimation(set, "walk", {{"anim-a.png", 3}, {"anim-b.png", 1}});
    addAnimation(set, "stand", {{"anim-c.png", 1}});
    set.select("walk");
    set.advance();  // a has two of its three ticks left
    set.select("stand");
    EXPECT_EQ(set.currentImage(), c_);
    EXPECT_EQ(set.currentName(), "stand");
    set.advance();
    // Back to frame 0, but frame a keeps the counter it had left when "stand" was selected.
    set.select("walk");
    EXPECT_EQ(set.frameIndex(), 0u);
    // a had two of its three ticks left, so it shows for two images before b, not three.
    EXPECT_EQ(play(set, 2), (std::vector<SDL_Surface*>{a_, a_, b_}));
}

TEST_F(AnimationSetTest, UnknownNamesWarnAndChangeNothing)
{
    AnimationSet set;
    addAnimation(set, "walk", {{"anim-a.png", 1}, {"anim-b.png", 1}});
    set.select("walk");
    set.advance();
    testing::internal::CaptureStderr();
    set.select("run");
    // An unknown animation rejects the frame and warns, in the same words select uses.
    EXPECT_FALSE(set.addFrame("jump", "anim-c.png", 2));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: animation run not found\nWarning: animation jump not found\n");
    EXPECT_EQ(set.currentName(), "walk");
    // The failed select left "walk" playing at b.
    EXPECT_EQ(set.currentImage(), b_);
    // Neither "run" nor "jump" was created by the failed calls.
    EXPECT_EQ(set.names(), std::vector<std::string>{"walk"});
}

TEST_F(AnimationSetTest, FrameWithMissingImageIsNotAdded)
{
    AnimationSet set;
    addAnimation(set, "walk", {{"anim-a.png", 1}});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(set.addFrame("walk", "anim-missing.png", 2));
    std::string messages = testing::internal::GetCapturedStderr();
    // rfind with position 0 only matches at the start, so the message must begin with the full
    // path.
    EXPECT_EQ(messages.rfind("Couldn't load ./data/images/anim-missing.png: ", 0), 0u) << messages;
    // The failed frame is not added, so "walk" still has its single frame.
    EXPECT_EQ(set.framesOf("walk").size(), 1u);
}

TEST_F(AnimationSetTest, CopiesCountTheirFramesIndependently)
{
    AnimationSet templateSet;
    addAnimation(templateSet, "walk", {{"anim-a.png", 2}, {"anim-b.png", 1}});
    AnimationSet first;
    AnimationSet second;
    first.copyFrom(templateSet);
    second.copyFrom(templateSet);
    // A copy has no current animation until it selects one.
    EXPECT_EQ(first.currentImage(), nullptr);
    EXPECT_EQ(first.currentName(), "");

    first.select("walk");
    second.select("walk");
    first.advance();
    first.advance();
    // first advanced twice past a's repeat of 2 and shows b, while second, never advanced, still
    // shows a.
    EXPECT_EQ(first.currentImage(), b_);
    EXPECT_EQ(second.currentImage(), a_);
    EXPECT_EQ(play(second, 2), (std::vector<SDL_Surface*>{a_, a_, b_}));
    // Advancing the copies never touched the template's counter.
    EXPECT_EQ(templateSet.framesOf("walk")[0].remaining, 2);

    // A copy starts every frame afresh, whatever the source had counted.
    first.advance();  // back to a
    first.advance();  // a has one tick left
    ASSERT_EQ(first.currentImage(), a_);
    ASSERT_EQ(first.framesOf("walk")[0].remaining, 1);
    AnimationSet third;
    // Copied from first while first is mid-frame, with 1 of a's 2 ticks left.
    third.copyFrom(first);
    std::vector<AnimationFrame> frames = third.framesOf("walk");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].image, a_);
    EXPECT_EQ(frames[0].repeat, 2);
    // remaining is restored to the repeat of 2 rather than taken over as 1.
    EXPECT_EQ(frames[0].remaining, 2);
    EXPECT_EQ(frames[1].image, b_);
}

TEST_F(AnimationSetTest, ChangesAfterACopyStayWithTheSetChanged)
{
    AnimationSet templateSet;
    addAnimation(templateSet, "walk", {{"anim-a.png", 2}});
    AnimationSet copy;
    AnimationSet other;
    copy.copyFrom(templateSet);
    other.copyFrom(templateSet);
    copy.select("walk");
    copy.advance();
    // A pointer into the copy's state, read again after the template changes.
    SDL_Surface* const* slot = copy.currentImageSlot();

    // The template grows after the copies were made: they keep what they copied.
    ASSERT_TRUE(templateSet.addFrame("walk", "anim-b.png", 1));
    addAnimation(templateSet, "dying", {{"anim-c.png", 1}});
    EXPECT_EQ(copy.names(), (std::vector<std::string>{"walk"}));
    EXPECT_EQ(copy.framesOf("walk").size(), 1u);
    EXPECT_EQ(*slot, a_);

    // A copy that changes leaves the template and the other copy alone, and
    // keeps its current animation and ticks.
    ASSERT_TRUE(copy.addFrame("walk", "anim-c.png", 3));
    addAnimation(copy, "jump", {{"anim-b.png", 1}});
    EXPECT_EQ(copy.currentName(), "walk");
    std::vector<AnimationFrame> walk = copy.framesOf("walk");
    ASSERT_EQ(walk.size(), 2u);
    // Frame a kept the one tick left from the advance above, and the new frame c starts with its
    // full 3.
    EXPECT_EQ(walk[0].remaining, 1);
    EXPECT_EQ(walk[1].image, c_);
    EXPECT_EQ(walk[1].remaining, 3);
    // a has one tick left, so it shows once. Then c shows three times for its repeat, and the loop
    // returns to a.
    EXPECT_EQ(play(copy, 4), (std::vector<SDL_Surface*>{a_, c_, c_, c_, a_}));
    // names() lists in name order, not insertion order: "dying" comes before "walk".
    EXPECT_EQ(templateSet.names(), (std::vector<std::string>{"dying", "walk"}));
    EXPECT_EQ(templateSet.framesOf("walk")[1].image, b_);
    EXPECT_EQ(other.framesOf("walk").size(), 1u);
    EXPECT_EQ(other.names(), (std::vector<std::string>{"walk"}));

    // Emptying an animation of a copy empties it there only.
    other.addAnimation("walk");
    EXPECT_TRUE(other.framesOf("walk").empty());
    EXPECT_EQ(templateSet.framesOf("walk").size(), 2u);
}

TEST_F(AnimationSetTest, EmptyOrMissingAnimationHasNoImage)
{
    AnimationSet set;
    EXPECT_EQ(set.currentImage(), nullptr);
    // The slot is never null, even with nothing to show, so callers can always read through it.
    ASSERT_NE(set.currentImageSlot(), nullptr);
    EXPECT_EQ(*set.currentImageSlot(), nullptr);
    // With no current animation, advance does nothing.
    set.advance();
    EXPECT_EQ(set.frameIndex(), 0u);

    set.addAnimation("idle");
    set.select("idle");
    EXPECT_EQ(set.currentName(), "idle");
    // An animation with no frames has nothing to step, so the index stays at 0.
    set.advance();
    EXPECT_EQ(set.frameIndex(), 0u);
    EXPECT_EQ(set.currentImage(), nullptr);
    ASSERT_NE(set.currentImageSlot(), nullptr);
    EXPECT_EQ(*set.currentImageSlot(), nullptr);
}

TEST_F(AnimationSetTest, SlotHoldsTheCurrentImage)
{
    AnimationSet set;
    addAnimation(set, "walk", {{"anim-a.png", 1}, {"anim-b.png", 1}});
    set.select("walk");
    // The slot follows the current image as frames change.
    EXPECT_EQ(*set.currentImageSlot(), a_);
    set.advance();
    EXPECT_EQ(*set.currentImageSlot(), b_);
}

TEST_F(AnimationSetTest, CopyOverTheCurrentAnimationStaysSafe)
{
    AnimationSet set;
    addAnimation(set, "walk", {{"anim-a.png", 1}, {"anim-b.png", 1}, {"anim-c.png", 1}});
    set.select("walk");
    set.advance();
    set.advance();
    ASSERT_EQ(set.currentImage(), c_);

    // Longer source: the current animation and frame index are kept.
    AnimationSet longer;
    addAnimation(longer, "walk", {{"anim-c.png", 1}, {"anim-b.png", 1}, {"anim-a.png", 1}});
    // The longer source still has an index 2, so the current name and index are kept and now show
    // that source's third image, a.
    set.copyFrom(longer);
    EXPECT_EQ(set.currentName(), "walk");
    EXPECT_EQ(set.frameIndex(), 2u);
    EXPECT_EQ(set.currentImage(), a_);

    // Shorter source: the index would point past the end, so playing restarts.
    AnimationSet shorter;
    addAnimation(shorter, "walk", {{"anim-b.png", 2}});
    // The shorter source has one frame, and index 2 would point past it, so playing restarts at
    // frame 0.
    set.copyFrom(shorter);
    EXPECT_EQ(set.currentName(), "walk");
    EXPECT_EQ(set.frameIndex(), 0u);
    EXPECT_EQ(set.currentImage(), b_);
    EXPECT_EQ(*set.currentImageSlot(), b_);
    // A single frame with a repeat of 2 loops onto itself, so every image is b.
    EXPECT_EQ(play(set, 2), (std::vector<SDL_Surface*>{b_, b_, b_}));

    // Emptied by a new animation of the same name: no image, nothing to advance.
    set.addAnimation("walk");
    EXPECT_EQ(set.currentImage(), nullptr);
    // The current animation is now empty, so advance must leave the index at 0.
    set.advance();
    EXPECT_EQ(set.frameIndex(), 0u);
}

TEST_F(AnimationSetTest, CopyReplacesSameNamesAndKeepsOthers)
{
    AnimationSet set;
    addAnimation(set, "walk", {{"anim-a.png", 1}});
    addAnimation(set, "own", {{"anim-c.png", 4}});
    AnimationSet source;
    addAnimation(source, "walk", {{"anim-b.png", 5}, {"anim-c.png", 6}});
    addAnimation(source, "dying", {{"anim-a.png", 7}});
    set.copyFrom(source);
    // "dying" is added, "own" is kept, and "walk" is replaced; all three are listed in name order.
    EXPECT_EQ(set.names(), (std::vector<std::string>{"dying", "own", "walk"}));
    std::vector<AnimationFrame> walk = set.framesOf("walk");
    ASSERT_EQ(walk.size(), 2u);
    EXPECT_EQ(walk[0].image, b_);
    // "walk" is taken whole from the source, not merged with the set's earlier single frame.
    EXPECT_EQ(walk[1].repeat, 6);
    EXPECT_EQ(set.framesOf("own").size(), 1u);

    // Copying a set onto itself leaves its frames as they were.
    set.copyFrom(set);
    walk = set.framesOf("walk");
    ASSERT_EQ(walk.size(), 2u);
    EXPECT_EQ(walk[0].image, b_);
    EXPECT_EQ(walk[1].image, c_);
}

TEST_F(AnimationSetTest, FramesOfGivesCopies)
{
    AnimationSet set;
    addAnimation(set, "walk", {{"anim-a.png", 3}});
    std::vector<AnimationFrame> frames = set.framesOf("walk");
    ASSERT_EQ(frames.size(), 1u);
    // Edits to the returned vector must not reach the set.
    frames[0].repeat = 99;
    frames[0].image = b_;
    EXPECT_EQ(set.framesOf("walk")[0].repeat, 3);
    EXPECT_EQ(set.framesOf("walk")[0].image, a_);
    // An unknown name gives an empty vector.
    EXPECT_TRUE(set.framesOf("none").empty());
}

TEST_F(AnimationSetTest, WritesItselfAsXml)
{
    AnimationSet set;
    addAnimation(set, "walk", {{"anim-a.png", 3}, {"anim-b.png", 1}});
    addAnimation(set, "idle", {{"anim-c.png", 2}});
    set.addAnimation("empty");
    // Animations come out in name order. An empty one still gets its opening and closing tags,
    // each frame's repeat is a quoted attribute, and the image name is the text.
    EXPECT_EQ(set.toXml(),
              "<animation name = \"empty\">\n"
              "</animation>\n"
              "<animation name = \"idle\">\n"
              "<frame repeat = \"2\">anim-c.png</frame>\n"
              "</animation>\n"
              "<animation name = \"walk\">\n"
              "<frame repeat = \"3\">anim-a.png</frame>\n"
              "<frame repeat = \"1\">anim-b.png</frame>\n"
              "</animation>\n");
    // A set with no animations writes nothing at all.
    EXPECT_EQ(AnimationSet().toXml(), "");
}

TEST_F(AnimationSetTest, XmlWithMarkupCharactersReadsBack)
{
    // A file name with markup characters, so its text must be escaped when written.
    scratch_.writeImage("data/images/anim-<&>.png", 1, 1, 0xffffffff);
    AnimationSet set;
    testing::internal::CaptureStderr();
    // addFrame loads the new image, and its message is discarded.
    addAnimation(set, "say \"hi\"", {{"anim-<&>.png", 4}});
    testing::internal::GetCapturedStderr();
    // Wrapped in a game element because the reader below opens the file with "game" as the root
    // name.
    scratch_.write("saved.xml", "<game>\n" + set.toXml() + "</game>\n");

    XmlReader reader;
    ASSERT_TRUE(reader.open("saved.xml", "game"));
    ASSERT_TRUE(reader.find("animation"));
    // The quotes in the name and the <&> in the image name must come back unchanged after writing
    // and reading.
    EXPECT_EQ(reader.attribute("name"), "say \"hi\"");
    ASSERT_TRUE(reader.enter());
    ASSERT_TRUE(reader.find("frame"));
    EXPECT_EQ(reader.attribute("repeat"), "4");
    EXPECT_EQ(reader.text(), "anim-<&>.png");
}

}  // namespace
