// The input-script parser on any bytes; what it reads must format and read back
// to the same events.
#include "InputScript.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// Input the parser rejects ends the run quietly; only a script it accepts must survive the round
// trip checked below.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<ScriptEvent> events;
    if (!parseInputScript(in, "fuzz.txt", events))
        return 0;
    std::string formatted;
    for (const ScriptEvent& event : events)
        formatted += formatScriptEvent(event) + "\n";
    std::istringstream again(formatted);
    std::vector<ScriptEvent> reread;
    // Each event is formatted onto a line of its own, and that text must parse again into as many
    // events, otherwise the run aborts showing it.
    if (!parseInputScript(again, "formatted.txt", reread) || reread.size() != events.size()) {
        std::fprintf(stderr, "formatted script does not read back:\n%s", formatted.c_str());
        std::abort();
    }
    for (size_t index = 0; index < events.size(); ++index) {
        // Events are compared through their formatted form, so two events count as equal when they
        // format alike; the first differing index is reported.
        if (formatScriptEvent(reread[index]) != formatScriptEvent(events[index])) {
            std::fprintf(stderr, "event %zu reads back as '%s'\n", index,
                         formatScriptEvent(reread[index]).c_str());
            std::abort();
        }
    }
    return 0;
}
