/*
 * Turns a picture into a PNG file through libpng. writeRgbaPng takes one 0xRRGGBBAA value per
 * pixel, splits it into four bytes per row and writes the rows top to bottom. saveSurfacePng reads
 * each pixel of an SDL surface through that surface's own format into such an array, then hands
 * the array to writeRgbaPng. Both functions report a failure on stderr and return false.
 */
#include "core/platform/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace {

// Lets the unique_ptr close the file on every return, the setjmp error branch included.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

bool writeRgbaPng(const std::string& path, int width, int height,
                  const std::vector<uint32_t>& pixels)
{
    // The product is taken in size_t, so a large width times height does not overflow int; for
    // example, a 3x2 picture needs exactly 6 pixels.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) {
        std::fprintf(stderr, "Cannot write %s: picture size does not match its pixels\n",
                     path.c_str());
        return false;
    }
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        std::fprintf(stderr, "Cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // When the write struct fails, info stays null, so one check covers both allocations.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fprintf(stderr, "Cannot write %s: out of memory\n", path.c_str());
        return false;
    }
    // One 4-byte-per-pixel row buffer is reused for every row; a width of 640 gives 2560 bytes.
    std::vector<png_byte> row(static_cast<size_t>(width) * 4);
    // libpng jumps back here on a write error, and the nonzero return takes this branch, which
    // frees libpng's structs while the deleter closes the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fprintf(stderr, "Cannot write %s\n", path.c_str());
        return false;
    }
    png_init_io(png, file.get());
    // 8 bits per channel, RGBA and no interlacing, so each row can be written once, in order.
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t value = pixels[static_cast<size_t>(y) * width + x];
            png_byte* out = &row[static_cast<size_t>(x) * 4];
            // High byte first: 0x11223344 gives R 0x11, G 0x22, B 0x33, A 0x44.
            out[0] = static_cast<png_byte>(value >> 24);
            out[1] = static_cast<png_byte>(value >> 16);
            out[2] = static_cast<png_byte>(value >> 8);
            out[3] = static_cast<png_byte>(value);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Converts each pixel into the 0xRRGGBBAA layout that writeRgbaPng expects.
bool saveSurfacePng(SDL_Surface* surface, const std::string& path)
{
    if (!surface) {
        std::fprintf(stderr, "Cannot write %s: no picture\n", path.c_str());
        return false;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(surface->w) * surface->h);
    // Locks only when SDL requires it and remembers whether it did, so that only a lock actually
    // taken gets released.
    bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    const SDL_PixelFormat* format = surface->format;
    const int bytes = format->BytesPerPixel;
    for (int y = 0; y < surface->h; ++y) {
        // pitch is the row length in bytes and may exceed width times bytes per pixel, so each row
        // starts at y times pitch.
        const uint8_t* line = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            const uint8_t* at = line + x * bytes;
            uint32_t raw = 0;
            switch (bytes) {
            case 1: raw = *at; break;
            case 2: raw = *reinterpret_cast<const uint16_t*>(at); break;
            // Three bytes are assembled low byte first: 0x10, 0x20, 0x30 give 0x302010.
            case 3: raw = at[0] | (at[1] << 8) | (at[2] << 16); break;
            default: raw = *reinterpret_cast<const uint32_t*>(at); break;
            }
            Uint8 r, g, b, a;
            // SDL_GetRGBA takes a non-const format pointer, hence the cast.
            SDL_GetRGBA(raw, const_cast<SDL_PixelFormat*>(format), &r, &g, &b, &a);
            pixels[static_cast<size_t>(y) * surface->w + x] =
                (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | a;
        }
    }
    // The surface is released before the file is written.
    if (locked) {
        SDL_UnlockSurface(surface);
    }
    return writeRgbaPng(path, surface->w, surface->h, pixels);
}
