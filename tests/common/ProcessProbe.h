#pragma once

#include <chrono>
#include <functional>

// Looks at the test process from the outside, as the system sees it.
namespace processprobe {

// The number of threads the process runs now.
int threadCount();

// The calling thread's id as the system knows it (its entry under /proc/self/task).
int threadId();
// Whether that thread of this process sleeps in the kernel (state S in /proc): it waits in a
// system call, such as a poll for room to write, rather than running.
bool threadSleeps(int tid);

// Waits, without processing events, until condition holds; true when it did before the
// timeout. For conditions that nothing signals, such as the state of another thread.
bool waitUntil(const std::function<bool()>& condition, std::chrono::microseconds timeout);

// Bytes waiting to be read on a terminal: on a pseudo-terminal slave every descriptor of the
// same slave sees the same count.
int bytesWaiting(int fd);

// Waits, without processing events, until exactly count bytes are waiting on fd; true when they
// are before the timeout.
bool waitForBytesWaiting(int fd, int count, std::chrono::milliseconds timeout);

} // namespace processprobe
