// The latency measurement of the main window, through the real window: the latency step's
// arithmetic, the timer tick with its warm-up, and the Send, Run, Clear, Refresh and Close
// buttons. The window's timer is stopped, so that only the ticks a test makes happen.
#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Main.h"
#include "app/vxkey.h"
#include "common/AccessibleChildren.h"
#include "common/AnnouncedEvents.h"
#include "common/FakeDialogs.h"
#include "common/OutputStall.h"
#include "common/ProcessProbe.h"
#include "common/PtyLoopback.h"
#include "common/QtPrinters.h"
#include "p2link/p2serial.h"
#include "p2link/portselect.h"
#include "p2link/serialthread.h"
#include "platform/Listbox.h"
#include "platform/Microseconds.h"
#include "platform/Str.h"

namespace {

using namespace std::chrono_literals;

const std::string kProbe{'\x00', '\x01', '\x01'};
// A byte written behind everything else: once it has arrived, so has all that went before.
const std::string kMarker{'\x7e'};

class Latency : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = &Main::main();
        window->Timer1()->stop();
    }

    // The reader thread stops before anything the window uses goes.
    void TearDown() override { Main::release(); }

    // The measurement, read and written under the window's lock, as the latency step does.
    double maximum()
    {
        const std::lock_guard lock(window->measureMutex);
        return window->m;
    }
    std::int32_t warmup()
    {
        const std::lock_guard lock(window->measureMutex);
        return window->mdelay;
    }
    double sendStamp()
    {
        const std::lock_guard lock(window->measureMutex);
        return window->microsec;
    }
    // As a probe sent by Send stamps it: the stamp before becomes the previous probe's.
    void setSendStamp(double us)
    {
        const std::lock_guard lock(window->measureMutex);
        window->previousMicrosec = window->microsec;
        window->microsec = us;
        window->latestZeroed = false;
    }
    // A block taken `us` microseconds after the last probe's stamp.
    void replyAfter(double us) { window->p2serial1_rxmsec(sendStamp() + us); }

    // The latency list, top row first.
    QStringList rows() const
    {
        QStringList texts;
        for (int r = 0; r < window->lb1()->ListCount(); ++r)
            texts << window->lb1()->List(r);
        return texts;
    }

    void pressRun() { QTest::mouseClick(window->krun(), Qt::LeftButton); }

    Main* window = nullptr;
};

// The window with a port open on a loopback, which echoes or (capture) keeps what the program
// writes.
class LatencyOnPort : public Latency {
protected:
    explicit LatencyOnPort(bool capture) { loop.setCapture(capture); }

    void SetUp() override
    {
        loop.install();
        Latency::SetUp();
        window->p2serial1()->portopen(0);
        ASSERT_TRUE(window->p2serial1()->isOpen());
    }

    FakeDialogs dialogs;
    PtyLoopback loop;
};

class LatencyOnCapture : public LatencyOnPort {
protected:
    LatencyOnCapture() : LatencyOnPort(true) {}

    // Everything written so far, once it has all arrived.
    std::string written()
    {
        window->p2serial1()->Write(kMarker);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return loop.captured().find(kMarker) != std::string::npos; }, 5000));
        std::string bytes = loop.captured();
        loop.clearCaptured();
        return bytes.substr(0, bytes.find(kMarker));
    }
};

class LatencyOnLoopback : public LatencyOnPort {
protected:
    LatencyOnLoopback() : LatencyOnPort(false) {}
};

std::string probes(int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += kProbe;
    return bytes;
}

// One block: the probe's stamp, the block's stamp, and what the window shows afterwards.
struct Block {
    double sentUs;
    double takenUs;
    const char* row;
    double maximum;
    const char* caption;
};

struct BlockRun {
    const char* name;
    std::vector<Block> blocks;
};

constexpr double kBase = 987654321.0; // a steady-clock reading, in microseconds

