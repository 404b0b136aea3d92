#include "level/LevelSnapshot.h"

#include "level/Level.h"
#include "objects/BaseObject.h"
#include "objects/BlockObject.h"
#include "objects/ObjectCopies.h"
#include "objects/PlayerObject.h"

LevelSnapshot::LevelSnapshot() = default;
LevelSnapshot::~LevelSnapshot() = default;
LevelSnapshot::LevelSnapshot(LevelSnapshot&&) noexcept = default;
LevelSnapshot& LevelSnapshot::operator=(LevelSnapshot&&) noexcept = default;

void LevelSnapshot::clearWords()
{
    words_.clear();
    wordCodes_.clear();
    wordEnds_.clear();
    lastWord_ = 0;
}

void LevelSnapshot::keepWords(const PropertyList& list)
{
    for (const std::string& word : list) {
        if (lastWord_ >= words_.size() || words_[lastWord_] != word) {
            size_t code = 0;
            while (code < words_.size() && words_[code] != word)
                ++code;
            if (code == words_.size())
                words_.push_back(word);
            lastWord_ = static_cast<uint32_t>(code);
        }
        wordCodes_.push_back(lastWord_);
    }
    wordEnds_.push_back(static_cast<uint32_t>(wordCodes_.size()));
}

void LevelSnapshot::wordsOf(size_t index, PropertyList& list) const
{
    size_t begin = index == 0 ? 0 : wordEnds_[index - 1];
    size_t end = wordEnds_[index];
    list.resize(end - begin);
    for (size_t i = begin; i < end; ++i)
        list[i - begin] = words_[wordCodes_[i]];
}

size_t LevelSnapshot::wordCount(size_t index) const
{
    return wordEnds_[index] - (index == 0 ? 0 : wordEnds_[index - 1]);
}

namespace {

// Makes targets[index] a copy of source: in place when it is an object of the
// same class, else a new one there (or at the end). False when a new one was made.
bool copyObject(const BaseObject& source, std::vector<std::unique_ptr<BaseObject>>& targets,
                size_t index, ObjectCopies& copies)
{
    if (index < targets.size() && source.copyOnto(*targets[index], copies))
        return true;
    std::unique_ptr<BaseObject> copy = source.clone(copies);
    if (index < targets.size())
        targets[index] = std::move(copy);
    else
        targets.push_back(std::move(copy));
    return false;
}

// Points the references of every copy at the copies, once all exist.
void relinkAll(const std::vector<std::unique_ptr<BaseObject>>& targets, const ObjectCopies& copies)
{
    for (const auto& target : targets)
        target->relink(copies);
}

void copyActive(const std::vector<BaseObject*>& active, const ObjectCopies& copies,
                std::vector<BaseObject*>& activeCopies)
{
    activeCopies.clear();
    activeCopies.reserve(active.size());
    for (const BaseObject* object : active)
        activeCopies.push_back(copies.copyOf(object));
}

}  // namespace

LevelSnapshot Level::snapshot() const
{
    LevelSnapshot snapshot;
    this->snapshot(snapshot);
    return snapshot;
}

void Level::snapshot(LevelSnapshot& into) const
{
    copies_.clear();
    into.clearWords();
    into.serial_ = ++snapshotsTaken_;
    size_t wordCount = 0;
    for (const auto& object : objects_)
        wordCount += object->properties().size();
    into.wordCodes_.reserve(wordCount);
    into.wordEnds_.reserve(objects_.size());
    if (into.objects_.size() > objects_.size())
        into.objects_.resize(objects_.size());
    into.objects_.reserve(objects_.size());
    for (size_t i = 0; i < objects_.size(); ++i) {
        // The words stay out of the copy, held by the snapshot in its own form.
        BaseObject& object = *objects_[i];
        object.swapWords(copyWords_);
        copyObject(object, into.objects_, i, copies_);
        object.swapWords(copyWords_);
        into.keepWords(object.properties());
        object.setWordsMark(into.serial_);
    }
    relinkAll(into.objects_, copies_);
    copyActive(activeObjects_, copies_, into.active_);
    into.player_ = copies_.copyOf(player_);
    into.cameraX_ = cameraX_;
    into.cameraY_ = cameraY_;
    into.restarted_ = restarted_;
    size_t index = 0;
    for (const auto& entry : tiles_.blockPrototypes()) {
        if (index < into.blockAnimations_.size())
            into.blockAnimations_[index] = entry.second->animations();
        else
            into.blockAnimations_.push_back(entry.second->animations());
        ++index;
    }
    into.blockAnimations_.resize(index);
}

void Level::restore(const LevelSnapshot& snapshot)
{
    copies_.clear();
    const size_t count = snapshot.objects_.size();
    // The broad phase may stay when every object stays where it is, assigned
    // in place; it then only follows the boxes, as after any frame.
    bool inPlace = objects_.size() == count;
    if (objects_.size() > count)
        objects_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // The object's strings take the restored words.
        uint64_t mark = 0;
        if (i < objects_.size()) {
            mark = objects_[i]->wordsMark();
            objects_[i]->swapWords(copyWords_);
        }
        const bool kept = copyObject(*snapshot.objects_[i], objects_, i, copies_);
        inPlace = inPlace && kept;
        const size_t words = snapshot.wordCount(i);
        // Play since this snapshot only appended to the list (a mud block
        // stood on gathers a word every sub-step): drop what was appended.
        if (kept && mark == snapshot.serial_ && copyWords_.size() >= words)
            copyWords_.resize(words);
        else
            snapshot.wordsOf(i, copyWords_);
        objects_[i]->swapWords(copyWords_);
        objects_[i]->setWordsMark(snapshot.serial_);
    }
    relinkAll(objects_, copies_);
    copyActive(snapshot.active_, copies_, activeObjects_);
    player_ = static_cast<PlayerObject*>(copies_.copyOf(snapshot.player_));
    if (!inPlace) {
        // Its lists may name objects that are gone.
        broadPhase_ = BroadPhase();
        for (const auto& object : objects_)
            object->setPlayKey(-1);
    }
    cameraX_ = snapshot.cameraX_;
    cameraY_ = snapshot.cameraY_;
    restarted_ = snapshot.restarted_;
    size_t index = 0;
    for (const auto& entry : tiles_.blockPrototypes()) {
        if (index < snapshot.blockAnimations_.size())
            entry.second->animations() = snapshot.blockAnimations_[index];
        ++index;
    }
}
