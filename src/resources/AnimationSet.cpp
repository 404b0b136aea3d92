#include "resources/AnimationSet.h"

#include "resources/ImageCache.h"
#include "resources/TextNumbers.h"
#include "resources/XmlReader.h"

#include <cstdio>

void AnimationSet::addAnimation(const std::string& name)
{
    // Emptied in place: the current animation, if it is this one, is a pointer
    // to the map's list and must stay valid.
    Frames& frames = byName_[name];
    frames.clear();
    if (currentAnimation_ == &frames) {
        frameIndex_ = 0;
    }
}

bool AnimationSet::addFrame(const std::string& animation, const std::string& imageName,
                            int32_t repeat)
{
    auto found = byName_.find(animation);
    if (found == byName_.end()) {
        std::fprintf(stderr, "Warning: animation %s not found\n", animation.c_str());
        return false;
    }
    SDL_Surface* image = imageCache.load(imageName.c_str(), true);
    if (!image) {
        return false;
    }
    AnimationFrame frame;
    frame.image = image;
    frame.repeat = repeat;
    frame.remaining = repeat;
    found->second.push_back(frame);
    return true;
}

void AnimationSet::select(const std::string& name)
{
    auto found = byName_.find(name);
    if (found == byName_.end()) {
        std::fprintf(stderr, "Warning: animation %s not found\n", name.c_str());
        return;
    }
    if (currentAnimation_ == &found->second) {
        return;
    }
    // The frames keep their remaining ticks from when this animation was left.
    currentAnimation_ = &found->second;
    frameIndex_ = 0;
}

SDL_Surface* AnimationSet::currentImage() const
{
    if (!currentAnimation_ || frameIndex_ >= currentAnimation_->size()) {
        return nullptr;
    }
    return (*currentAnimation_)[frameIndex_].image;
}

SDL_Surface* const* AnimationSet::currentImageSlot() const
{
    static SDL_Surface* const noImage = nullptr;
    if (!currentAnimation_ || frameIndex_ >= currentAnimation_->size()) {
        return &noImage;
    }
    return &(*currentAnimation_)[frameIndex_].image;
}

void AnimationSet::advance()
{
    if (!currentAnimation_ || currentAnimation_->empty()) {
        return;
    }
    if (frameIndex_ >= currentAnimation_->size()) {
        frameIndex_ = 0;
    }
    AnimationFrame& frame = (*currentAnimation_)[frameIndex_];
    if (frame.remaining <= 1) {
        ++frameIndex_;
        frame.remaining = frame.repeat;
    } else {
        --frame.remaining;
    }
    if (frameIndex_ >= currentAnimation_->size()) {
        frameIndex_ = 0;
    }
}

std::vector<std::string> AnimationSet::names() const
{
    std::vector<std::string> result;
    result.reserve(byName_.size());
    for (const auto& entry : byName_) {
        result.push_back(entry.first);
    }
    return result;
}

std::vector<AnimationFrame> AnimationSet::framesOf(const std::string& name) const
{
    std::vector<AnimationFrame> result;
    auto found = byName_.find(name);
    if (found == byName_.end()) {
        return result;
    }
    return found->second;
}

void AnimationSet::copyFrom(const AnimationSet& other)
{
    for (const auto& [name, otherFrames] : other.byName_) {
        // Built aside first, so copying a set onto itself reads intact frames.
        Frames copy;
        copy.reserve(otherFrames.size());
        for (const AnimationFrame& frame : otherFrames) {
            AnimationFrame fresh;
            fresh.image = frame.image;
            fresh.repeat = frame.repeat;
            fresh.remaining = frame.repeat;
            copy.push_back(fresh);
        }
        // Replaced in place, so a current animation of this name stays valid.
        // The names come in order, so a set being filled takes them at its end.
        auto place = byName_.end();
        if (!byName_.empty() && !(byName_.rbegin()->first < name))
            place = byName_.lower_bound(name);
        if (place == byName_.end() || place->first != name)
            place = byName_.emplace_hint(place, name, Frames());
        Frames& frames = place->second;
        frames = std::move(copy);
        if (currentAnimation_ == &frames && frameIndex_ >= frames.size()) {
            frameIndex_ = 0;
        }
    }
}

std::string AnimationSet::toXml() const
{
    std::string xml;
    for (const auto& [name, frames] : byName_) {
        AttributeList animationAttributes{{"name", name}};
        xml += xmlTag("animation", &animationAttributes, TagKind::Open, true);
        for (const auto& frame : frames) {
            std::optional<std::string> imageName = imageCache.nameOf(frame.image);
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
    for (const auto& entry : byName_) {
        if (&entry.second == currentAnimation_) {
            return entry.first;
        }
    }
    return std::string();
}
