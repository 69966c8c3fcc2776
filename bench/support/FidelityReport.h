#pragma once

#include <string>
#include <vector>

#include "bench/support/FidelityVerdict.h"
#include "bench/support/Summary.h"
#include "bench/support/Table.h"

namespace bench {

// One condition of the echo: its delay and whether it holds each block for its line time.
struct FidelityCondition {
    int delayUs = 0;
    bool lineTime = false;
    std::string name() const;
};

// What one condition's process measured: the tool's rows, the one-thread reference's round
// trips and those of the two identical two-thread probes, in microseconds.
struct FidelityRun {
    std::vector<double> tool;
    std::vector<double> reference;
    std::vector<double> referenceAfterRead;
    std::vector<double> twoThreads;
    std::vector<double> twin;
    int unanswered = 0;
};

// Prints the figures of each run, then pools every condition's runs and prints the figures of
// the pool and the verdict on it (FidelityVerdict), with the noise the runs could resolve.
class FidelityReport {
public:
    explicit FidelityReport(std::vector<FidelityCondition> conditions);

    // One run of every condition, in the order of the conditions; prints its table.
    void addRun(const std::vector<FidelityRun>& results);
    // The pooled figures, the verdict and the summary line; true when the verdict held.
    bool printSummary() const;

private:
    std::vector<FidelityCondition> conditions_;
    std::vector<FidelitySamples> pools_; // by condition, every run's samples
    std::size_t runs_ = 0;
};

} // namespace bench
