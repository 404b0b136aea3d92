#include "level/Level.h"

#include "core/platform/Screen.h"
#include "level/CollisionProbe.h"
#include "objects/PlayerObject.h"
#include "objects/WholeNumbers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

constexpr int subSteps = 10;
constexpr double activationDistance = 1500.0;  // world units from the camera's corner
constexpr double fallOutMargin = 150.0;        // world units below the level's bottom edge
constexpr double gravity = 1.0;                // world units per frame, per frame
// The player's place in the view, screen pixels from its top-left corner.
constexpr double cameraAnchorX = 320.0;
constexpr double cameraAnchorY = 288.0;
constexpr double viewWidth = 640.0;  // screen pixels
constexpr double viewHeight = 480.0;

}  // namespace

void Level::draw(Screen& screen)
{
    tiles_.draw(screen, cameraX_, cameraY_, 0);
    // The first object in play is drawn last, on top of the others.
    for (auto object = activeObjects_.rbegin(); object != activeObjects_.rend(); ++object)
        (*object)->draw(screen, cameraX_, cameraY_);
    tiles_.draw(screen, cameraX_, cameraY_, 1);
}

void Level::update()
{
    tiles_.animateBlocks();
    activate();
    BroadPhase* broadPhase = nullptr;
    if (useBroadPhase_) {
        broadPhase_.rebuild(activeObjects_);
        broadPhase = &broadPhase_;
    }
    CollisionProbe probe(tiles_, activeObjects_, broadPhase);
    const double right = static_cast<double>(width_) * tiles_.blockSize();
    const double fallOut = static_cast<double>(height_) * tiles_.blockSize() + fallOutMargin;
    for (int step = 0; step < subSteps; ++step) {
        // By index: removal shifts the list, spawning appends to objects_ only.
        size_t j = 0;
        while (j < activeObjects_.size()) {
            BaseObject& object = *activeObjects_[j];
            if (step == 0) {
                object.update();
                if (object.hasProperty(Property::heavy))
                    object.addVelocity(0.0, gravity);
                if (object.spawnPending()) {
                    SpawnRequest request = object.takeSpawnRequest();
                    spawn(request.templateName.c_str(), request.x, request.y, request.vx,
                          request.vy);
                }
            }
            probe.probe(j);
            object.move();
            if (step == subSteps - 1)
                object.endFrame();
            double x = object.x();
            double y = object.y();
            if (x < 0.0)
                object.setPosition(0.0, y);
            else if (x > right)
                object.setPosition(right, y);
            if (y > fallOut)
                object.kill();
            if (broadPhase)
                broadPhase->refresh(object);
            if (object.hasProperty(Property::dead)) {
                if (&object == player_) {
                    restart();
                    // Every object may stand somewhere else now.
                    if (broadPhase)
                        broadPhase->rebuild(activeObjects_);
                } else {
                    object.setInPlay(false);
                    if (broadPhase)
                        broadPhase->remove(object);
                    activeObjects_.erase(activeObjects_.begin() + static_cast<std::ptrdiff_t>(j));
                    continue;
                }
            }
            ++j;
        }
    }
    followPlayer();
}

bool Level::inActivationRange(const BaseObject& object) const
{
    double x = object.x();
    double y = object.y();
    return cameraX_ - activationDistance < x && x < cameraX_ + activationDistance &&
           cameraY_ - activationDistance < y && y < cameraY_ + activationDistance;
}

void Level::activate()
{
    // Objects that leave play go to the end of the level list; the walk sees
    // each of them once more there, out of play and out of range.
    size_t i = 0;
    while (i < objects_.size()) {
        BaseObject& object = *objects_[i];
        bool wanted = inActivationRange(object) || object.hasProperty(Property::movingBlock);
        if (!object.inPlay()) {
            if (wanted && !object.hasProperty(Property::dead)) {
                object.setInPlay(true);
                activeObjects_.push_back(&object);
            }
            ++i;
            continue;
        }
        if (wanted) {
            ++i;
            continue;
        }
        object.setInPlay(false);
        activeObjects_.erase(std::find(activeObjects_.begin(), activeObjects_.end(), &object));
        std::unique_ptr<BaseObject> leaving = std::move(objects_[i]);
        objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(i));
        objects_.push_back(std::move(leaving));
    }
}

void Level::restart()
{
    fprintf(stderr, "Lives: %i\n", player_->lives());
    for (const auto& object : objects_)
        object->resetToStart();
    restarted_ = true;
}

void Level::followPlayer()
{
    if (player_ == nullptr || player_->hasProperty(Property::dying))
        return;
    const double scale = tiles_.scale();
    int32_t cameraX = clampedInt32(player_->x() - cameraAnchorX * scale);
    int32_t cameraY = clampedInt32(player_->y() - cameraAnchorY * scale);
    if (cameraX < 0)
        cameraX = 0;
    if (cameraY < 0)
        cameraY = 0;
    // The upper limit comes last: a level narrower than the view gets a
    // negative camera and is shown against the view's right edge.
    double lastX = static_cast<double>(width_) * tiles_.blockSize() - viewWidth * scale;
    double lastY = static_cast<double>(height_) * tiles_.blockSize() - viewHeight * scale;
    if (cameraX > lastX)
        cameraX = clampedInt32(lastX);
    if (cameraY > lastY)
        cameraY = clampedInt32(lastY);
    cameraX_ = cameraX;
    cameraY_ = cameraY;
}

bool Level::takeRestarted()
{
    bool restarted = restarted_;
    restarted_ = false;
    return restarted;
}

void Level::setCamera(int32_t x, int32_t y)
{
    cameraX_ = x;
    cameraY_ = y;
}

void Level::setBroadPhase(bool on)
{
    useBroadPhase_ = on;
}

void Level::scrollView(int32_t dx, int32_t dy)
{
    cameraX_ += dx;
    cameraY_ += dy;
}
