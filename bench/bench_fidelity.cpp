// Fidelity: the tool's own latency path against minimal reference probes, side by side.
//
// Four conditions (echo delay 0 or 2000 us, with or without 38400 8O2 line time) run at the
// same time, each in a process of its own. In each, the program runs as a user runs it (port
// remembered, Run pressed): every 400 ms its timer tick sends the probe (Sendtest), the reader
// thread takes the echo into the frame assembler and the latency step lists a row. Beside it,
// out of phase with the tick and each on an identical echo of its own, probes do the same
// round trip with nothing else: one on a single thread (write, poll, read), and two identical
// ones split over two threads (one writes, one waits), as the tool must split it. The rows as
// listed and the probes' stamps are compared run by run; then each condition's runs are pooled
// and the verdict (FidelityVerdict) holds the tool to the two two-thread probes, its nearest
// fair yardstick, with bounds set by how far those two identical probes stood apart in the same
// run. The one-thread reference is shown for scale: it saves a hand-off between threads that
// the tool cannot do without.
//
//   bench_fidelity [--runs 3] [--probes 200]
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/Main.h"
#include "bench/support/ChildRuns.h"
#include "bench/support/Clock.h"
#include "bench/support/FidelityReport.h"
#include "bench/support/OffscreenEnvironment.h"
#include "bench/support/Options.h"
#include "bench/support/ReferenceProbe.h"
#include "bench/support/ToolSession.h"
#include "bench/support/TwoThreadProbe.h"
#include "common/PtyLoopback.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPeriod = 400ms;
// Within a condition the four sides go a quarter period apart, and the four conditions are
// spread over each quarter, so that all sixteen probes of a period go 25 ms apart and none
// meets another. A background load that comes and goes with a period of its own hits some
// places of the period more than others. So the two identical probes stand half a period
// apart, the twin where the tool stands modulo 200 ms, and every run moves each side on by a
// quarter: pooled over the runs, the tool and its yardstick share the places, and the distance
// between the identical probes shows what the places alone make of a share.
constexpr auto kQuarter = 100ms;
enum Side { ToolSide, TwoThreadSide, TwinSide, ReferenceSide };
constexpr auto kConditionStagger = 25ms;
// Probes at the start that are not counted: the first round trips warm caches and pages.
constexpr int kWarmUpProbes = 3;
constexpr auto kChildStartRoom = 3s;

const std::vector<bench::FidelityCondition> kConditions = {
    {0, false}, {2000, false}, {0, true}, {2000, true}};

void printSamples(const char* side, const std::vector<double>& samples, std::size_t skip)
{
    for (std::size_t i = skip; i < samples.size(); ++i)
        std::printf("%s %.3f\n", side, samples[i]);
}

// One condition, in a child process: the program and the reference, locked to one base instant.
int runCondition(const bench::Options& options, int argc, char** argv)
{
    const bench::FidelityCondition condition{static_cast<int>(options.number("delay", 0)),
                                             options.flag("linetime")};
    const int probes = static_cast<int>(options.number("probes", 200)) + kWarmUpProbes;
    bench::OffscreenEnvironment environment;
    PtyLoopback toolEcho("Loopback");
    PtyLoopback referenceEcho("Reference");
    PtyLoopback twoThreadEcho("TwoThreads");
    PtyLoopback twinEcho("Twin");
    for (PtyLoopback* echo : {&toolEcho, &referenceEcho, &twoThreadEcho, &twinEcho}) {
        echo->setDelay(std::chrono::microseconds(condition.delayUs));
        echo->setLineTime(condition.lineTime);
    }
    toolEcho.install();
    QApplication application(argc, argv);
    bench::ToolSession tool;
    tool.start(QStringLiteral("Loopback"));
    bench::ReferenceProbe reference(referenceEcho.slavePath());
    bench::TwoThreadProbe twoThreads(twoThreadEcho.slavePath());
    bench::TwoThreadProbe twin(twinEcho.slavePath());

    auto base = bench::clock::fromNanos(options.number("t0", 0));
    while (base < bench::clock::now() + 100ms)
        base += kPeriod;
    const int turn = static_cast<int>(options.number("turn", 0));
    const auto at = [&](Side side) { return base + kQuarter * ((side + turn) % 4); };
    bench::clock::sleepUntil(at(ToolSide));
    tool.window().Timer1()->start(); // ticks from now on every 400 ms
    tool.pressRun();
    twoThreads.start(at(TwoThreadSide), kPeriod, probes);
    reference.start(at(ReferenceSide), kPeriod, probes);
    twin.start(at(TwinSide), kPeriod, probes);
    // The event loop runs undisturbed until the last probe's reply is in (a loop that looked
    // every few milliseconds would wake the UI thread between the probes), then waits a little
    // longer only if something is missing.
    const auto lastReply = base + kPeriod * (probes + 1);
    bench::ToolSession::runFor(std::chrono::ceil<std::chrono::milliseconds>(
        lastReply - bench::clock::now()));
    const bool finished = bench::ToolSession::runUntil(
        [&] {
            return tool.rowCount() >= probes && reference.done() && twoThreads.done() &&
                   twin.done();
        },
        5s);
    tool.pressRun();
    printSamples("tool", tool.latencyRowsMicros(), kWarmUpProbes);
    printSamples("ref", reference.latenciesMicros(), kWarmUpProbes);
    printSamples("refread", reference.latenciesAfterReadMicros(), kWarmUpProbes);
    printSamples("two", twoThreads.latenciesMicros(), kWarmUpProbes);
    printSamples("twin", twin.latenciesMicros(), kWarmUpProbes);
    std::printf("unanswered %d\n", reference.unanswered());
    return finished ? 0 : 3;
}

