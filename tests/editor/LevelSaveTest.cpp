/*
 * Checks how LevelEditor writes a level: the exact bytes of its text, where save puts the file,
 * what a failed save reports and leaves behind, and whether a saved level opens again with the
 * same content and saves to the same bytes. Each test opens a level from data/levels in a
 * ScratchDir, calls buildMenu, then edits or saves. The templates in `globals`, "hero" and "jar",
 * are shared through SetUp. The helpers run editor and level calls with stderr captured and show
 * it only when a call fails. BundledLevelTest runs the round trip over every level that the game's
 * own game.xml lists.
 */
#include "audio/SoundSystem.h"
#include "core/GameConfigBuilder.h"
#include "editor/LevelEditor.h"
#include "level/LevelTestSupport.h"
#include "level/PowerBar.h"
#include "level/SameObjects.h"
#include "menu/GameMenu.h"
#include "objects/ManaJar.h"
#include "objects/PlayerObject.h"
#include "resources/SafeFile.h"
#include "text/Fonts.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace leveltest;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Level and editor messages are not what these tests look at.
bool quietly(const std::function<bool()>& step)
{
    // Stderr is captured around the step and shown only when the step returns false, so messages
    // from a successful step are dropped.
    CaptureStderr();
    bool result = step();
    std::string written = GetCapturedStderr();
    if (!result)
        ADD_FAILURE() << written;
    return result;
}

// The file name is set first because open takes no name; the name is looked up below data/levels,
// where the tests write their levels.
bool openEditor(LevelEditor& editor, const std::string& name, const TemplateMap& globals)
{
    editor.setFileName(name);
    return quietly([&] { return editor.open(&globals); });
}

// Level::load gets the name and the templates directly, unlike the editor.
bool loadLevel(Level& level, const std::string& name, const TemplateMap& globals)
{
    return quietly([&] { return level.load(name, &globals); });
}

class LevelSaveTest : public testing::Test {
protected:
    // This runs once for the whole suite. Audio is opened only when Mix_QuerySpec reports it is
    // not open yet, so an earlier opening in the same process is kept.
    static void SetUpTestSuite()
    {
        ensureVideo();
        if (!Mix_QuerySpec(nullptr, nullptr, nullptr))
            SoundSystem::openAudio(22050, 0x8010, 1, 1024);
    }

    // Each test gets 32-unit cells, the two global templates, and the background picture that
    // piecesLevel names.
    void SetUp() override
    {
        setCellSizes(32, 32);
        addGlobal(std::make_unique<PlayerObject>(), "Player", "hero");
        addGlobal(std::make_unique<ManaJar>(), "ManaJar", "jar");
        dir.writeImage("data/images/sky.png", 64, 64, 0x8080ffff);
    }

    // Every global gets the same boundary and is stored under its own name, which is also its
    // template name.
    void addGlobal(std::unique_ptr<BaseObject> object, const char* className, const char* name)
    {
        object->setClassName(className);
        object->setName(name);
        object->setBoundary(0, 0, 10, 20);
        globals.put(name, std::move(object));
    }

    // Lists only the names directly inside `relative` under the scratch directory. The failed-save
    // test uses it to show that no extra file was left behind.
    std::set<std::string> entries(const std::string& relative)
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(fs::path(dir.path()) / relative))
            names.insert(entry.path().filename().string());
        return names;
    }

    ScratchDir dir;
    TemplateStore globals;
};

// A level two cells wide and three high with a music name holding an entity and a template named
// like the global "jar".
const std::string piecesLevel =
    "<level><background>sky.png</background><music>theme &amp; more.ogg</music>"
    "<layout>#.\n.#\n..</layout>"
    "<template class=\"BlockObject\"><name>earth</name><boundary x1=\"32\" y1=\"32\"/>"
    "<blockkey>#</blockkey></template>"
    // Named like a global template: it replaces the global one in this level
    // and is saved with the level.
    "<template class=\"ManaJar\"><name>jar</name><boundary x1=\"99\" y1=\"99\"/></template>"
    "<levelobject type=\"jar\" x=\"100\" y=\"10\"/>"
    "<levelobject type=\"hero\" x=\"40\" y=\"50\" vx=\"0.5\"/>"
    "</level>";

