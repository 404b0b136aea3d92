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
#include <typeinfo>
#include <vector>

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

// The bundled game in a scratch directory, started at its first level.
void startFirstLevel(ScratchDir& scratch, Game& game)
{
    scratch.copyFromSource("game/game.xml", "game.xml");
    std::filesystem::create_directory_symlink(sourcePath("game/data"), scratch.path() + "/data");
    testing::internal::CaptureStderr();
    bool started = game.init() && game.startAtLevel(1);
    std::string messages = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started) << messages;
}

TEST(LevelSnapshot, PlayRestoredFromASnapshotRepeatsItsTraceByteForByte)
{
    ScratchDir scratch;
    Game game;
    ASSERT_NO_FATAL_FAILURE(startFirstLevel(scratch, game));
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
    std::string messages = testing::internal::GetCapturedStderr();
    // The way went through a restart.
    EXPECT_NE(messages.find("Lives: 2"), std::string::npos);
}

// The C++ classes of the level's objects, in the level list's order.
std::vector<std::string> classesOf(const Level& level)
{
    std::vector<std::string> classes;
    for (const auto& object : level.objects())
        classes.push_back(typeid(*object).name());
    return classes;
}

// Whether some place of the level list holds objects of different classes in the two.
bool classesDifferInPlace(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i])
            return true;
    }
    return false;
}

// Restores into a level whose objects differ from the snapshot's (one more, one
// fewer, other classes at the same places) and from snapshots taken into ones
// that held another state: play goes on as it did from the snapshot.
TEST(LevelSnapshot, RestoresIntoOtherListsOfObjectsAndFromReusedSnapshots)
{
    ScratchDir scratch;
    Game game;
    ASSERT_NO_FATAL_FAILURE(startFirstLevel(scratch, game));
    Level& level = *game.level();
    level.player()->magic().setMana(30.0);
    testing::internal::CaptureStderr();

    LevelSnapshot start = level.snapshot();
    const std::vector<std::string> startClasses = classesOf(level);
    const std::string fromStart = play(game, 0, 100);
    play(game, 100, 500);
    // Objects that left play went to the end of the list.
    ASSERT_TRUE(classesDifferInPlace(classesOf(level), startClasses));
    LevelSnapshot late = level.snapshot();
    level.restore(start);
    ASSERT_TRUE(referencesStayInside(level));
    EXPECT_EQ(play(game, 0, 100), fromStart) << "other classes in place";

    LevelSnapshot beforeSpawn = level.snapshot();
    const std::string afterwards = play(game, 100, 100);
    level.restore(beforeSpawn);
    const size_t count = level.objects().size();
    const double x = level.player()->x() + 200.0;
    const double y = level.player()->y() - 100.0;
    ASSERT_TRUE(level.spawn("walker", x, y, 0.0, 0.0));
    ASSERT_EQ(level.objects().size(), count + 1);
    LevelSnapshot withSpawn = level.snapshot();
    const std::string spawned = play(game, 100, 100);
    ASSERT_NE(spawned, afterwards);
    level.restore(beforeSpawn);
    EXPECT_EQ(play(game, 100, 100), afterwards) << "one object more in the level";
    level.restore(beforeSpawn);
    level.restore(withSpawn);
    ASSERT_TRUE(referencesStayInside(level));
    EXPECT_EQ(play(game, 100, 100), spawned) << "one object fewer in the level";

    // Snapshots reused for a state with one object fewer, and with other classes in place.
    level.restore(beforeSpawn);
    level.snapshot(withSpawn);
    level.restore(start);
    level.snapshot(late);
    level.restore(withSpawn);
    EXPECT_EQ(play(game, 100, 100), afterwards) << "reused for one object fewer";
    level.restore(late);
    EXPECT_EQ(play(game, 0, 100), fromStart) << "reused for other classes in place";
    testing::internal::GetCapturedStderr();
}

TEST(LevelSnapshot, ContactsHeldAtTheSnapshotLeadToTheRestoredObjects)
{
    ScratchDir scratch;
    Game game;
    ASSERT_NO_FATAL_FAILURE(startFirstLevel(scratch, game));
    Level& level = *game.level();
    // Play clears contacts as it uses them: put a pair in place by hand.
    BaseObject* player = level.player();
    BaseObject* other = nullptr;
    for (const auto& object : level.objects()) {
        if (object.get() != player)
            other = object.get();
    }
    ASSERT_NE(other, nullptr);
    player->addContact(player->x(), player->y(), sideRight, 1, other);
    other->addContact(other->x(), other->y(), sideLeft, 0, player);
    const std::string otherName = other->name();
    const double otherX = other->x();

    LevelSnapshot snapshot = level.snapshot();
    for (int round = 0; round < 2; ++round) {
        level.restore(snapshot);
        ASSERT_TRUE(referencesStayInside(level)) << "restored " << round + 1 << " times";
        const std::vector<Contact>& contacts = level.player()->contacts();
        ASSERT_EQ(contacts.size(), 1u);
        ASSERT_NE(contacts[0].partner, nullptr);
        EXPECT_EQ(contacts[0].partner->name(), otherName);
        EXPECT_EQ(contacts[0].partner->x(), otherX);
        ASSERT_EQ(contacts[0].partner->contacts().size(), 1u);
        EXPECT_EQ(contacts[0].partner->contacts()[0].partner, level.player());
        // Play goes on from there.
        playFrame(level, heldRight);
        level.takeRestarted();
    }
}

}  // namespace

// A restore keeps an object's list and drops only what was appended since the
// snapshot; anything else done to the list (a word removed, a reset) makes it
// write the whole list again.
TEST(LevelSnapshot, WordsAppendedSinceTheSnapshotAreDroppedAndOtherChangesUndone)
{
    ScratchDir scratch;
    Game game;
    ASSERT_NO_FATAL_FAILURE(startFirstLevel(scratch, game));
    Level& level = *game.level();
    BaseObject& object = *level.objects().back();
    object.addProperty("sticky");
    const PropertyList words = object.properties();
    ASSERT_GE(words.size(), 2u);
    LevelSnapshot snapshot = level.snapshot();

    for (int i = 0; i < 5; ++i)
        object.addProperty("I have been stepped on");
    level.restore(snapshot);
    EXPECT_EQ(level.objects().back()->properties(), words) << "appended";

    BaseObject& restored = *level.objects().back();
    restored.removeProperty(words.front());
    for (int i = 0; i < 3; ++i)
        restored.addProperty("fall");
    level.restore(snapshot);
    EXPECT_EQ(level.objects().back()->properties(), words) << "a word removed first";
    EXPECT_TRUE(level.objects().back()->hasProperty(Property::sticky));

    level.objects().back()->resetToStart();
    for (size_t i = 0; i < words.size(); ++i)
        level.objects().back()->addProperty("fall");
    level.restore(snapshot);
    EXPECT_EQ(level.objects().back()->properties(), words) << "reset first";

    // Another snapshot taken since, of a list without the first word, then
    // words appended: each snapshot gives back its own list.
    level.objects().back()->removeProperty(words.front());
    LevelSnapshot other = level.snapshot();
    const PropertyList otherWords = level.objects().back()->properties();
    for (size_t i = 0; i < words.size(); ++i)
        level.objects().back()->addProperty("fall");
    level.restore(snapshot);
    EXPECT_EQ(level.objects().back()->properties(), words) << "another snapshot since";
    level.objects().back()->addProperty("fall");
    level.restore(other);
    EXPECT_EQ(level.objects().back()->properties(), otherWords);
}
