/*
 * Tests the player's rune ring: the mana cost of casting and its regeneration, how many owned
 * runes are shown for a given mana, where they stand on their circle and how fast it turns, and
 * the "killer" mark while casting. ownRunes gives a player copies of a rune template and the
 * player's looks, then mana is set and updates are run. The FarDraw tests draw objects at extreme
 * positions, boxes, cameras or scale onto a DrawingTest screen and count the pixels that changed.
 */
#include "objects/PlayerObject.h"
#include "objects/RuneObject.h"

#include "core/platform/Screen.h"
#include "support/DrawingTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The player's looks, added after the runes are copied in; the killer test expects "jump_right"
// from among them.
const char* const playerAnimations[] = {
    "default", "climbing", "attack_left", "attack_right", "left", "right", "standing_left",
    "standing_right", "standing_attack_left", "standing_attack_right", "jump_left", "jump_right",
    "dying"};

// Gives the player copies of a rune template that has the "default" and
// "killer" looks; the player stands at (100, 200) with a 10 x 20 box.
void ownRunes(PlayerObject& player, int runes)
{
    RuneObject rune;
    rune.setName("rune");
    rune.addProperty("rune");
    rune.animations().addAnimation("default");
    rune.animations().addAnimation("killer");
    PlayerObject source;
    testing::internal::CaptureStderr();
    // The runes reach the player only through copyFrom, and stderr from adding and copying is
    // captured and discarded.
    for (int i = 0; i < runes; ++i)
        source.magic().addRune(rune);
    player.copyFrom(source);
    testing::internal::GetCapturedStderr();
    for (const char* name : playerAnimations)
        player.animations().addAnimation(name);
    player.setBoundary(0.0, 0.0, 10.0, 20.0);
    player.setPosition(100.0, 200.0);
}

// From 10 mana a held attack key casts 20 times with a killer rune in the
// ring; the 21st cast (from 5.03) leaves 4.78 and an empty ring.
TEST(RuneRing, TwentyCastsFromTenManaAndTheTwentyFirstEmptiesTheRing)
{
    PlayerObject player;
    ownRunes(player, 2);
    player.magic().setMana(10.0);
    // Each frame an attack costs 0.25 and update gives back 0.0015, a net 0.2485; after 20 frames
    // that is 4.97 spent, leaving 5.03.
    for (int frame = 1; frame <= 20; ++frame) {
        SCOPED_TRACE(frame);
        player.attack();
        player.update();
        ASSERT_EQ(player.magic().activeRunes().size(), 1u);
        RuneObject& rune = *player.magic().activeRunes()[0];
        EXPECT_TRUE(rune.hasProperty("killer"));
        EXPECT_EQ(rune.animations().currentName(), "killer");
        EXPECT_NEAR(player.magic().mana(), 10.0 - frame * (0.25 - 0.0015), 1e-9);
    }
    EXPECT_NEAR(player.magic().mana(), 5.03, 1e-9);
    player.attack();  // still possible from 5.03
    EXPECT_NEAR(player.magic().mana(), 4.78, 1e-9);
    // At 4.78 rounding leaves no rune to show, so the ring empties while update still adds 0.0015,
    // giving 4.7815.
    player.update();
    EXPECT_TRUE(player.magic().activeRunes().empty());
    EXPECT_NEAR(player.magic().mana(), 4.7815, 1e-9);
    // Below the 5 needed to cast, attack starts no cast and costs nothing.
    player.attack();
    EXPECT_EQ(player.magic().casting(), 0);
    EXPECT_NEAR(player.magic().mana(), 4.7815, 1e-9);
}

TEST(RuneRing, TenManaRegenerateInSixThousandSixHundredAndSixtySevenFrames)
{
    PlayerObject player;
    ownRunes(player, 1);
    // Regeneration is 0.0015 per update, so 10 mana takes 10 / 0.0015 = 6666.7 updates: after 6666
    // it is still short, the 6667th reaches the cap of 10 for one rune, and further updates stay
    // there.
    for (int frame = 1; frame < 6667; ++frame)
        player.update();
    EXPECT_LT(player.magic().mana(), 10.0);
    EXPECT_NEAR(player.magic().mana(), 6666 * 0.0015, 1e-9);
    player.update();
    EXPECT_EQ(player.magic().mana(), 10.0);
    EXPECT_EQ(player.magic().manaFraction(), 1.0);
    player.update();
    EXPECT_EQ(player.magic().mana(), 10.0);
}

