/*
 * Unit tests of the trace writer. jsonString escapes text, and TraceLine builds one JSON object
 * whose fields appear in the order they were added. jsonNumber writes a double as the shortest
 * text that reads back exactly, the same text std::to_chars gives, and writes null for NaN and the
 * infinities. traceLine puts a Game's frame into one line whose parts depend on the mode: the menu
 * page and its items in Menu, the editor's state in Editor, and a level's camera, player and
 * objects once a level is loaded. Whole lines are compared as strings, which fixes the order and
 * form of every field.
 */
#include "Trace.h"

#include "core/Game.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

TEST(Trace, JsonStringsAreEscaped)
{
    struct Case {
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"Menu", "\"Menu\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"two\nlines\t", "\"two\\nlines\\t\""},
        {std::string("bell\a"), "\"bell\\u0007\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jsonString(c.text), c.json);
    }
}

TEST(Trace, FieldsKeepTheirOrder)
{
    TraceLine line;
    // The field's form comes from the argument's type: an int64_t is a number, a std::string is
    // quoted, nullptr is null and addFlag writes true or false; each call returns the line, so
    // calls chain.
    line.add("frame", int64_t{-3}).add("name", std::string("x")).addFlag("on", true).add("none",
                                                                                          nullptr);
    EXPECT_EQ(line.text(), "{\"frame\":-3,\"name\":\"x\",\"on\":true,\"none\":null}");
    // A line with no fields is still a whole object, "{}".
    EXPECT_EQ(TraceLine().text(), "{}");
}

