#pragma once

#include <QString>

#include <cstdint>

// Small helpers shared by the P2 link and the application.
namespace vxsr {

// b as exactly two upper-case hexadecimal digits ("00", "0F", "FF"). Any thread.
QString byte2hex(std::uint8_t b);

// The short key caption of a transport command number, "???" for a number without one.
QString cmd2caption(std::int32_t n);

// Lets the user pick a PDF manual in the default folder and has the system open it. A cancelled
// dialog, or a pick that no longer exists, does nothing.
void openpdffile();

} // namespace vxsr
