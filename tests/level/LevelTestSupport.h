#pragma once

#include "core/platform/PngWriter.h"
#include "core/platform/Screen.h"
#include "core/platform/Units.h"
#include "objects/BaseObject.h"
#include "support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>
#include <vector>

namespace leveltest {

inline Screen& screen()
{
    return sharedScreen();
}

inline void clearScreen()
{
    SDL_FillRect(screen().surface(), nullptr, 0);
}

inline uint32_t pixel(int x, int y)
{
    return pixelAt(screen().surface(), x, y);
}

// The cell sizes the game configuration would set.
inline void setCellSizes(int blockSize, int tileSize)
{
    units::set(blockSize, tileSize);
    BaseObject::setScale(blockSize * (1.0 / tileSize));
}

// The image cache's message for a file it cannot decode.
inline std::string imageFailure(const std::string& name)
{
    std::string path = "./data/images/" + name;
    SDL_Surface* image = IMG_Load(path.c_str());
    if (image != nullptr)
        SDL_FreeSurface(image);
    return "Couldn't load " + path + ": " + IMG_GetError() + "\n";
}

// A picture whose first stripeWidth columns are red and the rest blue.
inline void writeStripedImage(const std::string& path, int width, int height, int stripeWidth)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = x < stripeWidth ? 0xff0000ffu : 0x0000ffffu;
    writeRgbaPng(path, width, height, pixels);
}

constexpr uint32_t red = 0xff0000;
constexpr uint32_t green = 0x00ff00;
constexpr uint32_t blue = 0x0000ff;
constexpr uint32_t black = 0x000000;

}  // namespace leveltest
