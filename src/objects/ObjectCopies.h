#pragma once

#include <map>
#include <memory>

class BaseObject;

// Which copy stands for which original while a set of objects is copied as a
// whole (a level's snapshot): the copies' references to other objects (contact
// partners, a thrower's target) are pointed at the copies once all exist.
class ObjectCopies {
public:
    // Notes copy as the copy of original and hands it over.
    std::unique_ptr<BaseObject> add(const BaseObject& original, BaseObject* copy);
    // A part owned by a copied object (a rune), noted the same way.
    void addPart(const BaseObject& original, BaseObject& copy);
    // The copy of original; null for null and for objects that were not copied
    // (tile proxies, which live for one frame only).
    BaseObject* copyOf(const BaseObject* original) const;

private:
    // Looked up by address only; nothing is ever walked in this order.
    std::map<const BaseObject*, BaseObject*> copies_;
};
