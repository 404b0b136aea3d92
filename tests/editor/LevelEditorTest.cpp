#include "editor/LevelEditor.h"
#include "level/LevelTestSupport.h"
#include "objects/BlockObject.h"
#include "objects/ManaJar.h"
#include "objects/PlayerObject.h"
#include "resources/SafeFile.h"
#include "text/Fonts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

using namespace leveltest;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

const uint32_t white = 0xffffff;

// A level of width x height empty cells with the block "earth" ('#'), the
// block "keyless" without a key, the mana jar "jar", and the hero at (40, 50).
std::string levelText(int width, int height, const std::string& extra = "")
{
    std::string layout;
    for (int row = 0; row < height; ++row)
        layout += std::string(static_cast<size_t>(width), '.') + (row + 1 < height ? "\n" : "");
    return "<level><layout>" + layout + "</layout><music>theme.ogg</music>"
           "<template class=\"BlockObject\"><name>earth</name><boundary x1=\"32\" y1=\"32\"/>"
           "<blockkey>#</blockkey></template>"
           "<template class=\"BlockObject\"><name>keyless</name><boundary/></template>"
           "<template class=\"ManaJar\"><name>jar</name><boundary x1=\"8\" y1=\"8\"/></template>" +
           extra + "<levelobject type=\"hero\" x=\"40\" y=\"50\"/></level>";
}

class LevelEditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        ensureVideo();
        setCellSizes(32, 32);
        auto hero = std::make_unique<PlayerObject>();
        hero->setClassName("Player");
        hero->setName("hero");
        hero->setBoundary(0, 0, 10, 20);
        globals.put("hero", std::move(hero));
        // The panel measures its items in the font "white".
        dir.writeImage("data/images/editor-font.png", 208, 384, 0xffffffff);
        ASSERT_TRUE(fonts.addFont("white", "editor-font.png"));
        ASSERT_TRUE(fonts.addFont("blue", "editor-font.png"));
    }

    // Opens a level of that size with the editor and builds its panel.
    void open(int width, int height, const std::string& extra = "")
    {
        dir.write("data/levels/edit.xml", levelText(width, height, extra));
        editor.setFileName("edit.xml");
        CaptureStderr();
        bool opened = editor.open(&globals.map());
        std::string written = GetCapturedStderr();
        ASSERT_TRUE(opened) << written;
        editor.buildMenu(0.25);
    }

    // Chooses a template in the panel as a click there does; null chooses "None".
    void choose(const char* name)
    {
        const auto& items = editor.menu().currentPage()->items();
        for (const auto& item : items) {
            bool none = name == nullptr && item->label() == "None";
            if (none || (name != nullptr && item->label() == name)) {
                editor.setCursor(static_cast<int>(item->x()) + 1, static_cast<int>(item->y()) + 1);
                editor.menu().currentPage()->hoverAt(static_cast<int>(item->x()) + 1,
                                                     static_cast<int>(item->y()) + 1);
                editor.click();
                editor.update();
                return;
            }
        }
        ADD_FAILURE() << "no item " << (name ? name : "None");
    }

    void clickAt(int x, int y)
    {
        editor.setCursor(x, y);
        editor.click();
    }

    char cell(int column, int row) const
    {
        return static_cast<char>(editor.tiles().cellAt(column, row).value_or('?'));
    }

    ScratchDir dir;
    Fonts fonts;
    TemplateStore globals;
    LevelEditor editor;
};

TEST_F(LevelEditorTest, TheCursorGivesTheWorldPositionWithTheCamera)
{
    struct Case {
        int blockSize, tileSize;
        int cameraX, cameraY;
        int x, y;
        int worldX, worldY;
    };
    const Case cases[] = {
        {32, 32, 300, 0, 10, 20, 310, 20},
        {64, 32, 0, 0, 10, 3, 20, 6},        // half a pixel per world unit
        {32, 64, 0, 0, 11, 5, 5, 2},         // 5.5 and 2.5 cut to whole units
        {32, 64, -140, -7, 11, 5, -134, -4},  // -134.5 and -4.5 cut toward zero
        {32, 32, 0, 0, 639, 479, 639, 479},
    };
    open(40, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.blockSize) + "/" + std::to_string(c.tileSize) + " at " +
                     std::to_string(c.x) + "," + std::to_string(c.y));
        setCellSizes(c.blockSize, c.tileSize);
        editor.update();
        editor.setCamera(c.cameraX, c.cameraY);
        editor.setCursor(c.x, c.y);
        EXPECT_EQ(editor.cursorX(), static_cast<uint32_t>(c.x));
        EXPECT_EQ(editor.cursorY(), static_cast<uint32_t>(c.y));
        EXPECT_EQ(editor.worldX(), c.worldX);
        EXPECT_EQ(editor.worldY(), c.worldY);
    }
}

