/*
 * Reads the steady clock and converts its time since epoch into fractional microseconds.
 */
#include "platform/Microseconds.h"

#include <chrono>

namespace platform {

double Microseconds()
{
    using namespace std::chrono;
    const auto since = steady_clock::now().time_since_epoch();
    return duration<double, std::micro>(since).count();
}

} // namespace platform
