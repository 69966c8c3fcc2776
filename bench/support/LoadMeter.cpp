/*
 * Measures a process's own load by running a local Qt event loop for a settle span and then a
 * measured span. Around the measured span it samples CPU time, wall time, the window's row count
 * and each own thread's voluntary context switches. The result reaches the parent as one text line
 * that parse reads back, and threadWakeupsText formats the per-thread figures for a table.
 */
#include "bench/support/LoadMeter.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "bench/support/Clock.h"
#include "bench/support/ProcessStats.h"

namespace bench {

namespace {

// Below this many wake-ups a second a thread is left out of the per-thread figures: a thread
// that Qt woke once or twice in the span tells nothing about a turn.
constexpr double kThreadShownFrom = 0.05;

// A local event loop ended by a precise single-shot timer, so queued events keep being served for
// the whole span.
void runFor(std::chrono::milliseconds span)
{
    QEventLoop loop;
    QTimer::singleShot(span, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

LoadMeter::Load LoadMeter::measure(std::chrono::milliseconds settle,
                                   std::chrono::milliseconds span,
                                   const std::function<int()>& rowCount)
{
    // The settle span runs before any counter is read, so its work counts in no figure.
    runFor(settle);
    const auto switches0 = process::ownVoluntarySwitches();
    const auto cpu0 = process::cpuTime();
    const auto wall0 = clock::now();
    const int rows0 = rowCount();
    runFor(span);
    const auto cpu = process::cpuTime() - cpu0;
    const auto wall = clock::now() - wall0;
    const auto switches = process::ownVoluntarySwitches();
    const double seconds = std::chrono::duration<double>(wall).count();
    Load load;
    // Example: 50 ms of CPU over 2 s of wall time gives 2.5 %; with threads running at once it can
    // exceed 100 %.
    load.percent = std::chrono::duration<double>(cpu).count() / seconds * 100;
    load.rows = rowCount() - rows0;
    load.threads = process::ownThreadCount();
    // A thread that began during the span counts from zero; one that ended is not seen.
    for (const auto& [thread, count] : switches) {
        const auto before = switches0.find(thread);
        // Example: a thread at 120 switches before and 127 after, over 2 s, counts 3.5 a second.
        const double perSecond =
            static_cast<double>(count - (before == switches0.end() ? 0 : before->second)) /
            seconds;
        load.wakeups += perSecond;
        if (perSecond >= kThreadShownFrom)
            load.threadWakeups.push_back(perSecond);
    }
    // Sorting through reverse iterators puts the most frequent thread first.
    std::sort(load.threadWakeups.rbegin(), load.threadWakeups.rend());
    return load;
}

std::string LoadMeter::line(const Load& load)
{
    std::ostringstream text;
    text.precision(6);
    // Fields are separated by spaces and per-thread figures by commas with no spaces, so parse can
    // read the last field as one token; each number has six fixed decimals.
    text << std::fixed << load.percent << ' ' << load.wakeups << ' ' << load.rows << ' '
         << load.threads << ' ';
    for (std::size_t i = 0; i < load.threadWakeups.size(); ++i)
        text << (i > 0 ? "," : "") << load.threadWakeups[i];
    return text.str();
}

std::optional<LoadMeter::Load> LoadMeter::parse(const std::string& line)
{
    std::istringstream text(line);
    Load load;
    if (!(text >> load.percent >> load.wakeups >> load.rows >> load.threads))
        return std::nullopt;
    std::string perThread;
    // With no per-thread field perThread stays empty and so does threadWakeups; std::stod throws
    // on a figure it cannot read.
    text >> perThread;
    std::istringstream values(perThread);
    std::string value;
    while (std::getline(values, value, ','))
        load.threadWakeups.push_back(std::stod(value));
    return load;
}

std::string LoadMeter::threadWakeupsText(const Load& load)
{
    std::string text;
    char number[32];
    for (double perSecond : load.threadWakeups) {
        std::snprintf(number, sizeof number, "%.2f", perSecond);
        text += (text.empty() ? "" : " + ") + std::string(number);
    }
    // "0" stands for no thread shown.
    return text.empty() ? "0" : text;
}

} // namespace bench
