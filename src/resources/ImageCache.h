#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <string>

// The process-wide cache of images loaded from ./data/images/, converted to the
// display format with alpha. Needs the video mode to be set before load.
class ImageCache {
public:
    static constexpr const char* directory = "./data/images/";

    ImageCache() = default;
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // name: relative to the images directory, or null. A remembered image is
    // owned by the cache; an image loaded without remembering belongs to the caller.
    SDL_Surface* load(const char* name, bool remember);
    // The name a remembered image was loaded under; none for other images.
    std::optional<std::string> nameOf(const SDL_Surface* image) const;
    // How many images are remembered.
    size_t size() const { return byName_.size(); }
    // Frees every remembered image: for long-lived processes that load many
    // configurations one after another, once nothing uses those images any more.
    void clear();

    // Whether images loaded from now on are kept in the form SDL draws fastest
    // with the same pixels (on by default); off keeps every image as converted,
    // so that both can be compared.
    void setFastPaths(bool on) { fastPaths_ = on; }
    bool fastPaths() const { return fastPaths_; }

private:
    std::map<std::string, SDL_Surface*> byName_;
    std::map<const SDL_Surface*, std::string> byImage_;
    bool fastPaths_ = true;
};

extern ImageCache imageCache;
