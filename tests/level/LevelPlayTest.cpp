#include "level/Level.h"
#include "level/LevelTestSupport.h"
#include "objects/BulletObject.h"
#include "objects/MovingObject.h"
#include "objects/PlayerObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace leveltest;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Templates of the play fixtures; boxes start at the object's position.
const std::string blockTemplates =
    "<template class=\"BlockObject\"><name>earth</name><boundary x1=\"32\" y1=\"32\"/>"
    "<property>solid</property><blockkey>#</blockkey></template>";
const std::string objectTemplates =
    "<template class=\"RuneObject\"><name>rune</name><boundary x1=\"8\" y1=\"8\"/>"
    "<property>rune</property></template>"
    // A player that neither falls nor collides: it keeps the camera where we want it.
    "<template class=\"Player\"><name>still</name><boundary x1=\"10\" y1=\"20\"/></template>"
    "<template class=\"Player\"><name>hero</name><boundary x1=\"10\" y1=\"20\"/>"
    "<property>solid</property><property>heavy</property><property>stoppable</property>"
    "<property>player</property><magic><rune>rune</rune><rune>rune</rune></magic></template>"
    "<template class=\"MovingGroundObject\"><name>box</name><boundary x1=\"10\" y1=\"10\"/>"
    "<property>solid</property></template>"
    "<template class=\"MovingGroundObject\"><name>crate</name><boundary x1=\"10\" y1=\"10\"/>"
    "<property>solid</property><property>heavy</property></template>"
    "<template class=\"MovingGroundObject\"><name>plank</name><boundary x1=\"70\" y1=\"10\"/>"
    "<property>solid</property><property>heavy</property></template>"
    "<template class=\"MovingFlyingObject\"><name>lift</name><boundary x1=\"10\" y1=\"10\"/>"
    "<property>moving block</property></template>"
    "<template class=\"EnemyGroundObject\"><name>beetle</name><boundary x1=\"20\" y1=\"20\"/>"
    "<property>solid</property><property>heavy</property><property>enemy</property></template>"
    "<template class=\"ThrowerObject\"><name>thrower</name><boundary x1=\"20\" y1=\"30\"/>"
    "<property>solid</property><property>heavy</property><property>enemy</property></template>"
    "<template class=\"BulletObject\"><name>badfruit</name><boundary x1=\"8\" y1=\"8\"/>"
    "<property>heavy</property><property>bullet</property></template>"
    "<template class=\"FallingBlock\"><name>crumble</name><boundary x1=\"32\" y1=\"16\"/>"
    "<property>solid</property></template>"
    "<template class=\"ManaJar\"><name>jar</name><boundary x1=\"10\" y1=\"10\"/>"
    "<property>givemagic</property></template>";

