#include "objects/ObjectCopies.h"

#include "objects/BaseObject.h"

std::unique_ptr<BaseObject> ObjectCopies::add(const BaseObject& original, BaseObject* copy)
{
    copies_[&original] = copy;
    return std::unique_ptr<BaseObject>(copy);
}

void ObjectCopies::addPart(const BaseObject& original, BaseObject& copy)
{
    copies_[&original] = &copy;
}

BaseObject* ObjectCopies::copyOf(const BaseObject* original) const
{
    auto found = copies_.find(original);
    return found == copies_.end() ? nullptr : found->second;
}
