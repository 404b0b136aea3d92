/*
 * Exercises enemies, the thrower, bullets, falling blocks and mana jars through two calls:
 * update(), which advances counters and animations once per frame, and move(), which handles the
 * contacts queued by addContact and then steps the position by a tenth of the velocity. Each test
 * builds bare objects from property words and, where needed, a plain BaseObject partner, then
 * checks properties, velocities, positions and counters. Small subclasses reach protected counters
 * to set them next to the 32-bit limit, or queue a contact from above. A contact must be added
 * before the move that is to react to it.
 */
#include "objects/BulletObject.h"
#include "objects/Contact.h"
#include "objects/EnemyGroundObject.h"
#include "objects/FallingBlock.h"
#include "objects/FollowEnemyGroundObject.h"
#include "objects/ManaJar.h"
#include "objects/ThrowerObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// Smallest int32_t; the countdown and lifetime tests start one above it to see the count stop
// there rather than wrap.
constexpr int32_t lowest = std::numeric_limits<int32_t>::min();

// Gives an object the four animation names that the facing and dying checks read back through
// currentName().
void nameAnimations(BaseObject& object)
{
    for (const char* name : {"default", "left", "right", "dying"})
        object.animations().addAnimation(name);
}

// Adds "solid" and, when extra is not null, one more word, e.g. makeSolid(player, "player") for a
// solid player.
void makeSolid(BaseObject& thing, const char* extra = nullptr)
{
    thing.addProperty("solid");
    if (extra)
        thing.addProperty(extra);
}

// A solid enemy standing at (50, 40), 20 x 20.
template <class Enemy>
void prepareEnemy(Enemy& enemy)
{
    nameAnimations(enemy);
    enemy.addProperty("solid");
    enemy.addProperty("enemy");
    // Box 0..20 on both axes, relative to the position set next.
    enemy.setBoundary(0.0, 0.0, 20.0, 20.0);
    enemy.setPosition(50.0, 40.0);
}

TEST(Enemy, FacesTheOtherWayRoundByName)
{
    struct Case {
        double vx;
        const char* shown;
    };
    // A negative vx, even -0.001, shows "right"; zero and positive show "left", so the name is the
    // opposite of the direction of travel.
    const Case cases[] = {{-1.0, "right"}, {-0.001, "right"}, {0.0, "left"}, {2.0, "left"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vx);
        EnemyGroundObject enemy;
        prepareEnemy(enemy);
        enemy.setVelocity(c.vx, 0.0);
        // update() picks the animation from the velocity set before it.
        enemy.update();
        EXPECT_EQ(enemy.animations().currentName(), c.shown);
    }
}

TEST(Enemy, TheRouteDrivesItWhileDyingToo)
{
    EnemyGroundObject enemy;
    prepareEnemy(enemy);
    // Keeps whatever addRoutePoint writes to stderr out of the test output; the captured text is
    // dropped unchecked.
    testing::internal::CaptureStderr();
    // One route point: speed -2 in direction 0 for one tick, which after an update gives vx -2.
    enemy.addRoutePoint(-2.0, 0.0, 1);
    testing::internal::GetCapturedStderr();
    // Dying before the update shows the route is still followed: vx comes from the route while the
    // animation is "dying".
    enemy.die();
    enemy.update();
    EXPECT_EQ(enemy.vx(), -2.0);
    EXPECT_EQ(enemy.animations().currentName(), "dying");
}

