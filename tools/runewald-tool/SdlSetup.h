#pragma once

// Steps every command that starts the game takes around Game::init.

#include "core/Game.h"
#include "core/platform/Screen.h"

#include <cstdint>

// Time for headless runs: a flip's sleep only moves this clock on, so runs go
// as fast as the machine allows and never depend on the wall clock.
class VirtualClock : public FrameClock {
public:
    uint32_t ticks() override { return now_; }
    void delay(uint32_t milliseconds) override { now_ += milliseconds; }

private:
    uint32_t now_ = 0;
};

// SDL's dummy video and audio drivers, replacing whatever the environment
// chose, so that the game runs without a display or a sound card. Call before
// Game::init.
void useDummyDrivers();

// SDL turns interrupt and termination signals into quit events; after
// Game::init this hands them back to the default action so that the tool stops
// at once, whatever the game is doing.
void restoreStopSignals();

// The three steps above in order, for commands that only read, draw or search:
// false when Game::init failed (it has written its own message).
bool initHeadless(Game& game);
