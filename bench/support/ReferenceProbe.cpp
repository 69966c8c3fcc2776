/*
 * Runs the reference probes on a thread of their own: start() spawns run(), which sleeps to each
 * scheduled instant and calls probeOnce(). The destructor sets stop_ and joins, so the loop ends
 * after the current probe, which can take up to the one-second poll wait. Latencies are appended
 * under the mutex and copied out by the getters, so they can be read while probing goes on.
 */
#include "bench/support/ReferenceProbe.h"

#include <poll.h>
#include <unistd.h>

namespace bench {

namespace {

constexpr int kReplyWaitMs = 1000;

} // namespace

ReferenceProbe::ReferenceProbe(const std::string& path) : port_(path) {}

ReferenceProbe::~ReferenceProbe()
{
    // Set before the join, so run() leaves its loop at the next check instead of sending all count
    // probes.
    stop_.store(true);
    if (thread_.joinable())
        thread_.join();
}

void ReferenceProbe::start(clock::Instant first, std::chrono::nanoseconds period, int count)
{
    thread_ = std::thread([this, first, period, count] { run(first, period, count); });
}

std::vector<double> ReferenceProbe::latenciesMicros() const
{
    const std::lock_guard lock(latenciesMutex_);
    return latencies_;
}

std::vector<double> ReferenceProbe::latenciesAfterReadMicros() const
{
    const std::lock_guard lock(latenciesMutex_);
    return latenciesAfterRead_;
}

void ReferenceProbe::run(clock::Instant first, std::chrono::nanoseconds period, int count)
{
    for (int k = 0; k < count && !stop_.load(); ++k) {
        // Targets are absolute, first + k * period, so a late probe does not push back the targets
        // of later ones.
        clock::sleepUntil(first + k * period);
        probeOnce();
    }
    done_.store(true);
}

void ReferenceProbe::probeOnce()
{
    const clock::Instant sent = clock::now();
    if (!port_.writeProbe()) {
        unanswered_.fetch_add(1);
        return;
    }
    pollfd readable{port_.fd(), POLLIN, 0};
    const int ready = ::poll(&readable, 1, kReplyWaitMs);
    const clock::Instant arrived = clock::now();
    // Zero means the wait ran out and a negative value means poll failed; both count as unanswered
    // and add no latency.
    if (ready <= 0) {
        unanswered_.fetch_add(1);
        return;
    }
    char reply[64];
    [[maybe_unused]] const ssize_t first = ::read(port_.fd(), reply, sizeof reply);
    const clock::Instant read = clock::now();
    // Whatever else is waiting is dropped, so the next probe's poll is not woken by the rest of
    // this reply.
    port_.drain();
    const std::lock_guard lock(latenciesMutex_);
    latencies_.push_back(clock::microsBetween(sent, arrived));
    latenciesAfterRead_.push_back(clock::microsBetween(sent, read));
}

} // namespace bench
