#include "Solver.h"
#include "Trace.h"
#include "support/TestSupport.h"

#include "core/Game.h"
#include "core/PlayControls.h"
#include "level/Level.h"
#include "objects/FollowEnemyGroundObject.h"
#include "objects/PlayerObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

// The bit of the held action named so.
HeldActions heldAction(const std::string& action)
{
    for (size_t i = 0; i < playControls.size(); ++i) {
        if (action == playControls[i].action)
            return static_cast<HeldActions>(1u << i);
    }
    return 0;
}

// Runs right, jumping in bursts, now and then walking back and casting: the
// player meets jars, the beetle, the platform over the spikes and the thrower's
// fruit and turns its rune ring.
HeldActions heldIn(int frame)
{
    HeldActions held = frame % 97 < 80 ? heldRight : heldLeft;
    if (frame % 40 > 25)
        held |= heldJump;
    if (frame % 50 < 8)
        held |= heldAction("attack");
    return held;
}

// The trace lines of frames from .. from + count - 1, played on the game's level.
std::string play(Game& game, int from, int count)
{
    std::string trace;
    for (int frame = from; frame < from + count; ++frame) {
        playFrame(*game.level(), heldIn(frame));
        game.level()->takeRestarted();
        trace += traceLine(game, static_cast<uint64_t>(frame)) + "\n";
    }
    return trace;
}

// Whether every reference among the level's objects leads to one of them (or
// to one of the player's runes): a restored level must not point into the
// snapshot or at objects that are gone.
bool referencesStayInside(const Level& level)
{
    std::set<const BaseObject*> inside;
    for (const auto& object : level.objects())
        inside.insert(object.get());
    for (const auto& rune : level.player()->magic().ownedRunes())
        inside.insert(rune.get());
    for (const BaseObject* object : inside) {
        for (const Contact& contact : object->contacts()) {
            if (contact.partner && !inside.count(contact.partner))
                return false;
        }
        const auto* follower = dynamic_cast<const FollowEnemyGroundObject*>(object);
        if (follower && follower->target() != level.player())
            return false;
    }
    return true;
}

TEST(LevelSnapshot, PlayRestoredFromASnapshotRepeatsItsTraceByteForByte)
{
    ScratchDir scratch;
    scratch.copyFromSource("game/game.xml", "game.xml");
    std::filesystem::create_directory_symlink(sourcePath("game/data"), scratch.path() + "/data");
    Game game;
    testing::internal::CaptureStderr();
    bool started = game.init() && game.startAtLevel(1);
    std::string messages = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started) << messages;
    // Enough mana for the whole ring of runes.
    game.level()->player()->magic().setMana(30.0);

    testing::internal::CaptureStderr();
    int frame = 0;
    // Snapshots at the start, in the middle of play and after lives were lost.
    for (int between : {0, 150, 400}) {
        // The last one after a lost life: every object has started over.
        if (between == 400)
            game.level()->player()->kill();
        play(game, frame, between);
        frame += between;
        LevelSnapshot snapshot = game.level()->snapshot();
        std::string first = play(game, frame, 300);
        game.level()->restore(snapshot);
        ASSERT_TRUE(referencesStayInside(*game.level())) << "restored after frame " << frame;
        std::string again = play(game, frame, 300);
        ASSERT_EQ(again, first) << "restored after frame " << frame;
        // A snapshot serves any number of times, also after play went elsewhere.
        game.level()->restore(snapshot);
        ASSERT_EQ(play(game, frame, 300), first) << "restored twice after frame " << frame;
        frame += 300;
    }
    messages = testing::internal::GetCapturedStderr();
    // The way went through a restart.
    EXPECT_NE(messages.find("Lives: 2"), std::string::npos);
}

}  // namespace
