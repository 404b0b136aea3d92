/*
 * Draws objects onto the DrawingTest screen and checks where the rectangle set up by show() lands.
 * A plain object is drawn at its whole-unit position minus the camera, divided by the shared
 * scale. A rune is drawn moved back by half its box, and a dying MagicObject is still drawn.
 */
#include "objects/BaseObject.h"
#include "objects/MagicObject.h"
#include "objects/RuneObject.h"

#include "core/platform/Screen.h"
#include "support/DrawingTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ObjectDraw : public DrawingTest {};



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
        // Clears the screen so that only this case's rectangle is found.
        SDL_FillRect(screen_->surface(), nullptr, 0);
        BaseObject object;
        show(object, 4, 3);
        object.setPosition(c.x, c.y);
        // setScale is static and shared by all objects; the offset is divided by it, so 2.0 halves
        // it and 0.5 doubles it.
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
    // An object with no image writes exactly "bad image" and a newline to stderr.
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
        // The half box is taken in whole units, e.g. 5 / 2 = 2 and 7 / 2 = 3 give (100 - 2, 50 -
        // 3) = (98, 47).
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
    // Scale 2 divides the offset that is left after the camera and the half box are taken off.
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

}  // namespace
