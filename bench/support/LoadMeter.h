#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace bench {

// The load a process puts on the machine while its event loop runs: CPU time of all its
// threads over wall time, with the rows its window listed and its own threads. The CPU
// benchmark's children, the tool's and the reference window's alike, measure themselves with
// it, so that both sides are measured the same way over the same span.
class LoadMeter {
public:
    struct Load {
        double percent = 0; // CPU time over wall time, in % of one core
        int rows = 0;       // rows listed during the span
        int threads = 0;    // the process's own threads at the end
    };

    // Runs the event loop for `settle`, then measures it over `span`; rowCount() tells how many
    // rows the window lists.
    static Load measure(std::chrono::milliseconds settle, std::chrono::milliseconds span,
                        const std::function<int()>& rowCount);
    // One line for the parent: "percent rows threads".
    static std::string line(const Load& load);
    static std::optional<Load> parse(const std::string& line);
};

} // namespace bench
