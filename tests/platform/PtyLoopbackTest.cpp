// The loopback fixture itself: the benchmarks rely on its timed echo and its shutdown.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "common/PtyLoopback.h"
#include "common/ReadBack.h"
#include "platform/Serial.h"
#include "platform/SystemPorts.h"

using namespace std::chrono_literals;

TEST(PtyLoopback, TimedEchoGivesBackEveryBlockWhole)
{
    PtyLoopback loop;
    // With line timing on and a 200 microsecond delay the echo is held back; each 3-byte block
    // must still come back whole, five times in a row.
    loop.setLineTime(true);
    loop.setDelay(200us);
    platform::Serial serial;
    serial.setSerialPort(loop.port());
    ASSERT_TRUE(serial.Open());
    const std::string probe("\x00\x01\x01", 3);
    for (int block = 0; block < 5; ++block) {
        serial.Write(probe);
        EXPECT_EQ(readBack(serial, probe.size()), probe) << "block " << block;
    }
}

TEST(PtyLoopback, ALongHoldDoesNotKeepItFromStopping)
{
    auto loop = std::make_unique<PtyLoopback>();
    // The ten-minute hold means that the written bytes are still waiting when the loopback is
    // destroyed.
    loop->setDelay(std::chrono::minutes(10));
    platform::Serial serial;
    serial.setSerialPort(loop->port());
    ASSERT_TRUE(serial.Open());
    serial.Write("held");
    // Destroying the loopback on another thread lets the test bound its shutdown at ten seconds
    // instead of blocking without a limit.
    auto stopped = std::async(std::launch::async, [&] { loop.reset(); });
    EXPECT_EQ(stopped.wait_for(10s), std::future_status::ready);
}

TEST(PtyLoopback, CapturesWhatTheProgramWritesAndInjectsWhatTheDeviceSends)
{
    PtyLoopback loop;
    loop.setCapture(true);
    platform::Serial serial;
    serial.setSerialPort(loop.port());
    ASSERT_TRUE(serial.Open());

    serial.Write("ab");
    // The waiter starts after two of the five bytes have been written, so it has to see the later
    // write complete the count.
    auto waited = std::async(std::launch::async, [&] { return loop.waitForCaptured(5, 5s); });
    serial.Write("cde");
    EXPECT_TRUE(waited.get());
    EXPECT_TRUE(loop.waitForCaptured(5, 5s)); // on the UI thread too
    EXPECT_EQ(loop.captured(), "abcde");
    // In capture mode the written bytes are kept and not echoed, so the port has nothing to read.
    EXPECT_EQ(serial.ReadAll(), ""); // nothing echoed

    loop.clearCaptured();
    EXPECT_EQ(loop.captured(), "");
    loop.inject("reply");
    EXPECT_EQ(readBack(serial, 5), "reply");
}

TEST(PtyLoopback, SeveralLoopbacksAreListedInTheOrderGiven)
{
    PtyLoopback a("Adaptor A");
    PtyLoopback b("Adaptor B");
    // The port list follows the order given, b first; a later install of one loopback replaces the
    // list, which leaves a count of one.
    PtyLoopback::install({&b, &a});
    ASSERT_EQ(platform::SystemPorts::SerialPortCount(), 2);
    EXPECT_EQ(platform::SystemPorts::SerialPort(0)->Name, "Adaptor B");
    EXPECT_EQ(platform::SystemPorts::SerialPort(1)->location, a.slavePath());
    a.install();
    ASSERT_EQ(platform::SystemPorts::SerialPortCount(), 1);
    EXPECT_EQ(platform::SystemPorts::SerialPort(0)->Name, "Adaptor A");
}
