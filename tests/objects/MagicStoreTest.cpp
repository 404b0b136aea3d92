/*
 * Checks a player's mana store: mana kept between zero and a maximum of 10 per owned rune, the
 * 5-mana threshold for casting, and what one cast does to angle, mana and the casting count. The
 * Store fixture gives its player runes by filling a separate PlayerObject and copying it over with
 * copyFrom.
 */
#include "objects/MagicObject.h"
#include "objects/PlayerObject.h"
#include "objects/RuneObject.h"

#include <gtest/gtest.h>

namespace {

// A placed player owning the given number of runes (maximum mana 10 per rune).
class Store : public testing::Test {
protected:
    void own(int runes)
    {
        RuneObject rune;
        rune.setName("rune");
        PlayerObject source;
        // Hides what adding runes and copying write to stderr.
        testing::internal::CaptureStderr();
        for (int i = 0; i < runes; ++i)
            source.magic().addRune(rune);
        player_.copyFrom(source);
        testing::internal::GetCapturedStderr();
    }

    MagicStore& magic() { return player_.magic(); }

    PlayerObject player_;
};

TEST_F(Store, StartValues)
{
    EXPECT_EQ(magic().mana(), 0.0);
    EXPECT_EQ(magic().maxMana(), 0.0);
    EXPECT_EQ(magic().radius(), 100.0);
    // regen 0.0015 and radius 100 are the start values; lives start at 3.
    EXPECT_EQ(magic().regen(), 0.0015);
    EXPECT_EQ(magic().angle(), 0.0);
    EXPECT_EQ(magic().spacing(), 0.0);
    EXPECT_EQ(magic().casting(), 0);
    EXPECT_TRUE(magic().activeRunes().empty());
    EXPECT_EQ(player_.lives(), 3);
}

TEST_F(Store, SetManaStaysWithinZeroAndMaximum)
{
    own(2);
    struct Case {
        double given;
        double kept;
    };
    // Two runes give a maximum of 20: 20.5 is cut to 20 and -3 raised to 0.
    const Case cases[] = {{5.0, 5.0}, {20.0, 20.0}, {20.5, 20.0}, {0.0, 0.0}, {-3.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        magic().setMana(c.given);
        EXPECT_EQ(magic().mana(), c.kept);
    }
}

TEST_F(Store, WithoutRunesNoManaIsKept)
{
    magic().setMana(5.0);
    EXPECT_EQ(magic().mana(), 0.0);
    EXPECT_EQ(magic().manaFraction(), 0.0);
}

TEST_F(Store, ManaFractionIsManaOverMaximum)
{
    own(2);
    magic().setMana(5.0);
    EXPECT_DOUBLE_EQ(magic().manaFraction(), 0.25);
    magic().setMana(20.0);
    EXPECT_DOUBLE_EQ(magic().manaFraction(), 1.0);
}

TEST_F(Store, CastingNeedsFiveMana)
{
    own(3);
    struct Case {
        double mana;
        bool can;
    };
    // Casting needs mana of at least 5; 4.999 is still too little.
    const Case cases[] = {{0.0, false}, {4.9, false}, {4.999, false}, {5.0, true}, {24.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mana);
        magic().setMana(c.mana);
        EXPECT_EQ(magic().canCast(), c.can);
    }
}

TEST_F(Store, CastTurnsMarksAndSpends)
{
    own(1);
    magic().setMana(10.0);
    magic().cast();
    EXPECT_DOUBLE_EQ(magic().angle(), 0.1);
    EXPECT_EQ(magic().casting(), 1);
    // One cast adds 0.1 to the angle, sets casting to 1 and costs 0.25: 10 - 0.25 = 9.75. Two
    // scrolls then bring the angle 0.2 lower, to -0.1.
    EXPECT_DOUBLE_EQ(magic().mana(), 9.75);
    magic().scroll();
    magic().scroll();
    EXPECT_DOUBLE_EQ(magic().angle(), -0.1);
}

TEST_F(Store, CastIsNotLimitedByItself)
{
    // With no runes and no mana, cast() still spends, leaving -0.25; only setMana keeps mana in
    // range.
    magic().cast();
    EXPECT_DOUBLE_EQ(magic().mana(), -0.25);
}

TEST_F(Store, AttackOfAMagicObjectCasts)
{
    own(1);
    magic().setMana(10.0);
    // Called through the MagicObject base, attack() casts.
    MagicObject& asMagic = player_;
    asMagic.attack();
    EXPECT_EQ(magic().casting(), 1);
    EXPECT_DOUBLE_EQ(magic().mana(), 9.75);
}

TEST_F(Store, LivesCanBeCarriedOver)
{
    player_.setLives(1);
    EXPECT_EQ(player_.lives(), 1);
}

}  // namespace
