/*
 * Checks readGameConfig against small game.xml files written into a scratch directory. Each test
 * captures everything written to stderr during the read and compares it exactly with the expected
 * text. It then checks what the GameConfigBuilder stored in the level list, template store, menu,
 * power bar and fonts it was built on. One table test covers each failure and warning message. The
 * other tests cover a valid minimal file, free order of top-level elements, every template child,
 * a repeated template name, and data kept after a failure.
 */
#include "core/GameConfigBuilder.h"

#include "core/platform/Units.h"
#include "level/PowerBar.h"
#include "menu/GameMenu.h"
#include "menu/MenuBackground.h"
#include "objects/BaseObject.h"
#include "objects/PlayerObject.h"
#include "objects/TemplateStore.h"
#include "resources/ImageCache.h"
#include "support/TestSupport.h"
#include "text/Fonts.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <string>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Valid size elements that cases prepend so that reading gets past the size checks to the part
// under test.
const std::string sizes = "<blocksize>32</blocksize><tilesize>16</tilesize>";

// The image cache's message for an image it cannot decode.
std::string imageFailure(const std::string& name)
{
    // The path matches the prefix in the image cache's message, so the expected text names the
    // same file the cache tried.
    std::string path = "./data/images/" + name;
    // Loading the file here leaves IMG_GetError holding SDL_image's own error for it. The expected
    // line then matches whatever that library reports on this machine, not a fixed wording.
    if (SDL_Surface* image = IMG_Load(path.c_str()))
        SDL_FreeSurface(image);
    return "Couldn't load " + path + ": " + IMG_GetError() + "\n";
}

// Fixture whose builder writes into its own members, so a test can inspect what a read stored,
// including after a failed read.
class GameConfigTest : public testing::Test {
protected:
    void SetUp() override
    {
        ensureVideo();
        // A real 16 by 16 image that the hud font cases can load by the name font.png.
        dir.writeImage("data/images/font.png", 16, 16, 0xffffffff);
    }

    // Writes game.xml with this content of the root element and reads it.
    bool read(const std::string& content, std::string& written)
    {
        // Each call rewrites game.xml, so reading twice in one test replaces the file but keeps
        // whatever the builder stored from the first read.
        dir.write("game.xml", "<game>" + content + "</game>");
        return readFile("game.xml", written);
    }

    bool readFile(const std::string& fileName, std::string& written)
    {
        // Capturing around only the read keeps set-up messages out of the compared text.
        CaptureStderr();
        bool result = readGameConfig(fileName, target);
        written = GetCapturedStderr();
        return result;
    }

    ScratchDir dir;
    std::vector<std::string> levels;
    TemplateStore templates;
    GameMenu menu;
    PowerBar powerBar;
    Fonts fonts;
    // Built last because it holds references to the five members above it, which must already be
    // constructed.
    GameConfigBuilder target{levels, templates, menu, powerBar, fonts};
};

// One row of the table test: the file to write, the exact stderr text expected and the expected
// return value of the read.
struct ConfigCase {
    const char* what;
    std::string file;  // the root element's content; "!" starts a whole file; "" writes none
    std::string expected;
    bool reads;
};