// A layout of the given rows; every row the same width.
std::string rows(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

std::string emptyRows(int width, int height)
{
    return rows(std::vector<std::string>(static_cast<size_t>(height), std::string(width, '.')));
}

std::string object(const std::string& type, double x, double y, const std::string& more = "")
{
    char position[96];
    snprintf(position, sizeof position, "x=\"%.17g\" y=\"%.17g\"", x, y);
    return "<levelobject type=\"" + type + "\" " + position + more + "/>";
}

// A levelobject with a route of one point.
std::string walker(const std::string& type, double x, double y, double speed, double degrees,
                   int ticks)
{
    char text[256];
    snprintf(text, sizeof text,
             "<levelobject type=\"%s\" x=\"%.17g\" y=\"%.17g\"><route><point speed=\"%.17g\" "
             "direction=\"%.17g\" ticks=\"%d\"/></route></levelobject>",
             type.c_str(), x, y, speed, degrees, ticks);
    return text;
}

// Every case runs with the collision probe trying every object in play
// (false) and with the broad phase handing it only the nearby ones (true):
// both must play the same.
class LevelPlay : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ensureVideo();
        setCellSizes(32, 32);
    }
    void TearDown() override { setCellSizes(32, 32); }

    // Loads a level of that layout with the fixture templates and the objects.
    Level& load(const std::string& layout, const std::string& objects)
    {
        dir.write("data/levels/play.xml", "<level><layout>" + layout +
                                              "</layout><music>m.ogg</music>" + blockTemplates +
                                              objectTemplates + objects + "</level>");
        level = std::make_unique<Level>();
        level->setBroadPhase(GetParam());
        CaptureStderr();
        bool loaded = level->load("play.xml", nullptr);
        std::string messages = GetCapturedStderr();
        EXPECT_TRUE(loaded) << messages;
        return *level;
    }

    // Runs frames and hands back what they wrote to the error stream.
    std::string frames(int count)
    {
        CaptureStderr();
        for (int i = 0; i < count; ++i)
            level->update();
        return GetCapturedStderr();
    }

    // The level object made from the n-th "levelobject" element (0: the first).
    BaseObject& placed(size_t n) const { return *placedObjects.at(n); }
    void rememberPlaced()
    {
        placedObjects.clear();
        for (const auto& object : level->objects())
            placedObjects.push_back(object.get());
    }

    bool inPlay(const BaseObject& object) const
    {
        const auto& active = level->activeObjects();
        return std::find(active.begin(), active.end(), &object) != active.end();
    }

    PlayerObject& player() const { return *level->player(); }

    ScratchDir dir;
    std::unique_ptr<Level> level;
    std::vector<BaseObject*> placedObjects;
};

// Earth along the bottom row of a layout width cells wide and height high.
std::string floorLevel(int width, int height)
{
    std::vector<std::string> lines(static_cast<size_t>(height - 1), std::string(width, '.'));
    lines.push_back(std::string(width, '#'));
    return rows(lines);
}

TEST_P(LevelPlay, AHeavyObjectRestingOnATileDoesNotSink)
{
    // Earth from y 64; the crate's bottom 0.05 above it.
    load(floorLevel(3, 3), object("still", 70, 0) + object("crate", 40, 53.95) +
                               object("crate", 10, 0));
    rememberPlaced();
    BaseObject& resting = placed(1);
    BaseObject& dropped = placed(2);
    for (int frame = 1; frame <= 100; ++frame) {
        frames(1);
        ASSERT_EQ(resting.vy(), 0.0) << frame;
        ASSERT_NEAR(resting.y(), 53.95, 1e-9) << frame;
    }
    EXPECT_TRUE(inPlay(resting));
    // A dropped crate comes to rest at most a tenth of its speed above the earth.
    EXPECT_EQ(dropped.vy(), 0.0);
    EXPECT_LT(dropped.y() + 10.0, 64.0);
    EXPECT_GT(dropped.y() + 10.0, 64.0 - 0.1 - 1e-9);
}

TEST_P(LevelPlay, GravityComesOncePerFrameAfterTheUpdate)
{
    // The route sets vy -5 on the first frame; gravity then makes it -4.
    load(emptyRows(10, 20),
         object("still", 200, 0) + object("crate", 10, 100) +
             "<levelobject type=\"crate\" x=\"50\" y=\"300\"><route><point speed=\"5\" "
             "direction=\"270\" ticks=\"100\"/></route></levelobject>");
    rememberPlaced();
    frames(1);
    EXPECT_EQ(placed(1).vy(), 1.0);
    EXPECT_NEAR(placed(1).y(), 101.0, 1e-12);
    double routeVy = 5.0 * std::sin(270.0 * 0.017453292519943295);
    EXPECT_EQ(placed(2).vy(), routeVy + 1.0);
    EXPECT_NEAR(placed(2).y(), 300.0 + routeVy + 1.0, 1e-12);
    frames(1);
    EXPECT_EQ(placed(1).vy(), 2.0);
    EXPECT_NEAR(placed(1).y(), 103.0, 1e-12);
}

