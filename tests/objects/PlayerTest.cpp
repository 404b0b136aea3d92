/*
 * Tests the player's per-frame physics and rules against one fixture: a player with two copied
 * runes, thirteen named looks, the words "solid" and "stoppable", and a separate solid floor. A
 * frame is driven as update(), then contacts added with addContact(), then move() reading them.
 * touch() fakes the contact the player's own probe would leave, and quietFrame() runs one update
 * and ten contact-free moves. Most tests set a velocity, add contacts, step once and compare
 * speeds, flags, mana, lives and the current look exactly, so the expected numbers are written as
 * the same sums the code must reach.
 */
#include "objects/Contact.h"
#include "objects/PlayerObject.h"
#include "objects/RuneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The looks the animation tests compare currentName() with; SetUp adds them in this order after
// the runes are copied in.
const char* const playerAnimations[] = {
    "default", "climbing", "attack_left", "attack_right", "left", "right", "standing_left",
    "standing_right", "standing_attack_left", "standing_attack_right", "jump_left", "jump_right",
    "dying"};

// A solid, stoppable player 10 x 20 at (100, 200) owning two runes (at most 20 mana).
class TestPlayer : public PlayerObject {
public:
    // Only a subclass can reach strokeTimer_, so tests use this to start at 23 or near the int32
    // maximum instead of running that many updates.
    void setStrokeTimer(int32_t frames) { strokeTimer_ = frames; }
};

class Player : public testing::Test {
protected:
    void SetUp() override
    {
        // A rune template with the "default" and "killer" looks, given to a source player twice.
        RuneObject rune;
        rune.setName("rune");
        rune.animations().addAnimation("default");
        rune.animations().addAnimation("killer");
        PlayerObject source;
        // Whatever addRune and copyFrom write to stderr is captured here and discarded by the
        // GetCapturedStderr call after the copy.
        testing::internal::CaptureStderr();
        source.magic().addRune(rune);
        source.magic().addRune(rune);
        // The player gets its runes only through copyFrom, so it owns two copies; the mana cap of
        // 10 per owned rune then makes 20 the most it can hold.
        player.copyFrom(source);
        testing::internal::GetCapturedStderr();
        for (const char* name : playerAnimations)
            player.animations().addAnimation(name);
        player.addProperty("solid");
        player.addProperty("stoppable");
        // The box is 10 x 20 from the object's position, so the player's corner sits at (100,
        // 200).
        player.setBoundary(0.0, 0.0, 10.0, 20.0);
        player.setPosition(100.0, 200.0);
        // The floor has no position or velocity of its own; only its "solid" word matters when it
        // is touched from below.
        floor.addProperty("solid");
    }

    // The contact the player's own probe would leave for a partner on that side.
    void touch(BaseObject& partner, uint8_t side)
    {
        // A horizontal side moves the contact point by a tenth of vx and a vertical side by a
        // tenth of vy, the same 0.1 step that move() advances x by; e.g. vx 2 on the right side
        // puts the contact at (100.2, 200).
        bool horizontal = side == sideLeft || side == sideRight;
        double x = player.x() + (horizontal ? 0.1 * player.vx() : 0.0);
        double y = player.y() + (horizontal ? 0.0 : 0.1 * player.vy());
        player.addContact(x, y, side, 1, &partner);
    }

    // One whole frame with no actions and no contacts.
    void quietFrame()
    {
        // One update followed by ten moves is a whole frame, which is why the friction test sees
        // ten sub-steps.
        player.update();
        for (int step = 0; step < 10; ++step)
            player.move();
    }

    TestPlayer player;
    BaseObject floor;
};

// Each walk call shifts vx by 1 (2 becomes 1 and then 2 again), so pressing both keys leaves the
// speed unchanged while the facing follows the last call.
TEST_F(Player, WalkingBothWaysAtOnceLeavesTheSpeedAndFacesRight)
{
    player.setVelocity(2.0, 0.0);
    player.moveLeft();
    EXPECT_EQ(player.vx(), 1.0);
    EXPECT_EQ(player.facingLeft(), 1);
    player.moveRight();
    EXPECT_EQ(player.vx(), 2.0);
    EXPECT_EQ(player.facingLeft(), 0);
}

