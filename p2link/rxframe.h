#pragma once

#include <array>
#include <cstdint>

// The received-frame array: a frame with data count n stands in elements 0 to n+2. One array
// serves every frame and is never cleared, so elements past the current frame keep what earlier
// frames left there.
using rxframe = std::array<std::uint8_t, 21>;