TEST_P(LevelPlay, ObjectsAreKeptInsideTheLevelAndKilledBelowIt)
{
    // 10 x 3 cells: 320 wide, 96 high; killed below 96 + 150.
    load(emptyRows(10, 3), object("still", 100, 10) + object("box", -5, 10) +
                               object("box", 400, 12) + object("box", 50, 246.5) +
                               object("box", 60, 246));
    rememberPlaced();
    frames(1);
    EXPECT_EQ(placed(1).x(), 0.0);
    EXPECT_EQ(placed(1).y(), 10.0);
    EXPECT_EQ(placed(2).x(), 320.0);
    EXPECT_EQ(placed(2).y(), 12.0);
    EXPECT_TRUE(placed(3).hasProperty("dead"));
    EXPECT_FALSE(inPlay(placed(3)));
    EXPECT_FALSE(placed(4).hasProperty("dead"));
    EXPECT_TRUE(inPlay(placed(4)));
    // Out of play for good: not brought back by the next activation.
    frames(1);
    EXPECT_FALSE(inPlay(placed(3)));
    EXPECT_EQ(level->objects().size(), 5u);
}

// Both leave play in sub-step 0, each after its one tenth of a step; the
// object after them still makes all ten.
TEST_P(LevelPlay, TwoObjectsLeavingPlayInOneSubStepAreBothHandled)
{
    load(emptyRows(40, 3), object("still", 600, 10) + walker("box", 100, 300, 10, 0, 100) +
                               walker("box", 200, 300, 10, 0, 100) +
                               walker("box", 300, 10, 10, 0, 100));
    rememberPlaced();
    ASSERT_EQ(level->activeObjects().size(), 0u);
    frames(1);
    EXPECT_FALSE(inPlay(placed(1)));
    EXPECT_FALSE(inPlay(placed(2)));
    EXPECT_TRUE(placed(1).hasProperty("dead"));
    EXPECT_TRUE(placed(2).hasProperty("dead"));
    EXPECT_DOUBLE_EQ(placed(1).x(), 101.0);
    EXPECT_DOUBLE_EQ(placed(2).x(), 201.0);
    EXPECT_NEAR(placed(3).x(), 310.0, 1e-9);
    ASSERT_EQ(level->activeObjects().size(), 2u);
    EXPECT_EQ(level->activeObjects()[0], &placed(0));
    EXPECT_EQ(level->activeObjects()[1], &placed(3));
}

TEST_P(LevelPlay, ADeadEnemyComesBackWhenThePlayerLosesALife)
{
    load(emptyRows(20, 10), object("still", 300, 100) + walker("beetle", 100, 50, 2, 0, 1000));
    rememberPlaced();
    // The still player is not heavy; the beetle is, so it needs no floor to move.
    frames(1);
    BaseObject& beetle = placed(1);
    ASSERT_TRUE(inPlay(beetle));
    EXPECT_DOUBLE_EQ(beetle.x(), 102.0);
    beetle.kill();
    frames(1);
    EXPECT_FALSE(inPlay(beetle));
    double whereItDied = beetle.x();
    double heightItDied = beetle.y();
    frames(3);
    EXPECT_EQ(beetle.x(), whereItDied);
    EXPECT_EQ(beetle.y(), heightItDied);
    EXPECT_FALSE(inPlay(beetle));

    player().kill();
    std::string messages = frames(1);
    EXPECT_NE(messages.find("Lives: 2\n"), std::string::npos) << messages;
    EXPECT_EQ(player().lives(), 2);
    EXPECT_FALSE(player().hasProperty("dead"));
    EXPECT_TRUE(inPlay(player()));
    EXPECT_TRUE(level->takeRestarted());
    EXPECT_FALSE(level->takeRestarted());
    EXPECT_FALSE(beetle.hasProperty("dead"));
    EXPECT_EQ(beetle.x(), 100.0);
    EXPECT_EQ(beetle.y(), 50.0);
    EXPECT_FALSE(inPlay(beetle));
    frames(1);
    EXPECT_TRUE(inPlay(beetle));
    // Its route starts over.
    EXPECT_DOUBLE_EQ(beetle.x(), 102.0);
}

