#include "common/ProcessProbe.h"

#include <sys/ioctl.h>

#include <filesystem>
#include <iterator>
#include <thread>

namespace processprobe {

int threadCount()
{
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

int bytesWaiting(int fd)
{
    int count = 0;
    return ::ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
}

bool waitForBytesWaiting(int fd, int count, std::chrono::milliseconds timeout)
{
    constexpr std::chrono::milliseconds kStep{1};
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (bytesWaiting(fd) != count) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kStep);
    }
    return true;
}

} // namespace processprobe
