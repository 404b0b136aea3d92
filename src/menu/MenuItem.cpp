/*
 * Builds menu items and fills their two argument lists: text arguments, copied into strings, and
 * integer format arguments that shownLabel hands to formatText to fill the label's escapes.
 */
#include "menu/MenuItem.h"

#include <utility>

MenuItem::MenuItem(std::string label, std::string action, uint32_t x, uint32_t y,
                   uint32_t width, uint32_t height)
    : x_(x), y_(y), width_(width), height_(height), label_(std::move(label)),
      action_(std::move(action))
{
}

bool MenuItem::addArgument(const char* text)
{
    if (!text) {
        return false;
    }
    arguments_.push_back(text);
    return true;
}

void MenuItem::addFormatArgument(const int32_t& value)
{
    formatArguments_.push_back(TextArgument::of(value));
}

const char* MenuItem::firstArgument() const
{
    // The pointer lives in the item's own string, valid until arguments are added again.
    return arguments_.empty() ? nullptr : arguments_.front().c_str();
}

std::string MenuItem::shownLabel() const
{
    return formatText(label_, &formatArguments_);
}
