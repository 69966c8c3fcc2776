/*
 * Wraps the steady clock for the benchmark's processes: instants turn into nanosecond counts and
 * back for passing between processes, and sleeping waits on CLOCK_MONOTONIC against an absolute
 * deadline.
 */
#include "bench/support/Clock.h"

#include <time.h>

#include <cerrno>

namespace bench::clock {

Instant now()
{
    return std::chrono::steady_clock::now();
}

void sleepUntil(Instant instant)
{
    const auto since = instant.time_since_epoch();
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(since);
    // Splits the instant into whole seconds and leftover nanoseconds, as timespec needs; 2.5 s
    // since the epoch becomes {2, 500000000}.
    const timespec at{static_cast<time_t>(secs.count()),
                      static_cast<long>(std::chrono::nanoseconds(since - secs).count())};
    // clock_nanosleep returns the error number instead of setting errno; a signal gives EINTR, and
    // because the deadline is absolute the same timespec is simply retried.
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

long long toNanos(Instant instant)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(instant.time_since_epoch())
        .count();
}

Instant fromNanos(long long nanos)
{
    return Instant(std::chrono::duration_cast<Instant::duration>(std::chrono::nanoseconds(nanos)));
}

double microsBetween(Instant from, Instant to)
{
    return std::chrono::duration<double, std::micro>(to - from).count();
}

} // namespace bench::clock