TEST(RuneRing, OneRuneShownPerTenManaRounded)
{
    struct Case {
        double mana;
        size_t shown;
        bool canCast;
    };
    // Shown runes are mana / 10 rounded, capped by the three owned: 24 gives 2, 25 gives 3, 5
    // gives 1 (0.5 rounds up), 4.9 gives 0, 40 is held to 3.
    const Case cases[] = {
        {24.0, 2, true}, {25.0, 3, true}, {4.9, 0, false}, {5.0, 1, true},
        {14.99, 1, true}, {15.0, 2, true}, {40.0, 3, true}, {0.0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mana);
        PlayerObject player;
        ownRunes(player, 3);
        player.magic().setMana(c.mana);
        player.magic().chooseActiveRunes();
        EXPECT_EQ(player.magic().activeRunes().size(), c.shown);
        EXPECT_EQ(player.magic().canCast(), c.canCast);
        // The shown runes are the first owned ones, in owned order.
        for (size_t i = 0; i < c.shown; ++i)
            EXPECT_EQ(player.magic().activeRunes()[i], player.magic().ownedRunes()[i].get());
        if (c.shown > 0) {
            // The shown runes split the full circle evenly: 2 pi divided by their count.
            EXPECT_DOUBLE_EQ(player.magic().spacing(), 6.283185307179586 / c.shown);
        }
    }
}

TEST(RuneRing, ManaNeverExceedsTenPerOwnedRune)
{
    PlayerObject player;
    ownRunes(player, 2);
    // Setting more than the cap of 10 per owned rune stores the cap; neither an update nor
    // gainMagic raises it past 20.
    player.magic().setMana(30.0);
    EXPECT_EQ(player.magic().mana(), 20.0);
    player.update();
    EXPECT_EQ(player.magic().mana(), 20.0);
    player.gainMagic();
    EXPECT_EQ(player.magic().mana(), 20.0);
}

// The ring's centre is the owner's position plus the integer parts of its box
// centre (5 further right); rune i stands at angle i * spacing - angle.
TEST(RuneRing, RunesStandOnTheirCircleAboutTheOwner)
{
    PlayerObject player;
    ownRunes(player, 2);
    player.setBoundary(0.0, 0.0, 11.0, 21.0);
    player.setPosition(100.5, 200.25);
    player.magic().setMana(10.0);
    player.update();
    // One update turns the ring by 0.05.
    EXPECT_DOUBLE_EQ(player.magic().angle(), 0.05);
    ASSERT_EQ(player.magic().activeRunes().size(), 1u);
    // Centre (100.5 + 10, 200.25 + 10); 100 sin(-0.05) = -4.998, 100 cos = 99.875.
    EXPECT_EQ(player.magic().activeRunes()[0]->x(), 106.5);
    EXPECT_EQ(player.magic().activeRunes()[0]->y(), 111.25);
    EXPECT_EQ(player.magic().activeRunes()[0]->animations().currentName(), "default");

    player.magic().setMana(20.0);
    player.update();
    EXPECT_DOUBLE_EQ(player.magic().angle(), 0.1);
    ASSERT_EQ(player.magic().activeRunes().size(), 2u);
    // -0.1: 100 sin = -9.98, 100 cos = 99.50; pi - 0.1: 9.98 and -99.50.
    EXPECT_EQ(player.magic().activeRunes()[0]->x(), 110.5 - 9.0);
    EXPECT_EQ(player.magic().activeRunes()[0]->y(), 210.25 - 99.0);
    EXPECT_EQ(player.magic().activeRunes()[1]->x(), 110.5 + 9.0);
    EXPECT_EQ(player.magic().activeRunes()[1]->y(), 210.25 + 99.0);
}

TEST(RuneRing, TurnsOnItsOwnBackWhileScrolledAndFasterWhileCasting)
{
    PlayerObject player;
    ownRunes(player, 2);
    player.magic().setMana(20.0);
    struct Step {
        bool scroll, cast;
        double turn;
    };
    const Step steps[] = {
        {false, false, 0.05}, {true, false, -0.05}, {false, true, 0.15}, {true, true, 0.05}};
    for (const Step& s : steps) {
        double before = player.magic().angle();
        if (s.scroll)
            player.magic().scroll();
        if (s.cast)
            player.attack();
        player.update();
        EXPECT_NEAR(player.magic().angle() - before, s.turn, 1e-12);
    }
}

TEST(RuneRing, WithoutActiveRunesTheRingStandsStill)
{
    PlayerObject player;
    ownRunes(player, 2);
    // At 0 mana no rune is shown, so two updates leave the angle at 0.
    player.update();
    player.update();
    EXPECT_EQ(player.magic().angle(), 0.0);
    // A scroll still turns the ring by -0.1 in the next update, even with no rune shown.
    player.magic().scroll();
    player.update();
    EXPECT_DOUBLE_EQ(player.magic().angle(), -0.1);

    // A player without runes has a mana cap of 0, so both its mana and its fraction stay 0.
    PlayerObject runeless;
    testing::internal::CaptureStderr();
    runeless.update();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(runeless.magic().manaFraction(), 0.0);
    EXPECT_EQ(runeless.magic().mana(), 0.0);
}

