#include "bench/support/ReferenceProbe.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

namespace bench {

namespace {

constexpr int kReplyWaitMs = 1000;
constexpr char kProbe[] = {0x00, 0x01, 0x01};

} // namespace

ReferenceProbe::ReferenceProbe(const std::string& path) : fd_(openPort(path)) {}

int ReferenceProbe::openPort(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("reference probe: cannot open " + path);
    termios line{};
    ::tcgetattr(fd, &line);
    ::cfmakeraw(&line);
    ::cfsetispeed(&line, B38400);
    ::cfsetospeed(&line, B38400);
    line.c_cflag |= CS8 | PARENB | PARODD | CSTOPB | CLOCAL | CREAD;
    line.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &line);
    return fd;
}

ReferenceProbe::~ReferenceProbe()
{
    stop_.store(true);
    if (thread_.joinable())
        thread_.join();
    ::close(fd_);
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
        clock::sleepUntil(first + k * period);
        probeOnce();
    }
    done_.store(true);
}

void ReferenceProbe::probeOnce()
{
    const clock::Instant sent = clock::now();
    if (::write(fd_, kProbe, sizeof kProbe) != static_cast<ssize_t>(sizeof kProbe)) {
        unanswered_.fetch_add(1);
        return;
    }
    pollfd port{fd_, POLLIN, 0};
    const int ready = ::poll(&port, 1, kReplyWaitMs);
    const clock::Instant arrived = clock::now();
    if (ready <= 0) {
        unanswered_.fetch_add(1);
        return;
    }
    char reply[64];
    [[maybe_unused]] const ssize_t first = ::read(fd_, reply, sizeof reply);
    const clock::Instant read = clock::now();
    while (::read(fd_, reply, sizeof reply) > 0) {
    }
    const std::lock_guard lock(latenciesMutex_);
    latencies_.push_back(clock::microsBetween(sent, arrived));
    latenciesAfterRead_.push_back(clock::microsBetween(sent, read));
}

} // namespace bench
