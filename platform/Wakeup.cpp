#include "platform/Wakeup.h"

#include "platform/PollUntil.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace platform {

Wakeup::Wakeup() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (fd_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

Wakeup::~Wakeup()
{
    ::close(fd_);
}

void Wakeup::raise()
{
    const std::uint64_t one = 1;
    // Only fails with EAGAIN when the counter is saturated, and then it is raised already.
    [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);
}

void Wakeup::clear()
{
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(fd_, &count, sizeof count);
}

bool Wakeup::wait(std::chrono::milliseconds timeout)
{
    pollfd pfd{fd_, POLLIN, 0};
    return pollUntil(&pfd, 1, std::chrono::steady_clock::now() + timeout) > 0;
}

} // namespace platform
