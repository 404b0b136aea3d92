#include "resources/GameConfig.h"

#include "resources/XmlReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Writes down what the reader hands over, one line each, and refuses what it
// is told to refuse.
class RecordingTarget : public ConfigTarget {
public:
    void setCellSizes(int blockSize, int tileSize) override
    {
        record("sizes " + std::to_string(blockSize) + " " + std::to_string(tileSize));
    }
    void addLevelFile(const std::string& fileName) override { record("level " + fileName); }
    void setMenuLogo(const std::string& image) override { record("logo " + image); }
    void setMenuMusic(const std::string& music) override { record("music " + music); }
    void setMenuBackground(const std::string& image) override { record("menubg " + image); }
    void setMenuBackdrop(const std::string& image) override { record("backdrop " + image); }
    bool addTemplate(XmlReader& reader) override
    {
        // The reader stands on the template: its attributes and children are there.
        std::string name = reader.attribute("class").value_or("?");
        if (reader.enter()) {
            if (reader.find("name"))
                name += " " + reader.text().value_or("");
            reader.leave();
        }
        record("template " + name);
        return refused != "template";
    }
    bool setPowerBar(const std::string& templateName) override
    {
        record("powerbar " + templateName);
        return refused != "powerbar";
    }
    bool addFont(const char* name, const char* image) override
    {
        record(std::string("font ") + (name ? name : "(none)") + " " + (image ? image : "(none)"));
        return refused != "font";
    }

    std::vector<std::string> pieces;
    std::string refused;

private:
    void record(const std::string& piece) { pieces.push_back(piece); }
};

// The order of the file does not matter: the cell sizes come first, then the
// levels, the menu, the templates and the hud, each in document order.
TEST(GameConfigReader, HandsOverEveryPieceInItsOwnOrder)
{
    ScratchDir dir;
    dir.write("game.xml",
              "<game><hud><font name=\"white\">w.png</font><powerbar> bar </powerbar>"
              "<font>nameless.png</font></hud>"
              "<template class=\"Player\"><name>hero</name></template><level>b.xml</level>"
              "<menu><openingbg>back.png</openingbg><logo>logo.png</logo><menubg/></menu>"
              "<tilesize>16</tilesize><template class=\"ManaJar\"><name>jar</name></template>"
              "<level>a.xml</level><blocksize>32</blocksize></game>");
    RecordingTarget target;
    CaptureStderr();
    EXPECT_TRUE(readGameConfig("game.xml", target));
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(target.pieces,
              (std::vector<std::string>{"sizes 32 16", "level b.xml", "level a.xml", "logo logo.png",
                                        "backdrop back.png", "template Player hero",
                                        "template ManaJar jar", "powerbar bar",
                                        "font white w.png", "font (none) nameless.png"}));
}

// What the target refuses ends the reading: the reader adds its own message
// for the hud's pieces, and a template writes its own.
TEST(GameConfigReader, WhatTheTargetRefusesEndsTheReading)
{
    ScratchDir dir;
    dir.write("game.xml", "<game><blocksize>32</blocksize><tilesize>16</tilesize>"
                          "<template class=\"A\"/><template class=\"B\"/>"
                          "<hud><powerbar>bar</powerbar><font name=\"f\">f.png</font>"
                          "<font name=\"g\">g.png</font></hud></game>");
    struct Case {
        const char* refused;
        const char* message;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"template", "", {"sizes 32 16", "template A"}},
        {"powerbar", "Invalid powerbar: bar",
         {"sizes 32 16", "template A", "template B", "powerbar bar"}},
        {"font", "Invalid font: f.png",
         {"sizes 32 16", "template A", "template B", "powerbar bar", "font f f.png"}},
    };
    for (const Case& c : cases) {
        RecordingTarget target;
        target.refused = c.refused;
        CaptureStderr();
        EXPECT_FALSE(readGameConfig("game.xml", target)) << c.refused;
        EXPECT_EQ(GetCapturedStderr(), c.message) << c.refused;
        EXPECT_EQ(target.pieces, c.pieces) << c.refused;
    }
}

}  // namespace
