/*
 * Drives the runewald-tool executable through the ToolRun fixture and checks its exit status,
 * stderr, stdout and the trace, shot and script files it writes in the fixture's scratch
 * directory. Each trace line is one frame as a JSON object, and the string constants below are the
 * exact tails of lines written while the menu is up and no level is loaded. Status 0 is a finished
 * run. Status 1 is a run that failed once started, such as a shot for a frame that never came or a
 * start level that did not load. Status 2 is a mistake in the command line or the script, reported
 * before the game starts.
 */
#include "ToolRunFixture.h"

#include <SDL_image.h>

#include <gtest/gtest.h>

namespace {

// The fields of a line while no level exists.
const std::string noLevel =
    "\"level\":null,\"camera\":null,\"player\":null,\"objects\":0,\"active\":0,\"inplay\":[],"
    "\"sounds\":[]}";
// The start page as a new game shows it, and the default bindings.
const std::string startPage =
    "\"menu\":{\"page\":\"start page\",\"selected\":0,"
    "\"items\":[\"New Game\",\"Options\",\"Quit\"],\"pending\":false},";
// Comes between the menu object and noLevel in menu lines, and right after "started" in playing
// lines, which carry no menu object.
const std::string defaultBindings =
    "\"bindings\":{\"attack\":46,\"climb down\":115,\"climb up\":119,\"jump\":32,"
    "\"left\":97,\"right\":100,\"scroll\":44},";

}  // namespace

