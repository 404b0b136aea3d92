#include "menu/EditorMenu.h"

#include "core/platform/Screen.h"
#include "objects/BaseObject.h"

namespace {

const char* const objectPage = "object page";

// Screen pixels from a share of the screen width, never negative.
uint32_t widthShare(double fraction)
{
    double pixels = fraction * static_cast<double>(Screen::width);
    return pixels <= 0.0 ? 0u : static_cast<uint32_t>(pixels);
}

// Classes the panel passes over without using up one of its places.
bool unlisted(const BaseObject& object)
{
    return object.className() == "BulletObject" || object.className() == "PowerBar";
}

}  // namespace

void EditorMenu::build(double panelFraction, const TemplateMap& templates)
{
    panelFraction_ = panelFraction;
    templates_ = &templates;
    objects_.clear();
    for (const auto& entry : templates) {
        if (entry.second->className() != "RuneObject")
            objects_.push_back(entry.second);
    }
    // The page's anchor is the panel's top-left corner.
    addPage(objectPage, static_cast<int32_t>(widthShare(1.0 - panelFraction)), 0);
    showPage(objectPage);
}

uint32_t EditorMenu::panelWidth() const
{
    return widthShare(panelFraction_);
}

void EditorMenu::pageEntered()
{
    MenuPage* page = currentPage();
    if (page == nullptr || page->name() != objectPage)
        return;
    page->clear();
    page->addItem("None", "change object", 10, 10).addArgument("null");
    uint32_t count = 0;
    for (const BaseObject* object : objects_) {
        if (count >= maximumListed)
            break;
        if (unlisted(*object))
            continue;
        // 20 pixels per line below "None".
        int32_t dy = 30 + 20 * static_cast<int32_t>(count);
        page->addItem(object->name(), "change object", 10, dy).addArgument(object->name().c_str());
        ++count;
    }
}

void EditorMenu::update()
{
    MenuPage* page = currentPage();
    if (page == nullptr || !page->activated())
        return;
    if (handleNavigation(*page))
        return;
    MenuItem* item = page->selectedItem();
    if (item == nullptr || item->action() != "change object")
        return;
    const char* name = item->firstArgument();
    // "None" is the first item; a template that happens to be named "null" is
    // still a template.
    if (name == nullptr || page->selected() == 0) {
        chosen_ = nullptr;
        return;
    }
    if (templates_ == nullptr)
        return;
    auto found = templates_->find(name);
    if (found != templates_->end())
        chosen_ = found->second;
}

void EditorMenu::draw(Screen& screen)
{
    if (MenuPage* page = currentPage())
        page->draw(screen, true, false, panelWidth(), static_cast<uint32_t>(Screen::height));
}
