// Preloaded into a Qt program (LD_PRELOAD) to see, from outside the program, when each window
// first reaches the screen: the first QBackingStore::flush of a window writes
// "first-frame <ns> <title>" (the monotonic clock, in nanoseconds) to standard error, then the
// flush goes on to Qt's own. The program itself is not changed.
#include <QBackingStore>
#include <QSet>
#include <QWindow>

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

using Flush = void (*)(QBackingStore*, const QRegion&, QWindow*, const QPoint&);

Flush realFlush()
{
    static const Flush real = [] {
        void* symbol = ::dlsym(RTLD_NEXT, "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint");
        Flush f = nullptr;
        std::memcpy(&f, &symbol, sizeof f);
        return f;
    }();
    return real;
}

void report(QWindow* window)
{
    static QSet<QWindow*> seen;
    if (!window || seen.contains(window))
        return;
    seen.insert(window);
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char line[512];
    const int n = std::snprintf(line, sizeof line, "first-frame %lld %s\n",
                                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                                window->title().toUtf8().constData());
    if (n > 0)
        [[maybe_unused]] const ssize_t w = ::write(2, line, static_cast<std::size_t>(n));
}

} // namespace

void QBackingStore::flush(const QRegion& region, QWindow* window, const QPoint& offset)
{
    report(window ? window : this->window());
    if (const Flush real = realFlush())
        real(this, region, window, offset);
}
