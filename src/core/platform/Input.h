#pragma once

#include "core/platform/EventSource.h"

#include <SDL.h>

#include <cstdint>

// Three flags per key or mouse button, refreshed by every poll.
struct ButtonState {
    uint32_t held = 0;      // down now
    uint32_t pressed = 0;   // went down during the last poll
    uint32_t released = 0;  // went up during the last poll
};

// Screen pixels.
struct PointerPosition {
    int x = 0;
    int y = 0;
};

// Per-frame keyboard and pointer state, taken from the event queue once per frame.
class Input {
public:
    // SDL 1.2 key codes run from 0 to 322.
    static constexpr int keyCount = 323;
    static constexpr int mouseButtonCount = 3;
    static constexpr int pointerButtonCount = 6;  // SDL's numbers 1..5; 0 unused

    Input();

    // Not owned; null restores SDL's own queue.
    void setEventSource(EventSource* source);

    void poll();

    // Key codes outside 0..322 read as false.
    bool isHeld(int key) const;
    bool wasPressed(int key) const;
    bool wasReleased(int key) const;
    // Every mouse button is recorded as button 0; buttons outside 0..2 read as false.
    bool mouseHeld(int button) const;
    bool mousePressed(int button) const;
    bool mouseReleased(int button) const;
    // The same three flags by SDL's own button number (1 left, 2 middle,
    // 3 right, 4 and 5 the wheel), for callers that tell the buttons apart;
    // other numbers read as false.
    bool pointerHeld(int sdlButton) const;
    bool pointerPressed(int sdlButton) const;
    bool pointerReleased(int sdlButton) const;
    PointerPosition mousePosition() const { return position_; }
    PointerPosition mouseMotion() const { return motion_; }
    // The key that went down last during the last poll, 0 when none did.
    int32_t lastKey() const { return lastKey_; }
    // The window system asked the program to end during the last poll: the
    // window was closed, or SDL turned SIGINT or SIGTERM into that request.
    bool quitEvent() const { return quitEvent_; }

private:
    const ButtonState* key(int code) const;
    const ButtonState* mouseButton(int button) const;
    const ButtonState* pointerButton(int sdlButton) const;
    void handle(const SDL_Event& event);

    SDL_Event event_;
    ButtonState keys_[keyCount];
    ButtonState mouseButtons_[mouseButtonCount];
    ButtonState pointerButtons_[pointerButtonCount];
    PointerPosition motion_;
    PointerPosition position_;
    int32_t lastKey_ = 0;
    bool quitEvent_ = false;
    SdlEventSource sdlSource_;
    EventSource* source_;
};
