// Damaged copies of the bundled game files, read the way the game reads them:
// every one either loads or fails with a message, and none may crash, leak or
// allocate wildly (the sanitizer build runs the same cases).

#include "core/GameConfigBuilder.h"
#include "level/Level.h"
#include "level/PowerBar.h"
#include "menu/GameMenu.h"
#include "objects/TemplateStore.h"
#include "text/Fonts.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

std::string joined(const std::vector<std::string>& parts, size_t skip)
{
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i != skip)
            text += parts[i] + "\n";
    }
    return text;
}

// The file without each of its lines in turn, and with each attribute value and
// each short element text replaced by troublesome values.
std::vector<std::string> damagedCopies(const std::string& text)
{
    std::vector<std::string> copies;
    std::vector<std::string> parts = lines(text);
    for (size_t skip = 0; skip < parts.size(); ++skip)
        copies.push_back(joined(parts, skip));

    const char* const values[] = {"", "-1", "99999999999", "abc", "1e400", "-2147483648"};
    const std::regex valueOrText("=\"[^\"]*\"|>[^<>\n]{1,40}</");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), valueOrText);
         match != std::sregex_iterator(); ++match) {
        bool attribute = match->str()[0] == '=';
        for (const char* value : values) {
            std::string replaced = attribute ? "=\"" + std::string(value) + "\""
                                             : ">" + std::string(value) + "</";
            copies.push_back(text.substr(0, match->position()) + replaced +
                             text.substr(match->position() + match->length()));
        }
    }
    return copies;
}

class DamagedFiles : public testing::Test {
protected:
    void SetUp() override
    {
        ensureVideo();
        std::filesystem::copy(sourcePath("game/data"), "data",
                              std::filesystem::copy_options::recursive);
        original = scratch.read("data/levels/level1.xml");
        configuration = readSource("game/game.xml");
    }

    static std::string readSource(const std::string& path)
    {
        std::ifstream in(sourcePath(path));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Reads game.xml text into a fresh set of game parts; true when it loaded.
    bool readConfiguration(const std::string& text, TemplateStore& templates,
                           std::string& messages)
    {
        scratch.write("game.xml", text);
        std::vector<std::string> levelFiles;
        GameMenu menu;
        PowerBar powerBar;
        Fonts fonts;
        GameConfigBuilder target{levelFiles, templates, menu, powerBar, fonts};
        CaptureStderr();
        bool read = readGameConfig("game.xml", target);
        messages = GetCapturedStderr();
        return read;
    }

    ScratchDir scratch;
    std::string original;
    std::string configuration;
};

}  // namespace

TEST_F(DamagedFiles, EveryDamagedConfigurationLoadsOrSaysWhy)
{
    std::vector<std::string> copies = damagedCopies(configuration);
    ASSERT_GT(copies.size(), 100u);
    for (const std::string& copy : copies) {
        TemplateStore templates;
        std::string messages;
        if (!readConfiguration(copy, templates, messages)) {
            EXPECT_FALSE(messages.empty()) << copy;
        }
    }
}

TEST_F(DamagedFiles, EveryDamagedLevelLoadsOrSaysWhy)
{
    TemplateStore templates;
    std::string messages;
    ASSERT_TRUE(readConfiguration(configuration, templates, messages)) << messages;

    std::vector<std::string> copies = damagedCopies(original);
    ASSERT_GT(copies.size(), 100u);
    int loaded = 0;
    for (const std::string& copy : copies) {
        scratch.write("data/levels/damaged.xml", copy);
        Level level;
        CaptureStderr();
        bool read = level.load("damaged.xml", &templates.map());
        std::string written = GetCapturedStderr();
        if (read) {
            ++loaded;
            EXPECT_NE(level.player(), nullptr) << copy;
            EXPECT_LE(int64_t(level.width()) * level.height(), Level::maximumCells) << copy;
        } else {
            EXPECT_FALSE(written.empty()) << copy;
        }
    }
    // Most damage (a comment line, a decoration) leaves a playable level.
    EXPECT_GT(loaded, 0);
}