TEST_P(LevelPlay, APlayerFallingOutOfTheLevelLosesALifeAndStartsAgain)
{
    load(emptyRows(10, 3), object("hero", 100, 10));
    std::string messages = frames(30);
    EXPECT_NE(messages.find("Lives: 2\n"), std::string::npos) << messages;
    EXPECT_EQ(player().lives(), 2);
    EXPECT_TRUE(level->takeRestarted());
}

TEST_P(LevelPlay, TheCameraFollowsThePlayerWithinTheLevel)
{
    struct Case {
        int blockSize, tileSize, width, height;
        double x, y;
        int cameraX, cameraY;
    };
    const Case cases[] = {
        // 500 units wide at scale 1: 0 first, then 500 - 640 = -140 whatever the player does.
        {50, 50, 10, 10, 0.0, 0.0, -140, 0},
        {50, 50, 10, 10, 250.0, 100.0, -140, 0},
        {50, 50, 10, 10, 499.9, 499.0, -140, 20},
        {32, 32, 40, 30, 700.7, 500.5, 380, 212},
        {32, 32, 40, 30, 1250.0, 950.0, 640, 480},
        {32, 32, 40, 30, 100.0, 100.0, 0, 0},
        {32, 32, 40, 30, 319.5, 287.5, 0, 0},
        // Scale 2: anchor (640, 576), view 1280 x 960 world units.
        {64, 32, 40, 20, 900.5, 700.0, 260, 124},
        {64, 32, 40, 20, 5000.0, 5000.0, 1280, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        setCellSizes(c.blockSize, c.tileSize);
        load(emptyRows(c.width, c.height), object("still", c.x, c.y));
        frames(1);
        EXPECT_EQ(level->cameraX(), c.cameraX);
        EXPECT_EQ(level->cameraY(), c.cameraY);
    }
}

TEST_P(LevelPlay, TheCameraStaysWhileThePlayerIsDying)
{
    load(emptyRows(40, 30), object("still", 700, 500));
    frames(1);
    ASSERT_EQ(level->cameraX(), 380);
    ASSERT_EQ(level->cameraY(), 212);
    player().animations().addAnimation("dying");
    player().die();
    player().setPosition(900.0, 600.0);
    frames(1);
    EXPECT_EQ(level->cameraX(), 380);
    EXPECT_EQ(level->cameraY(), 212);
}

TEST_P(LevelPlay, ObjectsComeIntoPlayInsideTheOpenSquareAroundTheCamera)
{
    load(emptyRows(200, 3), object("still", 100, 10) + object("box", 1499.9, 10) +
                                object("box", 1500, 10) + object("box", 600, -1499.9) +
                                object("box", 600, -1500) + walker("lift", 5000, 10, 3, 0, 1000));
    rememberPlaced();
    level->setCamera(0, 0);
    frames(1);
    EXPECT_TRUE(inPlay(placed(0)));
    EXPECT_TRUE(inPlay(placed(1)));
    EXPECT_FALSE(inPlay(placed(2)));
    EXPECT_TRUE(inPlay(placed(3)));
    EXPECT_FALSE(inPlay(placed(4)));
    // A moving block plays however far away it is.
    EXPECT_TRUE(inPlay(placed(5)));
    frames(4);
    EXPECT_NEAR(placed(5).x(), 5015.0, 1e-9);
    EXPECT_TRUE(inPlay(placed(5)));
}

TEST_P(LevelPlay, AnObjectLeavingPlayGoesToTheEndOfTheLevelList)
{
    load(emptyRows(200, 3), object("box", 1400, 10) + object("still", 100, 10));
    rememberPlaced();
    level->setCamera(0, 0);
    frames(1);
    ASSERT_EQ(level->activeObjects(), (std::vector<BaseObject*>{&placed(0), &placed(1)}));
    level->setCamera(-1000, 0);
    frames(1);
    EXPECT_EQ(level->activeObjects(), (std::vector<BaseObject*>{&placed(1)}));
    ASSERT_EQ(level->objects().size(), 2u);
    EXPECT_EQ(level->objects()[0].get(), &placed(1));
    EXPECT_EQ(level->objects()[1].get(), &placed(0));
    level->setCamera(0, 0);
    frames(1);
    EXPECT_EQ(level->activeObjects(), (std::vector<BaseObject*>{&placed(1), &placed(0)}));
}

TEST_P(LevelPlay, AnObjectWiderThanACellTestsEveryCellItSpans)
{
    // The plank spans columns 0 to 2 (x 10 to 80); only one of them is earth.
    for (const char* ground : {"#..", ".#.", "..#"}) {
        SCOPED_TRACE(ground);
        load(rows({"...", "...", ground}), object("still", 0, 0) + object("plank", 10, 40));
        rememberPlaced();
        frames(30);
        EXPECT_EQ(placed(1).vy(), 0.0);
        EXPECT_LT(placed(1).y() + 10.0, 64.0);
        EXPECT_GT(placed(1).y() + 10.0, 63.9 - 1e-9);
    }
}

TEST_P(LevelPlay, LandingOnAnEnemyKillsIt)
{
    // Earth from y 96; the beetle stands on it, the hero drops onto the beetle.
    load(floorLevel(10, 4), object("beetle", 100, 75.95) + object("hero", 105, 20));
    rememberPlaced();
    BaseObject& beetle = placed(0);
    int killedAt = -1;
    for (int frame = 1; frame <= 30 && killedAt < 0; ++frame) {
        frames(1);
        if (beetle.hasProperty("dying"))
            killedAt = frame;
    }
    ASSERT_GT(killedAt, 0);
    EXPECT_FALSE(beetle.hasProperty("solid"));
    EXPECT_FALSE(player().hasProperty("invulnerable"));
    EXPECT_FALSE(player().hasProperty("dying"));
    // It falls through the earth and out of the level; the hero lands on the earth.
    frames(60);
    EXPECT_TRUE(beetle.hasProperty("dead"));
    EXPECT_FALSE(inPlay(beetle));
    EXPECT_EQ(player().lives(), 3);
    EXPECT_EQ(player().vy(), 0.0);
    EXPECT_GT(player().y() + 20.0, 96.0 - 0.1 - 1e-9);
    EXPECT_LT(player().y() + 20.0, 96.0);
}

// Walking into a beetle hurts: with mana to spare it costs 10 mana, without
// it the player dies, falls out and loses a life.
TEST_P(LevelPlay, WalkingIntoAnEnemyHurtsAndWithoutManaKills)
{
    struct Case {
        const char* what;
        double mana;
        bool kills;
    };
    const Case cases[] = {{"15 mana", 15.0, false}, {"no mana", 0.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(floorLevel(10, 4),
             object("hero", 60, 75.95, " vx=\"7\"") + object("beetle", 100, 75.95));
        rememberPlaced();
        player().magic().setMana(c.mana);
        BaseObject& beetle = placed(1);
        int hurtAt = -1;
        for (int frame = 1; frame <= 20 && hurtAt < 0; ++frame) {
            frames(1);
            if (player().hasProperty("invulnerable"))
                hurtAt = frame;
        }
        ASSERT_GT(hurtAt, 0);
        EXPECT_EQ(player().hasProperty("dying"), c.kills);
        EXPECT_FALSE(beetle.hasProperty("dying"));
        EXPECT_EQ(player().lives(), 3);
        if (!c.kills) {
            EXPECT_NEAR(player().magic().mana(), 15.0 + hurtAt * 0.0015 - 10.0, 1e-9);
            continue;
        }
        EXPECT_EQ(player().magic().mana(), 0.0);
        // Dying, it falls through the earth and out: a life is lost and all starts again.
        std::string messages;
        for (int frame = 1; frame <= 100 && player().lives() == 3; ++frame)
            messages += frames(1);
        EXPECT_NE(messages.find("Lives: 2\n"), std::string::npos);
        EXPECT_EQ(player().lives(), 2);
        EXPECT_FALSE(player().hasProperty("dying"));
    }
}

TEST_P(LevelPlay, AFallingBlockFallsThreeFramesAfterBeingStoodOn)
{
    // No earth: the block hangs at y 60 until it falls.
    load(emptyRows(12, 6), object("crumble", 100, 60) + object("hero", 105, 39.95));
    rememberPlaced();
    BaseObject& block = placed(0);
    frames(1);
    ASSERT_TRUE(block.hasProperty("I have been stepped on"));
    EXPECT_EQ(player().onGround(), 1);
    // The player leaves; the block falls all the same.
    player().setPosition(300.0, 0.0);
    frames(2);
    EXPECT_FALSE(block.hasProperty("fall"));
    EXPECT_EQ(block.y(), 60.0);
    frames(1);
    EXPECT_TRUE(block.hasProperty("fall"));
    EXPECT_GT(block.y(), 60.0);
}

TEST_P(LevelPlay, AJarGivesOneManaOnce)
{
    load(floorLevel(10, 4), object("hero", 60, 75.95, " vx=\"5\"") + object("jar", 80, 80));
    rememberPlaced();
    BaseObject& jar = placed(1);
    frames(20);
    EXPECT_TRUE(jar.hasProperty("dead"));
    EXPECT_FALSE(inPlay(jar));
    EXPECT_NEAR(player().magic().mana(), 1.0 + 20 * 0.0015, 1e-9);
}

TEST_P(LevelPlay, AThrowerThrowsAfterAHundredFramesAndTheFruitDiesOnTheEarth)
{
    // Earth from y 96; the thrower stands on it, the player far to its right,
    // a beetle right next to the thrower in the fruit's way.
    load(floorLevel(20, 4), object("thrower", 100, 65.95) + object("still", 400, 40) +
                                object("beetle", 125, 75.95));
    rememberPlaced();
    BaseObject& thrower = placed(0);
    BaseObject& beetle = placed(2);
    frames(99);
    ASSERT_EQ(level->objects().size(), 3u);
    double throwerY = thrower.y();
    frames(1);
    ASSERT_EQ(level->objects().size(), 4u);
    BaseObject& fruit = *level->objects()[3];
    EXPECT_EQ(fruit.name(), "badfruit");
    EXPECT_EQ(fruit.className(), "BulletObject");
    EXPECT_EQ(fruit.x(), 120.0);
    EXPECT_EQ(fruit.y(), throwerY + 15.0);
    EXPECT_EQ(fruit.vx(), 7.0);
    EXPECT_EQ(fruit.vy(), -10.0);
    // Spawned objects come into play at the next update.
    EXPECT_FALSE(inPlay(fruit));
    frames(1);
    EXPECT_TRUE(inPlay(fruit));
    // It flies through the beetle, an enemy; neither of them minds.
    EXPECT_FALSE(fruit.hasProperty("dead"));
    EXPECT_EQ(fruit.vx(), 7.0);
    EXPECT_FALSE(beetle.hasProperty("dying"));
    int diedAt = -1;
    for (int frame = 2; frame <= 30 && diedAt < 0; ++frame) {
        frames(1);
        if (fruit.hasProperty("dead"))
            diedAt = frame;
    }
    ASSERT_GT(diedAt, 0);
    EXPECT_LT(diedAt, 30);
    EXPECT_GT(dynamic_cast<BulletObject&>(fruit).lifetime(), 0);
    EXPECT_FALSE(inPlay(fruit));
    // It died in the sub-step in which its box reached the earth at y 96.
    EXPECT_GE(fruit.y() + 8.0, 96.0 - 1e-9);
    EXPECT_LT(fruit.y() + 8.0, 96.0 + 0.1 * fruit.vy() + 1e-9);
    EXPECT_EQ(fruit.vx(), 7.0);
}

TEST_P(LevelPlay, AFruitSpawnedInsideEarthDiesInItsFirstSubStep)
{
    load(floorLevel(10, 4), object("still", 10, 10));
    CaptureStderr();
    bool spawned = level->spawn("badfruit", 200.0, 100.0, 3.0, 0.0);
    bool unknown = level->spawn("nothing", 200.0, 100.0, 3.0, 0.0);
    bool none = level->spawn(nullptr, 200.0, 100.0, 3.0, 0.0);
    GetCapturedStderr();
    ASSERT_TRUE(spawned);
    EXPECT_FALSE(unknown);
    EXPECT_FALSE(none);
    BaseObject& fruit = *level->objects().back();
    frames(1);
    EXPECT_TRUE(fruit.hasProperty("dead"));
    EXPECT_FALSE(inPlay(fruit));
    EXPECT_EQ(dynamic_cast<BulletObject&>(fruit).lifetime(), 29);
    EXPECT_DOUBLE_EQ(fruit.x(), 200.0 + 0.1 * 3.0);
    EXPECT_DOUBLE_EQ(fruit.y(), 100.0 + 0.1 * 1.0);
}


// Trial moves of a tenth of the velocity are made only beyond 0.0001: below
// that the probe finds nothing and the box creeps into the wall.
TEST_P(LevelPlay, TinyVelocitiesMakeNoTrialMoves)
{
    struct Case {
        double vx;
        double x, afterVx;
    };
    const Case cases[] = {
        {0.0009, 54.0 + 10 * 0.1 * 0.0009, 0.0009},
        // Found the wall in sub-step 0: put back and turned; then nine tenths away.
        {0.0011, 54.0 - 9 * 0.1 * 0.0011, -0.0011},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vx);
        char velocity[48];
        snprintf(velocity, sizeof velocity, " vx=\"%.17g\"", c.vx);
        // Earth in the third column from x 64; the box's right edge touches it.
        load(rows({"..#", "..."}), object("still", 0, 40) + object("box", 54, 10, velocity));
        rememberPlaced();
        frames(1);
        EXPECT_NEAR(placed(1).x(), c.x, 1e-12);
        EXPECT_EQ(placed(1).vx(), c.afterVx);
    }
}

// Jump held (called before every update, as the level frame does): the hero
// jumps in the frame after each frame in which it stood on the earth.
TEST_P(LevelPlay, HoldingJumpJumpsAgainAsSoonAsItLands)
{
    load(floorLevel(10, 4), object("hero", 60, 75.95));
    std::vector<int> jumps;
    int landed = -1;
    for (int frame = 0; frame < 80; ++frame) {
        bool onGround = player().onGround() == 1;
        player().jump();
        if (player().vy() == -12.5) {
            EXPECT_TRUE(onGround) << frame;
            if (!jumps.empty()) {
                EXPECT_EQ(frame, landed + 1);
            }
            jumps.push_back(frame);
            landed = -1;
        } else {
            EXPECT_FALSE(onGround) << frame;
        }
        frames(1);
        if (landed < 0 && player().onGround() == 1)
            landed = frame;
    }
    ASSERT_GE(jumps.size(), 2u);
    EXPECT_EQ(jumps[0], 1);
}

// Twenty throws in one sub-step grow the level list several times over while
// the objects in play are walked; every thrown fruit comes into play next frame.
TEST_P(LevelPlay, ManySpawnsInOneSubStepAreAllPlaced)
{
    std::string objects = object("still", 900, 40);
    for (int i = 0; i < 20; ++i)
        objects += object("thrower", 30.0 * i, 65.95);
    load(floorLevel(40, 4), objects);
    frames(100);
    ASSERT_EQ(level->objects().size(), 41u);
    EXPECT_EQ(level->activeObjects().size(), 21u);
    for (size_t i = 21; i < 41; ++i) {
        EXPECT_EQ(level->objects()[i]->name(), "badfruit");
        EXPECT_EQ(level->objects()[i]->vx(), 7.0);
    }
    frames(1);
    EXPECT_EQ(level->activeObjects().size(), 41u);
}

INSTANTIATE_TEST_SUITE_P(BothProbes, LevelPlay, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "BroadPhase" : "EveryObject";
                         });

}  // namespace
