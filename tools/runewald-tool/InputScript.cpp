/*
 * Parses and writes the text form of input scripts. The verbs table pairs each device word and
 * action word with an event kind, and both parseLine and formatScriptEvent search it, so a
 * formatted line reads back as the same kind. parseInputScript strips comments, splits each line
 * into words and hands them to parseLine for the field count and range checks, then checks that
 * frames never go backwards. The first bad line stops the whole read, and the caller's vector is
 * left as it was.
 */
#include "InputScript.h"

#include "ToolOptions.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// One spelling of an event kind: the device and action words that follow the frame number.
struct Verb {
    const char* device;
    const char* action;
    ScriptEvent::Kind kind;
};

// Each kind appears exactly once, so formatScriptEvent writes exactly one device and action pair.
const Verb verbs[] = {
    {"key", "down", ScriptEvent::Kind::KeyDown},
    {"key", "up", ScriptEvent::Kind::KeyUp},
    {"mouse", "move", ScriptEvent::Kind::MouseMove},
    {"mouse", "down", ScriptEvent::Kind::MouseDown},
    {"mouse", "up", ScriptEvent::Kind::MouseUp},
    {"joy", "down", ScriptEvent::Kind::JoyDown},
    {"joy", "up", ScriptEvent::Kind::JoyUp},
};

bool isMouse(ScriptEvent::Kind kind)
{
    return kind == ScriptEvent::Kind::MouseMove || kind == ScriptEvent::Kind::MouseDown ||
           kind == ScriptEvent::Kind::MouseUp;
}

bool isJoystick(ScriptEvent::Kind kind)
{
    return kind == ScriptEvent::Kind::JoyDown || kind == ScriptEvent::Kind::JoyUp;
}

// Reads one line into event; on false, problem says what is wrong.
bool parseLine(std::vector<std::string> fields, ScriptEvent& event, std::string& problem)
{
    // fields always has at least one word here because blank lines are skipped by the caller; the
    // frame is checked before the count, so a lone non-number word reports a bad frame number.
    if (!parseUnsigned(fields[0], UINT64_MAX, event.frame)) {
        problem = "frame number '" + fields[0] + "' is not a whole number";
        return false;
    }
    if (fields.size() < 3) {
        problem = "expected a device (key, mouse, joy) and an action after the frame number";
        return false;
    }
    const Verb* verb = nullptr;
    for (const Verb& candidate : verbs) {
        if (fields[1] == candidate.device && fields[2] == candidate.action) {
            verb = &candidate;
        }
    }
    if (!verb) {
        problem = "unknown event '" + fields[1] + " " + fields[2] + "'";
        return false;
    }
    event.kind = verb->kind;
    // Mouse lines are frame, device, action, X and Y (5 words); key and joystick lines are frame,
    // device, action and one number (4).
    size_t expected = isMouse(event.kind) ? 5 : 4;
    bool button = event.kind != ScriptEvent::Kind::MouseMove && isMouse(event.kind);
    // The optional sixth word of a mouse down or up is read and popped first, so the count check
    // below treats the line as five words; "10 mouse down 3 4 2" sets button 2, and a button of 0
    // is refused.
    if (button && fields.size() == 6) {
        uint64_t number = 0;
        if (!parseUnsigned(fields[5], scriptMaximumMouseButton, number) || number == 0) {
            problem = "mouse button '" + fields[5] + "' is not 1.." +
                      std::to_string(scriptMaximumMouseButton);
            return false;
        }
        event.button = static_cast<int>(number);
        fields.pop_back();
    }
    // A mouse move with six words fails here, because only button events pop the sixth.
    if (fields.size() != expected) {
        problem = "'" + fields[1] + " " + fields[2] + "' takes " +
                  (button                     ? "X, Y and an optional button"
                   : expected == 5            ? "X and Y"
                   : isJoystick(event.kind)   ? "a button"
                                              : "a key code");
        return false;
    }
    uint64_t value = 0;
    if (isMouse(event.kind)) {
        uint64_t y = 0;
        if (!parseUnsigned(fields[3], 65535, value) || !parseUnsigned(fields[4], 65535, y)) {
            problem = "mouse position must be two whole numbers 0..65535";
            return false;
        }
        event.x = static_cast<int>(value);
        event.y = static_cast<int>(y);
    } else if (isJoystick(event.kind)) {
        // scriptButtonCount - 1 is 31, the bound the message names.
        if (!parseUnsigned(fields[3], scriptButtonCount - 1, value)) {
            problem = "joystick button '" + fields[3] + "' is not 0..31";
            return false;
        }
        event.code = static_cast<int>(value);
    } else {
        if (!parseUnsigned(fields[3], scriptMaximumKey, value)) {
            problem = "key code '" + fields[3] + "' is not 0.." + std::to_string(scriptMaximumKey);
            return false;
        }
        event.code = static_cast<int>(value);
    }
    return true;
}

}  // namespace

bool parseInputScript(std::istream& in, const std::string& name, std::vector<ScriptEvent>& events)
{
    std::vector<ScriptEvent> parsed;
    std::string line;
    // lineNumber counts blank and comment lines too, so messages match the file's own line
    // numbering.
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        // A '#' anywhere cuts the rest of the line, even after event words.
        std::string::size_type comment = line.find('#');
        if (comment != std::string::npos) {
            line.erase(comment);
        }
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;) {
            fields.push_back(word);
        }
        if (fields.empty()) {
            continue;
        }
        ScriptEvent event;
        std::string problem;
        // The order check runs only after parseLine succeeds; equal frames pass, so several events
        // can share one frame's poll.
        if (parseLine(fields, event, problem) && !parsed.empty() &&
            event.frame < parsed.back().frame) {
            problem = "frame " + std::to_string(event.frame) + " is earlier than frame " +
                      std::to_string(parsed.back().frame) + " before it";
        }
        if (!problem.empty()) {
            fprintf(stderr, "%s:%d: %s\n", name.c_str(), lineNumber, problem.c_str());
            return false;
        }
        parsed.push_back(event);
    }
    // events is replaced only when every line passed.
    events = std::move(parsed);
    return true;
}

bool loadInputScript(const std::string& path, std::vector<ScriptEvent>& events)
{
    std::ifstream in(path);
    if (!in) {
        fprintf(stderr, "runewald-tool run: cannot read input script '%s'\n", path.c_str());
        return false;
    }
    return parseInputScript(in, path, events);
}

std::string formatScriptEvent(const ScriptEvent& event)
{
    std::string line = std::to_string(event.frame) + " ";
    for (const Verb& verb : verbs) {
        if (verb.kind == event.kind) {
            line += std::string(verb.device) + " " + verb.action + " ";
        }
    }
    if (isMouse(event.kind)) {
        line += std::to_string(event.x) + " " + std::to_string(event.y);
        // The left button is left out to match the parser's default of 1; a right press at (100,
        // 40) on frame 7 becomes "7 mouse down 100 40 3".
        if (event.kind != ScriptEvent::Kind::MouseMove && event.button != SDL_BUTTON_LEFT) {
            line += " " + std::to_string(event.button);
        }
        return line;
    }
    // Key and joystick kinds both end with code.
    return line + std::to_string(event.code);
}
