/*
 * Checks the level editor's test-play. Pressing t plays the edited level from memory, and every
 * way a trial ends returns to the editor with its tiles, objects, camera, chosen item and undo and
 * redo counts unchanged. Undo and redo are also checked to need either Ctrl key. The fixture
 * writes a game with plain-coloured fonts and menu picture and a 30 x 20 level, then starts a
 * fresh Game in editor mode. frame() runs editorFrame or levelFrame according to the mode.
 * EditPlatform supplies queued keys and mouse events, held buttons, and a clock that never
 * advances and never sleeps. EditorState takes a snapshot of the editor so the state before and
 * after a trial can be compared with ==.
 */
#include "core/Game.h"
#include "objects/PlayerObject.h"

#include "level/LevelTestSupport.h"
#include "support/QueuedEvents.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <bitset>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace fs = std::filesystem;

namespace {

// Keys, pointer and joystick buttons for the editor and level frames; frames
// take no time.
class EditPlatform : public QueuedEvents, public Joystick, public FrameClock {
public:
    void open() override {}
    bool buttonDown(int button) override
    {
        return button >= 0 && button < 32 && buttons[static_cast<size_t>(button)];
    }
    uint32_t ticks() override { return 0; }
    // The frames are not counted here, so the sleep does nothing.
    void delay(uint32_t) override {}

    void press(int code) { key(true, code); }
    void release(int code) { key(false, code); }
    // The pointer is moved before the press, so the press is read at (x, y).
    void clickAt(Uint16 x, Uint16 y)
    {
        motion(x, y, 0, 0);
        mouseButton(true, SDL_BUTTON_LEFT, x, y);
    }
    void releaseMouse(Uint16 x, Uint16 y) { mouseButton(false, SDL_BUTTON_LEFT, x, y); }

    std::bitset<32> buttons;
};

// 30 x 20 empty cells with the block "earth" ('#') and the mana jar "jar";
// the panel lists "None", "earth", "hero" and "jar" at y = 10, 30, 50, 70.
std::string editedLevel()
{
    std::string layout;
    // Builds 20 rows of 30 empty cells, with a newline between rows but none after the last row.
    for (int row = 0; row < 20; ++row)
        layout += std::string(30, '.') + (row < 19 ? "\n" : "");
    return "<level><layout>" + layout + "</layout><music>theme.wav</music>"
           "<template class=\"BlockObject\"><name>earth</name><boundary x1=\"32\" y1=\"32\"/>"
           "<blockkey>#</blockkey></template>"
           "<template class=\"ManaJar\"><name>jar</name><boundary x1=\"8\" y1=\"8\"/></template>"
           "<levelobject type=\"hero\" x=\"40\" y=\"50\"/></level>";
}

// What returning from a test-play must leave exactly as it was.
struct EditorState {
    std::vector<unsigned char> cells;
    // Object pointers are compared by identity, so the editor must keep the same objects rather
    // than copies.
    std::vector<const BaseObject*> objects;
    // Positions are flattened as x and y for each object, in the order of objects.
    std::vector<double> positions;  // x and y of each object
    int32_t cameraX, cameraY;
    const BaseObject* chosen;
    size_t undo, redo;

    explicit EditorState(const LevelEditor& editor)
        : cells(editor.tiles().cells()),
          cameraX(editor.cameraX()),
          cameraY(editor.cameraY()),
          chosen(editor.menu().chosen()),
          undo(editor.undoCount()),
          redo(editor.redoCount())
    {
        for (const auto& object : editor.objects()) {
            objects.push_back(object.get());
            positions.push_back(object->x());
            positions.push_back(object->y());
        }
    }

