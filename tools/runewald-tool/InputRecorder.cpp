/*
 * Records a live run as an input script by sitting between the game and its real event source and
 * joystick. Each polled event that has a script form is passed on and also written as one line at
 * the current frame. open reads every joystick button once and writes a line only for a button
 * that changed since the last reading. beginFrame must come before a frame's polls and its open,
 * or the lines carry the previous frame number.
 */
#include "InputRecorder.h"

std::optional<ScriptEvent> scriptEventFor(uint64_t frame, const SDL_Event& event)
{
    ScriptEvent line;
    line.frame = frame;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        line.kind = event.type == SDL_KEYDOWN ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
        line.code = static_cast<int>(event.key.keysym.sym);
        // Codes outside 0..scriptMaximumKey would fail the parser's range check, so no line is
        // written for them; next still hands the event to the game.
        if (line.code < 0 || line.code > scriptMaximumKey) {
            return std::nullopt;
        }
        return line;
    case SDL_MOUSEMOTION:
        line.kind = ScriptEvent::Kind::MouseMove;
        line.x = event.motion.x;
        line.y = event.motion.y;
        return line;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        line.kind = event.type == SDL_MOUSEBUTTONDOWN ? ScriptEvent::Kind::MouseDown
                                                      : ScriptEvent::Kind::MouseUp;
        line.x = event.button.x;
        line.y = event.button.y;
        // 0 is no button SDL sends; read as the left one, as a script does.
        line.button = event.button.button == 0 ? SDL_BUTTON_LEFT : event.button.button;
        // Buttons above 5, such as 6 or 7, have no script form and write nothing.
        if (line.button > scriptMaximumMouseButton) {
            return std::nullopt;
        }
        return line;
    default:
        return std::nullopt;
    }
}

InputRecorder::InputRecorder(EventSource& events, Joystick& joystick, std::ostream& out)
    : events_(events), joystick_(joystick), out_(out)
{
}

bool InputRecorder::next(SDL_Event& event)
{
    if (!events_.next(event)) {
        return false;
    }
    if (std::optional<ScriptEvent> line = scriptEventFor(frame_, event)) {
        write(*line);
    }
    return true;
}

void InputRecorder::open()
{
    joystick_.open();
    for (int button = 0; button < scriptButtonCount; ++button) {
        bool down = joystick_.buttonDown(button);
        // buttons_ starts all false, so the first open writes a JoyDown only for buttons already
        // held.
        if (down == buttons_[static_cast<size_t>(button)]) {
            continue;
        }
        buttons_[static_cast<size_t>(button)] = down;
        ScriptEvent line;
        line.frame = frame_;
        line.kind = down ? ScriptEvent::Kind::JoyDown : ScriptEvent::Kind::JoyUp;
        line.code = button;
        write(line);
    }
}

bool InputRecorder::buttonDown(int button)
{
    // Answers from the reading taken by open, not from the device, so each frame sees the state
    // the script recorded.
    return button >= 0 && button < scriptButtonCount && buttons_[static_cast<size_t>(button)];
}

void InputRecorder::write(const ScriptEvent& event)
{
    // Flushed at once: a live run is often ended by interrupting the tool.
    out_ << formatScriptEvent(event) << '\n' << std::flush;
}
