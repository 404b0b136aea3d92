/*
 * Sets up SDL around Game::init; initHeadless restores the stop signals even when init fails.
 */
#include "SdlSetup.h"

#include <csignal>
#include <cstdlib>

void useDummyDrivers()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void restoreStopSignals()
{
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
}

bool initHeadless(Game& game)
{
    useDummyDrivers();
    bool configured = game.init();
    restoreStopSignals();
    return configured;
}
