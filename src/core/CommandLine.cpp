/*
 * Picks the level file out of the editor's two-argument command line.
 */
#include "core/CommandLine.h"

std::optional<std::string> editorFileFromArguments(const std::vector<std::string>& arguments)
{
    if (arguments.size() == 2 && arguments[0] == "--lvledit") {
        return arguments[1];
    }
    return std::nullopt;
}
