// CPU: the program as a user runs it (its port remembered from an earlier run, so it opens at
// start-up), in each of three states for 30 s, each in a process of its own, against a
// yardstick that wakes as the program must in that state and does nothing else: a minimal Qt
// widgets window with a list, a 400 ms timer and a second thread that waits with a 1000 ms
// timeout (helpers/list_window.cpp), measured the same way over the same span.
//   lit    Run pressed once: a probe every 400 ms, echoed, read by the reader thread, listed;
//          beside the window whose tick wakes its second thread, which hands a row back.
//   start  nothing pressed after start-up: Run unlit, the reader thread waits on the port;
//   idle   Run pressed twice: Run unlit, the reader thread idle.
//          Both unlit states go beside the window whose timer ticks and lists nothing and
//          whose second thread wakes once a second: the tool's timer keeps ticking while Run
//          is unlit, and its reader turns once a second.
// Each side measures its CPU time over wall time and its own threads' wake-ups (LoadMeter).
// The echo runs in a separate process, so the figures are the program's alone. Every run
// starts all five processes side by side, each run in another order; the verdict (CpuVerdict)
// takes the medians over the runs, with bounds that widen with the yardsticks' own noise.
//
//   bench_cpu [--runs 3] [--seconds 30]
#include <QApplication>
#include <QDir>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/ChildRuns.h"
#include "bench/support/CpuVerdict.h"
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

// One side's figures, a run each.
using Side = std::vector<bench::LoadMeter::Load>;

std::string verdictText(const char* mode, const bench::CpuVerdict& v)
{
    char text[200];
    std::snprintf(text, sizeof text,
                  "%s %.3f %% vs %.3f (bound %.3f), %.2f vs %.2f wake-ups/s (bound %.2f)%s", mode,
                  v.cpu().tool, v.cpu().yardstick, v.cpu().bound, v.wakeups().tool,
                  v.wakeups().yardstick, v.wakeups().bound, v.held() ? "" : " over");
    return text;
}

std::string figures(const bench::CpuVerdict::Figure& f, int decimals)
{
    using bench::Table;
    return Table::num(f.tool, decimals) + " / " + Table::num(f.yardstick, decimals) +
           " (<= " + Table::num(f.bound, decimals) + ")" + (f.held ? "" : " over");
}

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
        std::vector<std::size_t> order; // child index -> side in kSides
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
            std::printf("  run %d, %-12s %.3f %% of one core, %.2f wake-ups/s (threads: %s), "
                        "%d rows, %d own threads\n",
                        r + 1, kSides[which], load->percent, load->wakeups,
                        bench::LoadMeter::threadWakeupsText(*load).c_str(), load->rows,
                        load->threads);
            Side& side = which < kStates.size() ? tool[which]
                         : which == kListingSide ? listing
                                                 : ticking;
            side.push_back(*load);
        }
    }
    using bench::Table;
    Table table({"state", "CPU %: tool / yardstick (bound)", "yardstick's CPU % moved",
                 "wake-ups/s: tool / yardstick (bound)", "yardstick's wake-ups/s moved",
                 "rows listed, tool / yardstick"});
    bool ok = true;
    std::string verdicts;
    for (std::size_t s = 0; s < kStates.size(); ++s) {
        const Side& reference = kStates[s].referenceLists ? listing : ticking;
        const bench::CpuVerdict verdict(tool[s], reference);
        ok = ok && verdict.held();
        const auto rows = [](const Side& side) {
            bench::Spread range;
            for (const auto& load : side)
                range.add(load.rows);
            return Table::range(range, 0);
        };
        table.add({kStates[s].what, figures(verdict.cpu(), 3), Table::num(verdict.cpu().noise, 3),
                   figures(verdict.wakeups(), 2), Table::num(verdict.wakeups().noise, 2),
                   rows(tool[s]) + " / " + rows(reference)});
        verdicts += (verdicts.empty() ? "" : "; ") + verdictText(kStates[s].mode, verdict);
    }
    table.print();
    std::printf("cpu: %s — tool vs a yardstick that wakes as it must, medians of %d run(s): %s; "
                "bounds %.1f x yardstick + max(%.2f %%, %.0f x its spread) and %.1f x + "
                "max(%.1f/s, %.0f x spread)\n",
                ok ? "PASS" : "FAIL", runs, verdicts.c_str(), bench::CpuVerdict::kCpuRatio,
                bench::CpuVerdict::kCpuFloor, bench::CpuVerdict::kNoiseFactor,
                bench::CpuVerdict::kWakeupRatio, bench::CpuVerdict::kWakeupFloor,
                bench::CpuVerdict::kNoiseFactor);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::ChildRuns::dispatch(argc, argv, runAll, measureState);
}
