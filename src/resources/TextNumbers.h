#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Lenient number conversions of the data files: the longest leading part that
// forms a number counts, and text without one reads as 0.

// Optional sign and decimal digits; values beyond 32 bits are clamped.
int32_t parseInteger(std::string_view text);
// Optional sign, digits, optional fraction and exponent (no hex, inf or nan).
double parseDecimal(std::string_view text);

// "%f" and "%i" as the saved files write them.
std::string formatDecimal(double value);
std::string formatInteger(int32_t value);
