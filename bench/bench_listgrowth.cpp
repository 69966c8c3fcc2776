// List growth: 1,000,000 latency rows through the latency step (Main::p2serial1_rxmsec, on the
// UI thread, as the data-available path runs it) into the real list, offscreen. Time per row
// for the first 10,000 and the last 10,000, each row followed by the event loop's turn (layout
// and paint of the list, as a row arriving every 400 ms gets), and resident memory per row.
// The last rows may cost at most 1.5 times the first, both the step alone and the step with the
// event loop's turn: the turn's layout and paint (some 700 us a row offscreen here) would hide a
// step that grew from 7 us to hundreds of microseconds. Each run is a fresh process; runs follow
// one another, never side by side.
//
//   bench_listgrowth [--runs 3] [--rows 1000000]
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/Main.h"
#include "bench/support/ChildRuns.h"
#include "bench/support/Clock.h"
#include "bench/support/OffscreenEnvironment.h"
#include "bench/support/Options.h"
#include "bench/support/ProcessStats.h"
#include "bench/support/Summary.h"
#include "bench/support/Table.h"
#include "bench/support/ToolSession.h"
#include "platform/Listbox.h"

namespace {

constexpr int kWindow = 10000;
// Rows between two turns of the event loop while the list is filled up to the last window.
constexpr int kFillBatch = 1000;
constexpr double kGoalRatio = 1.5;
constexpr double kGoalBytesPerRow = 100;

struct Timing {
    double stepUs = 0;  // the latency step alone, per row
    double totalUs = 0; // the step and the event loop's turn after it, per row
};

// Latencies of 0.05 to 20 ms, as the list shows them, one row per call.
class RowMaker {
public:
    explicit RowMaker(Main& window) : window_(window) {}
    void addRow() { window_.p2serial1_rxmsec(window_.microsec + latency_(random_)); }

private:
    Main& window_;
    std::mt19937 random_{12345};
    std::uniform_real_distribution<double> latency_{50.0, 20000.0};
};

Timing timeWindow(RowMaker& rows)
{
    bench::clock::Instant::duration step{};
    const bench::clock::Instant start = bench::clock::now();
    for (int i = 0; i < kWindow; ++i) {
        const bench::clock::Instant before = bench::clock::now();
        rows.addRow();
        step += bench::clock::now() - before;
        QCoreApplication::processEvents();
    }
    return {std::chrono::duration<double, std::micro>(step).count() / kWindow,
            bench::clock::microsBetween(start, bench::clock::now()) / kWindow};
}

int measure(const bench::Options& options, int argc, char** argv)
{
    const long long count = options.number("rows", 1000000);
    bench::OffscreenEnvironment environment;
    QApplication application(argc, argv);
    bench::ToolSession tool;
    tool.start();
    Main& window = tool.window();
    window.microsec = 1e9;
    RowMaker rows(window);
    bench::ToolSession::runFor(std::chrono::milliseconds(200));
    const std::int64_t residentBefore = bench::process::residentBytes();
    const Timing first = timeWindow(rows);
    for (long long added = kWindow; added < count - kWindow; added += kFillBatch) {
        for (long long i = 0; i < kFillBatch && added + i < count - kWindow; ++i)
            rows.addRow();
        QCoreApplication::processEvents();
    }
    const Timing last = timeWindow(rows);
    QCoreApplication::processEvents();
    const std::int64_t residentAfter = bench::process::residentBytes();
    const int listed = window.lb1()->ListCount();
    std::printf("%.4f %.4f %.4f %.4f %.2f %d\n", first.stepUs, first.totalUs, last.stepUs,
                last.totalUs, static_cast<double>(residentAfter - residentBefore) / listed, listed);
    return listed == count ? 0 : 3;
}

int runAll(const bench::Options& options, int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int runs = static_cast<int>(options.number("runs", 3));
    const long long count = options.number("rows", 1000000);
    std::printf("listgrowth: %lld rows through the latency step, %d run(s)\n", count, runs);
    std::vector<bench::Spread> figures(7);
    for (int r = 0; r < runs; ++r) {
        bench::ChildRuns child;
        child.start({QStringLiteral("--rows"), QString::number(count)});
        if (!child.waitAll(std::chrono::minutes(30)))
            return 2;
        double f[5] = {};
        int listed = 0;
        if (std::sscanf(child.lastOutputLine(0).c_str(), "%lf %lf %lf %lf %lf %d", &f[0], &f[1],
                        &f[2], &f[3], &f[4], &listed) != 6)
            return 2;
        std::printf("  run %d: first %.2f / %.2f us, last %.2f / %.2f us a row (step / with "
                    "event loop), %.1f bytes a row, %d rows\n",
                    r + 1, f[0], f[1], f[2], f[3], f[4], listed);
        for (int i = 0; i < 5; ++i)
            figures[static_cast<std::size_t>(i)].add(f[i]);
        figures[5].add(f[3] / f[1]);
        figures[6].add(f[2] / f[0]);
    }
    using bench::Table;
    Table table({"figure", "lowest–highest", "goal"});
    table.add({"first 10,000 rows: step, us a row", Table::range(figures[0], 2), ""});
    table.add({"first 10,000 rows: step + event loop, us a row", Table::range(figures[1], 2), ""});
    table.add({"last 10,000 rows: step, us a row", Table::range(figures[2], 2), ""});
    table.add({"last 10,000 rows: step + event loop, us a row", Table::range(figures[3], 2), ""});
    table.add({"last / first (step alone)", Table::range(figures[6], 2), "<= 1.5"});
    table.add({"last / first (step + event loop)", Table::range(figures[5], 2), "<= 1.5"});
    table.add({"resident bytes a row", Table::range(figures[4], 1), "<= 100"});
    table.print();
    const bool ok = figures[6].high() <= kGoalRatio && figures[5].high() <= kGoalRatio &&
                    figures[4].high() <= kGoalBytesPerRow;
    std::printf("listgrowth: %s — last/first: step %s, with event loop %s (goal <= %.1f); %s "
                "bytes a row (goal <= %.0f)\n",
                ok ? "PASS" : "FAIL", Table::range(figures[6], 2).c_str(),
                Table::range(figures[5], 2).c_str(), kGoalRatio,
                Table::range(figures[4], 1).c_str(), kGoalBytesPerRow);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::ChildRuns::dispatch(argc, argv, runAll, measure);
}
