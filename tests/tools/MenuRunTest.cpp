#include "support/TestSupport.h"
#include "support/TraceFields.h"

#include <SDL_image.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The menus driven through runewald-tool run scripts, on the bundled game
// unless a case needs its own data.

namespace {

// The trace of a run, one line per frame.
class MenuRun : public testing::Test {
protected:
    // Runs the script for that many frames in the game directory (the bundled
    // game by default); the trace lines.
    std::vector<std::string> run(const std::string& script, int frames,
                                 const std::vector<std::string>& extra = {},
                                 std::string gameDirectory = "")
    {
        if (gameDirectory.empty()) {
            gameDirectory = sourcePath("game");
        }
        scratch.write("script.txt", script);
        std::vector<std::string> arguments = {
            "run", "--frames", std::to_string(frames), "--input", scratch.path() + "/script.txt",
            "--trace", scratch.path() + "/trace.jsonl"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        ProcessResult result = runProcess(RUNEWALD_TOOL_PATH, arguments, gameDirectory);
        EXPECT_EQ(result.status, 0) << result.err;
        std::istringstream in(scratch.read("trace.jsonl"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    ScratchDir scratch;
};

bool has(const std::string& line, const std::string& part)
{
    return line.find(part) != std::string::npos;
}

std::string menuPage(const std::string& page, int selected, const std::string& items,
                     bool pending = false)
{
    return "\"menu\":{\"page\":\"" + page + "\",\"selected\":" + std::to_string(selected) +
           ",\"items\":[" + items + "],\"pending\":" + (pending ? "true" : "false") + "}";
}

const std::string startItems = "\"New Game\",\"Options\",\"Quit\"";
const std::string pauseItems = "\"Continue\",\"New Game\",\"Options\",\"Quit\"";
const std::string optionsItems = "\"Set Volume\",\"Controls\",\"Return\"";

std::string controlsItems(const std::string& jump)
{
    return "\"Climb up:   w\",\"Climb down: s\",\"Walk left:  a\",\"Walk right: d\","
           "\"Jump:       " + jump + "\",\"Scroll runes: ,\",\"Rune Attack:  .\",\"Return\"";
}

}  // namespace

TEST_F(MenuRun, NewGamePauseAndContinue)
{
    std::vector<std::string> trace = run("2 key down 32\n3 key up 32\n4 key down 100\n"
                                         "10 key down 27\n11 key up 27\n"
                                         "15 key down 32\n16 key up 32\n",
                                         20);
    ASSERT_EQ(trace.size(), 20u);
    EXPECT_TRUE(has(trace[1], menuPage("start page", 0, startItems)));
    EXPECT_TRUE(has(trace[2], "\"mode\":\"Playing\",\"quit\":false,\"started\":true,"));
    EXPECT_FALSE(has(trace[2], "\"menu\":"));
    EXPECT_EQ(trace::number(trace[2], "level"), 0);
    EXPECT_EQ(trace::playerNumber(trace[2], "lives"), 3);
    // Paused: the level stands still under the pause page.
    for (int frame = 10; frame < 15; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_TRUE(has(trace[frame], "\"mode\":\"Menu\",\"quit\":false,\"started\":true,"));
        EXPECT_TRUE(has(trace[frame], menuPage("pause", 0, pauseItems)));
        EXPECT_EQ(trace::playerNumber(trace[frame], "x"), trace::playerNumber(trace[9], "x"));
    }
    // Continue: the same level goes on, the held key walks on.
    EXPECT_TRUE(has(trace[15], "\"mode\":\"Playing\""));
    EXPECT_EQ(trace::number(trace[16], "level"), 0);
    EXPECT_GT(trace::playerNumber(trace[17], "x"), trace::playerNumber(trace[9], "x"));
}

TEST_F(MenuRun, RebindingJumpWorksInTheLevel)
{
    std::vector<std::string> trace = run(
        "1 key down 115\n2 key up 115\n3 key down 32\n4 key up 32\n"  // Options
        "5 key down 115\n6 key up 115\n7 key down 32\n8 key up 32\n"  // Controls
        "9 mouse move 300 320\n10 mouse down 300 320\n11 mouse up 300 320\n"  // the jump line
        "12 mouse move 10 10\n13 key down 107\n14 key up 107\n"  // k
        "15 key down 27\n16 key up 27\n17 key down 27\n18 key up 27\n"  // back to the start
        "19 key down 32\n20 key up 32\n"  // New Game
        "60 key down 32\n62 key up 32\n"  // space no longer jumps
        "80 key down 107\n85 key up 107\n",
        84);
    ASSERT_EQ(trace.size(), 84u);
    EXPECT_TRUE(has(trace[3], menuPage("options", 0, optionsItems)));
    EXPECT_TRUE(has(trace[5], menuPage("options", 1, optionsItems)));
    EXPECT_TRUE(has(trace[7], menuPage("controls", 0, controlsItems("Space"))));
    EXPECT_TRUE(has(trace[9], menuPage("controls", 4, controlsItems("Space"))));
    EXPECT_TRUE(has(trace[10], menuPage("controls", 4, controlsItems(""), true)));
    EXPECT_TRUE(has(trace[10], "\"jump\":0,"));
    EXPECT_TRUE(has(trace[12], menuPage("controls", 4, controlsItems(""), true)));
    EXPECT_TRUE(has(trace[13], menuPage("controls", 4, controlsItems("k"))));
    EXPECT_TRUE(has(trace[13], "\"bindings\":{\"attack\":46,\"climb down\":115,\"climb up\":119,"
                               "\"jump\":107,\"left\":97,\"right\":100,\"scroll\":44}"));
    EXPECT_TRUE(has(trace[15], menuPage("options", 0, optionsItems)));
    EXPECT_TRUE(has(trace[17], menuPage("start page", 0, startItems)));
    EXPECT_TRUE(has(trace[19], "\"mode\":\"Playing\""));
    EXPECT_TRUE(has(trace[19], "\"jump\":107,"));
    for (int frame = 55; frame < 80; ++frame) {
        EXPECT_EQ(trace::playerNumber(trace[frame], "vy"), 0.0) << "frame " << frame << " " << trace[frame];
    }
    EXPECT_LT(trace::playerNumber(trace[80], "vy"), 0.0) << trace[80];
    EXPECT_LT(trace::playerNumber(trace[81], "y"), trace::playerNumber(trace[79], "y"));
}

TEST_F(MenuRun, PointerHoverAndClick)
{
    // Start page lines: "New Game" y 258-275, "Options" 278-295, "Quit" 298-315
    // (x 296-344); options page: "Return" at y 298.
    // Items are laid out when first drawn: the pointer works from frame 1 on.
    std::vector<std::string> trace = run("1 mouse move 300 305\n"
                                         "2 mouse down 10 10\n3 mouse up 10 10\n"
                                         "4 mouse move 300 280\n"
                                         "5 mouse down 300 280\n6 mouse up 300 280\n"
                                         "8 mouse down 300 305\n9 mouse up 300 305\n"
                                         "11 mouse down 300 305\n12 mouse up 300 305\n",
                                         30);
    ASSERT_EQ(trace.size(), 12u) << "Quit ends the run in frame 11";
    EXPECT_TRUE(has(trace[1], menuPage("start page", 2, startItems)));
    // A click outside every item does nothing.
    EXPECT_TRUE(has(trace[2], menuPage("start page", 2, startItems)));
    EXPECT_TRUE(has(trace[3], menuPage("start page", 2, startItems)));
    EXPECT_TRUE(has(trace[4], menuPage("start page", 1, startItems)));
    EXPECT_TRUE(has(trace[5], menuPage("options", 0, optionsItems)));
    // "Return" back to the start page, whose first line is selected until the
    // pointer, still over "Quit", selects that in the next frame.
    EXPECT_TRUE(has(trace[8], menuPage("start page", 0, startItems)));
    EXPECT_TRUE(has(trace[9], menuPage("start page", 2, startItems)));
    EXPECT_TRUE(has(trace[11], "\"quit\":true"));
}

TEST_F(MenuRun, JoystickButtonsAreReadEveryFrame)
{
    std::vector<std::string> trace = run("1 joy down 4\n3 joy up 4\n"   // down twice
                                         "4 joy down 0\n5 joy up 0\n"   // up once
                                         "6 joy down 13\n7 joy up 13\n"  // choose Options
                                         "8 joy down 8\n9 joy up 8\n"    // back
                                         "10 joy down 8\n",              // back from the top
                                         30);
    ASSERT_EQ(trace.size(), 11u);
    EXPECT_TRUE(has(trace[1], menuPage("start page", 1, startItems)));
    EXPECT_TRUE(has(trace[2], menuPage("start page", 2, startItems)));
    EXPECT_TRUE(has(trace[3], menuPage("start page", 2, startItems)));
    EXPECT_TRUE(has(trace[4], menuPage("start page", 1, startItems)));
    EXPECT_TRUE(has(trace[6], menuPage("options", 0, optionsItems)));
    EXPECT_TRUE(has(trace[8], menuPage("start page", 0, startItems)));
    EXPECT_TRUE(has(trace[10], "\"quit\":true"));
}

TEST_F(MenuRun, AfterTheLastLifeTheStartPageComesBackForANewGame)
{
    // The bundled game with one level whose player falls out at once.
    namespace fs = std::filesystem;
    ScratchDir game;
    fs::create_directories(game.path() + "/data/levels");
    fs::create_directory_symlink(sourcePath("game/data/images"), game.path() + "/data/images");
    fs::create_directory_symlink(sourcePath("game/data/sounds"), game.path() + "/data/sounds");
    std::ifstream bundled(sourcePath("game/game.xml"));
    std::stringstream text;
    text << bundled.rdbuf();
    std::string config = text.str();
    size_t first = config.find("<level>level1.xml</level>");
    size_t second = config.find("<level>level2.xml</level>");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    config.erase(second, std::string("<level>level2.xml</level>").size());
    config.replace(first, std::string("<level>level1.xml</level>").size(), "<level>pit.xml</level>");
    game.write("game.xml", config);
    game.write("data/levels/pit.xml", "<level><layout>...\n...\n...</layout>"
                                      "<levelobject type=\"player\" x=\"40\" y=\"0\"/></level>");

    std::vector<std::string> trace =
        run("1 key down 32\n2 key up 32\n150 key down 32\n151 key up 32\n", 155, {},
            game.path());
    ASSERT_EQ(trace.size(), 155u);
    size_t over = 2;
    while (over < trace.size() && !has(trace[over], "\"mode\":\"Menu\"")) {
        ++over;
    }
    ASSERT_LT(over, 150u) << "the lives did not run out";
    EXPECT_EQ(trace::playerNumber(trace[over - 1], "lives"), 0);
    EXPECT_TRUE(has(trace[over], "\"started\":false"));
    EXPECT_TRUE(has(trace[over], menuPage("start page", 0, startItems)));
    EXPECT_TRUE(has(trace[150], "\"mode\":\"Playing\",\"quit\":false,\"started\":true,"));
    EXPECT_EQ(trace::number(trace[150], "level"), 0);
    EXPECT_EQ(trace::playerNumber(trace[150], "lives"), 3);
    EXPECT_EQ(trace::playerNumber(trace[150], "y"), 0);
}

namespace {

// What a screenshot pixel shows, on a game whose menu pictures are plain colours.
enum class Seen { Backdrop, MenuBackground, Logo, BlueText, Other };

Seen seenAt(SDL_Surface* shot, int x, int y)
{
    uint32_t pixel = pixelAt(shot, x, y);
    int red = pixel >> 16, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
    if (red > 100 && red < 160 && green < 30 && blue < 30)
        return Seen::Backdrop;
    if (green > 200 && red < 50 && blue < 50)
        return Seen::MenuBackground;
    if (red > 200 && green > 200 && blue > 200)
        return Seen::Logo;  // also the font "white"
    if (blue > 200 && red < 120)
        return Seen::BlueText;
    return Seen::Other;
}

// Counts the pixels of a kind in a rectangle.
int count(SDL_Surface* shot, int x, int y, int width, int height, Seen kind)
{
    int found = 0;
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            found += seenAt(shot, column, row) == kind;
        }
    }
    return found;
}

// Exactly the rectangle shows the menu background: its corners inside, the
// backdrop just outside each edge.
void expectPiece(SDL_Surface* shot, int x, int y, int width, int height)
{
    EXPECT_EQ(seenAt(shot, x, y), Seen::MenuBackground);
    EXPECT_EQ(seenAt(shot, x + width - 1, y + height - 1), Seen::MenuBackground);
    EXPECT_EQ(seenAt(shot, x - 1, y), Seen::Backdrop);
    EXPECT_EQ(seenAt(shot, x, y - 1), Seen::Backdrop);
    EXPECT_EQ(seenAt(shot, x + width, y + height - 1), Seen::Backdrop);
    EXPECT_EQ(seenAt(shot, x + width - 1, y + height), Seen::Backdrop);
}

}  // namespace

TEST_F(MenuRun, ScreenshotsOfTheStartAndControlsPages)
{
    ScratchDir game;
    game.write("game.xml",
               "<game><blocksize>32</blocksize><tilesize>32</tilesize>"
               "<menu><logo>logo.png</logo><menubg>menubg.png</menubg>"
               "<openingbg>backdrop.png</openingbg></menu>"
               "<hud><font name=\"white\">font_white.png</font>"
               "<font name=\"blue\">font_blue.png</font></hud></game>");
    game.writeImage("data/images/logo.png", 200, 60, 0xffffffff);
    game.writeImage("data/images/menubg.png", 640, 480, 0x00ff00ff);
    game.writeImage("data/images/backdrop.png", 320, 480, 0x800000ff);
    game.copyFromSource("game/data/images/font_white.png", "data/images/font_white.png");
    game.copyFromSource("game/data/images/font_blue.png", "data/images/font_blue.png");
    std::string start = scratch.path() + "/start.png";
    std::string controls = scratch.path() + "/controls.png";
    run("1 key down 115\n2 key up 115\n3 key down 32\n4 key up 32\n"
        "5 key down 115\n6 key up 115\n7 key down 32\n8 key up 32\n",
        10, {"--shot", "0:" + start, "--shot", "9:" + controls}, game.path());

    SDL_Surface* shot = IMG_Load(start.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    // Three lines around (320, 288): a 144 x 90 piece at (248, 243).
    expectPiece(shot, 248, 243, 144, 90);
    // The logo, 200 x 60, centred across and on line 120.
    EXPECT_EQ(seenAt(shot, 220, 90), Seen::Logo);
    EXPECT_EQ(seenAt(shot, 419, 149), Seen::Logo);
    EXPECT_EQ(seenAt(shot, 219, 90), Seen::Backdrop);
    EXPECT_EQ(seenAt(shot, 220, 89), Seen::Backdrop);
    EXPECT_EQ(seenAt(shot, 420, 149), Seen::Backdrop);
    EXPECT_EQ(seenAt(shot, 419, 150), Seen::Backdrop);
    // "New Game" (selected) in blue from (272, 258), the others in white.
    EXPECT_GT(count(shot, 272, 258, 96, 17, Seen::BlueText), 100);
    EXPECT_EQ(count(shot, 272, 258, 96, 17, Seen::Logo), 0);
    EXPECT_GT(count(shot, 278, 278, 84, 17, Seen::Logo), 100);
    EXPECT_EQ(count(shot, 278, 278, 84, 17, Seen::BlueText), 0);
    EXPECT_GT(count(shot, 296, 298, 48, 17, Seen::Logo), 50);
    // Nothing of the texts outside their lines.
    EXPECT_EQ(count(shot, 248, 243, 144, 15, Seen::Logo), 0);
    EXPECT_EQ(count(shot, 248, 275, 144, 3, Seen::Logo), 0);
    SDL_FreeSurface(shot);

    shot = IMG_Load(controls.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    // Eight lines 17 pixels apart from y 244: a 288 x 204 piece at (176, 210).
    expectPiece(shot, 176, 210, 288, 204);
    // "Climb up:   w" (selected, 168 pixels wide) at (236, 244) in blue.
    EXPECT_GT(count(shot, 236, 244, 168, 17, Seen::BlueText), 100);
    EXPECT_EQ(count(shot, 236, 244, 168, 17, Seen::Logo), 0);
    // "Return" at (284, 363) in white.
    EXPECT_GT(count(shot, 284, 363, 72, 17, Seen::Logo), 50);
    EXPECT_EQ(count(shot, 176, 380, 288, 34, Seen::Logo), 0);
    SDL_FreeSurface(shot);
}

// The handheld has no keyboard: Start ends the wait of a controls line, which
// keeps its key, and the menus work on (joystick buttons only).
TEST_F(MenuRun, StartEndsARebindingOnTheHandheld)
{
    std::vector<std::string> trace = run("0 joy down 4\n1 joy up 4\n"     // Options
                                         "2 joy down 13\n3 joy up 13\n"   // to options
                                         "4 joy down 4\n5 joy up 4\n"     // Controls
                                         "6 joy down 13\n7 joy up 13\n"   // to controls
                                         "8 joy down 13\n9 joy up 13\n"   // climb up waits
                                         "10 joy down 8\n11 joy up 8\n"   // Start: options
                                         "12 joy down 8\n13 joy up 8\n"   // Start: start page
                                         "14 joy down 13\n15 joy up 13\n" // New Game
                                         "16 joy down 6\n",               // walk right
                                         30);
    ASSERT_EQ(trace.size(), 30u);
    EXPECT_TRUE(has(trace[8], menuPage("controls", 0, "\"Climb up:   \",\"Climb down: s\","
                                                      "\"Walk left:  a\",\"Walk right: d\","
                                                      "\"Jump:       Space\",\"Scroll runes: ,\","
                                                      "\"Rune Attack:  .\",\"Return\"",
                                       true)))
        << trace[8];
    EXPECT_TRUE(has(trace[10], menuPage("options", 0, optionsItems))) << trace[10];
    EXPECT_TRUE(has(trace[10], "\"climb up\":119,")) << trace[10];
    EXPECT_TRUE(has(trace[12], menuPage("start page", 0, startItems))) << trace[12];
    EXPECT_TRUE(has(trace[14], "\"mode\":\"Playing\"")) << trace[14];
    EXPECT_GT(trace::playerNumber(trace[29], "x"), trace::playerNumber(trace[15], "x"));
}