TEST_F(LevelEditorTest, Column479ActsOnTheViewAnd480OnThePanel)
{
    struct Case {
        int x;
        bool onPanel;
    };
    open(40, 20);
    editor.setCamera(0, 0);
    EXPECT_EQ(editor.panelLeft(), 480u);
    for (const Case& c : {Case{0, false}, Case{479, false}, Case{480, true}, Case{639, true}}) {
        SCOPED_TRACE(c.x);
        editor.tiles().setCell(c.x / 32, 3, 'x');
        clickAt(c.x, 100);
        EXPECT_EQ(editor.menu().currentPage()->activated(), c.onPanel);
        // "None" is chosen: a click on the view erases.
        EXPECT_EQ(cell(c.x / 32, 3), c.onPanel ? 'x' : '.');
        editor.update();
        EXPECT_FALSE(editor.menu().currentPage()->activated()) << "update clears the activation";
    }
}

TEST_F(LevelEditorTest, ClicksPaintEraseAndPlace)
{
    open(40, 20);
    editor.update();
    editor.setCamera(300, 0);

    choose("earth");
    ASSERT_NE(editor.currentTemplate(), nullptr);
    EXPECT_EQ(editor.currentTemplate()->name(), "earth");
    // A row of cells: world x 316, 348, 380 are columns 9 to 11, world y 200 row 6.
    for (int x : {16, 48, 80})
        clickAt(x, 200);
    EXPECT_EQ(std::string({cell(8, 6), cell(9, 6), cell(10, 6), cell(11, 6), cell(12, 6)}),
              ".###.");

    choose(nullptr);
    EXPECT_EQ(editor.currentTemplate(), nullptr);
    clickAt(48, 200);
    EXPECT_EQ(std::string({cell(9, 6), cell(10, 6), cell(11, 6)}), "#.#");

    choose("keyless");
    clickAt(16, 200);
    EXPECT_EQ(cell(9, 6), '#') << "a block without a key writes nothing";

    choose("jar");
    size_t before = editor.objects().size();
    // World (410, 117) lies in the cell whose corner is (384, 96).
    clickAt(110, 117);
    clickAt(100, 100);
    ASSERT_EQ(editor.objects().size(), before + 2);
    for (size_t i = before; i < before + 2; ++i) {
        const BaseObject& placed = *editor.objects()[i];
        EXPECT_EQ(placed.name(), "jar");
        EXPECT_NE(dynamic_cast<const ManaJar*>(&placed), nullptr);
        EXPECT_EQ(placed.startX(), 384.0);
        EXPECT_EQ(placed.startY(), 96.0);
        EXPECT_EQ(placed.startVx(), 0.0);
        EXPECT_EQ(placed.startVy(), 0.0);
    }
    EXPECT_EQ(cell(12, 3), '.') << "placing an object leaves the cell alone";
}

TEST_F(LevelEditorTest, ClicksOutsideTheGridChangeNoCell)
{
    // 10 x 5 cells are narrower and lower than the view: the camera goes negative
    // and the pointer can stand left of and above the level's origin.
    open(10, 5);
    editor.update();
    EXPECT_EQ(editor.cameraX(), -160);
    EXPECT_EQ(editor.cameraY(), -320);
    std::vector<unsigned char> cells = editor.tiles().cells();
    choose("earth");
    clickAt(140, 330);  // world (-20, 10)
    clickAt(170, 300);  // world (10, -20)
    choose("jar");
    size_t objects = editor.objects().size();
    clickAt(140, 330);
    EXPECT_EQ(editor.objects().size(), objects);

    // A view scrolled past the right edge (before the next update holds the
    // camera in the level): column 10 would be the first cell of the next row.
    choose("earth");
    editor.scrollView(10, 0);
    clickAt(475, 330);  // world (325, 10): column 10, row 0
    EXPECT_EQ(editor.tiles().cells(), cells);

    clickAt(170, 330);  // world (20, 10)
    EXPECT_EQ(cell(0, 0), '#');
}

