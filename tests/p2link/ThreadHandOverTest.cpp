// Polling switched on and off thousands of times while frames stream through the loopback:
// the two readers hand the port over without losing, repeating or reordering a byte. Run it
// under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <thread>

#include "common/LinkEvents.h"
#include "common/LoopbackLink.h"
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
    constexpr std::size_t kFrames = 3000;
    constexpr std::size_t kInFlight = 24; // keeps the pseudo-terminal's buffers from filling

    LoopbackLink link;
    p2serial& port = link.port();
    LinkEvents& events = link.events();

    std::size_t sent = 0;
    auto inFlight = [&] { return sent - events.frames().size(); };
    for (int turn = 0; sent < kFrames; ++turn) {
        if (inFlight() < kInFlight)
            port.Write(numbered(static_cast<int>(sent++)));
        port.serialthread1()->setp2thread(turn % 2 == 0);
        QCoreApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor([&] { return inFlight() < kInFlight; }, 5000))
            << "stranded after " << events.frames().size() << " frames; polling "
            << port.serialthread1()->p2thread << ", bytes waiting "
            << processprobe::bytesWaiting(link.loop().slaveFd());
    }
    port.serialthread1()->setp2thread(false);
    ASSERT_TRUE(events.waitForFrames(kFrames, 10s));

    const std::vector<std::string> frames = events.frames();
    ASSERT_EQ(frames.size(), kFrames);
    for (std::size_t i = 0; i < kFrames; ++i)
        ASSERT_EQ(hexOf(frames[i]), hexOf(numbered(static_cast<int>(i)))) << "frame " << i;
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
