#pragma once

#include <poll.h>

#include <chrono>

namespace platform {

// poll until one of fds is ready or the deadline passes, retried with the time that is left
// when a signal interrupts it; poll's result (0 at the deadline, -1 on another error).
int pollUntil(pollfd* fds, nfds_t count, std::chrono::steady_clock::time_point deadline);

} // namespace platform
