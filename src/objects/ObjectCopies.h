#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class BaseObject;

// Which copy stands for which original while a set of objects is copied as a
// whole (a level's snapshot): the copies' references to other objects (contact
// partners, a thrower's target) are pointed at the copies once all exist.
// Each original and its copy get the same key, their place in the order they
// were noted; an original is found again by its key, never by its address.
class ObjectCopies {
public:
    // Forgets the copies noted so far (keeping the memory), for the next set.
    void clear();
    // Notes copy as the copy of original and hands it over.
    std::unique_ptr<BaseObject> add(const BaseObject& original, BaseObject* copy);
    // A copy owned elsewhere (a rune, an object assigned in place), noted the same way.
    void addPart(const BaseObject& original, BaseObject& copy);
    // The copy of original; null for null and for objects that were not copied
    // (tile proxies, which stand for a cell while it holds its block). original
    // must be alive.
    BaseObject* copyOf(const BaseObject* original) const;

private:
    std::vector<const BaseObject*> originals_;  // by key
    std::vector<BaseObject*> copies_;           // by key
};
