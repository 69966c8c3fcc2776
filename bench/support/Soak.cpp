/*
 * Drives the tool for a set span with three timers on the UI thread: a single-shot timer that
 * rearms itself after each random action, one that changes the echo delay every 100 ms, and one
 * that samples threads, memory and rows every 10 s. countSignals() connects counters for probes,
 * frames, blocks and parse errors. run() pumps the event loop in one-second slices and prints
 * progress, and report() compares the counters and samples with the goals. report() reads
 * samples_.front(), so it needs run() to have sampled first.
 */
#include "bench/support/Soak.h"

#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "app/Main.h"
#include "app/vxkey.h"
#include "bench/support/ProcessStats.h"
#include "bench/support/Table.h"
#include "bench/support/ToolSession.h"
#include "common/ProcessProbe.h"
#include "common/PtyLoopback.h"
#include "p2link/p2serial.h"

namespace bench {

namespace {

constexpr std::chrono::milliseconds kSampleEvery{10000};
constexpr std::chrono::milliseconds kDelayChangeEvery{100};
constexpr int kMaxEchoDelayUs = 20000;
constexpr int kMinActionGapMs = 200;
constexpr int kMaxActionGapMs = 6000;
// With gaps of 200 to 6000 ms, about 3.1 s on average, a minute holds about 19 actions: about 6
// Run toggles and 13 Send presses.
constexpr double kRunToggleShare = 0.3;
// Replies still on their way when probing stops: the longest echo delay, with room to spare.
constexpr std::chrono::milliseconds kSettle{2000};
// Memory goal: the list's rows, at most this much each, plus slack for the allocator.
constexpr std::int64_t kBytesPerRow = 100;
// For 10000 rows added, the allowance is 10000 × 100 + 2097152 = 3097152 bytes, about 3024.6 KiB.
constexpr std::int64_t kAllocatorSlack = 2 * 1024 * 1024;
// Memory is compared from the first sample after this, once start-up allocations have settled.
constexpr double kBaselineMinute = 1.0;

} // namespace

Soak::Soak(ToolSession& tool, PtyLoopback& echo, unsigned seed)
    : tool_(tool), echo_(echo), random_(seed)
{
    countSignals();
    actions_ = new QTimer(this);
    actions_->setSingleShot(true);
    // The timer rearms only after each action, so actions never overlap, and stopping actions_
    // ends the chain.
    connect(actions_, &QTimer::timeout, this, [this] {
        act();
        scheduleNextAction();
    });
    delays_ = new QTimer(this);
    delays_->setInterval(kDelayChangeEvery);
    connect(delays_, &QTimer::timeout, this, [this] {
        // Each tick draws a new delay, so the echo's delay takes ten random values a second, each
        // from 0 to 20 ms.
        echo_.setDelay(std::chrono::microseconds(
            std::uniform_int_distribution<int>(0, kMaxEchoDelayUs)(random_)));
    });
    sampler_ = new QTimer(this);
    sampler_->setInterval(kSampleEvery);
    connect(sampler_, &QTimer::timeout, this, &Soak::sample);
}

// Counted beside the window's own handlers: probes as the lit timer ticks send them (this
// connection comes after the window's, so its tick has already gone out), frames, blocks and
// parse errors on whichever thread feeds the frame assembler.
void Soak::countSignals()
{
    Main& window = tool_.window();
    connect(window.Timer1(), &QTimer::timeout, this, [this] {
        if (tool_.lit())
            ++probes_;
    });
    p2serial* port = window.p2serial1();
    constexpr auto direct = Qt::DirectConnection;
    // Direct connections run these lambdas on the thread that emits, so their counters are
    // atomics, while probes_ is changed only on the UI thread.
    connect(port, &p2serial::parseinput, this, [this](rxframe& frame) {
        frames_.fetch_add(1);
        // A frame counts as bad when its first three bytes differ from the probe; the loopback is
        // expected to echo the probe exactly.
        if (frame[0] != 0x00 || frame[1] != 0x01 || frame[2] != 0x01)
            badFrames_.fetch_add(1);
    }, direct);
    connect(port, &p2serial::rxmsec, this, [this] { blocks_.fetch_add(1); }, direct);
    connect(port, &p2serial::debugerror, this, [this] { parseErrors_.fetch_add(1); }, direct);
}

void Soak::run(std::chrono::minutes span)
{
    // started_ is set before the first sample, so that sample is at minute 0, taken before Run is
    // pressed.
    started_ = clock::now();
    sample();
    tool_.pressRun();
    ++runToggles_;
    delays_->start();
    sampler_->start();
    scheduleNextAction();
    long long lastMinute = 0;
    // The span is checked only between one-second slices, so the run can go on up to a second past
    // it.
    while (clock::now() - started_ < span) {
        ToolSession::runFor(std::chrono::milliseconds(1000));
        const auto minute = std::chrono::duration_cast<std::chrono::minutes>(
            clock::now() - started_).count();
        // Progress prints once per new whole minute, from the latest 10-second sample rather than
        // a new one.
        if (minute != lastMinute && !samples_.empty()) {
            lastMinute = minute;
            const Sample& s = samples_.back();
            std::printf("  %3lld min: %lld probes, %lld frames, %d rows, %d own threads "
                        "(+%d pooled), %.1f MiB\n",
                        static_cast<long long>(minute), probes_, frames_.load(), s.rows,
                        s.threads, s.pooled, static_cast<double>(s.resident) / (1024.0 * 1024.0));
            std::fflush(stdout);
        }
    }
    // Actions stop first, so no random press can light Run again after it is turned off below.
    actions_->stop();
    if (tool_.lit()) {
        tool_.pressRun();
        ++runToggles_;
    }
    // The sampler and the delay changes keep running through the settle wait, while replies still
    // in flight arrive and are counted before the last sample.
    ToolSession::runFor(kSettle);
    delays_->stop();
    sampler_->stop();
    sample();
    ran_ = clock::now() - started_;
}

void Soak::act()
{
    // A draw of 0.25 toggles Run; a draw of 0.72 presses Send.
    if (std::uniform_real_distribution<double>(0, 1)(random_) < kRunToggleShare) {
        tool_.pressRun();
        ++runToggles_;
    } else {
        tool_.pressSend();
        ++sends_;
        // A Send press sends a probe of its own, on top of the lit ticks, so it adds to probes_
        // too.
        ++probes_;
    }
}

void Soak::scheduleNextAction()
{
    actions_->start(std::uniform_int_distribution<int>(kMinActionGapMs, kMaxActionGapMs)(random_));
}

void Soak::sample()
{
    Sample s;
    s.minute = std::chrono::duration<double, std::ratio<60>>(clock::now() -
                                                             started_).count();
    s.threads = process::ownThreadCount();
    // Pool workers are all the process's threads minus the program's own.
    s.pooled = processprobe::threadCount() - s.threads;
    s.resident = process::residentBytes();
    s.rows = tool_.rowCount();
    samples_.push_back(s);
}

bool Soak::report() const
{
    // The baseline is the first sample at or after minute 1, so start-up allocations do not count
    // as growth; when no sample gets that far, the first sample is used.
    const auto baseline = std::find_if(samples_.begin(), samples_.end(), [](const Sample& s) {
        return s.minute >= kBaselineMinute;
    });
    const Sample& first = baseline != samples_.end() ? *baseline : samples_.front();
    const Sample& last = samples_.back();
    int threadsLow = samples_.front().threads;
    int threadsHigh = samples_.front().threads;
    int pooledHigh = 0;
    for (const Sample& s : samples_) {
        threadsLow = std::min(threadsLow, s.threads);
        threadsHigh = std::max(threadsHigh, s.threads);
        pooledHigh = std::max(pooledHigh, s.pooled);
    }
    const std::int64_t growth = last.resident - first.resident;
    const std::int64_t rowsAdded = last.rows - first.rows;
    const std::int64_t allowed = rowsAdded * kBytesPerRow + kAllocatorSlack;

    // Every probe must come back as exactly one frame: 5000 probes need 5000 frames, none bad and
    // no skipped bytes.
    const bool framesOk = frames_.load() == probes_ && badFrames_.load() == 0 &&
                          parseErrors_.load() == 0;
    // Every block received must show up as a row in the list at the end.
    const bool rowsOk = last.rows == blocks_.load();
    // The program's own thread count must be the same in every sample; pool workers are shown but
    // not judged.
    const bool threadsOk = threadsLow == threadsHigh;
    const bool memoryOk = growth <= allowed;

    Table table({"figure", "value"});
    table.add({"minutes run", Table::num(std::chrono::duration<double, std::ratio<60>>(ran_).count())});
    table.add({"probes sent (lit ticks + Send)", std::to_string(probes_)});
    table.add({"Send presses / Run presses", std::to_string(sends_) + " / " +
                                                 std::to_string(runToggles_)});
    table.add({"frames parsed (00 01 01)", std::to_string(frames_.load())});
    table.add({"frames that were not the probe", std::to_string(badFrames_.load())});
    table.add({"parse errors (skipped bytes)", std::to_string(parseErrors_.load())});
    table.add({"blocks received / rows listed", std::to_string(blocks_.load()) + " / " +
                                                    std::to_string(last.rows)});
    table.add({"own threads (first sample, min, max)", std::to_string(samples_.front().threads) +
                   ", " + std::to_string(threadsLow) + ", " + std::to_string(threadsHigh)});
    table.add({"Qt thread-pool workers (most at once)", std::to_string(pooledHigh)});
    table.add({"resident MiB at minute 1 / end",
               Table::num(static_cast<double>(first.resident) / 1048576.0, 2) + " / " +
                   Table::num(static_cast<double>(last.resident) / 1048576.0, 2)});
    table.add({"resident growth KiB / rows added", Table::num(static_cast<double>(growth) / 1024.0) +
                                                       " / " + std::to_string(rowsAdded)});
    table.add({"growth allowed KiB (100 B a row + 2 MiB)",
               Table::num(static_cast<double>(allowed) / 1024.0)});
    table.print();
    const bool ok = framesOk && rowsOk && threadsOk && memoryOk;
    std::printf("soak: %s — %lld probes, %lld frames, %lld parse errors, threads %d..%d, "
                "memory %+.1f KiB for %lld rows\n",
                ok ? "PASS" : "FAIL", probes_, frames_.load(), parseErrors_.load(), threadsLow,
                threadsHigh, static_cast<double>(growth) / 1024.0,
                static_cast<long long>(rowsAdded));
    return ok;
}

} // namespace bench
