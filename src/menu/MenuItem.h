#pragma once

#include "text/Fonts.h"

#include <cstdint>
#include <string>
#include <vector>

// One line of a menu page: a label, the action word chosen with it and the
// action's arguments. Positions and sizes are in screen pixels.
class MenuItem {
public:
    MenuItem(std::string label, std::string action, uint32_t x, uint32_t y, uint32_t width,
             uint32_t height);

    // false, adding nothing, when text is null.
    bool addArgument(const char* text);
    // The integer fills the label's next escape whenever the item is drawn; it
    // belongs to the caller and must outlive the item.
    void addFormatArgument(const int32_t& value);

    // The first argument, or null when the item has none.
    const char* firstArgument() const;

    const std::string& label() const { return label_; }
    const std::string& action() const { return action_; }
    const std::vector<std::string>& arguments() const { return arguments_; }
    const TextArguments& formatArguments() const { return formatArguments_; }
    // The label as drawn now, escapes filled in.
    std::string shownLabel() const;

    uint32_t x() const { return x_; }
    uint32_t y() const { return y_; }
    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    void setPosition(uint32_t x, uint32_t y)
    {
        x_ = x;
        y_ = y;
    }

private:
    uint32_t x_;
    uint32_t y_;
    uint32_t width_;
    uint32_t height_;
    std::string label_;
    std::string action_;
    TextArguments formatArguments_;
    std::vector<std::string> arguments_;
};
