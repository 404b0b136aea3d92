#pragma once

#include "menu/MenuItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Screen;

// One named page of a menu: its items in display order, the selection, and the
// flags the frame code raises (activated) and the pointer test sets (hovered).
class MenuPage {
public:
    // Spacing in pixels below every item of a new page.
    static constexpr uint32_t defaultSpacing = 3;

    // (x, y): the centre of the item block of a centred page, the top-left
    // corner of a panel page; screen pixels.
    MenuPage(std::string name, int32_t x, int32_t y);
    virtual ~MenuPage() = default;
    MenuPage(const MenuPage&) = delete;
    MenuPage& operator=(const MenuPage&) = delete;

    // Appends an item at (x + dx, y + dy), measured in the font "white": 12
    // pixels per character of the label as stored, escapes included, 17 high.
    // The caller gives the returned item its arguments.
    MenuItem& addItem(const std::string& label, const std::string& action, int32_t dx,
                      int32_t dy);
    // Deletes every item; maxWidth, totalHeight and spacing become 0.
    void clear();

    // Wrap around at both ends; nothing happens on a page without items.
    void selectNext();
    void selectPrevious();
    // Selects the first item containing (px, py), edges included, and sets
    // hovered; outside every item only hovered is cleared.
    void hoverAt(int px, int py);

    // The background piece (when withBackground), then every item, the selected
    // one in the font "blue", the others in "white". centred lays the items out
    // around the anchor first; a non-zero panel size takes that much of the menu
    // background placed at the anchor instead of a piece sized by the items.
    void draw(Screen& screen, bool withBackground, bool centred, uint32_t panelWidth,
              uint32_t panelHeight);

    // The selected item; null when the page has none at that index.
    MenuItem* selectedItem() const;
    // The action word of the selected item; empty without one.
    std::string selectedAction() const;

    bool activated() const { return activated_; }
    void setActivated(bool activated) { activated_ = activated; }
    bool hovered() const { return hovered_; }
    uint32_t selected() const { return selected_; }
    void setSelected(uint32_t index) { selected_ = index; }
    int32_t x() const { return x_; }
    int32_t y() const { return y_; }
    void setAnchor(int32_t x, int32_t y)
    {
        x_ = x;
        y_ = y;
    }
    uint32_t spacing() const { return spacing_; }
    void setSpacing(uint32_t spacing) { spacing_ = spacing; }
    uint32_t maxWidth() const { return maxWidth_; }
    uint32_t totalHeight() const { return totalHeight_; }
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }

private:
    bool activated_ = false;
    bool hovered_ = false;
    uint32_t selected_ = 0;
    int32_t x_;
    int32_t y_;
    uint32_t spacing_ = defaultSpacing;
    uint32_t maxWidth_ = 0;
    uint32_t totalHeight_ = 0;
    std::string name_;
    std::vector<std::unique_ptr<MenuItem>> items_;
};
