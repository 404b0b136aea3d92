#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The game program itself on the paths that end without any input: a start
// that fails ends with status 1 after the failing step's own messages (0 in a
// handheld build, whose menu program takes over whatever happened).
TEST(GameProgram, EndsWithStatusOneWhenItCannotStart)
{
    struct Case {
        const char* what;
        bool withConfig;
        std::vector<std::string> arguments;
        const char* expectedMessage;
    };
    const std::vector<Case> cases = {
        {"no game.xml: init fails", false, {}, "Loading global templates\n"},
        {"the editor cannot open its level: the loop is skipped", true,
         {"--lvledit", "no-such-level.xml"}, "Level file not parsed successfully."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ScratchDir scratch;
        if (test.withConfig) {
            scratch.write("game.xml",
                          "<game><blocksize>32</blocksize><tilesize>32</tilesize></game>");
        }
        ProcessResult result = runProcess(RUNEWALD_GAME_PATH, test.arguments, scratch.path());
        EXPECT_EQ(result.status, RUNEWALD_HAND_OVER ? 0 : 1) << result.err;
        EXPECT_NE(result.err.find(test.expectedMessage), std::string::npos) << result.err;
    }
}
