#include "objects/BaseObject.h"
#include "level/HUDObject.h"
#include "objects/MagicObject.h"
#include "level/PowerBar.h"
#include "objects/RuneObject.h"

#include "core/Screen.h"
#include "support/TestSupport.h"
#include "text/Fonts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Draws into a real screen surface; images are solid white so that every drawn
// pixel differs from the black background.
class ObjectDraw : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        screen_ = new Screen;
        testing::internal::CaptureStderr();
        bool ready = screen_->init();
        std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(ready) << err;
    }

    static void TearDownTestSuite()
    {
        delete screen_;
        screen_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(screen_->surface(), nullptr);
        SDL_FillRect(screen_->surface(), nullptr, 0);
        BaseObject::setScale(1.0);
    }

    void TearDown() override { BaseObject::setScale(1.0); }

    // Gives the object a "default" animation showing a white image of that size.
    void show(BaseObject& object, int width, int height)
    {
        std::string name = "objects-draw-" + std::to_string(width) + "x" +
                           std::to_string(height) + ".png";
        dir_.writeImage("data/images/" + name, width, height, 0xffffffff);
        object.animations().addAnimation("default");
        ASSERT_TRUE(object.animations().addFrame("default", name, 1));
        object.animations().select("default");
    }

    bool drawn(int x, int y) const { return pixelAt(screen_->surface(), x, y) != 0; }

    // True when exactly the rectangle (x, y, width, height) is drawn, checked
    // at its corners and just outside them.
    void expectRectangle(int x, int y, int width, int height) const
    {
        EXPECT_TRUE(drawn(x, y));
        EXPECT_TRUE(drawn(x + width - 1, y + height - 1));
        EXPECT_FALSE(drawn(x - 1, y));
        EXPECT_FALSE(drawn(x, y - 1));
        EXPECT_FALSE(drawn(x + width, y));
        EXPECT_FALSE(drawn(x, y + height));
    }

    static Screen* screen_;
    ScratchDir dir_;
};

Screen* ObjectDraw::screen_ = nullptr;

TEST_F(ObjectDraw, ObjectIsDrawnRelativeToTheCameraAndScaled)
{
    struct Case {
        double x, y;
        int cameraX, cameraY;
        double scale;
        int left, top;
    };
    const Case cases[] = {
        // ((100 - 36) * 0.5, (50 - 10) * 0.5)
        {100.9, 50.7, 36, 10, 2.0, 32, 20},
        // The position loses its fraction before it is scaled: (100 - 36) * 2.
        {100.9, 50.7, 36, 10, 0.5, 128, 80},
        {10.0, 20.0, 0, 0, 1.0, 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        SDL_FillRect(screen_->surface(), nullptr, 0);
        BaseObject object;
        show(object, 4, 3);
        object.setPosition(c.x, c.y);
        BaseObject::setScale(c.scale);
        object.draw(*screen_, c.cameraX, c.cameraY);
        expectRectangle(c.left, c.top, 4, 3);
    }
}

TEST_F(ObjectDraw, ObjectWithoutImageIsABadImage)
{
    BaseObject object;
    testing::internal::CaptureStderr();
    object.draw(*screen_, 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "bad image\n");
}

TEST_F(ObjectDraw, RuneIsCentredOnItsPosition)
{
    struct Case {
        double x0, y0, x1, y1;
        int left, top;
    };
    // Rune at (100, 50), camera (0, 0): the half box in whole units moves the image.
    const Case cases[] = {
        {0.0, 0.0, 20.0, 10.0, 90, 45},
        {-10.0, -4.0, 10.0, 4.0, 90, 46},
        {0.0, 0.0, 5.0, 7.0, 98, 47},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x1);
        SDL_FillRect(screen_->surface(), nullptr, 0);
        RuneObject rune;
        show(rune, 6, 6);
        rune.setBoundary(c.x0, c.y0, c.x1, c.y1);
        rune.setPosition(100.0, 50.0);
        rune.draw(*screen_, 0, 0);
        expectRectangle(c.left, c.top, 6, 6);
    }
}

TEST_F(ObjectDraw, RuneUsesCameraAndDisplayFactor)
{
    RuneObject rune;
    show(rune, 6, 6);
    rune.setBoundary(0.0, 0.0, 20.0, 20.0);
    rune.setPosition(110.0, 70.0);
    BaseObject::setScale(2.0);
    rune.draw(*screen_, 20, 10);
    // ((110 - 10 - 20) * 0.5, (70 - 10 - 10) * 0.5)
    expectRectangle(40, 25, 6, 6);
}

TEST_F(ObjectDraw, DyingMagicObjectStillDrawsItself)
{
    MagicObject object;
    show(object, 5, 5);
    object.setPosition(200.0, 100.0);
    object.addProperty("dying");
    object.draw(*screen_, 0, 0);
    expectRectangle(200, 100, 5, 5);
}

TEST_F(ObjectDraw, HudObjectDrawsAtScreenPixels)
{
    HUDObject hud;
    show(hud, 8, 4);
    hud.setPosition(300.0, 300.0);
    BaseObject::setScale(4.0);
    hud.draw(*screen_, 30, 40);
    expectRectangle(30, 40, 8, 4);
}

TEST_F(ObjectDraw, HudObjectWithoutImageDrawsNothingQuietly)
{
    HUDObject hud;
    PowerBar bar;
    bar.setFraction(1.0);
    testing::internal::CaptureStderr();
    hud.draw(*screen_, 0, 0);
    bar.draw(*screen_, 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(drawn(0, 0));
}

TEST_F(ObjectDraw, PowerBarShowsItsShareOfTheWidth)
{
    struct Case {
        double fraction;
        int width;
    };
    const Case cases[] = {{0.5, 50}, {0.999, 99}, {0.0, 0}, {2.0, 100}, {1.0, 100},
                          {-0.5, 0}, {700.0, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        SDL_FillRect(screen_->surface(), nullptr, 0);
        PowerBar bar;
        show(bar, 100, 5);
        bar.setFraction(c.fraction);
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

TEST_F(ObjectDraw, PowerBarTakesItsTemplate)
{
    BaseObject source;
    source.setName("manabar");
    show(source, 10, 2);
    source.animations().addAnimation("empty");
    source.animations().select("empty");
    PowerBar bar;
    EXPECT_FALSE(bar.setTemplate(nullptr));
    EXPECT_EQ(bar.name(), "");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(bar.setTemplate(&source));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(bar.name(), "manabar");
    EXPECT_EQ(bar.animations().currentName(), "default");
    EXPECT_EQ(bar.fraction(), 0.0);
}

TEST_F(ObjectDraw, HudDrawsTheBarAtItsPlace)
{
    PowerBar bar;
    show(bar, 40, 6);
    bar.setFraction(0.25);
    bar.drawHud(*screen_);
    expectRectangle(PowerBar::hudX, PowerBar::hudY, 10, 6);
    EXPECT_EQ(PowerBar::hudX, 70);
    EXPECT_EQ(PowerBar::hudY, 10);
}

TEST_F(ObjectDraw, HudEmptiesTheTextQueue)
{
    PowerBar bar;
    queueText("white", "mana", 10.0, 10.0);
    ASSERT_FALSE(queuedTexts().empty());
    testing::internal::CaptureStderr();
    bar.drawHud(*screen_);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(queuedTexts().empty());
}

}  // namespace
