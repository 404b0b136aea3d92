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

namespace {

// Copies a whole set of objects with its list of those in play and its player,
// every reference among them pointed at the copies.
void copyObjects(const std::vector<std::unique_ptr<BaseObject>>& objects,
                 const std::vector<BaseObject*>& active, const BaseObject* player,
                 std::vector<std::unique_ptr<BaseObject>>& objectCopies,
                 std::vector<BaseObject*>& activeCopies, BaseObject*& playerCopy)
{
    ObjectCopies copies;
    objectCopies.clear();
    objectCopies.reserve(objects.size());
    for (const auto& object : objects)
        objectCopies.push_back(object->clone(copies));
    for (const auto& copy : objectCopies)
        copy->relink(copies);
    activeCopies.clear();
    activeCopies.reserve(active.size());
    for (const BaseObject* object : active)
        activeCopies.push_back(copies.copyOf(object));
    playerCopy = copies.copyOf(player);
}

}  // namespace

LevelSnapshot Level::snapshot() const
{
    LevelSnapshot snapshot;
    copyObjects(objects_, activeObjects_, player_, snapshot.objects_, snapshot.active_,
                snapshot.player_);
    snapshot.cameraX_ = cameraX_;
    snapshot.cameraY_ = cameraY_;
    snapshot.restarted_ = restarted_;
    for (const auto& entry : tiles_.blockPrototypes())
        snapshot.blockAnimations_.push_back(entry.second->animations());
    return snapshot;
}

void Level::restore(const LevelSnapshot& snapshot)
{
    BaseObject* player = nullptr;
    // The grid's lists name the objects that go now. The tile proxies stay:
    // they hold no contacts, and the cells and blocks are those of the snapshot.
    broadPhase_ = BroadPhase();
    copyObjects(snapshot.objects_, snapshot.active_, snapshot.player_, objects_, activeObjects_,
                player);
    for (const auto& object : objects_)
        object->setPlayKey(-1);
    player_ = static_cast<PlayerObject*>(player);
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
