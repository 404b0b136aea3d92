/*
 * Checks how an object placed from a template records and restores its starting state.
 * placeFromTemplate copies the template's name, boundary, property words and animations onto the
 * target. It then sets the given position and velocity and saves them as the start. resetToStart
 * puts back that position, that velocity and the saved words, but leaves the current animation and
 * the class word alone. A moving ground object also restarts its route on reset. Route points are
 * stored with their direction turned into radians, and they can be reported in one batch.
 */
#include "objects/BaseObject.h"
#include "objects/MovingGroundObject.h"
#include "objects/ObjectPlacement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A template with the words a level's data gives an object.
void makeTemplate(BaseObject& source)
{
    source.setName("walker");
    source.setBoundary(0.0, 0.0, 30.0, 40.0);
    source.addProperty("solid");
    source.addProperty("heavy");
    // Added twice on purpose: the word list keeps duplicates and their order, and the tests below
    // expect both duplicates to survive placement, saving and reset.
    source.addProperty("solid");
    // "default" is the animation placement selects, and "dying" is the one die() switches to in
    // ResetKeepsTheAnimationAndClass.
    source.animations().addAnimation("default");
    source.animations().addAnimation("dying");
}

TEST(Placement, CopiesPositionsAndSavesTheStart)
{
    BaseObject source;
    makeTemplate(source);
    // Class word and position are set on the template only to show that placement ignores them.
    source.setClassName("EnemyGroundObject");
    source.setPosition(1.0, 2.0);
    BaseObject object;
    // The four numbers are x, y, vx and vy: (64, 128) and (-1.5, 0). Each must come back from both
    // the current getters and the start getters.
    placeFromTemplate(object, source, 64.0, 128.0, -1.5, 0.0);
    EXPECT_EQ(object.name(), "walker");
    // The class word and the template's own position are not taken over.
    EXPECT_EQ(object.className(), "");
    EXPECT_EQ(object.x(), 64.0);
    EXPECT_EQ(object.y(), 128.0);
    EXPECT_EQ(object.vx(), -1.5);
    EXPECT_EQ(object.startX(), 64.0);
    EXPECT_EQ(object.startY(), 128.0);
    EXPECT_EQ(object.startVx(), -1.5);
    EXPECT_EQ(object.startVy(), 0.0);
    // x1 and y1 keep the template's 30 and 40 although the object sits at (64, 128), so placement
    // does not shift the boundary by the position.
    EXPECT_EQ(object.x1(), 30.0);
    EXPECT_EQ(object.y1(), 40.0);
    EXPECT_EQ(object.startProperties(), (PropertyList{"solid", "heavy", "solid"}));
    // Placement selects "default" from the copied animations.
    EXPECT_EQ(object.animations().currentName(), "default");
}

