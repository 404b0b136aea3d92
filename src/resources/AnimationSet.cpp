/*
 * Keeps named, looping animations whose frames live in one map behind a shared_ptr, so copied sets
 * share them until editable() gives a changing set its own copy. The ticks left on frames live
 * apart in ticksLeft_, per set, and currentTicks() makes a list only when a frame longer than one
 * tick first counts down. current_ points into the shared map and currentTicks_ into ticksLeft_,
 * so the methods that replace the map or drop a list also re-point or clear these. advance() moves
 * one tick and wraps the index, while copyFrom() either shares a template's frames or replaces
 * them name by name and starts their ticks again.
 */
#include "resources/AnimationSet.h"

#include "resources/ImageCache.h"
#include "resources/TextNumbers.h"
#include "resources/XmlTag.h"

#include <cstdio>

AnimationSet::Animations& AnimationSet::editable()
{
    if (!animations_) {
        animations_ = std::make_shared<Animations>();
    } else if (animations_.use_count() > 1) {
        auto own = std::make_shared<Animations>(*animations_);
        // current_ pointed into the old shared map; the copy has the same keys, so it is found
        // again by name.
        if (current_)
            current_ = &*own->find(current_->first);
        animations_ = std::move(own);
    }
    return *animations_;
}

AnimationSet::AnimationSet(const AnimationSet& other)
    : animations_(other.animations_),
      ticksLeft_(other.ticksLeft_),
      current_(other.current_),
      frameIndex_(other.frameIndex_)
{
    // current_ points into the shared frames, which both sets now hold; the
    // ticks are looked up again in this set's own copy.
}

AnimationSet& AnimationSet::operator=(const AnimationSet& other)
{
    if (&other != this) {
        animations_ = other.animations_;
        ticksLeft_ = other.ticksLeft_;
        current_ = other.current_;
        // It would point into the other set's ticksLeft_; currentTicks() looks it up again in this
        // set's own copy.
        currentTicks_ = nullptr;
        frameIndex_ = other.frameIndex_;
    }
    return *this;
}

std::vector<int32_t>& AnimationSet::currentTicks()
{
    if (!currentTicks_) {
        // The first lookup fills the list with each frame's full repeat: frames of repeat 3, 1 and
        // 5 give 3, 1 and 5.
        auto [place, made] = ticksLeft_.try_emplace(current_->first);
        if (made) {
            place->second.reserve(current_->second.size());
            for (const AnimationFrame& frame : current_->second)
                place->second.push_back(frame.repeat);
        }
        currentTicks_ = &place->second;
    }
    return *currentTicks_;
}

void AnimationSet::addAnimation(const std::string& name)
{
    // Emptied in place: the current animation, if it is this one, stays current.
    Frames& frames = editable()[name];
    frames.clear();
    // The old list no longer matches the emptied frames, which would break the rule that each list
    // is as long as its animation.
    ticksLeft_.erase(name);
    // It may point at the list just erased.
    currentTicks_ = nullptr;
    if (current_ && current_->first == name) {
        // The emptied animation has no frame at the old index.
        frameIndex_ = 0;
    }
}

bool AnimationSet::addFrame(const std::string& animation, const std::string& imageName,
                            int32_t repeat)
{
    // Checked without editable(), so a failing call never copies a shared map.
    if (!animations_ || animations_->count(animation) == 0) {
        std::fprintf(stderr, "Warning: animation %s not found\n", animation.c_str());
        return false;
    }
    // Remembered, so the cache owns the image and toXml() can find its name again.
    SDL_Surface* image = imageCache.load(imageName.c_str(), true);
    if (!image) {
        return false;
    }
    AnimationFrame frame;
    frame.image = image;
    frame.repeat = repeat;
    frame.remaining = repeat;
    editable().find(animation)->second.push_back(frame);
    // A counted list grows with its animation, and the new frame starts with its full repeat.
    auto ticks = ticksLeft_.find(animation);
    if (ticks != ticksLeft_.end()) {
        ticks->second.push_back(repeat);
    }
    return true;
}

void AnimationSet::select(const std::string& name)
{
    auto found = animations_ ? animations_->find(name) : Animations::iterator();
    if (!animations_ || found == animations_->end()) {
        std::fprintf(stderr, "Warning: animation %s not found\n", name.c_str());
        return;
    }
    // Selecting the current animation again keeps its place.
    if (current_ == &*found) {
        return;
    }
    // The frames keep their remaining ticks from when this animation was left.
    current_ = &*found;
    currentTicks_ = nullptr;
    frameIndex_ = 0;
}

