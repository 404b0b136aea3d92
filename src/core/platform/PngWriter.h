#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

// Writes an RGBA picture (one 0xRRGGBBAA value per pixel, row by row) as PNG.
bool writeRgbaPng(const std::string& path, int width, int height,
                  const std::vector<uint32_t>& pixels);

// Writes any SDL surface as an RGBA PNG (screenshots).
bool saveSurfacePng(SDL_Surface* surface, const std::string& path);