// moveRight from rest gives vx 1, and each of the ten moves then loses 0.05 after stepping with
// the speed it had.
TEST_F(Player, FrictionTakesAFiftiethPerSubStep)
{
    player.moveRight();
    quietFrame();
    // vx 1.0, 0.95, ... 0.55 in the ten sub-steps: 7.75 tenths covered, 0.5 left.
    EXPECT_NEAR(player.vx(), 0.5, 1e-12);
    EXPECT_NEAR(player.x(), 100.775, 1e-12);
}

TEST_F(Player, SpeedLimitAndFrictionPerSubStep)
{
    struct Case {
        double vx;
        double after;  // vx after one move without contacts
    };
    // The dry limit is 7: 10 is clipped to 7 before friction and ends at 6.95, while exactly 7
    // only loses the friction.
    const Case cases[] = {
        {10.0, 7.0 - 0.05},
        {-10.0, -7.0 + 0.05},
        {7.0, 7.0 - 0.05},
        {0.0, 0.0},
        // Inside the dead zone nothing changes.
        {0.0005, 0.0005},
        {-0.0005, -0.0005},
        // A small speed is taken down and, having crossed zero, given back.
        {0.02, 0.02 - 0.05 + 0.05},
        {-0.02, -0.02 + 0.05},
        {1.0, 1.0 - 0.05},
        {-1.0, -1.0 + 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vx);
        // Position is reset for every case so that the x check starts from 100.
        player.setPosition(100.0, 200.0);
        player.setVelocity(c.vx, 0.0);
        player.move();
        // Exact equality holds because the expected value is written as the same sum of doubles
        // the code computes.
        EXPECT_EQ(player.vx(), c.after);
        // The step uses the velocity from before the limit.
        EXPECT_EQ(player.x(), 100.0 + 0.1 * c.vx);
    }
}

TEST_F(Player, InWaterSpeedIsLimitedAndSinkingIsDragged)
{
    BaseObject water;
    water.addProperty("water");
    struct Case {
        double vx, vy;
        double afterVx, afterVy;
    };
    // In water vx is held to 3.5 (5 ends at exactly 3.5, 1 only loses its 0.05 friction); sinking
    // speeds of 2.5 and 5 lose 0.2, sinking 2 and rising 2 are kept, and rising 5 gains 0.05.
    const Case cases[] = {
        {5.0, 5.0, 3.5, 5.0 - 0.2},
        {-5.0, -5.0, -3.5, -5.0 + 0.05},
        {1.0, 2.0, 1.0 - 0.05, 2.0},
        {0.0, -2.0, 0.0, -2.0},
        {0.0, 2.5, 0.0, 2.5 - 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vy);
        player.setVelocity(c.vx, c.vy);
        // The water contact must be given again each round, because update clears the in-water
        // flag, as the last check shows.
        touch(water, sideBelow);
        player.move();
        EXPECT_EQ(player.inWater(), 1);
        EXPECT_EQ(player.vx(), c.afterVx);
        EXPECT_EQ(player.vy(), c.afterVy);
        player.update();
        EXPECT_EQ(player.inWater(), 0);
    }
}

TEST_F(Player, JumpsOnlyInTheFrameAfterStandingOnSomethingSolid)
{
    player.jump();
    EXPECT_EQ(player.vy(), 0.0);

    // A falling speed of 1 with a solid contact below lands the player: move sets the ground flag
    // and zeroes vy, and only then does jump set -12.5.
    player.setVelocity(0.0, 1.0);
    touch(floor, sideBelow);
    player.move();
    EXPECT_EQ(player.onGround(), 1);
    EXPECT_EQ(player.vy(), 0.0);
    player.jump();
    EXPECT_EQ(player.vy(), -12.5);

    // The player's update clears the ground flag: no jump in the air.
    player.update();
    EXPECT_EQ(player.onGround(), 0);
    player.setVelocity(0.0, 3.0);
    player.jump();
    EXPECT_EQ(player.vy(), 3.0);
}

TEST_F(Player, StandingOnSomethingNotSolidIsNoGround)
{
    // A partner without "solid" under the player sets no ground flag and leaves vy untouched.
    BaseObject shadow;
    player.setVelocity(0.0, 1.0);
    touch(shadow, sideBelow);
    player.move();
    EXPECT_EQ(player.onGround(), 0);
    EXPECT_EQ(player.vy(), 1.0);
}

