#pragma once

#include <cmath>
#include <cstdint>

// "The integer part" of play arithmetic, without the undefined behaviour of
// converting an out-of-range double to int: level files may hold any number.

// The integer part (toward zero) as a double; exact for every value an int
// conversion would give, and defined for all the others.
inline double wholePart(double value)
{
    // std::trunc is a library call on the baseline x86-64 and on the handheld;
    // play asks for it many times per object and sub-step. Below 2^52 the
    // conversion to an integer truncates exactly, and copysign keeps the zero's
    // sign as trunc does (-0.5 gives -0.0); beyond, every double is whole, and
    // infinities and not-a-number come back as they are.
    if (std::fabs(value) < 4503599627370496.0)
        return std::copysign(static_cast<double>(static_cast<int64_t>(value)), value);
    return value;
}

// The integer part as a 32-bit integer, held at the type's limits; not a
// number gives 0.
inline int32_t clampedInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// A counter step that holds at the type's limits instead of overflowing.
inline int32_t decrementHeld(int32_t value)
{
    return value == INT32_MIN ? value : value - 1;
}

inline int32_t incrementHeld(int32_t value)
{
    return value == INT32_MAX ? value : value + 1;
}
