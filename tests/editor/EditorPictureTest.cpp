// The editor's picture where everything it draws overlaps, and its camera
// limit when a screen pixel is more than one world unit.
#include "editor/LevelEditor.h"
#include "level/LevelTestSupport.h"
#include "menu/MenuBackground.h"
#include "objects/PlayerObject.h"
#include "objects/TemplateStore.h"
#include "text/Fonts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace leveltest;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

constexpr uint32_t white = 0xffffff;
constexpr uint32_t magenta = 0xff00ff;  // a block behind the objects
constexpr uint32_t cyan = 0x00ffff;     // a block in front of them
constexpr uint32_t yellow = 0xffff00;   // the first object of the level
constexpr uint32_t green = 0x00ff00;    // the last object
constexpr uint32_t panelBlue = 0x0000ff;

std::string blockTemplate(const char* name, char key, int layer, const char* image)
{
    return std::string("<template class=\"BlockObject\"><name>") + name +
           "</name><boundary x1=\"32\" y1=\"32\"/><blockkey>" + key + "</blockkey><layer>" +
           std::to_string(layer) + "</layer><animation name=\"default\"><frame>" + image +
           "</frame></animation></template>";
}

std::string objectTemplate(const char* name, int width, int height, const char* image)
{
    return std::string("<template class=\"ManaJar\"><name>") + name +
           "</name><boundary x1=\"" + std::to_string(width) + "\" y1=\"" +
           std::to_string(height) + "\"/><animation name=\"default\"><frame>" + image +
           "</frame></animation></template>";
}

class EditorPicture : public testing::Test {
protected:
    void SetUp() override
    {
        ensureVideo();
        dir.writeImage("data/images/font.png", 208, 384, 0xffffffff);
        ASSERT_TRUE(fonts.addFont("white", "font.png"));
        ASSERT_TRUE(fonts.addFont("blue", "font.png"));
        auto hero = std::make_unique<PlayerObject>();
        hero->setClassName("Player");
        hero->setName("hero");
        hero->setBoundary(0, 0, 10, 20);
        globals.put("hero", std::move(hero));
    }

    void TearDown() override
    {
        menuBackground = nullptr;
        setCellSizes(32, 32);
    }

    // Opens the level with the hero, who has no picture, in cell (9, 9).
    void open(const std::string& level)
    {
        dir.write("data/levels/edit.xml",
                  level + "<levelobject type=\"hero\" x=\"290\" y=\"290\"/></level>");
        editor.setFileName("edit.xml");
        CaptureStderr();
        bool opened = editor.open(&globals.map());
        std::string written = GetCapturedStderr();
        ASSERT_TRUE(opened) << written;
        editor.buildMenu(0.25);
    }

    ScratchDir dir;
    Fonts fonts;
    TemplateStore globals;
    LevelEditor editor;
};

// Layer 0, then the objects from the last to the first, layer 1, the grid,
// the cursor's outline and the panel, each over what came before.
TEST_F(EditorPicture, EachPartIsDrawnOverTheOnesBefore)
{
    setCellSizes(32, 32);
    dir.writeImage("data/images/behind.png", 32, 32, 0xff00ffff);
    dir.writeImage("data/images/front.png", 32, 32, 0x00ffffff);
    dir.writeImage("data/images/first.png", 32, 16, 0xffff00ff);
    dir.writeImage("data/images/last.png", 20, 20, 0x00ff00ff);
    dir.writeImage("data/images/panel.png", 640, 480, 0x0000ffff);
    // Cell (0, 0) behind, cell (1, 0) in front; the first object spans both
    // cells, the last one lies under it in cell (0, 0).
    // 15 x 15 cells: the level fills the view and the camera stays at 0, 0.
    std::string rows = "ab" + std::string(13, '.');
    for (int row = 1; row < 15; ++row)
        rows += "\n" + std::string(15, '.');
    open("<level><layout>" + rows + "</layout>" + blockTemplate("behind", 'a', 0, "behind.png") +
         blockTemplate("front", 'b', 1, "front.png") + objectTemplate("first", 32, 16, "first.png") +
         objectTemplate("last", 20, 20, "last.png") +
         "<levelobject type=\"first\" x=\"16\" y=\"8\"/>"
         "<levelobject type=\"last\" x=\"8\" y=\"4\"/>");
    CaptureStderr();
    menuBackground = IMG_Load((dir.path() + "/data/images/panel.png").c_str());
    GetCapturedStderr();
    ASSERT_NE(menuBackground, nullptr);
    editor.update();
    ASSERT_EQ(editor.cameraX(), 0);
    ASSERT_EQ(editor.cameraY(), 0);
    editor.setCursor(70, 10);
    clearScreen();
    CaptureStderr();
    editor.draw(screen());
    GetCapturedStderr();
    SDL_FreeSurface(menuBackground);

    EXPECT_EQ(pixel(4, 2), magenta);    // layer 0 alone
    EXPECT_EQ(pixel(10, 6), green);      // the last object over layer 0
    EXPECT_EQ(pixel(20, 12), yellow);   // the first object over the last
    EXPECT_EQ(pixel(40, 12), cyan);     // layer 1 over the first object
    EXPECT_EQ(pixel(32, 12), white);    // the grid over layer 1 and the objects
    EXPECT_EQ(pixel(64, 12), red);      // the cursor over the grid
    EXPECT_EQ(pixel(64 + 16, 0), red);
    EXPECT_EQ(pixel(64 + 16, 2), black);
    EXPECT_EQ(pixel(500, 300), panelBlue);  // the panel over the grid lines
    EXPECT_EQ(pixel(512, 300), panelBlue);
    EXPECT_EQ(pixel(500, 320), panelBlue);
}

// With 64 world units to a cell of 32 pixels the view (480 x 480 pixels left of
// the panel) covers 960 x 960 world units: the camera stops that far before the
// level's right and bottom edges.
TEST_F(EditorPicture, TheCameraLimitCountsTheViewInWorldUnits)
{
    setCellSizes(64, 32);
    struct Case {
        int cameraX, cameraY;
        int expectedX, expectedY;
    };
    // 40 x 20 cells: 2560 x 1280 world units.
    const Case cases[] = {
        {5000, 5000, 1600, 320},
        {1600, 320, 1600, 320},
        {1599, 319, 1599, 319},
        {-1, -1, 0, 0},
    };
    std::string rows;
    for (int row = 0; row < 20; ++row)
        rows += std::string(40, '.') + (row < 19 ? "\n" : "");
    open("<level><layout>" + rows + "</layout>");
    ASSERT_EQ(editor.width(), 40);
    ASSERT_EQ(editor.height(), 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cameraX) + ", " + std::to_string(c.cameraY));
        editor.setCamera(c.cameraX, c.cameraY);
        editor.update();
        EXPECT_EQ(editor.cameraX(), c.expectedX);
        EXPECT_EQ(editor.cameraY(), c.expectedY);
    }
}

}  // namespace
