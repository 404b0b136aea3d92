/*
 * A scripted EventSource for tests: key, mouseButton, motion and other append SDL events to
 * pending and return *this so that calls chain, and next hands the events back oldest first until
 * the queue is empty.
 */
#pragma once

#include "core/platform/EventSource.h"

#include <SDL.h>

#include <deque>

// An event source for tests: hands out the queued events, oldest first.
class QueuedEvents : public EventSource {
public:
    bool next(SDL_Event& event) override
    {
        // An empty queue returns false without touching event, which ends the caller's polling
        // loop.
        if (pending.empty()) {
            return false;
        }
        event = pending.front();
        pending.pop_front();
        return true;
    }

    QueuedEvents& key(bool down, int code)
    {
        SDL_Event event = blank(down ? SDL_KEYDOWN : SDL_KEYUP);
        // The code is cast to SDLKey as it is, without a range check.
        event.key.keysym.sym = static_cast<SDLKey>(code);
        pending.push_back(event);
        return *this;
    }
    QueuedEvents& mouseButton(bool down, Uint8 button, Uint16 x, Uint16 y)
    {
        SDL_Event event = blank(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        pending.push_back(event);
        return *this;
    }
    QueuedEvents& motion(Uint16 x, Uint16 y, Sint16 dx, Sint16 dy)
    {
        SDL_Event event = blank(SDL_MOUSEMOTION);
        event.motion.x = x;
        event.motion.y = y;
        event.motion.xrel = dx;
        event.motion.yrel = dy;
        pending.push_back(event);
        return *this;
    }
    QueuedEvents& other(Uint8 type)
    {
        pending.push_back(blank(type));
        return *this;
    }

    // Value-initialised, so every field except type is zero and only the fields a builder sets
    // differ.
    static SDL_Event blank(Uint8 type)
    {
        SDL_Event event{};
        event.type = type;
        return event;
    }

    std::deque<SDL_Event> pending;
};
