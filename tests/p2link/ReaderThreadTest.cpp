// The reader thread: idle and polling, waking on a flag change, and a port that disappears.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <thread>

#include "common/FakeDialogs.h"
#include "common/LinkEvents.h"
#include "common/LinkHost.h"
#include "common/LoopbackLink.h"
#include "common/ProcessProbe.h"
#include "common/PtyLoopback.h"
#include "p2link/serialthread.h"

namespace {

using namespace std::chrono_literals;

const std::string kProbe = bytesOf("00 01 01");

bool allOnAnotherThread(const std::vector<std::thread::id>& ids)
{
    for (const std::thread::id id : ids) {
        if (id == std::this_thread::get_id() || id != ids.front())
            return false;
    }
    return !ids.empty();
}

// Runs the event loop until it has nothing left to do (or the limit passes): a port whose
// data-available event fired in a loop would keep it busy.
void settleEvents()
{
    constexpr int kLimitMs = 200;
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents(QEventLoop::AllEvents, kLimitMs);
}

TEST(ReaderThread, IdleLeavesBytesWaitingAndPollingTakesThemAtOnceAsOneBlock)
{
    LoopbackLink link;
    p2serial& port = link.port();
    LinkEvents& events = link.events();

    // No events are processed here, so only the reader thread could take these bytes.
    const std::string replies = bytesOf("00 01 01 00 01 01 21 10 05 36");
    link.loop().inject(replies);
    ASSERT_TRUE(processprobe::waitForBytesWaiting(link.loop().slaveFd(), 10, 2s));
    EXPECT_EQ(events.rxmsecCount(), 0);

    // Set during the thread's idle sleep: answered well before that sleep would end.
    port.serialthread1()->setp2thread(true);
    ASSERT_TRUE(events.waitForFrames(3, 500ms));
    EXPECT_EQ(events.log(), (std::vector<std::string>{"rxmsec", "frame 00 01 01",
                                                      "frame 00 01 01", "frame 21 10 05 36"}));
    EXPECT_TRUE(allOnAnotherThread(events.rxmsecThreads()));

    // A polling turn that finds nothing hands nothing on: the wake-up below makes one.
    port.serialthread1()->setp2thread(true);
    port.Write(kProbe);
    ASSERT_TRUE(events.waitForFrames(4, 2s));
    EXPECT_EQ(events.rxmsecCount(), 2);
    EXPECT_TRUE(allOnAnotherThread(events.frameThreads()));
}

TEST(ReaderThread, PollingStopsAtOnceAndTheDataAvailablePathTakesOver)
{
    LoopbackLink link;
    p2serial& port = link.port();
    LinkEvents& events = link.events();
    port.serialthread1()->setp2thread(true);
    port.Write(kProbe);
    ASSERT_TRUE(events.waitForFrames(1, 2s));

    port.serialthread1()->setp2thread(false);
    port.Write(kProbe);
    ASSERT_TRUE(events.waitForFrames(2, 2s));
    EXPECT_EQ(events.frameThreads().back(), std::this_thread::get_id());
}

// Bytes that the data-available path left to a thread that never came to read them go to the
// data-available path once a new, idle thread replaces it.
TEST(ReaderThread, ANewIdleThreadTakesBackWhatTheOldOneLeft)
{
    LoopbackLink link;
    p2serial& port = link.port();
    LinkEvents& events = link.events();
    port.Write(kProbe);
    ASSERT_TRUE(events.waitForFrames(1, 2s)); // the thread is in its idle sleep by now

    port.serialthread1()->p2thread = true; // set without waking the thread
    link.loop().inject(kProbe);
    ASSERT_TRUE(processprobe::waitForBytesWaiting(link.loop().slaveFd(), 3, 2s));
    QCoreApplication::processEvents(); // the data-available path stands aside
    EXPECT_EQ(events.frames().size(), 1u);

    port.init();
    ASSERT_TRUE(events.waitForFrames(2, 2s));
    EXPECT_EQ(events.frameThreads().back(), std::this_thread::get_id());
}

TEST(ReaderThread, PortThatDisappearsGoesQuietAndAnotherPortOpens)
{
    for (const bool polling : {true, false}) {
        SCOPED_TRACE(polling ? "polling" : "idle");
        FakeDialogs dialogs;
        PtyLoopback gone{"Gone"};
        PtyLoopback spare{"Spare"};
        PtyLoopback::install({&gone, &spare});
        LinkHost host;
        p2serial& port = host.serial();
        LinkEvents& events = host.events();
        port.portopen(0);
        port.serialthread1()->setp2thread(polling);
        port.Write(kProbe);
        ASSERT_TRUE(events.waitForFrames(1, 2s));

        gone.disconnect();
        port.Write(kProbe);
        settleEvents();
        EXPECT_EQ(events.rxmsecCount(), 1); // nothing read, nothing raised
        EXPECT_TRUE(port.serialthread1()->running());
        EXPECT_TRUE(dialogs.messages.empty());

        port.portopen(1);
        ASSERT_TRUE(port.isOpen());
        port.serialthread1()->setp2thread(polling);
        port.Write(kProbe);
        ASSERT_TRUE(events.waitForFrames(2, 2s));
        EXPECT_EQ(events.rxmsecCount(), 2);
    }
}

TEST(ReaderThread, PollingWithNoPortOpenHandsNothingOn)
{
    LinkHost host;
    p2serial& port = host.serial();
    LinkEvents& events = host.events();
    port.portopen(-1);
    ASSERT_FALSE(port.isOpen());

    // Every wake-up ends the turn's wait for the port and starts a new turn, so each one raised
    // after a turn was seen makes one more.
    constexpr int kTurns = 3;
    for (int turn = 1; turn <= kTurns; ++turn) {
        port.serialthread1()->setp2thread(true);
        ASSERT_TRUE(host.waitForReaderAsks(turn, 2s)) << "polling turn " << turn << " never came";
    }
    settleEvents();
    port.portclose(); // joins the thread: every turn it took is over
    EXPECT_TRUE(events.log().empty());
}

} // namespace
