#include "CheckCommand.h"

#include "ExitStatus.h"
#include "SdlSetup.h"
#include "ToolOptions.h"

#include "core/Game.h"
#include "level/Level.h"

#include <cstdio>

namespace {

const char* const commandName = "runewald-tool check";

std::vector<ToolOption> checkOptionTable(CheckOptions& options)
{
    return {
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

// A fresh level, loaded as the game loads the levels it plays.
bool checkLevel(const Game& game, const std::string& fileName)
{
    Level level;
    return level.load(fileName, &game.templates().map());
}

}  // namespace

bool parseCheckOptions(const std::vector<std::string>& arguments, CheckOptions& options)
{
    return parseOptions(commandName, arguments, checkOptionTable(options), &options.levels);
}

std::string checkUsage()
{
    CheckOptions unused;
    return "usage: runewald-tool check [options] [LEVEL...]\n"
           "Reads game.xml and the named levels (default: every level it lists) in the\n"
           "working directory as the game does; prints one line per file on stdout.\n" +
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
        if (!game.screen().surface()) {
            // SDL itself did not start: game.xml was never read.
            fprintf(stderr, "%s: SDL did not start\n", commandName);
            return exitRunFailed;
        }
        report("game.xml", false);
        return exitRunFailed;
    }
    report("game.xml", true);

    const std::vector<std::string>& levels =
        options.levels.empty() ? game.levelFiles() : options.levels;
    int status = exitSuccess;
    for (const std::string& level : levels) {
        bool loaded = checkLevel(game, level);
        report(level, loaded);
        if (!loaded) {
            status = exitRunFailed;
        }
    }
    return status;
}
