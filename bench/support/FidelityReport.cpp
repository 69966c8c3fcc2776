/*
 * Prints the fidelity benchmark's tables. Each addRun prints one run's per-condition summaries and
 * differences and adds the samples to pools by condition. printSummary prints the pooled table,
 * the FidelityVerdict over the pools and a one-line PASS or FAIL. Results are matched to
 * conditions by index, so every run must list its conditions in the constructor's order. Samples
 * stamped after read and unanswered counts are printed per run only and never pooled, so they take
 * no part in the verdict.
 */
#include "bench/support/FidelityReport.h"

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

std::vector<std::string> header()
{
    return {"condition", "side", "n", "min", "median", "p90", "p99", "max"};
}

std::vector<std::string> row(const std::string& condition, const std::string& side,
                             const Summary& s)
{
    return {condition,           side,
            std::to_string(s.count), Table::num(s.min),
            Table::num(s.median), Table::num(s.p90),
            Table::num(s.p99),    Table::num(s.max)};
}

// Each column is a minus b of one statistic, which is a difference of percentiles and not a
// percentile of differences; the count column is left blank.
std::vector<std::string> differenceRow(const std::string& side, const Summary& a,
                                       const Summary& b)
{
    return {"",
            side,
            "",
            Table::num(a.min - b.min, 1, true),
            Table::num(a.median - b.median, 1, true),
            Table::num(a.p90 - b.p90, 1, true),
            Table::num(a.p99 - b.p99, 1, true),
            Table::num(a.max - b.max, 1, true)};
}

void append(std::vector<double>& pool, const std::vector<double>& samples)
{
    pool.insert(pool.end(), samples.begin(), samples.end());
}

std::string percent(double share)
{
    return Table::num(share * 100, 1);
}

std::string held(const FidelityVerdict::Condition& v)
{
    if (v.held())
        return "yes";
    // Names the failed checks: neither held, only the median held so the late share failed, or
    // only the late share held so the median failed.
    return !v.medianHeld && !v.lateHeld ? "no (median, late)"
           : v.medianHeld              ? "no (late)"
                                        : "no (median)";
}

std::string points(double share)
{
    return Table::num(share * 100, 1, true);
}

} // namespace

// For example a delay of 500 with line time gives "delay 500 us, line time".
std::string FidelityCondition::name() const
{
    return "delay " + std::to_string(delayUs) + " us" + (lineTime ? ", line time" : "");
}

// Members initialise in declaration order, so conditions_ is already filled when pools_ is sized
// from it, giving one empty pool per condition.
FidelityReport::FidelityReport(std::vector<FidelityCondition> conditions)
    : conditions_(std::move(conditions)), pools_(conditions_.size())
{
}

void FidelityReport::addRun(const std::vector<FidelityRun>& results)
{
    Table table(header());
    // results must not outnumber the conditions, since each index c also reaches conditions_ and
    // pools_.
    for (std::size_t c = 0; c < results.size(); ++c) {
        const FidelityRun& run = results[c];
        const Summary tool = Summary::of(run.tool);
        const Summary reference = Summary::of(run.reference);
        const Summary afterRead = Summary::of(run.referenceAfterRead);
        const Summary two = Summary::of(run.twoThreads);
        const Summary twin = Summary::of(run.twin);
        table.add(row(conditions_[c].name(), "tool", tool));
        table.add(row("", "reference", reference));
        table.add(row("", "ref. stamped after read", afterRead));
        table.add(row("", "two threads", two));
        table.add(row("", "two threads, twin", twin));
        table.add(differenceRow("tool - reference", tool, reference));
        table.add(differenceRow("tool - two threads", tool, two));
        table.add(differenceRow("twin - two threads", twin, two));
        if (run.unanswered > 0)
            std::printf("  %s: %d reference probes unanswered\n", conditions_[c].name().c_str(),
                        run.unanswered);
        FidelitySamples& pool = pools_[c];
        append(pool.tool, run.tool);
        append(pool.reference, run.reference);
        append(pool.twoThreads, run.twoThreads);
        append(pool.twin, run.twin);
    }
    table.print();
    // runs_ counts calls, for the run count printed in the summary.
    ++runs_;
}

bool FidelityReport::printSummary() const
{
    std::printf("\nover %zu run(s), pooled (microseconds)\n", runs_);
    Table pooled(header());
    // Gathers the one-thread reference's p99 of each condition so the last line can print its
    // range across conditions.
    Spread referenceP99;
    for (std::size_t c = 0; c < conditions_.size(); ++c) {
        const FidelitySamples& pool = pools_[c];
        const Summary reference = Summary::of(pool.reference);
        referenceP99.add(reference.p99);
        pooled.add(row(conditions_[c].name(), "tool", Summary::of(pool.tool)));
        pooled.add(row("", "reference", reference));
        pooled.add(row("", "two threads", Summary::of(pool.twoThreads)));
        pooled.add(row("", "two threads, twin", Summary::of(pool.twin)));
    }
    pooled.print();

    // Built from the pools of every run added so far; each condition's bounds depend on the
    // largest noise across all conditions.
    const FidelityVerdict verdict(pools_);
    std::printf("\nverdict, tool against the two two-thread probes pooled; late = later than "
                "their p90 + %.0f us\n",
                FidelityVerdict::kLateAfterUs);
    Table table({"condition", "median lag, us", "bound", "probes apart, us", "late after, us",
                 "late %: tool / two threads / one thread", "tool - two threads, points",
                 "bound", "probes apart, points", "held"});
    // Each Spread gathers one figure across conditions so the summary line can print its range;
    // the late figures are scaled to percentage points first.
    Spread lag;
    Spread excess;
    Spread medianBound;
    Spread lateBound;
    for (std::size_t c = 0; c < conditions_.size(); ++c) {
        const FidelityVerdict::Condition& v = verdict.conditions()[c];
        lag.add(v.medianLag);
        excess.add(v.lateExcess * 100);
        medianBound.add(v.medianBound);
        lateBound.add(v.lateBound * 100);
        table.add({conditions_[c].name(), Table::num(v.medianLag, 1, true),
                   "<= " + Table::num(v.medianBound, 0), Table::num(v.medianApart),
                   Table::num(v.lateAfter, 0),
                   percent(v.toolLate) + " / " + percent(v.yardstickLate) + " / " +
                       percent(v.referenceLate),
                   points(v.lateExcess), "<= " + Table::num(v.lateBound * 100, 1),
                   Table::num(v.lateApart * 100, 1),
                   held(v)});
    }
    table.print();
    // False when there are no conditions, since FidelityVerdict::held needs at least one.
    const bool ok = verdict.held();
    // The probe count shown is the first condition's pooled tool samples, taken for every
    // condition; zero with no conditions.
    const std::size_t probes = pools_.empty() ? 0 : pools_.front().tool.size();
    std::printf("fidelity: %s — tool minus two-thread probes, %zu run(s) pooled (~%zu probes a "
                "condition): median %s us (bound <= %s); late share %s points (bound <= %s); "
                "in-run noise, two identical probes apart: %.1f us in the median, %.1f points "
                "in the late share; one-thread reference's p99 %s us\n",
                ok ? "PASS" : "FAIL", runs_, probes, Table::range(lag, 1, true).c_str(),
                Table::range(medianBound, 0).c_str(), Table::range(excess, 1, true).c_str(),
                Table::range(lateBound, 1).c_str(), verdict.medianNoise(),
                verdict.lateNoise() * 100, Table::range(referenceP99, 0).c_str());
    return ok;
}

} // namespace bench
