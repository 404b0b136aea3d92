/*
 * Runs the tool's first argument as one of the subcommands in a fixed table, passing on the rest
 * of the arguments. "help" or "--help" prints the usage on standard output, while a missing or
 * unknown command prints to standard error and returns exitUsage.
 */
#include "BenchCommand.h"
#include "CheckCommand.h"
#include "NewCommand.h"
#include "RenderCommand.h"
#include "RunCommand.h"
#include "SolveCommand.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One table entry; run gets the arguments after the command name, and its result becomes the exit
// status.
struct Command {
    const char* name;
    const char* summary;
    int (*run)(const std::vector<std::string>& arguments);
};

// Help lists the commands in this order, and lookup compares exact names.
const Command commands[] = {
    {"run", "run the game headless from an input script, with traces and shots", runCommand},
    {"check", "read game.xml and the levels as the game does; one line per file", checkCommand},
    {"render", "draw a whole level, its objects and routes as one picture", renderCommand},
    {"solve", "search the keys that finish a level, as an input script", solveCommand},
    {"bench", "measure play, drawing and loading against the libraries' own cost", benchCommand},
    {"new", "write a new level to start from: a floor, the player and the finish", newCommand},
};

void printUsage(FILE* out)
{
    fprintf(out, "usage: runewald-tool COMMAND [options]\n\ncommands:\n");
    for (const Command& command : commands) {
        // The names are padded to six columns, the width of "render".
        fprintf(out, "  %-6s %s\n", command.name, command.summary);
    }
    fprintf(out, "  %-6s %s\n", "help", "show this help");
    fprintf(out, "\n%s\n%s\n%s\n%s\n%s\n%s", runUsage().c_str(), checkUsage().c_str(),
            renderUsage().c_str(), solveUsage().c_str(), benchUsage().c_str(), newUsage().c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        printUsage(stderr);
        return exitUsage;
    }
    std::string name = argv[1];
    if (name == "help" || name == "--help") {
        printUsage(stdout);
        return exitSuccess;
    }
    // This skips the program and command names, so it is empty when only a command is given.
    std::vector<std::string> arguments(argv + 2, argv + argc);
    for (const Command& command : commands) {
        if (name == command.name) {
            return command.run(arguments);
        }
    }
    fprintf(stderr, "runewald-tool: unknown command '%s' (try 'runewald-tool help')\n",
            name.c_str());
    return exitUsage;
}
