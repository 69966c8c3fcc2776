#pragma once

#include <chrono>

// Looks at the test process from the outside, as the system sees it.
namespace processprobe {

// The number of threads the process runs now.
int threadCount();

// Bytes waiting to be read on a terminal: on a pseudo-terminal slave every descriptor of the
// same slave sees the same count.
int bytesWaiting(int fd);

// Waits, without processing events, until exactly count bytes are waiting on fd; true when they
// are before the timeout.
bool waitForBytesWaiting(int fd, int count, std::chrono::milliseconds timeout);

} // namespace processprobe
