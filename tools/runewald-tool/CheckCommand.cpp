/*
 * Runs the check command. checkOptionTable's lambdas write each parsed flag into a CheckOptions.
 * checkCommand then starts a Game with dummy drivers and lints game.xml. Next it loads a fresh
 * Level for each named or listed file, lints it and, with --solve, searches it for a way to the
 * finish. Each file gets exactly one "ok" or "failed" line on stdout after its warnings on stderr,
 * and any failed file makes the exit status exitRunFailed.
 */
#include "CheckCommand.h"

#include "ExitStatus.h"
#include "LevelLint.h"
#include "SdlSetup.h"
#include "SolveCommand.h"
#include "ToolOptions.h"

#include "core/Game.h"
#include "level/Level.h"

#include <cstdio>

namespace {

const char* const commandName = "runewald-tool check";

// The lambdas capture options by reference, so the table is only usable while that CheckOptions
// lives; checkUsage builds it over a throwaway object just for the help texts.
std::vector<ToolOption> checkOptionTable(CheckOptions& options)
{
    return {
        {"--strict", "", "a file with warnings fails",
         [&options](const std::string&) {
             options.strict = true;
             return true;
         }},
        {"--solve", "",
         "also search each level for a way to the finish, as 'solve' does; a level "
         "without one gets a warning",
         [&options](const std::string&) {
             options.solve = true;
             return true;
         }},
        {"--seconds", "N", "with --solve: search each level for at most N seconds (default 60)",
         [&options](const std::string& value) {
             return parseSearchSeconds(commandName, value, options.solveSeconds);
         }},
        {"--help", "", "show this help",
         [&options](const std::string&) {
             options.help = true;
             return true;
         }},
    };
}

// One summary line; flushed so that it stands after the messages of its file
// when both streams go to one terminal.
void report(const std::string& file, bool ok)
{
    printf("%s: %s\n", file.c_str(), ok ? "ok" : "failed");
    fflush(stdout);
}

// Writes the warnings on stderr; true when there were none.
bool warnAbout(const std::vector<std::string>& warnings)
{
    for (const std::string& warning : warnings) {
        fprintf(stderr, "%s\n", warning.c_str());
    }
    fflush(stderr);
    return warnings.empty();
}

// A fresh level, loaded as the game loads the levels it plays, then linted
// and, with solve, searched for a way to the finish.
// False when it did not load, or had warnings and strict is set.
bool checkLevel(const Game& game, const std::string& fileName, const CheckOptions& options)
{
    Level level;
    // The game's own template map is passed so the level resolves its object types exactly as in
    // play; a load failure fails the file even without --strict.
    if (!level.load(fileName, &game.templates().map())) {
        return false;
    }
    std::vector<std::string> warnings = lintLevel(fileName, level, game.templates().map());
    if (options.solve) {
        SolveLimits limits;
        limits.seconds = options.solveSeconds;
        SolveResult result = solveLevel(level, limits);
        if (!result.found) {
            // A level with no way found becomes one more warning, so it fails the file only under
            // --strict, like any lint warning.
            warnings.push_back(fileName + ": warning: " + noWayMessage(result));
        }
    }
    bool clean = warnAbout(warnings);
    // Warnings are always printed, but they turn the result into a failure only with strict.
    return clean || !options.strict;
}

}  // namespace

bool parseCheckOptions(const std::vector<std::string>& arguments, CheckOptions& options)
{
    return parseOptions(commandName, arguments, checkOptionTable(options), &options.levels);
}

std::string checkUsage()
{
    // Never read: it exists only so that checkOptionTable has something to bind its lambdas to.
    CheckOptions unused;
    return "usage: runewald-tool check [options] [LEVEL...]\n"
           "Reads game.xml and the named levels (default: every level it lists) in the\n"
           "working directory as the game does, then warns (one line each on stderr) of\n"
           "what a designer wants to know before playing; prints one line per file on\n"
           "stdout.\n" +
           optionUsage(checkOptionTable(unused));
}

int checkCommand(const std::vector<std::string>& arguments)
{
    CheckOptions options;
    if (!parseCheckOptions(arguments, options)) {
        return exitUsage;
    }
    if (options.help) {
        fputs(checkUsage().c_str(), stdout);
        return exitSuccess;
    }
    useDummyDrivers();

    Game game;
    bool configured = game.init();
    restoreStopSignals();
    if (!configured) {
        // A missing surface separates "SDL did not start" from "game.xml failed to load", which
        // gets the usual summary line instead.
        if (!game.screen().surface()) {
            // SDL itself did not start: game.xml was never read.
            fprintf(stderr, "%s: SDL did not start\n", commandName);
            return exitRunFailed;
        }
        report("game.xml", false);
        return exitRunFailed;
    }
    bool gameClean = warnAbout(lintGameFile());
    report("game.xml", gameClean || !options.strict);
    // The status starts from game.xml's result; the level loop can only lower it to failure, never
    // restore success.
    int status = gameClean || !options.strict ? exitSuccess : exitRunFailed;

    // Named levels replace the game's list entirely; with none named, every level game.xml lists
    // is checked in its order.
    const std::vector<std::string>& levels =
        options.levels.empty() ? game.levelFiles() : options.levels;
    for (const std::string& level : levels) {
        bool passed = checkLevel(game, level, options);
        report(level, passed);
        if (!passed) {
            status = exitRunFailed;
        }
    }
    return status;
}
