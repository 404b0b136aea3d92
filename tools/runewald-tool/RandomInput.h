#pragma once

#include "InputScript.h"

#include <cstdint>
#include <vector>

// A seeded stream of play for long unattended runs: presses and releases of the
// default action keys (w s a d space . ,), escape, pointer moves and clicks
// over the 640 x 480 screen, and the handheld's joystick buttons. Keys and
// buttons are released again, escape, Start, Select and clicks one frame after
// their press. The same seed and frame count always give the same script, on
// every machine (the generator uses integer arithmetic only).
std::vector<ScriptEvent> randomScript(uint64_t seed, uint64_t frames);
