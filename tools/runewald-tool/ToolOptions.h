#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One command-line option of a tool command. Options with a valueName take the
// next argument as their value; flags take none.
struct ToolOption {
    std::string name;       // "--frames"
    std::string valueName;  // "N"; empty for a flag
    std::string help;
    // Receives the value (empty for flags); on false it has written its own
    // one-line message.
    std::function<bool(const std::string& value)> apply;
};

// Applies every argument through the table, in order. False after a one-line
// message on stderr (prefixed with command) for an unknown option, a missing
// value or a value that apply rejects. With operands given, arguments that do
// not start with '-' (and every argument after a lone "--") are collected there
// instead of being refused.
bool parseOptions(const std::string& command, const std::vector<std::string>& arguments,
                  const std::vector<ToolOption>& table,
                  std::vector<std::string>* operands = nullptr);

// One line per option: "  --frames N   help".
std::string optionUsage(const std::vector<ToolOption>& table);

// Plain decimal digits only (no sign, no spaces, no trailing text), at most maximum.
bool parseUnsigned(const std::string& text, uint64_t maximum, uint64_t& value);
