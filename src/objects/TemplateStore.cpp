/*
 * Owns the templates in one map and keeps their raw pointers, under the same names, in a second.
 */
#include "objects/TemplateStore.h"

#include <utility>

BaseObject* TemplateStore::find(const std::string& name) const
{
    auto found = view_.find(name);
    return found == view_.end() ? nullptr : found->second;
}

BaseObject& TemplateStore::put(const std::string& name, std::unique_ptr<BaseObject> object)
{
    // Taken before the move, which empties object.
    BaseObject& stored = *object;
    view_[name] = &stored;
    owned_[name] = std::move(object);
    return stored;
}