// A solid partner coming down on the enemy kills it; from the side it is a wall.
TEST(Enemy, DiesWhenSomethingSolidLandsOnItOrAKillerRuneTouchesIt)
{
    struct Case {
        const char* what;
        uint8_t side;  // where the partner is, seen from the enemy
        // Up to two property words; null entries are skipped when the partner is built.
        const char* partnerWords[2];
        bool dies;
    };
    // Only a solid partner above kills by stomping; a partner with both "rune" and "killer" kills
    // from any side, while "killer" alone or a rune without it does nothing.
    const Case cases[] = {
        {"stomped", sideAbove, {"solid", nullptr}, true},
        {"stomped by a solid non-player", sideAbove, {"solid", "enemy"}, true},
        {"shadow above", sideAbove, {nullptr, nullptr}, false},
        {"touched from the side", sideLeft, {"solid", nullptr}, false},
        {"standing on something", sideBelow, {"solid", nullptr}, false},
        {"killer rune", sideLeft, {"rune", "killer"}, true},
        {"killer rune below", sideBelow, {"rune", "killer"}, true},
        {"resting rune", sideAbove, {"rune", nullptr}, false},
        {"killer that is no rune", sideLeft, {"killer", nullptr}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyGroundObject enemy;
        prepareEnemy(enemy);
        // vx 1 gives the expected step of 0.1 in x whether or not the enemy dies.
        enemy.setVelocity(1.0, 0.0);
        BaseObject partner;
        for (const char* word : c.partnerWords) {
            if (word)
                partner.addProperty(word);
        }
        // Found by the partner's probe.
        enemy.addContact(50.0, 40.0, c.side, 0, &partner);
        enemy.move();
        EXPECT_EQ(enemy.hasProperty("dying"), c.dies);
        // A death adds "dying" and "invulnerable" and takes "solid" away, so these three checks
        // move together.
        EXPECT_EQ(enemy.hasProperty("invulnerable"), c.dies);
        EXPECT_EQ(enemy.hasProperty("solid"), !c.dies);
        if (c.dies) {
            EXPECT_EQ(enemy.animations().currentName(), "dying");
            EXPECT_EQ(enemy.vx(), 0.0);
            // Death sets vx 0 and vy -10, the upward hop the follower test also reads as
            // pendingVy.
            EXPECT_EQ(enemy.vy(), -10.0);
        }
        // The step is made with the velocity of before the death.
        EXPECT_EQ(enemy.x(), 50.0 + 0.1 * 1.0);
    }
}

TEST(Enemy, DiesOnlyOnce)
{
    EnemyGroundObject enemy;
    prepareEnemy(enemy);
    // The second die() must do nothing: had it run again it would strip the "solid" re-added in
    // between.
    enemy.die();
    enemy.addProperty("solid");
    enemy.die();
    EXPECT_TRUE(enemy.hasProperty("solid"));
}

TEST(Enemy, WalksBackFromAWall)
{
    EnemyGroundObject enemy;
    prepareEnemy(enemy);
    enemy.setVelocity(2.0, 0.0);
    BaseObject wall;
    makeSolid(wall);
    // Solid wall to the right, 0.2 ahead; move() reverses vx from 2 to -2 instead of killing.
    enemy.addContact(50.2, 40.0, sideRight, 1, &wall);
    enemy.move();
    EXPECT_EQ(enemy.vx(), -2.0);
    EXPECT_FALSE(enemy.hasProperty("dying"));
}

TEST(Follower, FacesItsTargetAndKeepsItsLookWhenDying)
{
    FollowEnemyGroundObject follower;
    prepareEnemy(follower);
    BaseObject target;
    // Target at x 80, right of the follower at 50, gives "right"; at 50, the same x, gives "left".
    target.setPosition(80.0, 0.0);
    follower.setTarget(&target);
    follower.update();
    EXPECT_EQ(follower.animations().currentName(), "right");
    target.setPosition(50.0, 0.0);
    follower.update();
    EXPECT_EQ(follower.animations().currentName(), "left");
    target.setPosition(80.0, 0.0);
    // After die() the target is back on the right, yet the animation stays "left": a dying
    // follower no longer turns.
    follower.die();
    follower.update();
    EXPECT_EQ(follower.animations().currentName(), "left");
    EXPECT_TRUE(follower.hasProperty("dying"));
    EXPECT_FALSE(follower.hasProperty("solid"));
    EXPECT_EQ(follower.pendingVy(), -10.0);
}

class TestThrower : public ThrowerObject {
public:
    // Exposes the protected countdown so a test can set it next to the int32_t limit.
    void setCountdown(int32_t frames) { throwCountdown_ = frames; }
};

// The thrower stands at x with its box 2..22 wide and 0..30 high, y 50.
TEST(Thrower, ThrowsFromTheSideFacingItsTargetEveryHundredFrames)
{
    struct Case {
        const char* what;
        double x;
        bool hasTarget;
        double targetX;
        double spawnX, spawnVx;
    };
    // Spawn x is the thrower's x plus the box's right edge 22 when the target is strictly right,
    // else plus the left edge 2: 100 + 22 = 122 with vx 7, 100 + 2 = 102 with vx -7. Without a
    // target the comparison uses x 0, so a thrower at -10 throws right from -10 + 22 = 12.
    const Case cases[] = {
        {"target right", 100.0, true, 200.0, 122.0, 7.0},
        {"target at the same x", 100.0, true, 100.0, 102.0, -7.0},
        {"target left", 100.0, true, 50.0, 102.0, -7.0},
        {"no target counts as x 0", 100.0, false, 0.0, 102.0, -7.0},
        {"no target, thrower left of 0", -10.0, false, 0.0, 12.0, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThrowerObject thrower;
        prepareEnemy(thrower);
        thrower.setBoundary(2.0, 0.0, 22.0, 30.0);
        thrower.setPosition(c.x, 50.0);
        BaseObject target;
        target.setPosition(c.targetX, 500.0);
        if (c.hasTarget)
            thrower.setTarget(&target);
        // The countdown starts at 100 and drops by one per update, so frames 1 to 99 leave it at 1
        // without a throw.
        for (int frame = 1; frame < 100; ++frame) {
            thrower.update();
            ASSERT_FALSE(thrower.spawnPending()) << frame;
        }
        EXPECT_EQ(thrower.throwCountdown(), 1);
        // The hundredth update throws and reloads the countdown to 100.
        thrower.update();
        ASSERT_TRUE(thrower.spawnPending());
        EXPECT_EQ(thrower.throwCountdown(), 100);
        // takeSpawnRequest() hands over the request and clears the pending flag.
        SpawnRequest request = thrower.takeSpawnRequest();
        EXPECT_FALSE(thrower.spawnPending());
        EXPECT_EQ(request.templateName, "badfruit");
        EXPECT_EQ(request.x, c.spawnX);
        // Spawn y is the vertical middle of the box: 50 + (0 + 30) / 2 = 65.
        EXPECT_EQ(request.y, 50.0 + (0.0 + 30.0) * 0.5);
        EXPECT_EQ(request.vx, c.spawnVx);
        EXPECT_EQ(request.vy, -10.0);
        // The thrower turns to face the way it throws.
        EXPECT_EQ(thrower.animations().currentName(), c.spawnVx > 0 ? "right" : "left");

        // A second cycle of 100 updates throws again, which shows the reload to 100 took effect.
        for (int frame = 1; frame < 100; ++frame)
            thrower.update();
        EXPECT_FALSE(thrower.spawnPending());
        thrower.update();
        EXPECT_TRUE(thrower.spawnPending());
    }
}

TEST(Thrower, ACountdownPassingOneWhileDyingNeverThrowsAgain)
{
    TestThrower thrower;
    prepareEnemy(thrower);
    // 50 updates bring the countdown from 100 to 50.
    for (int frame = 0; frame < 50; ++frame)
        thrower.update();
    thrower.die();
    // It keeps counting while dying: 50 - 100 = -50, passing 1 without a throw.
    for (int frame = 0; frame < 100; ++frame)
        thrower.update();
    EXPECT_FALSE(thrower.spawnPending());
    EXPECT_EQ(thrower.throwCountdown(), -50);
    // Back to life (as after a restart, which keeps the countdown).
    thrower.resetToStart();
    EXPECT_FALSE(thrower.hasProperty("dying"));
    for (int frame = 0; frame < 500; ++frame)
        thrower.update();
    EXPECT_FALSE(thrower.spawnPending());
    EXPECT_EQ(thrower.throwCountdown(), -550);

    // The count holds at the limit of a 32-bit integer instead of wrapping to 1.
    thrower.setCountdown(lowest + 1);
    thrower.update();
    thrower.update();
    thrower.update();
    EXPECT_EQ(thrower.throwCountdown(), lowest);
    EXPECT_FALSE(thrower.spawnPending());
}

class TestBullet : public BulletObject {
public:
    // Exposes the protected lifetime for the same limit check as the thrower.
    void setLifetime(int32_t frames) { lifetime_ = frames; }
};

TEST(Bullet, LastsThirtyFrames)
{
    BulletObject bullet;
    // Lifetime starts at 30 and falls by one per update; updates 1 to 29 leave the bullet alive.
    for (int frame = 1; frame < 30; ++frame) {
        bullet.update();
        ASSERT_FALSE(bullet.hasProperty("dead")) << frame;
    }
    // The thirtieth update brings the lifetime to 0 and marks the bullet "dead".
    bullet.update();
    EXPECT_TRUE(bullet.hasProperty("dead"));
    EXPECT_EQ(bullet.lifetime(), 0);
}

TEST(Bullet, AnExpiredBulletBroughtBackNoLongerExpiresAndItsCountHolds)
{
    TestBullet bullet;
    for (int frame = 0; frame < 30; ++frame)
        bullet.update();
    // As a restart would leave it: no longer dead, the count where it was.
    bullet.removeProperty("dead");
    // The lifetime is already 0 here; 40 more updates take it to -40 without marking the bullet
    // dead again.
    for (int frame = 0; frame < 40; ++frame)
        bullet.update();
    EXPECT_FALSE(bullet.hasProperty("dead"));
    EXPECT_EQ(bullet.lifetime(), -40);

    // lowest + 1, then two updates: the first reaches lowest, the second keeps it there.
    bullet.setLifetime(lowest + 1);
    bullet.update();
    bullet.update();
    EXPECT_EQ(bullet.lifetime(), lowest);
    EXPECT_FALSE(bullet.hasProperty("dead"));
}

TEST(Bullet, DiesOnSolidNonEnemiesAndIsNeverTurned)
{
    struct Case {
        const char* what;
        const char* words[2];
        bool dies;
    };
    // A solid partner kills the bullet unless it is also an enemy; a partner that is not solid
    // never does.
    const Case cases[] = {
        {"solid tile", {"solid", nullptr}, true},
        {"the player", {"solid", "player"}, true},
        {"solid enemy", {"solid", "enemy"}, false},
        {"something not solid", {"water", nullptr}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BulletObject bullet;
        bullet.addProperty("solid");
        bullet.addProperty("bullet");
        bullet.setPosition(10.0, 20.0);
        bullet.setVelocity(7.0, -10.0);
        BaseObject partner;
        for (const char* word : c.words) {
            if (word)
                partner.addProperty(word);
        }
        bullet.addContact(10.7, 20.0, sideRight, 1, &partner);
        // Whether or not it dies, move() empties the contacts, keeps vx 7 and vy -10 and steps a
        // tenth of each: x 10.7, y 19.
        bullet.move();
        EXPECT_EQ(bullet.hasProperty("dead"), c.dies);
        EXPECT_TRUE(bullet.contacts().empty());
        EXPECT_EQ(bullet.vx(), 7.0);
        EXPECT_EQ(bullet.vy(), -10.0);
        EXPECT_EQ(bullet.x(), 10.0 + 0.1 * 7.0);
        EXPECT_EQ(bullet.y(), 20.0 + 0.1 * -10.0);
    }
}

class TestFallingBlock : public FallingBlock {
public:
    // Queues a contact from above at the block's own position and handles it at once with move().
    void stepOn(BaseObject& partner)
    {
        addContact(x(), y(), sideAbove, 0, &partner);
        move();
    }
};

TEST(FallingBlock, FallsOnTheThirdFrameAfterBeingStoodOnOnce)
{
    TestFallingBlock block;
    block.addProperty("solid");
    BaseObject player;
    makeSolid(player, "player");
    block.stepOn(player);
    EXPECT_TRUE(block.hasProperty("I have been stepped on"));
    block.update();
    // fallDelay starts at 2 and drops by one per update once the block is marked.
    EXPECT_EQ(block.fallDelay(), 1);
    block.update();
    EXPECT_EQ(block.fallDelay(), 0);
    EXPECT_FALSE(block.hasProperty("fall"));
    // The update that finds the delay at 0 adds "fall" and reloads the delay to 2.
    block.update();
    EXPECT_TRUE(block.hasProperty("fall"));
    EXPECT_EQ(block.fallDelay(), 2);

    // 0.15 more speed after every sub-step's step: vy 0, 0.15, ... 1.35 in the steps.
    for (int step = 0; step < 10; ++step)
        block.move();
    EXPECT_NEAR(block.vy(), 1.5, 1e-12);
    // Each of the ten moves steps by a tenth of vy before adding 0.15, so y = 0.1 * 0.15 * (0 + 1
    // + ... + 9) = 0.1 * 0.15 * 45 = 0.675.
    EXPECT_NEAR(block.y(), 0.1 * 0.15 * 45.0, 1e-12);

    // The mark stays: "fall" again every third frame.
    block.update();
    block.update();
    block.update();
    int falls = 0;
    for (const std::string& word : block.properties())
        falls += word == "fall" ? 1 : 0;
    // Three more updates go 1, 0 and then add "fall" again, so the list holds the word twice:
    // properties may repeat.
    EXPECT_EQ(falls, 2);
}

TEST(FallingBlock, AnswersSolidPartnersEvenWhenNotSolidItself)
{
    struct Case {
        const char* what;
        bool blockSolid, partnerSolid;
        bool stepped;
    };
    // Only the partner's "solid" decides whether the step counts; the block's own "solid" does not
    // matter.
    const Case cases[] = {
        {"both solid", true, true, true},
        {"block not solid", false, true, true},
        {"partner not solid", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFallingBlock block;
        if (c.blockSolid)
            block.addProperty("solid");
        BaseObject partner;
        if (c.partnerSolid)
            partner.addProperty("solid");
        block.stepOn(partner);
        EXPECT_EQ(block.hasProperty("I have been stepped on"), c.stepped);
    }
}

TEST(FallingBlock, LandsOnWhatIsBelowAndOnlySnapsSideways)
{
    FallingBlock block;
    block.addProperty("fall");
    block.setPosition(0.0, 100.0);
    block.setVelocity(0.0, 3.0);
    BaseObject floor;
    makeSolid(floor);
    // A solid floor below, 0.3 ahead, with vy 3.
    block.addContact(0.0, 100.3, sideBelow, 1, &floor);
    block.move();
    // Snapped back to 100, the position it had before the step.
    EXPECT_DOUBLE_EQ(block.y(), 100.0);
    // Landed (pending 0), then the fall adds its sub-step's share again.
    EXPECT_EQ(block.vy(), 0.15);
    // A contact from below is a landing, not a step on the block.
    EXPECT_FALSE(block.hasProperty("I have been stepped on"));

    block.setVelocity(2.0, 0.0);
    block.removeProperty("fall");
    // With "fall" removed, this move adds nothing to vy, so only the sideways snap is checked.
    block.addContact(0.2, 100.0, sideRight, 1, &floor);
    block.move();
    EXPECT_DOUBLE_EQ(block.x(), 0.0);
    // The snap stops this step only; the pending velocity is kept.
    EXPECT_EQ(block.vx(), 2.0);
}

TEST(FallingBlock, ARestartBringsItBackButKeepsTheDelay)
{
    TestFallingBlock block;
    block.addProperty("solid");
    block.setPosition(64.0, 32.0);
    // saveStart() records (64, 32) and the property list as the state resetToStart() returns to.
    block.saveStart();
    BaseObject player;
    makeSolid(player, "player");
    block.stepOn(player);
    block.update();
    block.update();
    block.update();
    // Four updates: delay 1, 0, "fall" with the delay reloaded to 2, then 1.
    block.update();
    for (int step = 0; step < 10; ++step)
        block.move();
    ASSERT_GT(block.y(), 32.0);
    // The reset restores position, vy 0 and the property list, dropping "fall" and the stepped
    // mark, but not fallDelay.
    block.resetToStart();
    EXPECT_EQ(block.x(), 64.0);
    EXPECT_EQ(block.y(), 32.0);
    EXPECT_EQ(block.vy(), 0.0);
    EXPECT_EQ(block.properties(), PropertyList{"solid"});
    EXPECT_EQ(block.fallDelay(), 1);
    // Stood on again, it falls on the second frame instead of the third.
    block.stepOn(player);
    // Starting from delay 1, one update reaches 0 and the next adds "fall".
    block.update();
    EXPECT_FALSE(block.hasProperty("fall"));
    block.update();
    EXPECT_TRUE(block.hasProperty("fall"));
}

TEST(ManaJar, VanishesOnlyAtTheTouchOfASolidPlayer)
{
    struct Case {
        const char* what;
        const char* words[2];
        uint8_t side;
        bool taken;
    };
    // The jar is taken only by a partner that is both "solid" and "player"; the side does not
    // matter.
    const Case cases[] = {
        {"player from the left", {"solid", "player"}, sideLeft, true},
        {"player from above", {"solid", "player"}, sideAbove, true},
        {"player from below", {"solid", "player"}, sideBelow, true},
        {"player from the right", {"solid", "player"}, sideRight, true},
        {"dying player", {"player", nullptr}, sideLeft, false},
        {"solid enemy", {"solid", "enemy"}, sideLeft, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManaJar jar;
        jar.addProperty("givemagic");
        jar.setPosition(30.0, 40.0);
        // The velocity is set only to show that move() ignores it.
        jar.setVelocity(3.0, -3.0);
        BaseObject partner;
        for (const char* word : c.words) {
            if (word)
                partner.addProperty(word);
        }
        jar.addContact(30.0, 40.0, c.side, 0, &partner);
        jar.move();
        EXPECT_EQ(jar.hasProperty("dead"), c.taken);
        EXPECT_TRUE(jar.contacts().empty());
        // A jar never moves.
        EXPECT_EQ(jar.x(), 30.0);
        EXPECT_EQ(jar.y(), 40.0);
        // The flags are cleared at every move.
        jar.move();
        // The four touched flags are summed; after a move with no contacts every one is 0.
        EXPECT_EQ(jar.touchedAbove() + jar.touchedBelow() + jar.touchedLeft() +
                      jar.touchedRight(),
                  0);
    }
}

}  // namespace
