/*
 * Tests the factory's table of class words. For each word and each of the four creation paths,
 * isAcceptedClassWord must agree with the table, and createObject must return an object of exactly
 * the listed dynamic type, or null. Neither may print to stderr. Further tests check that two
 * creations give distinct objects with no class name or properties yet, and that thrower, bullet
 * and falling block objects start from fixed counter values.
 */
#include "level/ObjectFactory.h"

#include "level/HUDObject.h"
#include "level/PowerBar.h"
#include "objects/BlockObject.h"
#include "objects/BulletObject.h"
#include "objects/EnemyGroundObject.h"
#include "objects/FallingBlock.h"
#include "objects/ManaJar.h"
#include "objects/MovingFlyingObject.h"
#include "objects/MovingGroundObject.h"
#include "objects/PlayerObject.h"
#include "objects/RuneObject.h"
#include "objects/ThrowerObject.h"

#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>

namespace {

// One row of the table: the word, the dynamic type it must produce, and whether the global
// template, level template, level object and spawn paths each accept it.
struct ClassCase {
    const char* word;
    std::type_index made;
    bool global, levelTemplate, levelObject, spawn;
};

// Marks rows that no path accepts; it is never compared, because rejected words must give null.
const std::type_index none = typeid(void);

// Matching is exact: "Player" makes a PlayerObject while "PlayerObject", "player" and "ManaJar "
// with a trailing space are rejected. HUDObject and PowerBar are accepted only as global
// templates, BulletObject and RuneObject are refused as level objects, and ThrowerObject and
// BlockObject are refused as global templates.
const ClassCase classCases[] = {
    {"MovingGroundObject", typeid(MovingGroundObject), true, true, true, true},
    {"EnemyGroundObject", typeid(EnemyGroundObject), true, true, true, true},
    {"ThrowerObject", typeid(ThrowerObject), false, true, true, true},
    {"BulletObject", typeid(BulletObject), false, true, false, true},
    {"MovingFlyingObject", typeid(MovingFlyingObject), true, true, true, true},
    {"FallingBlock", typeid(FallingBlock), true, true, true, true},
    {"BlockObject", typeid(BlockObject), false, true, true, true},
    {"RuneObject", typeid(RuneObject), true, true, false, true},
    {"HUDObject", typeid(HUDObject), true, false, false, false},
    {"PowerBar", typeid(PowerBar), true, false, false, false},
    {"ManaJar", typeid(ManaJar), true, true, true, true},
    {"Player", typeid(PlayerObject), true, true, true, true},
    // Classes without a word of their own, and near misses.
    {"PlayerObject", none, false, false, false, false},
    {"player", none, false, false, false, false},
    {"BaseObject", none, false, false, false, false},
    {"MagicObject", none, false, false, false, false},
    {"MovingObject", none, false, false, false, false},
    {"FollowEnemyGroundObject", none, false, false, false, false},
    {"ManaJar ", none, false, false, false, false},
    {"", none, false, false, false, false},
};

TEST(ObjectFactory, EveryWordOnEveryPath)
{
    for (const ClassCase& c : classCases) {
        // The entries follow the order of the flags in ClassCase.
        const std::pair<CreationPath, bool> paths[] = {
            {CreationPath::GlobalTemplate, c.global},
            {CreationPath::LevelTemplate, c.levelTemplate},
            {CreationPath::LevelObject, c.levelObject},
            {CreationPath::Spawn, c.spawn},
        };
        for (const auto& [path, accepted] : paths) {
            // The path is shown by its enum's integer value.
            SCOPED_TRACE(std::string("'") + c.word + "' on path " + std::to_string(int(path)));
            EXPECT_EQ(isAcceptedClassWord(c.word, path), accepted);
            // Both outcomes must be silent: a rejected word gives null without a message, just as
            // an accepted one does.
            testing::internal::CaptureStderr();
            std::unique_ptr<BaseObject> object = createObject(c.word, path);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            if (!accepted) {
                EXPECT_EQ(object, nullptr);
                continue;
            }
            ASSERT_NE(object, nullptr);
            const BaseObject& made = *object;
            // typeid of a reference to a polymorphic object gives its dynamic type, so an object
            // of a subclass of the listed type would fail here.
            EXPECT_EQ(std::type_index(typeid(made)), c.made);
        }
    }
}

TEST(ObjectFactory, MadeObjectsAreFresh)
{
    std::unique_ptr<BaseObject> first = createObject("Player", CreationPath::LevelObject);
    std::unique_ptr<BaseObject> second = createObject("Player", CreationPath::LevelObject);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    // The factory only constructs: class name and properties are left for the caller to fill, so
    // both start empty.
    EXPECT_EQ(first->className(), "");
    EXPECT_TRUE(first->properties().empty());
}

TEST(ObjectFactory, CountersStartAtTheirValues)
{
    auto thrower = createObject("ThrowerObject", CreationPath::Spawn);
    auto bullet = createObject("BulletObject", CreationPath::Spawn);
    auto block = createObject("FallingBlock", CreationPath::Spawn);
    ASSERT_TRUE(thrower && bullet && block);
    // The casts rely on EveryWordOnEveryPath, which shows that these words make exactly these
    // types on the Spawn path.
    EXPECT_EQ(static_cast<ThrowerObject&>(*thrower).throwCountdown(), 100);
    EXPECT_EQ(static_cast<ThrowerObject&>(*thrower).target(), nullptr);
    EXPECT_EQ(static_cast<BulletObject&>(*bullet).lifetime(), 30);
    EXPECT_EQ(static_cast<FallingBlock&>(*block).fallDelay(), 2);
}

}  // namespace
