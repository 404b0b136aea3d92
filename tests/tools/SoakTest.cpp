// A few thousand frames of random play through the real game, from the start
// page, on every bundled level and in the editor on every level file. In the
// sanitizer build any report ends the run with a failure; scripts/soak.sh runs
// the same for a million frames.
#include "support/TestSupport.h"
#include "support/TraceFields.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int soakFrames = 3000;

std::vector<std::string> bundledLevels()
{
    std::ifstream in(sourcePath("game/game.xml"));
    std::stringstream text;
    text << in.rdbuf();
    std::string config = text.str();
    std::vector<std::string> levels;
    std::regex level("<level>([^<]+)</level>");
    for (auto it = std::sregex_iterator(config.begin(), config.end(), level);
         it != std::sregex_iterator(); ++it)
        levels.push_back((*it)[1]);
    return levels;
}

struct Soak {
    std::string name;
    std::vector<std::string> start;  // arguments that choose where the run begins
};

std::vector<Soak> soaks()
{
    std::vector<Soak> all = {{"start page", {}}};
    std::vector<std::string> levels = bundledLevels();
    for (size_t index = 0; index < levels.size(); ++index) {
        all.push_back({"level " + levels[index], {"--start-level", std::to_string(index)}});
        all.push_back({"editor on " + levels[index], {"--lvledit", levels[index]}});
    }
    return all;
}

TEST(Soak, RandomPlayRunsCleanlyEverywhere)
{
    std::vector<Soak> runs = soaks();
    ASSERT_GE(runs.size(), 3u) << "game.xml lists no level";
    // With unsaved changes a single escape only warns, so a run whose random
    // edits come between its escapes never quits; over all the levels some do.
    int editorRunsThatQuit = 0;
    for (size_t index = 0; index < runs.size(); ++index) {
        const Soak& soak = runs[index];
        SCOPED_TRACE(soak.name);
        ScratchDir scratch;
        std::string trace = scratch.path() + "/trace.jsonl";
        std::vector<std::string> arguments = {"run", "--random-input", std::to_string(index + 1),
                                              "--frames", std::to_string(soakFrames),
                                              "--ignore-quit", "--trace", trace};
        arguments.insert(arguments.end(), soak.start.begin(), soak.start.end());
        ProcessResult result = runProcess(RUNEWALD_TOOL_PATH, arguments, sourcePath("game"));
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err.find("Sanitizer"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("runtime error"), std::string::npos) << result.err;

        std::ifstream in(trace);
        std::set<std::string> modes;
        int lines = 0;
        bool quitAsked = false;
        for (std::string line; std::getline(in, line); ++lines) {
            modes.insert(trace::text(line, "mode"));
            quitAsked = quitAsked || line.find("\"quit\":true") != std::string::npos;
        }
        // Every frame ran: a request to quit did not end the run.
        EXPECT_EQ(lines, soakFrames);
        if (soak.start.empty() || soak.start[0] == "--start-level") {
            // The random keys reach the menus and the levels alike.
            EXPECT_EQ(modes, (std::set<std::string>{"Menu", "Playing"}));
        } else {
            EXPECT_EQ(modes, std::set<std::string>{"Editor"});
            editorRunsThatQuit += quitAsked ? 1 : 0;
        }
    }
    EXPECT_GT(editorRunsThatQuit, 0) << "no editor run quit: none went on past a quit";
}

}  // namespace
