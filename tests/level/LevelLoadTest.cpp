/*
 * Tests reading a level from a file. Each failure and warning is checked for its exact
 * error-stream text and result. Further tests cover refusing grid sizes that overflow or pass the
 * cell limit, how layout text fills the grid, and that loading from text in memory gives the same
 * results as the file. Others cover level templates hiding global ones, runes, routes, spawning,
 * and where diagnostic lines land among other output. Each test writes levels under data/levels in
 * its own scratch directory and loads them by file name, with load() capturing the error stream.
 * SharedOutputFile sends both standard streams to one file, so the last test can check the order
 * of every line.
 */
#include "level/Level.h"
#include "level/LevelTestSupport.h"
#include "objects/FollowEnemyGroundObject.h"
#include "objects/ManaJar.h"
#include "objects/MovingObject.h"
#include "objects/PlayerObject.h"
#include "level/PowerBar.h"
#include "objects/RuneObject.h"
#include "objects/TemplateStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace leveltest;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// A Player class with a boundary but no animations, so each object placed from it writes the
// placed lines.
const std::string heroTemplate =
    "<template class=\"Player\"><name>hero</name><boundary x1=\"10\" y1=\"20\"/></template>";
// Names the hero template; with heroTemplate, this gives most test levels their player.
const std::string heroObject = "<levelobject type=\"hero\" x=\"5\" y=\"6\"/>";
const std::string layoutAndMusic = "<layout>ab\ncd</layout><music>m.ogg</music>";
// What a level with that layout and music and no background writes first.
const std::string head =
    "level size: 5, told 0\n2, 2\nWarning: Background image not specified\nMusic loaded: m.ogg\n";
// Placing an object from a template without animations.
const std::string placed = "Copying sounds...\nWarning: animation default not found\n";

// Each test gets a fresh scratch directory; the cell size is set to 32 before any level is read.
class LevelLoadTest : public testing::Test {
protected:
    void SetUp() override
    {
        ensureVideo();
        setCellSizes(32, 32);
    }

    // Wraps the body in a level element. Cases that need another root or broken XML write the file
    // directly instead.
    void writeLevel(const std::string& name, const std::string& body)
    {
        dir.write("data/levels/" + name, "<level>" + body + "</level>");
    }

    // Loads the file and hands back what it wrote to the error stream.
    std::string load(Level& level, const std::string& name, bool& loaded,
                     const TemplateMap* globals = nullptr)
    {
        // Starts the capture just before the load and ends it just after, so only the load's own
        // lines are returned.
        CaptureStderr();
        loaded = level.load(name, globals);
        return GetCapturedStderr();
    }

    ScratchDir dir;
};

// A global template of a class that exists only in game.xml.
void addManaBarTemplate(TemplateStore& globals)
{
    // Registered under the name bar, which level objects and spawn use to look it up.
    auto bar = std::make_unique<PowerBar>();
    bar->setClassName("PowerBar");
    bar->setName("bar");
    globals.put("bar", std::move(bar));
}

// One row of the message table. The expected text is compared with the whole captured stream, so
// every line and its order count.
struct LoadCase {
    const char* what;
    std::string file;  // the level element's content; "" writes no file
    std::string expected;
    bool loads;
};

