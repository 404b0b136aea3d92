/*
 * Tests the tool's render command, which draws a whole level into a PNG. The fixture writes a
 * small game and a 25 by 3 cell level with two block layers, a lift with a route and three heroes.
 * Each image is one flat colour, so a test can probe chosen pixels and tell which item ends up on
 * top there. Other tests cover --scale, the exit status and message for bad command lines or
 * levels, and that each bundled level renders at its layout's size in many colours.
 */
#include "ToolRunFixture.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Colours that come back unchanged through the game's 16-bit screen.
constexpr uint32_t sky = 0x0000ff;
constexpr uint32_t ground = 0xff0000;
constexpr uint32_t front = 0x00ff00;
constexpr uint32_t hero = 0xffffff;
constexpr uint32_t lift = 0xffff00;
// No image is written in this colour; it is what the tool is expected to draw for the lift's route
// line and start mark.
constexpr uint32_t route = 0xff00ff;

class Render : public ToolRun {
protected:
    void SetUp() override
    {
        scratch.write("game.xml",
                      "<game><blocksize>32</blocksize><tilesize>32</tilesize>"
                      "<template class=\"Player\"><name>hero</name><boundary x1=\"10\" y1=\"20\"/>"
                      "<animation name=\"default\"><frame>hero.png</frame></animation>"
                      "</template></game>");
        // Images are written as RGBA, with the 24-bit colour shifted up 8 bits and alpha 0xff in
        // the low byte. For example, sky 0x0000ff becomes opaque 0x0000ffff, while pixelAt results
        // are compared against the bare 24-bit constants.
        scratch.writeImage("data/images/sky.png", 100, 100, sky << 8 | 0xff);
        scratch.writeImage("data/images/ground.png", 32, 32, ground << 8 | 0xff);
        scratch.writeImage("data/images/front.png", 32, 32, front << 8 | 0xff);
        scratch.writeImage("data/images/hero.png", 10, 20, hero << 8 | 0xff);
        scratch.writeImage("data/images/lift.png", 32, 16, lift << 8 | 0xff);
        // 25 x 3 cells: 800 x 96 pixels, two screens wide. X ground (behind the
        // objects), Y a front block (before them) where the hero stands.
        std::string top(25, '.'), middle(25, '.'), bottom(25, 'X');
        // Cell 2 covers pixels 64..95 and cell 3 covers 96..127 on row 32..63. The hero placed at
        // x 100 spans 100..110, so it lies under the front block. Cell 22 (704..735) puts ground
        // in the second screen.
        middle[2] = 'X';
        middle[3] = 'Y';
        middle[22] = 'X';
        scratch.write(
            "data/levels/scene.xml",
            "<level><background>sky.png</background><layout>" + top + "\n" + middle + "\n" +
                bottom +
                "</layout>"
                "<template class=\"BlockObject\"><name>ground</name><boundary x1=\"32\" y1=\"32\"/>"
                "<animation name=\"default\"><frame>ground.png</frame></animation>"
                "<blockkey>X</blockkey><layer>0</layer></template>"
                "<template class=\"BlockObject\"><name>front</name><boundary x1=\"32\" y1=\"32\"/>"
                "<animation name=\"default\"><frame>front.png</frame></animation>"
                "<blockkey>Y</blockkey><layer>1</layer></template>"
                "<template class=\"MovingFlyingObject\"><name>lift</name>"
                "<boundary x1=\"32\" y1=\"16\"/>"
                "<animation name=\"default\"><frame>lift.png</frame></animation></template>"
                "<levelobject type=\"lift\" x=\"200\" y=\"0\"><route>"
                "<point speed=\"2\" direction=\"0\" ticks=\"32\"/>"
                "<point speed=\"1\" direction=\"90\" ticks=\"0\"/>"
                "<point speed=\"1\" direction=\"90\" ticks=\"40\"/></route></levelobject>"
                "<levelobject type=\"hero\" x=\"140\" y=\"40\"/>"
                "<levelobject type=\"hero\" x=\"100\" y=\"40\"/>"
                "<levelobject type=\"hero\" x=\"600\" y=\"40\"/></level>");
    }

    // Returns null, with a failed expectation recorded, when the file does not load, so callers
    // assert on it before use. Callers own the surface and must free it with SDL_FreeSurface.
    SDL_Surface* picture(const std::string& file)
    {
        SDL_Surface* image = IMG_Load((scratch.path() + "/" + file).c_str());
        EXPECT_NE(image, nullptr) << IMG_GetError();
        return image;
    }
};

}  // namespace

TEST_F(Render, DrawsTheWholeLevelLayerByLayer)
{
    ProcessResult result = run({"render", "scene.xml", "--out", "scene.png"});
    ASSERT_EQ(result.status, 0) << result.err;
    SDL_Surface* image = picture("scene.png");
    ASSERT_NE(image, nullptr);
    // 25 cells times 32 pixels is 800 wide, and 3 rows times 32 is 96 high.
    EXPECT_EQ(image->w, 800);
    EXPECT_EQ(image->h, 96);
    struct Spot {
        const char* what;
        int x, y;
        uint32_t colour;
    };
    // The lift is 32 by 16 at (200, 0), so its route starts at its centre (216, 8). The first
    // point moves at speed 2 for 32 ticks, which is 64 pixels to the right, ending at x 280. That
    // is why (240, 8) and (280, 8) lie on the line.
    const Spot spots[] = {
        {"background where no cell is", 5, 5, sky},
        {"background repeated sideways", 750, 5, sky},
        {"layer 0 cell", 2 * 32 + 16, 32 + 16, ground},
        {"layer 0 cell in the second screen", 22 * 32 + 16, 32 + 16, ground},
        {"bottom row", 790, 2 * 32 + 16, ground},
        {"object at its start", 142, 45, hero},
        {"object in the second screen", 605, 50, hero},
        {"layer 1 cell over an object", 102, 45, front},
        {"second object with the same template", 600, 40, hero},
        {"route line", 240, 8, route},
        {"route start mark", 216 - 2, 8 - 2, route},
        {"moving object under its route", 205, 14, lift},
    };
    for (const Spot& spot : spots) {
        EXPECT_EQ(pixelAt(image, spot.x, spot.y), spot.colour) << spot.what;
    }
    // The route stops at the point with ticks 0: nothing is drawn below its end.
    EXPECT_NE(pixelAt(image, 280, 30), route);
    EXPECT_EQ(pixelAt(image, 280, 8), route);
    SDL_FreeSurface(image);
}

