#include "editor/LevelEditor.h"
#include "level/LevelTestSupport.h"
#include "objects/PlayerObject.h"
#include "text/Fonts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace leveltest;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// A level of width x height empty cells with the block "earth" ('#') and the
// mana jar "jar"; extra comes before the hero at (40, 50).
std::string levelText(int width, int height, const std::string& extra = "")
{
    std::string layout;
    for (int row = 0; row < height; ++row)
        layout += std::string(static_cast<size_t>(width), '.') + (row + 1 < height ? "\n" : "");
    return "<level><layout>" + layout + "</layout>"
           "<template class=\"BlockObject\"><name>earth</name><boundary x1=\"32\" y1=\"32\"/>"
           "<blockkey>#</blockkey></template>"
           "<template class=\"ManaJar\"><name>jar</name><boundary x1=\"8\" y1=\"8\"/></template>" +
           extra + "<levelobject type=\"hero\" x=\"40\" y=\"50\"/></level>";
}

// What undo and redo must bring back: the cells and the object list, by
// identity and in order.
struct EditedState {
    std::vector<unsigned char> cells;
    std::vector<const BaseObject*> objects;
    std::vector<std::pair<double, double>> starts;  // world units, as saved

    bool operator==(const EditedState& other) const
    {
        return cells == other.cells && objects == other.objects && starts == other.starts;
    }
};

class UndoRedoTest : public testing::Test {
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
        // The panel finds the item under the pointer with the font "white".
        dir.writeImage("data/images/editor-font.png", 208, 384, 0xffffffff);
        ASSERT_TRUE(fonts.addFont("white", "editor-font.png"));
        ASSERT_TRUE(fonts.addFont("blue", "editor-font.png"));
    }

    void open(int width, int height, const std::string& extra = "")
    {
        dir.write("data/levels/edit.xml", levelText(width, height, extra));
        editor->setFileName("edit.xml");
        CaptureStderr();
        bool opened = editor->open(&globals.map());
        std::string written = GetCapturedStderr();
        ASSERT_TRUE(opened) << written;
        editor->buildMenu(0.25);
    }

    // A click on the panel item; null chooses "None".
    void choose(const char* name)
    {
        for (const auto& item : editor->menu().currentPage()->items()) {
            bool none = name == nullptr && item->label() == "None";
            if (none || (name != nullptr && item->label() == name)) {
                int x = static_cast<int>(item->x()) + 1;
                int y = static_cast<int>(item->y()) + 1;
                editor->setCursor(x, y);
                editor->menu().currentPage()->hoverAt(x, y);
                editor->click();
                editor->update();
                return;
            }
        }
        ADD_FAILURE() << "no item " << (name ? name : "None");
    }

    void clickAt(int x, int y)
    {
        editor->setCursor(x, y);
        editor->click();
    }

    // A click into cell (column, row) with the camera at the level's origin.
    void clickCell(int column, int row) { clickAt(column * 32 + 5, row * 32 + 5); }

    EditedState state() const
    {
        EditedState now{editor->tiles().cells(), {}, {}};
        for (const auto& object : editor->objects()) {
            now.objects.push_back(object.get());
            now.starts.emplace_back(object->startX(), object->startY());
        }
        return now;
    }

    std::string cells(int row, int columns) const
    {
        std::string text;
        for (int column = 0; column < columns; ++column)
            text += static_cast<char>(editor->tiles().cellAt(column, row).value_or('?'));
        return text;
    }

    ScratchDir dir;
    Fonts fonts;
    TemplateStore globals;
    std::unique_ptr<LevelEditor> editor = std::make_unique<LevelEditor>();
};

// One action of a sequence: 'p' paints "earth" into the column of row 1, 'e'
// erases it, 'j' places a jar there, 'o' clicks left of the level, 'd' removes
// the object there with the right button, 'h' tries that on the hero, 'm'
// drags the object there two cells to the right, 'M' drags it out of the
// level, 'u' undoes, 'r' redoes.
struct Action {
    char kind;
    int column;
};

struct SequenceCase {
    const char* what;
    std::vector<Action> actions;
    std::string row;  // the first six cells of row 1 at the end
    size_t objects;   // the hero and the jars at the end
    size_t undo, redo;
};

