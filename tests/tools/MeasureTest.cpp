// The numbers of the level designer's guide (docs/level-design.md), measured on
// the bundled game's player with the levels and input scripts of
// tests/fixtures/measure. A change to play that moves one of them shows here,
// and the guide must follow.
#include "support/TestSupport.h"
#include "support/TraceFields.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The player's part of one trace line, and what the level says about play.
struct Frame {
    double x = 0, y = 0, vx = 0, vy = 0;
    int lives = 0;
    int cameraX = 0;
    int active = 0;
    std::string animation;
};

Frame parse(const std::string& line)
{
    Frame frame;
    std::string::size_type player = line.find("\"player\":{");
    frame.x = trace::number(line, "x", player);
    frame.y = trace::number(line, "y", player);
    frame.vx = trace::number(line, "vx", player);
    frame.vy = trace::number(line, "vy", player);
    frame.lives = static_cast<int>(trace::number(line, "lives", player));
    std::string::size_type animation = line.find("\"animation\":\"", player);
    if (animation != std::string::npos) {
        animation += 13;
        frame.animation = line.substr(animation, line.find('"', animation) - animation);
    }
    std::string::size_type camera = line.find("\"camera\":[");
    frame.cameraX = std::atoi(line.c_str() + camera + 10);
    frame.active = static_cast<int>(trace::number(line, "active", 0));
    return frame;
}

class Measure : public testing::Test {
protected:
    // The bundled game.xml with its level list replaced by the measuring levels,
    // and the bundled images and sounds.
    void SetUp() override
    {
        std::ifstream in(sourcePath("game/game.xml"));
        std::stringstream text;
        text << in.rdbuf();
        std::string config = text.str();
        replaceLevelList(config, "<level>flat.xml</level>\n<level>pool.xml</level>\n");
        scratch.write("game.xml", config);
        fs::create_directories(fs::path(scratch.path()) / "data");
        for (const char* folder : {"images", "sounds"}) {
            fs::create_directory_symlink(sourcePath(std::string("game/data/") + folder),
                                         fs::path(scratch.path()) / "data" / folder);
        }
        for (const char* level : {"flat.xml", "pool.xml"}) {
            scratch.copyFromSource(std::string("tests/fixtures/measure/") + level,
                                   std::string("data/levels/") + level);
        }
    }

    // Every <level> line of the bundled list gives way to `levels`, in the first one's place.
    static void replaceLevelList(std::string& text, const std::string& levels)
    {
        std::string::size_type first = text.find("<level>");
        ASSERT_NE(first, std::string::npos) << "game.xml lists no level";
        for (std::string::size_type at; (at = text.find("<level>")) != std::string::npos;) {
            std::string::size_type end = text.find('\n', at);
            ASSERT_NE(end, std::string::npos);
            text.erase(at, end + 1 - at);
        }
        text.insert(first, levels);
    }

    // Frame by frame, as runewald-tool run --start-level level --input script traces it.
    std::vector<Frame> play(int level, const std::string& script, int frames)
    {
        ProcessResult result = runProcess(
            RUNEWALD_TOOL_PATH,
            {"run", "--start-level", std::to_string(level), "--frames", std::to_string(frames),
             "--input", sourcePath("tests/fixtures/measure/" + script), "--trace", "trace.jsonl"},
            scratch.path());
        EXPECT_EQ(result.status, 0) << result.err;
        std::vector<Frame> trace;
        std::istringstream lines(scratch.read("trace.jsonl"));
        for (std::string line; std::getline(lines, line);) {
            trace.push_back(parse(line));
        }
        EXPECT_EQ(trace.size(), static_cast<size_t>(frames));
        return trace;
    }

    ScratchDir scratch;
};

constexpr double exact = 1e-9;

}  // namespace

TEST_F(Measure, TheMeasuringLevelsPassTheStrictCheck)
{
    ProcessResult result = runProcess(RUNEWALD_TOOL_PATH, {"check", "--strict"}, scratch.path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "game.xml: ok\nflat.xml: ok\npool.xml: ok\n");
}

