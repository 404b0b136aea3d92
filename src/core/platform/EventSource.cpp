/*
 * Takes events from SDL's queue without waiting; false once it is empty.
 */
#include "core/platform/EventSource.h"

bool SdlEventSource::next(SDL_Event& event)
{
    return SDL_PollEvent(&event) != 0;
}
