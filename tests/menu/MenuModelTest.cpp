/*
 * Checks the menu model through CountingMenu, a BaseMenu that records each page it enters. It
 * covers selection wrapping, item sizes of 12 pixels per stored character and 17 pixels in height,
 * item arguments, labels whose "%e" reads a key binding each time they are shown, and pointer hit
 * tests. It also covers moving between pages with showPage, gotoPage and back and their history,
 * how update() handles "goto page" and "return", and how pages are laid out and drawn over a
 * background piece.
 */
#include "menu/BaseMenu.h"
#include "menu/MenuTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Counts the pages it enters.
class CountingMenu : public BaseMenu {
public:
    // Records the name of whichever page is current when the hook runs.
    void pageEntered() override { entered.push_back(currentPage()->name()); }
    std::vector<std::string> entered;
};

class MenuModelTest : public MenuDrawingTest {
protected:
    // A page at (320, 288) with items of the given labels, all with action "none".
    MenuPage& pageOf(const std::vector<std::string>& labels)
    {
        // Adding under an existing name empties that page, so each call in a loop starts from a
        // page with only the given items.
        MenuPage* page = menu.addPage("page", 320, 288);
        for (const std::string& label : labels) {
            page->addItem(label, "none", 0, 0);
        }
        return *page;
    }

    CountingMenu menu;
};