TEST_F(UndoRedoTest, UndoAndRedoWalkBackAndForthThroughTheChanges)
{
    const SequenceCase cases[] = {
        {"paint three, undo two, redo one",
         {{'p', 0}, {'p', 1}, {'p', 2}, {'u', 0}, {'u', 0}, {'r', 0}}, "##....", 1, 2, 1},
        {"undoing an erase brings the block back",
         {{'p', 0}, {'e', 0}, {'u', 0}}, "#.....", 1, 1, 1},
        {"painting a cell with the byte it holds is no step",
         {{'p', 0}, {'p', 0}, {'u', 0}}, "......", 1, 0, 1},
        {"clicks that change nothing keep the redo list",
         {{'p', 0}, {'p', 1}, {'u', 0}, {'e', 3}, {'o', 0}, {'r', 0}}, "##....", 1, 2, 0},
        {"a new change after undo drops the redo list",
         {{'p', 0}, {'p', 1}, {'u', 0}, {'u', 0}, {'p', 4}, {'r', 0}}, "....#.", 1, 1, 0},
        {"placed objects are taken back last first",
         {{'j', 0}, {'j', 0}, {'p', 2}, {'u', 0}, {'u', 0}}, "......", 2, 1, 2},
        {"paint, place and erase in one cell, all undone and redone",
         {{'p', 0}, {'j', 0}, {'e', 0}, {'u', 0}, {'u', 0}, {'u', 0}, {'r', 0}, {'r', 0},
          {'r', 0}},
         "......", 2, 3, 0},
        {"nothing to undo or redo", {{'u', 0}, {'r', 0}}, "......", 1, 0, 0},
        {"a removed jar comes back at its place in the list",
         {{'j', 0}, {'j', 1}, {'d', 0}, {'u', 0}, {'r', 0}, {'u', 0}}, "......", 3, 2, 1},
        {"the hero is not removed", {{'h', 0}}, "......", 1, 0, 0},
        {"a moved jar goes back and forth, keeping its place in the list",
         {{'j', 0}, {'j', 0}, {'m', 0}, {'u', 0}, {'r', 0}}, "......", 3, 3, 0},
        {"a jar let go outside the level stays", {{'j', 0}, {'M', 0}}, "......", 2, 1, 0},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        editor = std::make_unique<LevelEditor>();
        open(40, 20);
        editor->setCamera(0, 0);
        editor->update();
        // Every state the changes went through; undo and redo move along them.
        std::vector<EditedState> states{state()};
        size_t current = 0;
        for (size_t i = 0; i < c.actions.size(); ++i) {
            const Action& action = c.actions[i];
            SCOPED_TRACE("action " + std::to_string(i) + " " + action.kind);
            if (action.kind == 'u' || action.kind == 'r') {
                bool undo = action.kind == 'u';
                bool possible = undo ? current > 0 : current + 1 < states.size();
                EXPECT_EQ(undo ? editor->undo() : editor->redo(), possible);
                if (possible)
                    current = undo ? current - 1 : current + 1;
                EXPECT_TRUE(state() == states[current]);
            } else if (std::string("dhmM").find(action.kind) != std::string::npos) {
                EditedState before = state();
                int x = action.column * 32 + 5;
                if (action.kind == 'h') {
                    editor->setCursor(45, 55);
                    CaptureStderr();
                    EXPECT_FALSE(editor->removeAtCursor());
                    EXPECT_NE(GetCapturedStderr(), "");
                } else if (action.kind == 'd') {
                    editor->setCursor(x, 37);
                    EXPECT_TRUE(editor->removeAtCursor());
                } else {
                    editor->setCursor(x, 37);
                    EXPECT_TRUE(editor->beginDrag());
                    editor->setCursor(action.kind == 'm' ? x + 64 : -10, 37);
                    editor->continueDrag(true);
                    editor->continueDrag(false);
                    EXPECT_FALSE(editor->dragging());
                    // Moved by whole cells, its offset in the cell (0 here) kept.
                    const BaseObject& moved = *editor->selected();
                    EXPECT_EQ(moved.startX(), action.kind == 'm' ? action.column * 32 + 64 : action.column * 32);
                    EXPECT_EQ(moved.x(), moved.startX());
                }
                if (!(state() == before)) {
                    states.resize(current + 1);
                    states.push_back(state());
                    ++current;
                }
            } else {
                choose(action.kind == 'p' ? "earth" : action.kind == 'j' ? "jar" : nullptr);
                EditedState before = state();
                if (action.kind == 'o')
                    editor->scrollView(-100, 0);  // the origin now stands at x = 100
                clickCell(action.column, 1);
                if (action.kind == 'o')
                    editor->scrollView(100, 0);
                if (!(state() == before)) {
                    states.resize(current + 1);
                    states.push_back(state());
                    ++current;
                }
            }
            EXPECT_EQ(editor->undoCount(), current);
            EXPECT_EQ(editor->redoCount(), states.size() - 1 - current);
        }
        EXPECT_EQ(cells(1, 6), c.row);
        EXPECT_EQ(editor->objects().size(), c.objects);
        EXPECT_EQ(editor->undoCount(), c.undo);
        EXPECT_EQ(editor->redoCount(), c.redo);
    }
}

