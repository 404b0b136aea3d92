#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct AnimationFrame {
    SDL_Surface* image = nullptr;  // an ImageCache entry, not owned
    int32_t repeat = 1;            // ticks the frame stays current
    int32_t remaining = 1;         // ticks left before the animation moves on
};

// Named animations of an object; one of them is current and advances one tick
// per game frame. Animations always loop.
//
// The names, images and repeat counts are shared between a template and every
// set copied from it, since a level copies its templates onto thousands of
// objects; a set that changes them first takes a copy of its own. The ticks
// left on each frame belong to the set alone.
class AnimationSet {
public:
    using Frames = std::vector<AnimationFrame>;

    AnimationSet() = default;
    // The same animation at the same frame with the same ticks left, sharing
    // the frames (copyFrom, for templates, starts the ticks again).
    AnimationSet(const AnimationSet& other);
    AnimationSet& operator=(const AnimationSet& other);

    void addAnimation(const std::string& name);
    // Loads the image (remembered by the ImageCache) and appends a frame; false
    // when the image cannot be loaded or the animation does not exist.
    bool addFrame(const std::string& animation, const std::string& imageName, int32_t repeat);
    void select(const std::string& name);
    SDL_Surface* currentImage() const;
    // The place holding the current image, for Screen::blit. Never null: without a
    // current image the slot holds none, which the Screen reports as a bad image.
    // Valid until a frame is added to the set.
    SDL_Surface* const* currentImageSlot() const;
    void advance();
    std::vector<std::string> names() const;
    // Copies of the frames of an existing animation (empty when there is none),
    // with this set's ticks left.
    std::vector<AnimationFrame> framesOf(const std::string& name) const;
    void copyFrom(const AnimationSet& other);
    std::string toXml() const;

    // Name of the current animation, empty when none is current.
    std::string currentName() const;
    uint32_t frameIndex() const { return frameIndex_; }

private:
    // In the shared frames `remaining` always equals `repeat`.
    using Animations = std::map<std::string, Frames>;
    using Animation = Animations::value_type;

    // The animations, ready to be changed: copied first when another set
    // shares them. The current animation stays current.
    Animations& editable();
    // The ticks left on the frames of the current animation, made when one of
    // its frames longer than a tick first advances (until then every frame has
    // its full repeat).
    std::vector<int32_t>& currentTicks();

    std::shared_ptr<Animations> animations_;  // none while the set is empty
    // Ticks left per frame, by animation name, for the animations that have
    // counted down a frame; each list is as long as its animation.
    std::map<std::string, std::vector<int32_t>> ticksLeft_;
    const Animation* current_ = nullptr;         // in *animations_
    std::vector<int32_t>* currentTicks_ = nullptr;  // in ticksLeft_; none until looked up
    uint32_t frameIndex_ = 0;
};