    // Two snapshots are equal only if every field matches.
    bool operator==(const EditorState& other) const
    {
        return cells == other.cells && objects == other.objects &&
               positions == other.positions && cameraX == other.cameraX &&
               cameraY == other.cameraY && chosen == other.chosen && undo == other.undo &&
               redo == other.redo;
    }
};

class TestPlay : public testing::Test {
protected:
    void SetUp() override
    {
        scratch.write("game.xml",
                      "<game><blocksize>32</blocksize><tilesize>32</tilesize>"
                      "<menu><menubg>bg.png</menubg></menu>"
                      "<template class=\"Player\"><name>hero</name><boundary x1=\"10\" y1=\"20\"/>"
                      "</template><hud><font name=\"white\">white.png</font>"
                      "<font name=\"blue\">blue.png</font></hud></game>");
        scratch.writeImage("data/images/white.png", 208, 384, 0xff0000ff);
        scratch.writeImage("data/images/blue.png", 208, 384, 0x0000ffff);
        scratch.writeImage("data/images/bg.png", 640, 480, 0x00ff00ff);
        scratch.write("data/levels/edit.xml", editedLevel());
        // A real sound file gives the level music that loads, which the trial's hasMusic check
        // relies on.
        scratch.write("data/sounds/theme.wav", wavSound(32));
        startEditor();
    }

    void startEditor()
    {
        // Every call replaces the game, and the previous one is destroyed. The platform, its queue
        // and its buttons are shared, so callers release keys and reset buttons themselves.
        game = std::make_unique<Game>();
        game->setPlatform(&platform, &platform, &platform);
        CaptureStderr();
        bool started = game->init() && game->start({"--lvledit", "edit.xml"});
        std::string messages = GetCapturedStderr();
        ASSERT_TRUE(started) << messages;
        ASSERT_EQ(game->mode(), GameMode::Editor);
    }

    // One frame of the current mode, as the main loop runs it.
    bool frame()
    {
        CaptureStderr();
        bool going = game->mode() == GameMode::Editor ? game->editorFrame() : game->levelFrame();
        GetCapturedStderr();
        return going;
    }

    // A click on the panel item at y, then one into the view at (x, y). The
    // panel acts on the item that was under the pointer in the frame before.
    void place(Uint16 itemY, Uint16 x, Uint16 y)
    {
        // The pointer first rests over the item for one frame, because the panel acts on the item
        // that was under the pointer in the frame before the click.
        platform.motion(500, itemY, 0, 0);
        frame();
        platform.clickAt(500, itemY);
        frame();
        platform.releaseMouse(500, itemY);
        platform.clickAt(x, y);
        frame();
        platform.releaseMouse(x, y);
        frame();
    }

    // Some work in the editor: a block, a jar, the view scrolled, a step undone
    // (so that there is something to redo) and the jar chosen.
    void edit()
    {
        // y 35 falls on "earth" (listed at 30) and y 75 falls on "jar" (listed at 70). The two
        // blocks land at row 6, columns 9 and 10, as the later checks find them.
        place(35, 16, 200);
        place(35, 48, 200);
        place(75, 100, 100);
        // d is held for two frames to scroll the view.
        platform.press(SDLK_d);
        frame();
        frame();
        platform.release(SDLK_d);
        // Ctrl+Z undoes the jar, the last of the three placements, leaving 2 undo steps and 1 redo
        // step.
        platform.press(SDLK_LCTRL);
        platform.press(SDLK_z);
        frame();
        platform.release(SDLK_z);
        platform.release(SDLK_LCTRL);
        // One more frame reads the key releases, so no key is still down when the next step
        // begins.
        frame();
    }

    void startTestPlay()
    {
        platform.press(SDLK_t);
        // t starts the trial. The asserts check that a separate level with a player now runs in
        // play mode.
        ASSERT_TRUE(frame());
        platform.release(SDLK_t);
        ASSERT_EQ(game->mode(), GameMode::Playing);
        ASSERT_TRUE(game->testPlaying());
        ASSERT_NE(game->level(), nullptr);
        ASSERT_NE(game->level()->player(), nullptr);
    }