TEST(Placement, TemplateWithoutDefaultWarns)
{
    BaseObject source;
    source.setName("plain");
    BaseObject object;
    // Captured because a template without a "default" animation makes placement print a warning.
    testing::internal::CaptureStderr();
    placeFromTemplate(object, source, 0.0, 0.0, 0.0, 0.0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Warning: animation default not found\n"), std::string::npos) << err;
    // Nothing could be selected, so the current name stays empty.
    EXPECT_EQ(object.animations().currentName(), "");
}

TEST(StartState, ResetRestoresThePlacedWordsAfterAnyMark)
{
    // "dying" is reached through die() and the others are added as plain words; reset must undo
    // each of them the same way.
    const char* marks[] = {"dying", "dead", "invulnerable", "Finished level"};
    for (const char* mark : marks) {
        SCOPED_TRACE(mark);
        BaseObject source;
        makeTemplate(source);
        BaseObject object;
        placeFromTemplate(object, source, 10.0, 20.0, 1.0, 2.0);
        if (std::string(mark) == "dying")
            object.die();
        else
            object.addProperty(mark);
        // Removes a word from the middle, so reset must put "heavy" back in its place between the
        // two "solid" entries.
        object.removeProperty("heavy");
        object.setPosition(300.0, 400.0);
        object.setVelocity(-5.0, 9.0);
        // Position, velocity and words all changed above; only the values saved by placement may
        // remain.
        object.resetToStart();
        EXPECT_EQ(object.properties(), (PropertyList{"solid", "heavy", "solid"}));
        EXPECT_EQ(object.x(), 10.0);
        EXPECT_EQ(object.y(), 20.0);
        EXPECT_EQ(object.vx(), 1.0);
        EXPECT_EQ(object.vy(), 2.0);
    }
}

TEST(StartState, ResetKeepsTheAnimationAndClass)
{
    BaseObject source;
    makeTemplate(source);
    BaseObject object;
    // Set before placement. Placement does not overwrite the target's own class word, and reset
    // does not clear it either.
    object.setClassName("FallingBlock");
    placeFromTemplate(object, source, 0.0, 0.0, 0.0, 0.0);
    object.die();
    object.resetToStart();
    // die() selected "dying", and reset leaves the current animation as it is.
    EXPECT_EQ(object.animations().currentName(), "dying");
    EXPECT_EQ(object.className(), "FallingBlock");
}

TEST(StartState, SaveStartAppendsToTheSavedWords)
{
    BaseObject object;
    object.addProperty("solid");
    // The first save stores [solid]. The second save appends the current [solid, heavy] instead of
    // replacing, which gives [solid, solid, heavy].
    object.saveStart();
    object.addProperty("heavy");
    object.saveStart();
    EXPECT_EQ(object.startProperties(), (PropertyList{"solid", "solid", "heavy"}));
    // Reset copies the appended list back as it stands, duplicate included.
    object.resetToStart();
    EXPECT_EQ(object.properties(), (PropertyList{"solid", "solid", "heavy"}));
}

// Gives a test the route position that route stepping would leave.
class SteppedGroundObject : public MovingGroundObject {
public:
    // Writes the protected counters directly, as if stepping had reached route point index with
    // ticks left; resetToStart must zero both.
    void setRouteState(int32_t index, int32_t ticks)
    {
        routeIndex_ = index;
        ticksLeft_ = ticks;
    }
};

TEST(StartState, MovingObjectStartsItsRouteOver)
{
    BaseObject source;
    makeTemplate(source);
    SteppedGroundObject object;
    // Adding route points prints a line each; the output is swallowed here.
    testing::internal::CaptureStderr();
    object.addRoutePoint(2.0, 0.0, 10);
    object.addRoutePoint(2.0, 180.0, 10);
    testing::internal::GetCapturedStderr();
    // Placed after the route exists, so the route itself must survive both placement and reset.
    placeFromTemplate(object, source, 5.0, 6.0, 0.0, 0.0);
    object.setRouteState(1, 7);
    object.addProperty("dead");
    object.setPosition(50.0, 60.0);
    object.resetToStart();
    // The route restarts at its first point with no ticks pending, whatever stepping had reached.
    EXPECT_EQ(object.routeIndex(), 0);
    EXPECT_EQ(object.ticksLeft(), 0);
    EXPECT_EQ(object.x(), 5.0);
    EXPECT_EQ(object.y(), 6.0);
    EXPECT_EQ(object.properties(), (PropertyList{"solid", "heavy", "solid"}));
    // Reset rewinds the route but keeps both of its points.
    EXPECT_EQ(object.route().size(), 2u);
}

TEST(MovingObject, ARouteReportedAtOnceWritesALinePerPoint)
{
    // Around the size of one write, where a batch could lose or repeat lines.
    for (size_t count : {0, 1, 2, 63, 64, 65, 129}) {
        SCOPED_TRACE(count);
        MovingGroundObject object;
        testing::internal::CaptureStderr();
        // reserveRoute and appendRoutePoint print nothing; the lines come from the single
        // reportRoutePoints call below.
        object.reserveRoute(count);
        for (size_t i = 0; i < count; ++i)
            object.appendRoutePoint(1.0, 90.0, static_cast<int32_t>(i));
        std::string quiet = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        // Writes one "Added route coord" line per point in one call. The counts are chosen around
        // where a batched write could lose or repeat lines.
        MovingObject::reportRoutePoints(count);
        std::string lines = testing::internal::GetCapturedStderr();
        EXPECT_EQ(quiet, "");
        std::string expected;
        for (size_t i = 0; i < count; ++i)
            expected += "Added route coord\n";
        EXPECT_EQ(lines, expected);
        ASSERT_EQ(object.route().size(), count);
        if (count > 0) {
            // Ticks were the loop index, so the last point holds count - 1; for a count of 65 that
            // is 64.
            EXPECT_EQ(object.route().back().ticks, static_cast<int32_t>(count - 1));
            // appendRoutePoint converts the direction just as addRoutePoint does: 90 times the
            // same factor.
            EXPECT_EQ(object.route().back().direction, 90.0 * 0.017453292519943295);
        }
    }
}

TEST(MovingObject, RoutePointsAreStoredInRadians)
{
    MovingGroundObject object;
    testing::internal::CaptureStderr();
    object.addRoutePoint(2.5, 90.0, 10);
    // A negative direction keeps its sign after conversion, and zero ticks are stored unchanged.
    object.addRoutePoint(1.0, -45.0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Added route coord\nAdded route coord\n");
    ASSERT_EQ(object.route().size(), 2u);
    EXPECT_EQ(object.route()[0].direction, 90.0 * 0.017453292519943295);
    EXPECT_EQ(object.route()[0].speed, 2.5);
    EXPECT_EQ(object.route()[0].ticks, 10);
    EXPECT_EQ(object.route()[1].direction, -45.0 * 0.017453292519943295);
    EXPECT_EQ(object.route()[1].ticks, 0);
    // Adding points does not move the route position, so a new object starts at index 0 with 0
    // ticks left.
    EXPECT_EQ(object.routeIndex(), 0);
    EXPECT_EQ(object.ticksLeft(), 0);
}

}  // namespace
