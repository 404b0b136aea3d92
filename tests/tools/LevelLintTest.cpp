/*
 * Tests the level linter run by `runewald-tool check`. Each case writes one level, lint.xml, into
 * the scratch game, runs check with or without --strict, and keeps only the stderr lines that
 * contain ": warning: ". Without --strict, warnings still leave exit status 0 and "ok" for the
 * file. With --strict, any warning gives status 1 and "failed". Levels are built from LevelParts,
 * a clean level that each case alters in one field.
 */
#include "ToolRunFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A level the linter has nothing to say about: ground (G), a gate (F) and the
// hero standing above the ground. Each part can be replaced by a case.
struct LevelParts {
    // Row 0 has the gate in column 4, and row 1 is solid ground.
    std::string layout = "....F\nGGGGG";
    std::string extra;  // more elements: templates, objects, background, music
    std::string hero = "<levelobject type=\"hero\" x=\"10\" y=\"8\"/>";
    std::string groundKey = "G";
    std::string gateProperty = "finish";
};

// groundKey becomes the ground template's block key, and gateProperty the gate template's
// property. extra is placed before hero, so objects in extra are numbered from 1 ahead of the
// hero.
std::string levelText(const LevelParts& parts)
{
    return "<level><layout>" + parts.layout + "</layout>" +
           "<template class=\"BlockObject\"><name>ground</name><boundary x1=\"32\" y1=\"32\"/>"
           "<property>solid</property><blockkey>" +
           parts.groundKey +
           "</blockkey></template>"
           "<template class=\"BlockObject\"><name>gate</name><boundary x1=\"32\" y1=\"32\"/>"
           "<property>" +
           parts.gateProperty + "</property><blockkey>F</blockkey></template>" +
           parts.extra + parts.hero + "</level>";
}

// jarTemplate is a small ManaJar template. Alone it is unused, and it is used once a jar
// levelobject is placed.
const char* const jarTemplate =
    "<template class=\"ManaJar\"><name>jar</name><boundary x1=\"8\" y1=\"8\"/></template>";
// liftTemplate is the MovingFlyingObject template used by the route case.
const char* const liftTemplate =
    "<template class=\"MovingFlyingObject\"><name>lift</name><boundary x1=\"32\" y1=\"8\"/>"
    "</template>";

class Lint : public ToolRun {
protected:
    // Writes the scratch game with lint.xml as its level. check then overwrites that file before
    // each run.
    void SetUp() override { writeGame({"lint.xml"}); }

    ProcessResult check(const LevelParts& parts, bool strict)
    {
        scratch.write("data/levels/lint.xml", levelText(parts));
        std::vector<std::string> arguments = {"check"};
        if (strict) {
            arguments.push_back("--strict");
        }
        return run(arguments);
    }

    // The linter's lines only.
    static std::vector<std::string> warnings(const std::string& err)
    {
        std::vector<std::string> result;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) {
            if (line.find(": warning: ") != std::string::npos) {
                result.push_back(line);
            }
        }
        return result;
    }
};

}  // namespace

TEST_F(Lint, ACleanLevelPassesStrict)
{
    ProcessResult result = check(LevelParts(), true);
    EXPECT_EQ(result.status, 0) << result.err;
    // stdout names each checked file with its verdict, game.xml first.
    EXPECT_EQ(result.out, "game.xml: ok\nlint.xml: ok\n");
    EXPECT_TRUE(warnings(result.err).empty()) << result.err;
}

