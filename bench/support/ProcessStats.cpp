/*
 * Reads this process's own figures from the kernel: CPU time from the process CPU clock, resident
 * memory from /proc/self/statm, and thread names and context switches from /proc/self/task.
 * ownThread() filters threads for both the thread count and the switch map, so the two leave out
 * the same Qt pool workers.
 */
#include "bench/support/ProcessStats.h"

#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace bench::process {

std::chrono::nanoseconds cpuTime()
{
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

std::int64_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0;
    std::int64_t resident = 0;
    statm >> size >> resident;
    // statm counts in pages, and its second field is the resident set; multiplying by the page
    // size gives bytes, e.g. 2000 pages × 4096 = 8192000 bytes.
    return resident * ::sysconf(_SC_PAGESIZE);
}

namespace {

bool ownThread(const std::filesystem::path& task)
{
    std::ifstream comm(task / "comm");
    std::string name;
    std::getline(comm, name);
    // A thread whose comm file cannot be read gives an empty name and so counts as the program's
    // own.
    return name != "Thread (pooled)";
}

} // namespace

int ownThreadCount()
{
    int own = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (ownThread(task.path()))
            ++own;
    }
    return own;
}

std::map<int, long long> ownVoluntarySwitches()
{
    constexpr std::string_view kField = "voluntary_ctxt_switches:";
    std::map<int, long long> switches;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (!ownThread(task.path()))
            continue;
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.compare(0, kField.size(), kField) == 0) {
                // The task directory's name is the thread id, which keys the map; only the first
                // matching line of each status file is taken.
                switches[std::stoi(task.path().filename().string())] =
                    std::stoll(line.substr(kField.size()));
                break;
            }
        }
    }
    return switches;
}

} // namespace bench::process
