#pragma once

#include "menu/BaseMenu.h"
#include "objects/TemplateStore.h"

#include <cstdint>
#include <vector>

class BaseObject;
class Screen;

// The editor's object panel along the right edge of the screen: one page,
// "object page", with "None" and the level's templates, from which the user
// picks what the next click in the level places.
class EditorMenu : public BaseMenu {
public:
    // Templates listed below "None" at most.
    static constexpr uint32_t maximumListed = 22;

    EditorMenu() = default;

    // Keeps the level's templates (which must outlive the menu), lists them and
    // shows the page. panelFraction is the panel's share of the screen width.
    void build(double panelFraction, const TemplateMap& templates);

    // "change object" chooses the item's template, or none for "null"; the
    // activation stays raised for the editor, which clears it.
    void update() override;
    // The page over a panel-sized piece of the menu background at its anchor.
    void draw(Screen& screen) override;
    // Fills "object page" with "None" and the listable templates.
    void pageEntered() override;

    // The template the editor places; null means erase.
    const BaseObject* chosen() const { return chosen_; }
    // Every template of the level except runes, in name order.
    const std::vector<const BaseObject*>& objects() const { return objects_; }
    double panelFraction() const { return panelFraction_; }
    // Panel width in screen pixels: 160 for the editor's fraction 0.25.
    uint32_t panelWidth() const;

private:
    std::vector<const BaseObject*> objects_;
    const TemplateMap* templates_ = nullptr;
    double panelFraction_ = 0.0;
    const BaseObject* chosen_ = nullptr;
};
