#include "bench/support/FidelityReport.h"

#include <cstdio>
#include <functional>

#include "bench/support/Table.h"

namespace bench {

namespace {

constexpr double kMedianGoalUs = 25;
constexpr double kP90GoalUs = 100;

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

bool FidelityReport::goalMet(const Figures& f) const
{
    return f.tool.count > 0 && f.reference.count > 0 &&
           f.tool.median - f.reference.median <= kMedianGoalUs &&
           f.tool.p90 - f.reference.p90 <= kP90GoalUs;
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
    Spread p90Diff;
    Spread twoMedianDiff;
    Spread readMedianDiff;
    for (std::size_t c = 0; c < conditions_.size(); ++c) {
        std::vector<const Figures*> runs;
        for (const auto& run : runs_) {
            const Figures& f = run[c];
            ok = ok && goalMet(f);
            medianDiff.add(f.tool.median - f.reference.median);
            p90Diff.add(f.tool.p90 - f.reference.p90);
            twoMedianDiff.add(f.tool.median - f.twoThreads.median);
            readMedianDiff.add(f.tool.median - f.referenceAfterRead.median);
            runs.push_back(&f);
        }
        addRows(table, conditions_[c].name(), runs);
    }
    table.print();
    std::printf("fidelity: %s — tool minus reference over %zu run(s) x %zu conditions: median "
                "%+.1f..%+.1f us (goal <= %.0f), p90 %+.1f..%+.1f us (goal <= %.0f); median "
                "minus the two-thread probe's %+.1f..%+.1f us, minus the reference stamped after "
                "its read %+.1f..%+.1f us\n",
                ok ? "PASS" : "FAIL", runs_.size(), conditions_.size(), medianDiff.low(),
                medianDiff.high(), kMedianGoalUs, p90Diff.low(), p90Diff.high(), kP90GoalUs,
                twoMedianDiff.low(), twoMedianDiff.high(), readMedianDiff.low(),
                readMedianDiff.high());
    return ok;
}

} // namespace bench
