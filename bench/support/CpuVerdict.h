#pragma once

#include <vector>

#include "bench/support/LoadMeter.h"

namespace bench {

// Whether one state of the tool loads the machine no more than its yardstick, a program that
// wakes as the tool must in that state and does nothing else, measured side by side over the
// same runs. Two verdicts, each on the medians over the runs:
//   wake-ups a second of the program's own threads, which are exact counts: they see a turn
//   that wakes too often, whatever a wake-up costs on the machine at the time;
//   CPU time, whose cost per wake-up swings from run to run: a bound that wide sees a spin.
// Each bound is twice the yardstick's median plus a slack: a fixed floor, or three times how far
// the yardstick's own figure moved between the runs, whichever is larger. Lit, the tool's UI
// thread wakes some 1.4 times as often as the yardstick's: its port's data-available path
// wakes it for each reply, and its window paints more for a row. Unlit, both wake 3.5 times a
// second; a reader whose idle turn were cut from 1000 ms to 100 ms would wake 12.5 times.
class CpuVerdict {
public:
    static constexpr double kWakeupRatio = 2.0;
    static constexpr double kWakeupFloor = 1.0; // wake-ups a second
    static constexpr double kCpuRatio = 2.0;
    static constexpr double kCpuFloor = 0.25; // % of one core
    static constexpr double kNoiseFactor = 3;

    struct Figure {
        double tool = 0;      // median over the runs
        double yardstick = 0; // median over the runs
        double noise = 0;     // the yardstick's highest minus lowest over the runs
        double bound = 0;
        bool held = false;
    };

    CpuVerdict(const std::vector<LoadMeter::Load>& tool,
               const std::vector<LoadMeter::Load>& yardstick);

    const Figure& cpu() const { return cpu_; }
    const Figure& wakeups() const { return wakeups_; }
    bool held() const { return cpu_.held && wakeups_.held; }

private:
    Figure cpu_;
    Figure wakeups_;
};

} // namespace bench
