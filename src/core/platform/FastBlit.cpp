#include "core/platform/FastBlit.h"

#include <cstdint>

namespace {

// SDL's per-pixel alpha blitter for 16-bit targets blends with the top five
// bits of alpha only: below 8 a pixel is left out, from 248 on it is copied.
// Its run-length encoder copies only 255 and leaves out only 0, and blends the
// rest with the same five bits. Moving the alphas at both ends onto 0 and 255
// makes both give the same pixels.
constexpr uint32_t clearBelow = 8;
constexpr uint32_t opaqueFrom = 248;

bool isSixteenBitTarget(const SDL_PixelFormat& target)
{
    if (target.BytesPerPixel != 2 || target.Bmask != 0x001f) {
        return false;
    }
    bool sixFiveFive = target.Rmask == 0xf800 && target.Gmask == 0x07e0;
    bool fiveFiveFive = target.Rmask == 0x7c00 && target.Gmask == 0x03e0;
    return sixFiveFive || fiveFiveFive;
}

// The layout SDL_DisplayFormatAlpha gives for such targets.
bool isArgb8888(const SDL_PixelFormat& format)
{
    return format.BytesPerPixel == 4 && format.Amask == 0xff000000u &&
           format.Rmask == 0x00ff0000u && format.Gmask == 0x0000ff00u &&
           format.Bmask == 0x000000ffu;
}

struct AlphaSummary {
    bool allOpaque = true;
    bool anyBetween = false;  // an alpha the encoder and the blitter treat differently
};

AlphaSummary summarise(SDL_Surface* image)
{
    AlphaSummary summary;
    for (int y = 0; y < image->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < image->w; ++x) {
            uint32_t alpha = row[x] >> 24;
            if (alpha != SDL_ALPHA_OPAQUE) {
                summary.allOpaque = false;
            }
            if ((alpha != 0 && alpha < clearBelow) ||
                (alpha >= opaqueFrom && alpha != SDL_ALPHA_OPAQUE)) {
                summary.anyBetween = true;
            }
        }
    }
    return summary;
}

void snapAlphas(SDL_Surface* image)
{
    for (int y = 0; y < image->h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(image->pixels) +
                                                y * image->pitch);
        for (int x = 0; x < image->w; ++x) {
            uint32_t alpha = row[x] >> 24;
            if (alpha < clearBelow) {
                alpha = 0;
            } else if (alpha >= opaqueFrom) {
                alpha = SDL_ALPHA_OPAQUE;
            }
            row[x] = (row[x] & 0x00ffffffu) | (alpha << 24);
        }
    }
}

// Locks when SDL asks for it; an image already run-length encoded is decoded.
class PixelAccess {
public:
    explicit PixelAccess(SDL_Surface* image) : image_(image)
    {
        ok_ = !SDL_MUSTLOCK(image_) || SDL_LockSurface(image_) == 0;
        locked_ = ok_ && SDL_MUSTLOCK(image_);
    }
    ~PixelAccess()
    {
        if (locked_) {
            SDL_UnlockSurface(image_);
        }
    }
    PixelAccess(const PixelAccess&) = delete;
    PixelAccess& operator=(const PixelAccess&) = delete;
    bool ok() const { return ok_ && image_->pixels != nullptr; }

private:
    SDL_Surface* image_;
    bool ok_ = false;
    bool locked_ = false;
};

}  // namespace

BlitForm chooseBlitForm(SDL_Surface* image, const SDL_PixelFormat& target)
{
    // With an alpha channel SDL ignores the surface's own alpha value.
    if (!image || !isSixteenBitTarget(target) || !isArgb8888(*image->format) ||
        (image->flags & SDL_SRCALPHA) == 0) {
        return BlitForm::PerPixelAlpha;
    }
    PixelAccess access(image);
    if (!access.ok()) {
        return BlitForm::PerPixelAlpha;
    }
    return summarise(image).allOpaque ? BlitForm::OpaqueCopy : BlitForm::RunLengthAlpha;
}

SDL_Surface* toFastBlitForm(SDL_Surface* image, const SDL_PixelFormat& target)
{
    switch (chooseBlitForm(image, target)) {
    case BlitForm::PerPixelAlpha:
        return image;
    case BlitForm::OpaqueCopy: {
        // SDL_ConvertSurface copies without blending when the target has no alpha.
        SDL_PixelFormat format = target;
        SDL_Surface* copy = SDL_ConvertSurface(image, &format, SDL_SWSURFACE);
        if (!copy) {
            return image;  // no memory for the copy: drawn blended, the same pixels
        }
        SDL_FreeSurface(image);
        // The copy carries the image's surface alpha over; opaque, it is not needed.
        SDL_SetAlpha(copy, 0, SDL_ALPHA_OPAQUE);
        return copy;
    }
    case BlitForm::RunLengthAlpha: {
        {
            PixelAccess access(image);
            if (summarise(image).anyBetween) {
                snapAlphas(image);
            }
        }
        SDL_SetAlpha(image, SDL_SRCALPHA | SDL_RLEACCEL, SDL_ALPHA_OPAQUE);
        return image;
    }
    }
    return image;
}
