#pragma once

#include <array>

class PlayerObject;

// One of the seven actions of play: its key binding's name, the handheld's
// button that does the same, and what it does to the player.
struct PlayControl {
    const char* action;  // "climb up", ..., as keyBindings names it
    int button;          // joystick button
    void (*apply)(PlayerObject& player);
};

// In the order the level frame tests them, each independent of the others.
extern const std::array<PlayControl, 7> playControls;
