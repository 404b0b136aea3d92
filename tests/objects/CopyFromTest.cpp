/*
 * Checks copyFrom, which fills an object from a template: it appends the template's properties
 * after the object's own and takes the name, boundary and animations, while class name, position
 * and velocity stay the caller's. A BlockObject also takes key and layer, but only from another
 * block. Plain objects take the template's sounds and blocks do not. A PlayerObject gets its own
 * new copy of each of the template's runes, mana starts at zero, and the maximum follows the
 * copied runes, ten per rune in these cases.
 */
#include "objects/BaseObject.h"
#include "objects/BlockObject.h"
#include "objects/MagicObject.h"
#include "objects/PlayerObject.h"
#include "objects/RuneObject.h"

#include "audio/SoundSystem.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fixture's template is a block with every field copyFrom might carry set away from a fresh
// object's value, so a field left at its default shows up as a mismatch.
class CopyFrom : public testing::Test {
protected:
    void SetUp() override
    {
        source_.setName("brick");
        source_.setClassName("BlockObject");
        source_.setBoundary(1.0, 2.0, 33.0, 34.0);
        source_.setPosition(500.0, 600.0);
        source_.setVelocity(3.0, 4.0);
        source_.addProperty("solid");
        source_.addProperty("climbable");
        source_.animations().addAnimation("default");
        source_.animations().addAnimation("dying");
        source_.setBlockKey('#');
        source_.setLayer(1);
    }

    BlockObject source_;
};

// The object's own words come first and the template's follow in their order. The template's
// position (500, 600) and velocity (3, 4) do not arrive.
TEST_F(CopyFrom, BaseKeepsItsWordsAndAppendsTheTemplates)
{
    BaseObject object;
    object.addProperty("player");
    object.setClassName("Player");
    object.setPosition(7.0, 8.0);
    object.copyFrom(source_);
    EXPECT_EQ(object.properties(), (PropertyList{"player", "solid", "climbable"}));
    EXPECT_EQ(object.name(), "brick");
    EXPECT_EQ(object.x0(), 1.0);
    EXPECT_EQ(object.y0(), 2.0);
    EXPECT_EQ(object.x1(), 33.0);
    EXPECT_EQ(object.y1(), 34.0);
    EXPECT_EQ(object.animations().names(), (std::vector<std::string>{"default", "dying"}));
    // Position, velocity and class word are the caller's.
    EXPECT_EQ(object.className(), "Player");
    EXPECT_EQ(object.x(), 7.0);
    EXPECT_EQ(object.vx(), 0.0);
}

TEST_F(CopyFrom, BlockTakesKeyLayerAndName)
{
    BlockObject block;
    block.addProperty("water");
    block.copyFrom(source_);
    EXPECT_EQ(block.blockKey(), '#');
    EXPECT_EQ(block.layer(), 1);
    EXPECT_EQ(block.name(), "brick");
    EXPECT_EQ(block.properties(), (PropertyList{"water", "solid", "climbable"}));
    EXPECT_EQ(block.x1(), 33.0);
    EXPECT_EQ(block.animations().names(), (std::vector<std::string>{"default", "dying"}));
}

// A plain BaseObject carries no key or layer, so the block keeps its 'x' and layer 2 while the
// name still comes over.
TEST_F(CopyFrom, BlockFromAPlainTemplateKeepsItsKeyAndLayer)
{
    BaseObject plain;
    plain.setName("plain");
    BlockObject block;
    block.setBlockKey('x');
    block.setLayer(2);
    block.copyFrom(plain);
    EXPECT_EQ(block.blockKey(), 'x');
    EXPECT_EQ(block.layer(), 2);
    EXPECT_EQ(block.name(), "plain");
}

// The sound file is written under data/sounds in a scratch directory. The device is then opened at
// 22050 Hz, signed 16-bit little-endian and mono, and the test is skipped when that fails.
TEST_F(CopyFrom, SoundsGoToObjectsButNotToBlocks)
{
    ScratchDir dir;
    dir.write("data/sounds/objects-copy-hit.wav", wavSound(64));
    if (!SoundSystem::openAudio(22050, AUDIO_S16LSB, 1, 1024))
        GTEST_SKIP() << "no audio device, not even the dummy one";
    testing::internal::CaptureStderr();
    source_.sounds().add("hit", "objects-copy-hit.wav");
    // The captured stderr text is kept only to explain a failed lookup of hit.
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(source_.sounds().get("hit"), nullptr) << err;

    BaseObject object;
    BlockObject block;
    testing::internal::CaptureStderr();
    object.copyFrom(source_);
    // Both copies come from the same template, so the difference in hit comes from the class
    // alone.
    block.copyFrom(source_);
    testing::internal::GetCapturedStderr();
    EXPECT_NE(object.sounds().get("hit"), nullptr);
    EXPECT_EQ(block.sounds().get("hit"), nullptr);
}

// isCell compares column and row in that order, so the swapped (7, 3) and the next row (3, 8) both
// miss.
TEST(BlockObject, KnowsItsCell)
{
    BlockObject proxy;
    proxy.setCell(3, 7);
    EXPECT_EQ(proxy.cellColumn(), 3);
    EXPECT_EQ(proxy.cellRow(), 7);
    EXPECT_TRUE(proxy.isCell(3, 7));
    EXPECT_FALSE(proxy.isCell(7, 3));
    EXPECT_FALSE(proxy.isCell(3, 8));
}