TEST_F(LevelEditorTest, UpdateKeepsTheCameraInTheLevel)
{
    struct Case {
        int width, height;  // cells of 32 world units
        int cameraX, cameraY;
        int expectedX, expectedY;
    };
    // The view is the 480 pixels left of the panel, all 480 rows high.
    const Case cases[] = {
        {40, 20, -50, -5, 0, 0},
        {40, 20, 100, 100, 100, 100},
        {40, 20, 900, 200, 800, 160},
        {15, 15, 10, 10, 0, 0},
        // 320 world units wide: the lower limit first, the upper one last, so
        // the level stands against the panel.
        {10, 5, 50, 50, -160, -320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        LevelEditor fresh;
        dir.write("data/levels/size.xml", levelText(c.width, c.height));
        fresh.setFileName("size.xml");
        CaptureStderr();
        ASSERT_TRUE(fresh.open(&globals.map()));
        GetCapturedStderr();
        fresh.buildMenu(0.25);
        fresh.setCamera(c.cameraX, c.cameraY);
        fresh.update();
        EXPECT_EQ(fresh.cameraX(), c.expectedX);
        EXPECT_EQ(fresh.cameraY(), c.expectedY);
    }
}

TEST_F(LevelEditorTest, UpdateBringsNearObjectsIntoPlayButNeverMovesThem)
{
    open(200, 20, "<levelobject type=\"jar\" x=\"5000\" y=\"10\" vx=\"3\"/>");
    editor.update();
    ASSERT_EQ(editor.activeObjects().size(), 1u);
    EXPECT_EQ(editor.activeObjects()[0]->name(), "hero");
    editor.setCamera(4000, 0);
    editor.update();
    ASSERT_EQ(editor.activeObjects().size(), 1u);
    EXPECT_EQ(editor.activeObjects()[0]->name(), "jar");
    // The hero left the window and went to the end of the level list.
    EXPECT_EQ(editor.objects().back()->name(), "hero");
    editor.draw(screen());
    EXPECT_EQ(editor.objects()[0]->x(), 5000.0);
}

TEST_F(LevelEditorTest, GridLinesFollowTheCellBordersWithTheCamerasSign)
{
    struct Case {
        int blockSize, tileSize;
        int width;  // cells
        int cameraX;
        int firstLine;  // screen x of a vertical line
    };
    const Case cases[] = {
        {32, 32, 40, 300, 20},   // 300 mod 32 = 12
        {32, 32, 10, -140, 12},  // -140 mod 32 = -12: the lines move right
        {16, 32, 80, 300, 8},    // 300 mod 16 = 12 world units, 24 pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameraX);
        setCellSizes(c.blockSize, c.tileSize);
        LevelEditor fresh;
        dir.write("data/levels/grid.xml", levelText(c.width, 30));
        fresh.setFileName("grid.xml");
        CaptureStderr();
        ASSERT_TRUE(fresh.open(&globals.map()));
        GetCapturedStderr();
        fresh.buildMenu(0.25);
        fresh.update();
        fresh.setCamera(c.cameraX, 0);
        fresh.setCursor(600, 470);  // on the panel: no cursor outline
        clearScreen();
        CaptureStderr();
        fresh.draw(screen());
        GetCapturedStderr();
        for (int x = c.firstLine; x < 480; x += c.tileSize) {
            EXPECT_EQ(pixel(x, 5), white) << x;
            EXPECT_EQ(pixel(x + 1, 5), black) << x + 1;
        }
        for (int y = 0; y < 480; y += c.tileSize) {
            EXPECT_EQ(pixel(c.firstLine + 2, y), white) << y;
            EXPECT_EQ(pixel(c.firstLine + 2, y + 1), black) << y + 1;
        }
    }
}

TEST_F(LevelEditorTest, TheCursorCellIsOutlinedInRedOnTheViewOnly)
{
    struct Case {
        const char* what;
        int x, y;
        int cellLeft;  // screen x of the outline, -1 for none
        int redPixels;  // left of the panel
    };
    const Case cases[] = {
        // Camera (300, 0): world (400, 100) lies in the cell at (384, 96). The
        // outline is 33 pixels square: corner and far edge both included.
        {"inside the view", 100, 100, 84, 128},
        // Its right edge lies under the panel: 12 + 12 + 31 pixels are left.
        {"last column of the view", 479, 100, 468, 55},
        {"first column of the panel", 480, 100, -1, 0},
        // World x 301 lies in the cell at 288, which begins left of the view.
        {"cell cut by the view's left edge", 1, 100, -1, 0},
    };
    open(40, 20);
    editor.update();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor.setCamera(300, 0);
        editor.setCursor(c.x, c.y);
        clearScreen();
        CaptureStderr();
        editor.draw(screen());
        GetCapturedStderr();
        int redPixels = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 480; ++x)
                redPixels += pixel(x, y) == red;
        EXPECT_EQ(redPixels, c.redPixels);
        if (c.cellLeft < 0)
            continue;
        for (int along : {0, 11, 32}) {
            EXPECT_EQ(pixel(c.cellLeft, 96 + along), red) << along;
            if (c.cellLeft + along < 480) {
                EXPECT_EQ(pixel(c.cellLeft + along, 96), red) << along;
                EXPECT_EQ(pixel(c.cellLeft + along, 128), red) << along;
            }
        }
    }
}

}  // namespace
