// CPU: the program as a user runs it (its port remembered from an earlier run, so it opens at
// start-up), CPU time over wall time for 30 s in each of three states, each in a process of
// its own, against the nearest fair yardstick: a minimal Qt widgets window with a list and a
// 400 ms timer (helpers/list_window.cpp), measured the same way over the same span.
//   lit    Run pressed once: a probe every 400 ms, echoed, read by the reader thread, listed;
//          beside the window that lists a row every 400 ms.
//   start  nothing pressed after start-up: Run unlit, the reader thread waits on the port;
//   idle   Run pressed twice: Run unlit, the reader thread idle.
//          Both unlit states go beside the window whose timer ticks and lists nothing: the
//          tool's timer keeps ticking every 400 ms while Run is unlit and lists nothing, and
//          its reader thread wakes at most once a second, which is what the verdict's slack
//          leaves room for.
// The echo runs in a separate process, so the figure is the program's alone. Every run starts
// all five processes side by side, each run in another order; the verdict takes the median
// over the runs of each side.
//
//   bench_cpu [--runs 3] [--seconds 30]
#include <QApplication>
#include <QDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/ChildRuns.h"
#include "bench/support/EchoProcess.h"
#include "bench/support/LoadMeter.h"
#include "bench/support/OffscreenEnvironment.h"
#include "bench/support/Options.h"
#include "bench/support/Summary.h"
#include "bench/support/Table.h"
#include "bench/support/ToolSession.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kSettle = 2s;
// The tool may cost this many times the yardstick, plus this much of a core. Over five runs of
// 30 s on this machine, the tool lit cost 0.34-0.38 % of a core against the listing window's
// 0.27-0.32 % (at most 1.42 times in any one run, 1.20 times in the medians), and unlit
// 0.022-0.030 % against the ticking window's 0.013-0.021 %. The bound leaves room for the
// worst single run; a turn that spun for one millisecond a second would already add 0.1 %.
constexpr double kBoundRatio = 1.5;
constexpr double kBoundSlackPercent = 0.05;

struct State {
    const char* mode;
    const char* what;
    bool referenceLists; // the yardstick beside it lists a row every tick
};

const std::vector<State> kStates = {
    {"lit", "Run lit, probing", true},
    {"start", "Run unlit after start-up, reader waits", false},
    {"idle", "Run unlit after on/off, reader idle", false},
};

// The sides, as the parent names them: the tool's states, then the list window listing and
// ticking; and the order in which a run starts them, tool and yardstick in turn.
const std::vector<const char*> kSides = {"lit", "start", "idle", "ref. listing", "ref. ticking"};
constexpr std::size_t kListingSide = 3;
constexpr std::size_t kTickingSide = 4;
const std::vector<std::size_t> kStartOrder = {0, kListingSide, 1, kTickingSide, 2};

int measureState(const bench::Options& options, int argc, char** argv)
{
    bench::EchoProcess echo; // forks: before any thread
    bench::OffscreenEnvironment environment;
    platform::SystemPorts::install({echo.port("Loopback")});
    QApplication application(argc, argv);
    bench::ToolSession tool;
    tool.start(QStringLiteral("Loopback"));
    const std::string mode = options.text("mode", "lit");
    if (mode != "start") {
        tool.pressRun();
        if (mode == "idle") {
            bench::ToolSession::runFor(1s);
            tool.pressRun();
        }
    }
    const bench::LoadMeter::Load load = bench::LoadMeter::measure(
        kSettle, std::chrono::seconds(options.number("seconds", 30)),
        [&] { return tool.rowCount(); });
    std::printf("%s\n", bench::LoadMeter::line(load).c_str());
    return 0;
}

double median(const std::vector<double>& values)
{
    return bench::Summary::of(values).median;
}

double bound(double reference)
{
    return kBoundRatio * reference + kBoundSlackPercent;
}

// One side's figures over the runs: CPU % and rows listed.
struct Side {
    std::vector<double> percent;
    bench::Spread rows;
};

int runAll(const bench::Options& options, int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int runs = static_cast<int>(options.number("runs", 3));
    const long long seconds = options.number("seconds", 30);
    const QString yardstick =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_list_window"));
    std::printf("cpu: CPU time / wall time over %lld s, %d run(s), the tool's states and the "
                "list window's side by side\n",
                seconds, runs);
    std::vector<Side> tool(kStates.size());
    Side listing;
    Side ticking;
    for (int r = 0; r < runs; ++r) {
        bench::ChildRuns children;
        std::vector<std::size_t> order; // child index -> slot in `names`
        const std::size_t n = kSides.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Started in turn, tool and yardstick, each run from another place in the turn.
            const std::size_t which = kStartOrder[(i + static_cast<std::size_t>(r)) % n];
            order.push_back(which);
            const QString span = QString::number(seconds);
            if (which < kStates.size()) {
                children.start({QStringLiteral("--mode"), QString::fromLatin1(kStates[which].mode),
                                QStringLiteral("--seconds"), span});
            } else {
                QStringList arguments{QStringLiteral("--seconds"), span};
                if (which == kListingSide)
                    arguments << QStringLiteral("--list");
                children.startProgram(yardstick, arguments);
            }
        }
        if (!children.waitAll(std::chrono::seconds(seconds) + 60s))
            return 2;
        for (std::size_t i = 0; i < n; ++i) {
            const auto load = bench::LoadMeter::parse(children.lastOutputLine(i));
            if (!load)
                return 2;
            const std::size_t which = order[i];
            std::printf("  run %d, %-12s %.3f %% of one core, %d rows, %d own threads\n", r + 1,
                        kSides[which], load->percent, load->rows, load->threads);
            Side& side = which < kStates.size() ? tool[which] : which == kListingSide ? listing : ticking;
            side.percent.push_back(load->percent);
            side.rows.add(load->rows);
        }
    }
    using bench::Table;
    Table table({"state", "tool CPU % (median, lowest–highest)", "yardstick CPU %", "bound",
                 "rows listed, tool / yardstick"});
    bool ok = true;
    std::string verdicts;
    for (std::size_t s = 0; s < kStates.size(); ++s) {
        const Side& reference = kStates[s].referenceLists ? listing : ticking;
        const double t = median(tool[s].percent);
        const double ref = median(reference.percent);
        const bool held = t <= bound(ref);
        ok = ok && held;
        const auto figures = [](const std::vector<double>& values) {
            bench::Spread range;
            for (double v : values)
                range.add(v);
            return Table::num(median(values), 3) + " (" + Table::range(range, 3) + ")";
        };
        table.add({kStates[s].what, figures(tool[s].percent), figures(reference.percent),
                   "<= " + Table::num(bound(ref), 3),
                   Table::range(tool[s].rows, 0) + " / " + Table::range(reference.rows, 0)});
        char text[160];
        std::snprintf(text, sizeof text, "%s%s %.3f %% vs %.3f %% (bound %.3f)%s",
                      verdicts.empty() ? "" : ", ", kStates[s].mode, t, ref, bound(ref),
                      held ? "" : " over");
        verdicts += text;
    }
    table.print();
    std::printf("cpu: %s — tool vs list window, medians of %d run(s), %% of one core: %s; "
                "bound %.1f x yardstick + %.2f\n",
                ok ? "PASS" : "FAIL", runs, verdicts.c_str(), kBoundRatio, kBoundSlackPercent);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::ChildRuns::dispatch(argc, argv, runAll, measureState);
}