TEST_F(LevelSaveTest, SaveWritesTheLevelPieceByPiece)
{
    dir.write("data/levels/pieces.xml", piecesLevel);
    LevelEditor editor;
    ASSERT_TRUE(openEditor(editor, "pieces.xml", globals.map()));
    editor.buildMenu(0.25);
    // A new object goes to the end of the list.
    editor.spawn("earth", 64, 0, 0, 0);

    // Every byte as the file holds it: the tags, the numbers' format and the
    // line breaks are what other tools and older levels expect.
    const std::string expected =
        "<?xml version=\"1.0\"?>\n"
        "<level>\n"
        "<name>\n</name>\n<name>\n</name>\n"
        "<width>\n2</width>\n"
        "<height>\n3</height>\n"
        "<blocksize>\n32</blocksize>\n"
        "<tilesize>\n32</tilesize>\n"
        "<music>\ntheme &amp; more.ogg</music>\n"
        "<background>sky.png</background><layout>#.\n.#\n..\n</layout>"
        "<template class = \"BlockObject\">\n"
        "<name>earth</name>\n"
        "<layer>0</layer>\n"
        "<boundary x0 = \"0.000000\" x1 = \"32.000000\" y0 = \"0.000000\" y1 = \"32.000000\"/>\n"
        "<blockkey>#</blockkey>\n"
        "</template>\n"
        // The level's own jar; the global templates stay in game.xml.
        "<template class = \"ManaJar\">\n"
        "<name>jar</name>\n"
        "<boundary x0 = \"0.000000\" x1 = \"99.000000\" y0 = \"0.000000\" y1 = \"99.000000\"/>\n"
        "</template>\n"
        "<levelobject type = \"jar\" vx = \"0.000000\" vy = \"0.000000\" x = \"100.000000\" "
        "y = \"10.000000\">\n"
        "<route>\n"
        "</route>\n"
        "</levelobject>\n"
        "<levelobject type = \"hero\" vx = \"0.500000\" vy = \"0.000000\" x = \"40.000000\" "
        "y = \"50.000000\"/>\n"
        // The new object, last.
        "<levelobject type = \"earth\" vx = \"0.000000\" vy = \"0.000000\" x = \"64.000000\" "
        "y = \"0.000000\"/>\n"
        "</level>\n";
    // The editor's template map mixes both kinds: the level's "jar" is its own object, while
    // "hero" is the very pointer held by the global store.
    ASSERT_NE(editor.templates().at("jar"), globals.find("jar"));
    EXPECT_EQ(editor.templates().at("hero"), globals.find("hero"));
    EXPECT_EQ(editor.levelText(), expected);

    // Written to the name from the command line in the working directory; the
    // file that was opened below the data directory stays as it was.
    CaptureStderr();
    EXPECT_TRUE(editor.save());
    EXPECT_TRUE(editor.save("elsewhere.xml"));
    // A successful save prints nothing, so any message here would fail the test.
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(dir.read("pieces.xml"), expected);
    EXPECT_EQ(dir.read("elsewhere.xml"), expected);
    EXPECT_EQ(dir.read("data/levels/pieces.xml"), piecesLevel);
}