// Every row is read into fresh containers, so the expected text is all that one file prints. Its
// return value is checked as well, which shows which problems stop the read and which are only
// warnings.
TEST_F(GameConfigTest, EveryFailureAndWarningHasItsMessage)
{
    // An open Player template with a name and boundary; rows append the child under test and the
    // closing tag.
    const std::string hero = "<template class=\"Player\"><name>hero</name><boundary/>";
    // Number parsing takes leading digits, so "abc" and "0x10" both report 0. In the sound row the
    // first element lacks an action and warns. The second has an action, and its blank text yields
    // an empty file name, which the loader tries and reports. The third lacks a file and warns.
    // Runes are looked up while the player template is read, so "spark" defined later is not
    // found. An empty rune names ''. A font without a name or an image fails the read, while an
    // animation without a name, magic outside a player and a second hud are accepted silently.
    const ConfigCase cases[] = {
        {"missing file", "", "Level file not parsed successfully.\n", false},
        {"malformed", "!<game><blocksize>", "Level file not parsed successfully.\n", false},
        {"other root", "!<level/>", "Sorry, this is not a valid game file\n", false},
        {"no blocksize", "<tilesize>16</tilesize>", "Level blocksize not specified\n", false},
        {"blocksize without text", "<blocksize/><tilesize>16</tilesize>",
         "No blocksize specified\n", false},
        {"blocksize 0", "<blocksize>0</blocksize><tilesize>16</tilesize>",
         "Invalid blocksize 0\n", false},
        {"blocksize not a number", "<blocksize>abc</blocksize><tilesize>16</tilesize>",
         "Invalid blocksize 0\n", false},
        {"negative blocksize", "<blocksize>-32</blocksize><tilesize>16</tilesize>",
         "Invalid blocksize -32\n", false},
        {"no tilesize", "<blocksize>32</blocksize>", "Level tilesize not specified\n", false},
        {"tilesize without text", "<blocksize>32</blocksize><tilesize></tilesize>",
         "No tilesize specified\n", false},
        {"tilesize 0", "<blocksize>32</blocksize><tilesize>0x10</tilesize>",
         "Invalid tilesize 0\n", false},
        {"level without text", sizes + "<level>one.xml</level><level/>",
         "No level specified in <level> tag", false},
        {"class of level templates only", sizes + "<template class=\"ThrowerObject\"/>",
         "None valid class specified for object: ThrowerObject\n", false},
        {"no class", sizes + "<template><name>x</name><boundary/></template>",
         "None valid class specified for object: \n", false},
        // The game would end at start-up without a word: say why.
        {"template without children", sizes + "<template class=\"Player\"/>",
         "No name specified in template\n", false},
        {"template without name", sizes + "<template class=\"Player\"> <boundary/> </template>",
         "No name specified in template\n", false},
        {"name without text",
         sizes + "<template class=\"Player\"><name/><boundary/></template>",
         "No name specified in template\n", false},
        {"no boundary", sizes + "<template class=\"Player\"><name>hero</name></template>",
         "No boundary specified in template\n", false},
        {"property without text",
         sizes + hero + "<property/><property>solid</property></template>",
         "Warning: no property specified in <property> tag\n", true},
        {"sound without action or file",
         sizes + hero + "<sound>a.wav</sound><sound action=\"jump\"> </sound><sound action=\"x\"/>"
                        "</template>",
         "Warning: no name for sound specified in <sound> tag\n"
         "Adding sound jump\nCouldn't load ./data/sounds/\nFailed to load sound \n"
         "Warning: no sound file specified in <sound> tag\n",
         true},
        {"frame without image",
         sizes + hero + "<animation name=\"walk\"><frame repeat=\"2\"/></animation></template>",
         "Warning: no image specified in <frame> tag\n", true},
        {"animation without name",
         sizes + hero + "<animation><frame>none.png</frame></animation></template>", "", true},
        {"rune defined further down",
         sizes + hero + "<magic><rune>spark</rune><rune/></magic></template>"
                        "<template class=\"RuneObject\"><name>spark</name><boundary/></template>",
         "Rune 'spark' not defined\nRune '' not defined\n", true},
        {"magic outside a player",
         sizes + "<template class=\"RuneObject\"><name>spark</name><boundary/><magic><rune>"
                 "nothing</rune></magic></template>",
         "", true},
        {"powerbar naming no template", sizes + "<hud><powerbar>bar</powerbar></hud>", "", true},
        {"font without name", sizes + "<hud><font>font.png</font></hud>",
         "Loaded image. Converting... font.png\nInvalid font: font.png", false},
        {"font without image", sizes + "<hud><font name=\"white\"/></hud>",
         "File name is NULL\nInvalid font: ", false},
        {"second hud", sizes + "<hud><powerbar>bar</powerbar></hud><hud><font/></hud>", "", true},
        {"empty hud and menu", sizes + "<hud/><menu/>", "", true},
    };
    // Fresh containers per row keep templates from an earlier row, such as spark, from satisfying
    // a later one; only fonts is shared.
    for (const ConfigCase& c : cases) {
        std::vector<std::string> caseLevels;
        TemplateStore caseTemplates;
        GameMenu caseMenu;
        PowerBar caseBar;
        GameConfigBuilder caseTarget{caseLevels, caseTemplates, caseMenu, caseBar, fonts};
        // An empty file field writes nothing, and the read below asks for absent.xml, which no row
        // ever writes.
        if (!c.file.empty())
            dir.write("game.xml", c.file[0] == '!' ? c.file.substr(1) : "<game>" + c.file + "</game>");
        CaptureStderr();
        bool result = readGameConfig(c.file.empty() ? "absent.xml" : "game.xml", caseTarget);
        // The row's description is streamed with each failure so the failing row can be told apart
        // in the table.
        EXPECT_EQ(GetCapturedStderr(), c.expected) << c.what;
        EXPECT_EQ(result, c.reads) << c.what;
    }
}

