// DataAvailable on the UI thread: raised for waiting bytes, never in a loop while another
// thread owns the reading, never leaving bytes stranded, and quiet once the port is gone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "common/PtyLoopback.h"
#include "platform/Serial.h"
#include "platform/UiQueue.h"
#include "platform/Wakeup.h"

using namespace std::chrono_literals;

namespace {

// Long enough for a notifier that fires in a loop to fire many times.
constexpr int kQuietWindowMs = 300;
constexpr int kDeadlineMs = 5000;

class ProbeSerial : public platform::Serial {
public:
    int calls = 0;
    bool allOnUiThread = true;
    bool reads = true;
    std::string got;
    std::function<void()> extra;

protected:
    void Event_DataAvailable() override
    {
        ++calls;
        allOnUiThread = allOnUiThread && platform::UiQueue::onUiThread();
        if (reads)
            got += ReadAll();
        if (extra)
            extra();
    }
};

class SerialDataAvailable : public ::testing::Test {
protected:
    void SetUp() override
    {
        serial.setSerialPort(loop.port());
        ASSERT_TRUE(serial.Open());
    }

    // True when the handler ran more than `calls` times within the window.
    bool firesBeyond(int calls)
    {
        return QTest::qWaitFor([&] { return serial.calls > calls; }, kQuietWindowMs);
    }

    PtyLoopback loop;
    ProbeSerial serial;
};

} // namespace

TEST_F(SerialDataAvailable, RaisedOnTheUiThreadForArrivingBytes)
{
    loop.inject("abc");
    ASSERT_TRUE(QTest::qWaitFor([&] { return serial.got == "abc"; }, kDeadlineMs));
    loop.inject("def");
    ASSERT_TRUE(QTest::qWaitFor([&] { return serial.got == "abcdef"; }, kDeadlineMs));
    EXPECT_TRUE(serial.allOnUiThread);
    EXPECT_GE(serial.calls, 2);
}

TEST_F(SerialDataAvailable, BytesWaitingAtOpenRaiseIt)
{
    serial.Close();
    loop.inject("early");
    ASSERT_TRUE(serial.Open());
    EXPECT_TRUE(QTest::qWaitFor([&] { return serial.got == "early"; }, kDeadlineMs));
}

TEST_F(SerialDataAvailable, NotRaisedAgainWhileTheHandlerLeavesBytesUntilRearmedOrRead)
{
    serial.reads = false;
    loop.inject("abc");
    ASSERT_TRUE(QTest::qWaitFor([&] { return serial.calls >= 1; }, kDeadlineMs));
    EXPECT_FALSE(firesBeyond(1));

    // Rearmed: raised once more for the bytes that still wait, then quiet again.
    serial.rearmDataAvailable();
    ASSERT_TRUE(QTest::qWaitFor([&] { return serial.calls >= 2; }, kDeadlineMs));
    EXPECT_FALSE(firesBeyond(2));

    // Another thread reads them: that read rearms it, so the next bytes raise it at once.
    std::string taken;
    std::thread([&] { taken = serial.ReadAll(); }).join();
    EXPECT_EQ(taken, "abc");
    serial.reads = true;
    loop.inject("d");
    ASSERT_TRUE(QTest::qWaitFor([&] { return serial.got == "d"; }, kDeadlineMs));
    EXPECT_EQ(serial.calls, 3);
}

// A reader thread owns the reading while the handler stands aside, as the polling reader
// does; when it stops, the bytes that arrive afterwards go through the handler.
TEST_F(SerialDataAvailable, ReaderThreadOwnsTheBytesWhileItPolls)
{
    serial.reads = false;
    std::atomic<bool> polling{true};
    platform::Wakeup stop;
    std::string taken;
    std::thread reader([&] {
        while (polling.load()) {
            if (serial.waitReadable(stop.fd(), 1000ms))
                taken += serial.ReadAll();
        }
    });
    std::string sent;
    for (int block = 0; block < 20; ++block) {
        const std::string bytes(3, static_cast<char>('a' + block));
        sent += bytes;
        loop.inject(bytes);
        QCoreApplication::processEvents(); // the UI thread sees some of the blocks
    }
    polling.store(false);
    stop.raise();
    reader.join();
    taken += serial.ReadAll();
    EXPECT_EQ(taken, sent);
    EXPECT_LE(serial.calls, 2 * 20 + 1);

    serial.rearmDataAvailable();
    serial.reads = true;
    loop.inject("late");
    EXPECT_TRUE(QTest::qWaitFor([&] { return serial.got == "late"; }, kDeadlineMs));
}

TEST_F(SerialDataAvailable, HandlerMayCloseThePort)
{
    serial.extra = [&] { serial.Close(); };
    loop.inject("abc");
    ASSERT_TRUE(QTest::qWaitFor([&] { return serial.calls >= 1; }, kDeadlineMs));
    EXPECT_FALSE(serial.isOpen());
    loop.inject("more");
    EXPECT_FALSE(firesBeyond(1));
}

TEST_F(SerialDataAvailable, APortThatDisappearsGoesQuiet)
{
    loop.inject("abc");
    ASSERT_TRUE(QTest::qWaitFor([&] { return serial.got == "abc"; }, kDeadlineMs));
    const int before = serial.calls;
    loop.disconnect();
    EXPECT_FALSE(firesBeyond(before + 1));
    EXPECT_EQ(serial.ReadAll(), "");
    serial.Write("ignored");

    // A waiter on the dead port sleeps until woken instead of returning at once for the
    // hang-up.
    platform::Wakeup wake;
    auto waiting = std::async(std::launch::async, [&] { return serial.waitReadable(wake.fd(), 60s); });
    EXPECT_EQ(waiting.wait_for(100ms), std::future_status::timeout);
    wake.raise();
    ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
    EXPECT_FALSE(waiting.get());
    EXPECT_FALSE(serial.waitReadable(-1, 10ms));

    serial.Close();
    EXPECT_FALSE(serial.isOpen());
    PtyLoopback replacement("Replacement");
    serial.setSerialPort(replacement.port());
    ASSERT_TRUE(serial.Open());
    replacement.inject("xyz");
    EXPECT_TRUE(QTest::qWaitFor([&] { return serial.got == "abcxyz"; }, kDeadlineMs));
}

TEST_F(SerialDataAvailable, AReaderThreadSeesTheHangUpAndGoesQuietToo)
{
    serial.reads = false;
    platform::Wakeup stop;
    std::atomic<int> turns{0};
    std::promise<void> firstTurn;
    std::thread reader([&] {
        while (!stop.wait(0ms)) {
            if (serial.waitReadable(stop.fd(), 60s))
                serial.ReadAll();
            if (++turns == 1)
                firstTurn.set_value();
        }
    });
    loop.disconnect();
    // No events are processed meanwhile, so the reader's own wait meets the hang-up; after
    // that it sleeps on its wake event instead of returning again and again.
    const bool sawHangUp = firstTurn.get_future().wait_for(10s) == std::future_status::ready;
    const bool spun = QTest::qWaitFor([&] { return turns.load() > 3; }, kQuietWindowMs);
    stop.raise();
    reader.join();
    EXPECT_TRUE(sawHangUp);
    EXPECT_FALSE(spun);
    EXPECT_FALSE(firesBeyond(serial.calls + 1));
}
