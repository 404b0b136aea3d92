/*
 * Tests the word lists behind object properties and the quick bits kept beside them. The free
 * functions on PropertyList keep duplicates in order, match whole words only, and remove just the
 * first equal entry. Every word of Property must map to its own bit through its text, and unknown
 * or near-miss words map to 0. A seeded random walk of adds, removes, copies and save/reset steps
 * checks after each step that the bit answer and the list answer agree for every known word.
 */
#include "objects/BaseObject.h"
#include "objects/Properties.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Adding never merges: the same word can appear more than once, in the order added.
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
    // Matching is case-sensitive and whole-word, so neither "Solid" nor the first word of
    // "Finished level" counts.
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
    // die removes only the first "solid" and appends "dying", so an object with "solid" twice
    // keeps one and stays solid.
    object.die();
    EXPECT_TRUE(object.hasProperty("solid"));
    EXPECT_TRUE(object.hasProperty("dying"));
    EXPECT_EQ(object.properties(), (PropertyList{"enemy", "solid", "dying"}));
}

TEST(KnownProperty, EveryWordHasItsOwnBitAndText)
{
    PropertyBits seen = 0;
    // Property::count ends the enumeration, so the loop visits each word once; seen collects the
    // bits to show no two words share one.
    for (unsigned index = 0; index < static_cast<unsigned>(Property::count); ++index) {
        auto word = static_cast<Property>(index);
        PropertyBits bit = knownPropertyBit(propertyText(word));
        EXPECT_EQ(bit, propertyBit(word)) << propertyText(word);
        EXPECT_EQ(seen & bit, 0u) << propertyText(word);
        seen |= bit;
    }
    EXPECT_EQ(propertyText(Property::finishedLevel), "Finished level");
    EXPECT_EQ(propertyText(Property::movingBlock), "moving block");
    EXPECT_EQ(propertyText(Property::steppedOn), "I have been stepped on");
    // Case, a trailing space or an empty string give no bit.
    EXPECT_EQ(knownPropertyBit("Solid"), 0u);
    EXPECT_EQ(knownPropertyBit("solid "), 0u);
    EXPECT_EQ(knownPropertyBit(""), 0u);
}

// The quick answer for a known word must always be the list's answer, whatever
// sequence of changes the object went through.
TEST(KnownProperty, BitsFollowTheListThroughEveryChange)
{
    const std::vector<std::string> words = {"solid", "dying", "heavy", "Finished level",
                                            "sparkly", "magic", "dead"};
    // A fixed seed makes every run repeat the same sequence of changes, so a failure's round and
    // step can be reproduced.
    std::mt19937 random(5);
    BaseObject source;
    source.addProperty("magic");
    source.addProperty("solid");
    source.addProperty("sparkly");
    for (int round = 0; round < 40; ++round) {
        BaseObject object;
        bool started = false;
        for (int step = 0; step < 30; ++step) {
            const std::string& word = words[random() % words.size()];
            switch (random() % 6) {
            case 0:
            case 1: object.addProperty(word); break;
            case 2:
            case 3: object.removeProperty(word); break;
            case 4:
                if (random() % 2)
                    object.copyFrom(source);
                else
                    object.copyFrom(object);
                break;
            default:
                // The first pick of this branch saves the start state and later picks restore it,
                // so a reset always has a saved state to return to.
                if (!started) {
                    object.saveStart();
                    started = true;
                } else {
                    object.resetToStart();
                }
            }
            for (unsigned index = 0; index < static_cast<unsigned>(Property::count); ++index) {
                auto known = static_cast<Property>(index);
                ASSERT_EQ(object.hasProperty(known), object.hasProperty(propertyText(known)))
                    << "round " << round << ", step " << step << ", word "
                    << propertyText(known);
            }
        }
    }
}

}  // namespace
