/*
 * Judges one state of the tool against its yardstick on CPU percent and on wake-ups a second by
 * one shared rule. Each side's loads are reduced to their median, and the yardstick's spread over
 * the runs gives the noise. The bound is a ratio of the yardstick's median plus the larger of a
 * floor and three times that noise.
 */
#include "bench/support/CpuVerdict.h"

#include <algorithm>

#include "bench/support/Summary.h"

namespace bench {

namespace {

using Pick = double (*)(const LoadMeter::Load&);

// Example for CPU: a yardstick median of 1.0 % that ranged from 0.9 to 1.2 gives noise 0.3 and
// bound 2 × 1.0 + max(0.25, 0.9) = 2.9 %. An empty list on either side never holds, whatever the
// medians.
CpuVerdict::Figure judge(const std::vector<LoadMeter::Load>& tool,
                         const std::vector<LoadMeter::Load>& yardstick, Pick pick, double ratio,
                         double floor)
{
    std::vector<double> toolValues;
    std::vector<double> yardstickValues;
    Spread spread;
    for (const LoadMeter::Load& load : tool)
        toolValues.push_back(pick(load));
    for (const LoadMeter::Load& load : yardstick) {
        yardstickValues.push_back(pick(load));
        // Only the yardstick's values feed the spread, so the noise is how far the yardstick moved
        // between runs, never the tool.
        spread.add(pick(load));
    }
    CpuVerdict::Figure f;
    f.tool = Summary::of(toolValues).median;
    f.yardstick = Summary::of(yardstickValues).median;
    f.noise = spread.high() - spread.low();
    f.bound = ratio * f.yardstick + std::max(floor, CpuVerdict::kNoiseFactor * f.noise);
    f.held = !toolValues.empty() && !yardstickValues.empty() && f.tool <= f.bound;
    return f;
}

} // namespace

CpuVerdict::CpuVerdict(const std::vector<LoadMeter::Load>& tool,
                       const std::vector<LoadMeter::Load>& yardstick)
    : cpu_(judge(
          tool, yardstick, [](const LoadMeter::Load& l) { return l.percent; }, kCpuRatio,
          kCpuFloor)),
      wakeups_(judge(
          tool, yardstick, [](const LoadMeter::Load& l) { return l.wakeups; }, kWakeupRatio,
          kWakeupFloor))
{
}

} // namespace bench
