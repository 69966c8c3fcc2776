// The serial port object on a pseudo-terminal loopback: opening, closing, line settings, the
// reader thread it keeps, and the data-available path.
#include <gtest/gtest.h>

#include <QTest>

#include <termios.h>

#include <thread>
#include <utility>

#include "common/FakeDialogs.h"
#include "common/LinkEvents.h"
#include "common/LinkHost.h"
#include "common/ProcessProbe.h"
#include "common/PtyLoopback.h"
#include "p2link/serialthread.h"
#include "support/config.h"

namespace {

using namespace std::chrono_literals;

// Three bytes whose last is the sum of the first two modulo 256 (0 + 1 = 1), so the assembler
// takes them as one whole frame.
const std::string kProbe = bytesOf("00 01 01");
const char* const kOpenError = "Error opening Controller serial port";

class PortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        config::initconfig(QStringLiteral("tarvex"));
        // Each test starts with this value stored, so a later check can tell whether portopen
        // wrote the port's name over it.
        rememberSentinel();
    }

    // A value that only a successful open replaces.
    static void rememberSentinel()
    {
        config::putconfig(QStringLiteral("controlport"), QStringLiteral("sentinel"));
    }
    static QString controlport() { return config::getstring(QStringLiteral("controlport")); }

    // Idle means the reader thread runs with its polling flag off, which leaves reading to the
    // data-available path.
    bool threadIsIdle()
    {
        return port.serialthread1()->running() && !port.serialthread1()->p2thread;
    }

    FakeDialogs dialogs;
    PtyLoopback loop{"Loopback"};
    LinkHost host;
    // These references are bound from host, so host must stay declared above them; members are
    // destroyed in reverse order, so host goes before loop and dialogs.
    p2serial& port = host.serial();
    LinkEvents& events = host.events();
};

TEST_F(PortTest, NegativeNumberOpensNoPortWithoutAMessage)
{
    port.portopen(-1);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.portname, "None");
    EXPECT_EQ(events.names(), std::vector<QString>{"None"});
    // A negative number stores nothing in the configuration.
    EXPECT_EQ(controlport(), "sentinel");
    EXPECT_TRUE(threadIsIdle());
}

TEST_F(PortTest, OpenAppliesTheP2LineSettingsAndRemembersThePort)
{
    loop.install();
    port.portopen(0);
    EXPECT_TRUE(port.isOpen());
    EXPECT_TRUE(port.serialopen);
    EXPECT_EQ(port.portname, "Loopback");
    EXPECT_EQ(events.names(), std::vector<QString>{"Loopback"});
    EXPECT_EQ(controlport(), "Loopback");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(threadIsIdle());

    // The four stored settings are compared as one array, so a mismatch shows all four at once;
    // the termios checks below read what the device itself was given.
    EXPECT_EQ((std::array{port.Baud(), port.Bits(), port.Parity(), port.Stop()}),
              (std::array{12, 3, 1, 2}));
    termios t{};
    ASSERT_EQ(::tcgetattr(loop.slaveFd(), &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), B38400);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_NE(t.c_cflag & CSTOPB, 0u);
    EXPECT_NE(t.c_cflag & PARODD, 0u); // a pseudo-terminal drops PARENB but keeps PARODD

    port.Write(kProbe);
    // The written frame comes back through the loopback and must be cut as exactly one frame
    // within two seconds.
    ASSERT_TRUE(events.waitForFrames(1, 2s));
    EXPECT_EQ(events.frames(), std::vector<std::string>{kProbe});
}

TEST_F(PortTest, FailedOpenIsReportedAndALaterOpenWorks)
{
    // The path does not exist, so opening this entry must fail.
    const platform::SerialPortInfo ghost{"Ghost", "/nonexistent/p2latency-pty"};
    struct Row {
        const char* name;
        std::vector<platform::SerialPortInfo> ports;
        int bad;
        int good;
    };
    // In the first row, index 0 is the missing device and 1 the loopback; in the second, 3 lies
    // past a one-entry list.
    const std::vector<Row> rows{
        {"device missing", {ghost, loop.port()}, 0, 1},
        {"number past the list", {loop.port()}, 3, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform::SystemPorts::install(row.ports);
        // Both are reset for each row, so a row never sees the name stored or the message shown by
        // the row before it.
        rememberSentinel();
        dialogs.messages.clear();
        std::size_t namesWhenShown = 0;
        // Records how many names had been announced at the moment the box was shown.
        dialogs.onMsgBox = [&](const std::string&) { namesWhenShown = events.names().size(); };
        const std::size_t namesBefore = events.names().size();

        port.portopen(row.bad);
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{kOpenError});
        EXPECT_EQ(namesWhenShown, namesBefore); // newname comes after the box is dismissed
        EXPECT_FALSE(port.isOpen());
        EXPECT_FALSE(port.serialopen);
        EXPECT_EQ(port.portname, "None");
        EXPECT_EQ(events.names().back(), "None");
        EXPECT_EQ(controlport(), "sentinel");
        EXPECT_TRUE(threadIsIdle());

        port.portopen(row.good);
        EXPECT_TRUE(port.isOpen());
        EXPECT_EQ(port.portname, "Loopback");
        EXPECT_EQ(controlport(), "Loopback");
        // The successful open adds no message to the one from the failed open.
        EXPECT_EQ(dialogs.messages.size(), 1u);
    }
}

