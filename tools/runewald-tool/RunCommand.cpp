/*
 * Turns the run command line into RunOptions, checks how the options combine, and then plays the
 * game frame by frame with RunObserver. Input passes through layers. The base is SDL's event queue
 * plus either the real joystick or NoJoystick. ScriptPlayer wraps that when a script or seed is
 * given, and InputRecorder wraps the result when recording, so the game reads from the outermost
 * layer. The dummy drivers must be chosen before Game::init, and the stop signals restored after
 * it. The exit status becomes a run failure when a shot could not be saved, a shot frame was never
 * reached or an output file failed.
 */
#include "RunCommand.h"

#include "InputRecorder.h"
#include "InputScript.h"
#include "RandomInput.h"
#include "RunObserver.h"
#include "ScriptPlayer.h"
#include "SdlSetup.h"
#include "ToolOptions.h"

#include "core/Game.h"
#include "resources/ImageCache.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

// Prefix of every message this file writes to stderr.
const char* const commandName = "runewald-tool run";

// Splits at the first colon: "120:a.png" queues a.png for frame 120, and "5:b:c.png" gives frame 5
// the file "b:c.png". A missing colon or an empty file part is refused. Repeating a frame appends
// to its list, so one frame can save several files.
bool parseShot(const std::string& value, RunOptions& options)
{
    std::string::size_type colon = value.find(':');
    uint64_t frame = 0;
    if (colon == std::string::npos || colon + 1 == value.size() ||
        !parseUnsigned(value.substr(0, colon), UINT64_MAX, frame)) {
        fprintf(stderr, "%s: --shot wants FRAME:FILE.png, not '%s'\n", commandName, value.c_str());
        return false;
    }
    options.shots[frame].push_back(value.substr(colon + 1));
    return true;
}

// The handlers keep references to options and write into it as the arguments are parsed, so the
// table is only good while options lives. runUsage builds one on a throwaway RunOptions just for
// the help text.
std::vector<ToolOption> runOptionTable(RunOptions& options)
{
    // flag ignores the value it is given; text copies the value unchecked.
    auto flag = [](bool& target) {
        return [&target](const std::string&) {
            target = true;
            return true;
        };
    };
    auto text = [](std::string& target) {
        return [&target](const std::string& value) {
            target = value;
            return true;
        };
    };
    return {
        {"--frames", "N", "stop after N frames (default: when the game ends)",
         [&options](const std::string& value) {
             // 0 is accepted: runCommand then never calls game.run, and no frame is played.
             uint64_t frames = 0;
             if (!parseUnsigned(value, UINT64_MAX, frames)) {
                 fprintf(stderr, "%s: --frames wants a whole number, not '%s'\n", commandName,
                         value.c_str());
                 return false;
             }
             options.frames = frames;
             return true;
         }},
        {"--input", "FILE", "play the input script FILE", text(options.inputPath)},
        {"--random-input", "SEED",
         "play random keys, pointer and buttons made from SEED (needs --frames)",
         [&options](const std::string& value) {
             uint64_t seed = 0;
             if (!parseUnsigned(value, UINT64_MAX, seed)) {
                 fprintf(stderr, "%s: --random-input wants a whole number, not '%s'\n",
                         commandName, value.c_str());
                 return false;
             }
             options.randomSeed = seed;
             return true;
         }},
        {"--trace", "FILE", "write one JSON line per frame to FILE", text(options.tracePath)},
        {"--trace-every", "N",
         "trace only frames 0, N, 2N, ... and the last frame (for long runs)",
         [&options](const std::string& value) {
             uint64_t every = 0;
             // 0 is refused because afterFrame takes the frame number modulo traceEvery.
             if (!parseUnsigned(value, UINT64_MAX, every) || every == 0) {
                 fprintf(stderr, "%s: --trace-every wants a whole number above 0, not '%s'\n",
                         commandName, value.c_str());
                 return false;
             }
             options.traceEvery = every;
             return true;
         }},
        {"--shot", "F:FILE.png", "save the screen after frame F (repeatable)",
         [&options](const std::string& value) { return parseShot(value, options); }},
        {"--lvledit", "LEVEL", "start in the level editor on LEVEL",
         [&options](const std::string& value) {
             options.editorLevel = value;
             return true;
         }},
        {"--start-level", "N", "play level N of game.xml (counted from 0), no intro",
         [&options](const std::string& value) {
             uint64_t index = 0;
             // Capped at UINT32_MAX so that the cast to uint32_t below loses nothing.
             if (!parseUnsigned(value, UINT32_MAX, index)) {
                 fprintf(stderr, "%s: --start-level wants a whole number, not '%s'\n",
                         commandName, value.c_str());
                 return false;
             }
             options.startLevel = static_cast<uint32_t>(index);
             return true;
         }},
        {"--broad-phase", "on|off",
         "find collision candidates near each box (on, the default) or try every object in "
         "play (off); play is the same",
         [&options](const std::string& value) {
             if (value != "on" && value != "off") {
                 fprintf(stderr, "%s: --broad-phase wants on or off, not '%s'\n", commandName,
                         value.c_str());
                 return false;
             }
             // The check above leaves only "on" or "off" here, so this comparison decides the
             // whole setting.
             options.broadPhase = value == "on";
             return true;
         }},
        {"--fast-paths", "on|off",
         "keep images in the form SDL draws fastest (on, the default) or blend every pixel "
         "(off); the pictures are the same",
         [&options](const std::string& value) {
             if (value != "on" && value != "off") {
                 fprintf(stderr, "%s: --fast-paths wants on or off, not '%s'\n", commandName,
                         value.c_str());
                 return false;
             }
             options.fastPaths = value == "on";
             return true;
         }},
        {"--ignore-quit", "",
         "go on when the game asks to quit (escape in the editor or on the start page, "
         "the menus' Quit), so that a long run with --frames never ends early",
         flag(options.ignoreQuit)},
        {"--window", "", "use a real window and the real input devices", flag(options.window)},
        {"--realtime", "", "keep the game's 25 ms frame pacing", flag(options.realtime)},
        {"--record", "FILE", "write what the person does as an input script (needs --window)",
         text(options.recordPath)},
        {"--help", "", "show this help", flag(options.help)},
    };
}

