#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The game program itself on the paths that end without any input: both end
// with status 0 after their own messages.
TEST(GameProgram, EndsWithStatusZeroWhenItCannotGoOn)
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
         {"--lvledit", "no-such-level.xml"}, "Loading global templates\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ScratchDir scratch;
        if (test.withConfig) {
            scratch.write("game.xml",
                          "<game><blocksize>32</blocksize><tilesize>32</tilesize></game>");
        }
        ProcessResult result = runProcess(RUNEWALD_GAME_PATH, test.arguments, scratch.path());
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.err.find(test.expectedMessage), std::string::npos) << result.err;
    }
}
