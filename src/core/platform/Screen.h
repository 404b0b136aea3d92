#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

// Three 8-bit components; every caller in the game passes white (no tint).
struct Colour {
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;
};

// One blit exactly as Screen hands it to SDL, so that a benchmark can repeat it
// with SDL alone.
struct RecordedBlit {
    SDL_Surface* image = nullptr;
    bool whole = true;  // else only source
    SDL_Rect source{};
    SDL_Rect destination{};
};

// Milliseconds and sleeping for the frame pacing of Screen::flip. The game uses
// SDL's tick count; tests and fast headless runs inject their own.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual uint32_t ticks() = 0;
    virtual void delay(uint32_t milliseconds) = 0;
};

class SdlClock : public FrameClock {
public:
    uint32_t ticks() override;
    void delay(uint32_t milliseconds) override;
};

// The 640x480 16-bit SDL video surface: start-up, drawing, presenting and pacing,
// and at the end the shut-down of SDL.
class Screen {
public:
    static constexpr int width = 640;
    static constexpr int height = 480;
    // Frame time in milliseconds that flip fills up with sleep.
    static constexpr uint32_t frameTime = 25;
    // A rest of this many milliseconds or fewer is not worth a sleep.
    static constexpr uint32_t minimumSleep = 10;

    Screen();
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool init();
    void toggleFullScreen();

    // slot: a place that holds an image; null slot draws nothing, an empty slot
    // writes "bad image". source: part of the image, or null for the whole.
    void blit(SDL_Surface* const* slot, int x, int y, const SDL_Rect* source = nullptr,
              Colour colour = Colour());
    void fillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t red, uint8_t green,
                 uint8_t blue);
    void frameRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    void flip();

    SDL_Surface* surface() const { return surface_; }

    // Not owned; null restores SDL's clock.
    void setClock(FrameClock* clock);
    // Not owned; while set, every blit that reaches SDL is appended to it.
    void setBlitLog(std::vector<RecordedBlit>* log) { blitLog_ = log; }
    // Whether destruction starts the handheld's menu program in place of the game.
    void setHandOverOnExit(bool handOver) { handOverOnExit_ = handOver; }

private:
    const SDL_VideoInfo* videoInfo_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    uint32_t videoFlags_ = 0;
    SdlClock sdlClock_;
    FrameClock* clock_;
    bool handOverOnExit_ = false;
    std::vector<RecordedBlit>* blitLog_ = nullptr;
};
