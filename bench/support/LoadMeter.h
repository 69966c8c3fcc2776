#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// The load a process puts on the machine while its event loop runs: CPU time of all its
// threads over wall time, how often its own threads were woken (not the workers that Qt's
// painting starts and ends as it sees fit), the rows its window listed and its own threads. The CPU benchmark's children, the tool's and the yardsticks' alike, measure
// themselves with it, so that every side is measured the same way over the same span.
class LoadMeter {
public:
    struct Load {
        double percent = 0;  // CPU time over wall time, in % of one core
        double wakeups = 0;  // voluntary context switches of its own threads, per second
        int rows = 0;        // rows listed during the span
        int threads = 0;     // the process's own threads at the end
        // Wake-ups per second of each thread that woke during the span, most first.
        std::vector<double> threadWakeups;
    };

    // Runs the event loop for `settle`, then measures it over `span`; rowCount() tells how many
    // rows the window lists.
    static Load measure(std::chrono::milliseconds settle, std::chrono::milliseconds span,
                        const std::function<int()>& rowCount);
    // One line for the parent: "percent wakeups rows threads w1,w2,...".
    static std::string line(const Load& load);
    static std::optional<Load> parse(const std::string& line);
    // The wake-ups of each thread, for a table: "2.50 + 1.00".
    static std::string threadWakeupsText(const Load& load);
};

} // namespace bench
