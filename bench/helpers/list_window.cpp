// The CPU benchmark's yardstick: the smallest Qt widgets program that does what the tool's
// window does while it runs, a list in a window and a 400 ms precise timer. With --list each
// tick puts a row at the top of the list, as a measured latency does; without it the timer
// ticks and lists nothing, as the tool's tick does while its Run key is unlit. It measures
// itself as the tool's side does (LoadMeter) and prints "percent rows threads".
//
//   bench_list_window [--list] [--seconds 30] [--settle-ms 2000]
#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include <chrono>
#include <cstdio>

#include "bench/support/LoadMeter.h"
#include "bench/support/Options.h"

int main(int argc, char** argv)
{
    const bench::Options options(argc, argv);
    const bool list = options.flag("list");
    QApplication application(argc, argv);
    QListWidget window;
    window.show();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(std::chrono::milliseconds(400));
    int ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, &window, [&] {
        ++ticks;
        if (list)
            window.insertItem(0, QString::number(0.150 + (ticks % 50) * 0.001, 'f', 3));
    });
    tick.start();
    const bench::LoadMeter::Load load = bench::LoadMeter::measure(
        std::chrono::milliseconds(options.number("settle-ms", 2000)),
        std::chrono::seconds(options.number("seconds", 30)), [&] { return window.count(); });
    std::printf("%s\n", bench::LoadMeter::line(load).c_str());
    return 0;
}