TEST(Trace, NumbersReadBackExactlyAndStayValidJson)
{
    struct Case {
        double value;
        std::string json;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // The sign of -0 is kept, whole values have no ".0", 1/3 takes the 16 digits it needs to read
    // back, and a large exponent is written with its sign, as in "1e+300". JSON has no NaN or
    // infinity, so they become null.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {64.0, "64"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e300, "1e+300"},
        {std::nan(""), "null"},
        {infinity, "null"},
        {-infinity, "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jsonNumber(c.value), c.json) << c.value;
    }
    // Values one step apart must give different texts that read back exactly.
    for (double value : {0.1, 311.0 + 1.0 / 7.0, -1e-7, 123456789.123456789}) {
        // nextafter gives the next double up, for example 0.10000000000000002 after 0.1, so the
        // shortest texts of neighbours must still differ.
        double next = std::nextafter(value, infinity);
        std::string text = jsonNumber(value);
        EXPECT_NE(text, jsonNumber(next)) << text;
        // strtod must give back the very same double, not a near one.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    }
}

// The text is formatted by hand, for C++ libraries without std::to_chars for
// doubles, yet must be exactly what std::to_chars writes (the traces of earlier
// builds were made with it).
TEST(Trace, NumbersAreWrittenAsToCharsWritesThem)
{
    // The extremes of double come first: the smallest subnormal, the smallest normal and the
    // largest finite value, then round numbers with long runs of zeros in either direction.
    std::vector<double> values = {5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
                                  1e21, 1e22, 123456789012345680.0, 0.000001, 1e-7, 100.0,
                                  1000000.0, 12345.678, 9.5367431640625e-07};
    // Every seventh power of two from the smallest subnormal exponent, -1074, up to 1023.
    for (int power = -1074; power <= 1023; power += 7) {
        values.push_back(std::ldexp(1.0, power));
    }
    // Tenths from -200 to 200 in steps of 3.7, and their large multiples.
    for (int whole = -2000; whole <= 2000; whole += 37) {
        values.push_back(whole / 10.0);
        values.push_back(whole * 1e9);
    }
    // A fixed seed gives the same 20000 patterns on each run, so a failure can be found again.
    std::mt19937_64 bits(20261216);
    for (int i = 0; i < 20000; ++i) {
        uint64_t pattern = bits();
        double value;
        // Copying the random bits into a double covers every exponent and sign, NaN and the
        // infinities among them.
        std::memcpy(&value, &pattern, sizeof value);
        values.push_back(value);
        // Numbers of a level's size, as play makes them.
        values.push_back(static_cast<double>(pattern % 4000000) / 1024.0 - 1000.0);
    }
    for (double value : values) {
        // Non-finite values are skipped here because jsonNumber writes null for them, unlike
        // to_chars.
        if (!std::isfinite(value)) {
            continue;
        }
        char text[64];
        // 64 characters is more than the longest shortest form of a double needs.
        std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
        ASSERT_EQ(jsonNumber(value), std::string(text, result.ptr));
    }
}

TEST(Trace, ArraysNestedObjectsAndNulls)
{
    TraceLine inner;
    inner.addDouble("x", 1.5).addStrings("words", {"solid", "say \"hi\""});
    TraceLine line;
    // Empty integer and string arrays are written as [], an empty object as {}, and a NaN passed
    // to addDouble as null.
    line.addIntegers("camera", {-140, 0})
        .addIntegers("none", {})
        .addStrings("empty", {})
        .addObject("player", inner)
        .addObject("nothing", TraceLine())
        .addNull("level")
        .addDouble("bad", std::nan(""));
    EXPECT_EQ(line.text(),
              "{\"camera\":[-140,0],\"none\":[],\"empty\":[],"
              "\"player\":{\"x\":1.5,\"words\":[\"solid\",\"say \\\"hi\\\"\"]},"
              "\"nothing\":{},\"level\":null,\"bad\":null}");
}

namespace {

// What a line says about a game without a level.
const std::string noLevel =
    "\"level\":null,\"camera\":null,\"player\":null,\"objects\":0,\"active\":0,"
    "\"inplay\":[],\"sounds\":[]}";

}  // namespace

TEST(Trace, LineOfAGameShowsFrameModeAndFlags)
{
    Game game;
    // A game that was never initialised has no pages and no bindings.
    const std::string noMenu =
        "\"menu\":{\"page\":null,\"selected\":0,\"items\":[],\"pending\":false},";
    // Only a line in Menu mode has the menu field; the lines in Playing and Editor below go
    // straight from started to bindings.
    EXPECT_EQ(traceLine(game, 7), "{\"frame\":7,\"mode\":\"Menu\",\"quit\":false,"
                                  "\"started\":false," + noMenu + "\"bindings\":{}," + noLevel);
    // No level files: the level cannot be loaded and none exists.
    game.changeMode("start game");
    // Changing the mode to "start game" makes it Playing and sets started, even though no level
    // could be loaded.
    EXPECT_EQ(traceLine(game, 8), "{\"frame\":8,\"mode\":\"Playing\",\"quit\":false,"
                                  "\"started\":true,\"bindings\":{}," + noLevel);
    // In the editor mode the editor's pointer, template and camera come too, even
    // when it could not open its file.
    game.changeMode("editor");
    EXPECT_EQ(traceLine(game, 9), "{\"frame\":9,\"mode\":\"Editor\",\"quit\":false,"
                                  "\"started\":true,\"bindings\":{},"
                                  "\"editor\":{\"cursor\":[0,0],\"world\":[0,0],\"chosen\":null,"
                                  "\"camera\":[300,0],\"objects\":0,\"undo\":0,\"redo\":0}," + noLevel);
}

TEST(Trace, MenuShowsThePageAsDrawnAndTheBindings)
{
    Game game;
    // The trace lists bindings by name, not in the order they were set, and a key of 32 shows as
    // Space among the menu items.
    game.keyBindings()["jump"] = 32;
    game.keyBindings()["climb up"] = 273;
    game.menu().build(game.keyBindings());
    game.menu().gotoPage("options");
    // The options page's second entry leads to the controls page; each activation takes effect
    // only in the following update, so update is called after each one.
    game.menu().currentPage()->selectNext();
    game.menu().currentPage()->setActivated(true);
    game.menu().update();
    // Activating the first controls entry makes it wait for a key: pending is true, and climb up,
    // set to 273 above, reads 0 while it waits.
    game.menu().currentPage()->setActivated(true);
    game.menu().update();  // "Climb up" waits for its key
    std::string line = traceLine(game, 3);
    EXPECT_NE(line.find("\"menu\":{\"page\":\"controls\",\"selected\":0,"
                        "\"items\":[\"Climb up:   \",\"Climb down: \",\"Walk left:  \","
                        "\"Walk right: \",\"Jump:       Space\",\"Scroll runes: \","
                        "\"Rune Attack:  \",\"Return\"],\"pending\":true},"
                        "\"bindings\":{\"attack\":0,\"climb down\":0,\"climb up\":0,"
                        "\"jump\":32,\"left\":0,\"right\":0,\"scroll\":0},"),
              std::string::npos)
        << line;
}

TEST(Trace, LineOfALevelShowsCameraPlayerAndCounts)
{
    ScratchDir scratch;
    ensureVideo();
    // The first entry of the level list, none.xml, has no file; startAtLevel(1) loads one.xml.
    scratch.write("game.xml",
                  "<game><blocksize>32</blocksize><tilesize>32</tilesize>"
                  "<level>none.xml</level><level>one.xml</level>"
                  "<template class=\"Player\"><name>hero</name><boundary x1=\"10\" y1=\"20\"/>"
                  "<property>solid</property><property>heavy</property></template>"
                  "<template class=\"MovingGroundObject\"><name>box</name><boundary/></template>"
                  "</game>");
    scratch.write("data/levels/one.xml",
                  "<level><layout>ab\ncd</layout>"
                  "<levelobject type=\"box\" x=\"1\" y=\"2\"/>"
                  "<levelobject type=\"hero\" x=\"40.25\" y=\"6\" vx=\"-0.5\" vy=\"1e-3\"/>"
                  "</level>");
    Game game;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(game.loadConfig("game.xml"));
    bool started = game.startAtLevel(1);
    std::string messages = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started) << messages;
    // Straight after loading: nothing is in play yet and the camera stands at
    // its first place.
    EXPECT_EQ(traceLine(game, 0),
              "{\"frame\":0,\"mode\":\"Playing\",\"quit\":false,\"started\":true,"
              "\"bindings\":{},\"level\":1,\"camera\":[300,0],"
              "\"player\":{\"x\":40.25,\"y\":6,\"vx\":-0.5,\"vy\":0.001,"
              "\"properties\":[\"solid\",\"heavy\"],\"lives\":3,\"mana\":0,"
              "\"animation\":\"\",\"runes\":[]},"
              "\"objects\":2,\"active\":0,\"inplay\":[],\"sounds\":[]}");
    // After one update both are in play, in the order of the level list.
    testing::internal::CaptureStderr();
    game.level()->update();
    // Messages the update writes to stderr are captured only to keep the test's output quiet.
    testing::internal::GetCapturedStderr();
    std::string line = traceLine(game, 1);
    std::string inPlay = line.substr(line.find("\"inplay\":"));
    // The in-play list is cut at the first "},{" so that the box, which comes first, is compared
    // whole; after it only the start of the hero's entry is checked.
    EXPECT_EQ(inPlay.substr(0, inPlay.find("},{") + 1),
              "\"inplay\":[{\"class\":\"MovingGroundObject\",\"name\":\"box\",\"x\":1,\"y\":2,"
              "\"vx\":0,\"vy\":0,\"properties\":[],\"animation\":\"\"}");
    EXPECT_NE(inPlay.find("{\"class\":\"Player\",\"name\":\"hero\""), std::string::npos) << line;
}
