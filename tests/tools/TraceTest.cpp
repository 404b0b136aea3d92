#include "Trace.h"

#include "core/Game.h"

#include <gtest/gtest.h>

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
    line.add("frame", int64_t{-3}).add("name", std::string("x")).addFlag("on", true).add("none",
                                                                                          nullptr);
    EXPECT_EQ(line.text(), "{\"frame\":-3,\"name\":\"x\",\"on\":true,\"none\":null}");
    EXPECT_EQ(TraceLine().text(), "{}");
}

TEST(Trace, LineOfAGameShowsFrameModeAndFlags)
{
    Game game;
    EXPECT_EQ(traceLine(game, 7), "{\"frame\":7,\"mode\":\"Menu\",\"quit\":false,\"started\":false}");
    game.changeMode("start game");
    EXPECT_EQ(traceLine(game, 8), "{\"frame\":8,\"mode\":\"Playing\",\"quit\":false,\"started\":true}");
    game.changeMode("editor");
    EXPECT_EQ(traceLine(game, 9), "{\"frame\":9,\"mode\":\"Editor\",\"quit\":false,\"started\":true}");
}
