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

size_t skipSpace(std::string_view text, size_t at)
{
    while (at < text.size() && isSpace(text[at])) {
        ++at;
    }
    return at;
}

size_t skipDigits(std::string_view text, size_t at)
{
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    return at;
}

// Powers of ten that a double holds exactly.
constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The digits of a decimal read as one whole number, for as long as it fits in
// a double's 53 bits.
struct WholeDigits {
    uint64_t value = 0;
    bool exact = true;

    void add(char digit)
    {
        if (!exact)
            return;
        value = value * 10 + static_cast<uint64_t>(digit - '0');
        if (value > (uint64_t(1) << 53))
            exact = false;
    }
};

}  // namespace

int32_t parseInteger(std::string_view text)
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

double parseDecimal(std::string_view text)
{
    // Find the longest prefix of the form [sign] digits [. digits] [e [sign] digits]
    // ourselves, so that hex, "inf" and "nan" never count as numbers. Its digits
    // are gathered on the way: without exponent, when they fit in 53 bits with at
    // most 22 after the point, that number and the power of ten are exact, and
    // one correctly rounded division gives the very double strtod gives. Levels
    // hold tens of thousands of such numbers; anything else is left to strtod.
    size_t start = skipSpace(text, 0);
    size_t at = start;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    WholeDigits digits;
    size_t integerStart = at;
    for (; at < text.size() && isDigit(text[at]); ++at)
        digits.add(text[at]);
    bool hasDigits = at > integerStart;
    size_t fractionDigits = 0;
    if (at < text.size() && text[at] == '.') {
        size_t fractionStart = at + 1;
        size_t fractionEnd = skipDigits(text, fractionStart);
        if (hasDigits || fractionEnd > fractionStart) {
            hasDigits = true;
            for (size_t digit = fractionStart; digit < fractionEnd; ++digit)
                digits.add(text[digit]);
            fractionDigits = fractionEnd - fractionStart;
            at = fractionEnd;
        }
    }
    if (!hasDigits) {
        return 0.0;
    }
    bool hasExponent = false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        size_t exponentEnd = skipDigits(text, exponent);
        if (exponentEnd > exponent) {
            at = exponentEnd;
            hasExponent = true;
        }
    }
    double value = 0.0;
    if (!hasExponent && digits.exact &&
        fractionDigits < sizeof exactPowersOfTen / sizeof exactPowersOfTen[0]) {
        value = static_cast<double>(digits.value) / exactPowersOfTen[fractionDigits];
        if (negative)
            value = -value;
    } else {
        // The prefix holds only characters strtod reads the same way in any
        // locale except the decimal point; the game never changes the C locale.
        std::string copy(text.substr(start, at - start));
        value = std::strtod(copy.c_str(), nullptr);
    }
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
