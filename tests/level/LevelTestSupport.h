#pragma once

#include "core/PngWriter.h"
#include "core/Screen.h"
#include "core/Units.h"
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

// A mono 16-bit sound of a few silent samples.
inline std::string tinyWav()
{
    auto word = [](uint32_t value, int bytes) {
        std::string text;
        for (int i = 0; i < bytes; ++i)
            text += static_cast<char>((value >> (8 * i)) & 0xff);
        return text;
    };
    const uint32_t samples = 32;
    std::string data(samples * 2, '\0');
    return "RIFF" + word(36 + samples * 2, 4) + "WAVEfmt " + word(16, 4) + word(1, 2) +
           word(1, 2) + word(22050, 4) + word(22050 * 2, 4) + word(2, 2) + word(16, 2) +
           "data" + word(samples * 2, 4) + data;
}

constexpr uint32_t red = 0xff0000;
constexpr uint32_t green = 0x00ff00;
constexpr uint32_t blue = 0x0000ff;
constexpr uint32_t black = 0x000000;

}  // namespace leveltest
