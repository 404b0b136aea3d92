/*
 * Runs the solve command. With one level named, it starts the game headless to read its templates,
 * key bindings and level list, loads the level with the broad phase on, and hands it to
 * solveLevel. A found way, one held-action set per frame, becomes an input script. The script has
 * lines only for the frames where a held action changes, headed by the run command that replays
 * it. The script goes to the --out file or standard output; messages and the closing summary go to
 * stderr.
 */
#include "SolveCommand.h"

#include "ExitStatus.h"
#include "SdlSetup.h"
#include "ToolOptions.h"

#include "core/Game.h"
#include "core/PlayControls.h"
#include "level/Level.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

const char* const commandName = "runewald-tool solve";

// The handlers write into options, so the table must not outlive it.
std::vector<ToolOption> solveOptionTable(SolveOptions& options)
{
    return {
        {"--out", "SCRIPT", "write the input script to SCRIPT (default: standard output)",
         [&options](const std::string& value) {
             options.outPath = value;
             return true;
         }},
        {"--seconds", "N", "search for at most N seconds (default 60)",
         [&options](const std::string& value) {
             return parseSearchSeconds(commandName, value, options.seconds);
         }},
        {"--help", "", "show this help",
         [&options](const std::string&) {
             options.help = true;
             return true;
         }},
    };
}

// The script line that presses or releases the action of control i.
std::string actionEvent(size_t frame, size_t control, bool down,
                        const std::map<std::string, int32_t>& bindings)
{
    // A positive binding sends that key code as a key event; a missing or non-positive one falls
    // back on the control's joystick button. For example, at frame 37 a control whose binding is 0
    // gives "37 joy down " followed by its button number.
    auto binding = bindings.find(playControls[control].action);
    std::string line = std::to_string(frame);
    if (binding != bindings.end() && binding->second > 0)
        line += down ? " key down " : " key up ";
    else
        line += down ? " joy down " : " joy up ";
    int code = binding != bindings.end() && binding->second > 0 ? binding->second
                                                                : playControls[control].button;
    return line + std::to_string(code) + "\n";
}

bool writeScript(const std::string& path, const std::string& script)
{
    // An empty path means standard output, whose error flag tells whether the write failed.
    if (path.empty()) {
        fputs(script.c_str(), stdout);
        fflush(stdout);
        return !ferror(stdout);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << script;
    out.flush();
    if (!out) {
        fprintf(stderr, "%s: cannot write the script '%s'\n", commandName, path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool parseSearchSeconds(const char* command, const std::string& value, double& seconds)
{
    uint64_t whole = 0;
    // Refuses 0 and anything above maximumSearchSeconds.
    if (!parseUnsigned(value, maximumSearchSeconds, whole) || whole == 0) {
        fprintf(stderr, "%s: --seconds wants a whole number 1..%llu, not '%s'\n", command,
                static_cast<unsigned long long>(maximumSearchSeconds), value.c_str());
        return false;
    }
    seconds = static_cast<double>(whole);
    return true;
}

bool parseSolveOptions(const std::vector<std::string>& arguments, SolveOptions& options)
{
    std::vector<std::string> operands;
    if (!parseOptions(commandName, arguments, solveOptionTable(options), &operands))
        return false;
    // --help needs no level.
    if (options.help)
        return true;
    if (operands.size() != 1) {
        fprintf(stderr, "%s: name one level (a file below data/levels)\n", commandName);
        return false;
    }
    options.level = operands[0];
    return true;
}

std::string solveUsage()
{
    SolveOptions unused;
    return "usage: runewald-tool solve LEVEL [options]\n"
           "Searches the keys that bring the player of LEVEL (below data/levels in the\n"
           "working directory) to the finish without losing a life, playing the real game,\n"
           "and writes them as an input script for 'runewald-tool run'.\n" +
           optionUsage(solveOptionTable(unused));
}

std::string solutionScript(const std::string& level, int levelIndex, const std::string& scriptName,
                           const std::vector<HeldActions>& frames,
                           const std::map<std::string, int32_t>& bindings)
{
    std::string script = "# " + level + ": to the finish in " + std::to_string(frames.size()) +
                         " frames, found by runewald-tool solve.\n";
    // One frame more than the way: the game moves on in it.
    std::string rest = " --frames " + std::to_string(frames.size() + 1) + " --input " +
                       scriptName + "\n";
    if (levelIndex >= 0) {
        script += "# Replay in the game's directory with\n# runewald-tool run --start-level " +
                  std::to_string(levelIndex) + rest;
    } else {
        // With levelIndex -1 the replay line leaves INDEX to be filled in.
        script += "# game.xml does not list " + level +
                  ": list it there, then replay with\n"
                  "# runewald-tool run --start-level INDEX" +
                  rest;
    }
    HeldActions held = 0;
    // The loop runs one past the last frame so that everything still held is released there. For
    // example, frames {R, R, R|J} give right down at 0, jump down at 2, and right up and jump up
    // at 3.
    for (size_t frame = 0; frame <= frames.size(); ++frame) {
        // At the finish frame every key goes up: the game moves on then.
        HeldActions now = frame < frames.size() ? frames[frame] : 0;
        for (size_t control = 0; control < playControls.size(); ++control) {
            // Control i owns bit i of HeldActions; only bits that differ from the previous frame
            // produce lines.
            HeldActions bit = static_cast<HeldActions>(1u << control);
            if ((held ^ now) & bit)
                script += actionEvent(frame, control, (now & bit) != 0, bindings);
        }
        held = now;
    }
    return script;
}

int solveCommand(const std::vector<std::string>& arguments)
{
    SolveOptions options;
    if (!parseSolveOptions(arguments, options))
        return exitUsage;
    if (options.help) {
        fputs(solveUsage().c_str(), stdout);
        return exitSuccess;
    }
    Game game;
    // A failed init or level load gets the usage status, like a level that cannot be read.
    if (!initHeadless(game))
        return exitUsage;
    Level level;
    level.setBroadPhase(true);
    if (!level.load(options.level, &game.templates().map()))
        return exitUsage;

    SolveLimits limits;
    limits.seconds = options.seconds;
    SolveResult result = solveLevel(level, limits);
    if (!result.found) {
        fprintf(stderr, "%s\n", noWayMessage(result).c_str());
        return exitRunFailed;
    }
    const std::vector<std::string>& listed = game.levelFiles();
    auto place = std::find(listed.begin(), listed.end(), options.level);
    // -1 when game.xml's list does not hold the level, which solutionScript then notes in the
    // header.
    int index = place == listed.end() ? -1 : static_cast<int>(place - listed.begin());
    std::string script =
        solutionScript(options.level, index,
                       options.outPath.empty() ? "SCRIPT" : options.outPath, result.frames,
                       game.keyBindings());
    if (!writeScript(options.outPath, script))
        return exitRunFailed;
    // On stderr, so that standard output holds the script alone.
    fprintf(stderr, "%s: %zu frames to the finish, %llu states explored, %.1f seconds\n",
            options.level.c_str(), result.frames.size(),
            static_cast<unsigned long long>(result.states), result.seconds);
    return exitSuccess;
}