// A frame or font image that cannot be decoded makes the whole read fail; each part checks the
// exact message that results.
TEST_F(GameConfigTest, ImagesThatCannotBeLoadedFailTheFile)
{
    std::string written;
    EXPECT_FALSE(read(sizes + "<template class=\"Player\"><name>hero</name><boundary/>"
                              "<animation name=\"default\"><frame>gone.png</frame></animation>"
                              "</template>",
                      written));
    // The expected text is only the image cache's message: a missing frame image adds no message
    // of its own.
    EXPECT_EQ(written, imageFailure("gone.png"));
    // The template was stored before its frames were read.
    EXPECT_NE(templates.find("hero"), nullptr);

    // Same fixture, so hero from the first read is still stored; only the font failure's message
    // is compared.
    EXPECT_FALSE(read(sizes + "<hud><font name=\"white\">lost.png</font></hud>", written));
    // The font's own message follows the cache's line with no newline after it.
    EXPECT_EQ(written, imageFailure("lost.png") + "Invalid font: lost.png");
}

TEST_F(GameConfigTest, SizesOnlyIsAValidFile)
{
    std::string written;
    // "32abc" is accepted as 32 because only the leading digits are read; trailing text makes no
    // warning.
    ASSERT_TRUE(read("<blocksize>32abc</blocksize><tilesize>16</tilesize>", written));
    EXPECT_EQ(written, "");
    EXPECT_EQ(units::blockSize(), 32);
    EXPECT_EQ(units::tileSize(), 16);
    // The expected 2.0 equals blocksize over tilesize, 32 / 16, and the display factor expected
    // below is its inverse, 0.5.
    EXPECT_DOUBLE_EQ(units::scale(), 2.0);
    EXPECT_DOUBLE_EQ(BaseObject::scale(), 2.0);
    EXPECT_DOUBLE_EQ(BaseObject::displayFactor(), 0.5);
    // With only sizes given, nothing else is filled in: no levels, no templates, and the menu's
    // music name and logo stay null.
    EXPECT_TRUE(levels.empty());
    EXPECT_EQ(templates.size(), 0u);
    EXPECT_EQ(menu.musicName(), nullptr);
    EXPECT_EQ(menu.logo(), nullptr);
}

