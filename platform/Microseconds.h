#pragma once

namespace platform {

// Microseconds since an arbitrary fixed point, from the steady clock. Only differences mean
// anything; every time stamp of the program (probe sent, block received) comes from here.
double Microseconds();

} // namespace platform
