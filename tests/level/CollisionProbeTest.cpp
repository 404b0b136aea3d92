#include "level/BroadPhase.h"
#include "level/CollisionProbe.h"
#include "level/TileMap.h"

#include "objects/BlockObject.h"
#include "objects/EnemyGroundObject.h"
#include "objects/PlayerObject.h"
#include "objects/RuneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// Registers the block of key as a prototype, solid or not.
void addBlock(TileMap& map, char key, bool solid)
{
    BlockObject block;
    block.setClassName("BlockObject");
    block.setName(std::string("block-") + key);
    block.setBlockKey(key);
    block.setBoundary(0.0, 0.0, 32.0, 32.0);
    if (solid)
        block.addProperty("solid");
    testing::internal::CaptureStderr();
    map.addBlockPrototype(block);
    testing::internal::GetCapturedStderr();
}

bool touches(const BaseObject& holder, const BaseObject& partner)
{
    for (const Contact& contact : holder.contacts()) {
        if (contact.partner == &partner)
            return true;
    }
    return false;
}

// The probe is run on its own and through the broad phase, which must hand it
// the same objects in the same order.
class ProbeTest : public testing::TestWithParam<bool> {
protected:
    void probe(TileMap& map, const std::vector<BaseObject*>& active, size_t index)
    {
        if (GetParam()) {
            grid_.rebuild(active);
            CollisionProbe(map, active, &grid_).probe(index);
        } else {
            CollisionProbe(map, active).probe(index);
        }
    }

    BroadPhase grid_;
};

// A player at (100, 200) that owns one rune (box 0..10) and has the mana to
// show it; a cast makes it a killer. The rune is then put at (300, 300).
void armPlayer(PlayerObject& player, bool casting, bool magic)
{
    RuneObject rune;
    rune.setName("rune");
    rune.addProperty("rune");
    rune.setBoundary(0.0, 0.0, 10.0, 10.0);
    rune.animations().addAnimation("default");
    rune.animations().addAnimation("killer");
    PlayerObject source;
    testing::internal::CaptureStderr();
    source.magic().addRune(rune);
    player.copyFrom(source);
    testing::internal::GetCapturedStderr();
    player.setBoundary(0.0, 0.0, 10.0, 20.0);
    player.setPosition(100.0, 200.0);
    if (magic)
        player.addProperty("magic");
    player.magic().setMana(10.0);
    if (casting)
        player.magic().cast();
    player.magic().chooseActiveRunes();
    ASSERT_EQ(player.magic().activeRunes().size(), 1u);
    player.magic().activeRunes()[0]->setPosition(300.0, 300.0);
}

void makeEnemy(EnemyGroundObject& enemy, double x, double y)
{
    enemy.setBoundary(0.0, 0.0, 20.0, 20.0);
    enemy.addProperty("solid");
    enemy.addProperty("enemy");
    enemy.setPosition(x, y);
}

// The runes of a "magic" owner are tried against the objects in play on the
// vertical axis only, skipping position 0 of the list; a casting (killer) rune
// kills the enemy it touches, a resting one does not.
TEST_P(ProbeTest, RunesTouchEnemiesAndOnlyCastingOnesKill)
{
    struct Case {
        const char* what;
        bool casting;
        bool magic;
        bool touched;
        bool dies;
    };
    const Case cases[] = {
        {"casting rune", true, true, true, true},
        {"resting rune", false, true, true, false},
        {"owner without the magic word", true, false, false, false},
    };
    TileMap map;
    map.init({}, nullptr, 0, 0, 32, 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerObject player;
        armPlayer(player, c.casting, c.magic);
        const RuneObject& rune = *player.magic().activeRunes()[0];
        EXPECT_EQ(rune.hasProperty("killer"), c.casting);
        // The first object of the list overlaps the rune as much as the enemy does.
        EnemyGroundObject first;
        EnemyGroundObject enemy;
        makeEnemy(first, 295.0, 290.0);
        makeEnemy(enemy, 295.0, 290.0);
        std::vector<BaseObject*> active = {&first, &player, &enemy};
        probe(map, active, 1);
        EXPECT_TRUE(first.contacts().empty());
        ASSERT_EQ(touches(enemy, rune), c.touched);
        if (c.touched) {
            ASSERT_EQ(enemy.contacts().size(), 1u);
            // Centres level in x: a horizontal trial would give the enemy its
            // partner on the left; the vertical one gives it below.
            EXPECT_EQ(enemy.contacts()[0].side, sideBelow);
        }
        testing::internal::CaptureStderr();
        enemy.move();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(enemy.hasProperty("dying"), c.dies);
        // The owner, resting, made no trial of its own.
        EXPECT_EQ(player.x(), 100.0);
        EXPECT_EQ(player.y(), 200.0);
    }
}