const std::vector<BlockRun> latencyRuns{
    {"equal hundredths: the first keeps the maximum",
     {{kBase, kBase + 1234, "1.234", 1.23, "1.234"},
      {kBase + 4e5, kBase + 4e5 + 1238, "1.238", 1.23, "1.234"}}},
    {"below a hundredth of a millisecond never counts",
     {{kBase, kBase + 5, "0.005", 0, "00"},
      {kBase, kBase + 9, "0.009", 0, "00"},
      {kBase, kBase + 10, "0.01", 0.01, "0.01"}}},
    {"1150 us is listed as 1.15 but counts as 1.14",
     {{kBase, kBase + 1150, "1.15", 1.14, "1.15"},
      {kBase, kBase + 1145, "1.145", 1.14, "1.15"},
      {kBase, kBase + 1151, "1.151", 1.15, "1.151"}}},
    {"only a strictly greater latency raises the maximum",
     {{kBase, kBase + 2000, "2", 2, "2"},
      {kBase, kBase + 2009, "2.009", 2, "2"},
      {kBase, kBase + 1500, "1.5", 2, "2"},
      {kBase, kBase + 2020, "2.02", 2.02, "2.02"}}},
    {"a block stamped before the last probe answers the probe before",
     {{kBase, kBase + 2000, "2", 2, "2"}, {kBase + 5000, kBase + 3000, "3", 3, "3"}}},
    {"a block stamped in the last probe's own microsecond answers the probe before",
     {{kBase, kBase + 2000, "2", 2, "2"}, {kBase + 5000, kBase + 5000, "5", 5, "5"}}},
    {"a block before any probe counts from the clock's zero",
     {{0, 7.5e6, "7500", 7500, "7500"}, {kBase, kBase + 3000, "3", 7500, "7500"}}},
};

TEST_F(Latency, EveryBlockIsListedNewestFirstAndTheMaximumKeepsTheRowThatSetIt)
{
    for (const BlockRun& run : latencyRuns) {
        SCOPED_TRACE(run.name);
        window->kclear_Action();
        window->Max()->setText(QStringLiteral("00"));
        QStringList expectedRows;
        for (const Block& block : run.blocks) {
            SCOPED_TRACE(block.row);
            setSendStamp(block.sentUs);
            window->p2serial1_rxmsec(block.takenUs);
            expectedRows.prepend(QString::fromLatin1(block.row));
            EXPECT_EQ(rows(), expectedRows);
            EXPECT_EQ(maximum(), block.maximum);
            EXPECT_EQ(window->Max()->text(), block.caption);
        }
    }
}

// Connects handler to the window's port's rxmsec so that it runs before the window's own
// latency step, on the thread that feeds the frame assembler.
QMetaObject::Connection connectAheadOfTheWindow(Main& window, std::function<void(double)> handler)
{
    p2serial* port = window.p2serial1();
    QObject::disconnect(port, &p2serial::rxmsec, &window, &Main::p2serial1_rxmsec);
    QMetaObject::Connection ahead = QObject::connect(port, &p2serial::rxmsec, std::move(handler));
    QObject::connect(port, &p2serial::rxmsec, &window, &Main::p2serial1_rxmsec,
                     Qt::DirectConnection);
    return ahead;
}

// Holds a block between its stamp and its latency step: the thread that feeds the frame
// assembler stops in an rxmsec handler that runs before the window's, until the test opens it.
class StampGate {
public:
    explicit StampGate(Main& window)
        : port_(window.p2serial1()),
          gate_(connectAheadOfTheWindow(window, [this](double t) { hold(t); }))
    {
    }
    ~StampGate() { QObject::disconnect(gate_); }
    StampGate(const StampGate&) = delete;
    StampGate& operator=(const StampGate&) = delete;

    // Feeds one block on a thread of its own; it waits at the gate once stamped.
    void feed(const std::string& block)
    {
        stamped_.reset();
        open_ = false;
        feeder_ = std::thread([this, block] { port_->newrxdata(block); });
    }
    // The block's stamp, once it has been taken.
    std::optional<double> waitStamped()
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 5s, [this] { return stamped_.has_value(); });
        return stamped_;
    }
    // Lets the block on to its latency step and waits for the feeder to finish.
    void open()
    {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
        feeder_.join();
    }

