#include "bench/support/LoadMeter.h"

#include <QEventLoop>
#include <QTimer>

#include <cstdio>

#include "bench/support/Clock.h"
#include "bench/support/ProcessStats.h"

namespace bench {

namespace {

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
    runFor(settle);
    const auto cpu0 = process::cpuTime();
    const auto wall0 = clock::now();
    const int rows0 = rowCount();
    runFor(span);
    const auto cpu = process::cpuTime() - cpu0;
    const auto wall = clock::now() - wall0;
    return {std::chrono::duration<double>(cpu).count() /
                std::chrono::duration<double>(wall).count() * 100,
            rowCount() - rows0, process::ownThreadCount()};
}

std::string LoadMeter::line(const Load& load)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.6f %d %d", load.percent, load.rows, load.threads);
    return text;
}

std::optional<LoadMeter::Load> LoadMeter::parse(const std::string& line)
{
    Load load;
    if (std::sscanf(line.c_str(), "%lf %d %d", &load.percent, &load.rows, &load.threads) != 3)
        return std::nullopt;
    return load;
}

} // namespace bench
