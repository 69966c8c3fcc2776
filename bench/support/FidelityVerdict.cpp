/*
 * Measures each condition from its pooled samples, then in a second pass sets every condition's
 * bounds from the largest noise over all conditions. Two passes are needed because that noise is
 * known only after every condition has been measured.
 */
#include "bench/support/FidelityVerdict.h"

#include <algorithm>
#include <cmath>

#include "bench/support/Summary.h"

namespace bench {

namespace {

// Share of samples strictly above limit, 0 for an empty list; 3 of 40 above gives 0.075.
double shareAfter(const std::vector<double>& samples, double limit)
{
    if (samples.empty())
        return 0;
    const auto late = std::count_if(samples.begin(), samples.end(),
                                    [limit](double value) { return value > limit; });
    return static_cast<double>(late) / static_cast<double>(samples.size());
}

} // namespace

FidelityVerdict::FidelityVerdict(const std::vector<FidelitySamples>& conditions)
{
    for (const FidelitySamples& samples : conditions) {
        conditions_.push_back(measure(samples));
        medianNoise_ = std::max(medianNoise_, conditions_.back().medianApart);
        lateNoise_ = std::max(lateNoise_, conditions_.back().lateApart);
    }
    for (Condition& c : conditions_) {
        c.medianBound = std::max(kMedianFloorUs, kNoiseFactor * medianNoise_);
        // The largest of the 10-point floor, this condition's own sampling margin and three times
        // the run's late noise; only the sampling margin differs between conditions.
        c.lateBound = std::max({kLateFloor, c.lateSampling, kNoiseFactor * lateNoise_});
        // A condition with no tool or no yardstick samples never holds either check.
        c.medianHeld = c.toolCount > 0 && c.yardstickCount > 0 && c.medianLag <= c.medianBound;
        c.lateHeld = c.toolCount > 0 && c.yardstickCount > 0 && c.lateExcess <= c.lateBound;
    }
}

bool FidelityVerdict::held() const
{
    return !conditions_.empty() &&
           std::all_of(conditions_.begin(), conditions_.end(),
                       [](const Condition& c) { return c.held(); });
}

FidelityVerdict::Condition FidelityVerdict::measure(const FidelitySamples& samples)
{
    // The yardstick is the two identical two-thread probes' samples joined into one list.
    std::vector<double> yardstick = samples.twoThreads;
    yardstick.insert(yardstick.end(), samples.twin.begin(), samples.twin.end());
    Condition c;
    c.toolCount = samples.tool.size();
    c.yardstickCount = yardstick.size();
    const Summary yard = Summary::of(yardstick);
    c.medianLag = Summary::of(samples.tool).median - yard.median;
    c.medianApart =
        std::abs(Summary::of(samples.twoThreads).median - Summary::of(samples.twin).median);
    c.lateAfter = yard.p90 + kLateAfterUs;
    c.toolLate = shareAfter(samples.tool, c.lateAfter);
    c.yardstickLate = shareAfter(yardstick, c.lateAfter);
    c.referenceLate = shareAfter(samples.reference, c.lateAfter);
    c.lateExcess = c.toolLate - c.yardstickLate;
    c.lateApart = std::abs(shareAfter(samples.twoThreads, c.lateAfter) -
                           shareAfter(samples.twin, c.lateAfter));
    // Four standard errors of a difference of two shares under their pooled share. Example: 0.10
    // of 600 and 0.05 of 1,200 pool to 0.0667, a standard error near 0.0125 and a margin near
    // 0.050. With either side empty it stays 0.
    if (c.toolCount > 0 && c.yardstickCount > 0) {
        const double n1 = static_cast<double>(c.toolCount);
        const double n2 = static_cast<double>(c.yardstickCount);
        const double pooled = (c.toolLate * n1 + c.yardstickLate * n2) / (n1 + n2);
        c.lateSampling =
            kStandardErrors * std::sqrt(pooled * (1 - pooled) * (1 / n1 + 1 / n2));
    }
    return c;
}

} // namespace bench
