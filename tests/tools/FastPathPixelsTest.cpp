#include "support/TestSupport.h"

#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// The image cache's fast paths must never show: every bundled level along its
// replay, the menus and the editor are drawn by the real game with the fast
// paths on and off, and the screens must be the same pixel for pixel. Both
// must show a real picture, and where tests/golden holds the screen of that
// frame, that very picture.
namespace {

struct Scene {
    std::string name;
    std::vector<std::string> arguments;  // for runewald-tool run, in game/
    std::string script;                  // input script text, or empty
    std::vector<int> shots;              // frames whose screens are compared
    std::string golden;                  // the run's name in tests/golden, or empty
};

void PrintTo(const Scene& scene, std::ostream* out)
{
    *out << scene.name;
}

// How many levels game.xml lists.
int bundledLevelCount()
{
    std::ifstream in(sourcePath("game/game.xml"));
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find("<level>") != std::string::npos) {
            ++count;
        }
    }
    return count;
}

// The frames a replay's header asks for (--frames F), or 600.
int replayFrames(const std::string& path)
{
    std::ifstream in(path);
    for (std::string line; std::getline(in, line) && !line.empty() && line[0] == '#';) {
        size_t at = line.find("--frames ");
        if (at != std::string::npos)
            return std::atoi(line.c_str() + at + 9);
    }
    return 600;
}

std::vector<Scene> scenes()
{
    std::vector<Scene> result;
    int levels = bundledLevelCount();
    for (int level = 0; level < levels; ++level) {
        std::string replay = "tests/replays/level" + std::to_string(level + 1) + ".txt";
        std::string name = "level" + std::to_string(level + 1);
        std::vector<std::string> arguments = {"--start-level", std::to_string(level)};
        // The start, on the way (camera moving, objects in play) and later on.
        std::vector<int> shots = {2, 90, 180, 280};
        std::string golden;
        if (std::ifstream(sourcePath(replay))) {
            arguments.insert(arguments.end(), {"--input", sourcePath(replay)});
            // The golden run of the replay keeps the screen halfway through the
            // frames its header names (600 when it names none), as tools/golden.py does.
            shots.push_back(replayFrames(sourcePath(replay)) / 2);
            golden = "replay-" + name;
        } else {
            arguments.insert(arguments.end(), {"--random-input", "7"});
        }
        result.push_back({name, arguments, "", shots, golden});
    }
    // Start page, "Options" and "Controls" (w moves up, s down, space chooses).
    result.push_back({"menus", {},
                      "5 key down 115\n6 key up 115\n10 key down 32\n11 key up 32\n"
                      "16 key down 115\n17 key up 115\n20 key down 32\n21 key up 32\n",
                      {3, 14, 25}, ""});
    // The pause page over the stopped level.
    result.push_back(
        {"pause", {"--start-level", "0"}, "10 key down 27\n11 key up 27\n", {14}, ""});
    // The editor with its grid, cursor and object panel.
    result.push_back({"editor", {"--lvledit", "level1.xml"},
                      "2 mouse move 100 100\n4 mouse move 560 60\n", {3, 6}, ""});
    return result;
}

std::string shotName(const Scene& scene, const char* paths, int frame)
{
    return scene.name + "-" + paths + "-" + std::to_string(frame) + ".png";
}

// The number of pixels that differ, and where the first one is.
std::string compare(SDL_Surface* expected, SDL_Surface* actual)
{
    if (expected->w != actual->w || expected->h != actual->h) {
        return "sizes differ";
    }
    int differing = 0;
    std::string first;
    for (int y = 0; y < expected->h; ++y) {
        for (int x = 0; x < expected->w; ++x) {
            if (pixelAt(expected, x, y) != pixelAt(actual, x, y)) {
                if (differing++ == 0) {
                    first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
    }
    return differing ? std::to_string(differing) + " pixels differ," + first : "";
}

// How many colours the screen shows: a blank or one-colour screen shows one.
size_t colourCount(SDL_Surface* shot)
{
    std::set<uint32_t> colours;
    for (int y = 0; y < shot->h; y += 2)
        for (int x = 0; x < shot->w; x += 2)
            colours.insert(pixelAt(shot, x, y));
    return colours.size();
}

class FastPathPixels : public testing::TestWithParam<Scene> {};

TEST_P(FastPathPixels, ScreensAreTheSameWithAndWithoutFastPaths)
{
    const Scene& scene = GetParam();
    ScratchDir scratch;
    if (!scene.script.empty()) {
        scratch.write("script.txt", scene.script);
    }
    for (const char* paths : {"on", "off"}) {
        std::vector<std::string> arguments = {"run", "--frames",
                                              std::to_string(scene.shots.back() + 1),
                                              "--fast-paths", paths};
        arguments.insert(arguments.end(), scene.arguments.begin(), scene.arguments.end());
        if (!scene.script.empty()) {
            arguments.insert(arguments.end(), {"--input", scratch.path() + "/script.txt"});
        }
        for (int frame : scene.shots) {
            arguments.push_back("--shot");
            arguments.push_back(std::to_string(frame) + ":" + scratch.path() + "/" +
                                shotName(scene, paths, frame));
        }
        ProcessResult result = runProcess(RUNEWALD_TOOL_PATH, arguments, sourcePath("game"));
        ASSERT_EQ(result.status, 0) << result.err;
    }
    int goldenShots = 0;
    for (int frame : scene.shots) {
        SDL_Surface* fast = IMG_Load((scratch.path() + "/" + shotName(scene, "on", frame)).c_str());
        SDL_Surface* plain =
            IMG_Load((scratch.path() + "/" + shotName(scene, "off", frame)).c_str());
        ASSERT_NE(fast, nullptr) << IMG_GetError();
        ASSERT_NE(plain, nullptr) << IMG_GetError();
        EXPECT_EQ(compare(plain, fast), "") << scene.name << ", frame " << frame;
        // Level pictures, sprites, texts and panels: far more than a few colours.
        EXPECT_GE(colourCount(fast), 16u) << scene.name << ", frame " << frame;
        std::string golden = sourcePath("tests/golden/" + scene.golden + "." +
                                        std::to_string(frame) + ".png");
        if (!scene.golden.empty() && std::ifstream(golden)) {
            SDL_Surface* stored = IMG_Load(golden.c_str());
            ASSERT_NE(stored, nullptr) << IMG_GetError();
            EXPECT_EQ(compare(stored, fast), "") << golden;
            SDL_FreeSurface(stored);
            ++goldenShots;
        }
        SDL_FreeSurface(fast);
        SDL_FreeSurface(plain);
    }
    // A replay without its golden screen is a golden run missing.
    EXPECT_EQ(goldenShots, scene.golden.empty() ? 0 : 1) << scene.name;
}

INSTANTIATE_TEST_SUITE_P(BundledGame, FastPathPixels, testing::ValuesIn(scenes()),
                         [](const testing::TestParamInfo<Scene>& info) {
                             return info.param.name;
                         });

}  // namespace
