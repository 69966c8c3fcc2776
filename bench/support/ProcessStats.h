#pragma once

#include <chrono>
#include <cstdint>
#include <map>

// The benchmark process as the system sees it: CPU time, resident memory and threads.
namespace bench::process {

// CPU time of every thread of this process, user and system, so far.
std::chrono::nanoseconds cpuTime();
// Resident memory now, in bytes.
std::int64_t residentBytes();
// Threads running now, without the workers of Qt's thread pools ("Thread (pooled)"), which
// Qt's painting starts as it sees fit and ends after half a minute idle: the program's own.
// All threads: processprobe::threadCount() (common/ProcessProbe.h).
int ownThreadCount();
// Voluntary context switches so far of each of the program's own threads (as ownThreadCount()
// counts them), by thread id: every time the thread gave up the processor to wait (poll, a
// timer, a lock), so every time it had to be woken again.
std::map<int, long long> ownVoluntarySwitches();

} // namespace bench::process
