#include "ToolRunFixture.h"
#include "support/TraceFields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The entry of the named object in "inplay".
std::string inPlayEntry(const std::string& line, const std::string& name)
{
    size_t list = line.find("\"inplay\":[");
    size_t at = line.find("\"name\":\"" + name + "\"", list);
    if (list == std::string::npos || at == std::string::npos)
        return "";
    size_t start = line.rfind('{', at);
    return line.substr(start, line.find('}', at) - start + 1);
}

class PlayTrace : public ToolRun {
protected:
    std::string jars;

    void SetUp() override
    {
        writeLevel();
    }

    void writeLevel()
    {
        scratch.write("game.xml",
                      "<game><blocksize>32</blocksize><tilesize>32</tilesize>"
                      "<level>walk.xml</level></game>");
        scratch.writeImage("data/images/hero.png", 10, 20, 0xff0000ff);
        std::string animations;
        for (const char* name : {"default", "right", "standing_right", "jump_right"}) {
            animations += std::string("<animation name=\"") + name +
                          "\"><frame>hero.png</frame></animation>";
        }
        // Earth along the bottom row (from y 96); the hero rests 0.05 above it,
        // a crate drops from y 0.
        scratch.write(
            "data/levels/walk.xml",
            "<level><layout>..........\n..........\n..........\n##########</layout>"
            "<music>m.ogg</music>"
            "<template class=\"BlockObject\"><name>earth</name><boundary x1=\"32\" y1=\"32\"/>"
            "<property>solid</property><blockkey>#</blockkey></template>"
            "<template class=\"RuneObject\"><name>rune</name><boundary x1=\"8\" y1=\"8\"/>"
            "</template>"
            "<template class=\"Player\"><name>hero</name><boundary x1=\"10\" y1=\"20\"/>"
            "<property>solid</property><property>heavy</property><property>player</property>" +
                animations +
                "<magic><rune>rune</rune></magic></template>"
                "<template class=\"MovingGroundObject\"><name>crate</name>"
                "<boundary x1=\"10\" y1=\"10\"/><property>solid</property>"
                "<property>heavy</property></template>"
                "<template class=\"ManaJar\"><name>jar</name><boundary x1=\"10\" y1=\"10\"/>"
                "<property>givemagic</property></template>"
                "<levelobject type=\"hero\" x=\"40\" y=\"75.95\"/>"
                "<levelobject type=\"crate\" x=\"200\" y=\"0\"/>" +
                jars + "</level>");
    }
};