// Frames count from 0, so the key in frame 3 still gets its own trace line and the run ends after
// four lines; frames 0 and 3 differ only in quit.
TEST_F(ToolRun, EscapeAtFrameThreeEndsTheGameAfterFourFrames)
{
    scratch.write("escape.txt", "# leave from the start page\n3 key down 27\n");
    ProcessResult result = run({"run", "--input", "escape.txt", "--trace", "trace.jsonl"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> trace = lines("trace.jsonl");
    ASSERT_EQ(trace.size(), 4u) << scratch.read("trace.jsonl");
    EXPECT_EQ(trace[0],
              "{\"frame\":0,\"mode\":\"Menu\",\"quit\":false,\"started\":false," + startPage +
                  defaultBindings + noLevel);
    EXPECT_EQ(trace[3],
              "{\"frame\":3,\"mode\":\"Menu\",\"quit\":true,\"started\":false," + startPage +
                  defaultBindings + noLevel);
}

TEST_F(ToolRun, SameScriptGivesTheSameTrace)
{
    // Each script line gives the frame, the device, down, up or move, then a code or coordinates;
    // two runs of the same script must give byte-identical traces.
    scratch.write("script.txt",
                  "0 mouse move 100 100\n1 key down 282\n2 key up 282\n4 joy down 8\n");
    ProcessResult first = run({"run", "--input", "script.txt", "--trace", "one.jsonl",
                               "--frames", "20"});
    ProcessResult second = run({"run", "--input", "script.txt", "--trace", "two.jsonl",
                                "--frames", "20"});
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    // Checked for content first, so two empty traces cannot pass as equal.
    EXPECT_FALSE(scratch.read("one.jsonl").empty());
    EXPECT_EQ(scratch.read("one.jsonl"), scratch.read("two.jsonl"));
    // Start (button 8) ends the game in frame 4.
    EXPECT_EQ(lines("one.jsonl").size(), 5u);
}

TEST_F(ToolRun, FramesLimitTheRun)
{
    // With no --input nothing is scripted, and --frames 3 writes frames 0 to 2 only.
    ProcessResult result = run({"run", "--frames", "3", "--trace", "trace.jsonl"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> trace = lines("trace.jsonl");
    ASSERT_EQ(trace.size(), 3u);
    // rfind from position 0 checks the line's prefix.
    EXPECT_EQ(trace[2].rfind("{\"frame\":2,", 0), 0u);
}

TEST_F(ToolRun, ShotIsAScreenSizedPng)
{
    // The shot spec is frame:file, and frame 1 lies inside a two-frame run.
    ProcessResult result = run({"run", "--frames", "2", "--shot", "1:shot.png"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::string png = scratch.read("shot.png");
    ASSERT_GE(png.size(), 8u);
    // The PNG signature is checked before decoding, so a file in another format fails here with a
    // readable mismatch.
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    SDL_Surface* image = IMG_Load((scratch.path() + "/shot.png").c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 640);
    EXPECT_EQ(image->h, 480);
    SDL_FreeSurface(image);
}

TEST_F(ToolRun, ShotAfterTheEndOfTheRunFails)
{
    // A two-frame run has only frames 0 and 1, so frame 5 is never drawn; the run exits 1 and
    // names that frame.
    ProcessResult result = run({"run", "--frames", "2", "--shot", "5:late.png"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("no shot for frame 5"), std::string::npos) << result.err;
}

TEST_F(ToolRun, MalformedScriptStopsBeforeTheGameRuns)
{
    scratch.write("bad.txt", "0 key down 27\n\n2 key sideways 27\n");
    ProcessResult result = run({"run", "--input", "bad.txt", "--trace", "trace.jsonl"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.rfind("bad.txt:3: ", 0), 0u) << result.err;
    EXPECT_EQ(result.err.find("Initialising SDL video"), std::string::npos);
}

TEST_F(ToolRun, CommandLineMistakesExitWithTwo)
{
    // Every case is a usage mistake: an unknown option or command, a file that is missing or
    // cannot be created, a value that is missing or not a number, an option the command does not
    // take, or no arguments at all; each must exit 2 and explain why on stderr.
    const std::vector<std::vector<std::string>> cases = {
        {"run", "--no-such-option"},
        {"run", "--input", "missing.txt"},
        {"run", "--frames"},
        {"run", "--frames", "many"},
        {"run", "--record", "out.txt"},
        {"run", "--trace", "no-such-directory/trace.jsonl"},
        {"run", "--start-level", "one"},
        {"run", "--start-level", "0", "--lvledit", "level.xml"},
        {"check", "--frames", "3"},
        {"no-such-command"},
        {},
    };
    for (const std::vector<std::string>& arguments : cases) {
        ProcessResult result = run(arguments);
        EXPECT_EQ(result.status, 2) << testing::PrintToString(arguments) << result.err;
        EXPECT_FALSE(result.err.empty()) << testing::PrintToString(arguments);
    }
}

TEST_F(ToolRun, HelpPrintsUsage)
{
    // Both spellings print the general usage naming both commands on stdout with status 0; run
    // --help adds the run options.
    for (const char* help : {"help", "--help"}) {
        ProcessResult result = run({help});
        EXPECT_EQ(result.status, 0);
        EXPECT_NE(result.out.find("runewald-tool run"), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("--input FILE"), std::string::npos);
        EXPECT_NE(result.out.find("runewald-tool check"), std::string::npos);
    }
    ProcessResult runHelp = run({"run", "--help"});
    EXPECT_EQ(runHelp.status, 0);
    EXPECT_NE(runHelp.out.find("--shot F:FILE.png"), std::string::npos);
    EXPECT_NE(runHelp.out.find("--start-level N"), std::string::npos) << runHelp.out;
}

TEST_F(ToolRun, StartLevelPlaysThatLevelWithoutTheIntro)
{
    // Index 0 names a file that does not exist, so a run that succeeds at index 1 shows that the
    // first level is not needed.
    writeGame({"missing.xml", "good.xml"});
    writeGoodLevel("good.xml");
    ProcessResult result = run({"run", "--start-level", "1", "--frames", "1", "--trace",
                                "trace.jsonl"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> trace = lines("trace.jsonl");
    ASSERT_EQ(trace.size(), 1u);
    // The very first frame is already Playing with started true and no menu object, which shows
    // the intro was skipped.
    EXPECT_EQ(trace[0].rfind("{\"frame\":0,\"mode\":\"Playing\",\"quit\":false,"
                             "\"started\":true," + defaultBindings + "\"level\":1,\"camera\":[",
                             0),
              0u)
        << trace[0];
    EXPECT_NE(trace[0].find("\"player\":{\"x\":40.5,\"y\":6,\"vx\":0,\"vy\":0,"
                            "\"properties\":[\"solid\"],\"lives\":3,"),
              std::string::npos)
        << trace[0];
    // The level file itself was read.
    EXPECT_NE(result.err.find("level size: 5, told 0\n"), std::string::npos) << result.err;
}

TEST_F(ToolRun, StartLevelThatCannotBeLoadedFailsTheRun)
{
    writeGame({"good.xml", "missing.xml"});
    writeGoodLevel("good.xml");
    struct Case {
        const char* index;
        const char* gameMessage;  // what the game itself says first, if anything
    };
    // Index 1 names missing.xml, so the game reports its parse failure first; 2 lies past the end
    // of the two-entry list and the last index far beyond it, and in both the game prints nothing
    // of its own. Every case must exit 1 and leave the trace empty.
    const Case cases[] = {
        {"1", "Level file not parsed successfully.\n"},
        {"2", ""},
        {"4294967295", ""},
    };
    for (const Case& c : cases) {
        ProcessResult result = run({"run", "--start-level", c.index, "--frames", "1", "--trace",
                                    "trace.jsonl"});
        EXPECT_EQ(result.status, 1) << c.index;
        std::string expected =
            std::string(c.gameMessage) + "runewald-tool run: the game did not start\n";
        EXPECT_NE(result.err.find(expected), std::string::npos) << c.index << "\n" << result.err;
        EXPECT_TRUE(lines("trace.jsonl").empty()) << c.index;
    }
}

TEST_F(ToolRun, StartLevelRunsAreRepeatable)
{
    writeGame({"good.xml"});
    writeGoodLevel("good.xml");
    // Keys go down in frames 1 and 3 and up in 5 and 7, so input changes inside the ten frames
    // that both runs record.
    scratch.write("script.txt", "1 key down 100\n3 key down 32\n5 key up 32\n7 key up 100\n");
    for (const char* trace : {"one.jsonl", "two.jsonl"}) {
        ProcessResult result = run({"run", "--start-level", "0", "--frames", "10", "--input",
                                    "script.txt", "--trace", trace});
        ASSERT_EQ(result.status, 0) << result.err;
    }
    std::vector<std::string> trace = lines("one.jsonl");
    ASSERT_EQ(trace.size(), 10u);
    // After ten frames of this input the run is still playing level 0.
    EXPECT_NE(
        trace.back().find("\"mode\":\"Playing\",\"quit\":false,\"started\":true," +
                          defaultBindings + "\"level\":0,"),
        std::string::npos)
        << trace.back();
    EXPECT_EQ(scratch.read("one.jsonl"), scratch.read("two.jsonl"));
}
