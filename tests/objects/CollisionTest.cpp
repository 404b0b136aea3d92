#include "objects/BaseObject.h"
#include "objects/Contact.h"
#include "objects/MovingFlyingObject.h"
#include "objects/MovingGroundObject.h"
#include "objects/Overlap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

void place(BaseObject& object, double x, double y, double x0, double y0, double x1, double y1)
{
    object.setPosition(x, y);
    object.setBoundary(x0, y0, x1, y1);
}

// The box test: touching edges overlap, any gap does not; the side codes come
// from the centres, level centres putting the partner right of or below the
// prober, and the partner's record always carries the complement.
TEST(Overlap, TouchingCollidesGapsDoNotAndSidesAreComplements)
{
    struct Case {
        const char* what;
        double bx, by, bx0, by0, bx1, by1;  // b's position and box; a is 0..10 square at 0,0
        Axis axis;
        bool overlaps;
        uint8_t aSees;  // the side of b as a's contact records it
    };
    const Case cases[] = {
        {"right edges touch", 10.0, 0.0, 0, 0, 10, 10, Axis::Horizontal, true, sideRight},
        {"gap on the right", 10.000001, 0.0, 0, 0, 10, 10, Axis::Horizontal, false, 0},
        {"left edges touch", -10.0, 0.0, 0, 0, 10, 10, Axis::Horizontal, true, sideLeft},
        {"gap on the left", -10.5, 0.0, 0, 0, 10, 10, Axis::Horizontal, false, 0},
        {"bottom edges touch", 0.0, 10.0, 0, 0, 10, 10, Axis::Vertical, true, sideBelow},
        {"top edges touch", 0.0, -10.0, 0, 0, 10, 10, Axis::Vertical, true, sideAbove},
        {"gap below", 0.0, 10.25, 0, 0, 10, 10, Axis::Vertical, false, 0},
        {"corners touch", 10.0, 10.0, 0, 0, 10, 10, Axis::Vertical, true, sideBelow},
        {"same place, horizontal", 0.0, 0.0, 0, 0, 10, 10, Axis::Horizontal, true, sideRight},
        {"same place, vertical", 0.0, 0.0, 0, 0, 10, 10, Axis::Vertical, true, sideBelow},
        // b 4 wide at x 3: centres level at 5, so b counts as right.
        {"narrow, centres level", 3.0, 0.0, 0, 0, 4, 10, Axis::Horizontal, true, sideRight},
        {"narrow, centre left", 2.9, 0.0, 0, 0, 4, 10, Axis::Horizontal, true, sideLeft},
        // The box starts at the boundary: b's box -5..5 about 15 is 10..20.
        {"offset box touches", 15.0, 0.0, -5, 0, 5, 10, Axis::Horizontal, true, sideRight},
        {"offset box apart", 15.5, 0.0, -5, 0, 5, 10, Axis::Horizontal, false, 0},
        {"inside vertically, b higher", 2.0, -1.0, 0, 0, 2, 2, Axis::Vertical, true, sideAbove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BaseObject a;
        BaseObject b;
        place(a, 0.0, 0.0, 0, 0, 10, 10);
        place(b, c.bx, c.by, c.bx0, c.by0, c.bx1, c.by1);
        ASSERT_EQ(testOverlap(a, b, c.axis), c.overlaps);
        if (!c.overlaps) {
            EXPECT_TRUE(a.contacts().empty());
            EXPECT_TRUE(b.contacts().empty());
            continue;
        }
        ASSERT_EQ(a.contacts().size(), 1u);
        ASSERT_EQ(b.contacts().size(), 1u);
        const Contact& mine = a.contacts()[0];
        const Contact& theirs = b.contacts()[0];
        EXPECT_EQ(mine.side, c.aSees);
        EXPECT_EQ(theirs.side, static_cast<uint8_t>(~c.aSees));
        EXPECT_EQ(mine.probed, 1);
        EXPECT_EQ(theirs.probed, 0);
        EXPECT_EQ(mine.partner, &b);
        EXPECT_EQ(theirs.partner, &a);
    }
}

TEST(Overlap, ComplementsOfTheFourSides)
{
    EXPECT_EQ(complementSide(sideAbove), sideBelow);
    EXPECT_EQ(complementSide(sideBelow), sideAbove);
    EXPECT_EQ(complementSide(sideLeft), sideRight);
    EXPECT_EQ(complementSide(sideRight), sideLeft);
}

TEST(Overlap, ContactsRecordPositionAndOneSubStepBack)
{
    BaseObject a;
    BaseObject b;
    place(a, 10.0, 20.0, 0, 0, 10, 10);
    a.setVelocity(3.0, -2.0);
    place(b, 19.0, 25.0, 0, 0, 10, 10);
    b.setVelocity(-1.0, 4.0);
    ASSERT_TRUE(testOverlap(a, b, Axis::Horizontal));
    const Contact& mine = a.contacts()[0];
    EXPECT_EQ(mine.x, 10.0);
    EXPECT_EQ(mine.y, 20.0);
    EXPECT_EQ(mine.backX, 10.0 - 0.1 * 3.0);
    EXPECT_EQ(mine.backY, 20.0 - 0.1 * -2.0);
    const Contact& theirs = b.contacts()[0];
    EXPECT_EQ(theirs.x, 19.0);
    EXPECT_EQ(theirs.backX, 19.0 - 0.1 * -1.0);
    EXPECT_EQ(theirs.backY, 25.0 - 0.1 * 4.0);

    // At most one contact per partner: a second overlap leaves nothing new.
    ASSERT_TRUE(testOverlap(a, b, Axis::Vertical));
    EXPECT_EQ(a.contacts().size(), 1u);
    EXPECT_EQ(b.contacts().size(), 1u);
    EXPECT_EQ(a.contacts()[0].side, sideRight);
    a.clearContacts();
    EXPECT_TRUE(a.contacts().empty());
}

// A route object's velocity and route position after each of a run of frames.
struct RouteFrame {
    double vx, vy;
    int32_t routeIndex, ticksLeft;
};

std::vector<RouteFrame> runRoute(MovingGroundObject& mover, int frames)
{
    std::vector<RouteFrame> seen;
    for (int frame = 0; frame < frames; ++frame) {
        mover.update();
        seen.push_back({mover.vx(), mover.vy(), mover.routeIndex(), mover.ticksLeft()});
    }
    return seen;
}

TEST(Route, TenTwentyThirtyTicksRepeatEverySixtyFrames)
{
    MovingGroundObject mover;
    testing::internal::CaptureStderr();
    mover.addRoutePoint(1.0, 0.0, 10);
    mover.addRoutePoint(2.0, 90.0, 20);
    mover.addRoutePoint(3.0, 180.0, 30);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Added route coord\nAdded route coord\nAdded route coord\n");
    ASSERT_EQ(mover.route().size(), 3u);
    EXPECT_EQ(mover.route()[1].direction, 90.0 * 0.017453292519943295);

    std::vector<RouteFrame> seen = runRoute(mover, 180);
    for (int frame = 0; frame < 180; ++frame) {
        SCOPED_TRACE(frame);
        int within = frame % 60;
        // Point 0 is taken on frame 0 of each round, point 1 on frame 10, point 2 on 30.
        int taken = within < 10 ? 0 : within < 30 ? 1 : 2;
        int startOfPoint = taken == 0 ? 0 : taken == 1 ? 10 : 30;
        int ticks = taken == 0 ? 10 : taken == 1 ? 20 : 30;
        EXPECT_EQ(seen[frame].routeIndex, (taken + 1) % 3);
        EXPECT_EQ(seen[frame].ticksLeft, ticks - 1 - (within - startOfPoint));
        double speed = taken + 1.0;
        double direction = (taken * 90.0) * 0.017453292519943295;
        EXPECT_EQ(seen[frame].vx, speed * std::cos(direction));
        EXPECT_EQ(seen[frame].vy, speed * std::sin(direction));
    }
}

TEST(Route, SetsTheVelocityOnlyWhenAPointIsTaken)
{
    MovingGroundObject mover;
    testing::internal::CaptureStderr();
    mover.addRoutePoint(2.0, 0.0, 3);
    testing::internal::GetCapturedStderr();
    mover.update();
    EXPECT_EQ(mover.vx(), 2.0);
    // Gravity and collisions act freely in between.
    mover.setVelocity(-5.0, 7.0);
    mover.update();
    mover.update();
    EXPECT_EQ(mover.vx(), -5.0);
    EXPECT_EQ(mover.vy(), 7.0);
    mover.update();  // the point again, 3 frames after it was first taken
    EXPECT_EQ(mover.vx(), 2.0);
    EXPECT_EQ(mover.vy(), 0.0);
}

TEST(Route, AnEmptyRouteLeavesTheVelocityAlone)
{
    MovingGroundObject mover;
    mover.setVelocity(1.5, -2.0);
    for (int i = 0; i < 5; ++i)
        mover.update();
    EXPECT_EQ(mover.vx(), 1.5);
    EXPECT_EQ(mover.vy(), -2.0);
    EXPECT_EQ(mover.ticksLeft(), 0);
}

// A point of 0 or fewer ticks is never left; its count is held at the limit
// of a 32-bit integer instead of overflowing.
TEST(Route, PointsWithoutTicksStopTheRouteAndTheCountHolds)
{
    struct Case {
        int32_t ticks;
        int32_t firstLeft;
    };
    const Case cases[] = {
        {0, -1},
        {-7, -8},
        {std::numeric_limits<int32_t>::min() + 1, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        MovingGroundObject mover;
        testing::internal::CaptureStderr();
        mover.addRoutePoint(1.0, 0.0, 2);
        mover.addRoutePoint(4.0, 0.0, c.ticks);
        mover.addRoutePoint(9.0, 0.0, 2);
        testing::internal::GetCapturedStderr();
        mover.update();
        mover.update();
        mover.update();  // takes the point without ticks
        EXPECT_EQ(mover.vx(), 4.0);
        EXPECT_EQ(mover.ticksLeft(), c.firstLeft);
        mover.setVelocity(0.5, 0.0);
        for (int i = 0; i < 100; ++i)
            mover.update();
        EXPECT_EQ(mover.vx(), 0.5);
        EXPECT_EQ(mover.routeIndex(), 2);
        EXPECT_LE(mover.ticksLeft(), c.firstLeft);
        EXPECT_LT(mover.ticksLeft(), 0);

        // A restart takes the route from its first point again.
        mover.resetToStart();
        EXPECT_EQ(mover.routeIndex(), 0);
        EXPECT_EQ(mover.ticksLeft(), 0);
        mover.update();
        EXPECT_EQ(mover.vx(), 1.0);
    }
}

// One sub-step of a moving object with a single contact, as the probe would
// leave it: the prober's record at its trial position, the partner's at its place.
struct MoveCase {
    const char* what;
    double vx, vy;
    uint8_t side;
    uint8_t probed;
    bool selfUnstoppable;
    bool partnerSolid;
    bool partnerStoppable;
    double afterVx, afterVy;  // velocity after the move
    double afterX, afterY;    // position after the move
    int32_t above, below, left, right;
};

template <class Mover>
void runMoveCases(const std::vector<MoveCase>& cases)
{
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        Mover mover;
        mover.addProperty("solid");
        if (c.selfUnstoppable)
            mover.addProperty("unstoppable");
        place(mover, 50.0, 40.0, 0, 0, 10, 10);
        mover.setVelocity(c.vx, c.vy);
        BaseObject partner;
        if (c.partnerSolid)
            partner.addProperty("solid");
        if (c.partnerStoppable)
            partner.addProperty("stoppable");
        if (c.probed == 1) {
            bool horizontal = c.side == sideLeft || c.side == sideRight;
            double trialX = 50.0 + (horizontal ? 0.1 * c.vx : 0.0);
            double trialY = 40.0 + (horizontal ? 0.0 : 0.1 * c.vy);
            mover.addContact(trialX, trialY, c.side, 1, &partner);
        } else {
            // Found by the partner's probe: the mover was at 49, 39 back then.
            mover.addContact(49.0, 39.0, c.side, 0, &partner);
        }
        mover.move();
        EXPECT_TRUE(mover.contacts().empty());
        EXPECT_EQ(mover.vx(), c.afterVx);
        EXPECT_EQ(mover.vy(), c.afterVy);
        EXPECT_DOUBLE_EQ(mover.x(), c.afterX);
        EXPECT_DOUBLE_EQ(mover.y(), c.afterY);
        EXPECT_EQ(mover.touchedAbove(), c.above);
        EXPECT_EQ(mover.touchedBelow(), c.below);
        EXPECT_EQ(mover.touchedLeft(), c.left);
        EXPECT_EQ(mover.touchedRight(), c.right);
    }
}

TEST(GroundMover, LandsBumpsAndTurnsBackAtWalls)
{
    // The mover stands at 50, 40; a snap puts it back there (or, for the
    // partner's record, where the partner's probe found it).
    runMoveCases<MovingGroundObject>({
        {"wall on the right", 2.0, 0.0, sideRight, 1, false, true, false, -2.0, 0.0, 50, 40, 0, 0, 0, 1},
        {"wall on the left", -2.0, 0.0, sideLeft, 1, false, true, false, 2.0, 0.0, 50, 40, 0, 0, 1, 0},
        // Moving away from the partner snaps nothing and keeps going.
        {"moving away", -2.0, 0.0, sideRight, 1, false, true, false, -2.0, 0.0, 49.8, 40, 0, 0, 0, 1},
        {"lands", 0.0, 3.0, sideBelow, 1, false, true, false, 0.0, 0.0, 50, 40, 0, 1, 0, 0},
        {"bumps its head", 0.0, -3.0, sideAbove, 1, false, true, false, 0.0, 0.0, 50, 40, 1, 0, 0, 0},
        // Unstoppable against stoppable: stopped for this sub-step, keeps pushing.
        {"pushes", 2.0, 0.0, sideRight, 1, true, true, true, 2.0, 0.0, 50, 40, 0, 0, 0, 1},
        {"unstoppable turns at a plain wall", 2.0, 0.0, sideRight, 1, true, true, false, -2.0,
         0.0, 50, 40, 0, 0, 0, 1},
        {"plain mover turns at a stoppable", 2.0, 0.0, sideRight, 1, false, true, true, -2.0, 0.0,
         50, 40, 0, 0, 0, 1},
        {"partner not solid", 2.0, 0.0, sideRight, 1, false, false, false, 2.0, 0.0, 50.2, 40, 0,
         0, 0, 0},
        {"found by the partner", 2.0, 0.0, sideRight, 0, false, true, false, -2.0, 0.0, 49, 40, 0,
         0, 0, 1},
        {"found by the partner, below", 0.0, 2.0, sideBelow, 0, false, true, false, 0.0, 0.0, 50,
         39, 0, 1, 0, 0},
    });
}

TEST(FlyingMover, BouncesOffFloorsAndCeilings)
{
    runMoveCases<MovingFlyingObject>({
        {"floor", 1.0, 3.0, sideBelow, 1, false, true, false, 1.0, -3.0, 50.1, 40, 0, 1, 0, 0},
        {"ceiling", 0.0, -3.0, sideAbove, 1, false, true, false, 0.0, 3.0, 50, 40, 1, 0, 0, 0},
        {"wall", 2.0, 0.0, sideRight, 1, false, true, false, -2.0, 0.0, 50, 40, 0, 0, 0, 1},
        {"pushes through a stoppable floor", 0.0, 3.0, sideBelow, 1, true, true, true, 0.0, 3.0,
         50, 40, 0, 1, 0, 0},
        {"rising away from the floor", 0.0, -3.0, sideBelow, 1, false, true, false, 0.0, -3.0, 50,
         39.7, 0, 1, 0, 0},
    });
}

TEST(GroundMover, AMoverThatIsNotSolidAnswersNothing)
{
    MovingGroundObject mover;
    BaseObject wall;
    wall.addProperty("solid");
    mover.setVelocity(2.0, 0.0);
    mover.addContact(0.2, 0.0, sideRight, 1, &wall);
    mover.move();
    EXPECT_EQ(mover.vx(), 2.0);
    EXPECT_DOUBLE_EQ(mover.x(), 0.2);
    EXPECT_EQ(mover.touchedRight(), 0);
}

TEST(GroundMover, TouchedFlagsStayUntilTheOwnerClearsThem)
{
    MovingGroundObject mover;
    mover.addProperty("solid");
    BaseObject floor;
    floor.addProperty("solid");
    mover.setVelocity(0.0, 1.0);
    mover.addContact(0.0, 0.1, sideBelow, 1, &floor);
    mover.move();
    mover.move();
    EXPECT_EQ(mover.touchedBelow(), 1);
}

TEST(BaseMove, CoversTheWholeVelocityAndCollidesByTheContact)
{
    BaseObject object;
    object.setPosition(1.0, 2.0);
    object.setVelocity(3.0, -4.0);
    object.move();
    EXPECT_EQ(object.x(), 4.0);
    EXPECT_EQ(object.y(), -2.0);

    BaseObject partner;
    object.addContact(10.0, 20.0, sideBelow, 1, &partner);
    object.collide(object.contacts()[0]);
    EXPECT_EQ(object.y(), 20.0 - 0.1 * -4.0);
    EXPECT_EQ(object.vy(), 0.0);
    EXPECT_EQ(object.vx(), 3.0);
    object.clearContacts();
    object.addContact(10.0, 20.0, sideLeft, 1, &partner);
    object.collide(object.contacts()[0]);
    EXPECT_EQ(object.x(), 10.0 - 0.1 * 3.0);
    EXPECT_EQ(object.vx(), 0.0);
}

}  // namespace
