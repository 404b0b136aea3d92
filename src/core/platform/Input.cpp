/*
 * Turns the event stream into per-frame button and pointer state: poll clears the edge flags, then
 * drains the event source through handle, which sets held, pressed and released for keys and mouse
 * buttons and records pointer position and motion. Queries bounds-check their codes, so
 * out-of-range codes read as false. poll must run once per frame before any query, since pressed
 * and released cover only the last poll.
 */
#include "core/platform/Input.h"

#include <cstring>

// Starts on SDL's own queue; event_ is zeroed because SDL_Event is a plain union with no
// constructor.
Input::Input() : source_(&sdlSource_)
{
    std::memset(&event_, 0, sizeof event_);
}

void Input::setEventSource(EventSource* source)
{
    // A null source falls back to the built-in SDL source, so source_ is never null.
    source_ = source ? source : &sdlSource_;
}

void Input::poll()
{
    // Only the edge flags are cleared; held carries across polls and changes only on down and up
    // events.
    for (ButtonState& state : keys_) {
        state.pressed = 0;
        state.released = 0;
    }
    // Only entry 0 is ever set.
    mouseButtons_[0].pressed = 0;
    mouseButtons_[0].released = 0;
    for (ButtonState& state : pointerButtons_) {
        state.pressed = 0;
        state.released = 0;
    }
    lastKey_ = 0;
    quitEvent_ = false;
    // Drains every waiting event; with two key downs in one poll, lastKey_ ends as the second.
    while (source_->next(event_)) {
        handle(event_);
    }
}

void Input::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN: {
        int code = event.key.keysym.sym;
        // Codes outside 0..322 are dropped, so keys_ is never indexed out of range.
        if (code >= 0 && code < keyCount) {
            keys_[code].held = 1;
            keys_[code].pressed = 1;
            lastKey_ = code;
        }
        break;
    }
    case SDL_KEYUP: {
        int code = event.key.keysym.sym;
        if (code >= 0 && code < keyCount) {
            keys_[code].held = 0;
            keys_[code].released = 1;
        }
        break;
    }
    case SDL_MOUSEMOTION:
        // Keeps only the last motion event's relative move; poll does not clear it, so it stays
        // until the next motion.
        motion_.x = event.motion.xrel;
        motion_.y = event.motion.yrel;
        position_.x = event.motion.x;
        position_.y = event.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Every button, the wheel included, also goes into entry 0, so mousePressed(0) fires for
        // any button.
        mouseButtons_[0].held = 1;
        mouseButtons_[0].pressed = 1;
        // SDL numbers 0..5 are recorded; pointerButton accepts only 1..5, so entry 0 is never
        // read.
        if (event.button.button < pointerButtonCount) {
            pointerButtons_[event.button.button].held = 1;
            pointerButtons_[event.button.button].pressed = 1;
        }
        position_.x = event.button.x;
        position_.y = event.button.y;
        break;
    case SDL_MOUSEBUTTONUP:
        mouseButtons_[0].held = 0;
        mouseButtons_[0].released = 1;
        if (event.button.button < pointerButtonCount) {
            pointerButtons_[event.button.button].held = 0;
            pointerButtons_[event.button.button].released = 1;
        }
        position_.x = event.button.x;
        position_.y = event.button.y;
        break;
    case SDL_QUIT:
        quitEvent_ = true;
        break;
    default:
        // Window activation and joystick events are taken from the queue and
        // ignored.
        break;
    }
}

const ButtonState* Input::key(int code) const
{
    return code >= 0 && code < keyCount ? &keys_[code] : nullptr;
}

const ButtonState* Input::mouseButton(int button) const
{
    // Buttons 1 and 2 pass the check but are never set, so they always read false.
    return button >= 0 && button < mouseButtonCount ? &mouseButtons_[button] : nullptr;
}

bool Input::isHeld(int code) const
{
    const ButtonState* state = key(code);
    return state && state->held;
}

bool Input::wasPressed(int code) const
{
    const ButtonState* state = key(code);
    return state && state->pressed;
}

bool Input::wasReleased(int code) const
{
    const ButtonState* state = key(code);
    return state && state->released;
}

bool Input::mouseHeld(int button) const
{
    const ButtonState* state = mouseButton(button);
    return state && state->held;
}

bool Input::mousePressed(int button) const
{
    const ButtonState* state = mouseButton(button);
    return state && state->pressed;
}

bool Input::mouseReleased(int button) const
{
    const ButtonState* state = mouseButton(button);
    return state && state->released;
}

const ButtonState* Input::pointerButton(int sdlButton) const
{
    return sdlButton >= 1 && sdlButton < pointerButtonCount ? &pointerButtons_[sdlButton] : nullptr;
}

bool Input::pointerHeld(int sdlButton) const
{
    const ButtonState* state = pointerButton(sdlButton);
    return state && state->held;
}

bool Input::pointerPressed(int sdlButton) const
{
    const ButtonState* state = pointerButton(sdlButton);
    return state && state->pressed;
}

bool Input::pointerReleased(int sdlButton) const
{
    const ButtonState* state = pointerButton(sdlButton);
    return state && state->released;
}
