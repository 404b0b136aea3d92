#pragma once

#include <SDL.h>

// Where Input takes its events from: SDL's queue in the game, a script or a
// recorder in headless runs and tests.
class EventSource {
public:
    virtual ~EventSource() = default;
    // Fills event and returns true while events are waiting; false when empty.
    virtual bool next(SDL_Event& event) = 0;
};

class SdlEventSource : public EventSource {
public:
    bool next(SDL_Event& event) override;
};
