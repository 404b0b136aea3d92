#pragma once

#include <optional>
#include <string>
#include <vector>

// The level file of the editor form "--lvledit FILE" (exactly these two
// arguments, program name excluded); none for every other command line.
std::optional<std::string> editorFileFromArguments(const std::vector<std::string>& arguments);
