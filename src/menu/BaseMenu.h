#pragma once

#include "menu/MenuPage.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Screen;

// Named pages of items with a current page and a history for going back. The
// game's menus and the editor's object panel derive from it.
class BaseMenu {
public:
    BaseMenu() = default;
    // Deletes every page, and with them their items.
    virtual ~BaseMenu() = default;
    BaseMenu(const BaseMenu&) = delete;
    BaseMenu& operator=(const BaseMenu&) = delete;

    // Handles an activation of the current page's "goto page" and "return" items;
    // other actions keep the flag raised for the caller.
    virtual void update();
    // Does nothing in every menu.
    virtual void reserved();
    // The current page over its background piece, centred on its anchor.
    virtual void draw(Screen& screen);
    // Runs after the current page changed through showPage, gotoPage or back.
    virtual void pageEntered();

    // A new empty page with spacing 3 becomes current, without pageEntered. A
    // name that already has a page gets that page back emptied, so that nothing
    // refers to a deleted page.
    MenuPage* addPage(const std::string& name, int32_t x, int32_t y);
    // Keeps the page's selection and empties the history; an unknown name is
    // reported and changes nothing.
    void showPage(const std::string& name);
    // false, silently, for an unknown name; otherwise the current page goes on
    // the history and the named one is entered with its first item selected.
    bool gotoPage(const std::string& name);
    // false when the history is empty; otherwise the page on its top is entered
    // again with its first item selected.
    bool back();

    MenuPage* currentPage() const { return current_; }
    // Null when no page has that name.
    MenuPage* page(const std::string& name) const;
    const std::vector<MenuPage*>& history() const { return history_; }

protected:
    // "goto page" and "return" on a page whose activation is raised: the flag is
    // cleared on that page before the page changes. false for any other action.
    bool handleNavigation(MenuPage& page);

private:
    std::map<std::string, std::unique_ptr<MenuPage>> pages_;
    std::vector<MenuPage*> history_;  // most recent last
    MenuPage* current_ = nullptr;
};