// In water a jump is a stroke of -14 when more than 22 frames have passed
// since the last one; in between, standing on ground gives a plain jump.
TEST_F(Player, SwimsAStrokeOnceEveryTwentyThreeFrames)
{
    BaseObject water;
    water.addProperty("water");
    std::vector<int> strokes;
    // Each round is jump, update and then a water contact and move; update counts the stroke timer
    // up from 0, so the first stroke comes at frame 23 and each stroke resets the count.
    for (int frame = 0; frame < 100; ++frame) {
        // The player never stands on anything solid here, so with vy zeroed beforehand the only
        // way to reach -14 is a stroke.
        player.setVelocity(0.0, 0.0);
        player.jump();
        if (player.vy() == -14.0) {
            strokes.push_back(frame);
            EXPECT_EQ(player.strokeTimer(), 0);
        } else {
            EXPECT_EQ(player.vy(), 0.0) << frame;
        }
        player.update();
        touch(water, sideBelow);
        player.move();
    }
    EXPECT_EQ(strokes, (std::vector<int>{23, 46, 69, 92}));
}

TEST_F(Player, BetweenStrokesGroundGivesAPlainJump)
{
    BaseObject water;
    water.addProperty("water");
    // With both water and floor below and the timer at 0, only the plain jump from ground is
    // possible.
    player.setVelocity(0.0, 1.0);
    touch(water, sideBelow);
    touch(floor, sideBelow);
    player.move();
    player.jump();  // strokeTimer 0: no stroke yet
    EXPECT_EQ(player.vy(), -12.5);

    // At 23 the timer allows a stroke, which wins over the ground jump; vy is 0 after landing, so
    // the stroke adds -14 to it.
    player.setStrokeTimer(23);
    player.setVelocity(0.0, 1.0);
    touch(water, sideBelow);
    touch(floor, sideBelow);
    player.move();
    player.jump();  // a stroke adds to the velocity
    EXPECT_EQ(player.vy(), 0.0 + -14.0);
}

TEST_F(Player, TheStrokeTimerHoldsAtItsLimit)
{
    // One update short of the int32 maximum: the next update reaches it and the one after must
    // hold it there without wrapping.
    player.setStrokeTimer(std::numeric_limits<int32_t>::max() - 1);
    player.update();
    EXPECT_EQ(player.strokeTimer(), std::numeric_limits<int32_t>::max());
    player.update();
    EXPECT_EQ(player.strokeTimer(), std::numeric_limits<int32_t>::max());
    BaseObject water;
    water.addProperty("water");
    // Even from the maximum a water contact still gives a stroke, and the stroke sets the timer
    // back to 0.
    touch(water, sideBelow);
    player.move();
    player.jump();
    EXPECT_EQ(player.vy(), -14.0);
    EXPECT_EQ(player.strokeTimer(), 0);
}

TEST_F(Player, ClimbsOnlyWhileTouchingSomethingClimbable)
{
    // Without a climbable contact neither climb call changes vy.
    player.climbUp();
    player.climbDown();
    EXPECT_EQ(player.vy(), 0.0);

    BaseObject ladder;
    ladder.addProperty("climbable");
    touch(ladder, sideRight);
    player.move();
    EXPECT_EQ(player.canClimb(), 1);
    player.climbUp();
    // Climbing sets vy to -4 or 4 rather than adding to it; the ladder contact came from the side,
    // so any side counts.
    EXPECT_EQ(player.vy(), -4.0);
    player.climbDown();
    EXPECT_EQ(player.vy(), 4.0);
    // update clears the climb flag, so the next climbUp leaves vy at 1.
    player.update();
    EXPECT_EQ(player.canClimb(), 0);
    player.setVelocity(0.0, 1.0);
    player.climbUp();
    EXPECT_EQ(player.vy(), 1.0);
}

