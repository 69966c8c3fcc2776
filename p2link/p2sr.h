#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "p2link/rxframe.h"

// The P2 frame codec and the received-frame classifier.
//
// A P2 frame: byte 0 holds the command group (high nibble) and the data count n (low nibble),
// byte 1 the command code, then n data bytes and a checksum, the sum of all earlier bytes
// modulo 256; n+3 bytes in all. Frames travel as byte strings, one character per byte.
namespace p2sr {

// When false, the cyclic frames (group 0 code 0x11, group 1 codes 0x01 and 0x06) are not
// listed in the traffic view.
extern bool showcyclic;

// Tables for the data of configuration-read and LED-state replies. This program reads nothing
// from those replies, so they stay all zero.
extern std::array<std::uint8_t, 65> uconfig;
extern std::array<std::uint8_t, 65> aconfig;
extern std::array<std::uint8_t, 65> bconfig;
extern std::array<std::uint8_t, 65> usbconfig;
extern std::array<std::uint8_t, 4> leddata;

// Appends the checksum of s's bytes to s.
void appendsum(std::string& s);

// Writes s as it stands to the main window's serial port, then lists it in the traffic view
// when that window is visible. UI thread.
void p2write(const std::string& s);

// Sorts a received frame by command group, command code and (for code 0xB0 of group 1) the
// sub-code in byte 2, and lists it with the prefix "Rx-" in the traffic view when it is to be
// shown and the view is visible. Runs on the thread of the frame assembler: it never makes the
// view, so nothing is listed before the view exists.
void parsep2(const rxframe& frame);

} // namespace p2sr
