// The CPU benchmark's yardstick: the smallest Qt widgets program that wakes as the tool must
// while it runs, and no more often: a list in a window, a 400 ms precise timer on the UI
// thread, and a second thread that waits on an event with a 1000 ms timeout, as the tool's
// reader thread waits on its port. The window and its list have the sizes of the tool's window
// and latency list: Qt paints a large area in stripes on its worker threads, and the UI thread
// waits for each, so the area painted for a row sets how often the UI thread wakes.
//   unlit (default): the timer ticks and lists nothing, and the second thread wakes once a
//          second, as the tool's tick and reader do while its Run key is unlit;
//   --list: each tick wakes the second thread, as the probe's reply wakes the reader, and the
//          second thread hands a row back to the UI thread, where it goes at the top of the
//          list, as a measured latency does.
// It measures itself as the tool's side does (LoadMeter) and prints the LoadMeter line.
//
//   bench_list_window [--list] [--seconds 30] [--settle-ms 2000]
#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "bench/support/LoadMeter.h"
#include "bench/support/Options.h"

namespace {

constexpr int kWaitMs = 1000;
constexpr QSize kWindowSize{348, 456};
constexpr QRect kListPlace{30, 115, 287, 205};

// The second thread: each wake-up by the tick hands a row to the window.
class Waiter {
public:
    explicit Waiter(QListWidget& window) : window_(window)
    {
        thread_ = std::thread([this] { run(); });
    }
    ~Waiter()
    {
        stop_.store(true);
        wake();
        thread_.join();
        ::close(event_);
    }
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;

    void wake()
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(event_, &one, sizeof one);
    }

private:
    void run()
    {
        int rows = 0;
        while (!stop_.load()) {
            pollfd event{event_, POLLIN, 0};
            if (::poll(&event, 1, kWaitMs) <= 0)
                continue;
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(event_, &count, sizeof count);
            if (stop_.load())
                break;
            const QString row = QString::number(0.150 + (++rows % 50) * 0.001, 'f', 3);
            QMetaObject::invokeMethod(
                &window_, [this, row] { window_.insertItem(0, row); }, Qt::QueuedConnection);
        }
    }

    QListWidget& window_;
    const int event_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace

int main(int argc, char** argv)
{
    const bench::Options options(argc, argv);
    const bool list = options.flag("list");
    QApplication application(argc, argv);
    QWidget frame;
    frame.resize(kWindowSize);
    QListWidget window(&frame);
    window.setGeometry(kListPlace);
    frame.show();
    Waiter waiter(window);
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(std::chrono::milliseconds(400));
    if (list)
        QObject::connect(&tick, &QTimer::timeout, &window, [&] { waiter.wake(); });
    tick.start();
    const bench::LoadMeter::Load load = bench::LoadMeter::measure(
        std::chrono::milliseconds(options.number("settle-ms", 2000)),
        std::chrono::seconds(options.number("seconds", 30)), [&] { return window.count(); });
    std::printf("%s\n", bench::LoadMeter::line(load).c_str());
    return 0;
}
