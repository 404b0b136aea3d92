#pragma once

#include <SDL.h>

// How an image is kept for drawing onto the screen.
enum class BlitForm {
    PerPixelAlpha,   // as converted: SDL blends every pixel by its alpha
    OpaqueCopy,      // every pixel opaque: kept in the screen's format, copied
    RunLengthAlpha,  // transparent areas: SDL's run-length encoding skips them
};

// The fastest form in which SDL draws the image onto a surface of the target
// format with exactly the pixels of a per-pixel alpha blit of the image as it
// is. The image is in the display format with alpha (32 bits, alpha in the top
// byte). Forms other than PerPixelAlpha are only chosen for targets whose SDL
// blitters have been compared pixel for pixel: 16-bit 5-6-5 and 5-5-5.
BlitForm chooseBlitForm(SDL_Surface* image, const SDL_PixelFormat& target);

// Takes the image over and returns it in its fast form: the same surface, or a
// new one when the old one was freed. When SDL cannot make the new one, the image
// stays as it is.
SDL_Surface* toFastBlitForm(SDL_Surface* image, const SDL_PixelFormat& target);
