#include "resources/TextNumbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr int32_t maxInt = std::numeric_limits<int32_t>::max();
constexpr int32_t minInt = std::numeric_limits<int32_t>::min();

TEST(TextNumbersTest, IntegersReadTheLeadingSignedDigits)
{
    struct Case {
        const char* text;
        int32_t expected;
    };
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
        EXPECT_DOUBLE_EQ(parseDecimal(c.text), c.expected);
    }
}

TEST(TextNumbersTest, FormatsAsTheSavedFilesWriteThem)
{
    EXPECT_EQ(formatDecimal(1.5), "1.500000");
    EXPECT_EQ(formatDecimal(-0.25), "-0.250000");
    EXPECT_EQ(formatDecimal(0.0), "0.000000");
    EXPECT_EQ(formatDecimal(1234567.0000004), "1234567.000000");
    EXPECT_EQ(formatDecimal(1e20), "100000000000000000000.000000");
    EXPECT_EQ(formatInteger(0), "0");
    EXPECT_EQ(formatInteger(-7), "-7");
    EXPECT_EQ(formatInteger(maxInt), "2147483647");
    EXPECT_EQ(formatInteger(minInt), "-2147483648");
}

TEST(TextNumbersTest, FormattedNumbersParseBack)
{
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