SDL_Surface* AnimationSet::currentImage() const
{
    // An empty animation has no frame, even at index 0.
    if (!current_ || frameIndex_ >= current_->second.size()) {
        return nullptr;
    }
    return current_->second[frameIndex_].image;
}

SDL_Surface* const* AnimationSet::currentImageSlot() const
{
    // Static, so the returned address stays valid after the call.
    static SDL_Surface* const noImage = nullptr;
    if (!current_ || frameIndex_ >= current_->second.size()) {
        return &noImage;
    }
    return &current_->second[frameIndex_].image;
}

void AnimationSet::advance()
{
    if (!current_ || current_->second.empty()) {
        return;
    }
    const Frames& frames = current_->second;
    if (frameIndex_ >= frames.size()) {
        frameIndex_ = 0;
    }
    // Repeats of 0 and below also count as one tick.
    if (frames[frameIndex_].repeat <= 1) {
        // Such a frame's ticks left always equal its repeat: it stays for one
        // tick and needs no counter (most frames are like that).
        ++frameIndex_;
    } else {
        // Example with repeat 3: the count goes 3 to 2, then 2 to 1, then back to 3 as the index
        // moves on, so the frame stays for three calls.
        int32_t& remaining = currentTicks()[frameIndex_];
        if (remaining <= 1) {
            remaining = frames[frameIndex_].repeat;
            ++frameIndex_;
        } else {
            --remaining;
        }
    }
    // Past the last frame the animation starts again at 0.
    if (frameIndex_ >= frames.size()) {
        frameIndex_ = 0;
    }
}

std::vector<std::string> AnimationSet::names() const
{
    std::vector<std::string> result;
    if (!animations_) {
        return result;
    }
    result.reserve(animations_->size());
    for (const auto& entry : *animations_) {
        result.push_back(entry.first);
    }
    return result;
}

std::vector<AnimationFrame> AnimationSet::framesOf(const std::string& name) const
{
    std::vector<AnimationFrame> result;
    auto found = animations_ ? animations_->find(name) : Animations::const_iterator();
    if (!animations_ || found == animations_->end()) {
        return result;
    }
    result = found->second;
    auto ticks = ticksLeft_.find(name);
    if (ticks != ticksLeft_.end()) {
        for (size_t i = 0; i < result.size(); ++i) {
            // The list is as long as the animation, so each index exists.
            result[i].remaining = ticks->second[i];
        }
    }
    return result;
}

void AnimationSet::copyFrom(const AnimationSet& other)
{
    // An empty source leaves this set as it is.
    if (!other.animations_ || other.animations_->empty()) {
        return;
    }
    // Every animation is replaced by a fresh copy of the same frames: only the
    // ticks start again.
    if (&other == this) {
        ticksLeft_.clear();
        currentTicks_ = nullptr;
        return;
    }
    // The usual case, an object made from its template: share the frames.
    if (!animations_ || animations_->empty()) {
        // current_ could point nowhere in an empty set, so none is current until select() is
        // called.
        animations_ = other.animations_;
        current_ = nullptr;
        currentTicks_ = nullptr;
        ticksLeft_.clear();
        return;
    }
    // Animations this set has and the other lacks are kept.
    Animations& animations = editable();
    for (const auto& [name, otherFrames] : *other.animations_) {
        // Replaced in place, so a current animation of this name stays current.
        Frames& frames = animations[name];
        frames = otherFrames;
        ticksLeft_.erase(name);
        // The index is reset only when the new frames are too few for it.
        if (current_ && current_->first == name && frameIndex_ >= frames.size()) {
            frameIndex_ = 0;
        }
    }
    currentTicks_ = nullptr;
}

std::string AnimationSet::toXml() const
{
    std::string xml;
    if (!animations_) {
        return xml;
    }
    for (const auto& [name, frames] : *animations_) {
        AttributeList animationAttributes{{"name", name}};
        xml += xmlTag("animation", &animationAttributes, TagKind::Open, true);
        for (const auto& frame : frames) {
            std::optional<std::string> imageName = imageCache.nameOf(frame.image);
            // An image that the cache does not remember has no name, so its frame is left out.
            if (!imageName) {
                continue;
            }
            AttributeList frameAttributes{{"repeat", formatInteger(frame.repeat)}};
            xml += xmlTag("frame", &frameAttributes, TagKind::Open, false);
            xml += xmlEscape(*imageName);
            xml += xmlTag("frame", nullptr, TagKind::Close, true);
        }
        xml += xmlTag("animation", nullptr, TagKind::Close, true);
    }
    return xml;
}

std::string AnimationSet::currentName() const
{
    return current_ ? current_->first : std::string();
}
