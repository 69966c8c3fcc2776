/*
 * Plays a serial device on a pseudo-terminal: the program opens the slave path, and a thread polls
 * the master and echoes each block back after an optional hold, or keeps it for the test in
 * capture mode. inject writes to the master from the test's side under the same lock as the echo,
 * and an eventfd wakes the thread to stop before the descriptors close.
 */
#include "common/PtyLoopback.h"

#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "platform/UiQueue.h"

namespace {

// How long one writeMaster call may wait in all for room on the master.
constexpr std::chrono::milliseconds kInjectStall{2000};

timespec toTimespec(std::chrono::nanoseconds span)
{
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(span);
    // Whole seconds plus the remaining nanoseconds: 1.5 s gives {1, 500000000}.
    return {static_cast<time_t>(secs.count()), static_cast<long>((span - secs).count())};
}

} // namespace

PtyLoopback::PtyLoopback(std::string name) : name_(std::move(name))
{
    // The slave is raw from the start, so nothing written before the program opens it is
    // echoed back or altered by a line discipline.
    termios raw{};
    cfmakeraw(&raw);
    raw.c_cflag |= CLOCAL | CREAD;
    if (::openpty(&masterFd_, &slaveFd_, nullptr, &raw, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    char path[PATH_MAX] = {};
    if (::ptsname_r(masterFd_, path, sizeof path) != 0)
        throw std::runtime_error("ptsname_r failed");
    slavePath_ = path;
    ::fcntl(masterFd_, F_SETFL, ::fcntl(masterFd_, F_GETFL) | O_NONBLOCK);
    ::fcntl(masterFd_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slaveFd_, F_SETFD, FD_CLOEXEC);
    // Never read, so once written it stays readable and every later poll on it wakes at once.
    stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    thread_ = std::thread([this] { run(); });
}

PtyLoopback::~PtyLoopback()
{
    // The thread is joined before the descriptors close, so it never polls or writes a closed one;
    // after disconnect masterFd_ is already -1.
    stopThread();
    if (masterFd_ >= 0)
        ::close(masterFd_);
    ::close(slaveFd_);
    ::close(stopFd_);
}

platform::SerialPortInfo PtyLoopback::port() const
{
    return {name_, slavePath_};
}

void PtyLoopback::install() const
{
    install({this});
}

void PtyLoopback::install(std::initializer_list<const PtyLoopback*> loopbacks)
{
    std::vector<platform::SerialPortInfo> ports;
    for (const PtyLoopback* loopback : loopbacks)
        ports.push_back(loopback->port());
    platform::SystemPorts::install(std::move(ports));
}

void PtyLoopback::setDelay(std::chrono::microseconds delay)
{
    // Atomic and read by the thread once per block, so a change takes effect from the next block.
    delayUs_.store(delay.count());
}

void PtyLoopback::setLineTime(bool on)
{
    lineTime_.store(on);
}

void PtyLoopback::setCapture(bool on)
{
    capture_.store(on);
}

std::string PtyLoopback::captured() const
{
    const std::lock_guard lock(capturedMutex_);
    return captured_;
}

void PtyLoopback::clearCaptured()
{
    const std::lock_guard lock(capturedMutex_);
    captured_.clear();
}

bool PtyLoopback::waitForCaptured(std::size_t count, std::chrono::milliseconds timeout)
{
    // On the UI thread the wait must keep processing events, so it polls; elsewhere it sleeps on
    // the condition variable that handleBlock notifies.
    if (platform::UiQueue::onUiThread()) {
        return QTest::qWaitFor([&] { return captured().size() >= count; },
                               static_cast<int>(timeout.count()));
    }
    std::unique_lock lock(capturedMutex_);
    return capturedChanged_.wait_for(lock, timeout, [&] { return captured_.size() >= count; });
}

void PtyLoopback::inject(const std::string& bytes)
{
    writeMaster(bytes);
}

void PtyLoopback::disconnect()
{
    stopThread();
    // Once the thread has stopped, it no longer polls the master, and closing under the lock lets
    // any writeMaster in progress finish first.
    const std::lock_guard lock(masterMutex_);
    if (masterFd_ >= 0)
        ::close(masterFd_);
    masterFd_ = -1;
}

void PtyLoopback::stopThread()
{
    // The thread is already joined after disconnect, so the destructor's call returns here.
    if (!thread_.joinable())
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(stopFd_, &one, sizeof one);
    thread_.join();
}

// Waits for the master to become readable (or the stop event), takes every byte waiting as
// one block and echoes or captures it.
void PtyLoopback::run()
{
    char chunk[4096];
    for (;;) {
        pollfd fds[2] = {{masterFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Stop is checked before data, so a pending stop ends the loop even when bytes are
        // waiting.
        if (fds[1].revents != 0)
            return;
        if ((fds[0].revents & POLLIN) == 0) {
            // No reader end: wait only for the stop event rather than spin on the hang-up.
            pollfd stop{stopFd_, POLLIN, 0};
            while (::poll(&stop, 1, -1) < 0 && errno == EINTR) {
            }
            return;
        }
        // Read before draining, so the hold counts from when the block became readable.
        const auto arrived = std::chrono::steady_clock::now();
        std::string block;
        ssize_t n = 0;
        // The master is nonblocking, so this drains everything waiting and ends on EAGAIN instead
        // of blocking.
        while ((n = ::read(masterFd_, chunk, sizeof chunk)) > 0)
            block.append(chunk, static_cast<std::size_t>(n));
        if (!block.empty())
            handleBlock(block, arrived);
    }
}

void PtyLoopback::handleBlock(const std::string& block,
                              std::chrono::steady_clock::time_point arrived)
{
    if (capture_.load()) {
        {
            const std::lock_guard lock(capturedMutex_);
            captured_ += block;
        }
        capturedChanged_.notify_all();
        return;
    }
    auto hold = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::microseconds(delayUs_.load()));
    if (lineTime_.load())
        hold += kByteTime38400_8O2 * static_cast<long long>(block.size());
    // A stop during the hold drops the block unechoed.
    if (hold.count() > 0 && !holdUntil(arrived + hold))
        return;
    writeMaster(block);
}

// Sleeps until the given time on the stop event; false when asked to stop meanwhile.
bool PtyLoopback::holdUntil(std::chrono::steady_clock::time_point until) const
{
    for (;;) {
        const auto left = until - std::chrono::steady_clock::now();
        if (left.count() <= 0)
            return true;
        const timespec span = toTimespec(left);
        pollfd stop{stopFd_, POLLIN, 0};
        const int r = ::ppoll(&stop, 1, &span, nullptr);
        // A positive result means the stop event fired; a timeout or EINTR loops, and the
        // remaining time is recomputed from the clock.
        if (r > 0)
            return false;
        if (r < 0 && errno != EINTR)
            return true;
    }
}

void PtyLoopback::writeMaster(const std::string& bytes)
{
    // The lock is held through any wait for room, which keeps echoes and inject from interleaving
    // and makes disconnect wait.
    const std::lock_guard lock(masterMutex_);
    const auto deadline = std::chrono::steady_clock::now() + kInjectStall;
    std::size_t done = 0;
    while (masterFd_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(masterFd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fds[2] = {{masterFd_, POLLOUT, 0}, {stopFd_, POLLIN, 0}};
        // Waits for room until the shared deadline, and gives up on timeout or a stop event,
        // leaving whatever was already written.
        if (left.count() <= 0 || ::poll(fds, 2, static_cast<int>(left.count())) == 0 ||
            fds[1].revents != 0)
            return;
    }
}
