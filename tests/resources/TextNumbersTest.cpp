/*
 * Tests the number readers and writers used for level files. The integer reader takes optional
 * leading white space, one sign and decimal digits, stops at the first other character and clamps
 * to the int32_t range. The decimal reader takes the longest plain decimal prefix, refuses hex,
 * inf and nan, and clamps overflow to plus or minus DBL_MAX. It is also compared bit for bit with
 * std::strtod over fixed hard cases and 200,000 generated texts. Both formatters are checked for
 * exact output and for reading back.
 */
#include "resources/TextNumbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int32_t maxInt = std::numeric_limits<int32_t>::max();
constexpr int32_t minInt = std::numeric_limits<int32_t>::min();

TEST(TextNumbersTest, IntegersReadTheLeadingSignedDigits)
{
    struct Case {
        const char* text;
        int32_t expected;
    };
    // Out-of-range values clamp rather than wrap: 2147483648 gives the maximum, -2147483649 the
    // minimum, and thirty digits do the same. Text with no digit right after the optional sign,
    // such as +-3, - 3 or a lone -, reads 0, and 0x10 reads the 0 and stops at x.
    const Case cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-7", -7},
        {"+3", 3},
        {" 5", 5},
        {"\t\n\v\f\r 8", 8},
        {"  -0012", -12},
        {"3.9", 3},
        {"1 2", 1},
        {"-", 0},
        {"+-3", 0},
        {"- 3", 0},
        {"0x10", 0},
        {"2147483647", maxInt},
        {"-2147483648", minInt},
        {"2147483648", maxInt},
        {"-2147483649", minInt},
        {"99999999999", maxInt},
        {"-99999999999", minInt},
        {"123456789012345678901234567890", maxInt},
        {"-123456789012345678901234567890", minInt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseInteger(c.text), c.expected);
    }
}

