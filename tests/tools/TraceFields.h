#pragma once

#include <cstdlib>
#include <string>

// The integer after "key" in a trace line, searched from position from on; -1
// when the key is not there.
inline long fieldAfter(const std::string& line, const std::string& key, size_t from = 0)
{
    size_t at = line.find("\"" + key + "\":", from);
    if (at == std::string::npos)
        return -1;
    return std::strtol(line.c_str() + at + key.size() + 3, nullptr, 10);
}