QStringList childArguments(const bench::FidelityCondition& condition, long long t0, int probes,
                           int turn)
{
    QStringList arguments{QStringLiteral("--delay"), QString::number(condition.delayUs),
                          QStringLiteral("--t0"),    QString::number(t0),
                          QStringLiteral("--probes"), QString::number(probes),
                          QStringLiteral("--turn"),  QString::number(turn)};
    if (condition.lineTime)
        arguments << QStringLiteral("--linetime");
    return arguments;
}

bench::FidelityRun parseChild(const std::vector<std::string>& lines)
{
    bench::FidelityRun run;
    for (const std::string& line : lines) {
        const auto space = line.find(' ');
        const std::string side = line.substr(0, space);
        const double value = std::stod(line.substr(space + 1));
        if (side == "tool")
            run.tool.push_back(value);
        else if (side == "ref")
            run.reference.push_back(value);
        else if (side == "refread")
            run.referenceAfterRead.push_back(value);
        else if (side == "two")
            run.twoThreads.push_back(value);
        else if (side == "twin")
            run.twin.push_back(value);
        else if (side == "unanswered")
            run.unanswered = static_cast<int>(value);
    }
    return run;
}

int runAll(const bench::Options& options, int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int runs = static_cast<int>(options.number("runs", 3));
    const int probes = static_cast<int>(options.number("probes", 200));
    bench::FidelityReport report(kConditions);
    std::printf("fidelity: %zu conditions side by side, %d probes each, %d run(s)\n",
                kConditions.size(), probes, runs);
    for (int r = 0; r < runs; ++r) {
        const auto t0 = bench::clock::now() + kChildStartRoom;
        // Each run gives each condition another place in the period and in the start order:
        // where a process's threads land on this machine's processors differs from process to
        // process and shows in its figures, and rotating spreads that over the conditions.
        const std::size_t n = kConditions.size();
        const auto conditionAt = [&](std::size_t slot) { return (slot + n - r % n) % n; };
        bench::ChildRuns children;
        for (std::size_t slot = 0; slot < n; ++slot) {
            const auto phase = t0 + kConditionStagger * static_cast<int>(slot);
            children.start(childArguments(kConditions[conditionAt(slot)],
                                          bench::clock::toNanos(phase), probes, r));
        }
        const auto timeout = kPeriod * (probes + kWarmUpProbes + 2) + 30s;
        if (!children.waitAll(std::chrono::duration_cast<std::chrono::milliseconds>(timeout)))
            return 2;
        std::vector<bench::FidelityRun> results(n);
        for (std::size_t slot = 0; slot < n; ++slot)
            results[conditionAt(slot)] = parseChild(children.outputLines(slot));
        std::printf("\nrun %d of %d (microseconds)\n", r + 1, runs);
        report.addRun(results);
    }
    return report.printSummary() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::ChildRuns::dispatch(argc, argv, runAll, runCondition);
}