TEST(TextNumbersTest, DecimalsReadTheLongestDecimalPrefix)
{
    struct Case {
        const char* text;
        double expected;
    };
    // An exponent counts only with digits after it, so 1e, 1e+ and 1e-x read as 1. Unlike strtod,
    // hex forms, inf and nan read as 0, and 1e999 gives DBL_MAX instead of infinity.
    const Case cases[] = {
        {"1.5e2x", 150.0},
        {"12abc", 12.0},
        {"abc", 0.0},
        {"", 0.0},
        {"-7.25", -7.25},
        {"+4", 4.0},
        {" \t3.5", 3.5},
        {".5", 0.5},
        {"-.25", -0.25},
        {"5.", 5.0},
        {".", 0.0},
        {"-", 0.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"1e-x", 1.0},
        {"2E-1", 0.2},
        {"1.2.3", 1.2},
        {".e5", 0.0},
        {"0x10", 0.0},
        {"0x1p3", 0.0},
        {"inf", 0.0},
        {"-infinity", 0.0},
        {"nan", 0.0},
        {"1e999", DBL_MAX},
        {"-1e999", -DBL_MAX},
        {"1e-999", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // EXPECT_DOUBLE_EQ allows a few units in the last place; exact agreement is checked
        // against strtod in a later test.
        EXPECT_DOUBLE_EQ(parseDecimal(c.text), c.expected);
    }
}

// The decimal as strtod reads the number's text: what every level file gave
// before numbers were read in place.
double strtodDecimal(const std::string& number) { return std::strtod(number.c_str(), nullptr); }

// Copying the bytes compares exact representations, so 0.0 and -0.0 count as different, which ==
// would not notice.
uint64_t bitsOf(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Numbers as level files write them, and the hard ones: halfway cases, 16 to
// 20 digits, long fractions, trailing zeros, signs, zeros and exponents.
std::vector<std::string> decimalTexts()
{
    std::vector<std::string> texts = {
        "0", "-0", "+0", "0.0", "-0.0", ".0", "00012.5000", "9007199254740992",
        "9007199254740993", "9007199254740991.5", "18014398509481985", "0.1", "0.2", "0.3",
        "1.7976931348623157e308", "4.9e-324", "2.2250738585072014e-308",
        "0.30000000000000004", "123456789012345678901234567890", "1.0000000000000000000000001",
        "3.1415926535897932384626433", "0.0000000000000000000001", "0.00000000000000000000001",
        "1e22", "1e23", "-1.5e-7", "5e-324", "2.5", "1.05", "-33.333333333333336",
        "0.017453292519943295", "999999999999999.9", "4503599627370496.5"};
    // A xorshift64 generator with a fixed seed, so the same 200,000 texts are made on every run.
    uint64_t state = 88172645463325252ull;
    auto next = [&state]() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    char text[64];
    // i % 5 picks one of five kinds in turn, 40,000 texts each.
    for (int i = 0; i < 200000; ++i) {
        uint64_t r = next();
        switch (i % 5) {
        // r % 20000000 - 10000000 spans -10000000 to 9999999; it is divided by 1 to 1000 and
        // printed with six fraction digits.
        case 0:  // "%f" of a world position, as the editor saves it
            std::snprintf(text, sizeof text, "%f",
                          static_cast<double>(static_cast<int64_t>(r % 20000000) - 10000000) /
                              static_cast<double>(1 + next() % 1000));
            break;
        case 1: {  // up to 22 digits with the point anywhere
            int digits = 1 + static_cast<int>(r % 22);
            // point ranges from 0 to digits, and when it equals digits the loop ends before
            // placing it, so no point is written. For digits 3, point 0 gives .ddd.
            int point = static_cast<int>(next() % static_cast<uint64_t>(digits + 1));
            std::string made = (next() % 2) ? "-" : "";
            for (int d = 0; d < digits; ++d) {
                if (d == point)
                    made += '.';
                made += static_cast<char>('0' + next() % 10);
            }
            std::snprintf(text, sizeof text, "%s", made.c_str());
            break;
        }
        case 2: {  // every bit pattern of a double, shortest round trip
            double value = 0.0;
            uint64_t bits = next();
            std::memcpy(&value, &bits, sizeof value);
            // NaN fails value == value, and infinity gives NaN for value - value, so both become
            // 1.5. %.17g then prints enough digits to read back the same double.
            if (value != value || value - value != 0.0)
                value = 1.5;
            std::snprintf(text, sizeof text, "%.17g", value);
            break;
        }
        case 3:  // whole numbers near the 53-bit limit
            // The whole part runs from 2^53 - 50 to 2^53 + 49. The fraction is printed without
            // padding, so 7 gives .7.
            std::snprintf(text, sizeof text, "%" PRIu64 ".%" PRIu64,
                          (uint64_t(1) << 53) - 50 + r % 100, next() % 1000);
            break;
        default:  // small numbers with short fractions, as written by hand
            // %0*d takes its width from the argument list: width 4 and value 7 print 0007. A width
            // smaller than the value, such as 1 for 123, still prints all its digits.
            std::snprintf(text, sizeof text, "%d.%0*d", static_cast<int>(r % 2000) - 1000,
                          1 + static_cast<int>(next() % 6), static_cast<int>(next() % 1000));
            break;
        }
        texts.push_back(text);
    }
    return texts;
}

TEST(TextNumbersTest, DecimalsAreTheDoublesStrtodGives)
{
    int differences = 0;
    for (const std::string& text : decimalTexts()) {
        uint64_t expected = bitsOf(strtodDecimal(text));
        // strtod gives infinity where parseDecimal clamps to DBL_MAX, so such texts are skipped.
        if (std::isinf(strtodDecimal(text)))
            continue;
        uint64_t read = bitsOf(parseDecimal(text));
        // Every difference is counted, but only the first ten are printed.
        if (read != expected && ++differences <= 10)
            ADD_FAILURE() << text << " reads as " << parseDecimal(text) << ", strtod gives "
                          << strtodDecimal(text);
    }
    EXPECT_EQ(differences, 0);
}

TEST(TextNumbersTest, FormatsAsTheSavedFilesWriteThem)
{
    EXPECT_EQ(formatDecimal(1.5), "1.500000");
    EXPECT_EQ(formatDecimal(-0.25), "-0.250000");
    EXPECT_EQ(formatDecimal(0.0), "0.000000");
    // Six fraction digits round away 0.0000004, and 1e20 is printed in full without an exponent.
    EXPECT_EQ(formatDecimal(1234567.0000004), "1234567.000000");
    EXPECT_EQ(formatDecimal(1e20), "100000000000000000000.000000");
    EXPECT_EQ(formatInteger(0), "0");
    EXPECT_EQ(formatInteger(-7), "-7");
    EXPECT_EQ(formatInteger(maxInt), "2147483647");
    EXPECT_EQ(formatInteger(minInt), "-2147483648");
}

TEST(TextNumbersTest, FormattedNumbersParseBack)
{
    // These values have at most six fraction digits, so formatting loses nothing and the read-back
    // must equal them exactly.
    const double decimals[] = {0.0, 3.25, -1024.5, 96.0};
    for (double value : decimals) {
        EXPECT_DOUBLE_EQ(parseDecimal(formatDecimal(value)), value);
    }
    const int32_t integers[] = {0, 1, -1, 640, maxInt, minInt};
    for (int32_t value : integers) {
        EXPECT_EQ(parseInteger(formatInteger(value)), value);
    }
}

}  // namespace
