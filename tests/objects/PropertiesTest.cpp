#include "objects/BaseObject.h"
#include "objects/Properties.h"

#include <gtest/gtest.h>

namespace {

TEST(PropertyList, AddKeepsDuplicatesInOrder)
{
    PropertyList list;
    addProperty(list, "solid");
    addProperty(list, "heavy");
    addProperty(list, "solid");
    EXPECT_EQ(list, (PropertyList{"solid", "heavy", "solid"}));
}

TEST(PropertyList, HasComparesWholeWordsExactly)
{
    PropertyList list{"solid", "Finished level"};
    EXPECT_TRUE(hasProperty(list, "solid"));
    EXPECT_TRUE(hasProperty(list, "Finished level"));
    EXPECT_FALSE(hasProperty(list, "Solid"));
    EXPECT_FALSE(hasProperty(list, "Finished"));
    EXPECT_FALSE(hasProperty(PropertyList{}, "solid"));
}

TEST(PropertyList, RemoveTakesOnlyTheFirstEqualEntry)
{
    PropertyList list{"solid", "heavy", "solid", "player"};
    removeProperty(list, "solid");
    EXPECT_EQ(list, (PropertyList{"heavy", "solid", "player"}));
    removeProperty(list, "solid");
    EXPECT_EQ(list, (PropertyList{"heavy", "player"}));
    // A word that is not there changes nothing.
    removeProperty(list, "solid");
    EXPECT_EQ(list, (PropertyList{"heavy", "player"}));
}

TEST(ObjectProperties, SolidTwiceSurvivesOneDeath)
{
    BaseObject object;
    object.addProperty("solid");
    object.addProperty("enemy");
    object.addProperty("solid");
    object.die();
    EXPECT_TRUE(object.hasProperty("solid"));
    EXPECT_TRUE(object.hasProperty("dying"));
    EXPECT_EQ(object.properties(), (PropertyList{"enemy", "solid", "dying"}));
}

}  // namespace