TEST_F(MenuModelTest, SelectionWrapsAtBothEnds)
{
    struct Case {
        const char* what;
        size_t items;
        uint32_t from;
        bool next;
        uint32_t expected;
    };
    // From an index past the end, next goes to the first item and previous to the last; with one
    // item or none the selection stays put.
    const std::vector<Case> cases = {
        {"next in the middle", 3, 0, true, 1},
        {"next on the last goes to the first", 3, 2, true, 0},
        {"previous on the first goes to the last", 3, 0, false, 2},
        {"previous in the middle", 3, 2, false, 1},
        {"next with one item stays", 1, 0, true, 0},
        {"previous with one item stays", 1, 0, false, 0},
        {"next without items stays", 0, 0, true, 0},
        {"previous without items stays", 0, 0, false, 0},
        {"next from beyond the items goes to the first", 2, 5, true, 0},
        {"previous from beyond the items goes to the last", 2, 5, false, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        MenuPage& page = pageOf(std::vector<std::string>(test.items, "Item"));
        page.setSelected(test.from);
        if (test.next) {
            page.selectNext();
        } else {
            page.selectPrevious();
        }
        EXPECT_EQ(page.selected(), test.expected);
    }
}

TEST_F(MenuModelTest, ItemsAreMeasuredOnTheStoredLabel)
{
    MenuPage* page = menu.addPage("page", 100, 50);
    EXPECT_EQ(page->spacing(), 3u);
    MenuItem& first = page->addItem("Climb up:   %e", "change key", 10, 20);
    // 14 stored characters ("%e" counts as two) * 12 = 168; x and y are the page's position plus
    // the item's offset: 100 + 10 and 50 + 20.
    EXPECT_EQ(first.width(), 14u * 12u);
    EXPECT_EQ(first.height(), 17u);
    EXPECT_EQ(first.x(), 110u);
    EXPECT_EQ(first.y(), 70u);
    page->setSpacing(5);
    page->addItem("Quit", "quit", 0, 0);
    EXPECT_EQ(page->maxWidth(), 168u);
    // Each item's height plus the spacing of its time.
    EXPECT_EQ(page->totalHeight(), 20u + 22u);

    page->clear();
    EXPECT_TRUE(page->items().empty());
    EXPECT_EQ(page->maxWidth(), 0u);
    EXPECT_EQ(page->totalHeight(), 0u);
    // clear() sets the spacing to 0, not back to the default 3, so the next item adds only its 17
    // pixels.
    EXPECT_EQ(page->spacing(), 0u);
    page->addItem("Quit", "quit", 0, 0);
    EXPECT_EQ(page->totalHeight(), 17u);
}

TEST_F(MenuModelTest, ItemArguments)
{
    MenuPage& page = pageOf({"Go"});
    MenuItem& item = *page.items().front();
    EXPECT_EQ(item.firstArgument(), nullptr);
    // A null argument is refused and nothing is stored.
    EXPECT_FALSE(item.addArgument(nullptr));
    EXPECT_TRUE(item.arguments().empty());
    EXPECT_TRUE(item.addArgument("options"));
    EXPECT_TRUE(item.addArgument("unused"));
    EXPECT_STREQ(item.firstArgument(), "options");
}

TEST_F(MenuModelTest, LabelsReadTheirFormatArgumentsWhenShown)
{
    MenuPage* page = menu.addPage("page", 0, 0);
    int32_t key = 119;
    MenuItem& bound = page->addItem("Jump: %e", "change key", 0, 0);
    // The item keeps a reference to key and reads it on each shownLabel call, so later changes to
    // key show up.
    bound.addFormatArgument(key);
    MenuItem& literal = page->addItem("100% sure", "none", 0, 0);
    EXPECT_EQ(bound.shownLabel(), "Jump: w");
    key = 32;
    EXPECT_EQ(bound.shownLabel(), "Jump: Space");
    key = 0;
    EXPECT_EQ(bound.shownLabel(), "Jump: ");
    // A "%" not followed by "e" is left as written.
    EXPECT_EQ(literal.shownLabel(), "100% sure");
}

TEST_F(MenuModelTest, PointerHitTestIncludesEveryEdge)
{
    MenuPage* page = menu.addPage("page", 0, 0);
    // The hit area includes both edges, so a 48-wide item answers from x 100 through 148 and a
    // 17-high one from y 200 through 217.
    page->addItem("Four", "none", 100, 200);   // 48 x 17 at (100, 200)
    page->addItem("Other", "none", 100, 220);  // 60 x 17 at (100, 220)
    page->addItem("Twin", "none", 100, 200);   // under the first: never found
    struct Case {
        const char* what;
        int x;
        int y;
        bool hovered;
        uint32_t selected;
    };
    const std::vector<Case> cases = {
        {"top-left corner", 100, 200, true, 0},
        {"right column x + width", 148, 210, true, 0},
        {"bottom row y + height", 120, 217, true, 0},
        {"one past the right", 149, 210, false, 0},
        {"one below is still outside the second", 120, 218, false, 0},
        {"second item", 101, 221, true, 1},
        {"outside keeps the selection", 10, 10, false, 1},
        {"negative position is outside", -1, 205, false, 1},
        {"overlapping items: the first in order", 110, 205, true, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // A miss clears hovered but keeps the last selection.
        page->hoverAt(test.x, test.y);
        EXPECT_EQ(page->hovered(), test.hovered);
        EXPECT_EQ(page->selected(), test.selected);
    }
}

TEST_F(MenuModelTest, PageChangesAndHistory)
{
    MenuPage* first = menu.addPage("first", 320, 288);
    first->addItem("A", "none", 0, 0);
    first->addItem("B", "none", 0, 0);
    MenuPage* second = menu.addPage("second", 320, 288);
    second->addItem("C", "none", 0, 0);
    second->addItem("D", "none", 0, 0);
    // addPage makes the new page current without entering it.
    EXPECT_EQ(menu.currentPage(), second);
    EXPECT_TRUE(menu.entered.empty());

    first->setSelected(1);
    menu.showPage("first");
    EXPECT_EQ(menu.currentPage(), first);
    EXPECT_EQ(first->selected(), 1u) << "showPage keeps the selection";
    EXPECT_EQ(menu.entered, std::vector<std::string>{"first"});

    second->setSelected(1);
    EXPECT_TRUE(menu.gotoPage("second"));
    EXPECT_EQ(second->selected(), 0u) << "gotoPage selects the first item";
    // gotoPage pushes the page being left even when it is the same page.
    EXPECT_TRUE(menu.gotoPage("second")) << "the same page goes on the history too";
    EXPECT_EQ(menu.history().size(), 2u);

    CaptureStderr();
    EXPECT_FALSE(menu.gotoPage("missing"));
    // Unlike showPage, a failed gotoPage prints nothing and changes neither the page nor the
    // history.
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(menu.currentPage(), second);
    EXPECT_EQ(menu.history().size(), 2u);

    EXPECT_TRUE(menu.back());
    EXPECT_EQ(menu.currentPage(), second);
    EXPECT_TRUE(menu.back());
    EXPECT_EQ(menu.currentPage(), first);
    EXPECT_EQ(first->selected(), 0u) << "back selects the first item";
    EXPECT_FALSE(menu.back());
    EXPECT_EQ(menu.currentPage(), first);
    // back() enters the page it returns to, so the trace reads: showPage first, goto second twice,
    // then back to second and back to first.
    EXPECT_EQ(menu.entered,
              (std::vector<std::string>{"first", "second", "second", "second", "first"}));

    EXPECT_TRUE(menu.gotoPage("second"));
    CaptureStderr();
    menu.showPage("missing");
    EXPECT_EQ(GetCapturedStderr(), "Warning: menu page missing not found\n");
    EXPECT_EQ(menu.currentPage(), second);
    // A failed showPage keeps both the current page and the history.
    EXPECT_EQ(menu.history().size(), 1u);
    menu.showPage("first");
    EXPECT_TRUE(menu.history().empty()) << "showPage empties the history";
}

TEST_F(MenuModelTest, AddingAPageUnderAnExistingNameEmptiesThatPage)
{
    MenuPage* page = menu.addPage("page", 10, 20);
    page->addItem("Item", "none", 0, 0);
    page->setSelected(1);
    menu.addPage("other", 0, 0);
    EXPECT_TRUE(menu.gotoPage("page"));
    // Re-adding returns the same page object with no items, the default spacing 3 and the new
    // position; history entries that point to it stay valid.
    EXPECT_EQ(menu.addPage("page", 30, 40), page);
    EXPECT_TRUE(page->items().empty());
    EXPECT_EQ(page->spacing(), 3u);
    EXPECT_EQ(page->x(), 30);
    EXPECT_EQ(page->y(), 40);
    EXPECT_TRUE(menu.back()) << "the history still names living pages";
}

TEST_F(MenuModelTest, UpdateHandlesGotoAndReturn)
{
    struct Case {
        const char* what;
        std::string action;
        std::vector<const char*> arguments;
        bool startFromHistory;  // reach "from" through gotoPage rather than showPage
        std::string expectedPage;
        bool stillActivated;
    };
    const std::vector<Case> cases = {
        {"goto an existing page", "goto page", {"to"}, false, "to", false},
        {"goto a missing page only clears the flag", "goto page", {"blah"}, false, "from", false},
        {"goto without an argument", "goto page", {}, false, "from", false},
        {"return with a history", "return", {}, true, "home", false},
        {"return with an empty history", "return", {}, false, "from", false},
        {"another word is left to the caller", "start", {}, false, "from", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        CountingMenu menu;
        menu.addPage("home", 320, 288)->addItem("Home", "none", 0, 0);
        MenuPage* from = menu.addPage("from", 320, 288);
        from->addItem("First", "none", 0, 0);
        MenuItem& item = from->addItem("Chosen", test.action, 0, 0);
        for (const char* argument : test.arguments) {
            item.addArgument(argument);
        }
        menu.addPage("to", 320, 288)->addItem("To", "none", 0, 0);
        menu.showPage("home");
        if (test.startFromHistory) {
            menu.gotoPage("from");
        } else {
            menu.showPage("from");
        }
        from->setSelected(1);
        from->setActivated(true);
        menu.update();
        EXPECT_EQ(menu.currentPage()->name(), test.expectedPage);
        EXPECT_EQ(from->activated(), test.stillActivated);
        // Whatever page becomes current is never left activated.
        EXPECT_FALSE(menu.currentPage() != from && menu.currentPage()->activated());
    }
}

TEST_F(MenuModelTest, PageLeftWithReturnIsEnteredAgainFresh)
{
    menu.addPage("top", 320, 288)->addItem("Options", "goto page", 0, 0).addArgument("options");
    MenuPage* options = menu.addPage("options", 320, 288);
    options->addItem("Set Volume", "goto page", 0, 0).addArgument("blah");
    options->addItem("Return", "return", 0, 0);
    menu.showPage("top");
    menu.currentPage()->setActivated(true);
    menu.update();
    ASSERT_EQ(menu.currentPage(), options);
    options->selectNext();
    options->setActivated(true);
    menu.update();
    EXPECT_EQ(menu.currentPage()->name(), "top");
    menu.currentPage()->setActivated(true);
    menu.update();
    EXPECT_EQ(menu.currentPage(), options);
    // Coming back through "goto page" after a "return" selects the first item again and clears the
    // activation.
    EXPECT_EQ(options->selected(), 0u);
    EXPECT_FALSE(options->activated());
}

TEST_F(MenuModelTest, CentredPageIsDrawnOverAPieceOfTheBackground)
{
    // Three items of 8, 7 and 4 characters around (320, 288), spacing 3:
    // totalHeight 60, lines at y = 258, 278 and 298.
    MenuPage& page = pageOf({"New Game", "Options", "Quit"});
    page.setSelected(1);
    menu.draw(*screen_);
    EXPECT_EQ(page.items()[0]->x(), 272u);
    EXPECT_EQ(page.items()[0]->y(), 258u);
    EXPECT_EQ(page.items()[1]->x(), 320u - 42u);
    EXPECT_EQ(page.items()[1]->y(), 278u);
    EXPECT_EQ(page.items()[2]->x(), 296u);
    EXPECT_EQ(page.items()[2]->y(), 298u);
    // Item widths are 96, 84 and 48, centred on x 320 at 272, 278 and 296.
    expectText(272, 258, 8, 'r');
    expectText(278, 278, 7, 'b');
    expectText(296, 298, 4, 'r');
    // The background piece: 144 x 90 at (248, 243).
    EXPECT_EQ(colourAt(248, 243), 'g');
    EXPECT_EQ(colourAt(248 + 143, 243 + 89), 'g');
    EXPECT_EQ(colourAt(247, 243), 'k');
    EXPECT_EQ(colourAt(248, 242), 'k');
    EXPECT_EQ(colourAt(248 + 144, 243), 'k');
    EXPECT_EQ(colourAt(248, 243 + 90), 'k');
    // Between the lines the background shows.
    EXPECT_EQ(colourAt(300, 276), 'g');
}

TEST_F(MenuModelTest, PanelPageKeepsItsPositions)
{
    MenuPage* page = menu.addPage("panel", 480, 0);
    page->addItem("None", "change object", 10, 10);
    page->addItem("Beetle", "change object", 10, 30);
    // With the second flag set and the third clear, items keep their offsets from the page's
    // corner, and a 160 x 480 background piece covers the panel; item 0 is selected by default, so
    // "None" is blue.
    page->draw(*screen_, true, false, 160, 480);
    EXPECT_EQ(page->items()[1]->x(), 490u);
    EXPECT_EQ(page->items()[1]->y(), 30u);
    expectText(490, 10, 4, 'b');
    expectText(490, 30, 6, 'r');
    EXPECT_EQ(colourAt(480, 0), 'g');
    EXPECT_EQ(colourAt(639, 479), 'g');
    EXPECT_EQ(colourAt(479, 0), 'k');
}

TEST_F(MenuModelTest, DrawingWithoutBackgroundDrawsOnlyTheItems)
{
    MenuPage& page = pageOf({"Quit"});
    page.draw(*screen_, false, true, 0, 0);
    // A single line with spacing 3 has totalHeight 20, so it sits at 288 - 10; 48 wide gives x
    // 296.
    expectText(296, 288 - 10, 4, 'b');
    // With the background flag clear, the pixels around the text stay black.
    EXPECT_EQ(colourAt(296, 276), 'k');
}

}  // namespace