TEST_F(Lint, EachRuleWarnsOnceNamingTheFileAndThePlace)
{
    struct Case {
        const char* rule;
        LevelParts parts;
        std::string warning;
    };
    // with starts from the clean level and applies one change. The changes are captureless
    // lambdas, so they convert to the function pointer it takes.
    auto with = [](void (*change)(LevelParts&)) {
        LevelParts parts;
        change(parts);
        return parts;
    };
    // An empty warning means the case must produce none. In the layout case, 'Z' sits at column 2
    // of row 0 and column 4 of row 1. The warning names the first cell as (column, row), (2, 0),
    // and counts 2 cells.
    const Case cases[] = {
        {"no finish", with([](LevelParts& p) { p.gateProperty = "solid"; }),
         "lint.xml: warning: no way to finish: no \"finish\" tile or object"},
        {"a finish object instead of a tile is enough",
         with([](LevelParts& p) {
             p.gateProperty = "solid";
             // The gate loses "finish", and a placed object whose template has the finish property
             // takes its place.
             p.extra = "<template class=\"ManaJar\"><name>goal</name><boundary x1=\"8\" y1=\"8\"/>"
                       "<property>finish</property></template>"
                       "<levelobject type=\"goal\" x=\"100\" y=\"8\"/>";
         }),
         ""},
        {"player inside a solid cell",
         with([](LevelParts& p) { p.hero = "<levelobject type=\"hero\" x=\"40\" y=\"30\"/>"; }),
         "lint.xml: warning: the player starts inside the solid cell (1, 1)"},
        {"player outside the level",
         with([](LevelParts& p) { p.hero = "<levelobject type=\"hero\" x=\"-5\" y=\"8\"/>"; }),
         "lint.xml: warning: the player (levelobject 1 \"hero\") starts outside the level, at "
         "(-5, 8)"},
        {"object outside the level",
         with([](LevelParts& p) {
             // The jar comes before the hero, so it is levelobject 1.
             p.extra = std::string(jarTemplate) + "<levelobject type=\"jar\" x=\"20\" y=\"70\"/>";
         }),
         "lint.xml: warning: levelobject 1 \"jar\" stands outside the level, at (20, 70)"},
        {"route point with ticks 0",
         with([](LevelParts& p) {
             // Route points are counted from 1, so the second point is "route point 2".
             p.extra = std::string(liftTemplate) +
                       "<levelobject type=\"lift\" x=\"32\" y=\"0\"><route>"
                       "<point speed=\"1\" direction=\"0\" ticks=\"20\"/>"
                       "<point speed=\"1\" direction=\"180\" ticks=\"-3\"/></route></levelobject>";
         }),
         "lint.xml: warning: levelobject 1 \"lift\": route point 2 has ticks -3; the route "
         "stops there for ever"},
        {"unused template", with([](LevelParts& p) { p.extra = jarTemplate; }),
         "lint.xml: warning: template \"jar\" is used by no object and no layout character"},
        {"block template whose key is not in the layout",
         with([](LevelParts& p) {
             // A block template whose key appears in no layout cell gets the same unused-template
             // warning as a template no object names.
             p.extra = "<template class=\"BlockObject\"><name>moss</name><boundary x1=\"32\" "
                       "y1=\"32\"/><blockkey>M</blockkey></template>";
         }),
         "lint.xml: warning: template \"moss\" is used by no object and no layout character"},
        {"layout byte without block", with([](LevelParts& p) { p.layout = "..Z.F\nGGGGZ"; }),
         "lint.xml: warning: cell (2, 0): layout character 'Z' has no block template (2 cells)"},
        {"block key of two characters", with([](LevelParts& p) { p.groundKey = "GX"; }),
         "lint.xml: warning: template \"ground\": block key \"GX\" is not one ASCII character"},
        {"rows of different lengths", with([](LevelParts& p) { p.layout = "....F\nGGGGGG"; }),
         "lint.xml: warning: layout row 1 has 6 cells, the first row 5; later rows shift"},
        {"missing background image",
         with([](LevelParts& p) { p.extra = "<background>nowhere.png</background>"; }),
         "lint.xml: warning: image \"nowhere.png\" is missing from data/images"},
        {"missing music", with([](LevelParts& p) { p.extra = "<music>silence.ogg</music>"; }),
         "lint.xml: warning: sound \"silence.ogg\" is missing from data/sounds"},
    };
    // Each case runs twice. First, without --strict it must pass with exactly the expected
    // warning. Then the same level must fail with --strict.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        ProcessResult relaxed = check(c.parts, false);
        EXPECT_EQ(relaxed.status, 0) << relaxed.err;
        EXPECT_EQ(relaxed.out, "game.xml: ok\nlint.xml: ok\n");
        std::vector<std::string> found = warnings(relaxed.err);
        if (c.warning.empty()) {
            EXPECT_TRUE(found.empty()) << relaxed.err;
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << relaxed.err;
        EXPECT_EQ(found[0], c.warning);
        // The warning follows the loader's own lines for the file.
        EXPECT_GT(relaxed.err.find(c.warning), relaxed.err.find("level size:"));

        ProcessResult strict = check(c.parts, true);
        EXPECT_EQ(strict.status, 1);
        EXPECT_EQ(strict.out, "game.xml: ok\nlint.xml: failed\n");
    }
}

TEST_F(Lint, TemplatesInUseAreNotReported)
{
    // Three templates here are reached only through another template or object: spark through
    // mage's magic, badfruit beside the placed thrower, and the jar's own placement. Each must
    // count as used under --strict.
    LevelParts parts;
    // A rune named by a level player, the thrower's fruit, and a placed jar.
    parts.extra =
        "<template class=\"RuneObject\"><name>spark</name><boundary x1=\"4\" y1=\"4\"/></template>"
        "<template class=\"Player\"><name>mage</name><boundary x1=\"10\" y1=\"20\"/>"
        "<magic><rune>spark</rune></magic></template>"
        "<template class=\"BulletObject\"><name>badfruit</name><boundary x1=\"4\" y1=\"4\"/>"
        "</template>"
        "<template class=\"ThrowerObject\"><name>thrower</name><boundary x1=\"10\" y1=\"20\"/>"
        "</template>" +
        std::string(jarTemplate) +
        "<levelobject type=\"jar\" x=\"100\" y=\"8\"/>"
        "<levelobject type=\"thrower\" x=\"130\" y=\"8\"/>";
    // The start object becomes mage, so the Player template is placed too.
    parts.hero = "<levelobject type=\"mage\" x=\"10\" y=\"8\"/>";
    ProcessResult result = check(parts, true);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(warnings(result.err).empty()) << result.err;
}

TEST_F(Lint, MissingFilesNamedByTheConfigurationAreReported)
{
    // This game.xml lists no level, so only game.xml is checked. It names two sound files that the
    // scratch game does not hold.
    scratch.write("game.xml",
                  "<game><blocksize>32</blocksize><tilesize>32</tilesize>"
                  "<menu><openingmusic>tune.wav</openingmusic></menu>"
                  "<template class=\"Player\"><name>hero</name><boundary x1=\"10\" y1=\"20\"/>"
                  "<sound action=\"jump\">hop.wav</sound></template></game>");
    ProcessResult result = run({"check", "--strict"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "game.xml: failed\n");
    std::vector<std::string> found = warnings(result.err);
    // Both missing sounds are expected, as separate warnings in this order.
    EXPECT_EQ(found, (std::vector<std::string>{
                         "game.xml: warning: sound \"hop.wav\" is missing from data/sounds",
                         "game.xml: warning: sound \"tune.wav\" is missing from data/sounds"}));
}
