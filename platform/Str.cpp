#include "platform/Str.h"

#include <cstdio>

namespace platform {

std::string Str(double value)
{
    // %.7g: seven significant digits, trailing zeros dropped, exponent form for very large
    // or very small values; one fixed rule so a value reads the same everywhere.
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%.7g", value);
    return std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0U);
}

std::string Str(int value)
{
    return std::to_string(value);
}

} // namespace platform
