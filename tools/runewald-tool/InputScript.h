#pragma once

#include <SDL.h>

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// One line of an input script: what happens at the poll of a frame.
struct ScriptEvent {
    enum class Kind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, JoyDown, JoyUp };

    uint64_t frame = 0;
    Kind kind = Kind::KeyDown;
    int code = 0;  // key code or joystick button
    int x = 0;     // screen pixels, mouse events only
    int y = 0;
    int button = 1;  // SDL's number for mouse down and up: 1 left, 2 middle, 3 right
};

// Highest key code a script may name: SDLKey holds 0..511 (its named codes end
// at 322, and the game ignores the codes after them).
constexpr int scriptMaximumKey = 511;
constexpr int scriptButtonCount = 32;
// SDL 1.2's mouse buttons: 1 left, 2 middle, 3 right, 4 and 5 the wheel.
constexpr int scriptMaximumMouseButton = 5;

// Reads a script of lines "F key down CODE", "F key up CODE", "F mouse move X Y",
// "F mouse down X Y [BUTTON]", "F mouse up X Y [BUTTON]" (BUTTON 1 when left
// out), "F joy down BUTTON", "F joy up BUTTON";
// '#' starts a comment, blank lines are fine, frame numbers never decrease.
// False after a "NAME:LINE: problem" message on stderr.
bool parseInputScript(std::istream& in, const std::string& name, std::vector<ScriptEvent>& events);
// The same from a file; false with a message when it cannot be read.
bool loadInputScript(const std::string& path, std::vector<ScriptEvent>& events);

// The script line for an event (no line feed); a mouse button other than the
// left one is written after the position.
std::string formatScriptEvent(const ScriptEvent& event);
