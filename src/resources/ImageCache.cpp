#include "resources/ImageCache.h"

#include "core/platform/FastBlit.h"

#include <SDL_image.h>

#include <cstdio>

ImageCache imageCache;

ImageCache::~ImageCache()
{
    clear();
}

void ImageCache::clear()
{
    // Converted images are software surfaces, so freeing them needs no video
    // mode and stays safe after SDL has been shut down.
    for (auto& entry : byName_) {
        SDL_FreeSurface(entry.second);
    }
    byName_.clear();
    byImage_.clear();
}

SDL_Surface* ImageCache::load(const char* name, bool remember)
{
    if (!name) {
        std::fprintf(stderr, "File name is NULL\n");
        return nullptr;
    }
    auto known = byName_.find(name);
    if (known != byName_.end()) {
        return known->second;
    }
    std::string path = std::string(directory) + name;
    SDL_Surface* decoded = IMG_Load(path.c_str());
    if (!decoded) {
        std::fprintf(stderr, "Couldn't load %s: %s\n", path.c_str(), IMG_GetError());
        return nullptr;
    }
    std::fprintf(stderr, "Loaded image. Converting... %s\n", name);
    // SDL_DisplayFormatAlpha reads the video surface's format without checking
    // that a video mode was set, so that case is caught here.
    SDL_Surface* converted = nullptr;
    if (SDL_GetVideoSurface()) {
        converted = SDL_DisplayFormatAlpha(decoded);
    } else {
        SDL_SetError("No video mode has been set");
    }
    SDL_FreeSurface(decoded);
    if (!converted) {
        std::fprintf(stderr, "Couldn't convert %s: %s\n", name, SDL_GetError());
        return nullptr;
    }
    if (fastPaths_) {
        converted = toFastBlitForm(converted, *SDL_GetVideoSurface()->format);
    }
    if (remember) {
        byName_[name] = converted;
        byImage_[converted] = name;
    }
    return converted;
}

std::optional<std::string> ImageCache::nameOf(const SDL_Surface* image) const
{
    auto known = byImage_.find(image);
    if (known == byImage_.end()) {
        return std::nullopt;
    }
    return known->second;
}
