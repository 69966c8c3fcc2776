// The start-up font reading: the UI thread measures and draws text while the worker reads the
// font database, as start-up does (ThreadSanitizer watches that overlap), and the worker's
// reading is over when finish returns, however long it takes, so nothing after the start-up runs
// beside it.
#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <future>

#include "common/ProcessProbe.h"
#include "platform/StartupFonts.h"

using namespace std::chrono_literals;

// The worker has begun its reading before the UI thread measures and draws.
TEST(StartupFonts, TextIsMeasuredAndDrawnWhileTheDatabaseIsRead)
{
    std::promise<void> begun;
    platform::StartupFonts fonts([&begun] {
        begun.set_value();
        platform::StartupFonts::readDatabase();
    });
    begun.get_future().wait();

    const QFont font(QStringLiteral("Sans"), 12);
    const int width = QFontMetrics(font).horizontalAdvance(QStringLiteral("Maximum"));
    QImage image(200, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(5, 30, QStringLiteral("Maximum"));
    }
    fonts.finish();

    EXPECT_GT(width, 0);
    bool inked = false;
    for (int y = 0; y < image.height() && !inked; ++y) {
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = image.pixelColor(x, y) != QColor(Qt::white);
    }
    EXPECT_TRUE(inked);
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}

// The reading is held until the UI thread has been seen waiting in finish (asleep), so a finish
// that does not wait for it returns while it still runs.
TEST(StartupFonts, FinishReturnsOnlyOnceTheReadingHasEnded)
{
    std::promise<void> entered;
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::atomic<int> readings{0};
    std::atomic<bool> ended{false};
    platform::StartupFonts fonts([&entered, opened, &readings, &ended] {
        ++readings;
        entered.set_value();
        opened.wait();
        platform::StartupFonts::readDatabase();
        ended.store(true);
    });
    entered.get_future().wait();

    const int uiThread = processprobe::threadId();
    auto opener = std::async(std::launch::async, [&gate, uiThread] {
        const bool waiting =
            processprobe::waitUntil([&] { return processprobe::threadSleeps(uiThread); }, 5s);
        gate.set_value();
        return waiting;
    });
    fonts.finish();
    const bool endedAtFinish = ended.load();
    const bool finishWaited = opener.get();

    EXPECT_TRUE(endedAtFinish);
    EXPECT_TRUE(finishWaited);
    // Once is enough: a second finish, and the end of the object, neither wait nor read again.
    fonts.finish();
    EXPECT_EQ(readings.load(), 1);
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}
