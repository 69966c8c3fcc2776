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

// The least a latency probe can do, to measure the tool against: on its own thread and its own
// port, at fixed instants, it stamps the clock, writes the probe 00 01 01, waits in poll until
// the port is readable, stamps the clock again at once and then reads the reply. Its latency is
// the difference of the two stamps: no event loop, no hand-off, nothing between the reply and
// the stamp but the wake-up from poll. A third stamp, just after the first read, gives the
// latency as the tool takes it, whose stamp comes after it has read the block.
class ReferenceProbe {
public:
    // Opens the port at path raw, 38400 baud 8O2, as the tool sets its port.
    explicit ReferenceProbe(const std::string& path);
    ~ReferenceProbe();
    ReferenceProbe(const ReferenceProbe&) = delete;
    ReferenceProbe& operator=(const ReferenceProbe&) = delete;

    // Probes count times, at first + k * period.
    void start(clock::Instant first, std::chrono::nanoseconds period, int count);
    bool done() const { return done_.load(); }
    // Latencies of the probes answered so far, in microseconds, in probe order.
    std::vector<double> latenciesMicros() const;
    // The same probes stamped after the first read of the reply.
    std::vector<double> latenciesAfterReadMicros() const;
    // Probes that got no reply within the wait.
    int unanswered() const { return unanswered_.load(); }

private:
    void run(clock::Instant first, std::chrono::nanoseconds period, int count);
    void probeOnce();

    ProbePort port_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::atomic<int> unanswered_{0};
    mutable std::mutex latenciesMutex_; // guards latencies_ and latenciesAfterRead_
    std::vector<double> latencies_;
    std::vector<double> latenciesAfterRead_;
};

} // namespace bench
