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
class AnimationSet {
public:
    // By value: copying a template's animations onto each placed object is
    // then one allocation per animation, not one per frame.
    using Frames = std::vector<AnimationFrame>;

    AnimationSet() = default;
    AnimationSet(const AnimationSet&) = delete;
    AnimationSet& operator=(const AnimationSet&) = delete;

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
    // Copies of the frames of an existing animation (empty when there is none).
    std::vector<AnimationFrame> framesOf(const std::string& name) const;
    void copyFrom(const AnimationSet& other);
    std::string toXml() const;

    // Name of the current animation, empty when none is current.
    std::string currentName() const;
    uint32_t frameIndex() const { return frameIndex_; }

private:
    std::map<std::string, Frames> byName_;
    Frames* currentAnimation_ = nullptr;
    uint32_t frameIndex_ = 0;
};
