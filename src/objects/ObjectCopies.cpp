/*
 * Maps each original of a copied set to its copy through a shared key: add and addPart stamp both
 * objects with the next index and append them to two parallel vectors, and copyOf reads the
 * original's key back and answers only if it points at that same original.
 */
#include "objects/ObjectCopies.h"

#include "objects/BaseObject.h"

void ObjectCopies::clear()
{
    originals_.clear();
    copies_.clear();
}

std::unique_ptr<BaseObject> ObjectCopies::add(const BaseObject& original, BaseObject* copy)
{
    addPart(original, *copy);
    return std::unique_ptr<BaseObject>(copy);
}

void ObjectCopies::addPart(const BaseObject& original, BaseObject& copy)
{
    auto key = static_cast<int32_t>(originals_.size());
    original.copyKey_ = key;
    copy.copyKey_ = key;
    originals_.push_back(&original);
    copies_.push_back(&copy);
}

BaseObject* ObjectCopies::copyOf(const BaseObject* original) const
{
    if (original == nullptr)
        return nullptr;
    // The key may be left from another set: it counts only where it leads back.
    int32_t key = original->copyKey_;
    if (key < 0 || static_cast<size_t>(key) >= originals_.size() || originals_[key] != original)
        return nullptr;
    return copies_[static_cast<size_t>(key)];
}