TEST_F(PortTest, EachOpenLeavesExactlyOneReaderThreadAndPortcloseEndsIt)
{
    loop.install();
    // Baseline count, so each later check allows for threads the process already has.
    const int before = processprobe::threadCount();
    auto threadsAre = [](int n) {
        // Starting and stopping a thread is asynchronous, so the count is polled for up to two
        // seconds.
        return QTest::qWaitFor([n] { return processprobe::threadCount() == n; }, 2000);
    };

    port.portopen(0);
    EXPECT_TRUE(threadsAre(before + 1));
    // Polling is turned on before the reopen to show that portopen turns it off again.
    port.serialthread1()->setp2thread(true);
    port.portopen(0);
    EXPECT_TRUE(threadsAre(before + 1));
    serialthread* last = port.serialthread1();
    EXPECT_TRUE(threadIsIdle()); // polling stays off until Run is pressed again

    port.portclose();
    EXPECT_TRUE(threadsAre(before));
    // portclose stops the reader but keeps the same thread object.
    EXPECT_EQ(port.serialthread1(), last);
    EXPECT_FALSE(last->running());
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.serialopen);
    EXPECT_EQ(port.portname, "Loopback");
    // One name for each of the two portopen calls; portclose announces none and leaves portname
    // unchanged.
    EXPECT_EQ(events.names().size(), 2u);
}

TEST_F(PortTest, InitKeepsAnOpenPortOpenAndReappliesTheSettings)
{
    loop.install();
    port.portopen(0);
    port.serialthread1()->setp2thread(true);
    // Both settings move away from the values above, so init has something to put back.
    port.setBaud(13);
    port.setParity(0);

    port.init();
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.Baud(), 12);
    EXPECT_EQ(port.Parity(), 1);
    termios t{};
    ASSERT_EQ(::tcgetattr(loop.slaveFd(), &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), B38400);
    EXPECT_TRUE(threadIsIdle());

    port.Write(kProbe);
    ASSERT_TRUE(events.waitForFrames(1, 2s));
    // The frame was cut on the test thread, so init left polling off.
    EXPECT_EQ(events.frameThreads(), std::vector{std::this_thread::get_id()});
}

// While the reader thread polls, the data-available path stands aside; otherwise it reads.
TEST_F(PortTest, PollingFlagChoosesTheReader)
{
    loop.install();
    for (const bool polling : {false, true}) {
        SCOPED_TRACE(polling ? "polling" : "idle");
        port.portopen(0);
        port.serialthread1()->setp2thread(polling);
        // A fresh recorder for each pass, so frameThreads holds only this pass's frames.
        LinkEvents turn(port);
        for (std::size_t k = 1; k <= 3; ++k) {
            port.Write(kProbe);
            ASSERT_TRUE(turn.waitForFrames(k, 2s));
        }
        // A frame is cut on the test thread exactly when polling is off.
        for (const std::thread::id id : turn.frameThreads())
            EXPECT_EQ(id == std::this_thread::get_id(), !polling);
    }
}

TEST_F(PortTest, DataAvailableHandsOnEmptyReadsAndStandsAsideDuringAPass)
{
    loop.install();
    port.portopen(0);

    port.Event_DataAvailable(); // nothing waiting: the empty read still reaches the assembler
    EXPECT_EQ(events.log(), std::vector<std::string>{"rxmsec"});

    loop.inject(kProbe);
    ASSERT_TRUE(processprobe::waitForBytesWaiting(loop.slaveFd(), 3, 2s));
    // With the flag set, the call must read nothing, so all three injected bytes stay waiting.
    port.p2flag = true; // as if an earlier pass were still running
    port.Event_DataAvailable();
    EXPECT_EQ(events.log().size(), 1u);
    EXPECT_EQ(processprobe::bytesWaiting(loop.slaveFd()), 3);

    port.p2flag = false;
    port.Event_DataAvailable();
    // The first entry is from the empty read; this read adds its own rxmsec, then the frame.
    EXPECT_EQ(events.log(), (std::vector<std::string>{"rxmsec", "rxmsec", "frame 00 01 01"}));
}

// The data-available path is the only reader while the thread is idle, so what arrives while
// one of its passes runs is announced again and read by the next pass.
TEST_F(PortTest, BytesArrivingDuringADataAvailablePassAreReadNext)
{
    loop.install();
    port.portopen(0);
    bool injected = false;
    const QMetaObject::Connection during =
        QObject::connect(&port, &p2serial::parseinput, [&](rxframe&) {
            // std::exchange returns the old value, so only the first parsed frame injects another;
            // the second frame's parse injects nothing, which ends the chain.
            if (std::exchange(injected, true))
                return;
            loop.inject(kProbe);
            // Waiting here means the bytes arrive while the pass is still under way.
            ASSERT_TRUE(processprobe::waitForBytesWaiting(loop.slaveFd(), 3, 2s));
        });
    port.Write(kProbe);
    EXPECT_TRUE(events.waitForFrames(2, 2s));
    QObject::disconnect(during);
    EXPECT_EQ(events.frameThreads(), std::vector(2, std::this_thread::get_id()));
}

TEST_F(PortTest, IncompleteFrameSurvivesAReopen)
{
    PtyLoopback other{"Other"};
    // Installing both makes index 0 the loop and index 1 the other loopback.
    PtyLoopback::install({&loop, &other});
    port.portopen(0);
    // Two bytes of a three-byte frame; one rxmsec shows they were read but not completed.
    loop.inject(bytesOf("00 01"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.rxmsecCount() == 1; }, 2000));

    port.portopen(1);
    // The last byte on the new port completes the frame, so the assembler kept its partial bytes
    // across portopen.
    other.inject(bytesOf("01"));
    ASSERT_TRUE(events.waitForFrames(1, 2s));
    EXPECT_EQ(events.frames(), std::vector<std::string>{kProbe});
}

} // namespace
