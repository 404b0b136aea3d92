/*
 * Tests the tool's new command, which writes a level file below data/levels shaped after the
 * game's first level, with its own size, the same blocks, background, music and hero. Each test
 * starts from a game naming one.xml and two.xml where only one.xml exists, so two.xml can be made.
 * Made levels are checked with check --strict and opened in the editor through run --lvledit.
 * There a script plays the level to its finish, saves it, and the saved file is checked again.
 */
#include "tools/ToolRunFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A game whose first level has the solid block "earth" ('#'), the finish
// "gate" ('F'), an unused "moss" block, a background and music.
class NewLevel : public ToolRun {
protected:
    // The first level is the model new copies from; its background and music files exist so a
    // strict check of the new level finds them.
    void SetUp() override
    {
        writeGame({"one.xml", "two.xml"});
        scratch.writeImage("data/images/sky.png", 640, 480, 0x8080ffff);
        scratch.write("data/sounds/tune.ogg", "music");
        scratch.write("data/levels/one.xml",
                      "<level><layout>......\n....F.\n######</layout>"
                      "<background>sky.png</background><music>tune.ogg</music>"
                      "<template class=\"BlockObject\"><name>earth</name><boundary x1=\"32\" y1=\"32\"/>"
                      "<property>solid</property><blockkey>#</blockkey></template>"
                      "<template class=\"BlockObject\"><name>gate</name><boundary x1=\"32\" y1=\"32\"/>"
                      "<property>finish</property><blockkey>F</blockkey></template>"
                      "<levelobject type=\"hero\" x=\"40\" y=\"44\"/></level>");
    }
};

