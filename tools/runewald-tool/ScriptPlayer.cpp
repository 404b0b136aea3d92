/*
 * Separates the script's joystick lines from its other events at construction, keeping script
 * order in each. The cursors only move forward, so the script is read in frame order. beginFrame
 * must run before each frame's polls: it applies joystick lines and skips stale events. next then
 * hands out that frame's events before falling back on the live source, and buttonDown adds the
 * live joystick to the scripted buttons.
 */
#include "ScriptPlayer.h"

#include <cstring>

ScriptPlayer::ScriptPlayer(const std::vector<ScriptEvent>& events, EventSource* liveEvents,
                           Joystick* liveJoystick)
    : liveEvents_(liveEvents), liveJoystick_(liveJoystick)
{
    for (const ScriptEvent& event : events) {
        bool joystick =
            event.kind == ScriptEvent::Kind::JoyDown || event.kind == ScriptEvent::Kind::JoyUp;
        (joystick ? joystickEvents_ : events_).push_back(event);
    }
}

void ScriptPlayer::beginFrame(uint64_t frame)
{
    frame_ = frame;
    // Every line up to and including this frame is applied in order, so after skipped frames the
    // latest line for a button decides it.
    for (; nextJoystickEvent_ < joystickEvents_.size() &&
           joystickEvents_[nextJoystickEvent_].frame <= frame;
         ++nextJoystickEvent_) {
        const ScriptEvent& event = joystickEvents_[nextJoystickEvent_];
        buttons_[static_cast<size_t>(event.code)] = event.kind == ScriptEvent::Kind::JoyDown;
    }
    // Events of this frame stay; only those of earlier frames are passed by.
    while (nextEvent_ < events_.size() && events_[nextEvent_].frame < frame) {
        ++nextEvent_;
    }
}

bool ScriptPlayer::next(SDL_Event& sdlEvent)
{
    if (nextEvent_ >= events_.size() || events_[nextEvent_].frame != frame_) {
        return liveEvents_ && liveEvents_->next(sdlEvent);
    }
    const ScriptEvent& event = events_[nextEvent_++];
    // Zeroed so that fields the cases below leave unset read as 0.
    std::memset(&sdlEvent, 0, sizeof sdlEvent);
    switch (event.kind) {
    case ScriptEvent::Kind::KeyDown:
    case ScriptEvent::Kind::KeyUp: {
        bool down = event.kind == ScriptEvent::Kind::KeyDown;
        sdlEvent.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        sdlEvent.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        sdlEvent.key.keysym.sym = static_cast<SDLKey>(event.code);
        break;
    }
    case ScriptEvent::Kind::MouseMove:
        sdlEvent.type = SDL_MOUSEMOTION;
        sdlEvent.motion.x = static_cast<Uint16>(event.x);
        sdlEvent.motion.y = static_cast<Uint16>(event.y);
        // Relative to the last scripted pointer position, which starts at 0,0: a first move to
        // 30,40 gives xrel 30 and yrel 40.
        sdlEvent.motion.xrel = static_cast<Sint16>(event.x - pointerX_);
        sdlEvent.motion.yrel = static_cast<Sint16>(event.y - pointerY_);
        break;
    case ScriptEvent::Kind::MouseDown:
    case ScriptEvent::Kind::MouseUp: {
        bool down = event.kind == ScriptEvent::Kind::MouseDown;
        sdlEvent.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        sdlEvent.button.button = static_cast<Uint8>(event.button);
        sdlEvent.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        sdlEvent.button.x = static_cast<Uint16>(event.x);
        sdlEvent.button.y = static_cast<Uint16>(event.y);
        break;
    }
    case ScriptEvent::Kind::JoyDown:
    case ScriptEvent::Kind::JoyUp:
        break;
    }
    // Button presses move the pointer too, so the next move's relative motion starts from them.
    if (event.kind == ScriptEvent::Kind::MouseMove || event.kind == ScriptEvent::Kind::MouseDown ||
        event.kind == ScriptEvent::Kind::MouseUp) {
        pointerX_ = event.x;
        pointerY_ = event.y;
    }
    return true;
}

void ScriptPlayer::open()
{
    if (liveJoystick_) {
        liveJoystick_->open();
    }
}

bool ScriptPlayer::buttonDown(int button)
{
    // Buttons outside the script's range are answered by the live joystick alone.
    if (button >= 0 && button < scriptButtonCount && buttons_[static_cast<size_t>(button)]) {
        return true;
    }
    return liveJoystick_ && liveJoystick_->buttonDown(button);
}