TEST_F(UndoRedoTest, UndoTakesOutExactlyThePlacedObjectWhereverItStandsInTheList)
{
    // 200 cells wide; the jar "far" stands out of play at x = 5000.
    open(200, 20, "<levelobject type=\"jar\" x=\"5000\" y=\"10\"/>");
    editor->update();
    const BaseObject* far = editor->objects()[0].get();
    const BaseObject* hero = editor->objects()[1].get();
    ASSERT_EQ(editor->activeObjects(), (std::vector<BaseObject*>{editor->objects()[1].get()}));
    choose("jar");
    clickAt(100, 100);
    ASSERT_EQ(editor->objects().size(), 3u);
    const BaseObject* placed = editor->objects()[2].get();

    // The view moves on before the undo: the hero leaves play and goes to the
    // end of the list, behind the new jar.
    editor->setCamera(4000, 0);
    editor->update();
    auto order = [this] {
        std::vector<const BaseObject*> objects;
        for (const auto& object : editor->objects())
            objects.push_back(object.get());
        return objects;
    };
    ASSERT_EQ(order(), (std::vector<const BaseObject*>{far, placed, hero}));
    ASSERT_TRUE(editor->undo());
    EXPECT_EQ(order(), (std::vector<const BaseObject*>{far, hero}));
    ASSERT_TRUE(editor->redo());
    EXPECT_EQ(order(), (std::vector<const BaseObject*>{far, hero, placed}));

    // In play, it leaves play too.
    editor->setCamera(300, 0);
    editor->update();
    ASSERT_EQ(editor->activeObjects().size(), 2u);
    ASSERT_EQ(editor->activeObjects()[1], placed);
    ASSERT_TRUE(editor->undo());
    EXPECT_EQ(editor->activeObjects(), (std::vector<BaseObject*>{editor->objects()[0].get()}));
    EXPECT_EQ(editor->objects()[0].get(), hero);
    EXPECT_EQ(order(), (std::vector<const BaseObject*>{hero, far}));
    // Redone, it comes back into play at the next update like a new object.
    ASSERT_TRUE(editor->redo());
    EXPECT_FALSE(placed->inPlay());
    editor->update();
    EXPECT_TRUE(placed->inPlay());
}

TEST_F(UndoRedoTest, TheHistoryKeepsTheLastTenThousandSteps)
{
    open(40, 20);
    editor->setCamera(0, 0);
    editor->update();
    // The figure the README and the designers' guide promise, written out
    // rather than read from the history, so that a changed limit shows here.
    const size_t kept = 10000;
    const size_t steps = kept + 1;
    // Earth and erase by turns: the first step paints, the last one as well.
    for (size_t step = 0; step < steps; ++step) {
        choose(step % 2 == 0 ? "earth" : nullptr);
        clickCell(3, 2);
    }
    EXPECT_EQ(cells(2, 4), "...#");
    EXPECT_EQ(editor->undoCount(), kept);
    size_t undone = 0;
    while (editor->undo())
        ++undone;
    EXPECT_EQ(undone, kept);
    // The oldest step, the first paint, is forgotten: its block stays.
    EXPECT_EQ(cells(2, 4), "...#");
    EXPECT_EQ(editor->redoCount(), kept);
    // So the level is not the one opened, though nothing is left to undo.
    EXPECT_TRUE(editor->unsaved());
}

TEST_F(UndoRedoTest, UndoNeverWritesTheFileAndASaveAfterItWritesWhatIsShown)
{
    open(40, 20);
    editor->setCamera(0, 0);
    editor->update();
    const std::string opened = editor->levelText();
    choose("earth");
    clickCell(2, 2);
    choose("jar");
    clickCell(5, 5);
    CaptureStderr();
    ASSERT_TRUE(editor->save());
    GetCapturedStderr();
    const std::string saved = dir.read("edit.xml");
    ASSERT_NE(saved, opened);

    ASSERT_TRUE(editor->undo());
    ASSERT_TRUE(editor->undo());
    EXPECT_EQ(dir.read("edit.xml"), saved);
    EXPECT_EQ(editor->levelText(), opened);
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(dir.read("edit.xml"), opened);
    ASSERT_TRUE(editor->redo());
    ASSERT_TRUE(editor->redo());
    EXPECT_EQ(editor->levelText(), saved);
}

}  // namespace
