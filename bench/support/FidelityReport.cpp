#include "bench/support/FidelityReport.h"

#include <cstdio>
#include <functional>

#include "bench/support/Table.h"

namespace bench {

namespace {

// How far the tool may lag behind the two-thread probe on an identical echo: the probe does
// the tool's split (a write on one thread, the wait and read on another) and nothing else, so
// what is left is the tool's own path. Over 24 condition-runs of the unchanged program on this
// machine the median lagged by at most 54 us and the p90 by at most 538 us (a p90 moves with
// whatever else the machine runs); the bounds leave about three times and twice that room.
// A reader that lost a few milliseconds per block would be far outside either.
constexpr double kMedianBoundUs = 150;
constexpr double kP90BoundUs = 1000;

using Pick = std::function<double(const Summary&)>;

const std::vector<Pick>& picks()
{
    static const std::vector<Pick> all = {
        [](const Summary& s) { return s.min; }, [](const Summary& s) { return s.median; },
        [](const Summary& s) { return s.p90; }, [](const Summary& s) { return s.p99; },
        [](const Summary& s) { return s.max; }};
    return all;
}

std::vector<std::string> header()
{
    return {"condition", "side", "n", "min", "median", "p90", "p99", "max"};
}

} // namespace

std::string FidelityCondition::name() const
{
    return "delay " + std::to_string(delayUs) + " us" + (lineTime ? ", line time" : "");
}

FidelityReport::FidelityReport(std::vector<FidelityCondition> conditions)
    : conditions_(std::move(conditions))
{
}

bool FidelityReport::withinBounds(const Figures& f) const
{
    return f.tool.count > 0 && f.twoThreads.count > 0 &&
           f.tool.median - f.twoThreads.median <= kMedianBoundUs &&
           f.tool.p90 - f.twoThreads.p90 <= kP90BoundUs;
}

void FidelityReport::addRows(Table& table, const std::string& condition,
                             const std::vector<const Figures*>& runs)
{
    const bool single = runs.size() == 1;
    const auto count = [&](const Summary Figures::*side) {
        return single ? std::to_string((runs.front()->*side).count) : std::string();
    };
    std::vector<std::string> toolRow{condition, "tool", count(&Figures::tool)};
    std::vector<std::string> refRow{"", "reference", count(&Figures::reference)};
    std::vector<std::string> readRow{"", "ref. stamped after read",
                                     count(&Figures::referenceAfterRead)};
    std::vector<std::string> twoRow{"", "two threads", count(&Figures::twoThreads)};
    std::vector<std::string> diffRow{"", "tool - reference", ""};
    std::vector<std::string> readDiffRow{"", "tool - ref. after read", ""};
    std::vector<std::string> twoDiffRow{"", "tool - two threads", ""};
    for (const Pick& pick : picks()) {
        Spread tool, ref, read, two, diff, readDiff, twoDiff;
        for (const Figures* f : runs) {
            tool.add(pick(f->tool));
            ref.add(pick(f->reference));
            read.add(pick(f->referenceAfterRead));
            two.add(pick(f->twoThreads));
            diff.add(pick(f->tool) - pick(f->reference));
            readDiff.add(pick(f->tool) - pick(f->referenceAfterRead));
            twoDiff.add(pick(f->tool) - pick(f->twoThreads));
        }
        toolRow.push_back(Table::range(tool));
        refRow.push_back(Table::range(ref));
        readRow.push_back(Table::range(read));
        twoRow.push_back(Table::range(two));
        diffRow.push_back(Table::range(diff, 1, true));
        readDiffRow.push_back(Table::range(readDiff, 1, true));
        twoDiffRow.push_back(Table::range(twoDiff, 1, true));
    }
    for (auto* row : {&toolRow, &refRow, &readRow, &twoRow, &diffRow, &readDiffRow, &twoDiffRow})
        table.add(*row);
}

void FidelityReport::addRun(const std::vector<FidelityRun>& results)
{
    std::vector<Figures> run;
    Table table(header());
    for (std::size_t c = 0; c < results.size(); ++c) {
        const Figures f{Summary::of(results[c].tool), Summary::of(results[c].reference),
                        Summary::of(results[c].referenceAfterRead),
                        Summary::of(results[c].twoThreads), results[c].unanswered};
        addRows(table, conditions_[c].name(), {&f});
        if (f.unanswered > 0)
            std::printf("  %s: %d reference probes unanswered\n", conditions_[c].name().c_str(),
                        f.unanswered);
        run.push_back(f);
    }
    table.print();
    runs_.push_back(std::move(run));
}

bool FidelityReport::printSummary() const
{
    std::printf("\nover %zu run(s): lowest–highest of each figure (microseconds)\n", runs_.size());
    Table table(header());
    bool ok = !runs_.empty();
    Spread medianDiff;
    Spread twoMedianDiff;
    Spread twoP90Diff;
    for (std::size_t c = 0; c < conditions_.size(); ++c) {
        std::vector<const Figures*> runs;
        for (const auto& run : runs_) {
            const Figures& f = run[c];
            ok = ok && withinBounds(f);
            medianDiff.add(f.tool.median - f.reference.median);
            twoMedianDiff.add(f.tool.median - f.twoThreads.median);
            twoP90Diff.add(f.tool.p90 - f.twoThreads.p90);
            runs.push_back(&f);
        }
        addRows(table, conditions_[c].name(), runs);
    }
    table.print();
    std::printf("fidelity: %s — tool minus the two-thread probe over %zu run(s) x %zu "
                "conditions: median %+.1f..%+.1f us (bound <= %.0f), p90 %+.1f..%+.1f us (bound "
                "<= %.0f); for scale, median minus the one-thread reference's %+.1f..%+.1f us\n",
                ok ? "PASS" : "FAIL", runs_.size(), conditions_.size(), twoMedianDiff.low(),
                twoMedianDiff.high(), kMedianBoundUs, twoP90Diff.low(), twoP90Diff.high(),
                kP90BoundUs, medianDiff.low(), medianDiff.high());
    return ok;
}

} // namespace bench
