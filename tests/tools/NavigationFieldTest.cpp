#include "NavigationField.h"
#include "support/TestSupport.h"

#include "core/Game.h"
#include "level/Level.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// 100 cells by 8: the gate stands on a wall four cells high at the right end,
// too high to jump from the floor. With a platform, which waits longer than
// the guide watches the level before its route carries it to the wall.
std::string wallLevel(bool withPlatform)
{
    std::string layout;
    for (int row = 0; row < 8; ++row) {
        std::string line(100, '.');
        if (row == 7)
            line.assign(100, 'G');
        else if (row >= 3)
            line.replace(85, 15, std::string(15, 'G'));
        else if (row >= 1)
            line[95] = 'F';
        layout += line + "\n";
    }
    std::string level = "<level>\n<layout>\n" + layout + "</layout>\n"
        "<template class=\"BlockObject\"><name>ground</name>"
        "<boundary x0=\"0\" y0=\"0\" x1=\"32\" y1=\"32\"/><property>solid</property>"
        "<blockkey>G</blockkey></template>\n"
        "<template class=\"BlockObject\"><name>gate</name>"
        "<boundary x0=\"0\" y0=\"0\" x1=\"32\" y1=\"32\"/><property>finish</property>"
        "<blockkey>F</blockkey></template>\n"
        "<levelobject type=\"player\" x=\"32\" y=\"183\"/>\n";
    if (withPlatform) {
        level += "<levelobject type=\"platform\" x=\"2240\" y=\"160\"><route>"
                 "<point speed=\"0\" direction=\"0\" ticks=\"1500\"/>"
                 "<point speed=\"2\" direction=\"0\" ticks=\"192\"/>"
                 "<point speed=\"2\" direction=\"180\" ticks=\"192\"/></route></levelobject>\n";
    }
    return level + "</level>\n";
}

class NavigationFieldTest : public testing::Test {
protected:
    void SetUp() override
    {
        scratch.copyFromSource("game/game.xml", "game.xml");
        for (const char* dir : {"images", "sounds"}) {
            std::filesystem::create_directories(scratch.path() + "/data");
            std::filesystem::create_directory_symlink(sourcePath(std::string("game/data/") + dir),
                                                      scratch.path() + "/data/" + dir);
        }
        testing::internal::CaptureStderr();
        bool initialised = game.init();
        std::string messages = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(initialised) << messages;
    }

    // Steps from the floor just before the wall, in a level loaded as the game does.
    int32_t stepsBeforeTheWall(bool withPlatform)
    {
        scratch.write("data/levels/wall.xml", wallLevel(withPlatform));
        Level level;
        testing::internal::CaptureStderr();
        bool loaded = level.load("wall.xml", &game.templates().map());
        std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(loaded) << messages;
        NavigationField field(level, true);
        EXPECT_TRUE(field.hasFinish());
        return field.stepsFrom(80 * 32 + 16, 6 * 32 + 16);
    }

    ScratchDir scratch;
    Game game;
};

TEST_F(NavigationFieldTest, AMoversWholeRouteCountsAsGroundEvenWhereItWasNotSeen)
{
    EXPECT_EQ(stepsBeforeTheWall(false), NavigationField::unreachable);
    EXPECT_NE(stepsBeforeTheWall(true), NavigationField::unreachable);
}

}  // namespace
