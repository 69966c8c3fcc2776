#pragma once

#include <string>
#include <vector>

#include "bench/support/Summary.h"
#include "bench/support/Table.h"

namespace bench {

// One condition of the echo: its delay and whether it holds each block for its line time.
struct FidelityCondition {
    int delayUs = 0;
    bool lineTime = false;
    std::string name() const;
};

// What one condition's process measured: the tool's rows and the reference's round trips, one
// thread and two, in microseconds.
struct FidelityRun {
    std::vector<double> tool;
    std::vector<double> reference;
    std::vector<double> referenceAfterRead;
    std::vector<double> twoThreads;
    int unanswered = 0;
};

// Prints the figures of each run, then their spread over the runs and the verdict: in every
// condition and run, the tool's median and p90 within their bounds of the two-thread probe's.
class FidelityReport {
public:
    explicit FidelityReport(std::vector<FidelityCondition> conditions);

    // One run of every condition, in the order of the conditions; prints its table.
    void addRun(const std::vector<FidelityRun>& results);
    // The spread over the runs and the summary line; true when the bounds held in every run.
    bool printSummary() const;

private:
    struct Figures {
        Summary tool;
        Summary reference;
        Summary referenceAfterRead;
        Summary twoThreads;
        int unanswered = 0;
    };

    bool withinBounds(const Figures& f) const;
    // The rows of one condition: the sides and the tool's differences to three of them; each
    // cell gets the spread of its figure over the runs given.
    static void addRows(Table& table, const std::string& condition,
                        const std::vector<const Figures*>& runs);

    std::vector<FidelityCondition> conditions_;
    std::vector<std::vector<Figures>> runs_; // [run][condition]
};

} // namespace bench