TEST_F(Player, AnimationFollowsTheFlagsOfTheFrame)
{
    struct Case {
        const char* expected;
        bool faceLeft;
        bool ground, walk, attack, climb;
    };
    // The cases show the order of choice: climbing wins over everything; off the ground the jump
    // look wins even over an attack; on the ground walking with an attack gives attack_, walking
    // alone left or right, an attack alone standing_attack_, and nothing at all standing_.
    const Case cases[] = {
        {"climbing", false, true, true, true, true},
        {"climbing", true, false, false, false, true},
        {"attack_left", true, true, true, true, false},
        {"attack_right", false, true, true, true, false},
        {"left", true, true, true, false, false},
        {"right", false, true, true, false, false},
        {"standing_left", true, true, false, false, false},
        {"standing_right", false, true, false, false, false},
        {"standing_attack_left", true, true, false, true, false},
        {"standing_attack_right", false, true, false, true, false},
        {"jump_left", true, false, true, true, false},
        {"jump_right", false, false, false, false, false},
    };
    BaseObject ladder;
    ladder.addProperty("climbable");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Face the way of the case in an earlier frame.
        if (c.faceLeft)
            player.moveLeft();
        else
            player.moveRight();
        // The quiet frame lets the facing take effect and the player's speed run down before the
        // flags of the case are built.
        quietFrame();
        // An attack needs mana to cast, so it is refilled for every case.
        player.magic().setMana(20.0);
        // A falling speed of 1, as in the jump test, makes a floor contact below set the ground
        // flag.
        player.setVelocity(0.0, 1.0);
        if (c.ground)
            touch(floor, sideBelow);
        if (c.climb)
            touch(ladder, sideLeft);
        player.move();
        // climbUp only works after move has read the ladder contact.
        if (c.climb)
            player.climbUp();
        if (c.walk) {
            // Both ways keep the facing of the earlier frame only when the last
            // one agrees with it.
            if (c.faceLeft)
                player.moveLeft();
            else
                player.moveRight();
        }
        if (c.attack)
            player.attack();
        // update picks the look from the flags this frame left behind.
        player.update();
        EXPECT_EQ(player.animations().currentName(), c.expected);
    }
}

TEST_F(Player, ADyingPlayerKeepsItsDyingLook)
{
    // die switches straight to the "dying" look; later walking and updates do not replace it.
    player.die();
    EXPECT_EQ(player.animations().currentName(), "dying");
    player.moveRight();
    player.update();
    EXPECT_EQ(player.animations().currentName(), "dying");
}

TEST_F(Player, HurtCostsTenManaOrTheLifeBelowFive)
{
    struct Case {
        double mana;
        bool dies;
        double left;
    };
    // Below 5 mana the hurt kills and the mana ends at 0; from 5 up it costs 10 but never drops
    // below 0, so 5 survives with 0 and 15 keeps 5.
    const Case cases[] = {
        {0.0, true, 0.0}, {4.9, true, 0.0}, {5.0, false, 0.0}, {15.0, false, 5.0},
        {20.0, false, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mana);
        // A new player for every case, since a hurt leaves "invulnerable" and possibly "dying"
        // behind.
        TestPlayer fresh;
        RuneObject rune;
        PlayerObject source;
        testing::internal::CaptureStderr();
        source.magic().addRune(rune);
        source.magic().addRune(rune);
        fresh.copyFrom(source);
        testing::internal::GetCapturedStderr();
        // Only the "dying" look is needed, since a hurt that kills switches to it as die does.
        fresh.animations().addAnimation("dying");
        fresh.addProperty("solid");
        fresh.magic().setMana(c.mana);
        fresh.hurt();
        EXPECT_EQ(fresh.hasProperty("dying"), c.dies);
        EXPECT_EQ(fresh.hasProperty("solid"), !c.dies);
        EXPECT_EQ(fresh.magic().mana(), c.left);
        // Even a hurt that kills protects and throws the player up with -15.
        EXPECT_TRUE(fresh.hasProperty("invulnerable"));
        EXPECT_EQ(fresh.invulnerableTimer(), 10);
        EXPECT_EQ(fresh.pendingVy(), -15.0);
        // Hurt and death never take a life here; only kill does.
        EXPECT_EQ(fresh.lives(), 3);
    }
}

