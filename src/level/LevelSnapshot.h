#pragma once

#include "objects/Properties.h"
#include "resources/AnimationSet.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BaseObject;

// The whole play state of a level at the end of a frame, held apart from it:
// a copy of every object (counters, routes, contacts, runes, properties), which
// of them are in play and in what order, the player, the camera, the restart
// flag and the blocks' animations. Level::restore puts it back so exactly that
// play goes on as if nothing had happened in between; a snapshot can be
// restored any number of times, into the level it was taken from. Taking a
// snapshot into one that is no longer needed reuses its memory. Taking and
// restoring note keys in the objects involved (see ObjectCopies), so one
// snapshot serves one restore at a time.
class LevelSnapshot {
public:
    LevelSnapshot();
    ~LevelSnapshot();
    LevelSnapshot(LevelSnapshot&&) noexcept;
    LevelSnapshot& operator=(LevelSnapshot&&) noexcept;
    LevelSnapshot(const LevelSnapshot&) = delete;
    LevelSnapshot& operator=(const LevelSnapshot&) = delete;

private:
    friend class Level;

    // The property words of the objects, kept as indices into a table of the
    // distinct words: a list may repeat one word thousands of times.
    void clearWords();
    // Appends the list of the next object.
    void keepWords(const PropertyList& list);
    // The list of the object at index, into list (whose strings' memory is reused).
    void wordsOf(size_t index, PropertyList& list) const;
    // How many words the list of the object at index holds.
    size_t wordCount(size_t index) const;

    // In the level list's order; their own property lists are empty.
    std::vector<std::unique_ptr<BaseObject>> objects_;
    std::vector<BaseObject*> active_;                   // among objects_
    BaseObject* player_ = nullptr;                      // among objects_
    int32_t cameraX_ = 0;  // world units
    int32_t cameraY_ = 0;
    bool restarted_ = false;
    std::vector<AnimationSet> blockAnimations_;  // in the order of the block prototypes
    std::vector<std::string> words_;     // distinct, in the order first met
    std::vector<uint32_t> wordCodes_;    // the lists one after another, indices into words_
    std::vector<uint32_t> wordEnds_;     // per object, where its list ends in wordCodes_
    uint32_t lastWord_ = 0;              // the code of the word kept last
    uint64_t serial_ = 0;  // the level's count of snapshots taken, when this one was
};
