#pragma once

// Fields of the lines `runewald-tool run --trace` writes, one JSON object a
// line. A key that is not there fails the test with the key and the line, and
// gives NaN or an empty text, which no expected value equals.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace trace {

// Where "key": stands at or after from, or npos (failing the test).
inline size_t keyAt(const std::string& line, const std::string& key, size_t from)
{
    size_t at = from == std::string::npos ? from : line.find("\"" + key + "\":", from);
    if (at == std::string::npos)
        ADD_FAILURE() << "no \"" << key << "\" in the trace line " << line.substr(0, 300);
    return at;
}

// The number after the first "key": at or after from.
inline double number(const std::string& line, const std::string& key, size_t from = 0)
{
    size_t at = keyAt(line, key, from);
    if (at == std::string::npos)
        return std::nan("");
    return std::strtod(line.c_str() + at + key.size() + 3, nullptr);
}

// The string after the first "key": at or after from, without its quotes.
inline std::string text(const std::string& line, const std::string& key, size_t from = 0)
{
    size_t at = keyAt(line, key, from);
    if (at == std::string::npos)
        return "";
    size_t start = at + key.size() + 3;
    if (line.compare(start, 1, "\"") != 0) {
        ADD_FAILURE() << "\"" << key << "\" is no string in the trace line " << line.substr(0, 300);
        return "";
    }
    return line.substr(start + 1, line.find('"', start + 1) - start - 1);
}

// The object after the first "key": (from its "{" to its "}"; the traced
// objects hold no objects of their own that these tests read).
inline std::string object(const std::string& line, const std::string& key)
{
    size_t at = keyAt(line, key, 0);
    if (at == std::string::npos)
        return "";
    size_t start = at + key.size() + 3;
    if (line.compare(start, 1, "{") != 0) {
        ADD_FAILURE() << "\"" << key << "\" is no object in the trace line " << line.substr(0, 300);
        return "";
    }
    return line.substr(start, line.find('}', start) - start + 1);
}

// A number of the line's "player" object.
inline double playerNumber(const std::string& line, const std::string& key)
{
    return number(line, key, keyAt(line, "player", 0));
}

}  // namespace trace
