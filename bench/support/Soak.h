#pragma once

#include <QObject>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/support/Clock.h"

class PtyLoopback;
class QTimer;

namespace bench {

class ToolSession;

// The soak run: drives the program at random (Run toggled, Send pressed, the echo's delay
// changed), counts every probe that goes out and every frame, block and parse error that comes
// back, and samples threads and memory as it goes.
class Soak : public QObject {
    Q_OBJECT
public:
    Soak(ToolSession& tool, PtyLoopback& echo, unsigned seed);

    void run(std::chrono::minutes span);
    // Prints the figures and the summary line; true when every goal held.
    bool report() const;

private:
    struct Sample {
        double minute = 0;
        int threads = 0; // the program's own
        int pooled = 0;  // Qt's thread-pool workers
        std::int64_t resident = 0;
        int rows = 0;
    };

    void countSignals();
    void act();
    void scheduleNextAction();
    void sample();

    ToolSession& tool_;
    PtyLoopback& echo_;
    std::mt19937 random_;
    QTimer* actions_ = nullptr;
    QTimer* delays_ = nullptr;
    QTimer* sampler_ = nullptr;
    clock::Instant started_;
    clock::Instant::duration ran_{};

    long long probes_ = 0; // UI thread
    long long runToggles_ = 0;
    long long sends_ = 0;
    std::atomic<long long> frames_{0};
    std::atomic<long long> badFrames_{0};
    std::atomic<long long> blocks_{0};
    std::atomic<long long> parseErrors_{0};
    std::vector<Sample> samples_;
};

} // namespace bench