private:
    void hold(double t)
    {
        std::unique_lock lock(mutex_);
        stamped_ = t;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }

    p2serial* port_;
    QMetaObject::Connection gate_;
    std::thread feeder_;
    std::mutex mutex_; // guards stamped_ and open_
    std::condition_variable changed_;
    std::optional<double> stamped_;
    bool open_ = false;
};

// A reply stamped just before the next probe goes out, but measured after it, is measured
// against its own probe: its row is its true round trip, never negative. When the next probe's
// tick resets the maximum (the warm-up), the reply counts no more than it would have before it.
TEST_F(Latency, AReplyStampedBeforeTheNextProbeIsMeasuredAgainstItsOwn)
{
    struct Case {
        const char* name;
        bool tick;      // the probes go out on timer ticks with Run lit, else by Send
        int ticksFirst; // lit ticks after Clear before the reply's own probe
        double maximumAfter;
    };
    StampGate gate(*window);
    for (const Case& c : {Case{"Send", false, 0, -1}, Case{"warm-up ticks", true, 0, 0},
                          Case{"ticks past the warm-up", true, 2, -1}}) {
        SCOPED_TRACE(c.name);
        window->kclear_Action();
        if (c.tick && !window->krun()->lit)
            pressRun();
        for (int i = 0; i < c.ticksFirst; ++i)
            window->Timer1_Action();
        const auto sendProbe = [&] { c.tick ? window->Timer1_Action() : window->Sendtest(); };
        sendProbe();
        const double ownProbe = sendStamp();

        gate.feed(kProbe);
        const std::optional<double> stamped = gate.waitStamped();
        ASSERT_TRUE(stamped.has_value());
        sendProbe(); // the next probe goes out between the reply's stamp and its measurement
        ASSERT_LT(*stamped, sendStamp());
        gate.open();

        ASSERT_TRUE(QTest::qWaitFor([&] { return window->lb1()->ListCount() == 1; }, 5000));
        const double ms = (*stamped - ownProbe) / 1000;
        EXPECT_EQ(rows(), QStringList{QString::fromStdString(platform::Str(ms))});
        const double rounded = std::floor(ms * 100) / 100;
        EXPECT_EQ(maximum(), c.maximumAfter < 0 ? rounded : c.maximumAfter);
    }
}

// Holds the reader thread in an rxmsec handler that runs before the window's, from the moment
// a block is stamped until the reader is told to stop, so that the window is released while a
// reply is being handled, as File > Quit may find it.
class HeldUntilStopped {
public:
    explicit HeldUntilStopped(Main& window)
        : reader_(window.p2serial1()->serialthread1()),
          hold_(connectAheadOfTheWindow(window, [this](double) { hold(); }))
    {
    }
    ~HeldUntilStopped() { QObject::disconnect(hold_); }
    HeldUntilStopped(const HeldUntilStopped&) = delete;
    HeldUntilStopped& operator=(const HeldUntilStopped&) = delete;

    // True once the reader is held.
    bool waitHeld()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [this] { return held_; });
    }
    // Whether the reader was told to stop while it was held (else it went on at the deadline).
    bool stopSeen()
    {
        const std::lock_guard lock(mutex_);
        return stopSeen_;
    }

private:
    void hold()
    {
        {
            const std::lock_guard lock(mutex_);
            if (held_)
                return;
            held_ = true;
        }
        changed_.notify_all();
        const bool stopped = processprobe::waitUntil([this] { return !reader_->p2open.load(); }, 5s);
        const std::lock_guard lock(mutex_);
        stopSeen_ = stopped;
    }

    const serialthread* reader_;
    QMetaObject::Connection hold_;
    std::mutex mutex_; // guards held_ and stopSeen_
    std::condition_variable changed_;
    bool held_ = false;
    bool stopSeen_ = false;
};

// The reader thread ends before the window starts to go: the row it makes on its way out is
// listed while the list still exists, and nothing of it is left queued for a deleted window.
TEST_F(LatencyOnLoopback, ReleasingTheWindowWhileAReplyIsHandledListsItBeforeTheWindowGoes)
{
    pressRun(); // the reader thread polls
    HeldUntilStopped held(*window);
    platform::Listbox* list = window->lb1();
    QStringList listed;
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list,
                     [&listed, list] { listed << list->List(0); });

    window->Sendtest();
    ASSERT_TRUE(held.waitHeld());
    Main::release();
    window = nullptr;

    EXPECT_TRUE(held.stopSeen());
    ASSERT_EQ(listed.size(), 1);
    EXPECT_GT(listed.front().toDouble(), 0);
}