bool openOutput(std::ofstream& out, const std::string& path, const char* what)
{
    // Binary and truncating, so an earlier file of the same name is replaced rather than appended
    // to.
    out.open(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        fprintf(stderr, "%s: cannot write %s file '%s'\n", commandName, what, path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool parseRunOptions(const std::vector<std::string>& arguments, RunOptions& options)
{
    // The combinations are checked only after every option is read, so their order on the command
    // line does not matter.
    if (!parseOptions(commandName, arguments, runOptionTable(options))) {
        return false;
    }
    if (!options.recordPath.empty() && !options.window) {
        fprintf(stderr, "%s: --record needs --window\n", commandName);
        return false;
    }
    // The optionals test presence, not value: --random-input 0 and --frames 0 still count as
    // given.
    if (options.randomSeed && !options.inputPath.empty()) {
        fprintf(stderr, "%s: --random-input and --input cannot be used together\n", commandName);
        return false;
    }
    if (options.randomSeed && !options.frames) {
        fprintf(stderr, "%s: --random-input needs --frames\n", commandName);
        return false;
    }
    if (options.ignoreQuit && !options.frames) {
        fprintf(stderr, "%s: --ignore-quit needs --frames\n", commandName);
        return false;
    }
    // Likewise --start-level 0 counts as given, so it clashes with --lvledit too.
    if (options.startLevel && options.editorLevel) {
        fprintf(stderr, "%s: --start-level and --lvledit cannot be used together\n", commandName);
        return false;
    }
    return true;
}

std::string runUsage()
{
    // Exists only so the option table has something to bind to.
    RunOptions unused;
    return "usage: runewald-tool run [options]\n"
           "Runs the game in the working directory, headless unless --window is given.\n" +
           optionUsage(runOptionTable(unused));
}

int runCommand(const std::vector<std::string>& arguments)
{
    RunOptions options;
    if (!parseRunOptions(arguments, options)) {
        return exitUsage;
    }
    if (options.help) {
        fputs(runUsage().c_str(), stdout);
        return exitSuccess;
    }
    std::vector<ScriptEvent> script;
    // A script that cannot be loaded ends the command with the usage status, before any SDL setup.
    if (!options.inputPath.empty() && !loadInputScript(options.inputPath, script)) {
        return exitUsage;
    }
    if (options.randomSeed) {
        // parseRunOptions has already made sure --input is absent and --frames is present, so this
        // generated script is the only one and is given the frame count.
        script = randomScript(*options.randomSeed, *options.frames);
    }
    std::ofstream trace;
    std::ofstream record;
    // Both outputs are opened before the game is set up, so a bad path fails without starting
    // anything.
    if ((!options.tracePath.empty() && !openOutput(trace, options.tracePath, "trace")) ||
        (!options.recordPath.empty() && !openOutput(record, options.recordPath, "record"))) {
        return exitUsage;
    }
    // Before game.init, as SdlSetup.h requires; a window run keeps whatever drivers the
    // environment chose.
    if (!options.window) {
        useDummyDrivers();
    }

    // Live input: SDL's queue always (it keeps a window responsive); a real
    // joystick only in a window, so that headless runs depend on the script alone.
    SdlEventSource sdlEvents;
    SdlJoystick sdlJoystick;
    NoJoystick noJoystick;
    EventSource* events = &sdlEvents;
    Joystick* joystick = options.window ? static_cast<Joystick*>(&sdlJoystick) : &noJoystick;
    // Each wrapper takes the current source as its live fallback and then replaces it. The player
    // passes live events on after the script's. The recorder wraps outermost, so it writes what
    // the game actually receives, scripted input included.
    std::unique_ptr<ScriptPlayer> player;
    if (!options.inputPath.empty() || options.randomSeed) {
        player = std::make_unique<ScriptPlayer>(script, events, joystick);
        events = player.get();
        joystick = player.get();
    }
    std::unique_ptr<InputRecorder> recorder;
    if (!options.recordPath.empty()) {
        recorder = std::make_unique<InputRecorder>(*events, *joystick, record);
        events = recorder.get();
        joystick = recorder.get();
    }
    // Declared, like the input layers, before game, so all of them are destroyed after it.
    VirtualClock virtualClock;

    Game game;
    game.setBroadPhase(options.broadPhase);
    imageCache.setFastPaths(options.fastPaths);
    // With --realtime no clock is passed, and the option's help ties this to the game's own 25 ms
    // frame pacing.
    game.setPlatform(events, joystick, options.realtime ? nullptr : &virtualClock);
    // A failed init counts as a run failure, not a usage error.
    if (!game.init()) {
        return exitRunFailed;
    }
    // Only after init, as SdlSetup.h describes, so that interrupting the tool stops it at once.
    restoreStopSignals();

    // startGame picks the level, the editor or the intro from the options.
    if (!startGame(game, options)) {
        fprintf(stderr, "%s: the game did not start\n", commandName);
        return exitRunFailed;
    }
    RunObserver observer(game, options, player.get(), recorder.get(),
                         options.tracePath.empty() ? nullptr : &trace);
    // --frames 0 skips the run entirely: framesRun stays 0, so any requested shot counts as missed
    // below.
    if (!options.frames || *options.frames > 0) {
        game.run(&observer);
    }

    int status = exitSuccess;
    if (observer.shotsFailed()) {
        status = exitRunFailed;
    }
    // The first shot frame not below framesRun was never reached: after 100 frames (0 to 99), a
    // shot for frame 100 is reported. Only the earliest such frame is named.
    auto missed = options.shots.lower_bound(observer.framesRun());
    if (missed != options.shots.end()) {
        fprintf(stderr, "%s: no shot for frame %llu: the run ended after %llu frames\n",
                commandName, static_cast<unsigned long long>(missed->first),
                static_cast<unsigned long long>(observer.framesRun()));
        status = exitRunFailed;
    }
    // The trace was flushed line by line already, but the record was not. This flush is therefore
    // where a write error in either shows in the stream state.
    for (std::ofstream* out : {&trace, &record}) {
        if (out->is_open()) {
            out->flush();
            if (!*out) {
                fprintf(stderr, "%s: writing an output file failed\n", commandName);
                status = exitRunFailed;
            }
        }
    }
    return status;
}