TEST_F(Player, ABulletKnocksThePlayerBack)
{
    BaseObject bullet;
    bullet.addProperty("bullet");
    // From 15 mana the bullet's hurt leaves 5, and its throw sets vy to -15.
    player.magic().setMana(15.0);
    player.setVelocity(3.0, 2.0);
    touch(bullet, sideRight);
    player.move();
    EXPECT_EQ(player.magic().mana(), 5.0);
    EXPECT_EQ(player.vy(), -15.0);
    // vx is reversed to -3 and then loses 0.05 to friction, while x still moved with the old speed
    // of 3.
    EXPECT_EQ(player.vx(), -3.0 + 0.05);
    EXPECT_EQ(player.x(), 100.0 + 0.1 * 3.0);
}

// Hurt in frame 0: the nine following frames are protected, the tenth is not.
TEST_F(Player, TenFramesOfProtectionAfterBeingHurt)
{
    BaseObject spikes;
    spikes.addProperty("solid");
    spikes.addProperty("spikes");
    BaseObject enemy;
    enemy.addProperty("solid");
    enemy.addProperty("enemy");
    BaseObject bullet;
    bullet.addProperty("bullet");

    // The update before the hurt puts the hurt in a frame of its own, so the loop's frames count
    // from it.
    player.update();
    player.magic().setMana(15.0);
    player.hurt();
    ASSERT_EQ(player.magic().mana(), 5.0);
    int hurtAgain = -1;
    // Each frame brings a bullet, spikes underfoot and an enemy beside at once; the first frame
    // whose move changes the mana is the one where protection has run out.
    for (int frame = 1; frame <= 10 && hurtAgain < 0; ++frame) {
        player.update();
        double before = player.magic().mana();
        player.setVelocity(1.0, 1.0);
        touch(bullet, sideLeft);
        touch(spikes, sideBelow);
        touch(enemy, sideRight);
        player.move();
        // The test expects that in frame 10 the first contact's hurt protects the player against
        // the others, so even the spikes underfoot do not kill.
        EXPECT_FALSE(player.hasProperty("dying")) << frame;
        if (player.magic().mana() != before)
            hurtAgain = frame;
    }
    EXPECT_EQ(hurtAgain, 10);
    EXPECT_TRUE(player.hasProperty("invulnerable"));
    EXPECT_EQ(player.invulnerableTimer(), 10);
}

// One contact with a solid partner, by its words and side: spikes kill only
// underfoot, enemies hurt only from the side, and a dying player passes
// through everything. NaN: not looked at.
struct ContactCase {
    const char* name;
    std::vector<std::string> words;  // besides "solid"
    uint8_t side;
    double vx, vy;
    double mana;
    bool dyingBefore;
    // afterwards
    bool dying, solid, invulnerable;
    int32_t onGround;
    double expectedVx, expectedVy, expectedY, expectedMana;
};

// googletest prints a parameter with PrintTo, so failing cases show their name rather than raw
// bytes.
void PrintTo(const ContactCase& c, std::ostream* out)
{
    *out << c.name;
}

// NaN never compares equal, so the test skips such fields with isnan instead of comparing them.
const double any = std::nan("");

// Worked results: spikes underfoot kill with the death throw of -20; spikes beside stop vx like a
// wall; an enemy beside costs 10 of 12 mana; an enemy underfoot is stood on with mana kept; a
// dying player falls through the floor, keeping vy 3 and moving 0.3 down.
const ContactCase contactCases[] = {
    {"SpikesUnderfoot", {"spikes"}, sideBelow, 0.0, 2.0, 0.0, false,
     true, false, false, 0, any, -20.0, any, 0.0},
    {"SpikesBeside", {"spikes"}, sideRight, 2.0, 0.0, 0.0, false,
     false, true, false, 0, 0.0, any, any, 0.0},
    {"EnemyBeside", {"enemy"}, sideRight, 2.0, 0.0, 12.0, false,
     false, true, true, 0, any, any, any, 2.0},
    // Landing on one is standing, not being hurt.
    {"EnemyUnderfoot", {"enemy"}, sideBelow, 0.0, 2.0, 12.0, false,
     false, true, false, 1, any, any, any, 12.0},
    {"FloorUnderADyingPlayer", {}, sideBelow, 0.0, 3.0, 0.0, true,
     true, true, false, 0, any, 3.0, 200.0 + 0.1 * 3.0, 0.0},
};

