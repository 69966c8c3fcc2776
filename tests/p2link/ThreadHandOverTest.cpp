// Polling switched on and off thousands of times while frames stream through the loopback:
// the two readers hand the port over without losing, repeating or reordering a byte. Run it
// under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <thread>

#include "common/FakeDialogs.h"
#include "common/LinkEvents.h"
#include "common/LinkHost.h"
#include "common/PtyLoopback.h"
#include "common/ProcessProbe.h"
#include "p2link/serialthread.h"

namespace {

using namespace std::chrono_literals;

// A frame with data count 2 that carries its sequence number.
std::string numbered(int seq)
{
    const auto hi = static_cast<char>(seq >> 8);
    const auto lo = static_cast<char>(seq & 0xFF);
    const auto sum = static_cast<char>(0x02 + 0x20 + (seq >> 8) + (seq & 0xFF));
    return {'\x02', '\x20', hi, lo, sum};
}

TEST(ReaderHandOver, EveryFrameArrivesOnceAndInOrderWhilePollingToggles)
{
    constexpr int kFrames = 3000;
    constexpr std::size_t kInFlight = 24; // keeps the pseudo-terminal's buffers from filling

    FakeDialogs dialogs;
    PtyLoopback loop;
    loop.install();
    LinkHost host;
    p2serial& port = host.serial();
    LinkEvents events(port);
    port.portopen(0);

    int sent = 0;
    for (int turn = 0; sent < kFrames; ++turn) {
        if (sent - events.frames().size() < kInFlight)
            port.Write(numbered(sent++));
        port.serialthread1()->setp2thread(turn % 2 == 0);
        QCoreApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sent - events.frames().size() < kInFlight; }, 5000))
            << "stuck after " << events.frames().size() << " frames, p2thread "
            << port.serialthread1()->p2thread << " waiting " << ::processprobe::bytesWaiting(loop.slaveFd())
            << " unread " << int(static_cast<std::uint8_t>(port.inp - port.outp)) << " last " << events.log().back();
    }
    port.serialthread1()->setp2thread(false);
    ASSERT_TRUE(events.waitForFrames(kFrames, 10s));

    const std::vector<std::string> frames = events.frames();
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i)
        ASSERT_EQ(hexOf(frames[static_cast<std::size_t>(i)]), hexOf(numbered(i))) << "frame " << i;
    for (const std::string& line : events.log())
        EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;

    // Both readers took part.
    std::size_t onUi = 0;
    for (const std::thread::id id : events.frameThreads())
        onUi += id == std::this_thread::get_id() ? 1 : 0;
    EXPECT_GT(onUi, 0u);
    EXPECT_LT(onUi, frames.size());
}

} // namespace