// A block made without a template has key 0 and layer 0.
TEST(BlockObject, StartsWithoutKeyOnLayerZero)
{
    BlockObject block;
    EXPECT_EQ(block.blockKey(), 0);
    EXPECT_EQ(block.layer(), 0);
}

// A player template owning runes, as a configuration reader builds it.
class MagicCopy : public testing::Test {
protected:
    // Adds the same rune three times, and any output of addRune is captured and dropped.
    void SetUp() override
    {
        rune_.setName("fire");
        rune_.setBoundary(0.0, 0.0, 16.0, 16.0);
        rune_.addProperty("rune");
        rune_.animations().addAnimation("default");
        rune_.animations().addAnimation("killer");
        hero_.setName("hero");
        hero_.setBoundary(0.0, 0.0, 20.0, 40.0);
        hero_.addProperty("player");
        testing::internal::CaptureStderr();
        hero_.magic().addRune(rune_);
        hero_.magic().addRune(rune_);
        hero_.magic().addRune(rune_);
        testing::internal::GetCapturedStderr();
    }

    // Restarts the search one past each hit, so overlapping matches count too; text without the
    // part gives 0.
    static size_t count(const std::string& text, const std::string& part)
    {
        size_t found = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++found;
        return found;
    }

    RuneObject rune_;
    PlayerObject hero_;
};

// Three adds give three separate objects, each a copy of the one rune.
TEST_F(MagicCopy, AddRuneMakesFreshCopies)
{
    const auto& runes = hero_.magic().ownedRunes();
    ASSERT_EQ(runes.size(), 3u);
    EXPECT_NE(runes[0].get(), runes[1].get());
    EXPECT_EQ(runes[0]->name(), "fire");
    EXPECT_EQ(runes[0]->x1(), 16.0);
    EXPECT_EQ(runes[0]->properties(), (PropertyList{"rune"}));
    // The maximum follows the runes only when the ring is next chosen.
    EXPECT_EQ(hero_.magic().maxMana(), 0.0);
}

// Each owned rune is copied with one Copying Rune line. The copies are new objects, not the
// template's, and carry its name, words and current animation. Three runes give a maximum of 30,
// and mana is 0.
TEST_F(MagicCopy, PlacedPlayerOwnsItsOwnRunesAndNoMana)
{
    PlayerObject player;
    testing::internal::CaptureStderr();
    player.copyFrom(hero_);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(err, "Copying Rune\n"), 3u) << err;
    const auto& runes = player.magic().ownedRunes();
    ASSERT_EQ(runes.size(), 3u);
    for (size_t i = 0; i < runes.size(); ++i) {
        EXPECT_NE(runes[i].get(), hero_.magic().ownedRunes()[i].get());
        EXPECT_EQ(runes[i]->name(), "fire");
        EXPECT_EQ(runes[i]->properties(), (PropertyList{"rune"}));
        EXPECT_EQ(runes[i]->animations().currentName(), "default");
    }
    EXPECT_EQ(player.magic().maxMana(), 30.0);
    EXPECT_EQ(player.magic().mana(), 0.0);
    EXPECT_EQ(player.name(), "hero");
    EXPECT_EQ(player.y1(), 40.0);
    EXPECT_EQ(player.properties(), (PropertyList{"player"}));
}

// Mana set on the first copy does not travel: the second copy starts at 0 and has a maximum of 30
// from its three runes.
TEST_F(MagicCopy, CopyingSetsManaBackToZero)
{
    PlayerObject player;
    testing::internal::CaptureStderr();
    player.copyFrom(hero_);
    player.magic().setMana(25.0);
    PlayerObject second;
    second.copyFrom(player);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(player.magic().mana(), 25.0);
    EXPECT_EQ(second.magic().mana(), 0.0);
    EXPECT_EQ(second.magic().maxMana(), 30.0);
}

// Copying onto itself copies only the three runes held when the copy started, giving six runes and
// a maximum of 60. It also appends the player word once more.
TEST_F(MagicCopy, CopyOntoItselfAppendsEachRuneAndWordOnce)
{
    testing::internal::CaptureStderr();
    hero_.copyFrom(hero_);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(err, "Copying Rune\n"), 3u) << err;
    EXPECT_EQ(hero_.magic().ownedRunes().size(), 6u);
    EXPECT_EQ(hero_.properties(), (PropertyList{"player", "player"}));
    EXPECT_EQ(hero_.magic().maxMana(), 60.0);
}

// A template without magic adds no runes and prints nothing, while its name still comes over.
TEST_F(MagicCopy, PlainTemplateGivesNoRunes)
{
    PlayerObject player;
    BaseObject plain;
    plain.setName("ghost");
    testing::internal::CaptureStderr();
    player.copyFrom(plain);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(err, "Copying Rune\n"), 0u);
    EXPECT_TRUE(player.magic().ownedRunes().empty());
    EXPECT_EQ(player.name(), "ghost");
}

}  // namespace
