// CPU: the program as a user runs it (its port remembered from an earlier run, so it opens at
// start-up), CPU time over wall time for 30 s in each of three states, each in a process of
// its own, side by side:
//   lit    Run pressed once: a probe every 400 ms, echoed, read by the reader thread, listed;
//   start  nothing pressed after start-up: Run unlit, the reader thread waits on the port;
//   idle   Run pressed twice: Run unlit, the reader thread idle.
// The echo runs in a separate process, so the figure is the program's alone.
//
//   bench_cpu [--runs 3] [--seconds 30]
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/ChildRuns.h"
#include "bench/support/Clock.h"
#include "bench/support/EchoProcess.h"
#include "bench/support/OffscreenEnvironment.h"
#include "bench/support/Options.h"
#include "bench/support/ProcessStats.h"
#include "bench/support/Summary.h"
#include "bench/support/Table.h"
#include "bench/support/ToolSession.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kSettle = 2s;

struct State {
    const char* mode;
    const char* what;
    double goalPercent;
};

const std::vector<State> kStates = {
    {"lit", "Run lit, probing", 1.0},
    {"start", "Run unlit after start-up, reader waits", 0.5},
    {"idle", "Run unlit after on/off, reader idle", 0.5},
};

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
    bench::ToolSession::runFor(kSettle);
    const auto span = std::chrono::seconds(options.number("seconds", 30));
    const auto cpu0 = bench::process::cpuTime();
    const auto wall0 = bench::clock::now();
    const int rows0 = tool.rowCount();
    bench::ToolSession::runFor(span);
    const auto cpu = bench::process::cpuTime() - cpu0;
    const auto wall = bench::clock::now() - wall0;
    std::printf("%.6f %d %d\n", std::chrono::duration<double>(cpu).count() /
                                    std::chrono::duration<double>(wall).count() * 100,
                tool.rowCount() - rows0, bench::process::ownThreadCount());
    return 0;
}

int runAll(const bench::Options& options, int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int runs = static_cast<int>(options.number("runs", 3));
    const long long seconds = options.number("seconds", 30);
    std::printf("cpu: CPU time / wall time over %lld s, %d run(s), states side by side\n",
                seconds, runs);
    std::vector<bench::Spread> percent(kStates.size());
    std::vector<bench::Spread> rows(kStates.size());
    for (int r = 0; r < runs; ++r) {
        bench::ChildRuns children;
        for (const State& state : kStates) {
            children.start({QStringLiteral("--mode"), QString::fromLatin1(state.mode),
                            QStringLiteral("--seconds"), QString::number(seconds)});
        }
        if (!children.waitAll(std::chrono::seconds(seconds) + 60s))
            return 2;
        for (std::size_t s = 0; s < kStates.size(); ++s) {
            double p = 0;
            int n = 0;
            int threads = 0;
            if (std::sscanf(children.lastOutputLine(s).c_str(), "%lf %d %d", &p, &n, &threads) != 3)
                return 2;
            std::printf("  run %d, %-5s %.3f %% of one core, %d rows, %d own threads\n", r + 1,
                        kStates[s].mode, p, n, threads);
            percent[s].add(p);
            rows[s].add(n);
        }
    }
    using bench::Table;
    Table table({"state", "CPU % of one core (lowest–highest)", "goal", "rows listed"});
    bool ok = true;
    for (std::size_t s = 0; s < kStates.size(); ++s) {
        ok = ok && percent[s].high() <= kStates[s].goalPercent;
        table.add({kStates[s].what, Table::range(percent[s], 3),
                   "<= " + Table::num(kStates[s].goalPercent, 1), Table::range(rows[s], 0)});
    }
    table.print();
    std::printf("cpu: %s — lit %s %%, unlit after start %s %%, idle %s %% of one core "
                "(goals 1 %%, 0.5 %%, 0.5 %%)\n",
                ok ? "PASS" : "FAIL", Table::range(percent[0], 3).c_str(),
                Table::range(percent[1], 3).c_str(), Table::range(percent[2], 3).c_str());
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::ChildRuns::dispatch(argc, argv, runAll, measureState);
}
