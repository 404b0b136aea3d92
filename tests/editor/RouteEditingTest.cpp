#include "editor/RouteEditing.h"
#include "resources/TextNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// What the level file keeps of a point: its three values as they are written.
struct Saved {
    int32_t ticks;
    std::string speed;
    std::string degrees;
};

Saved saved(const RoutePoint& point)
{
    return {point.ticks, formatDecimal(point.speed), formatDecimal(MovingObject::degreesOf(point))};
}

TEST(RouteEditing, APointCoversTheWayInWholeFramesAtAboutTheWantedSpeed)
{
    struct Case {
        double dx, dy, speed;
        Saved expected;
    };
    const Case cases[] = {
        {96, 0, 1.0, {96, "1.000000", "0.000000"}},
        {0, 96, 1.5, {64, "1.500000", "90.000000"}},
        {-96, 0, 1.5, {64, "1.500000", "180.000000"}},
        // Straight back after points of other directions: never "-180".
        {-96, -1e-12, 1.5, {64, "1.500000", "180.000000"}},
        // 66.7 frames at 1.5: 67 frames a little slower.
        {0, -100, 1.5, {67, "1.492537", "-90.000000"}},
        {64, 64, 1.0, {91, "0.994612", "45.000000"}},
        // Never fewer than one frame, however fast.
        {1, 0, 16.0, {1, "1.000000", "0.000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        std::optional<RoutePoint> point = routeEditing::pointTo(c.dx, c.dy, c.speed);
        ASSERT_TRUE(point);
        Saved got = saved(*point);
        EXPECT_EQ(got.ticks, c.expected.ticks);
        EXPECT_EQ(got.speed, c.expected.speed);
        EXPECT_EQ(got.degrees, c.expected.degrees);
        // The values are those the file gives back, and they reach the target.
        EXPECT_EQ(point->speed, parseDecimal(got.speed));
        double reach = 1e-6 * point->ticks;
        EXPECT_NEAR(point->speed * std::cos(point->direction) * point->ticks, c.dx, reach);
        EXPECT_NEAR(point->speed * std::sin(point->direction) * point->ticks, c.dy, reach);
    }
    // Less than half a unit would be a point of no frames: none is made.
    EXPECT_FALSE(routeEditing::pointTo(0.3, -0.3, 1.0));
    EXPECT_FALSE(routeEditing::pointTo(0, 0, 1.0));
}

TEST(RouteEditing, TheSpeedKeysStepTheFramesOfTheSameWay)
{
    struct Case {
        double speed;
        int32_t ticks;
        int direction;
        int32_t expectedTicks;  // 0: refused
        std::string expectedSpeed;
    };
    const Case cases[] = {
        {1.0, 64, 1, 43, "1.488372"},
        {1.0, 64, -1, 85, "0.752941"},
        {1.488372, 43, 1, 32, "2.000000"},
        {16.0, 4, 1, 0, ""},     // as fast as the keys go
        {0.25, 256, -1, 0, ""},  // as slow
        {1.0, 1, 1, 0, ""},      // one frame is the least
        {0.0, 30, 1, 0, ""},     // a wait goes nowhere
        {1.0, 0, -1, 0, ""},     // a point that never ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " x " + std::to_string(c.ticks));
        RoutePoint point = MovingObject::routePoint(c.speed, 90.0, c.ticks);
        std::optional<RoutePoint> changed = routeEditing::withOtherSpeed(point, c.direction);
        if (c.expectedTicks == 0) {
            EXPECT_FALSE(changed);
            continue;
        }
        ASSERT_TRUE(changed);
        EXPECT_EQ(changed->ticks, c.expectedTicks);
        EXPECT_EQ(formatDecimal(changed->speed), c.expectedSpeed);
        EXPECT_EQ(changed->direction, point.direction);
    }
}

TEST(RouteEditing, ALapEndsWhereThePointsLeadUnlessOneNeverEnds)
{
    std::vector<RoutePoint> route{MovingObject::routePoint(1.0, 0.0, 96),
                                  MovingObject::routePoint(1.5, 90.0, 64)};
    double dx = 0.0;
    double dy = 0.0;
    ASSERT_TRUE(routeEditing::lapEnd(route, dx, dy));
    EXPECT_NEAR(dx, 96.0, 1e-9);
    EXPECT_NEAR(dy, 96.0, 1e-9);
    EXPECT_EQ(routeEditing::nextSpeed(route), 1.5);
    route.insert(route.begin(), MovingObject::routePoint(2.0, 0.0, 0));
    EXPECT_FALSE(routeEditing::lapEnd(route, dx, dy));
    EXPECT_EQ(routeEditing::nextSpeed({}), routeEditing::firstSpeed);
}

}  // namespace