TEST_F(Latency, AMaximumWiderThanItsPlaceShowsWhole)
{
    QLabel* caption = window->Max();
    const QPoint at = caption->mapTo(window->centralWidget(), QPoint(0, 0));
    QWidget* page = caption->parentWidget();
    // Seven digits, and the clock's own reading for a block before any probe.
    for (const auto& [latencyUs, text] : {std::pair{2848.862, "2.848862"},
                                          std::pair{1.234568e12, "1.234568e+09"}}) {
        SCOPED_TRACE(text);
        setSendStamp(0);
        window->p2serial1_rxmsec(latencyUs);
        ASSERT_EQ(caption->text(), text);
        EXPECT_EQ(caption->mapTo(window->centralWidget(), QPoint(0, 0)), at);
        EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(text));
        EXPECT_LE(caption->geometry().right(), page->width());
    }
}

TEST_F(LatencyOnCapture, TickSendsAProbeOnlyWhileRunIsLitAndTheFirstTwoLitTicksResetTheMaximum)
{
    // A block before any probe has set a maximum that only the warm-up clears.
    window->p2serial1_rxmsec(7.5e6);
    ASSERT_EQ(maximum(), 7500);

    struct Tick {
        bool lit;
        int probesWritten;
        std::int32_t warmupLeft;
        double maximum; // just after the tick
    };
    const std::vector<Tick> ticks{
        {false, 0, 2, 7500},
        {true, 1, 1, 0},
        {false, 0, 1, 1.5},  // Run off and on again does not restart the warm-up
        {true, 1, 0, 0},
        {true, 1, 0, 1.5},
        {true, 1, 0, 1.5},
    };
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const Tick& tick = ticks[i];
        SCOPED_TRACE("tick " + std::to_string(i));
        if (window->krun()->lit != tick.lit)
            pressRun();
        const double stampBefore = sendStamp();
        const double before = platform::Microseconds();
        window->Timer1_Action();
        const double after = platform::Microseconds();

        EXPECT_EQ(written(), probes(tick.probesWritten));
        if (tick.lit) {
            EXPECT_GE(sendStamp(), before);
            EXPECT_LE(sendStamp(), after);
        } else {
            EXPECT_EQ(sendStamp(), stampBefore);
        }
        EXPECT_EQ(warmup(), tick.warmupLeft);
        EXPECT_EQ(maximum(), tick.maximum);
        // Every probe is answered after 1.5 ms.
        replyAfter(1500);
    }
    // The row of the block before any probe still shows: only Clear empties the list.
    EXPECT_EQ(window->Max()->text(), "1.5");
    EXPECT_EQ(window->lb1()->List(window->lb1()->ListCount() - 1), "7500");
}

TEST_F(LatencyOnCapture, SendWhileUnlitSendsOneProbeAndLeavesTheWarmUpAlone)
{
    replyAfter(1500);
    const double before = platform::Microseconds();
    QTest::mouseClick(window->kreadeprom(), Qt::LeftButton);
    const double after = platform::Microseconds();

    EXPECT_EQ(written(), kProbe);
    EXPECT_GE(sendStamp(), before);
    EXPECT_LE(sendStamp(), after);
    EXPECT_EQ(warmup(), 2);
    EXPECT_EQ(maximum(), 1.5);
    EXPECT_FALSE(window->krun()->lit);

    // Its reply is listed and may raise the maximum.
    replyAfter(2500);
    EXPECT_EQ(rows(), (QStringList{"2.5", "1.5"}));
    EXPECT_EQ(window->Max()->text(), "2.5");
}

