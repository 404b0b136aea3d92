#pragma once

#include "InputScript.h"

#include "core/platform/EventSource.h"
#include "core/platform/Joystick.h"

#include <bitset>
#include <cstdint>
#include <vector>

// Plays an input script into the game: the events of a frame reach that frame's
// poll in script order, followed by whatever the live source has; joystick
// buttons stay down from their "down" frame until their "up" frame.
class ScriptPlayer : public EventSource, public Joystick {
public:
    // live sources are not owned and may be null.
    ScriptPlayer(const std::vector<ScriptEvent>& events, EventSource* liveEvents,
                 Joystick* liveJoystick);

    // Makes frame current: applies its joystick lines and drops the unread
    // events of earlier frames.
    void beginFrame(uint64_t frame);

    bool next(SDL_Event& event) override;
    void open() override;
    bool buttonDown(int button) override;

private:
    std::vector<ScriptEvent> events_;
    std::vector<ScriptEvent> joystickEvents_;
    size_t nextEvent_ = 0;
    size_t nextJoystickEvent_ = 0;
    uint64_t frame_ = 0;
    std::bitset<scriptButtonCount> buttons_;
    // Where the pointer was last put, for the relative motion of the next move.
    int pointerX_ = 0;
    int pointerY_ = 0;
    EventSource* liveEvents_;
    Joystick* liveJoystick_;
};

// No joystick at all: every button is up (headless runs).
class NoJoystick : public Joystick {
public:
    void open() override {}
    bool buttonDown(int) override { return false; }
};
