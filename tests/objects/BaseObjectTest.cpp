/*
 * Checks BaseObject one behaviour at a time: the defaults of a fresh object, the death hop started
 * by die, the repeated dead marks left by kill, moves that take the whole velocity, and how
 * collide stops the object on the contact's axis at its back position. It also checks that an
 * object holds one contact per partner, that probe shifts are undone, that a spawn request is
 * handed out once, and the static scale with its screen conversion. Scale is shared by every
 * object, so both tests that change it end by setting it back to 1.0.
 */
#include "objects/BaseObject.h"
#include "objects/Contact.h"
#include "objects/WholeNumbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

TEST(BaseObject, NewObjectIsEmptyAndAtRest)
{
    BaseObject object;
    EXPECT_TRUE(object.properties().empty());
    EXPECT_TRUE(object.startProperties().empty());
    EXPECT_TRUE(object.contacts().empty());
    EXPECT_EQ(object.x(), 0.0);
    EXPECT_EQ(object.vy(), 0.0);
    EXPECT_EQ(object.x1(), 0.0);
    EXPECT_EQ(object.className(), "");
    EXPECT_EQ(object.name(), "");
    EXPECT_FALSE(object.spawnPending());
}

// die swaps the solid word for dying, selects the dying animation and queues a pending velocity of
// (0, -10) for the hop.
TEST(BaseObject, DieStartsTheDeathHop)
{
    BaseObject object;
    object.addProperty("solid");
    object.animations().addAnimation("default");
    object.animations().addAnimation("dying");
    object.animations().select("default");
    object.setVelocity(3.0, 4.0);
    object.die();
    EXPECT_TRUE(object.hasProperty("dying"));
    EXPECT_FALSE(object.hasProperty("solid"));
    EXPECT_EQ(object.animations().currentName(), "dying");
    EXPECT_EQ(object.pendingVx(), 0.0);
    EXPECT_EQ(object.pendingVy(), -10.0);
    // The current velocity is left to the sub-step.
    EXPECT_EQ(object.vx(), 3.0);
}

// kill appends dead without looking for it first, so two calls leave the word twice; PropertyList
// compares in order, duplicates included.
TEST(BaseObject, KillMarksDead)
{
    BaseObject object;
    object.kill();
    object.kill();
    EXPECT_EQ(object.properties(), (PropertyList{"dead", "dead"}));
}

// move adds the whole velocity at once: (10, 20) + (2.5, -1) = (12.5, 19). addVelocity then sums
// (2.5, -1) + (0.5, 1) = (3, 0).
TEST(BaseObject, MoveTakesTheWholeVelocity)
{
    BaseObject object;
    object.setPosition(10.0, 20.0);
    object.setVelocity(2.5, -1.0);
    object.move();
    EXPECT_DOUBLE_EQ(object.x(), 12.5);
    EXPECT_DOUBLE_EQ(object.y(), 19.0);
    object.addVelocity(0.5, 1.0);
    EXPECT_DOUBLE_EQ(object.vx(), 3.0);
    EXPECT_DOUBLE_EQ(object.vy(), 0.0);
}

// The back position is the contact's recorded point less a tenth of the velocity held when
// addContact ran: (10 - 0.5, 20 - 0.7). A vertical side sets only y to it and zeroes vy, and a
// horizontal side does the same on x. The other coordinate therefore keeps the 100 or 200 set
// after the contact was recorded.
TEST(BaseObject, CollideStopsOnTheContactAxis)
{
    struct Case {
        uint8_t side;
        double x, y, vx, vy;
    };
    // Contact recorded at (10, 20) with velocity (5, 7): back position (9.5, 19.3).
    const Case cases[] = {
        {sideAbove, 100.0, 19.3, 5.0, 0.0},
        {sideBelow, 100.0, 19.3, 5.0, 0.0},
        {sideLeft, 9.5, 200.0, 0.0, 7.0},
        {sideRight, 9.5, 200.0, 0.0, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.side));
        BaseObject partner;
        BaseObject object;
        object.setVelocity(5.0, 7.0);
        object.addContact(10.0, 20.0, c.side, 1, &partner);
        object.setPosition(100.0, 200.0);
        object.collide(object.contacts().front());
        EXPECT_DOUBLE_EQ(object.x(), c.x);
        EXPECT_DOUBLE_EQ(object.y(), c.y);
        EXPECT_EQ(object.vx(), c.vx);
        EXPECT_EQ(object.vy(), c.vy);
    }
}