// Reuses the Player fixture's SetUp, so each parameter runs against a freshly built player.
class PlayerContact : public Player, public testing::WithParamInterface<ContactCase> {};

TEST_P(PlayerContact, OneContactBySideAndPartner)
{
    const ContactCase& c = GetParam();
    BaseObject partner;
    partner.addProperty("solid");
    for (const std::string& word : c.words)
        partner.addProperty(word);
    player.magic().setMana(c.mana);
    if (c.dyingBefore)
        player.addProperty("dying");
    player.setVelocity(c.vx, c.vy);
    touch(partner, c.side);
    player.move();
    EXPECT_EQ(player.hasProperty("dying"), c.dying);
    EXPECT_EQ(player.hasProperty("solid"), c.solid);
    EXPECT_EQ(player.hasProperty("invulnerable"), c.invulnerable);
    EXPECT_EQ(player.onGround(), c.onGround);
    EXPECT_EQ(player.magic().mana(), c.expectedMana);
    EXPECT_EQ(player.lives(), 3);
    if (!std::isnan(c.expectedVx)) {
        EXPECT_EQ(player.vx(), c.expectedVx);
    }
    if (!std::isnan(c.expectedVy)) {
        EXPECT_EQ(player.vy(), c.expectedVy);
    }
    if (!std::isnan(c.expectedY)) {
        EXPECT_EQ(player.y(), c.expectedY);
    }
}

// googletest takes the test names from this lambda, so each case's name must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Contacts, PlayerContact, testing::ValuesIn(contactCases),
                         [](const testing::TestParamInfo<ContactCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Player, DieOnlyWhenNotProtected)
{
    // While "invulnerable" is present die changes nothing, neither the "dying" word nor "solid".
    player.addProperty("invulnerable");
    player.die();
    EXPECT_FALSE(player.hasProperty("dying"));
    EXPECT_TRUE(player.hasProperty("solid"));
    player.removeProperty("invulnerable");
    player.setVelocity(4.0, 0.0);
    player.move();
    // The death throw is -20 upward, and the pending horizontal speed is the 4 set before the
    // move.
    player.die();
    EXPECT_TRUE(player.hasProperty("dying"));
    EXPECT_EQ(player.pendingVy(), -20.0);
    EXPECT_EQ(player.pendingVx(), 4.0);
}

TEST_F(Player, KillCostsALifeAndMarksDead)
{
    player.kill();
    EXPECT_EQ(player.lives(), 2);
    EXPECT_TRUE(player.hasProperty("dead"));
    // At the int32 minimum kill leaves lives unchanged instead of wrapping round to the maximum.
    player.setLives(std::numeric_limits<int32_t>::min());
    player.kill();
    EXPECT_EQ(player.lives(), std::numeric_limits<int32_t>::min());
}

TEST_F(Player, FinishManaAndLadderContactsAreReadFromAnyPartner)
{
    // The gate is not solid, yet its "finish" and "givemagic" words act on contact.
    BaseObject gate;
    gate.addProperty("finish");
    gate.addProperty("givemagic");
    touch(gate, sideLeft);
    player.move();
    EXPECT_TRUE(player.hasProperty("Finished level"));
    EXPECT_EQ(player.magic().mana(), 1.0);
    // Each move with the gate contact gives one more unit of mana.
    touch(gate, sideLeft);
    player.move();
    EXPECT_EQ(player.magic().mana(), 2.0);
}

