#include "menu/MenuPage.h"

#include "core/platform/Screen.h"
#include "menu/MenuBackground.h"

#include <utility>

MenuPage::MenuPage(std::string name, int32_t x, int32_t y)
    : x_(x), y_(y), name_(std::move(name))
{
}

MenuItem& MenuPage::addItem(const std::string& label, const std::string& action, int32_t dx,
                            int32_t dy)
{
    // Without a "white" font glyphSize warns and leaves these as they are: such
    // an item has no size and the pointer never finds it.
    uint32_t glyphWidth = 0;
    uint32_t glyphHeight = 0;
    glyphSize("white", glyphWidth, glyphHeight);
    uint32_t width = glyphWidth * static_cast<uint32_t>(label.size());
    // Positions wrap as unsigned screen pixels, as the pointer test compares them.
    uint32_t itemX = static_cast<uint32_t>(x_) + static_cast<uint32_t>(dx);
    uint32_t itemY = static_cast<uint32_t>(y_) + static_cast<uint32_t>(dy);
    items_.push_back(std::make_unique<MenuItem>(label, action, itemX, itemY, width, glyphHeight));
    if (width > maxWidth_) {
        maxWidth_ = width;
    }
    totalHeight_ += glyphHeight + spacing_;
    return *items_.back();
}

void MenuPage::clear()
{
    items_.clear();
    maxWidth_ = 0;
    totalHeight_ = 0;
    spacing_ = 0;
}

void MenuPage::selectNext()
{
    if (items_.empty()) {
        return;
    }
    selected_ = selected_ + 1 > items_.size() - 1 ? 0 : selected_ + 1;
}

void MenuPage::selectPrevious()
{
    if (items_.empty()) {
        return;
    }
    // A selection left beyond the items by a rebuild goes to the last one.
    selected_ = selected_ == 0 || selected_ > items_.size() ? items_.size() - 1 : selected_ - 1;
}

void MenuPage::hoverAt(int px, int py)
{
    // Unsigned, as the item positions: a negative pointer position lies beyond
    // every item. 64 bits so that an item's far edge cannot wrap.
    uint64_t pointerX = static_cast<uint32_t>(px);
    uint64_t pointerY = static_cast<uint32_t>(py);
    for (size_t index = 0; index < items_.size(); ++index) {
        const MenuItem& item = *items_[index];
        if (item.x() <= pointerX && pointerX <= uint64_t{item.x()} + item.width() &&
            item.y() <= pointerY && pointerY <= uint64_t{item.y()} + item.height()) {
            selected_ = static_cast<uint32_t>(index);
            hovered_ = true;
            return;
        }
    }
    hovered_ = false;
}

void MenuPage::draw(Screen& screen, bool withBackground, bool centred, uint32_t panelWidth,
                    uint32_t panelHeight)
{
    if (withBackground) {
        SDL_Rect piece{0, 0, 0, 0};
        int pieceX = x_;
        int pieceY = y_;
        if (panelWidth != 0 || panelHeight != 0) {
            piece.w = static_cast<Uint16>(panelWidth);
            piece.h = static_cast<Uint16>(panelHeight);
        } else {
            // One and a half times the item block, centred on the anchor.
            piece.w = static_cast<Uint16>(3 * maxWidth_ / 2);
            piece.h = static_cast<Uint16>(3 * totalHeight_ / 2);
            pieceX = x_ - piece.w / 2;
            pieceY = y_ - piece.h / 2;
        }
        screen.blit(&menuBackground, pieceX, pieceY, &piece);
    }
    int64_t top = int64_t{y_} - totalHeight_ / 2;
    for (size_t index = 0; index < items_.size(); ++index) {
        MenuItem& item = *items_[index];
        if (centred) {
            item.setPosition(static_cast<uint32_t>(int64_t{x_} - item.width() / 2),
                             static_cast<uint32_t>(top));
            top += int64_t{item.height()} + spacing_;
        }
        const char* font = index == selected_ ? "blue" : "white";
        // Stored positions are unsigned; read back as signed pixels so that an
        // item left of or above the screen is drawn there, not far off to the right.
        queueText(font, item.label(), static_cast<int32_t>(item.x()),
                  static_cast<int32_t>(item.y()), &item.formatArguments());
        drawQueuedText(screen);
    }
}

MenuItem* MenuPage::selectedItem() const
{
    return selected_ < items_.size() ? items_[selected_].get() : nullptr;
}

std::string MenuPage::selectedAction() const
{
    MenuItem* item = selectedItem();
    return item ? item->action() : std::string();
}