// The second contact with first is dropped, so the first record keeps its side, probe flag and
// point. Its back point is (4 - 0.1 * -2, 5 - 0.1 * 3) = (4.2, 4.7), and a new partner is appended
// after it.
TEST(BaseObject, ContactsHoldOnePerPartner)
{
    BaseObject first;
    BaseObject second;
    BaseObject object;
    object.setVelocity(-2.0, 3.0);
    object.addContact(4.0, 5.0, sideRight, 1, &first);
    object.addContact(6.0, 7.0, sideBelow, 0, &first);
    object.addContact(8.0, 9.0, sideLeft, 0, &second);
    ASSERT_EQ(object.contacts().size(), 2u);
    const Contact& held = object.contacts()[0];
    EXPECT_EQ(held.partner, &first);
    EXPECT_EQ(held.side, sideRight);
    EXPECT_EQ(held.probed, 1);
    EXPECT_DOUBLE_EQ(held.x, 4.0);
    EXPECT_DOUBLE_EQ(held.backX, 4.2);
    EXPECT_DOUBLE_EQ(held.backY, 4.7);
    EXPECT_EQ(object.contacts()[1].partner, &second);
    object.clearContacts();
    EXPECT_TRUE(object.contacts().empty());
}

TEST(BaseObject, PartnerSidesAreComplements)
{
    EXPECT_EQ(complementSide(sideAbove), sideBelow);
    EXPECT_EQ(complementSide(sideBelow), sideAbove);
    EXPECT_EQ(complementSide(sideLeft), sideRight);
    EXPECT_EQ(complementSide(sideRight), sideLeft);
}

// probeShift offsets from the current point, and restorePosition returns to the point
// rememberPosition saved, here (1, 2).
TEST(BaseObject, ProbeShiftsAndRestores)
{
    BaseObject object;
    object.setPosition(1.0, 2.0);
    object.rememberPosition();
    object.probeShift(0.5, -0.25);
    EXPECT_DOUBLE_EQ(object.x(), 1.5);
    EXPECT_DOUBLE_EQ(object.y(), 1.75);
    object.restorePosition();
    EXPECT_DOUBLE_EQ(object.x(), 1.0);
    EXPECT_DOUBLE_EQ(object.y(), 2.0);
}

// takeSpawnRequest clears the pending flag as it hands over the template name, position and
// velocity.
TEST(BaseObject, SpawnRequestIsHandedOutOnce)
{
    BaseObject thrower;
    thrower.requestSpawn("badfruit", 1.0, 2.0, 7.0, -10.0);
    ASSERT_TRUE(thrower.spawnPending());
    SpawnRequest request = thrower.takeSpawnRequest();
    EXPECT_FALSE(thrower.spawnPending());
    EXPECT_EQ(request.templateName, "badfruit");
    EXPECT_EQ(request.x, 1.0);
    EXPECT_EQ(request.y, 2.0);
    EXPECT_EQ(request.vx, 7.0);
    EXPECT_EQ(request.vy, -10.0);
}

// displayFactor is 1 / scale, so 2 gives 0.5, but a zero scale gives 0 rather than an infinite
// factor.
TEST(BaseObject, ScaleGivesItsReciprocalAsDisplayFactor)
{
    BaseObject::setScale(2.0);
    EXPECT_EQ(BaseObject::scale(), 2.0);
    EXPECT_EQ(BaseObject::displayFactor(), 0.5);
    BaseObject::setScale(0.0);
    EXPECT_EQ(BaseObject::displayFactor(), 0.0);
    BaseObject::setScale(1.0);
    EXPECT_EQ(BaseObject::displayFactor(), 1.0);
}

// The conversion to screen pixels as plain arithmetic writes it: whole world
// units held within int, less the camera, scaled, held again. toScreen must give
// exactly this, also on its whole-number path for one pixel a unit.
struct ScreenPlace : BaseObject {
    using BaseObject::toScreen;
    // Clamps the whole part to the int32 range before subtracting the camera in double. A world of
    // INT32_MAX with a camera of INT32_MIN thus gives 4294967295 at factor 1, which clampedInt32
    // then holds within int.
    static int written(double world, int camera)
    {
        double whole = std::clamp(wholePart(world), double(INT32_MIN), double(INT32_MAX));
        return clampedInt32((whole - camera) * displayFactor());
    }
};

// The worlds straddle the int32 limits and reach past them to 4e18 and infinity; they also include
// NaN, -0 and the smallest denormal. The cameras include both int32 extremes, and the scales
// include 0, whose factor is 0.
TEST(BaseObject, ToScreenGivesThePlainArithmeticsPixelAtEveryScale)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double worlds[] = {0.0, -0.0, 0.5, -0.5, 1.75, -1.75, 100.999, 2147483646.5,
                             2147483647.0, 2147483647.75, 2147483648.0, -2147483647.5,
                             -2147483648.0, -2147483648.75, 1e10, -1e10, 4e18, -4e18, inf,
                             -inf, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::denorm_min()};
    const int cameras[] = {0, 7, -7, INT32_MAX, INT32_MIN};
    for (double scale : {1.0, 2.0, 0.5, 0.0}) {
        BaseObject::setScale(scale);
        for (double world : worlds) {
            for (int camera : cameras)
                EXPECT_EQ(ScreenPlace::toScreen(world, camera), ScreenPlace::written(world, camera))
                    << "scale " << scale << ", world " << world << ", camera " << camera;
        }
    }
    BaseObject::setScale(1.0);
}

}  // namespace
