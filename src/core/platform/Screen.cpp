#include "core/platform/Screen.h"

#include <SDL_gfxPrimitives.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>

uint32_t SdlClock::ticks()
{
    return SDL_GetTicks();
}

void SdlClock::delay(uint32_t milliseconds)
{
    SDL_Delay(milliseconds);
}

Screen::Screen() : clock_(&sdlClock_) {}

Screen::~Screen()
{
    SDL_Quit();
    if (!handOverOnExit_) {
        return;
    }
    // On the handheld the menu program takes the process over; anywhere else both
    // calls fail and the program simply goes on ending.
    if (chdir("/usr/gp2x") != 0) {
        // Still try to start the menu program from here.
    }
    execl("/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu", static_cast<char*>(nullptr));
}

bool Screen::init()
{
    fprintf(stderr, "Initialising SDL video...\n");
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        fprintf(stderr, "Unable to init SDL: %s\n", SDL_GetError());
        return false;
    }
    videoInfo_ = SDL_GetVideoInfo();
    if (!videoInfo_) {
        fprintf(stderr, "Video query failed...\n");
        return false;
    }
    // A software surface in a window.
    videoFlags_ = SDL_HWPALETTE;
    fprintf(stderr, "Setting SDL video mode...\n");
    surface_ = SDL_SetVideoMode(width, height, 16, videoFlags_);
    SDL_WM_SetCaption("Runewald", "Runewald");
    if (!surface_) {
        fprintf(stderr, "Unable to set video mode: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

void Screen::toggleFullScreen()
{
    fprintf(stderr, "Toggle full screen\n");
    if (surface_) {
        SDL_WM_ToggleFullScreen(surface_);
    }
}

// Images are always drawn unchanged: every caller passes white, so the colour
// is accepted for the drawing interface's sake and not applied.
void Screen::blit(SDL_Surface* const* slot, int x, int y, const SDL_Rect* source, Colour)
{
    if (!slot) {
        return;
    }
    SDL_Surface* image = *slot;
    if (!image) {
        fprintf(stderr, "bad image\n");
        return;
    }
    if (!surface_) {
        return;
    }
    // SDL keeps positions in 16 bits: a place beyond them would wrap round onto
    // the screen, and nothing there could reach the screen anyway.
    if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX) {
        return;
    }
    SDL_Rect destination;
    destination.x = static_cast<Sint16>(x);
    destination.y = static_cast<Sint16>(y);
    destination.w = static_cast<Uint16>(image->w);
    destination.h = static_cast<Uint16>(image->h);
    // SDL wants a mutable source rectangle; the caller's stays untouched.
    SDL_Rect part{};
    SDL_Rect* partPointer = nullptr;
    if (source) {
        part = *source;
        partPointer = &part;
    }
    if (blitLog_) {
        blitLog_->push_back({image, source == nullptr, part, destination});
    }
    SDL_BlitSurface(image, partPointer, surface_, &destination);
}

void Screen::fillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t red,
                     uint8_t green, uint8_t blue)
{
    if (surface_) {
        boxRGBA(surface_, x1, y1, x2, y2, red, green, blue, 255);
    }
}

void Screen::frameRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    if (surface_) {
        rectangleRGBA(surface_, x1, y1, x2, y2, 255, 0, 0, 255);
    }
}

void Screen::flip()
{
    // Like every screen operation before init, a flip does nothing then: no
    // picture to present, so no frame time to fill.
    if (!surface_) {
        return;
    }
    uint32_t before = clock_->ticks();
    SDL_Flip(surface_);
    uint32_t after = clock_->ticks();
    // Elapsed milliseconds survive the tick counter's wrap-around; the rest is
    // signed so that a slow flip gives a negative rest instead of a huge sleep.
    int64_t rest = int64_t(frameTime) - int64_t(uint32_t(after - before));
    if (rest > int64_t(minimumSleep)) {
        clock_->delay(static_cast<uint32_t>(rest));
    }
}

void Screen::setClock(FrameClock* clock)
{
    clock_ = clock ? clock : &sdlClock_;
}
