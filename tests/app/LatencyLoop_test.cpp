// The whole tool against a looped-back adaptor: a pseudo-terminal whose far end echoes every
// block after a set delay and the line time of 38400 baud 8O2. The program starts as it does
// for a user, with a settings file that names the loopback, and is driven with the mouse.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Main.h"
#include "app/vxkey.h"
#include "common/FakeDialogs.h"
#include "common/PtyLoopback.h"
#include "common/QtPrinters.h"
#include "p2link/p2serial.h"
#include "p2link/portselect.h"
#include "p2link/serialthread.h"
#include "platform/DefaultFolder.h"
#include "platform/Listbox.h"
#include "platform/UiQueue.h"
#include "support/config.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kDelay = 2ms;
// A reply to the first probe that is far slower than the others: it must not become the
// maximum.
constexpr auto kSlowDelay = 30ms;
// The loop-back's line time for a probe of three bytes.
constexpr double kProbeLineMs = 3 * 0.3125;
// Allowance for a busy machine above delay plus line time; still far below the hundreds of
// milliseconds that a reply left waiting for a sleeping reader would show.
constexpr double kSlackMs = 250;
constexpr int kWaitMs = 10000;
// What the seven digits of a row's text may leave out.
constexpr double kTextMs = 1e-5;

double ms(std::chrono::microseconds span)
{
    return static_cast<double>(span.count()) / 1000;
}

// The list and the maximum at one moment: taken under the window's lock after the hand-over to
// the UI thread has run, so that no latency is measured in between.
struct Snapshot {
    std::vector<double> rows; // top (newest) first
    QStringList texts;
    double maximum = 0;
    std::int32_t warmup = 0;
    QString caption;
};

std::string show(const std::vector<double>& rows)
{
    std::string text;
    for (const double row : rows)
        text += std::to_string(row) + " ";
    return text;
}

class LatencyLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        loop.setDelay(kSlowDelay);
        loop.setLineTime(true);
        loop.install();
        QDir().mkpath(QString::fromStdString(platform::DefaultFolder()));
        QFile settings(QString::fromStdString(platform::GetFolderItem("tarvex.ini")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("serport-2147483648\n" + QByteArray::fromStdString(loop.port().Name) +
                       "\n");
        settings.close();

        App::startup();
        window = &Main::main();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_EQ(window->portselect1()->currentText(), "Loopback");
        ASSERT_TRUE(window->p2serial1()->isOpen());
        // A lit tick answers the probe it has just sent, and nothing else does.
        QObject::connect(window->Timer1(), &QTimer::timeout, window, [this] {
            if (window->krun()->lit)
                ++litTicks;
        });
    }

    void TearDown() override { App::release(); }

    Snapshot snapshot()
    {
        const std::lock_guard lock(window->measureMutex);
        platform::UiQueue::drain();
        Snapshot now;
        for (int r = 0; r < window->lb1()->ListCount(); ++r) {
            now.texts << window->lb1()->List(r);
            now.rows.push_back(now.texts.back().toDouble());
        }
        now.maximum = window->m;
        now.warmup = window->mdelay;
        now.caption = window->Max()->text();
        return now;
    }

    int rowCount() const { return window->lb1()->ListCount(); }

    // Waits until at least `rows` rows are listed and every lit tick's probe has its row.
    bool waitForAnsweredTicks(int rows)
    {
        return QTest::qWaitFor(
            [&] { return rowCount() >= rows && rowCount() == litTicks - ticksBefore; }, kWaitMs);
    }

    void pressRun()
    {
        QTest::mouseClick(window->krun(), Qt::LeftButton);
        ticksBefore = litTicks - rowCount();
    }

    // Run on from an empty list or a fresh start: the first probe's reply is slow, the rest
    // come after the usual delay. Checks what that leaves, after `rows` rows.
    void measureWithSlowFirstReply(int rows)
    {
        loop.setDelay(kSlowDelay);
        pressRun();
        ASSERT_TRUE(window->krun()->lit);
        ASSERT_TRUE(QTest::qWaitFor([&] { return rowCount() >= 1; }, kWaitMs));
        loop.setDelay(kDelay);
        ASSERT_TRUE(waitForAnsweredTicks(rows))
            << litTicks - ticksBefore << " probes, rows " << show(snapshot().rows);

        const Snapshot now = snapshot();
        SCOPED_TRACE("rows " + show(now.rows));
        const double slow = now.rows.back();
        EXPECT_GE(slow, ms(kSlowDelay) + kProbeLineMs);
        EXPECT_LT(slow, ms(kSlowDelay) + kProbeLineMs + kSlackMs);
        const std::vector<double> counted(now.rows.begin(), now.rows.end() - 1);
        for (const double row : counted) {
            EXPECT_GE(row, ms(kDelay) + kProbeLineMs);
            EXPECT_LT(row, ms(kDelay) + kProbeLineMs + kSlackMs);
        }
        // The maximum is the largest row after the warm-up rounded down to 0.01 ms, and it
        // shows as one of those rows reads. (A row's text has seven digits: a value a hair
        // below a hundredth may read as that hundredth, hence the small allowance.)
        const double largest = *std::max_element(counted.begin(), counted.end());
        EXPECT_LE(now.maximum, largest + kTextMs);
        EXPECT_GT(now.maximum, largest - 0.01 - kTextMs);
        EXPECT_TRUE(now.texts.mid(0, now.texts.size() - 1).contains(now.caption));
        EXPECT_GE(now.caption.toDouble(), now.maximum - kTextMs);
        EXPECT_LT(now.caption.toDouble(), now.maximum + 0.01 + kTextMs);
        EXPECT_EQ(now.warmup, 0);
    }

    FakeDialogs dialogs;
    PtyLoopback loop{"Loopback"};
    Main* window = nullptr;
    int litTicks = 0;
    int ticksBefore = 0;
};