TEST(RuneRing, KillerRunesLoseTheirMarkWhenTheCastStops)
{
    PlayerObject player;
    ownRunes(player, 2);
    player.magic().setMana(20.0);
    // A cast frame marks every shown rune "killer"; the next update without an attack takes the
    // mark away and restores their "default" look.
    player.attack();
    player.update();
    for (const RuneObject* rune : player.magic().activeRunes())
        EXPECT_TRUE(rune->hasProperty("killer"));
    // No ground contact was given, so the player's look is the jump one, facing right.
    EXPECT_EQ(player.animations().currentName(), "jump_right");
    player.update();
    for (const RuneObject* rune : player.magic().activeRunes()) {
        EXPECT_FALSE(rune->hasProperty("killer"));
        EXPECT_EQ(rune->animations().currentName(), "default");
    }
}

class FarDraw : public DrawingTest {
protected:
    // Counts every changed pixel of a 640 x 480 area of the screen; 0 means nothing was drawn.
    int drawnPixels() const
    {
        int count = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                count += drawn(x, y) ? 1 : 0;
        return count;
    }
};

// Level files may hold any position or box: such objects lie far off the
// screen, and converting them to screen pixels must stay defined.
TEST_F(FarDraw, ObjectsFarAwayDrawNothing)
{
    struct Case {
        double x, y;
        int cameraX, cameraY;
    };
    // Positions far beyond int range, cameras at the int limits and a position 40000 away must all
    // land off screen without undefined conversions.
    const Case cases[] = {
        {1e10, 10.0, 0, 0},       {-1e10, 10.0, 0, 0},           {10.0, 1e300, 0, 0},
        {10.0, -1e300, 0, 0},     {2147483000.0, 10.0, -5000, 0}, {40000.0, 10.0, 0, 0},
        {10.0, 10.0, 2147483647, 0}, {10.0, 10.0, -2147483647, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        SCOPED_TRACE(c.y);
        BaseObject object;
        show(object, 4, 4);
        object.setPosition(c.x, c.y);
        object.draw(*screen_, c.cameraX, c.cameraY);
        RuneObject rune;
        show(rune, 4, 4);
        rune.setPosition(c.x, c.y);
        rune.draw(*screen_, c.cameraX, c.cameraY);
        EXPECT_EQ(drawnPixels(), 0);
    }
    // setScale is static, so this scale also holds for any object drawn afterwards; with it even
    // an object at (1000, 1000) must draw nothing.
    BaseObject::setScale(1e-300);
    BaseObject object;
    show(object, 4, 4);
    object.setPosition(1000.0, 1000.0);
    object.draw(*screen_, 0, 0);
    EXPECT_EQ(drawnPixels(), 0);
}

TEST_F(FarDraw, RunesWithHugeBoxesDrawNothing)
{
    struct Case {
        double x0, y0, x1, y1;
    };
    // Boxes spanning huge or inverted ranges must not produce a drawable rune.
    const Case cases[] = {
        {-1e300, 0.0, 1e300, 4.0},
        {0.0, -1e300, 4.0, 1e300},
        {1e300, 0.0, -1e300, 0.0},
        {0.0, 0.0, 1e10, 1e10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x0);
        RuneObject rune;
        show(rune, 4, 4);
        rune.setBoundary(c.x0, c.y0, c.x1, c.y1);
        rune.setPosition(100.0, 100.0);
        rune.draw(*screen_, 0, 0);
        EXPECT_EQ(drawnPixels(), 0);
    }
}

// A dying player draws no runes, but its ring still follows it.
TEST_F(FarDraw, ADyingPlayerDrawsNoRunes)
{
    PlayerObject player;
    ownRunes(player, 1);
    // Only the owned rune gets a 4 x 4 image; the shown rune is taken from the ring after the
    // update.
    show(*player.magic().ownedRunes()[0], 4, 4);
    player.magic().setMana(10.0);
    player.update();
    const RuneObject& rune = *player.magic().activeRunes()[0];
    int runeX = static_cast<int>(rune.x());
    int runeY = static_cast<int>(rune.y());
    // The rune has no box, so its image's corner is at its position. The
    // player itself has no image.
    testing::internal::CaptureStderr();
    player.draw(*screen_, 0, 0);
    EXPECT_TRUE(drawn(runeX, runeY));
    // The image starts at the rune's position and is 4 pixels wide, so the fifth column is
    // untouched.
    EXPECT_FALSE(drawn(runeX + 4, runeY));

    // The screen is cleared so that the next count only sees the dying player's drawing.
    SDL_FillRect(screen_->surface(), nullptr, 0);
    player.addProperty("dying");
    player.setPosition(300.0, 300.0);
    player.update();
    // The ring turned to 0.1 in this second update, so the rune sits at the truncated -9.98, that
    // is -9, from a centre that followed the player to its new position.
    EXPECT_EQ(rune.x(), 300.0 + 10.0 - 9.0);
    player.draw(*screen_, 0, 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(drawnPixels(), 0);
}

}  // namespace