// Tilesize before blocksize, levels after the templates, the hud before the
// menu, and no white space anywhere.
TEST_F(GameConfigTest, TopLevelOrderDoesNotMatter)
{
    // Differently named images so that imageCache.nameOf can show which menu picture went where.
    dir.writeImage("data/images/order-logo.png", 40, 20, 0xff0000ff);
    dir.writeImage("data/images/order-bg.png", 30, 30, 0x00ff00ff);
    dir.writeImage("data/images/order-back.png", 20, 20, 0x0000ffff);
    dir.writeImage("data/images/order-bar.png", 100, 8, 0xffff00ff);
    std::string written;
    // The hud names the power bar template bar before that template appears. The power bar still
    // ends up with bar's boundary and animation. The music name is written with spaces around it
    // and is stored trimmed.
    ASSERT_TRUE(read("<tilesize>32</tilesize><hud><font name=\"order-white\">font.png</font>"
                     "<powerbar>bar</powerbar></hud><menu><openingbg>order-back.png</openingbg>"
                     "<menubg>order-bg.png</menubg><openingmusic> intro.ogg </openingmusic>"
                     "<logo>order-logo.png</logo></menu><template class=\"PowerBar\"><name>bar"
                     "</name><boundary x1=\"100\" y1=\"8\"/><animation name=\"default\"><frame>"
                     "order-bar.png</frame></animation></template><level>first.xml</level>"
                     "<blocksize>64</blocksize><level>second.xml</level>",
                     written))
        << written;
    // The blocksize element comes last in the file, yet its value is the one in effect.
    EXPECT_EQ(units::blockSize(), 64);
    EXPECT_EQ(units::tileSize(), 32);
    // Levels keep file order even with templates and other elements between them.
    EXPECT_EQ(levels, (std::vector<std::string>{"first.xml", "second.xml"}));
    ASSERT_NE(templates.find("bar"), nullptr);
    EXPECT_EQ(templates.find("bar")->className(), "PowerBar");
    EXPECT_EQ(powerBar.x1(), 100.0);
    EXPECT_EQ(powerBar.animations().currentName(), "default");
    ASSERT_NE(powerBar.animations().currentImage(), nullptr);
    EXPECT_STREQ(menu.musicName(), "intro.ogg");
    ASSERT_NE(menu.logo(), nullptr);
    // The logo goes to the menu, menubg to the global menuBackground, and openingbg to the menu's
    // backdrop.
    EXPECT_EQ(imageCache.nameOf(menu.logo()), std::optional<std::string>("order-logo.png"));
    EXPECT_EQ(imageCache.nameOf(menuBackground), std::optional<std::string>("order-bg.png"));
    EXPECT_EQ(imageCache.nameOf(menu.backdrop().background()),
              std::optional<std::string>("order-back.png"));

    uint32_t width = 0;
    uint32_t height = 0;
    CaptureStderr();
    // The font is registered under its name attribute, not its file name; an empty capture shows
    // glyphSize found it.
    glyphSize("order-white", width, height);
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(width, 12u);
}

