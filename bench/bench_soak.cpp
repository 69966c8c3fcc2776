// Soak: the program runs for a long time (30 minutes unless --minutes says otherwise) with Run
// lit, while Run is toggled and Send pressed at random moments, against a loopback that echoes
// after a random 0-20 ms. At the end: did the thread count hold, did memory grow only by the
// rows listed, and was every probe's echo parsed as exactly one frame?
//
//   bench_soak [--minutes 30] [--seed N]
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <random>

#include "bench/support/OffscreenEnvironment.h"
#include "bench/support/Options.h"
#include "bench/support/Soak.h"
#include "bench/support/ToolSession.h"
#include "common/PtyLoopback.h"

int main(int argc, char** argv)
{
    const bench::Options options(argc, argv);
    const auto minutes = std::chrono::minutes(options.number("minutes", 30));
    const auto seed = static_cast<unsigned>(options.number("seed", std::random_device{}()));

    bench::OffscreenEnvironment environment;
    PtyLoopback echo("Loopback");
    echo.install();
    QApplication application(argc, argv);
    bench::ToolSession tool;
    tool.start(QStringLiteral("Loopback"));

    std::printf("soak: %lld min, seed %u, echo delay 0-20 ms at random\n",
                static_cast<long long>(minutes.count()), seed);
    bench::Soak soak(tool, echo, seed);
    soak.run(minutes);
    return soak.report() ? 0 : 1;
}
