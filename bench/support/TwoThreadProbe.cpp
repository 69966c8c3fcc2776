/*
 * A writer thread stores a send stamp and writes the probe at each scheduled instant, while a
 * reader thread waits in poll on the port and a stop eventfd, stamps the arrival and appends
 * arrival minus the latest send stamp, in microseconds, under the mutex. Destruction signals the
 * eventfd so that poll wakes, then joins both threads.
 */
#include "bench/support/TwoThreadProbe.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace bench {

TwoThreadProbe::TwoThreadProbe(const std::string& path)
    : port_(path), stopFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

TwoThreadProbe::~TwoThreadProbe()
{
    stop_.store(true);
    const std::uint64_t one = 1;
    // Wakes the reader's poll, which otherwise waits with no timeout, so that the join below can
    // return.
    [[maybe_unused]] const ssize_t n = ::write(stopFd_, &one, sizeof one);
    if (writer_.joinable())
        writer_.join();
    if (reader_.joinable())
        reader_.join();
    ::close(stopFd_);
}

void TwoThreadProbe::start(clock::Instant first, std::chrono::nanoseconds period, int count)
{
    reader_ = std::thread([this] { read(); });
    writer_ = std::thread([this, first, period, count] { write(first, period, count); });
}

std::vector<double> TwoThreadProbe::latenciesMicros() const
{
    const std::lock_guard lock(latenciesMutex_);
    return latencies_;
}

void TwoThreadProbe::write(clock::Instant first, std::chrono::nanoseconds period, int count)
{
    for (int k = 0; k < count && !stop_.load(); ++k) {
        clock::sleepUntil(first + k * period);
        sentNanos_.store(clock::toNanos(clock::now()));
        port_.writeProbe();
    }
    // done() turns true only at first + count * period, one period after the last probe.
    clock::sleepUntil(first + count * period);
    done_.store(true);
}

void TwoThreadProbe::read()
{
    while (!stop_.load()) {
        pollfd fds[2] = {{port_.fd(), POLLIN, 0}, {stopFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) <= 0 || (fds[0].revents & POLLIN) == 0)
            continue;
        const long long arrived = clock::toNanos(clock::now());
        port_.drain();
        const std::lock_guard lock(latenciesMutex_);
        latencies_.push_back(static_cast<double>(arrived - sentNanos_.load()) / 1000.0);
    }
}

} // namespace bench