// The first line gives the length of the layout text: ab, newline, cd is 5. The next line gives
// height then width, as the white-space height case shows: height read as 0 and width 3 print as
// 0, 3. That case still gets past the size and fails only for want of a player, while an empty
// height element fails at once.
TEST_F(LevelLoadTest, EveryFailureAndWarningHasItsMessage)
{
    // A file text that starts with ! is the whole file without the level wrapper. An empty text
    // writes no file. Expected strings are compared byte for byte, so each keeps the game's exact
    // wording.
    const LoadCase cases[] = {
        {"missing file", "", "Level file not parsed successfully.\n", false},
        {"other root", "!<game/>", "Sorry, this is not a valid level file\n", false},
        {"malformed", "!<level><layout>", "Level file not parsed successfully.\n", false},
        {"no layout", heroTemplate, "Level layout not specified\n", false},
        {"empty layout", "<layout/>", "No level layout specified\n", false},
        {"one line, no width", "<layout>abcdef</layout><height>2</height>",
         "level size: 6, told 0\nLevel width not specified\n", false},
        {"width without text", "<layout>abcdef</layout><width/><height>2</height>",
         "level size: 6, told 0\nNo level width specified\n", false},
        {"one line, no height", "<layout>abcdef</layout><width>3</width>",
         "level size: 6, told 0\nLevel height not specified\n", false},
        {"height of white space only",
         "<layout>abcdef</layout><width>3</width><height> </height>",
         "level size: 6, told 0\n0, 3\n"
         "Warning: Background image not specified\nWarning: Music not specified\n"
         "Music loaded: \nError: no player object in level\n",
         false},
        {"height element empty", "<layout>abcdef</layout><width>3</width><height/>",
         "level size: 6, told 0\nNo level hieght specified\n", false},
        {"no background", layoutAndMusic + heroTemplate + heroObject, head + placed, true},
        {"empty background", "<layout>ab\ncd</layout><background/>",
         "level size: 5, told 0\n2, 2\nWarning: background image not specified\n", false},
        {"no music", "<layout>ab\ncd</layout>" + heroTemplate + heroObject,
         "level size: 5, told 0\n2, 2\nWarning: Background image not specified\n"
         "Warning: Music not specified\nMusic loaded: \n" + placed,
         true},
        {"music without text", "<layout>ab\ncd</layout><music/>" + heroTemplate + heroObject,
         "level size: 5, told 0\n2, 2\nWarning: Background image not specified\n"
         "Warning: Music not specified\nMusic loaded: \n" + placed,
         true},
        {"class outside the level column",
         layoutAndMusic + "<template class=\"HUDObject\"><name>h</name></template>",
         head + "None valid class specified for object: HUDObject\n", false},
        {"unknown class", layoutAndMusic + "<template class=\"Dragon\"/>",
         head + "None valid class specified for object: Dragon\n", false},
        {"template without children", layoutAndMusic + "<template class=\"Player\"/>",
         head + "No name for template specified\n", false},
        {"template without name",
         layoutAndMusic + "<template class=\"Player\"><boundary/></template>",
         head + "No name for template specified\n", false},
        {"name without text",
         layoutAndMusic + "<template class=\"Player\"><name/><boundary/></template>",
         head + "No name for template specified\n", false},
        {"no boundary", layoutAndMusic + "<template class=\"Player\"><name>p</name></template>",
         head + "No boundary template specified\n", false},
        {"empty property",
         layoutAndMusic +
             "<template class=\"Player\"><name>hero</name><boundary/><property/>"
             "<property>solid</property></template>" +
             heroObject,
         head + "Warning: <property> tag empty\n" + placed, true},
        {"sound without action or file",
         layoutAndMusic +
             "<template class=\"Player\"><name>hero</name><boundary/><sound>a.wav</sound>"
             "<sound action=\"jump\"/></template>" +
             heroObject,
         head +
             "Warning: no name for sound specified in <sound> tag\n"
             "Warning: no sound file specified in <sound> tag\n" +
             placed,
         true},
        {"frame without image",
         layoutAndMusic +
             "<template class=\"Player\"><name>hero</name><boundary/>"
             "<animation name=\"walk\"><frame repeat=\"2\"/></animation></template>" +
             heroObject,
         head + "Warning: no image specified in <frame> tag\n" + placed, true},
        {"rune naming no template",
         layoutAndMusic +
             "<template class=\"Player\"><name>hero</name><boundary/>"
             "<magic><rune>spark</rune><rune/></magic></template>" +
             heroObject,
         head + "Rune 'spark' not defined\n" + placed, true},
        {"block key without text",
         layoutAndMusic + heroTemplate +
             "<template class=\"BlockObject\"><name>wall</name><boundary/><blockkey/>"
             "</template>" +
             heroObject,
         head + "Warning: no key for block specified\n" + placed, true},
        {"block key that is not ASCII",
         layoutAndMusic + heroTemplate +
             "<template class=\"BlockObject\"><name>wall</name><boundary/>"
             "<blockkey>\xc3\xa9</blockkey></template>" +
             heroObject,
         head + "Warning: block key '\xc3\xa9' is not an ASCII character\n" + placed, true},
        {"object without type", layoutAndMusic + heroTemplate + "<levelobject x=\"1\"/>",
         head + "Error: No type specified in object\n", false},
        {"object of no template", layoutAndMusic + heroTemplate + "<levelobject type=\"ghost\"/>",
         head + "Object type ghost doesn't not exist\n", false},
        {"no player",
         layoutAndMusic +
             "<template class=\"ManaJar\"><name>jar</name><boundary/></template>"
             "<levelobject type=\"jar\"/>",
         head + placed + "Error: no player object in level\n", false},
        {"object class that cannot be placed",
         layoutAndMusic + heroTemplate +
             "<template class=\"BulletObject\"><name>shot</name><boundary/></template>"
             "<levelobject type=\"shot\"/>" +
             heroObject,
         head + "Warning: object type shot cannot be placed in a level\n" + placed, true},
    };
    for (const LoadCase& c : cases) {
        // For the missing-file case nothing is written, and the load reads absent.xml, which no
        // case creates.
        if (!c.file.empty()) {
            if (c.file[0] == '!')
                dir.write("data/levels/case.xml", c.file.substr(1));
            else
                writeLevel("case.xml", c.file);
        }
        // A new Level for each case, so templates and objects of an earlier case play no part.
        Level level;
        bool loaded = false;
        std::string written = load(level, c.file.empty() ? "absent.xml" : "case.xml", loaded);
        EXPECT_EQ(written, c.expected) << c.what;
        EXPECT_EQ(loaded, c.loads) << c.what;
    }
}

struct SizeCase {
    std::string sizes;
    std::string expected;
};

