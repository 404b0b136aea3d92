/*
 * Keeps named pages in a map and moves between them. addPage makes or resets a page and makes it
 * current. showPage jumps and forgets the history, gotoPage pushes the current page before
 * switching, and back pops it; these three call the pageEntered hook so derived menus can refill
 * the new page. update hands an activated item to handleNavigation.
 */
#include "menu/BaseMenu.h"

#include <cstdio>

void BaseMenu::update()
{
    if (current_ && current_->activated()) {
        handleNavigation(*current_);
    }
}

void BaseMenu::reserved() {}

void BaseMenu::draw(Screen& screen)
{
    if (current_) {
        current_->draw(screen, true, true, 0, 0);
    }
}

void BaseMenu::pageEntered() {}

MenuPage* BaseMenu::addPage(const std::string& name, int32_t x, int32_t y)
{
    // operator[] inserts an empty slot for a new name; an existing page is reset in place rather
    // than replaced, so pointers to it in history_ or current_ stay valid.
    std::unique_ptr<MenuPage>& slot = pages_[name];
    if (slot) {
        slot->clear();
        slot->setAnchor(x, y);
        slot->setSpacing(MenuPage::defaultSpacing);
        slot->setSelected(0);
        slot->setActivated(false);
    } else {
        slot = std::make_unique<MenuPage>(name, x, y);
    }
    current_ = slot.get();
    return current_;
}

void BaseMenu::showPage(const std::string& name)
{
    MenuPage* target = page(name);
    if (!target) {
        fprintf(stderr, "Warning: menu page %s not found\n", name.c_str());
        return;
    }
    current_ = target;
    pageEntered();
    // Cleared after pageEntered, so any page the hook pushes is dropped too.
    history_.clear();
}

bool BaseMenu::gotoPage(const std::string& name)
{
    MenuPage* target = page(name);
    if (!target) {
        return false;
    }
    history_.push_back(current_);
    target->setSelected(0);
    current_ = target;
    pageEntered();
    return true;
}

bool BaseMenu::back()
{
    if (history_.empty()) {
        return false;
    }
    MenuPage* previous = history_.back();
    history_.pop_back();
    previous->setSelected(0);
    current_ = previous;
    pageEntered();
    return true;
}

MenuPage* BaseMenu::page(const std::string& name) const
{
    auto found = pages_.find(name);
    return found == pages_.end() ? nullptr : found->second.get();
}

bool BaseMenu::handleNavigation(MenuPage& page)
{
    MenuItem* item = page.selectedItem();
    if (!item) {
        return false;
    }
    if (item->action() == "goto page") {
        // Lowered on the page being left, so coming back to it does not run the item again.
        page.setActivated(false);
        // Without an argument there is no page to go to.
        const char* target = item->firstArgument();
        if (target) {
            gotoPage(target);
        }
        return true;
    }
    if (item->action() == "return") {
        page.setActivated(false);
        back();
        return true;
    }
    return false;
}
