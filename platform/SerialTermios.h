#pragma once

#include <termios.h>

namespace platform::termios_settings {

// The line settings of a Serial, in its codes, composed onto a termios one at a time.
struct LineSettings {
    int baud = 13;
    int bits = 3;
    int parity = 0;
    int stop = 0;
    bool xon = false;
    bool cts = false;
};

// Each code is known to the setter that takes it.
bool knownBaud(int code);
bool knownBits(int code);
bool knownParity(int code);
bool knownStop(int code);

// Raw mode (no echo, no line discipline, no output processing), CLOCAL and CREAD, and the
// given settings, on top of what the port had.
termios compose(const termios& from, const LineSettings& settings);

} // namespace platform::termios_settings
