#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/Clock.h"
#include "bench/support/ProbePort.h"

namespace bench {

// The reference probe's round trip split over two threads, as the tool has to make it (its UI
// thread writes, its reader thread reads): one thread stamps the clock and writes the probe at
// fixed instants, another waits in poll until the port is readable and stamps the clock at
// once. Beside the tool and the one-thread reference, it shows how much of the difference
// between them the split alone costs on this machine.
class TwoThreadProbe {
public:
    // Opens the port at path raw, 38400 baud 8O2.
    explicit TwoThreadProbe(const std::string& path);
    ~TwoThreadProbe();
    TwoThreadProbe(const TwoThreadProbe&) = delete;
    TwoThreadProbe& operator=(const TwoThreadProbe&) = delete;

    // Probes count times, at first + k * period.
    void start(clock::Instant first, std::chrono::nanoseconds period, int count);
    bool done() const { return done_.load(); }
    // Latencies of the replies so far, in microseconds, in order.
    std::vector<double> latenciesMicros() const;

private:
    void write(clock::Instant first, std::chrono::nanoseconds period, int count);
    void read();

    ProbePort port_;
    int stopFd_ = -1;
    std::thread writer_;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::atomic<long long> sentNanos_{0};
    mutable std::mutex latenciesMutex_; // guards latencies_
    std::vector<double> latencies_;
};

} // namespace bench