// A stoppable player takes the velocity of an unstoppable partner on the
// touching axis, unless it already moves the same way faster.
TEST_F(Player, PlatformsHandOverTheirVelocity)
{
    struct Case {
        const char* what;
        uint8_t side;
        double playerVx, playerVy;
        double platformVx, platformVy;
        bool stoppable, unstoppable, sticky;
        double pendingVx, pendingVy, carried;
    };
    // Worked cases: a player falling at 1 onto a platform sinking at 5 takes 5, at 1 takes 1, but
    // at 0.5 takes nothing; walking away at -1 from a platform pushing at -2 takes -2, but from
    // one at -0.5 nothing; only a sticky platform below carries its vx 3.
    const Case cases[] = {
        {"platform rises", sideBelow, 0, 1.0, 0, -3.0, true, true, false, 0, -3.0, 0},
        {"platform sinks faster", sideBelow, 0, 1.0, 0, 5.0, true, true, false, 0, 5.0, 0},
        {"platform sinks as fast", sideBelow, 0, 1.0, 0, 1.0, true, true, false, 0, 1.0, 0},
        {"platform sinks slower", sideBelow, 0, 1.0, 0, 0.5, true, true, false, 0, 0.0, 0},
        {"platform still", sideBelow, 0, 1.0, 0, 0.0, true, true, false, 0, 0.0, 0},
        {"player not stoppable", sideBelow, 0, 1.0, 0, 5.0, false, true, false, 0, 0.0, 0},
        {"plain floor", sideBelow, 0, 1.0, 0, 5.0, true, false, false, 0, 0.0, 0},
        {"sticky carries", sideBelow, 0, 1.0, 3.0, -1.0, true, true, true, 0, -1.0, 3.0},
        {"sticky but not unstoppable", sideBelow, 0, 1.0, 3.0, -1.0, true, false, true, 0, 0.0,
         0},
        {"platform comes down on the head", sideAbove, 0, -3.0, 0, 2.0, true, true, false, 0, 2.0,
         0},
        {"ceiling", sideAbove, 0, -3.0, 0, 2.0, true, false, false, 0, 0.0, 0},
        {"sticky above does not carry", sideAbove, 0, -3.0, 4.0, 2.0, true, true, true, 0, 2.0,
         0},
        {"platform pushes from the right", sideRight, 3.0, 0, -2.0, 0, true, true, false, -2.0, 0,
         0},
        {"walking away more slowly", sideRight, -1.0, 0, -2.0, 0, true, true, false, -2.0, 0, 0},
        {"walking away faster", sideRight, -1.0, 0, -0.5, 0, true, true, false, 0.0, 0, 0},
        {"wall", sideLeft, -3.0, 0, 2.0, 0, true, false, false, 0.0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new player for every case, so pending and carried speeds from one case cannot leak
        // into the next.
        TestPlayer fresh;
        fresh.addProperty("solid");
        if (c.stoppable)
            fresh.addProperty("stoppable");
        fresh.setBoundary(0.0, 0.0, 10.0, 20.0);
        fresh.setVelocity(c.playerVx, c.playerVy);
        BaseObject platform;
        platform.addProperty("solid");
        if (c.unstoppable)
            platform.addProperty("unstoppable");
        if (c.sticky)
            platform.addProperty("sticky");
        platform.setVelocity(c.platformVx, c.platformVy);
        // The player sits at the origin, so the contact point is just a tenth of its velocity, as
        // touch would place it.
        fresh.addContact(0.1 * c.playerVx, 0.1 * c.playerVy, c.side, 1, &platform);
        fresh.move();
        EXPECT_EQ(fresh.pendingVx(), c.pendingVx);
        EXPECT_EQ(fresh.pendingVy(), c.pendingVy);
        EXPECT_EQ(fresh.carriedVx(), c.carried);
    }
}

TEST_F(Player, FrictionAndLimitAreRelativeToTheCarryingPlatform)
{
    BaseObject platform;
    platform.addProperty("solid");
    platform.addProperty("unstoppable");
    platform.addProperty("sticky");
    platform.setVelocity(3.0, 0.0);
    player.setVelocity(12.0, 1.0);
    touch(platform, sideBelow);
    player.move();
    // Relative to the platform's 3 the player's 12 is 9, clipped to 7 and less 0.05 friction, then
    // the 3 is added back: 9.95.
    EXPECT_EQ(player.vx(), 3.0 + 7.0 - 0.05);

    // Standing still on it, the player is brought up to the platform's speed.
    player.setVelocity(0.0, 1.0);
    touch(platform, sideBelow);
    player.move();
    // Standing still is -3 relative to the platform; friction brings that to -2.95, and adding the
    // 3 back gives 0.05.
    EXPECT_EQ(player.vx(), 0.0 + 0.05);
    // update sets the carried speed back to 0.
    player.update();
    EXPECT_EQ(player.carriedVx(), 0.0);
}

}  // namespace
