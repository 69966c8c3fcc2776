#include "platform/SerialLine.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/PollUntil.h"

namespace platform {

namespace {

constexpr short kGone = POLLHUP | POLLERR | POLLNVAL;

// The slave side of a Unix 98 pseudo-terminal (device majors 136 to 143).
bool isPseudoTerminal(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode))
        return false;
    const unsigned int deviceMajor = major(status.st_rdev);
    return deviceMajor >= 136 && deviceMajor <= 143;
}

} // namespace

std::shared_ptr<SerialLine> SerialLine::open(const std::string& path,
                                             const termios_settings::LineSettings& settings,
                                             termios& saved)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (::tcgetattr(fd, &saved) != 0) {
        ::close(fd);
        return nullptr;
    }
    // A pseudo-terminal that still holds our settings from a run that ended without closing it,
    // asked only to enable parity, which it cannot keep, reports EINVAL; it is usable all the
    // same. Any other device that refuses the settings does not open.
    const termios wanted = termios_settings::compose(saved, settings);
    if (::tcsetattr(fd, TCSANOW, &wanted) != 0 && !(errno == EINVAL && isPseudoTerminal(fd))) {
        ::close(fd);
        return nullptr;
    }
    try {
        return std::shared_ptr<SerialLine>(new SerialLine(fd));
    } catch (const std::system_error&) {
        // No cancel event to be had (no descriptor left): the port does not open.
        ::tcsetattr(fd, TCSANOW, &saved);
        ::close(fd);
        return nullptr;
    }
}

SerialLine::SerialLine(int portFd) : fd_(portFd) {}

SerialLine::~SerialLine()
{
    ::close(fd_);
}

void SerialLine::apply(const termios& settings) const
{
    if (!dead())
        ::tcsetattr(fd_, TCSANOW, &settings);
}

void SerialLine::cancel()
{
    cancelled_.raise();
}

std::string SerialLine::readAll()
{
    std::string bytes;
    if (dead())
        return bytes;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            bytes.append(chunk, static_cast<std::size_t>(n));
            // A read that did not fill the chunk took everything waiting: asking again would
            // only fail with EAGAIN, one more system call before the reader's time stamp.
            // A hang-up behind the bytes shows at the next read or wait.
            if (static_cast<std::size_t>(n) < sizeof chunk)
                return bytes;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // The port runs with VMIN 1, so a non-blocking read of nothing fails with EAGAIN;
            // 0 or another error means the port has hung up.
            if (n == 0 || errno != EAGAIN)
                markDead();
            return bytes;
        }
    }
}

void SerialLine::writeAll(const std::string& bytes, std::chrono::milliseconds stall)
{
    const auto deadline = std::chrono::steady_clock::now() + stall;
    std::size_t done = 0;
    while (done < bytes.size() && !dead()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd fds[2] = {{fd_, POLLOUT, 0}, {cancelled_.fd(), POLLIN, 0}};
            if (pollUntil(fds, 2, deadline) <= 0 || (fds[0].revents & POLLOUT) == 0)
                return;
        } else if (n < 0 && errno != EINTR) {
            markDead();
        }
    }
}

bool SerialLine::waitReadable(int wakeFd, std::chrono::steady_clock::time_point deadline)
{
    const bool live = !dead();
    pollfd fds[3];
    nfds_t count = 0;
    if (live)
        fds[count++] = {fd_, POLLIN, 0};
    fds[count++] = {cancelled_.fd(), POLLIN, 0};
    if (wakeFd >= 0)
        fds[count++] = {wakeFd, POLLIN, 0};
    if (pollUntil(fds, count, deadline) <= 0 || !live)
        return false;
    if ((fds[0].revents & kGone) != 0) {
        markDead();
        return false;
    }
    return (fds[0].revents & POLLIN) != 0;
}

bool SerialLine::checkGone()
{
    pollfd pfd{fd_, POLLIN, 0};
    if (!dead() && ::poll(&pfd, 1, 0) > 0 && (pfd.revents & kGone) != 0)
        markDead();
    return dead();
}

int SerialLine::waiting()
{
    int count = 0;
    if (::ioctl(fd_, FIONREAD, &count) != 0) {
        markDead();
        return 0;
    }
    return count;
}

} // namespace platform
