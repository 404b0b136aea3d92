#include "objects/BlockObject.h"
#include "objects/FallingBlock.h"
#include "objects/FollowEnemyGroundObject.h"
#include "objects/ObjectCopies.h"
#include "objects/PlayerObject.h"
#include "objects/RuneObject.h"
#include "objects/ThrowerObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A player with the given runes' worth of mana and a contact with partner.
void prepare(PlayerObject& player, int runes, double x, BaseObject* partner)
{
    RuneObject rune;
    rune.addProperty("killer");
    for (int i = 0; i < runes; ++i)
        player.magic().addRune(rune);
    player.magic().chooseActiveRunes();
    player.magic().setMana(10.0 * runes);
    player.magic().chooseActiveRunes();
    player.setPosition(x, 2.0 * x);
    player.addProperty(runes > 1 ? "player" : "stoppable");
    player.addContact(x, x, sideAbove, 1, partner);
}

// copyOnto assigns an object of the same class in place, runes and contacts
// included, notes both it and its runes, and leaves one of another class alone.
TEST(ObjectCopies, CopyOntoAssignsOnlyTheSameClassAndNotesItsRunes)
{
    BlockObject wall;
    PlayerObject original;
    prepare(original, 3, 40.0, &wall);
    PlayerObject target;
    prepare(target, 1, 7.0, nullptr);
    target.setPlayKey(5);

    ObjectCopies copies;
    ASSERT_TRUE(original.copyOnto(target, copies));
    EXPECT_EQ(target.x(), 40.0);
    EXPECT_EQ(target.properties(), original.properties());
    EXPECT_TRUE(target.hasProperty(Property::player));
    EXPECT_EQ(target.playKey(), 5) << "the place in the broad phase is the target's own";
    ASSERT_EQ(target.magic().ownedRunes().size(), 3u);
    ASSERT_EQ(target.magic().activeRunes().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(target.magic().activeRunes()[i], target.magic().ownedRunes()[i].get());
        EXPECT_EQ(copies.copyOf(original.magic().ownedRunes()[i].get()),
                  target.magic().ownedRunes()[i].get());
    }
    EXPECT_EQ(copies.copyOf(&original), &target);
    // The wall was not copied: its reference goes.
    target.relink(copies);
    ASSERT_EQ(target.contacts().size(), 1u);
    EXPECT_EQ(target.contacts()[0].partner, nullptr);

    FallingBlock block;
    block.setPosition(1.0, 1.0);
    ObjectCopies others;
    EXPECT_FALSE(wall.copyOnto(block, others));
    EXPECT_FALSE(original.copyOnto(block, others));
    EXPECT_EQ(block.x(), 1.0);
    // Nor does a class assign its subclass, or the other way round.
    FollowEnemyGroundObject follower;
    ThrowerObject thrower;
    follower.setPosition(3.0, 3.0);
    EXPECT_FALSE(follower.copyOnto(thrower, others));
    EXPECT_FALSE(thrower.copyOnto(follower, others));
    EXPECT_EQ(thrower.x(), 0.0);
    EXPECT_EQ(follower.x(), 3.0);
    EXPECT_EQ(others.copyOf(&wall), nullptr);
}

// A set of copies answers only for the originals noted in it since the last
// clear, whatever keys other sets gave them.
TEST(ObjectCopies, CopyOfAnswersOnlyForTheCurrentSet)
{
    BlockObject first, second, third;
    std::unique_ptr<BaseObject> firstCopy, secondCopy, thirdCopy;
    ObjectCopies copies;
    EXPECT_EQ(copies.copyOf(nullptr), nullptr);
    firstCopy = first.clone(copies);
    secondCopy = second.clone(copies);
    EXPECT_EQ(copies.copyOf(&first), firstCopy.get());
    EXPECT_EQ(copies.copyOf(&second), secondCopy.get());

    copies.clear();
    thirdCopy = third.clone(copies);
    EXPECT_EQ(copies.copyOf(&third), thirdCopy.get());
    EXPECT_EQ(copies.copyOf(&first), nullptr);
    EXPECT_EQ(copies.copyOf(&second), nullptr);
}

}  // namespace