// The probe's stamp is taken before its write: a write that the line holds up (flow control, a
// full adaptor) is part of the latency. The write is held until it has been seen blocked for
// kStall, so a stamp taken after the write would come after the writer was seen blocked and
// measure less than the stall.
TEST_F(LatencyOnLoopback, AProbeWhoseWriteIsHeldUpIsMeasuredFromBeforeTheWrite)
{
    constexpr std::chrono::microseconds kStall{100ms}; // well below the write's own limit
    struct Case {
        const char* name;
        bool lit;
        std::function<void()> send;
    };
    const std::vector<Case> cases{
        {"Send", false, [this] { QTest::mouseClick(window->kreadeprom(), Qt::LeftButton); }},
        {"lit tick", true, [this] { window->Timer1_Action(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->kclear_Action();
        if (window->krun()->lit != c.lit)
            pressRun();
        OutputStall stall(loop, window->measureMutex, processprobe::threadId(), kStall);
        c.send();
        stall.finish();
        ASSERT_TRUE(stall.sawBlocked) << "the write did not wait for the line";
        EXPECT_TRUE(stall.blockedAtResume) << "the write ended before the line took it";
        EXPECT_LE(sendStamp(), stall.blockedUs);

        ASSERT_TRUE(QTest::qWaitFor([&] { return window->lb1()->ListCount() == 1; }, 5000));
        EXPECT_GE(rows().front().toDouble(), static_cast<double>(kStall.count()) / 1000);
    }
}

TEST_F(Latency, ClearEmptiesTheListAndRestartsTheWarmUpButKeepsTheMaximumShown)
{
    pressRun();
    window->Timer1_Action();
    window->Timer1_Action();
    replyAfter(3000);
    replyAfter(1000);
    ASSERT_EQ(warmup(), 0);
    ASSERT_EQ(maximum(), 3);
    // A row measured on the reader thread that has not reached the list yet.
    std::thread([this] { replyAfter(2000); }).join();

    QTest::mouseClick(window->kclear(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->lb1()->ListCount(), 0);
    EXPECT_EQ(warmup(), 2);
    EXPECT_EQ(maximum(), 0);
    EXPECT_EQ(window->Max()->text(), "3");

    // The warm-up runs again with the key still lit; the next latency replaces the old
    // maximum, although it is smaller.
    window->Timer1_Action();
    replyAfter(800);
    EXPECT_EQ(warmup(), 1);
    EXPECT_EQ(window->Max()->text(), "0.8");
    window->Timer1_Action();
    EXPECT_EQ(maximum(), 0);
    replyAfter(600);
    EXPECT_EQ(window->Max()->text(), "0.6");
    EXPECT_EQ(rows(), (QStringList{"0.6", "0.8"}));
}

// What a screen reader reads of the list and the Run key, through Qt's accessibility interfaces.
TEST_F(Latency, AssistiveToolsReadTheListedLatenciesNewestFirstAndNoneAfterClear)
{
    for (const double us : {1500.0, 2250.0, 500.0})
        replyAfter(us);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window->lb1());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(accessibleChildNames(window->lb1()), (QStringList{"0.5", "2.25", "1.5"}));

    QTest::mouseClick(window->kclear(), Qt::LeftButton);
    EXPECT_EQ(list->childCount(), 0);
}

// What a screen reader is told while the keys move through the list: the row that becomes
// current, by its place and its latency, and the selection change, also once a new latency has
// pushed the rows down. The new latency itself tells nothing here (Qt's view announces the
// inserted row on its own).
TEST_F(Latency, KeysThroughTheListTellAssistiveToolsEachNewCurrentLatency)
{
    for (const double us : {1500.0, 2250.0, 500.0})
        replyAfter(us);
    AnnouncedEvents told(window->lb1());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->lb1()->setFocus();
    ASSERT_TRUE(window->lb1()->hasFocus());
    EXPECT_EQ(told.take(), QStringList{"Focus 0 0.5"});

    const auto key = [this](Qt::Key k) { return [this, k] { QTest::keyClick(window->lb1(), k); }; };
    const struct {
        const char* step;
        std::function<void()> op;
        QStringList told;
    } steps[] = {
        {"Down", key(Qt::Key_Down), {"SelectionAdd 1 2.25", "Focus 1 2.25"}},
        {"Down again", key(Qt::Key_Down),
         {"SelectionAdd 2 1.5", "SelectionRemove 1 2.25", "Focus 2 1.5"}},
        {"a new latency", [this] { replyAfter(750); }, {}},
        {"Up", key(Qt::Key_Up),
         {"SelectionAdd 2 2.25", "SelectionRemove 3 1.5", "Focus 2 2.25"}},
        {"Home", key(Qt::Key_Home),
         {"SelectionAdd 0 0.75", "SelectionRemove 2 2.25", "Focus 0 0.75"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.op();
        EXPECT_EQ(told.take(), s.told);
    }
    EXPECT_EQ(rows(), (QStringList{"0.75", "0.5", "2.25", "1.5"}));
}

TEST_F(Latency, TheRunKeysPressActionTogglesItThroughTheWindowAndItReadsCheckedWhileLit)
{
    QAccessibleInterface* key = QAccessible::queryAccessibleInterface(window->krun());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->role(), QAccessible::Button);
    EXPECT_EQ(key->text(QAccessible::Name), QStringLiteral("Run"));
    EXPECT_TRUE(key->state().checkable);
    EXPECT_FALSE(key->state().checked);
    ASSERT_NE(key->actionInterface(), nullptr);

    for (const bool lit : {true, false, true}) {
        key->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(window->krun()->lit, lit);
        EXPECT_EQ(key->state().checked, lit);
        EXPECT_EQ(window->p2serial1()->serialthread1()->p2thread, lit);
    }
}

TEST_F(Latency, RunFlipsTheKeyAndTheCurrentReaderThreadPollsWhileItIsLit)
{
    // The window's Open step left the reader polling with the key unlit.
    EXPECT_FALSE(window->krun()->lit);
    EXPECT_TRUE(window->p2serial1()->serialthread1()->p2thread);

    for (const bool lit : {true, false, true}) {
        pressRun();
        EXPECT_EQ(window->krun()->lit, lit);
        EXPECT_EQ(window->p2serial1()->serialthread1()->p2thread, lit);
    }
    // A new reader thread (a port opened) starts idle, whatever the key shows; the next
    // press puts the key out and leaves it idle, the one after lights both.
    window->p2serial1()->portopen(-1);
    EXPECT_TRUE(window->krun()->lit);
    EXPECT_FALSE(window->p2serial1()->serialthread1()->p2thread);
    pressRun();
    EXPECT_FALSE(window->krun()->lit);
    EXPECT_FALSE(window->p2serial1()->serialthread1()->p2thread);
    pressRun();
    EXPECT_TRUE(window->krun()->lit);
    EXPECT_TRUE(window->p2serial1()->serialthread1()->p2thread);
}

TEST_F(LatencyOnCapture, RefreshListsThePortsAgainAndLeavesTheOpenPortOpen)
{
    PtyLoopback second("Second");
    PtyLoopback::install({&loop, &second});
    ASSERT_EQ(window->portselect1()->count(), 2);

    QTest::mouseClick(window->krefresh(), Qt::LeftButton);

    portselect* chooser = window->portselect1();
    ASSERT_EQ(chooser->count(), 3);
    EXPECT_EQ(chooser->itemText(0), "none");
    EXPECT_EQ(chooser->itemText(1), "Loopback");
    EXPECT_EQ(chooser->itemText(2), "Second");
    EXPECT_EQ(chooser->currentIndex(), -1);
    EXPECT_TRUE(window->p2serial1()->isOpen());
}

TEST_F(LatencyOnCapture, CloseClosesThePortStopsTheReaderThreadAndEndsTheEventLoop)
{
    pressRun();
    serialthread* reader = window->p2serial1()->serialthread1();
    ASSERT_TRUE(reader->running());

    QTimer::singleShot(0, window, [this] { QTest::mouseClick(window->kclose(), Qt::LeftButton); });
    // A deadline, so that a Close that does not quit fails instead of hanging.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);

    EXPECT_FALSE(window->p2serial1()->isOpen());
    EXPECT_EQ(window->p2serial1()->serialthread1(), reader);
    EXPECT_FALSE(reader->running());
}

} // namespace