TEST_F(Render, ScaleShrinksThePicture)
{
    ProcessResult result = run({"render", "scene.xml", "--scale", "3", "--out", "small.png"});
    ASSERT_EQ(result.status, 0) << result.err;
    SDL_Surface* image = picture("small.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 267);  // 800 / 3, rounded up
    // 96 / 3 is exactly 32.
    EXPECT_EQ(image->h, 32);
    // Integer division gives the probe (237, 26), which maps back to about (711, 78) at full size.
    // That point is in the bottom row's ground, below cell 22.
    EXPECT_EQ(pixelAt(image, 22 * 32 / 3 + 3, 2 * 32 / 3 + 5), ground);
    EXPECT_EQ(pixelAt(image, 1, 1), sky);
    SDL_FreeSurface(image);
}

TEST_F(Render, BadCommandLinesAndLevelsFail)
{
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"render", "scene.xml"}, 2, "--out FILE.png is required"},
        {{"render", "--out", "x.png"}, 2, "wants exactly one LEVEL"},
        {{"render", "scene.xml", "other.xml", "--out", "x.png"}, 2, "wants exactly one LEVEL"},
        {{"render", "scene.xml", "--out", "x.png", "--scale", "0"}, 2, "--scale wants"},
        {{"render", "scene.xml", "--out", "x.png", "--scale", "half"}, 2, "--scale wants"},
        {{"render", "nowhere.xml", "--out", "x.png"}, 1, "nowhere.xml did not load"},
        {{"render", "scene.xml", "--out", "no/such/dir/x.png"}, 1, "Cannot write"},
        {{"render", "huge.xml", "--out", "x.png"}, 1,
         "the picture would be 64000 x 64000 pixels; shrink it with --scale"},
    };
    // 2000 cells times 32 pixels is 64000 a side, the size the error message quotes. This file
    // must exist before the loop runs so the case fails on size, not on loading.
    scratch.write("data/levels/huge.xml",
                  "<level><layout>X</layout><width>2000</width><height>2000</height>"
                  "<levelobject type=\"hero\"/></level>");
    // Status 2 marks a misused command line and 1 a level that fails to load or a picture that
    // cannot be written. The message must appear somewhere in stderr.
    for (const Case& c : cases) {
        ProcessResult result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

namespace {

// The layout's columns and rows of a bundled level file.
std::pair<int, int> layoutSize(const std::string& level)
{
    std::ifstream in(sourcePath("game/data/levels/" + level));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = text.find("<layout>");
    size_t end = text.find("</layout>");
    EXPECT_NE(start, std::string::npos) << level;
    // Offset 8 skips the eight characters of "<layout>". Blank rows, such as those left by
    // newlines just inside the tags, are not counted, and the widest row sets the column count.
    std::istringstream rows(text.substr(start + 8, end - start - 8));
    int columns = 0;
    int count = 0;
    for (std::string row; std::getline(rows, row);) {
        if (row.empty())
            continue;
        columns = std::max(columns, static_cast<int>(row.size()));
        ++count;
    }
    return {columns, count};
}

}  // namespace

// Every bundled level renders whole: a quarter of its 32-pixel cells a side,
// in many colours, and each level its own picture.
TEST(BundledGame, RendersEveryLevel)
{
    ScratchDir out;
    std::vector<std::set<uint32_t>> pictures;
    for (const char* level : {"level1.xml", "level2.xml"}) {
        SCOPED_TRACE(level);
        std::string file = out.path() + "/" + level + ".png";
        ProcessResult result = runProcess(RUNEWALD_TOOL_PATH,
                                          {"render", level, "--scale", "4", "--out", file},
                                          sourcePath("game"));
        ASSERT_EQ(result.status, 0) << result.err;
        SDL_Surface* image = IMG_Load(file.c_str());
        ASSERT_NE(image, nullptr) << level;
        auto [columns, rows] = layoutSize(level);
        // Integer division is exact here, because 32 / 4 gives 8 pixels per cell.
        EXPECT_EQ(image->w, columns * 32 / 4);
        EXPECT_EQ(image->h, rows * 32 / 4);
        std::set<uint32_t> colours;
        for (int y = 0; y < image->h; ++y)
            for (int x = 0; x < image->w; ++x)
                colours.insert(pixelAt(image, x, y));
        // Flat fills of a few colours would fall short of this threshold of 64 distinct colours.
        EXPECT_GE(colours.size(), 64u);
        // The sky at the top differs from the ground at the bottom.
        EXPECT_NE(pixelAt(image, image->w / 2, 0), pixelAt(image, image->w / 2, image->h - 1));
        pictures.push_back(colours);
        SDL_FreeSurface(image);
    }
    // The two levels' sets of colours are compared, so two levels drawn with exactly the same
    // colours fail this check.
    EXPECT_NE(pictures[0], pictures[1]);
}
