#pragma once

// Steps every command that starts the game takes around Game::init.

// SDL's dummy video and audio drivers, replacing whatever the environment
// chose, so that the game runs without a display or a sound card. Call before
// Game::init.
void useDummyDrivers();

// SDL turns interrupt and termination signals into quit events, which the game
// ignores; after Game::init this hands them back to the default action so that
// the tool stays stoppable.
void restoreStopSignals();
