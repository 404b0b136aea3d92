/*
 * Runs the tool's check command against small games written by the ToolRun fixture and against the
 * bundled game. Standard output must list game.xml, then each level checked, with "ok" or
 * "failed". The exit status must be 0 when all pass, 1 when any fails and 2 on a usage error. The
 * game's own messages on stderr are matched in order with expectInOrder.
 */
#include "ToolRunFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Fails the test unless the pieces stand in text in this order.
void expectInOrder(const std::string& text, const std::vector<std::string>& pieces)
{
    std::string::size_type from = 0;
    for (const std::string& piece : pieces) {
        // Each search starts just past the previous match, so pieces must appear in the given
        // order without overlapping, and a repeated piece must occur twice.
        std::string::size_type at = text.find(piece, from);
        // An ASSERT failure here returns only from this helper, not from the calling test. The
        // failure is still recorded.
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << piece << "\n" << text;
        from = at + piece.size();
    }
}

}  // namespace

TEST_F(ToolRun, CheckReportsEveryFileAndLetsTheGameSpeak)
{
    // good.xml is listed twice and missing.xml is never written. Each listed entry is reported
    // separately, duplicates included, and one failure makes the status 1.
    writeGame({"good.xml", "broken.xml", "missing.xml", "good.xml"});
    writeGoodLevel("good.xml");
    scratch.write("data/levels/broken.xml", "<level><music>m.ogg</music></level>");
    ProcessResult result = run({"check"});
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(result.out,
              "game.xml: ok\ngood.xml: ok\nbroken.xml: failed\nmissing.xml: failed\n"
              "good.xml: ok\n");
    // Matched in order, the second music line can only be found after the parse-failure message.
    expectInOrder(result.err, {"Loading global templates\n", "Music loaded: m.ogg\n",
                               "Level layout not specified\n",
                               "Level file not parsed successfully.\n",
                               "Music loaded: m.ogg\n"});
}

TEST_F(ToolRun, CheckOfAGoodGameSucceedsWithTheGamesOwnLines)
{
    writeGame({"good.xml"});
    writeGoodLevel("good.xml");
    ProcessResult result = run({"check"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "game.xml: ok\ngood.xml: ok\n");
    expectInOrder(result.err, {"Initialising SDL video...\n", "Loading global templates\n",
                               "level size: 5, told 0\n", "2, 2\n",
                               "Warning: Background image not specified\n",
                               "Music loaded: m.ogg\n"});
}

TEST_F(ToolRun, CheckTakesTheNamedLevelsOnly)
{
    // The game lists only broken.xml, but naming extra.xml on the command line checks just that
    // level. broken.xml is never reported and the status stays 0.
    writeGame({"broken.xml"});
    scratch.write("data/levels/broken.xml", "<level/>");
    writeGoodLevel("extra.xml");
    ProcessResult result = run({"check", "extra.xml"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "game.xml: ok\nextra.xml: ok\n");

    // The unwritten nowhere.xml fails, yet the good level before it is still reported.
    ProcessResult mixed = run({"check", "extra.xml", "nowhere.xml"});
    EXPECT_EQ(mixed.status, 1);
    EXPECT_EQ(mixed.out, "game.xml: ok\nextra.xml: ok\nnowhere.xml: failed\n");
    EXPECT_NE(mixed.err.find("Level file not parsed successfully.\n"), std::string::npos)
        << mixed.err;
}

TEST_F(ToolRun, CheckWithoutLevelsChecksTheConfigurationOnly)
{
    ProcessResult result = run({"check"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "game.xml: ok\n");
}

TEST_F(ToolRun, FailedConfigurationStopsTheCheck)
{
    struct Case {
        const char* what;
        std::string gameXml;  // empty: no file at all
        std::string message;
    };
    const Case cases[] = {
        {"missing", "", "Level file not parsed successfully.\n"},
        {"no tilesize", "<game><blocksize>32</blocksize><level>good.xml</level></game>",
         "Level tilesize not specified\n"},
        {"bad class", "<game><blocksize>32</blocksize><tilesize>32</tilesize>"
                      "<template class=\"Wizard\"/></game>",
         "None valid class specified for object: Wizard\n"},
    };
    writeGoodLevel("good.xml");
    for (const Case& c : cases) {
        // The file is removed on every pass so one case's configuration cannot carry into the
        // next. An empty gameXml then leaves no game.xml at all.
        std::remove((scratch.path() + "/game.xml").c_str());
        if (!c.gameXml.empty()) {
            scratch.write("game.xml", c.gameXml);
        }
        ProcessResult result = run({"check", "good.xml"});
        EXPECT_EQ(result.status, 1) << c.what;
        EXPECT_EQ(result.out, "game.xml: failed\n") << c.what;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.what << "\n" << result.err;
        // No "level size" output shows that good.xml was never loaded once the configuration had
        // failed.
        EXPECT_EQ(result.err.find("level size"), std::string::npos) << c.what;
    }
}

TEST_F(ToolRun, CheckHelpAndUsageErrors)
{
    ProcessResult help = run({"check", "--help"});
    EXPECT_EQ(help.status, 0);
    // Help goes to stdout with status 0, and no game loading happens.
    EXPECT_EQ(help.out.rfind("usage: runewald-tool check", 0), 0u) << help.out;
    EXPECT_EQ(help.err.find("Loading global templates"), std::string::npos);

    ProcessResult unknown = run({"check", "good.xml", "--verbose"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err, "runewald-tool check: unknown option '--verbose'\n");
}

TEST(BundledGame, ChecksCleanEvenWhenStrict)
{
    ProcessResult result =
        runProcess(RUNEWALD_TOOL_PATH, {"check", "--strict"}, sourcePath("game"));
    EXPECT_EQ(result.status, 0) << result.err;
    // With --strict no line may carry ": warning: ", so even a warning would count against the
    // bundled game.
    EXPECT_EQ(result.out, "game.xml: ok\nlevel1.xml: ok\nlevel2.xml: ok\nlevel5.xml: ok\n") << result.err;
    EXPECT_EQ(result.err.find(": warning: "), std::string::npos) << result.err;
}
