/*
 * Checks how EditorMenu builds its side panel from a TemplateStore's map and turns clicks into a
 * chosen template. build() fills a page named "object page" at (480, 0) with "None" followed by at
 * most 22 templates in name order, and every item has the action "change object". A click is acted
 * out by hovering over an item, raising the page's activation and calling update(). After that,
 * chosen() returns the template or null. Drawing is checked by sampling colours, where 'k' is
 * untouched black, 'g' is the menu background, 'r' is plain text and 'b' is selected text.
 */
#include "menu/EditorMenu.h"
#include "menu/MenuTestSupport.h"
#include "objects/BaseObject.h"
#include "objects/TemplateStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class EditorMenuTest : public MenuDrawingTest {
protected:
    // Stores a BaseObject under its own name, so the name is both the map key and the label the
    // menu shows.
    void add(const std::string& name, const std::string& className)
    {
        auto object = std::make_unique<BaseObject>();
        object->setName(name);
        object->setClassName(className);
        templates.put(name, std::move(object));
    }

    // "t00", "t01", ... of one class, so that name order is numeric order.
    void addNumbered(int count, const std::string& className, const std::string& prefix = "t")
    {
        // Zero-padding below ten makes name order match number order for up to 100 templates, so
        // index 4 becomes "t04" and sorts before "t10".
        for (int i = 0; i < count; ++i)
            add(prefix + (i < 10 ? "0" : "") + std::to_string(i), className);
    }

    std::vector<std::string> labels() const
    {
        std::vector<std::string> result;
        for (const auto& item : menu.currentPage()->items())
            result.push_back(item->label());
        return result;
    }

    // A click in the panel with the pointer at (x, y), as the editor makes it.
    void clickAt(int x, int y)
    {
        // Hovering has to come first so the selection moves onto the item under the pointer before
        // update() acts on the activation.
        menu.currentPage()->hoverAt(x, y);
        menu.currentPage()->setActivated(true);
        menu.update();
    }

    TemplateStore templates;
    EditorMenu menu;
};

TEST_F(EditorMenuTest, ListsNoneAndAtMost22TemplatesInNameOrder)
{
    addNumbered(30, "MovingGroundObject");
    menu.build(0.25, templates.map());
    ASSERT_EQ(menu.currentPage()->name(), "object page");
    EXPECT_EQ(menu.currentPage()->x(), 480);
    EXPECT_EQ(menu.currentPage()->y(), 0);
    std::vector<std::string> shown = labels();
    // 23 items is "None" plus the first 22 of the 30 templates, so t22 to t29 are left out.
    ASSERT_EQ(shown.size(), 23u);
    EXPECT_EQ(shown.front(), "None");
    EXPECT_EQ(shown[1], "t00");
    EXPECT_EQ(shown.back(), "t21");

    const auto& items = menu.currentPage()->items();
    struct Place {
        size_t index;
        uint32_t x, y;
    };
    // Items stand 20 pixels apart from y 10, at x 490, which is the page x 480 plus 10, so index
    // 22 sits at 10 + 22 * 20 = 450.
    for (const Place& place : {Place{0, 490, 10}, Place{1, 490, 30}, Place{2, 490, 50},
                               Place{22, 490, 450}}) {
        EXPECT_EQ(items[place.index]->x(), place.x) << place.index;
        EXPECT_EQ(items[place.index]->y(), place.y) << place.index;
        EXPECT_EQ(items[place.index]->action(), "change object");
    }
    EXPECT_EQ(items[0]->arguments(), std::vector<std::string>{"null"});
    // Index 0 is "None", so index 5 holds the fifth template, t04.
    EXPECT_EQ(items[5]->arguments(), std::vector<std::string>{"t04"});
}

TEST_F(EditorMenuTest, RunesBulletsAndManaBarsNeverAppear)
{
    // Bullets and mana bars are passed over without using up a place; runes are
    // not even candidates.
    addNumbered(3, "RuneObject", "a");
    addNumbered(3, "BulletObject", "b");
    addNumbered(3, "PowerBar", "c");
    // The "b" and "c" names sort before "d", so they would take places ahead of d00 if they were
    // counted.
    addNumbered(25, "BlockObject", "d");
    menu.build(0.25, templates.map());
    std::vector<std::string> shown = labels();
    ASSERT_EQ(shown.size(), 23u);
    EXPECT_EQ(shown[1], "d00");
    EXPECT_EQ(shown.back(), "d21");
    // 31 is 3 bullets, 3 mana bars and 25 blocks; the 3 runes are not in objects() at all.
    EXPECT_EQ(menu.objects().size(), 31u) << "every template but the runes is a candidate";
}

TEST_F(EditorMenuTest, WithoutTemplatesOnlyNoneIsShown)
{
    menu.build(0.25, templates.map());
    EXPECT_EQ(labels(), std::vector<std::string>{"None"});
    EXPECT_EQ(menu.chosen(), nullptr);
}

TEST_F(EditorMenuTest, ChoosingAnItemChoosesItsTemplateOrNone)
{
    add("earth", "BlockObject");
    add("walker", "EnemyGroundObject");
    // A template may be called "null" and is still a template.
    add("null", "ManaJar");
    menu.build(0.25, templates.map());
    // "None" always comes first, and the three templates follow in name order, so "null" lands
    // between "earth" and "walker".
    EXPECT_EQ(labels(), (std::vector<std::string>{"None", "earth", "null", "walker"}));

    struct Step {
        int y;  // pointer y in the panel; x is 500
        const char* chosen;
    };
    // Rows start at y 10 and are 20 apart, so y 15 hits "None", 35 hits "earth", 55 hits "null"
    // and 75 hits "walker". "None" gives null, while the template named "null" is a real template.
    const Step steps[] = {
        {35, "earth"}, {75, "walker"}, {15, nullptr}, {55, "null"}, {15, nullptr},
        // Below every item: the item selected last is chosen again.
        {300, nullptr}, {35, "earth"}, {300, "earth"},
    };
    for (const Step& step : steps) {
        clickAt(500, step.y);
        SCOPED_TRACE(step.y);
        if (step.chosen == nullptr)
            EXPECT_EQ(menu.chosen(), nullptr);
        else
            EXPECT_EQ(menu.chosen(), templates.find(step.chosen));
        // update() leaves the activation set, so each step clears it the way the editor would.
        EXPECT_TRUE(menu.currentPage()->activated()) << "the editor clears the activation";
        menu.currentPage()->setActivated(false);
    }
}

TEST_F(EditorMenuTest, WithoutActivationNothingIsChosen)
{
    add("earth", "BlockObject");
    menu.build(0.25, templates.map());
    menu.currentPage()->hoverAt(500, 35);
    menu.update();
    EXPECT_EQ(menu.chosen(), nullptr);
}

TEST_F(EditorMenuTest, ThePanelIsABackgroundPieceWithTheSelectedItemInBlue)
{
    add("earth", "BlockObject");
    menu.build(0.25, templates.map());
    menu.currentPage()->hoverAt(500, 35);
    menu.draw(*screen_);
    // 160 x 480 of the menu background at (480, 0), nothing left of it.
    EXPECT_EQ(colourAt(479, 0), 'k');
    EXPECT_EQ(colourAt(479, 479), 'k');
    EXPECT_EQ(colourAt(480, 0), 'g');
    EXPECT_EQ(colourAt(639, 479), 'g');
    EXPECT_EQ(colourAt(485, 200), 'g');
    expectText(490, 10, 4, 'r');  // "None"
    expectText(490, 30, 5, 'b');  // "earth", selected
}

}  // namespace
