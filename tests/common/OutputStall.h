#pragma once

#include <chrono>
#include <mutex>
#include <thread>

class PtyLoopback;

// Holds up what the program writes to a loopback. The output of the loopback's terminal is
// suspended (as a device's flow control would), so the program's next write finds no room and
// waits. A watcher thread waits until it sees the writer blocked in that write: the lock that the
// writer holds across its write is taken, and the writer's thread sleeps in the kernel. From then
// it lets the write wait `stall` longer and resumes the output.
//
// The times are steady-clock readings in microseconds, as platform::Microseconds gives them.
class OutputStall {
public:
    OutputStall(const PtyLoopback& loop, std::mutex& writerLock, int writerTid,
                std::chrono::microseconds stall);
    ~OutputStall();
    OutputStall(const OutputStall&) = delete;
    OutputStall& operator=(const OutputStall&) = delete;

    // Waits until the output has been resumed; the results below are set from then on.
    void finish();

    // The watcher saw the writer blocked (else it gave up and resumed after a limit).
    bool sawBlocked = false;
    // The writer still held its lock (its write had not returned) when the output was resumed.
    bool blockedAtResume = false;
    // When the writer was first seen blocked, and when the output was resumed.
    double blockedUs = 0;
    double resumedUs = 0;

private:
    void watch(std::chrono::microseconds stall);
    bool writerHoldsLock() const;
    bool writerBlocked() const;

    int fd_;
    std::mutex& writerLock_;
    int writerTid_;
    std::thread watcher_;
};
