#pragma once

#include "InputScript.h"

#include "core/platform/EventSource.h"
#include "core/platform/Joystick.h"

#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <optional>
#include <ostream>

// The script line that replays an SDL event taken at frame's poll; none for
// events the game ignores (window activation, quit requests, joystick events).
std::optional<ScriptEvent> scriptEventFor(uint64_t frame, const SDL_Event& event);

// Writes what a person does in a live run as an input script that replays it:
// the events the game polls, and joystick button changes as the frame sees them.
class InputRecorder : public EventSource, public Joystick {
public:
    // Not owned.
    InputRecorder(EventSource& events, Joystick& joystick, std::ostream& out);

    void beginFrame(uint64_t frame) { frame_ = frame; }

    bool next(SDL_Event& event) override;
    // Takes one reading of every button per frame, so that the game and the
    // script see the same state for the whole frame.
    void open() override;
    bool buttonDown(int button) override;

private:
    void write(const ScriptEvent& event);

    EventSource& events_;
    Joystick& joystick_;
    std::ostream& out_;
    uint64_t frame_ = 0;
    std::bitset<scriptButtonCount> buttons_;
};