    ScratchDir scratch;
    EditPlatform platform;
    std::unique_ptr<Game> game;
};

TEST_F(TestPlay, TheLevelPlayedIsTheLevelASaveWouldWrite)
{
    edit();
    startTestPlay();
    const Level& played = *game->level();
    LevelEditor& editor = game->editor();
    // The played level is a separate Level from the editor, even though the editor can be used as
    // one.
    ASSERT_NE(static_cast<const Level*>(&editor), &played);
    // Nothing was saved: the level comes from memory.
    EXPECT_FALSE(fs::exists(scratch.path() + "/edit.xml"));

    // The editor's save, loaded back with the game's templates, must match the played level cell
    // for cell and object for object.
    editor.save("data/levels/saved.xml");
    Level saved;
    CaptureStderr();
    ASSERT_TRUE(saved.load("saved.xml", &game->templates().map()));
    GetCapturedStderr();
    EXPECT_EQ(played.tiles().cells(), saved.tiles().cells());
    EXPECT_EQ(played.tiles().cells(), editor.tiles().cells());
    // Both blocks are present, because the step undone in edit() was the jar.
    EXPECT_EQ(played.tiles().cellAt(9, 6), '#');
    EXPECT_EQ(played.tiles().cellAt(10, 6), '#');
    ASSERT_EQ(played.objects().size(), saved.objects().size());
    ASSERT_EQ(played.objects().size(), editor.objects().size());
    for (size_t i = 0; i < played.objects().size(); ++i) {
        // The played objects are copies and not the editor's own objects, so moves during play
        // cannot reach the editor.
        EXPECT_NE(played.objects()[i].get(), editor.objects()[i].get());
        EXPECT_EQ(played.objects()[i]->name(), saved.objects()[i]->name());
        EXPECT_EQ(played.objects()[i]->startX(), saved.objects()[i]->startX());
        EXPECT_EQ(played.objects()[i]->startY(), saved.objects()[i]->startY());
    }
}

struct WayBack {
    const char* what;
    std::function<void(Game&, EditPlatform&)> trigger;
};

TEST_F(TestPlay, EveryWayOutOfATestPlayLeadsBackToTheEditorAsItWas)
{
    // Each entry sets up one way out, which takes effect in the next frame: escape, the Select
    // button (9), finishing the level, the skip key q, or losing the last life.
    const WayBack ways[] = {
        {"escape", [](Game&, EditPlatform& platform) { platform.press(SDLK_ESCAPE); }},
        {"Select button", [](Game&, EditPlatform& platform) { platform.buttons.set(9); }},
        {"finishing the level",
         [](Game& game, EditPlatform&) { game.level()->player()->addProperty("Finished level"); }},
        {"skip key", [](Game&, EditPlatform& platform) { platform.press(SDLK_q); }},
        {"the last life lost",
         [](Game& game, EditPlatform&) { game.level()->player()->setLives(0); }},
    };
    for (const WayBack& way : ways) {
        SCOPED_TRACE(way.what);
        // A fresh editor for each way, so every way starts from the same edits.
        startEditor();
        edit();
        const EditorState before(game->editor());
        ASSERT_EQ(before.undo, 2u);
        ASSERT_EQ(before.redo, 1u);
        ASSERT_NE(before.chosen, nullptr);
        startTestPlay();
        // The player walks right in the played level only.
        double startX = game->level()->player()->x();
        platform.press(SDLK_d);
        for (int step = 0; step < 5; ++step)
            ASSERT_TRUE(frame());
        platform.release(SDLK_d);
        ASSERT_TRUE(frame());
        ASSERT_GT(game->level()->player()->x(), startX);
        ASSERT_EQ(game->mode(), GameMode::Playing);
        // The level's music plays during the trial.
        EXPECT_TRUE(game->sound().hasMusic());

        // An effect asked for in the last frame of the trial.
        queueSound(nullptr);
        way.trigger(*game, platform);
        ASSERT_TRUE(frame());
        // The buttons are cleared so that a held Select does not act again in the editor frames
        // that follow.
        platform.buttons.reset();
        EXPECT_EQ(game->mode(), GameMode::Editor);
        EXPECT_FALSE(game->testPlaying());
        // Returning drops the played level and resets started, level index and music, and the
        // sound effect queued just before is dropped as well.
        EXPECT_EQ(game->level(), nullptr);
        EXPECT_EQ(game->gameStarted(), 0);
        EXPECT_TRUE(EditorState(game->editor()) == before);
        EXPECT_EQ(game->levelIndex(), 0u);
        EXPECT_EQ(queuedSoundCount(), 0u);
        EXPECT_FALSE(game->sound().hasMusic());

        // The editor goes on; the key that ended the test-play did not end it.
        ASSERT_TRUE(frame());
        EXPECT_EQ(game->quitRequested(), 0);
        EXPECT_EQ(game->mode(), GameMode::Editor);
        // No file was written at any point in the trial.
        EXPECT_FALSE(fs::exists(scratch.path() + "/edit.xml"));
    }
}

struct KeyCase {
    const char* what;
    bool undoFirst;  // one step undone before the keys
    std::vector<int> keys;  // pressed in this order in one frame
    size_t undo, redo;
};

TEST_F(TestPlay, UndoAndRedoNeedEitherCtrlKey)
{
    // After two placements there are 2 undo steps and 0 redo steps, or 1 and 1 after the undo done
    // first. Ctrl+Z undoes one step, while Ctrl+Y and Ctrl+Shift+Z redo one step with either Ctrl
    // or Shift. Z, Y or Shift+Z without Ctrl change nothing.
    const KeyCase cases[] = {
        {"z alone", false, {SDLK_z}, 2, 0},
        {"left Ctrl+Z", false, {SDLK_LCTRL, SDLK_z}, 1, 1},
        {"right Ctrl+Z", false, {SDLK_RCTRL, SDLK_z}, 1, 1},
        {"y alone", true, {SDLK_y}, 1, 1},
        {"left Ctrl+Y", true, {SDLK_LCTRL, SDLK_y}, 2, 0},
        {"right Ctrl+Y", true, {SDLK_RCTRL, SDLK_y}, 2, 0},
        {"Ctrl+Shift+Z", true, {SDLK_LCTRL, SDLK_LSHIFT, SDLK_z}, 2, 0},
        {"Ctrl+right Shift+Z", true, {SDLK_RCTRL, SDLK_RSHIFT, SDLK_z}, 2, 0},
        {"Shift+Z", true, {SDLK_LSHIFT, SDLK_z}, 1, 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        startEditor();
        place(35, 16, 200);
        place(35, 48, 200);
        if (c.undoFirst) {
            ASSERT_TRUE(game->editor().undo());
        }
        std::vector<unsigned char> cells = game->editor().tiles().cells();
        // All keys go down before a single frame, so a modifier and its letter are read together.
        for (int key : c.keys)
            platform.press(key);
        ASSERT_TRUE(frame());
        for (int key : c.keys)
            platform.release(key);
        // A second frame reads the releases before the counts are compared.
        ASSERT_TRUE(frame());
        EXPECT_EQ(game->editor().undoCount(), c.undo);
        EXPECT_EQ(game->editor().redoCount(), c.redo);
        // Row 6, columns 9 and 10: the two blocks as far as they are done.
        std::string row = {static_cast<char>(*game->editor().tiles().cellAt(9, 6)),
                           static_cast<char>(*game->editor().tiles().cellAt(10, 6))};
        // "##" means both blocks are in place, and "#." means the second block was undone.
        EXPECT_EQ(row, c.undo == 2 ? "##" : "#.");
        EXPECT_EQ(game->mode(), GameMode::Editor);
    }
}

}  // namespace
