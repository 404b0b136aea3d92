/*
 * Checks how the HUD pieces draw onto the test screen. A HUD object draws at the screen
 * coordinates it is given. A power bar is cut to its fraction of the image width, and it has a
 * fixed place when drawn as HUD. The tests also cover how the bar takes a template, and that
 * drawing the HUD empties the queued texts.
 */
#include "level/HUDObject.h"
#include "level/PowerBar.h"
#include "text/Fonts.h"

#include "support/DrawingTest.h"

#include <gtest/gtest.h>

namespace {

class HudDraw : public DrawingTest {};

TEST_F(HudDraw, HudObjectDrawsAtScreenPixels)
{
    HUDObject hud;
    // Position 300,300 and scale 4 are set on purpose. The expected 8 by 4 rectangle at 30,40
    // shows that draw uses only the coordinates passed to it and ignores both.
    show(hud, 8, 4);
    hud.setPosition(300.0, 300.0);
    BaseObject::setScale(4.0);
    hud.draw(*screen_, 30, 40);
    expectRectangle(30, 40, 8, 4);
}

TEST_F(HudDraw, HudObjectWithoutImageDrawsNothingQuietly)
{
    // Neither piece has an image, and the bar is full. Both must draw nothing and write nothing to
    // the error stream.
    HUDObject hud;
    PowerBar bar;
    bar.setFraction(1.0);
    testing::internal::CaptureStderr();
    hud.draw(*screen_, 0, 0);
    bar.draw(*screen_, 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(drawn(0, 0));
}

TEST_F(HudDraw, PowerBarShowsItsShareOfTheWidth)
{
    struct Case {
        double fraction;
        int width;
    };
    // The drawn width is the fraction times the 100-pixel image, cut down and held between 0 and
    // 100. So 0.999 gives 99, not 100; 2.0 and 700.0 give 100; -0.5 gives 0.
    const Case cases[] = {{0.5, 50}, {0.999, 99}, {0.0, 0}, {2.0, 100}, {1.0, 100},
                          {-0.5, 0}, {700.0, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        // Clears the screen so a bar drawn by an earlier case cannot pass this case's pixel
        // checks.
        SDL_FillRect(screen_->surface(), nullptr, 0);
        PowerBar bar;
        show(bar, 100, 5);
        bar.setFraction(c.fraction);
        // The getter returns the fraction as it was set, even outside 0 to 1; only the drawing
        // clamps it.
        EXPECT_EQ(bar.fraction(), c.fraction);
        bar.draw(*screen_, 20, 30);
        if (c.width == 0) {
            EXPECT_FALSE(drawn(20, 30));
            EXPECT_FALSE(drawn(21, 32));
        } else {
            expectRectangle(20, 30, c.width, 5);
        }
    }
}

TEST_F(HudDraw, PowerBarTakesItsTemplate)
{
    BaseObject source;
    source.setName("manabar");
    show(source, 10, 2);
    source.animations().addAnimation("empty");
    source.animations().select("empty");
    PowerBar bar;
    // A null template is refused and leaves the name empty.
    EXPECT_FALSE(bar.setTemplate(nullptr));
    EXPECT_EQ(bar.name(), "");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(bar.setTemplate(&source));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(bar.name(), "manabar");
    // Taking the template selects the default animation, although the source had another selected,
    // and starts the bar empty.
    EXPECT_EQ(bar.animations().currentName(), "default");
    EXPECT_EQ(bar.fraction(), 0.0);
}

TEST_F(HudDraw, HudDrawsTheBarAtItsPlace)
{
    PowerBar bar;
    show(bar, 40, 6);
    bar.setFraction(0.25);
    bar.drawHud(*screen_);
    // A quarter of the 40-pixel image gives a 10 by 6 rectangle at the bar's fixed HUD place,
    // 70,10.
    expectRectangle(PowerBar::hudX, PowerBar::hudY, 10, 6);
    EXPECT_EQ(PowerBar::hudX, 70);
    EXPECT_EQ(PowerBar::hudY, 10);
}

TEST_F(HudDraw, HudEmptiesTheTextQueue)
{
    PowerBar bar;
    queueText("white", "mana", 10.0, 10.0);
    ASSERT_FALSE(queuedTexts().empty());
    testing::internal::CaptureStderr();
    // The bar has no image here, yet drawing the HUD still empties the text queue.
    bar.drawHud(*screen_);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(queuedTexts().empty());
}

}  // namespace
