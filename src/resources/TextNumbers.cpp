#include "resources/TextNumbers.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// The white space strtol and strtod skip in the C locale.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t skipSpace(const std::string& text, size_t at)
{
    while (at < text.size() && isSpace(text[at])) {
        ++at;
    }
    return at;
}

size_t skipDigits(const std::string& text, size_t at)
{
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    return at;
}

}  // namespace

int32_t parseInteger(const std::string& text)
{
    size_t at = skipSpace(text, 0);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // Accumulate in 64 bits and stop growing once past the 32-bit range, so
    // that any run of digits clamps instead of overflowing.
    const int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t magnitude = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        if (magnitude <= limit) {
            magnitude = magnitude * 10 + (text[at] - '0');
        }
    }
    int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

double parseDecimal(const std::string& text)
{
    // Find the longest prefix of the form [sign] digits [. digits] [e [sign] digits]
    // ourselves, so that hex, "inf" and "nan" never count as numbers.
    size_t start = skipSpace(text, 0);
    size_t at = start;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    size_t integerEnd = skipDigits(text, at);
    bool hasDigits = integerEnd > at;
    at = integerEnd;
    if (at < text.size() && text[at] == '.') {
        size_t fractionEnd = skipDigits(text, at + 1);
        if (hasDigits || fractionEnd > at + 1) {
            hasDigits = true;
            at = fractionEnd;
        }
    }
    if (!hasDigits) {
        return 0.0;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        size_t exponentEnd = skipDigits(text, exponent);
        if (exponentEnd > exponent) {
            at = exponentEnd;
        }
    }
    // The prefix holds only characters strtod reads the same way in any locale
    // except the decimal point; the game never changes the C locale.
    std::string number = text.substr(start, at - start);
    double value = std::strtod(number.c_str(), nullptr);
    // An exponent too large for a double would give infinity; keep values finite.
    if (std::isinf(value)) {
        return value < 0 ? -DBL_MAX : DBL_MAX;
    }
    return value;
}

std::string formatDecimal(double value)
{
    int length = std::snprintf(nullptr, 0, "%f", value);
    if (length < 0) {
        return std::string();
    }
    std::string result(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(result.data(), result.size(), "%f", value);
    result.resize(static_cast<size_t>(length));
    return result;
}

std::string formatInteger(int32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%i", static_cast<int>(value));
    return buffer;
}
