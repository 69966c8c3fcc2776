#pragma once

#include <chrono>

// One clock for every process of a benchmark run: the steady clock is the system's monotonic
// clock, so an instant passed from one process to another means the same moment in both.
namespace bench::clock {

using Instant = std::chrono::steady_clock::time_point;

Instant now();
// Sleeps until the instant (an absolute deadline, so no drift builds up over a run).
void sleepUntil(Instant instant);
// Nanoseconds since the clock's epoch, to hand an instant to another process.
long long toNanos(Instant instant);
Instant fromNanos(long long nanos);
// Microseconds between two instants, as a double.
double microsBetween(Instant from, Instant to);

} // namespace bench::clock
