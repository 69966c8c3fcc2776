/*
 * Repeats poll after signal interruptions, each time with only the time left before the deadline.
 */
#include "platform/PollUntil.h"

#include <cerrno>

namespace platform {

int pollUntil(pollfd* fds, nfds_t count, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        // Rounding up keeps 0.4 ms left from becoming a 0 ms poll that returns early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int ms = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        const int r = ::poll(fds, count, ms);
        if (r >= 0 || errno != EINTR)
            return r;
    }
}

} // namespace platform