TEST_F(Measure, WalkingAndJumping)
{
    std::vector<Frame> walk = play(0, "walk.txt", 120);
    // Resting on the ground (top at y = 416) the box's bottom (y + 40) floats 0.1 above it.
    EXPECT_NEAR(walk[19].y, 375.9, exact);
    // Full speed after 12 frames: 6.825 world units a frame.
    EXPECT_NEAR(walk[40].x - walk[39].x, 6.825, exact);
    EXPECT_NEAR(walk[100].x - walk[40].x, 60 * 6.825, 1e-6);

    std::vector<Frame> jump = play(0, "jump.txt", 60);
    double lowest = jump[19].y;
    int landed = 0;
    for (int frame = 20; frame < 60; ++frame) {
        lowest = std::min(lowest, jump[frame].y);
        if (!landed && frame > 21 && jump[frame].y == jump[19].y) {
            landed = frame;
        }
    }
    EXPECT_NEAR(jump[19].y - lowest, 72.0, exact);  // 2.25 cells
    EXPECT_EQ(landed, 43);                          // 24 frames from the press at 20

    std::vector<Frame> run = play(0, "runjump.txt", 90);
    EXPECT_NEAR(run[59].y, 375.9, exact);
    EXPECT_NE(run[60].y, 375.9);
    EXPECT_NEAR(run[83].y, 375.9, exact);
    EXPECT_NEAR(run[83].x - run[59].x, 163.8, 1e-6);  // 5.1 cells through the air
}

// The frames in which the player starts rising fast: a jump or a stroke.
std::vector<int> pushes(const std::vector<Frame>& trace)
{
    std::vector<int> frames;
    for (size_t frame = 1; frame < trace.size(); ++frame) {
        if (trace[frame].vy < -5.0 && trace[frame - 1].vy >= -5.0) {
            frames.push_back(static_cast<int>(frame));
        }
    }
    return frames;
}

TEST_F(Measure, HeldJumpsAndStrokesRepeat)
{
    EXPECT_EQ(pushes(play(0, "hold.txt", 100)), (std::vector<int>{20, 45, 70, 95}));
    EXPECT_EQ(pushes(play(1, "strokes.txt", 100)), (std::vector<int>{23, 46, 69, 92}));
}

TEST_F(Measure, ClimbingAndFallingOut)
{
    std::vector<Frame> climb = play(0, "climb.txt", 200);
    EXPECT_EQ(climb[120].animation, "climbing");
    EXPECT_NEAR(climb[120].y - climb[121].y, 3.0, exact);  // 4 up, 1 back by gravity

    std::vector<Frame> pit = play(0, "pit.txt", 220);
    int died = 0;
    for (int frame = 1; frame < 220 && !died; ++frame) {
        if (pit[frame].lives < pit[frame - 1].lives) {
            died = frame;
        }
    }
    ASSERT_GT(died, 0);
    // The level is 480 high: an object lower than 480 + 150 is killed.
    EXPECT_LE(pit[died - 1].y, 630.0);
    EXPECT_GT(pit[died - 1].y + pit[died - 1].vy + 1.0, 630.0);
}

TEST_F(Measure, ObjectsComeIntoPlayWithin1500UnitsOfTheCamera)
{
    std::vector<Frame> pit = play(0, "pit.txt", 60);
    // The camera stands at x = 0 until the player passes x = 320: the jar at
    // x = 1490 is in play (with the player), the one at 1510 is not.
    EXPECT_EQ(pit[1].cameraX, 0);
    EXPECT_EQ(pit[1].active, 2);
    int joined = 0;
    for (int frame = 1; frame < 60 && !joined; ++frame) {
        if (pit[frame].active == 3) {
            joined = frame;
        }
    }
    ASSERT_GT(joined, 0);
    // The camera keeps the player 320 units from its left edge.
    EXPECT_EQ(pit[joined].cameraX, static_cast<int>(pit[joined].x - 320.0));
    EXPECT_GT(pit[joined - 1].cameraX, 10);
    EXPECT_LE(pit[joined - 2].cameraX, 10);
}

TEST_F(Measure, Swimming)
{
    std::vector<Frame> swim = play(1, "swim.txt", 100);
    EXPECT_NEAR(swim[30].y - swim[29].y, 2.3, 1e-6);      // sinking, a frame
    EXPECT_NEAR(swim[59].x - swim[58].x, 3.375, 1e-6);    // swimming sideways, a frame
    double before = swim[59].y;
    double highest = before;
    for (int frame = 60; frame < 80; ++frame) {
        highest = std::min(highest, swim[frame].y);
    }
    EXPECT_NEAR(before - highest, 45.055, 1e-6);  // one stroke, 1.4 cells
}
