#pragma once

#include "objects/BaseObject.h"

#include <map>
#include <memory>
#include <string>

// Templates by name, in name order; the objects belong to someone else.
using TemplateMap = std::map<std::string, BaseObject*>;

// The game's global templates: owns them and offers them as a TemplateMap.
class TemplateStore {
public:
    TemplateStore() = default;
    TemplateStore(const TemplateStore&) = delete;
    TemplateStore& operator=(const TemplateStore&) = delete;

    // Null when no template has that name.
    BaseObject* find(const std::string& name) const;
    // Takes the object under the name; an earlier template of that name is
    // deleted (objects made from it hold copies, never references).
    BaseObject& put(const std::string& name, std::unique_ptr<BaseObject> object);
    const TemplateMap& map() const { return view_; }
    size_t size() const { return owned_.size(); }

private:
    std::map<std::string, std::unique_ptr<BaseObject>> owned_;
    TemplateMap view_;
};