// Sizes that would overflow or exhaust memory are refused before any grid is made.
TEST_F(LevelLoadTest, ImpossibleGridSizesAreRefused)
{
    // The limit lies between 4,000,000 cells, since 2000 by 2000 loads in the next test, and
    // 4,000,001. The side 65536 by 65537 gives 4,295,032,832 cells, past 32 bits, and is still
    // reported as too large. 99999999999 is read as 2147483647, the largest 32-bit signed value. A
    // negative side is invalid rather than too large.
    const SizeCase cases[] = {
        {"<width>-3</width><height>2</height>", "Level size -3 x 2 is invalid\n"},
        {"<width>3</width><height>-2</height>", "Level size 3 x -2 is invalid\n"},
        {"<width>4000001</width><height>1</height>", "Level size 4000001 x 1 is too large\n"},
        {"<width>2000</width><height>2001</height>", "Level size 2000 x 2001 is too large\n"},
        {"<width>65536</width><height>65537</height>", "Level size 65536 x 65537 is too large\n"},
        {"<width>99999999999</width><height>99999999999</height>",
         "Level size 2147483647 x 2147483647 is too large\n"},
    };
    for (const SizeCase& c : cases) {
        // A one-line layout, so the width and height elements decide the grid size.
        writeLevel("size.xml", "<layout>ab</layout>" + c.sizes + heroTemplate + heroObject);
        Level level;
        bool loaded = true;
        std::string written = load(level, "size.xml", loaded);
        EXPECT_FALSE(loaded) << c.sizes;
        EXPECT_EQ(written, "level size: 2, told 0\n" + c.expected) << c.sizes;
        // A refused size must leave the cell vector empty.
        EXPECT_TRUE(level.tiles().cells().empty()) << c.sizes;
    }
}