TEST_F(NewLevel, WritesALevelThatPassesAStrictCheckAndNeverReplacesOne)
{
    // A 10 by 5 level; the expected layout keeps the earth as the bottom row and the gate one row
    // above it.
    ProcessResult made = run({"new", "two.xml", "--width", "10", "--height", "5"});
    ASSERT_EQ(made.status, 0) << made.err;
    std::string text = scratch.read("data/levels/two.xml");
    for (const char* piece : {"..........\n..........\n..........\n.......F..\n##########\n</layout>",
                              "<background>sky.png</background>", "<music>tune.ogg</music>",
                              "<name>earth</name>", "<name>gate</name>",
                              "<levelobject type=\"hero\" x=\"64.000000\" y=\"107.000000\"/>"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    // Strict check must report the new file as ok, so new writes nothing a strict check rejects.
    ProcessResult check = run({"check", "--strict", "two.xml"});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_NE(check.out.find("two.xml: ok"), std::string::npos) << check.out;

    // A second new on the same name fails with status 1 and leaves the file byte for byte as the
    // first run wrote it.
    ProcessResult again = run({"new", "two.xml"});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("data/levels/two.xml exists"), std::string::npos) << again.err;
    EXPECT_EQ(scratch.read("data/levels/two.xml"), text);
}

TEST_F(NewLevel, RefusesNonsenseWithAClearMessage)
{
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    // Status 2 marks a rejected argument, 1 a failure while working. An empty message matches any
    // error text, since find("") returns 0.
    const Case cases[] = {
        {{"new", "three.xml", "--width", "0"}, 2, "--width '0' is not a whole number of cells"},
        {{"new", "three.xml", "--height", "3"}, 2, "--height '3'"},
        {{"new", "three.xml", "--width", "12x"}, 2, "--width '12x'"},
        {{"new", "three.xml", "--height", "10001"}, 2, "--height '10001'"},
        {{"new"}, 2, "name one level file"},
        {{"new", "../three.xml"}, 2, "is not a file name below data/levels/"},
        {{"new", "three.xml", "--like", "missing.xml"}, 1, ""},
    };
    for (const Case& c : cases) {
        // The last argument tells the cases apart in a failure report; for the bare new case it is
        // "new".
        SCOPED_TRACE(c.arguments.back());
        ProcessResult result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // After every case three.xml must not exist, so no refused call leaves a partial file
        // behind.
        EXPECT_FALSE(fs::exists(scratch.path() + "/data/levels/three.xml"));
    }
}

TEST_F(NewLevel, ANewLevelIsEditedAndPlayedToItsFinish)
{
    ASSERT_EQ(run({"new", "two.xml", "--width", "10", "--height", "5"}).status, 0);
    // t tries the level as made: the hero walks from where it stands right
    // into the finish, which leads back to the editor; p saves, escape quits.
    scratch.write("script.txt", "6 key down 116\n7 key up 116\n8 key down 100\n"
                                "150 key up 100\n152 key down 112\n153 key up 112\n"
                                "154 key down 27\n");
    // The run's working directory is the scratch directory. Frame 7 follows the t of frame 6, and
    // frame 151 follows the release of d at frame 150.
    ProcessResult result = run({"run", "--lvledit", "two.xml", "--input", "script.txt",
                                "--trace", "trace.jsonl", "--frames", "160"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> trace = lines("trace.jsonl");
    ASSERT_GT(trace.size(), 150u);
    EXPECT_NE(trace[7].find("\"mode\":\"Playing\""), std::string::npos) << trace[7];
    EXPECT_NE(trace[151].find("\"mode\":\"Editor\""), std::string::npos) << trace[151];
    EXPECT_NE(trace.back().find("\"quit\":true"), std::string::npos) << trace.back();
    // p saves into two.xml in the working directory, not below data/levels. The copy puts it where
    // check looks for level names.
    fs::copy_file(scratch.path() + "/two.xml", scratch.path() + "/data/levels/saved.xml");
    ProcessResult check = run({"check", "--strict", "saved.xml"});
    EXPECT_EQ(check.status, 0) << check.err;
}

TEST_F(NewLevel, ALiftIsPlacedAndRoutedInANewLevelThatIsThenPlayedToItsFinish)
{
    // The game also has a flying platform, "lift" (32 x 8), and the fonts the
    // editor's panel needs.
    std::string game = scratch.read("game.xml");
    // Both fonts point at one white image; the editor panel only needs them to load.
    game.insert(game.find("</game>"), "<template class=\"MovingFlyingObject\"><name>lift</name>"
                                      "<boundary x1=\"32\" y1=\"8\"/></template><hud>"
                                      "<font name=\"white\">white.png</font>"
                                      "<font name=\"blue\">white.png</font></hud>");
    scratch.write("game.xml", game);
    scratch.writeImage("data/images/white.png", 208, 384, 0xffffffff);
    // Screen (261, 325) minus the camera offset (96, 288) is world (165, 37), cell (5, 1). (357,
    // 325) gives world x 261, cell 8. Key 304 is held around the second click at frame 9 as the
    // Shift of Shift+click.
    ASSERT_EQ(run({"new", "two.xml", "--width", "12", "--height", "6"}).status, 0);
    // The camera shows world (0, 0) at (96, 288) on the screen. "lift" is the
    // fifth entry of the panel (y 90): placed in cell (5, 1), Shift+clicked,
    // r, a point to cell (8, 1), l closes the loop, r again. t tries the
    // level: the hero walks right into the finish, which leads back to the
    // editor; p saves, escape quits.
    scratch.write("script.txt", "4 mouse move 500 95\n5 mouse down 500 95\n6 mouse up 500 95\n"
                                "7 mouse down 261 325\n8 mouse up 261 325\n"
                                "9 key down 304\n9 mouse down 266 324\n10 mouse up 266 324\n"
                                "10 key up 304\n11 key down 114\n12 key up 114\n"
                                "13 mouse down 357 325\n14 mouse up 357 325\n"
                                "15 key down 108\n16 key up 108\n17 key down 114\n18 key up 114\n"
                                "19 key down 116\n20 key up 116\n21 key down 100\n"
                                "170 key up 100\n172 key down 112\n173 key up 112\n"
                                "174 key down 27\n");
    ProcessResult result = run({"run", "--lvledit", "two.xml", "--input", "script.txt",
                                "--trace", "trace.jsonl", "--frames", "180"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> trace = lines("trace.jsonl");
    ASSERT_GT(trace.size(), 172u);
    // Two objects after the first click: the hero and the placed lift.
    EXPECT_NE(trace[8].find("\"objects\":2"), std::string::npos) << trace[8];
    EXPECT_NE(trace[14].find("\"mode\":\"route\""), std::string::npos) << trace[14];
    // By frame 18 the placement, the route point and the closed loop count as three undo steps,
    // and r has left route mode again.
    EXPECT_NE(trace[18].find("\"undo\":3"), std::string::npos) << trace[18];
    EXPECT_NE(trace[18].find("\"mode\":\"paint\""), std::string::npos) << trace[18];
    EXPECT_NE(trace[20].find("\"mode\":\"Playing\""), std::string::npos) << trace[20];
    EXPECT_NE(trace[171].find("\"mode\":\"Editor\""), std::string::npos) << trace[171];
    EXPECT_NE(trace.back().find("\"quit\":true"), std::string::npos) << trace.back();
    std::string saved = scratch.read("two.xml");
    // The lift stands at cell (5, 1), world (160, 32). The route to cell 8 is 3 cells, 96 units,
    // so at speed 1 it takes 96 ticks. The closing point runs the same 96 ticks back at direction
    // 180.
    EXPECT_NE(saved.find("<levelobject type = \"lift\" vx = \"0.000000\" vy = \"0.000000\" "
                         "x = \"160.000000\" y = \"32.000000\">\n<route>\n"
                         "<point direction = \"0.000000\" speed = \"1.000000\" ticks = \"96\"/>\n"
                         "<point direction = \"180.000000\" speed = \"1.000000\" ticks = \"96\"/>\n"
                         "</route>"),
              std::string::npos)
        << saved;
    // The saved level with its routed lift must still pass a strict check.
    fs::copy_file(scratch.path() + "/two.xml", scratch.path() + "/data/levels/saved.xml");
    ProcessResult check = run({"check", "--strict", "saved.xml"});
    EXPECT_EQ(check.status, 0) << check.err << check.out;
}

}  // namespace
