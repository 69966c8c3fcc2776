#pragma once

#include <string>

namespace platform {

// Plain number-to-text conversions. A double gives at most 7 significant digits ("1.234",
// "0.0005", "1.234568e+08"), the same text for the same value wherever it is shown.
std::string Str(double value);
std::string Str(int value);

} // namespace platform