TEST_F(LevelSaveTest, TheEditorsWorkLoadsBack)
{
    dir.write("data/levels/pieces.xml", piecesLevel);
    LevelEditor editor;
    ASSERT_TRUE(openEditor(editor, "pieces.xml", globals.map()));
    editor.buildMenu(0.25);
    // Column 1 of row 2 gets a block and the block at column 0 of row 0 is erased.
    editor.tiles().setCell(1, 2, '#');
    editor.tiles().setCell(0, 0, '.');
    // Two objects in one cell.
    editor.spawn("hero", 32, 64, 0, 0);
    editor.spawn("hero", 32, 64, 0, 0);
    ASSERT_TRUE(quietly([&] { return editor.save("data/levels/saved.xml"); }));

    Level saved;
    ASSERT_TRUE(loadLevel(saved, "saved.xml", globals.map()));
    // The cells are read row by row, "#." ".#" "..". After the two edits they read ".." ".#" ".#",
    // which gives this vector.
    EXPECT_EQ(saved.tiles().cells(), (std::vector<unsigned char>{'.', '.', '.', '#', '.', '#'}));
    // The four objects are jar and hero from the file, then the two heroes spawned at (32, 64),
    // which come last, at indices 2 and 3.
    ASSERT_EQ(saved.objects().size(), 4u);
    for (size_t i : {2u, 3u}) {
        EXPECT_EQ(saved.objects()[i]->name(), "hero");
        EXPECT_EQ(saved.objects()[i]->startX(), 32.0);
        EXPECT_EQ(saved.objects()[i]->startY(), 64.0);
    }
    // The last player object is the player.
    EXPECT_EQ(static_cast<BaseObject*>(saved.player()), saved.objects()[3].get());
    // The level's own "jar" came back, not the global one of that name.
    ASSERT_NE(saved.templates().at("jar"), globals.find("jar"));
    // The level template's boundary of 99 came back, which shows that its own "jar" was written
    // and read.
    EXPECT_EQ(saved.templates().at("jar")->x1(), 99.0);
    EXPECT_EQ(saved.templates().at("hero"), globals.find("hero"));
    // The "&amp;" written in the file is read back as a plain "&".
    EXPECT_EQ(saved.musicName(), std::string("theme & more.ogg"));
}

TEST_F(LevelSaveTest, AFailedSaveSaysSoAndLeavesTheOldFile)
{
    dir.write("data/levels/pieces.xml", piecesLevel);
    LevelEditor editor;
    ASSERT_TRUE(openEditor(editor, "pieces.xml", globals.map()));
    editor.buildMenu(0.25);
    // The target that save() overwrites already has content, which both failures below must leave
    // untouched.
    dir.write("pieces.xml", "yesterday's work");

    // The disk is full half-way through the level.
    struct FullDisk : FileCalls {
        ssize_t write(int descriptor, const char* data, size_t size) override
        {
            // The first two writes succeed but take at most 64 bytes each, so the save is still
            // unfinished when the third write fails with ENOSPC.
            if (writes_++ >= 2) {
                errno = ENOSPC;
                return -1;
            }
            return FileCalls::write(descriptor, data, std::min<size_t>(size, 64));
        }
        int writes_ = 0;
    } fullDisk;
    editor.setFileCalls(&fullDisk);
    CaptureStderr();
    EXPECT_FALSE(editor.save());
    EXPECT_EQ(GetCapturedStderr(),
              "Could not save pieces.xml: writing failed: No space left on device\n");
    // The default file calls are restored so that the permission case below uses the real ones.
    editor.setFileCalls(nullptr);

    // The permission case needs a child process without privileges; when none can be made, the
    // test stops here with the reason given.
    if (std::string why = whyNoUnprivilegedChild(); !why.empty())
        GTEST_SKIP() << why;
    // A directory the user may not write into.
    fs::create_directories("locked");
    dir.write("locked/pieces.xml", "yesterday's work");
    // The file itself stays writable (0666), but "locked" becomes 0555. The expected message shows
    // that save first creates a file beside the target, and that step fails.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod("locked/pieces.xml", 0666), 0);
    ASSERT_EQ(chmod("locked", 0555), 0);
    CaptureStderr();
    int result = runInChild([&] { return editor.save("locked/pieces.xml") ? 0 : 1; }, true);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(GetCapturedStderr(), "Could not save locked/pieces.xml: cannot create a file "
                                   "beside it: Permission denied\n");
    // Write access comes back so the scratch directory can be checked and removed.
    ASSERT_EQ(chmod("locked", 0755), 0);

    EXPECT_EQ(dir.read("pieces.xml"), "yesterday's work");
    EXPECT_EQ(dir.read("locked/pieces.xml"), "yesterday's work");
    // Neither directory holds a leftover file from either failed save.
    EXPECT_EQ(entries("locked"), std::set<std::string>{"pieces.xml"});
    EXPECT_EQ(entries("."), (std::set<std::string>{"data", "locked", "pieces.xml"}));
}

