#pragma once

#include <cstddef>
#include <vector>

namespace bench {

// What one echo condition measured over all its runs, pooled, in microseconds: the tool's
// rows, the one-thread reference's round trips, and the two identical two-thread probes'.
struct FidelitySamples {
    std::vector<double> tool;
    std::vector<double> reference;
    std::vector<double> twoThreads;
    std::vector<double> twin;
};

// Whether the tool's latency path keeps up with its nearest fair yardstick, the probe that
// splits the round trip over two threads as the tool must. Two such probes run beside the tool
// on identical echoes; pooled, they are the yardstick, and how far they stand apart from each
// other is what the run can resolve: two identical probes differ by the machine's noise alone.
// The noise of the whole run, the largest of its conditions', sets every condition's bounds.
//
// Body: the tool's median minus the yardstick's, within a fixed floor or three times the noise.
// Tail: the share of round trips later than the yardstick's own p90 plus 1 ms, the tool's minus
// the yardstick's. A machine that stalls about one wake-up in ten moves the shares of both
// alike, and no stall moves a median; a reader that is late on every fourth turn moves only the
// tool's share, by a fourth. The margin: a fixed floor, four standard errors of the difference
// of two shares at these sample counts, or three times the noise, whichever is largest. Stalls
// come in bursts, so under load the tool's share strays from the yardstick's by about three
// times what the standard error says (3 points against 1.3, on 600 and 1,200 round trips):
// the floor of 10 points leaves room for that, and a fourth of the turns late is 25.
class FidelityVerdict {
public:
    struct Condition {
        std::size_t toolCount = 0;
        std::size_t yardstickCount = 0;
        double medianLag = 0;    // tool's median minus the yardstick's, us
        double medianApart = 0;  // the two identical probes' medians apart, us
        double lateAfter = 0;    // the yardstick's p90 plus 1 ms, us
        double toolLate = 0;     // shares of round trips later than that, 0..1
        double yardstickLate = 0;
        double referenceLate = 0;
        double lateExcess = 0;   // toolLate - yardstickLate
        double lateApart = 0;    // the two identical probes' shares apart
        double lateSampling = 0; // four standard errors of lateExcess
        double medianBound = 0;
        double lateBound = 0;
        bool medianHeld = false;
        bool lateHeld = false;
        bool held() const { return medianHeld && lateHeld; }
    };

    static constexpr double kMedianFloorUs = 250;
    static constexpr double kLateFloor = 0.10;
    static constexpr double kNoiseFactor = 3;
    static constexpr double kStandardErrors = 4;
    static constexpr double kLateAfterUs = 1000;

    explicit FidelityVerdict(const std::vector<FidelitySamples>& conditions);

    const std::vector<Condition>& conditions() const { return conditions_; }
    // The run's noise: the largest of the conditions' distances between the identical probes.
    double medianNoise() const { return medianNoise_; }
    double lateNoise() const { return lateNoise_; }
    bool held() const;

private:
    static Condition measure(const FidelitySamples& samples);

    std::vector<Condition> conditions_;
    double medianNoise_ = 0;
    double lateNoise_ = 0;
};

} // namespace bench