// Holding "d" (100) for five frames: +1 per frame and -0.05 in each of the
// ten sub-steps, so vx grows by 0.5 per frame and falls by 0.5 after release.
TEST_F(PlayTrace, WalkingAndFallingFrameByFrame)
{
    scratch.write("walk.txt", "0 key down 100\n5 key up 100\n");
    ProcessResult result = run({"run", "--start-level", "0", "--frames", "30", "--input",
                                "walk.txt", "--trace", "trace.jsonl"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> trace = lines("trace.jsonl");
    ASSERT_EQ(trace.size(), 30u);

    double x = 40.0;
    double vx = 0.0;
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(frame);
        const std::string& line = trace[static_cast<size_t>(frame)];
        std::string player = trace::object(line, "player");
        ASSERT_FALSE(player.empty()) << line;
        if (frame < 5)
            vx += 1.0;
        for (int step = 0; step < 10; ++step) {
            x += 0.1 * vx;
            if (vx > 0.001)
                vx -= 0.05;
        }
        EXPECT_NEAR(trace::number(player, "x"), x, 1e-9);
        EXPECT_NEAR(trace::number(player, "vx"), vx, 1e-9);
        EXPECT_EQ(trace::number(player, "vy"), 0.0);
        EXPECT_NEAR(trace::number(player, "y"), 75.95, 1e-9);
        EXPECT_NEAR(trace::number(player, "mana"), 0.0015 * (frame + 1), 1e-12);
        EXPECT_NE(player.find("\"runes\":[]"), std::string::npos);
        EXPECT_NE(player.find("\"properties\":[\"solid\",\"heavy\",\"player\"]"),
                  std::string::npos);
        // The look of a frame comes from the contacts of the frame before.
        const char* look = frame == 0 ? "jump_right" : frame < 5 ? "right" : "standing_right";
        EXPECT_NE(player.find(std::string("\"animation\":\"") + look + "\""), std::string::npos)
            << player;

        // The crate falls freely for now: vy = frame + 1, y = 1 + 2 + ... + (frame + 1).
        std::string crate = inPlayEntry(line, "crate");
        ASSERT_FALSE(crate.empty()) << line;
        EXPECT_EQ(crate.rfind("{\"class\":\"MovingGroundObject\",\"name\":\"crate\",\"x\":200,", 0),
                  0u)
            << crate;
        EXPECT_EQ(trace::number(crate, "vy"), frame + 1.0);
        EXPECT_NEAR(trace::number(crate, "y"), (frame + 1) * (frame + 2) / 2.0, 1e-9);
        EXPECT_NE(crate.find("\"properties\":[\"solid\",\"heavy\"]"), std::string::npos);
        // The player came into play first.
        EXPECT_LT(line.find("\"class\":\"Player\""), line.find("\"name\":\"crate\""));
        EXPECT_EQ(trace::number(line, "active"), 2.0);
    }
    // At rest on the earth, less than a tenth of a unit above it.
    std::string crate = inPlayEntry(trace.back(), "crate");
    EXPECT_EQ(trace::number(crate, "vy"), 0.0);
    EXPECT_LT(trace::number(crate, "y") + 10.0, 96.0);
    EXPECT_GT(trace::number(crate, "y") + 10.0, 96.0 - 0.1 - 1e-9);
    EXPECT_NEAR(trace::number(trace::object(trace.back(), "player"), "vx"), 0.0, 1e-9);
}

// Five jars in the hero's way give 5 mana: from the next frame on one rune
// circles the hero, at angle 0.05 on its first frame, about the hero's place
// at the end of the frame before: centre (x + 10, y + 10), radius 100.
TEST_F(PlayTrace, JarsGiveManaAndTheFirstRuneAppears)
{
    for (int x : {52, 54, 56, 58, 60})
        jars += "<levelobject type=\"jar\" x=\"" + std::to_string(x) + "\" y=\"80\"/>";
    writeLevel();
    scratch.write("walk.txt", "0 key down 100\n5 key up 100\n");
    ProcessResult result = run({"run", "--start-level", "0", "--frames", "20", "--input",
                                "walk.txt", "--trace", "trace.jsonl"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> trace = lines("trace.jsonl");
    ASSERT_EQ(trace.size(), 20u);
    EXPECT_EQ(trace::number(trace[0], "active"), 7.0);
    EXPECT_NE(inPlayEntry(trace[0], "jar").find("\"class\":\"ManaJar\""), std::string::npos);

    size_t full = 0;
    while (full < trace.size() && trace::number(trace::object(trace[full], "player"), "mana") < 5.0)
        ++full;
    ASSERT_LT(full + 1, trace.size());
    std::string before = trace::object(trace[full], "player");
    EXPECT_NEAR(trace::number(before, "mana"), 5.0 + 0.0015 * (full + 1), 1e-9);
    EXPECT_NE(before.find("\"runes\":[]"), std::string::npos) << before;
    EXPECT_EQ(inPlayEntry(trace[full], "jar"), "");
    EXPECT_EQ(trace::number(trace[full], "active"), 2.0);

    std::string after = trace::object(trace[full + 1], "player");
    // 100 sin(-0.05) = -4.998 and 100 cos(-0.05) = 99.875, each cut to a whole number.
    double runeX = trace::number(before, "x") + 10.0 - 4.0;
    double runeY = trace::number(before, "y") + 10.0 - 99.0;
    size_t at = after.find("\"runes\":[[");
    ASSERT_NE(at, std::string::npos) << after;
    const char* runes = after.c_str() + at + std::string("\"runes\":[[").size();
    char* comma = nullptr;
    double shownX = std::strtod(runes, &comma);
    double shownY = std::strtod(comma + 1, nullptr);
    EXPECT_EQ(shownX, runeX) << after;
    EXPECT_EQ(shownY, runeY) << after;
    EXPECT_NE(after.find("]]}"), std::string::npos) << after;
}

}  // namespace