TEST_F(LatencyLoop, RunListsOneRowPerReplyAndTheMaximumIgnoresTheFirstReply)
{
    EXPECT_EQ(rowCount(), 0);
    measureWithSlowFirstReply(5);
}

TEST_F(LatencyLoop, SendClearAndRunAgainMeasureOnlyFreshReplies)
{
    measureWithSlowFirstReply(3);

    // Run off just after a reply, so that none is on its way; Send then adds one row.
    const int before = rowCount();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowCount() > before; }, kWaitMs));
    QTest::mouseClick(window->krun(), Qt::LeftButton);
    ASSERT_FALSE(window->krun()->lit);
    const Snapshot beforeSend = snapshot();
    QTest::mouseClick(window->kreadeprom(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rowCount() == static_cast<int>(beforeSend.rows.size()) + 1; }, kWaitMs));
    const Snapshot afterSend = snapshot();
    EXPECT_GE(afterSend.rows.front(), ms(kDelay) + kProbeLineMs);
    EXPECT_LT(afterSend.rows.front(), ms(kDelay) + kProbeLineMs + kSlackMs);
    EXPECT_EQ(afterSend.warmup, 0);

    // Clear: an empty list and the warm-up from the start; the maximum still shows.
    QTest::mouseClick(window->kclear(), Qt::LeftButton);
    const Snapshot cleared = snapshot();
    EXPECT_TRUE(cleared.rows.empty());
    EXPECT_EQ(cleared.maximum, 0);
    EXPECT_EQ(cleared.warmup, 2);
    EXPECT_EQ(cleared.caption, afterSend.caption);

    // Run on again at once, while the reader thread has just gone idle: the first reply is
    // measured when it comes, not when the reader would next have looked.
    measureWithSlowFirstReply(4);
}

TEST_F(LatencyLoop, PickingNoneClosesThePortAndCloseLeavesNoThreadRunning)
{
    pressRun();
    ASSERT_TRUE(waitForAnsweredTicks(1));

    // The user picks "none" with the keyboard, one row up from the loopback.
    portselect* chooser = window->portselect1();
    QTest::keyClick(chooser, Qt::Key_Up);
    EXPECT_EQ(chooser->currentIndex(), 0);
    EXPECT_FALSE(window->p2serial1()->isOpen());
    EXPECT_EQ(window->p2serial1()->portname, "None");
    EXPECT_EQ(config::getstring(QStringLiteral("serport-2147483648")), "none");

    serialthread* reader = window->p2serial1()->serialthread1();
    ASSERT_TRUE(reader->running());
    QTimer::singleShot(0, window, [this] { QTest::mouseClick(window->kclose(), Qt::LeftButton); });
    QTimer::singleShot(kWaitMs, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(window->p2serial1()->serialthread1(), reader);
    EXPECT_FALSE(reader->running());
}

} // namespace