// Falling onto two solid cells: every cell is visited, the lowest row first,
// and the solid object under the box is not tried at all.
TEST_P(ProbeTest, ASolidCellSkipsTheObjectsButNotTheOtherCells)
{
    TileMap map;
    map.init(bytes("x" "x" "."), nullptr, 1, 3, 32, 32);
    addBlock(map, 'x', true);
    BaseObject box;
    box.addProperty("solid");
    box.setBoundary(0.0, 0.0, 20.0, 40.0);
    box.setPosition(4.0, 10.0);
    box.setVelocity(0.0, 5.0);
    BaseObject wall;
    wall.addProperty("solid");
    wall.setBoundary(0.0, 0.0, 20.0, 20.0);
    wall.setPosition(4.0, 40.0);
    std::vector<BaseObject*> active = {&box, &wall};
    probe(map, active, 0);

    const TileMap::Proxies& proxies = map.tileProxies();
    ASSERT_EQ(proxies.size(), 2u);
    EXPECT_EQ(proxies[0]->cellRow(), 1);
    EXPECT_EQ(proxies[1]->cellRow(), 0);
    EXPECT_TRUE(touches(box, *proxies[0]));
    EXPECT_TRUE(touches(box, *proxies[1]));
    EXPECT_TRUE(wall.contacts().empty());
    EXPECT_FALSE(touches(box, wall));
    EXPECT_EQ(box.y(), 10.0);
}

// Without a solid cell the objects are tried in list order: a non-solid one
// leaves its contact and the test goes on, the first solid one ends it.
TEST_P(ProbeTest, TheObjectTestStopsAtTheFirstSolidObject)
{
    TileMap map;
    map.init(bytes("w" "w" "."), nullptr, 1, 3, 32, 32);
    addBlock(map, 'w', false);
    BaseObject box;
    box.setBoundary(0.0, 0.0, 20.0, 40.0);
    box.setPosition(4.0, 10.0);
    box.setVelocity(0.0, 5.0);
    BaseObject water;
    BaseObject firstWall;
    BaseObject secondWall;
    for (BaseObject* other : {&water, &firstWall, &secondWall}) {
        other->setBoundary(0.0, 0.0, 20.0, 20.0);
        other->setPosition(4.0, 40.0);
    }
    firstWall.addProperty("solid");
    secondWall.addProperty("solid");
    std::vector<BaseObject*> active = {&water, &box, &firstWall, &secondWall};
    probe(map, active, 1);

    ASSERT_EQ(map.tileProxies().size(), 2u);
    EXPECT_TRUE(touches(box, *map.tileProxies()[0]));
    EXPECT_TRUE(touches(box, *map.tileProxies()[1]));
    EXPECT_TRUE(touches(water, box));
    EXPECT_TRUE(touches(firstWall, box));
    EXPECT_TRUE(secondWall.contacts().empty());
    EXPECT_FALSE(touches(box, secondWall));
}

// Proxies outlive the frame; a changed cell or block must still reach the
// tile test at once. The box lies within cell (0, 1), which a column past the
// grid's width reaches as (1, 0) too.
TEST(TileProxies, AChangedCellOrBlockIsSeenByTheNextTileTest)
{
    struct Case {
        const char* what;
        int64_t column;  // the cell the box lies in, as the box addresses it
        int64_t row;
        void (*change)(TileMap& map);
        bool partnerLeft;  // a contact with the changed cell remains
    };
    const Case cases[] = {
        {"cell turned to another block", 0, 1, [](TileMap& map) { map.setCell(0, 1, 'w'); },
         true},
        {"cell emptied", 0, 1, [](TileMap& map) { map.setCell(0, 1, '.'); }, false},
        {"cell changed under its other address", 1, 0,
         [](TileMap& map) { map.setCell(0, 1, 'w'); }, true},
        {"block replaced", 0, 1, [](TileMap& map) { addBlock(map, 'x', false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TileMap map;
        map.init(bytes(".x"), nullptr, 1, 2, 32, 32);
        addBlock(map, 'x', true);
        addBlock(map, 'w', false);
        BaseObject box;
        box.setBoundary(0.0, 0.0, 20.0, 20.0);
        box.setPosition(static_cast<double>(c.column) * 32.0 + 4.0,
                        static_cast<double>(c.row) * 32.0 + 4.0);
        std::vector<BaseObject*> active = {&box};
        CollisionProbe probe(map, active);
        ASSERT_TRUE(probe.tileTest(box, Axis::Vertical));
        ASSERT_TRUE(probe.tileTest(box, Axis::Vertical));
        // The second test found the first one's proxy.
        EXPECT_EQ(map.tileProxies().size(), 1u);
        box.clearContacts();

        c.change(map);
        EXPECT_FALSE(probe.tileTest(box, Axis::Vertical));
        ASSERT_EQ(box.contacts().size(), c.partnerLeft ? 1u : 0u);
        if (c.partnerLeft) {
            EXPECT_FALSE(box.contacts()[0].partner->hasProperty("solid"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Probe, ProbeTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("BroadPhase") : std::string("EveryObject");
                         });

}  // namespace