// One template using every kind of child, with new lines and spaces between elements, read back
// field by field.
TEST_F(GameConfigTest, TemplatesTakeEveryItem)
{
    dir.writeImage("data/images/items-a.png", 8, 8, 0xff0000ff);
    dir.writeImage("data/images/items-b.png", 8, 8, 0x00ff00ff);
    std::string written;
    ASSERT_TRUE(read(sizes +
                         "<template class=\"RuneObject\"><name>spark</name><boundary x1=\"5\"/>"
                         "<property>rune</property></template>"
                         "<template class=\"Player\">\n <name> hero </name>\n"
                         " <boundary x0=\"1.5\" y1=\"30\"/>\n"
                         " <property>solid</property><property>player</property>\n"
                         " <sound action=\"jump\">jump.wav</sound>\n"
                         " <animation name=\"default\"><frame>items-a.png</frame>"
                         "<frame repeat=\"3\">items-b.png</frame></animation>\n"
                         " <magic><rune>spark</rune></magic><magic><rune>spark</rune></magic>\n"
                         "</template>",
                     written));
    // The name was written as " hero " and is found as "hero", so name text is trimmed.
    const BaseObject* hero = templates.find("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->className(), "Player");
    EXPECT_EQ(hero->name(), "hero");
    EXPECT_EQ(hero->x0(), 1.5);
    // Boundary attributes left out read as 0, so only x0 and y1 differ from zero here.
    EXPECT_EQ(hero->y0(), 0.0);
    EXPECT_EQ(hero->x1(), 0.0);
    EXPECT_EQ(hero->y1(), 30.0);
    EXPECT_EQ(hero->properties(), (PropertyList{"solid", "player"}));
    EXPECT_EQ(hero->sounds().files().at("jump"), "jump.wav");
    std::vector<AnimationFrame> frames = hero->animations().framesOf("default");
    ASSERT_EQ(frames.size(), 2u);
    // A frame without a repeat attribute counts once; the second frame's repeat="3" is kept.
    EXPECT_EQ(frames[0].repeat, 1);
    EXPECT_EQ(frames[1].repeat, 3);
    auto* player = dynamic_cast<const PlayerObject*>(hero);
    ASSERT_NE(player, nullptr);
    // Two separate magic elements each add their rune, so the player owns two copies of spark.
    ASSERT_EQ(player->magic().ownedRunes().size(), 2u);
    // The rune copy carries x1 = 5 from the spark template's boundary.
    EXPECT_EQ(player->magic().ownedRunes()[0]->x1(), 5.0);
    // Only this line is looked for, since the sound load may print more lines that depend on the
    // machine.
    EXPECT_NE(written.find("Adding sound jump\n"), std::string::npos);
}

// The later template of a name is the one kept; runes given out earlier are
// copies and outlive the template they were copied from.
TEST_F(GameConfigTest, LaterTemplateOfTheSameNameReplacesTheEarlier)
{
    std::string written;
    ASSERT_TRUE(read(sizes +
                         "<template class=\"RuneObject\"><name>spark</name><boundary x1=\"5\"/>"
                         "</template>"
                         "<template class=\"Player\"><name>hero</name><boundary/><magic><rune>"
                         "spark</rune></magic></template>"
                         "<template class=\"ManaJar\"><name>spark</name><boundary x1=\"9\"/>"
                         "</template>",
                     written));
    // Three templates but two names: the store holds one entry per name.
    EXPECT_EQ(templates.size(), 2u);
    EXPECT_EQ(templates.find("spark")->className(), "ManaJar");
    EXPECT_EQ(templates.find("spark")->x1(), 9.0);
    auto* hero = dynamic_cast<PlayerObject*>(templates.find("hero"));
    ASSERT_NE(hero, nullptr);
    ASSERT_EQ(hero->magic().ownedRunes().size(), 1u);
    EXPECT_EQ(hero->magic().ownedRunes()[0]->name(), "spark");
    // The rune keeps x1 = 5 from the RuneObject template, not 9 from the ManaJar that replaced it.
    EXPECT_EQ(hero->magic().ownedRunes()[0]->x1(), 5.0);
}

// A failing template stops the read without removing what earlier elements stored.
TEST_F(GameConfigTest, WhatWasReadBeforeAFailureStays)
{
    std::string written;
    EXPECT_FALSE(read(sizes +
                          "<level>one.xml</level><template class=\"ManaJar\"><name>jar</name>"
                          "<boundary/></template><template class=\"Player\"><name>hero</name>"
                          "</template>",
                      written));
    // The read stops at the first problem, so only the missing boundary is reported.
    EXPECT_EQ(written, "No boundary specified in template\n");
    EXPECT_EQ(levels, std::vector<std::string>{"one.xml"});
    EXPECT_NE(templates.find("jar"), nullptr);
    // hero is stored even though its own template failed, as it was added before its boundary was
    // checked.
    EXPECT_NE(templates.find("hero"), nullptr);
}

}  // namespace
