/*
 * Reads the process's own /proc entries and terminal ioctls to count threads, read a thread's
 * state and see queued bytes, and polls such conditions on a fixed step.
 */
#include "common/ProcessProbe.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace processprobe {

int threadCount()
{
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

int threadId()
{
    return static_cast<int>(::gettid());
}

bool threadSleeps(int tid)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // "tid (name) S ...": the name may hold blanks and parentheses, the state follows the last.
    const std::size_t nameEnd = line.rfind(')');
    // The state letter comes two characters after the last ')', so "12 (a) b) S 1" yields S; an
    // unreadable file leaves the line empty and the answer is false.
    return nameEnd != std::string::npos && line.size() > nameEnd + 2 && line[nameEnd + 2] == 'S';
}

int bytesWaiting(int fd)
{
    int count = 0;
    // Gives -1 when the ioctl fails, so a failing descriptor never matches a wanted count.
    return ::ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::microseconds timeout)
{
    constexpr std::chrono::microseconds kStep{100};
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the deadline, so one that already holds returns true even
    // with a zero timeout; otherwise it is rechecked every 100 us.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kStep);
    }
    return true;
}

bool waitForBytesWaiting(int fd, int count, std::chrono::milliseconds timeout)
{
    return waitUntil([&] { return bytesWaiting(fd) == count; }, timeout);
}

} // namespace processprobe
