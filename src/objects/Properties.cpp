#include "objects/Properties.h"

#include <algorithm>

bool hasProperty(const PropertyList& list, std::string_view word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

void addProperty(PropertyList& list, const std::string& word)
{
    list.push_back(word);
}

void removeProperty(PropertyList& list, const std::string& word)
{
    auto found = std::find(list.begin(), list.end(), word);
    if (found != list.end())
        list.erase(found);
}
