#include "ToolRunFixture.h"

#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

// Play end to end through runewald-tool run: small levels, short input scripts
// and the trace (with the sounds heard in each frame) or a screenshot.

namespace {

// Bottom row (y 224 to 256) earth; a '^' in it is spikes.
std::string layout(const std::string& bottom = std::string(20, '#'))
{
    std::string rows;
    for (int row = 0; row < 7; ++row) {
        rows += std::string(20, '.') + "\n";
    }
    return rows + bottom;
}

// The hero stands on the earth at this y (its box is 20 high).
const double groundY = 203.95;

std::string place(const std::string& type, double x, double y, const std::string& inside = "")
{
    char text[160];
    snprintf(text, sizeof text, "<levelobject type=\"%s\" x=\"%.2f\" y=\"%.2f\">", type.c_str(),
             x, y);
    return text + inside + "</levelobject>";
}

// count mana jars on the ground at x: a hero that comes down on them there
// gains 1 mana from each.
std::string jars(int count, double x)
{
    std::string all;
    for (int i = 0; i < count; ++i) {
        all += place("jar", x, groundY + 10);
    }
    return all;
}

// Where a hero starts that falls onto the jars in its first frames.
const double aboveJars = groundY - 12;

std::string field(const std::string& line, const std::string& key, char open, char close)
{
    size_t at = line.find("\"" + key + "\":" + open);
    if (at == std::string::npos) {
        return "";
    }
    size_t start = at + key.size() + 4;
    return line.substr(start, line.find(close, start) - start);
}

// The sounds of a trace line, as the JSON text between the brackets.
std::string sounds(const std::string& line)
{
    EXPECT_NE(line.find("\"sounds\":["), std::string::npos) << line;
    return field(line, "sounds", '[', ']');
}

std::string player(const std::string& line)
{
    return field(line, "player", '{', '}');
}

// The object of that template in play, or "" when it is not in play.
std::string inPlay(const std::string& line, const std::string& name)
{
    size_t list = line.find("\"inplay\":[");
    size_t at = line.find("\"name\":\"" + name + "\"", list);
    if (list == std::string::npos || at == std::string::npos) {
        return "";
    }
    size_t start = line.rfind('{', at);
    return line.substr(start, line.find('}', at) - start + 1);
}

double number(const std::string& text, const std::string& key)
{
    size_t at = text.find("\"" + key + "\":");
    if (at == std::string::npos) {
        ADD_FAILURE() << key << " missing in " << text;
        return std::nan("");
    }
    return std::strtod(text.c_str() + at + key.size() + 3, nullptr);
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class PlayEvents : public ToolRun {
protected:
    void SetUp() override
    {
        std::string sound;
        for (const char* action : {"jump", "hurt", "die", "getmagic"}) {
            sound += std::string("<sound action=\"") + action + "\">" + action + ".wav</sound>";
            scratch.write(std::string("data/sounds/") + action + ".wav", wavSound(64));
        }
        scratch.write("data/sounds/stomp.wav", wavSound(64));
        scratch.writeImage("data/images/bar.png", 100, 16, 0x00ff00ff);
        scratch.copyFromSource("game/data/images/font_white.png", "data/images/font_white.png");
        scratch.write(
            "game.xml",
            "<game><blocksize>32</blocksize><tilesize>32</tilesize><level>play.xml</level>"
            "<template class=\"RuneObject\"><name>rune</name><boundary x1=\"8\" y1=\"8\"/>"
            "<property>rune</property></template>"
            "<template class=\"Player\"><name>hero</name><boundary x1=\"10\" y1=\"20\"/>"
            "<property>solid</property><property>heavy</property><property>player</property>"
            "<property>stoppable</property><property>magic</property>" +
                sound +
                "<magic><rune>rune</rune></magic></template>"
                "<template class=\"ManaJar\"><name>jar</name><boundary x1=\"10\" y1=\"10\"/>"
                "<property>givemagic</property></template>"
                "<template class=\"EnemyGroundObject\"><name>beetle</name>"
                "<boundary x1=\"20\" y1=\"20\"/><property>solid</property>"
                "<property>heavy</property><property>enemy</property>"
                "<sound action=\"die\">stomp.wav</sound></template>"
                "<template class=\"PowerBar\"><name>bar</name><boundary x1=\"100\" y1=\"16\"/>"
                "<animation name=\"default\"><frame>bar.png</frame></animation></template>"
                "<hud><powerbar>bar</powerbar><font name=\"white\">font_white.png</font></hud>"
                "</game>");
    }

    // Plays the level (its objects on the layout) with the script; the trace.
    std::vector<std::string> play(const std::string& objects, const std::string& script,
                                  int frames, const std::string& bottom = std::string(20, '#'),
                                  const std::vector<std::string>& extra = {})
    {
        scratch.write("data/levels/play.xml",
                      "<level><layout>" + layout(bottom) +
                          "</layout>"
                          "<template class=\"BlockObject\"><name>earth</name>"
                          "<boundary x1=\"32\" y1=\"32\"/><property>solid</property>"
                          "<blockkey>#</blockkey></template>"
                          "<template class=\"BlockObject\"><name>spikes</name>"
                          "<boundary x1=\"32\" y1=\"32\"/><property>solid</property>"
                          "<property>spikes</property><blockkey>^</blockkey></template>"
                          "<template class=\"ThrowerObject\"><name>goblin</name>"
                          "<boundary x1=\"20\" y1=\"30\"/><property>solid</property>"
                          "<property>heavy</property><property>enemy</property></template>"
                          "<template class=\"BulletObject\"><name>badfruit</name>"
                          "<boundary x1=\"12\" y1=\"12\"/><property>heavy</property>"
                          "<property>bullet</property></template>" +
                          objects + "</level>");
        scratch.write("script.txt", script);
        std::vector<std::string> arguments = {"run", "--start-level", "0", "--frames",
                                              std::to_string(frames), "--input", "script.txt",
                                              "--trace", "trace.jsonl"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        ProcessResult result = run(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        std::vector<std::string> trace = lines("trace.jsonl");
        EXPECT_EQ(trace.size(), static_cast<size_t>(frames));
        return trace;
    }
};

// The first frame from `from` on whose line satisfies test; trace.size() when none.
template <typename Test>
size_t firstFrame(const std::vector<std::string>& trace, Test test, size_t from = 0)
{
    for (size_t frame = from; frame < trace.size(); ++frame) {
        if (test(trace[frame])) {
            return frame;
        }
    }
    return trace.size();
}

}  // namespace

// Jars give mana (getmagic), the hero lands on a beetle (its die sound, the
// stomp) and jumps: each sound in the frame that plays it, nothing elsewhere.
TEST_F(PlayEvents, SoundsAreHeardInTheFrameThatPlaysThem)
{
    std::string jarsOnTheWay;
    for (int i = 0; i < 3; ++i) {
        jarsOnTheWay += place("jar", 300, 150);
    }
    std::vector<std::string> trace =
        play(place("hero", 300, 120) + jarsOnTheWay + place("beetle", 295, groundY),
             "40 key down 32\n41 key up 32\n", 50);
    ASSERT_EQ(trace.size(), 50u);
    // The jars are touched in one frame's update; their sounds play in the next.
    size_t gained = firstFrame(trace, [](const std::string& line) {
        return number(player(line), "mana") >= 3.0;
    });
    ASSERT_LT(gained + 1, trace.size()) << "no mana gained";
    EXPECT_EQ(sounds(trace[gained + 1]), "\"getmagic\",\"getmagic\",\"getmagic\"");
    size_t stomped = firstFrame(trace, [](const std::string& line) {
        return has(inPlay(line, "beetle"), "dying");
    });
    ASSERT_LT(stomped + 1, trace.size()) << "the beetle was never stomped";
    EXPECT_EQ(sounds(trace[stomped + 1]), "\"die\"");
    EXPECT_FALSE(has(player(trace[stomped + 1]), "dying"));
    // A jump plays in the frame of its key: the action comes before the sounds.
    EXPECT_EQ(sounds(trace[40]), "\"jump\"");
    EXPECT_LT(number(player(trace[40]), "vy"), 0.0);
    for (size_t frame = 0; frame < trace.size(); ++frame) {
        if (frame != gained + 1 && frame != stomped + 1 && frame != 40) {
            EXPECT_EQ(sounds(trace[frame]), "") << "frame " << frame;
        }
    }
}

// Casting turns the ring's rune into a killer: swept over a beetle beside the
// hero, it kills it. The same ring turning without a cast passes it harmlessly.
TEST_F(PlayEvents, TheCastRuneRingKillsABeetle)
{
    struct Case {
        const char* what;
        std::string script;
        bool dies;
    };
    const std::vector<Case> cases = {
        {"attack held", "0 key down 46\n", true},
        {"no attack", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rune circles 100 units about the hero's centre (310, 213.95); at a
        // quarter turn it passes the beetle's box at x 195 to 215.
        std::vector<std::string> trace =
            play(place("hero", 300, aboveJars) + jars(10, 300) + place("beetle", 195, groundY),
                 c.script, 80);
        ASSERT_EQ(trace.size(), 80u);
        size_t dying = firstFrame(trace, [](const std::string& line) {
            return has(inPlay(line, "beetle"), "dying");
        });
        EXPECT_EQ(dying + 1 < trace.size(), c.dies);
        if (c.dies && dying + 1 < trace.size()) {
            EXPECT_TRUE(has(sounds(trace[dying + 1]), "\"die\""));
            EXPECT_NE(player(trace[dying]).find("\"runes\":[["), std::string::npos);
            // It falls out of the level and out of play.
            EXPECT_EQ(inPlay(trace.back(), "beetle"), "");
        }
        EXPECT_EQ(number(player(trace.back()), "lives"), 3);
    }
}

// Hurt by a beetle, by spikes and by a thrown fruit. With mana a hurt costs 10
// and protects; without, the hero dies, falls out of the level and the level
// starts again with one life less: every object back where it started.
TEST_F(PlayEvents, HurtAndTheRestartAfterALostLife)
{
    struct Case {
        const char* what;
        std::string objects;
        std::string script;
        std::string bottom;
        const char* firstSounds;  // of the first frame with any but mana's
        bool dies;
    };
    std::string earth(20, '#');
    std::string spikes = earth;
    spikes[9] = '^';  // x 288 to 320
    const std::string walker = place("beetle", 400, groundY,
                                     "<route><point speed=\"2\" direction=\"0\" ticks=\"1000\"/></route>");
    const std::vector<Case> cases = {
        {"walking into a beetle with 10 mana", place("hero", 300, aboveJars) + jars(10, 300) +
                                                   place("beetle", 340, groundY),
         "2 key down 100\n", earth, "\"hurt\"", false},
        {"landing on spikes", place("hero", 300, 150) + walker, "", spikes, "\"die\"", true},
        {"a fruit thrown at a hero without mana",
         place("hero", 262, groundY) + place("goblin", 100, groundY - 10) + walker, "", earth,
         "\"hurt\",\"die\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> trace = play(c.objects, c.script, 240, c.bottom);
        ASSERT_EQ(trace.size(), 240u);
        size_t heard = firstFrame(trace, [](const std::string& line) {
            return !sounds(line).empty() && !has(sounds(line), "getmagic");
        });
        ASSERT_LT(heard, trace.size()) << "no sound";
        EXPECT_EQ(sounds(trace[heard]), c.firstSounds);
        std::string hurt = player(trace[heard - 1]);
        EXPECT_TRUE(has(hurt, c.dies ? "\"dying\"" : "\"invulnerable\"")) << hurt;
        size_t restart = firstFrame(trace, [](const std::string& line) {
            return number(player(line), "lives") == 2;
        });
        if (!c.dies) {
            EXPECT_EQ(restart, trace.size());
            EXPECT_LT(number(hurt, "mana"), 1.0) << hurt;
            continue;
        }
        ASSERT_LT(restart, trace.size()) << "no life lost";
        std::string before = trace[restart - 1];
        std::string after = trace[restart];
        EXPECT_TRUE(has(player(before), "\"dying\""));
        EXPECT_FALSE(has(player(after), "\"dying\"")) << after;
        // The walker had walked on its route; it is back at its start.
        EXPECT_GT(number(inPlay(before, "beetle"), "x"), 450.0) << before;
        EXPECT_LT(number(inPlay(after, "beetle"), "x"), 402.0) << after;
        EXPECT_LT(std::fabs(number(player(after), "x") - number(player(trace[0]), "x")), 1.0)
            << after;
    }
}

// The HUD over a play frame: "mana" and the bar at the top left, the bar cut to
// the hero's share of mana, the lives at the top right, nothing between.
TEST_F(PlayEvents, TheHudOfAPlayFrameByItsPixels)
{
    std::vector<std::string> trace = play(place("hero", 300, aboveJars) + jars(5, 300), "", 11,
                                          std::string(20, '#'), {"--shot", "10:hud.png"});
    ASSERT_EQ(trace.size(), 11u);
    SDL_Surface* shot = IMG_Load((scratch.path() + "/hud.png").c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    // The fraction drawn is that of the frame's mana (the hero owns one rune: 10).
    int shown = static_cast<int>(100 * number(player(trace[10]), "mana") / 10.0);
    EXPECT_EQ(shown, 50);
    auto green = [&](int x, int y) {
        uint32_t pixel = pixelAt(shot, x, y);
        return (pixel & 0xff0000) == 0 && (pixel & 0xff00) > 0xc000 && (pixel & 0xff) == 0;
    };
    auto whites = [&](int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // White as a 16-bit screen keeps it: each component above 0xf0.
                count += (pixelAt(shot, x, y) & 0xf0f0f0) == 0xf0f0f0 ? 1 : 0;
            }
        }
        return count;
    };
    for (int y : {10, 25}) {
        EXPECT_TRUE(green(70, y));
        EXPECT_TRUE(green(70 + shown - 1, y));
        EXPECT_FALSE(green(70 + shown, y));
    }
    EXPECT_FALSE(green(70, 26));
    // The columns from x0 to x1 that hold white in the text line (y 10 to 27).
    auto whiteColumns = [&](int x0, int x1) {
        std::vector<int> columns;
        for (int x = x0; x < x1; ++x) {
            if (whites(x, 10, x + 1, 27) > 0) {
                columns.push_back(x);
            }
        }
        return columns;
    };
    // "mana" from (10, 10) (SDL's pointer covers x 0 to 9 above y 16) ...
    std::vector<int> mana = whiteColumns(10, 70);
    ASSERT_FALSE(mana.empty());
    EXPECT_LT(mana.front(), 20);
    EXPECT_GT(whites(10, 10, 60, 27), 20);
    // ... and "lives: 3" from (520, 10): glyphs 12.55 pixels apart, the digit
    // the eighth, from x 607.85.
    std::vector<int> lives = whiteColumns(130, 640);
    ASSERT_FALSE(lives.empty());
    EXPECT_GE(lives.front(), 520);
    EXPECT_LT(lives.front(), 530);
    EXPECT_GE(lives.back(), 605);
    EXPECT_LT(lives.back(), 621);
    // Nothing else is white above the texts or between them.
    EXPECT_EQ(whites(20, 0, 640, 10), 0);
    EXPECT_EQ(whites(180, 0, 520, 40), 0);
    SDL_FreeSurface(shot);
}