// Opens a level in the editor, saves it without edits, reads the saved file
// back and saves that again: everything the saved form keeps comes back, and
// the second save writes the same bytes.
void expectRoundTrip(const std::string& name, const TemplateMap& globals)
{
    SCOPED_TRACE(name);
    LevelEditor editor;
    ASSERT_TRUE(openEditor(editor, name, globals));
    editor.buildMenu(0.25);
    // The copy goes below data/levels as "saved-NAME" so that openEditor can open it like any
    // other level.
    ASSERT_TRUE(quietly([&] { return editor.save(("data/levels/saved-" + name).c_str()); }));

    LevelEditor copy;
    ASSERT_TRUE(openEditor(copy, "saved-" + name, globals));
    EXPECT_EQ(copy.width(), editor.width());
    EXPECT_EQ(copy.height(), editor.height());
    EXPECT_EQ(imageCache.nameOf(copy.tiles().background()),
              imageCache.nameOf(editor.tiles().background()));
    EXPECT_EQ(std::string(copy.musicName() ? copy.musicName() : ""),
              editor.musicName() ? editor.musicName() : "");
    for (int32_t row = 0; row < editor.height(); ++row) {
        for (int32_t column = 0; column < editor.width(); ++column) {
            // The loops stay inside width and height, so cellAt always holds a value here.
            unsigned char cell = editor.tiles().cellAt(column, row).value();
            // A cell the text did not fill is saved as the empty cell ".".
            EXPECT_EQ(copy.tiles().cellAt(column, row).value(), cell == 0 ? '.' : cell)
                << column << ", " << row;
        }
    }
    // Templates are compared by name because the map's order says nothing about the file's order.
    ASSERT_EQ(copy.templates().size(), editor.templates().size());
    for (const auto& [templateName, read] : editor.templates()) {
        ASSERT_EQ(copy.templates().count(templateName), 1u) << templateName;
        expectSameTemplate(*read, *copy.templates().at(templateName));
    }
    ASSERT_EQ(copy.objects().size(), editor.objects().size());
    for (size_t i = 0; i < editor.objects().size(); ++i)
        expectSameObject(*editor.objects()[i], *copy.objects()[i]);

    // The second save goes to the working directory. The size check gives a short message, and the
    // byte comparison then catches differences of equal length.
    ASSERT_TRUE(quietly([&] { return copy.save("again.xml"); }));
    EXPECT_EQ(fs::file_size("again.xml"), fs::file_size("data/levels/saved-" + name));
    std::string first;
    {
        std::ifstream in("data/levels/saved-" + name, std::ios::binary);
        first.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ifstream in("again.xml", std::ios::binary);
    std::string second(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(second, first);
}

// The game's own data and configuration in the scratch directory.
class BundledLevelTest : public LevelSaveTest {
protected:
    void SetUp() override
    {
        LevelSaveTest::SetUp();
        // The game's files are copied over the scratch directory, replacing any file of the same
        // name written by LevelSaveTest::SetUp.
        fs::copy(sourcePath("game"), dir.path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The builder fills the level list, templates, menu, power bar and fonts from game.xml;
        // only levelFiles and templates are used afterwards.
        GameConfigBuilder target{levelFiles, templates, menu, powerBar, fonts};
        ASSERT_TRUE(quietly([&] { return readGameConfig("game.xml", target); }));
        ASSERT_FALSE(levelFiles.empty());
    }

    std::vector<std::string> levelFiles;
    TemplateStore templates;
    GameMenu menu;
    PowerBar powerBar;
    Fonts fonts;
};

TEST_F(BundledLevelTest, EveryBundledLevelSavesAndReadsBackTheSame)
{
    for (const std::string& name : levelFiles)
        expectRoundTrip(name, templates.map());
}

TEST_F(BundledLevelTest, ObjectsStandStillInTheEditor)
{
    for (const std::string& name : levelFiles) {
        SCOPED_TRACE(name);
        LevelEditor editor;
        ASSERT_TRUE(openEditor(editor, name, templates.map()));
        editor.buildMenu(0.25);
        // Scroll through the whole level so that every object comes into play.
        CaptureStderr();
        // Three hundred frames of 10 units try to scroll 3000 units, and update keeps the camera
        // inside the level. Drawing is included because it runs object code too.
        for (int frame = 0; frame < 300; ++frame) {
            editor.scrollView(10, 0);
            editor.update();
            editor.draw(screen());
        }
        GetCapturedStderr();
        for (const auto& object : editor.objects()) {
            EXPECT_EQ(object->x(), object->startX()) << object->name();
            EXPECT_EQ(object->y(), object->startY()) << object->name();
        }
        // The camera must have moved past 300, so the objects along the way really came into play.
        EXPECT_GT(editor.cameraX(), 300);
    }
}

TEST_F(LevelSaveTest, FixturesWithRoutesRunesAndLevelTemplatesSaveAndReadBackTheSame)
{
    // The fixtures are given pictures and sounds to load. Their globals hold only "star", not the
    // suite's "hero" and "jar".
    for (const char* image : {"wall.png", "hero1.png", "hero2.png", "beetle.png"})
        dir.writeImage(std::string("data/images/") + image, 32, 32, 0x808080ff);
    dir.write("data/sounds/jump.wav", wavSound(32));
    dir.write("data/sounds/hurt.wav", wavSound(32));
    TemplateStore fixtureGlobals;
    auto star = std::make_unique<ManaJar>();
    star->setClassName("ManaJar");
    star->setName("star");
    fixtureGlobals.put("star", std::move(star));
    for (const char* name : {"roundtrip.xml", "editor-routes.xml", "editor-onerow.xml"}) {
        dir.copyFromSource(std::string("tests/fixtures/levels/") + name,
                           std::string("data/levels/") + name);
        expectRoundTrip(name, fixtureGlobals.map());
    }
}

TEST_F(LevelSaveTest, BytesThatCannotBeSavedAsTheyAreLoadBackAsEmptyCells)
{
    // "é" is two cells. Width 3: the rows are "aé", "xc" and a lone first byte,
    // a lone second byte and "yy"; an edit then cuts the "é" of the first row.
    // A block key that is no ASCII character gets no prototype.
    dir.write("data/levels/cut.xml",
              "<level><layout>a\xc3\xa9\nxc\xc3\xa9\nyy</layout>"
              "<template class=\"BlockObject\"><name>odd</name><boundary/>"
              "<blockkey>\xc3\xa9</blockkey></template>"
              "<levelobject type=\"hero\"/></level>");
    LevelEditor editor;
    ASSERT_TRUE(openEditor(editor, "cut.xml", globals.map()));
    editor.buildMenu(0.25);
    // The key "é" is two bytes, so no prototype is made for "odd".
    EXPECT_TRUE(editor.tiles().blockPrototypes().empty());
    editor.tiles().setCell(1, 0, '.');
    ASSERT_TRUE(quietly([&] { return editor.save("data/levels/saved.xml"); }));
    // The edit clears (1, 0), and the lone bytes at (2, 0), (2, 1) and (0, 2) are written as ".".
    // This gives "a..", "xc." and ".yy".
    EXPECT_NE(dir.read("data/levels/saved.xml").find("<layout>a..\nxc.\n.yy\n</layout>"),
              std::string::npos);

    LevelEditor copy;
    ASSERT_TRUE(openEditor(copy, "saved.xml", globals.map()));
    EXPECT_EQ(copy.tiles().cells(),
              (std::vector<unsigned char>{'a', '.', '.', 'x', 'c', '.', '.', 'y', 'y'}));
    // A block key that could not be kept is read back as 0.
    EXPECT_EQ(dynamic_cast<const BlockObject&>(*copy.templates().at("odd")).blockKey(), 0);
}

}  // namespace