TEST_F(LevelLoadTest, LargestAllowedGridLoads)
{
    writeLevel("big.xml", "<layout>ab</layout><width>2000</width><height>2000</height>" +
                              heroTemplate + heroObject);
    Level level;
    bool loaded = false;
    load(level, "big.xml", loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(level.width(), 2000);
    EXPECT_EQ(level.height(), 2000);
    // Cells past the two layout characters read as 0, and the far corner at column 1999, row 1999
    // exists.
    EXPECT_EQ(level.tiles().cellAt(1999, 1999), std::optional<unsigned char>(0));
}

// The limit is on cells: a grid with no cells loads whatever its other side.
TEST_F(LevelLoadTest, GridsWithoutCellsLoadWhateverTheirOtherSide)
{
    struct EmptyCase {
        std::string sizes;
        int32_t width;
        int32_t height;
    };
    // A zero side means zero cells, so even 2147483647 rows load. cellAt then finds no cell, not
    // even at 0,0.
    const EmptyCase cases[] = {
        {"<width>0</width><height>5000000</height>", 0, 5000000},
        {"<width>5000000</width><height>0</height>", 5000000, 0},
        {"<width>0</width><height>99999999999</height>", 0, 2147483647},
    };
    for (const EmptyCase& c : cases) {
        writeLevel("empty.xml", "<layout>ab</layout>" + c.sizes + heroTemplate + heroObject);
        Level level;
        bool loaded = false;
        load(level, "empty.xml", loaded);
        ASSERT_TRUE(loaded) << c.sizes;
        EXPECT_EQ(level.width(), c.width) << c.sizes;
        EXPECT_EQ(level.height(), c.height) << c.sizes;
        EXPECT_EQ(level.tiles().cellAt(0, 0), std::nullopt) << c.sizes;
    }
}

struct LayoutCase {
    std::string elements;
    int32_t width;
    int32_t height;
    std::vector<std::string> rows;  // "0" stands for byte 0
    std::string stored;             // the cells the text gave
};

// Reads one row through cellAt, column by column. Both a missing cell and a byte 0 become the
// character 0, so the two cannot be told apart in the result.
std::string rowOf(const Level& level, int32_t row)
{
    std::string text;
    for (int32_t column = 0; column < level.width(); ++column) {
        std::optional<unsigned char> cell = level.tiles().cellAt(column, row);
        text += cell && *cell != 0 ? static_cast<char>(*cell) : '0';
    }
    return text;
}

TEST_F(LevelLoadTest, LayoutTextBecomesTheGrid)
{
    // With several lines, the width is the first line's length and the height is the line count.
    // The newlines are dropped and the rest is stored in one run, which rows take in width-sized
    // pieces. Example: ab, an empty line, cd gives width 2, height 3 and stored abcd, so the last
    // row has no cells and reads 00.
    const LayoutCase cases[] = {
        // Several lines: the width and height elements are ignored.
        {"<layout>ab\ncd\nef</layout><width>7</width><height>9</height>", 2, 3,
         {"ab", "cd", "ef"}, "abcdef"},
        {"<layout>abcdef</layout><width>3</width><height>2</height>", 3, 2, {"abc", "def"},
         "abcdef"},
        {"<layout>ab\n\ncd</layout>", 2, 3, {"ab", "cd", "00"}, "abcd"},
        {"<layout>abc\nde</layout>", 3, 2, {"abc", "de0"}, "abcde"},
        // Ragged rows shift every later cell.
        {"<layout>ab\ncde\nf</layout>", 2, 3, {"ab", "cd", "ef"}, "abcdef"},
        // Spaces inside the text are cells; the text is trimmed at its ends.
        {"<layout>\n  a b\n c  \n</layout>", 3, 2, {"a b", " c0"}, "a b c"},
        // Cells beyond width x height are kept but never addressed.
        {"<layout>abcdefgh</layout><width>3</width><height>2</height>", 3, 2, {"abc", "def"},
         "abcdefgh"},
        {"<layout>ab</layout><width>0</width><height>4</height>", 0, 4, {"", "", "", ""}, "ab"},
        {"<layout>  </layout><width>2</width><height>1</height>", 2, 1, {"00"}, ""},
    };
    for (const LayoutCase& c : cases) {
        writeLevel("layout.xml", c.elements + heroTemplate + heroObject);
        Level level;
        bool loaded = false;
        load(level, "layout.xml", loaded);
        ASSERT_TRUE(loaded) << c.elements;
        EXPECT_EQ(level.width(), c.width) << c.elements;
        EXPECT_EQ(level.height(), c.height) << c.elements;
        EXPECT_EQ(level.tiles().width(), c.width) << c.elements;
        EXPECT_EQ(level.tiles().height(), c.height) << c.elements;
        std::vector<std::string> rows;
        for (int32_t row = 0; row < level.height(); ++row)
            rows.push_back(rowOf(level, row));
        EXPECT_EQ(rows, c.rows) << c.elements;
        // Only the stretch of cells the text gave is compared; whatever follows it in the vector
        // is not checked.
        const std::vector<unsigned char>& cells = level.tiles().cells();
        EXPECT_EQ(std::string(cells.begin(), cells.begin() + c.stored.size()), c.stored)
            << c.elements;
    }
}

TEST_F(LevelLoadTest, SuccessfulLoadWritesItsInformationInOrder)
{
    // A block template with a layer and a sound whose file is missing; the failed sound only
    // warns, and the load still succeeds.
    writeLevel("info.xml",
               "<layout>##\n..</layout><music>tune.ogg</music>"
               "<template class=\"BlockObject\"><name>wall</name><boundary/>"
               "<blockkey>#</blockkey><layer>1</layer><sound action=\"hit\">nope.wav</sound>"
               "</template>" +
                   heroTemplate + heroObject);
    Level level;
    bool loaded = false;
    std::string written = load(level, "info.xml", loaded);
    EXPECT_TRUE(loaded);
    // The sound lines come before the LAYER line even though the layer element comes first in the
    // file. The missing default animation of the wall follows, then the hero's placement.
    EXPECT_EQ(written,
              "level size: 5, told 0\n2, 2\nWarning: Background image not specified\n"
              "Music loaded: tune.ogg\n"
              "Adding sound hit\nCouldn't load ./data/sounds/nope.wav\nFailed to load sound nope.wav\n"
              "LAYER: 1\nWarning: animation default not found\n" +
                  placed);
    // The block key # maps to the wall prototype, which keeps layer 1.
    ASSERT_NE(level.tiles().prototypeFor('#'), nullptr);
    EXPECT_EQ(level.tiles().prototypeFor('#')->layer(), 1);
    EXPECT_STREQ(level.musicName(), "tune.ogg");
}

TEST_F(LevelLoadTest, ALevelTextInMemoryLoadsAsTheSameFileDoes)
{
    // The cases cover a wrong root, malformed XML, empty text, a missing layout, an empty height
    // and an unknown object type. The last is a full level with an XML declaration and two player
    // objects.
    const std::string cases[] = {
        "<game/>",
        "<level><layout>",
        "",
        "<level>" + heroTemplate + "</level>",
        "<level><layout>abcdef</layout><width>3</width><height/></level>",
        "<level>" + layoutAndMusic + "<levelobject type=\"ghost\"/></level>",
        "<?xml version=\"1.0\"?>\n<level><layout>#.\n.#\n..</layout><music>m.ogg</music>"
        "<template class=\"BlockObject\"><name>wall</name><boundary/><blockkey>#</blockkey>"
        "<layer>1</layer></template>" +
            heroTemplate + heroObject + heroObject + "</level>\n",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        dir.write("data/levels/same.xml", text);
        Level fromFile;
        bool fileLoaded = false;
        std::string fileMessages = load(fromFile, "same.xml", fileLoaded);
        Level fromText;
        CaptureStderr();
        bool textLoaded = fromText.loadText(text, nullptr);
        // Loading from text must match the file load in captured text, result, cells, size, object
        // names and x positions, and whether a player exists.
        EXPECT_EQ(GetCapturedStderr(), fileMessages);
        EXPECT_EQ(textLoaded, fileLoaded);
        EXPECT_EQ(fromText.tiles().cells(), fromFile.tiles().cells());
        EXPECT_EQ(fromText.width(), fromFile.width());
        EXPECT_EQ(fromText.height(), fromFile.height());
        ASSERT_EQ(fromText.objects().size(), fromFile.objects().size());
        for (size_t i = 0; i < fromFile.objects().size(); ++i) {
            EXPECT_EQ(fromText.objects()[i]->name(), fromFile.objects()[i]->name());
            EXPECT_EQ(fromText.objects()[i]->x(), fromFile.objects()[i]->x());
        }
        EXPECT_EQ(fromText.player() != nullptr, fromFile.player() != nullptr);
    }
}

TEST_F(LevelLoadTest, NewLevelStartsEmptyWithTheCameraAt300)
{
    Level level;
    EXPECT_EQ(level.cameraX(), 300);
    EXPECT_EQ(level.cameraY(), 0);
    EXPECT_EQ(level.width(), 0);
    EXPECT_EQ(level.height(), 0);
    EXPECT_EQ(level.player(), nullptr);
    EXPECT_EQ(level.musicName(), nullptr);
    EXPECT_FALSE(level.takeRestarted());
    EXPECT_TRUE(level.objects().empty());
    EXPECT_TRUE(level.templates().empty());

    // setCamera sets both coordinates and scrollView adds to them: -40 + 10 = -30 and 12 - 20 =
    // -8.
    level.setCamera(-40, 12);
    level.scrollView(10, -20);
    EXPECT_EQ(level.cameraX(), -30);
    EXPECT_EQ(level.cameraY(), -8);
}

TEST_F(LevelLoadTest, BackgroundIsLoadedThroughTheImageCache)
{
    dir.writeImage("data/images/level-bg.png", 8, 8, 0x123456ff);
    // The background name is padded with spaces; it is trimmed before use, and the padded text is
    // written back as plain level-bg.png.
    writeLevel("bg.xml", "<layout>ab\ncd</layout><background> level-bg.png </background>" +
                             heroTemplate + heroObject);
    Level level;
    bool loaded = false;
    load(level, "bg.xml", loaded);
    EXPECT_TRUE(loaded);
    ASSERT_NE(level.tiles().background(), nullptr);
    // rfind at position 0 checks that the tile XML begins with the background element.
    EXPECT_EQ(level.tiles().toXml().rfind("<background>level-bg.png</background>", 0), 0u);
}

TEST_F(LevelLoadTest, FrameImageThatCannotBeLoadedFailsTheLoad)
{
    writeLevel("frame.xml", layoutAndMusic +
                                "<template class=\"Player\"><name>hero</name><boundary/>"
                                "<animation name=\"default\"><frame>none.png</frame></animation>"
                                "</template>" +
                                heroObject);
    // The expected failure text comes from imageFailure. The load stops right after the head
    // lines, with no placement lines.
    std::string failure = imageFailure("none.png");
    Level level;
    bool loaded = true;
    std::string written = load(level, "frame.xml", loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(written, head + failure);
}

// Element order does not matter, objects may come before their templates, and
// a file without any white space reads the same.
TEST_F(LevelLoadTest, CompactFileWithObjectsBeforeTemplates)
{
    // Both objects come before any template, the layout comes last, and no white space separates
    // the elements.
    writeLevel("compact.xml",
               "<levelobject type=\"walker\" x=\"64\" y=\"32\" vx=\"1.5\"/>" + heroObject +
                   "<music>m.ogg</music><template class=\"MovingGroundObject\"><name>walker"
                   "</name><boundary x0=\"1\" y0=\"2\" x1=\"30\" y1=\"31\"/><property>solid"
                   "</property><property>heavy</property></template>" +
                   heroTemplate + "<layout>ab\ncd</layout>");
    Level level;
    bool loaded = false;
    load(level, "compact.xml", loaded);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(level.objects().size(), 2u);
    // Objects keep their file order: the walker first, then the hero.
    const BaseObject& walker = *level.objects()[0];
    EXPECT_EQ(walker.className(), "MovingGroundObject");
    EXPECT_EQ(walker.name(), "walker");
    EXPECT_EQ(walker.x(), 64.0);
    // The y attribute gives startY and vx is read from its attribute, while vy defaults to 0. The
    // boundary and both properties come from the template, as current and as start properties.
    EXPECT_EQ(walker.startY(), 32.0);
    EXPECT_EQ(walker.vx(), 1.5);
    EXPECT_EQ(walker.vy(), 0.0);
    EXPECT_EQ(walker.x0(), 1.0);
    EXPECT_EQ(walker.y1(), 31.0);
    EXPECT_EQ(walker.properties(), (PropertyList{"solid", "heavy"}));
    EXPECT_EQ(walker.startProperties(), (PropertyList{"solid", "heavy"}));
    EXPECT_EQ(static_cast<BaseObject*>(level.player()), level.objects()[1].get());
    // Loading places the objects but activates none of them.
    EXPECT_TRUE(level.activeObjects().empty());
}

TEST_F(LevelLoadTest, LevelTemplateHidesAGlobalOneInThisLevelOnly)
{
    TemplateStore globals;
    auto global = std::make_unique<PlayerObject>();
    global->setClassName("Player");
    global->setName("hero");
    global->setBoundary(0, 0, 10, 10);
    // The global hero has x1 10; the level's own hero template sets x1 99.
    BaseObject* globalHero = &globals.put("hero", std::move(global));
    auto jar = std::make_unique<ManaJar>();
    jar->setClassName("ManaJar");
    jar->setName("jar");
    globals.put("jar", std::move(jar));

    writeLevel("hide.xml", layoutAndMusic +
                               "<template class=\"Player\"><name>hero</name>"
                               "<boundary x1=\"99\"/></template>"
                               "<levelobject type=\"jar\"/>" +
                               heroObject);
    Level level;
    bool loaded = false;
    load(level, "hide.xml", loaded, &globals.map());
    ASSERT_TRUE(loaded);
    // The level's map holds its own hero but the very same global jar object. The global hero
    // stays unchanged.
    EXPECT_NE(level.templates().at("hero"), globalHero);
    EXPECT_EQ(level.templates().at("jar"), globals.find("jar"));
    EXPECT_EQ(level.player()->x1(), 99.0);
    EXPECT_EQ(globals.find("hero"), globalHero);
    EXPECT_EQ(globalHero->x1(), 10.0);
    EXPECT_EQ(level.objects()[0]->className(), "ManaJar");
}

TEST_F(LevelLoadTest, TemplateWithoutClassIsSkippedSilently)
{
    // A template with no class attribute is dropped without a message, even the empty property tag
    // inside it that would otherwise warn. Only hero remains in the level's templates.
    writeLevel("noclass.xml", layoutAndMusic + "<template><property/><boundary/></template>" +
                                  heroTemplate + heroObject);
    Level level;
    bool loaded = false;
    std::string written = load(level, "noclass.xml", loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(written, head + placed);
    EXPECT_EQ(level.templates().size(), 1u);
}

TEST_F(LevelLoadTest, LastPlayerObjectIsThePlayer)
{
    // A second hero object at x 50 follows the first.
    writeLevel("two.xml", layoutAndMusic + heroTemplate + heroObject +
                              "<levelobject type=\"hero\" x=\"50\"/>");
    Level level;
    bool loaded = false;
    load(level, "two.xml", loaded);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(level.objects().size(), 2u);
    // The player is the last hero placed; the first stays in the object list as a PlayerObject.
    EXPECT_EQ(static_cast<BaseObject*>(level.player()), level.objects()[1].get());
    EXPECT_EQ(level.player()->x(), 50.0);
    EXPECT_NE(dynamic_cast<PlayerObject*>(level.objects()[0].get()), nullptr);
}

TEST_F(LevelLoadTest, RunesNameGlobalAndEarlierLevelTemplatesOnly)
{
    TemplateStore globals;
    auto star = std::make_unique<RuneObject>();
    star->setClassName("RuneObject");
    star->setName("star");
    star->setBoundary(0, 0, 7, 7);
    globals.put("star", std::move(star));

    // The hero names the global star, the earlier level template ember and the later one spark.
    // The walker names a rune that no template defines.
    writeLevel("runes.xml",
               layoutAndMusic +
                   "<template class=\"RuneObject\"><name>ember</name><boundary x1=\"3\"/>"
                   "</template>"
                   "<template class=\"Player\"><name>hero</name><boundary/><magic><rune>star"
                   "</rune><rune>ember</rune><rune>spark</rune></magic></template>"
                   "<template class=\"RuneObject\"><name>spark</name><boundary/></template>"
                   "<template class=\"MovingGroundObject\"><name>walker</name><boundary/>"
                   "<magic><rune>nothing</rune></magic></template>" +
                   heroObject);
    Level level;
    bool loaded = false;
    std::string written = load(level, "runes.xml", loaded, &globals.map());
    ASSERT_TRUE(loaded);
    // Only spark is reported, since runes are looked up among templates read so far.
    EXPECT_NE(written.find("Rune 'spark' not defined\n"), std::string::npos);
    EXPECT_EQ(written.find("Rune 'nothing'"), std::string::npos);  // no store, no reading
    auto* hero = dynamic_cast<PlayerObject*>(level.templates().at("hero"));
    ASSERT_NE(hero, nullptr);
    // Two runes are kept, in order. Their x1 values, 7 and 3, show they are the global star and
    // the level's ember.
    ASSERT_EQ(hero->magic().ownedRunes().size(), 2u);
    EXPECT_EQ(hero->magic().ownedRunes()[0]->x1(), 7.0);
    EXPECT_EQ(hero->magic().ownedRunes()[1]->x1(), 3.0);
}

TEST_F(LevelLoadTest, RoutesAreReadForMovingClassesOnlyAndThrowersAimAtThePlayer)
{
    // Two points: speed 2.5, direction 90 and 40 ticks, then one with ticks only.
    const std::string route =
        "<route><point speed=\"2.5\" direction=\"90\" ticks=\"40\"/><point ticks=\"7\"/>"
        "</route>";
    // Object order is enemy, thrower, jar, hero, then an enemy with an empty route. Of these, only
    // the first enemy's route gets points.
    writeLevel("route.xml",
               layoutAndMusic + heroTemplate +
                   "<template class=\"EnemyGroundObject\"><name>enemy</name><boundary/></template>"
                   "<template class=\"ThrowerObject\"><name>thrower</name><boundary/></template>"
                   "<template class=\"ManaJar\"><name>jar</name><boundary/></template>"
                   "<levelobject type=\"enemy\">" +
                   route + "</levelobject><levelobject type=\"thrower\">" + route +
                   "</levelobject><levelobject type=\"jar\">" + route + "</levelobject>" +
                   heroObject + "<levelobject type=\"enemy\"><route/></levelobject>");
    Level level;
    bool loaded = false;
    std::string messages = load(level, "route.xml", loaded);
    ASSERT_TRUE(loaded);
    // One line per route point, written before the object is placed.
    EXPECT_EQ(messages, head + "Added route coord\nAdded route coord\n" + placed + placed +
                            placed + placed + placed);
    ASSERT_EQ(level.objects().size(), 5u);
    auto* enemy = dynamic_cast<MovingObject*>(level.objects()[0].get());
    ASSERT_NE(enemy, nullptr);
    ASSERT_EQ(enemy->route().size(), 2u);
    EXPECT_DOUBLE_EQ(enemy->route()[0].speed, 2.5);
    // The direction 90 is read in degrees and stored in radians: half of pi.
    EXPECT_NEAR(enemy->route()[0].direction, 1.5707963267948966, 1e-12);
    EXPECT_EQ(enemy->route()[0].ticks, 40);
    // A missing speed reads as 0.
    EXPECT_EQ(enemy->route()[1].speed, 0.0);
    EXPECT_EQ(enemy->route()[1].ticks, 7);

    auto* thrower = dynamic_cast<FollowEnemyGroundObject*>(level.objects()[1].get());
    ASSERT_NE(thrower, nullptr);
    EXPECT_TRUE(thrower->route().empty());
    // The thrower aims at the player, although the hero is placed after it in the file.
    EXPECT_EQ(thrower->target(), static_cast<BaseObject*>(level.player()));
    EXPECT_TRUE(dynamic_cast<MovingObject*>(level.objects()[2].get())->route().empty());
    EXPECT_TRUE(dynamic_cast<MovingObject*>(level.objects()[4].get())->route().empty());
}

TEST_F(LevelLoadTest, ObjectsThatCannotStandInALevelAreSkipped)
{
    TemplateStore globals;
    addManaBarTemplate(globals);
    // The global PowerBar, even with a route, and the RuneObject template are both refused with a
    // warning. Only the hero is placed.
    writeLevel("skip.xml", layoutAndMusic + heroTemplate +
                               "<template class=\"RuneObject\"><name>rune</name><boundary/>"
                               "</template><levelobject type=\"bar\"><route/></levelobject>"
                               "<levelobject type=\"rune\"/>" +
                               heroObject);
    Level level;
    bool loaded = false;
    std::string written = load(level, "skip.xml", loaded, &globals.map());
    EXPECT_TRUE(loaded);
    EXPECT_EQ(written, head +
                           "Warning: object type bar cannot be placed in a level\n"
                           "Warning: object type rune cannot be placed in a level\n" +
                           placed);
    ASSERT_EQ(level.objects().size(), 1u);
    EXPECT_EQ(static_cast<BaseObject*>(level.player()), level.objects()[0].get());
}

TEST_F(LevelLoadTest, SpawnPlacesObjectsOfKnownTemplates)
{
    TemplateStore globals;
    addManaBarTemplate(globals);
    writeLevel("spawn.xml", layoutAndMusic + heroTemplate +
                                "<template class=\"BulletObject\"><name>shot</name>"
                                "<boundary x1=\"4\"/><property>bullet</property></template>" +
                                heroObject);
    Level level;
    bool loaded = false;
    load(level, "spawn.xml", loaded, &globals.map());
    ASSERT_TRUE(loaded);
    BaseObject* player = level.player();

    CaptureStderr();
    // An unknown name, a null name and an unplaceable class all fail silently and place nothing.
    EXPECT_FALSE(level.spawn("ghost", 0, 0, 0, 0));
    EXPECT_FALSE(level.spawn(nullptr, 0, 0, 0, 0));
    EXPECT_FALSE(level.spawn("bar", 0, 0, 0, 0));
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(level.objects().size(), 1u);

    // The arguments are name, x, y, vx and vy, as startX 10 and startVy -1 below show.
    EXPECT_TRUE(level.spawn("shot", 10.0, 20.0, 3.0, -1.0));
    EXPECT_TRUE(level.spawn("hero", 40.0, 0.0, 0.0, 0.0));
    ASSERT_EQ(level.objects().size(), 3u);
    const BaseObject& shot = *level.objects()[1];
    EXPECT_EQ(shot.className(), "BulletObject");
    EXPECT_EQ(shot.x1(), 4.0);
    EXPECT_EQ(shot.startX(), 10.0);
    EXPECT_EQ(shot.startVy(), -1.0);
    EXPECT_TRUE(shot.hasProperty("bullet"));
    // Spawning from the player's template adds an object but leaves the player as it was. Spawned
    // objects are not activated.
    EXPECT_EQ(level.player(), player);
    EXPECT_TRUE(level.activeObjects().empty());
}

}  // namespace

// The standard output and error streams both sent to one file for as long as
// it lives, as a terminal or `2>&1` has them; read() gives the file's bytes
// without flushing anything, so lines still held in a buffer are missing.
class SharedOutputFile {
public:
    // Flushes first so output buffered before the switch goes to the old targets. O_APPEND sends
    // each write on either stream to the file's end, so lines stay in the order they were written.
    explicit SharedOutputFile(const std::string& path) : path_(path)
    {
        std::fflush(stdout);
        std::fflush(stderr);
        savedOut_ = dup(STDOUT_FILENO);
        savedErr_ = dup(STDERR_FILENO);
        int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
        dup2(file, STDOUT_FILENO);
        dup2(file, STDERR_FILENO);
        // The two dup2 copies keep the file open, so this descriptor can be closed.
        close(file);
    }

    // Flushes so buffered output reaches the file, then puts back the descriptors saved at
    // construction.
    ~SharedOutputFile()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(savedOut_, STDOUT_FILENO);
        dup2(savedErr_, STDERR_FILENO);
        close(savedOut_);
        close(savedErr_);
    }

    // Reads the file through its own stream on the path; the stdio buffers are left as they are.
    std::string read() const
    {
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string path_;
    // Duplicates of the streams' descriptors from before the switch, closed again by the
    // destructor.
    int savedOut_ = -1;
    int savedErr_ = -1;
};

TEST_F(LevelLoadTest, DiagnosticLinesKeepTheirBytesAndPlaceAmongOtherOutput)
{
    // Far more lines than any buffer holds, so that some go out in the middle
    // of the load and the rest at its end, on success and on the failure path.
    constexpr int movers = 150;
    constexpr int points = 40;
    std::string route = "<route>";
    for (int point = 0; point < points; ++point)
        route += "<point speed=\"1\" direction=\"0\" ticks=\"3\"/>";
    route += "</route>";
    std::string objects = heroObject;
    std::string objectLines = placed;
    // Each mover adds 40 route lines and the two placement lines, in the order the load writes
    // them: 6000 route lines in all.
    for (int mover = 0; mover < movers; ++mover) {
        objects += "<levelobject type=\"enemy\">" + route + "</levelobject>";
        for (int point = 0; point < points; ++point)
            objectLines += "Added route coord\n";
        objectLines += placed;
    }
    const std::string templates =
        layoutAndMusic + heroTemplate +
        "<template class=\"EnemyGroundObject\"><name>enemy</name><boundary/></template>";
    struct StreamCase {
        const char* what;
        std::string tail;  // after the movers
        std::string tailLines;
        bool loads;
    };
    const StreamCase cases[] = {
        {"loads", "", "", true},
        {"fails at the end", "<levelobject type=\"ghost\"/>",
         "Object type ghost doesn't not exist\n", false},
    };
    for (const StreamCase& c : cases) {
        writeLevel("many.xml", templates + objects + c.tail);
        std::string written;
        // Starts opposite to the expected result, so a load that never set it fails the check.
        bool loaded = !c.loads;
        {
            SharedOutputFile output(dir.path() + "/output.txt");
            // With stdout going to a file, C stdio buffers it fully, so each line written here is
            // flushed to settle its place.
            std::fputs("before\n", stdout);
            std::fflush(stdout);
            {
                Level level;
                loaded = level.load("many.xml", nullptr);
            }
            std::fputs("after\n", stdout);
            std::fflush(stdout);
            // Unbuffered again: the line is in the file with no flush.
            std::fputs("then an error line\n", stderr);
            // Read while still redirected and without a flush, so only bytes already in the file
            // count.
            written = output.read();
        }
        EXPECT_EQ(loaded, c.loads) << c.what;
        // The texts are long: the first difference is shown, not all of them.
        std::string expected =
            "before\n" + head + objectLines + c.tailLines + "after\nthen an error line\n";
        // Index of the first differing byte; if one text is a prefix of the other, it is the
        // shorter length.
        size_t at = static_cast<size_t>(
            std::mismatch(written.begin(), written.end(), expected.begin(), expected.end())
                .first -
            written.begin());
        EXPECT_EQ(written.size(), expected.size()) << c.what;
        // Shows 60 bytes of each text from that index instead of the whole long texts.
        EXPECT_EQ(written.substr(at, 60), expected.substr(at, 60))
            << c.what << ": first difference at byte " << at;
    }
}
