/*
 * Checks that wholePart rounds toward zero exactly as std::trunc does, bit for bit. The check runs
 * over hand-picked edge values and 400000 values drawn from a fixed seed.
 */
#include "objects/WholeNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// Copies the bytes rather than comparing values, so 0.0 and -0.0, which compare equal, are told
// apart.
uint64_t bitsOf(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Builds a double from raw bits, so random input reaches every exponent, subnormals, infinities
// and NaNs.
double fromBits(uint64_t bits)
{
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Play results depend on every bit of it, the sign of a zero included: it must
// be std::trunc exactly.
TEST(WholePart, IsTruncBitForBit)
{
    const double big = 4503599627370496.0;  // 2^52
    std::vector<double> values = {
        0.0, -0.0, 0.5, -0.5, 0.9999999999999999, -0.9999999999999999, 1.0, -1.0, 2.5, -2.5,
        311.9000000000002, -1.5000000000000075, 1.8318679906315083e-14, big - 0.5, -(big - 0.5),
        big, -big, big + 1.0, 1.0e300, -1.0e300, 9.3e18, -9.3e18,
        std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    // A fixed seed makes every run test the same values.
    std::mt19937_64 random(11);
    for (int i = 0; i < 200000; ++i) {
        // Every exponent, both signs, and plain play-sized numbers.
        values.push_back(fromBits(random()));
        // An integer in [-1000000, 1000000] divided by 1 to 1000 gives ordinary play-sized
        // fractions.
        values.push_back(static_cast<double>(static_cast<int64_t>(random() % 2000001) - 1000000) /
                         static_cast<double>(1 + random() % 1000));
    }
    for (double value : values) {
        // Random bits can form NaNs, which are skipped here; below, a NaN is only checked to stay
        // a NaN.
        if (std::isnan(value))
            continue;
        ASSERT_EQ(bitsOf(wholePart(value)), bitsOf(std::trunc(value))) << value;
    }
    EXPECT_TRUE(std::isnan(wholePart(std::numeric_limits<double>::quiet_NaN())));
    // -0.25 truncates to -0.0, and its sign bit must survive.
    EXPECT_TRUE(std::signbit(wholePart(-0.25)));
}

}  // namespace
