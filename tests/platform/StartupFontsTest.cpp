// The start-up font reading: the worker's reading is over when finish returns, however long it
// takes, so nothing after the start-up runs beside it.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <future>

#include "common/ProcessProbe.h"
#include "platform/StartupFonts.h"

using namespace std::chrono_literals;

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
