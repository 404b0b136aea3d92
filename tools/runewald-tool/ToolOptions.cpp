/*
 * Reads command-line arguments against a table of option descriptions, builds aligned help text
 * from the same table, and checks decimal option values. parseOptions hands each matched option's
 * value to its apply callback as it goes, so earlier callbacks have already run when a later
 * argument fails.
 */
#include "ToolOptions.h"

#include <algorithm>
#include <cstdio>

bool parseOptions(const std::string& command, const std::vector<std::string>& arguments,
                  const std::vector<ToolOption>& table, std::vector<std::string>* operands)
{
    bool optionsEnded = false;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // Without an operands vector, words without a leading dash and a lone "--" are looked up
        // in the table like options, so they are reported as unknown.
        if (operands) {
            if (optionsEnded || argument.empty() || argument[0] != '-') {
                operands->push_back(argument);
                continue;
            }
            if (argument == "--") {
                optionsEnded = true;
                continue;
            }
        }
        auto option = std::find_if(table.begin(), table.end(),
                                   [&](const ToolOption& entry) { return entry.name == argument; });
        if (option == table.end()) {
            fprintf(stderr, "%s: unknown option '%s'\n", command.c_str(), argument.c_str());
            return false;
        }
        std::string value;
        if (!option->valueName.empty()) {
            if (index + 1 >= arguments.size()) {
                fprintf(stderr, "%s: %s needs a value (%s)\n", command.c_str(),
                        argument.c_str(), option->valueName.c_str());
                return false;
            }
            // The next argument is taken even if it starts with a dash: "--frames -5" passes "-5"
            // to apply.
            value = arguments[++index];
        }
        if (!option->apply(value)) {
            return false;
        }
    }
    return true;
}

std::string optionUsage(const std::vector<ToolOption>& table)
{
    size_t width = 0;
    for (const ToolOption& option : table) {
        // A flag still counts the separating space, so the widest of "--frames N" and "--help"
        // sets width 10.
        width = std::max(width, option.name.size() + 1 + option.valueName.size());
    }
    std::string text;
    for (const ToolOption& option : table) {
        std::string left = option.name;
        if (!option.valueName.empty()) {
            left += " " + option.valueName;
        }
        left.resize(width, ' ');
        text += "  " + left + "  " + option.help + "\n";
    }
    return text;
}

bool parseUnsigned(const std::string& text, uint64_t maximum, uint64_t& value)
{
    // Nineteen digits stay below 10^19, under 2^64, so the loop cannot overflow; leading zeros
    // count toward the nineteen.
    if (text.empty() || text.size() > 19) {
        return false;
    }
    uint64_t result = 0;
    for (char digit : text) {
        if (digit < '0' || digit > '9') {
            return false;
        }
        result = result * 10 + static_cast<uint64_t>(digit - '0');
    }
    if (result > maximum) {
        return false;
    }
    value = result;
    return true;
}
