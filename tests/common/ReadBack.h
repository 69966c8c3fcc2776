#pragma once

#include <cstddef>
#include <string>

namespace platform {
class Serial;
}

// Reads the port until count bytes came back or five seconds passed, and returns what came:
// fewer bytes than asked for means the echo went missing.
std::string readBack(platform::Serial& serial, std::size_t count);
