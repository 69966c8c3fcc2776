// The traffic view: the row format, newest first, Pause, Clear, Close and Showhide, the
// window's settings and resize locks, and rows that arrive from another thread.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QTest>
#include <QToolButton>

#include <string>
#include <thread>
#include <vector>

#include "common/AccessibleChildren.h"
#include "common/LinkEvents.h"
#include "common/ShownTrafficView.h"
#include "p2link/P2View.h"
#include "platform/Listbox.h"
#include "platform/UiQueue.h"

namespace {

// Caps each QTest::qWaitFor below, which returns as soon as its condition holds, so it only bounds
// how long a failure takes.
constexpr int kDeadlineMs = 5000;

// The received-frame array holding hex at its start and 0xEE in every element after it.
rxframe frameOf(const std::string& hex)
{
    return receivedFrame(bytesOf(hex));
}

// The one view, shown, empty and not paused; setPause clicks Pause as the user would.
class TrafficView : public ShownTrafficView {
protected:
    // A click toggles Pause, so it clicks only when the state differs. The ASSERT returns from
    // this helper alone, and the calling test carries on after a failed click.
    void setPause(bool on)
    {
        if (view.pf()->isChecked() != on)
            QTest::mouseClick(view.pf(), Qt::LeftButton);
        ASSERT_EQ(view.pf()->isChecked(), on);
    }
};

} // namespace

TEST(TrafficViewWindow, IsMadeOnceVisibleWithItsDesignTimeSettings)
{
    // A plain TEST without the fixture: it takes the view as p2view() leaves it and expects it
    // shown, empty, unpaused and at its design size.
    P2View& view = P2View::p2view();
    EXPECT_EQ(&P2View::p2view(), &view);
    EXPECT_EQ(P2View::made(), &view);
    EXPECT_TRUE(view.isVisible());
    EXPECT_TRUE(view.Visible());

    EXPECT_EQ(view.windowTitle(), QStringLiteral("P2 Communications View"));
    EXPECT_EQ(view.size(), QSize(544, 365));
    EXPECT_EQ(view.minimumSize(), QSize(64, 64));
    EXPECT_EQ(view.maximumSize(), QSize(32000, 32000));
    const Qt::WindowFlags flags = view.windowFlags();
    // The title bar has no close or maximize button; minimize stays.
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));

    struct Control {
        const char* name;
        QWidget* widget;
        QRect rect;
        QString caption;
    };
    // Design-time rectangles; findChild by each name checks that each accessor returns the widget
    // carrying that object name.
    const std::vector<Control> controls{
        {"p2list", view.p2list(), {19, 14, 505, 301}, {}},
        {"BevelButton1", view.BevelButton1(), {451, 327, 60, 22}, QStringLiteral("Close")},
        {"BevelButton2", view.BevelButton2(), {362, 327, 60, 22}, QStringLiteral("Clear")},
        {"pf", view.pf(), {22, 330, 100, 20}, QStringLiteral("Pause")},
    };
    for (const Control& control : controls) {
        SCOPED_TRACE(control.name);
        ASSERT_NE(control.widget, nullptr);
        EXPECT_EQ(view.findChild<QWidget*>(QLatin1String(control.name)), control.widget);
        EXPECT_EQ(control.widget->geometry(), control.rect);
    }
    EXPECT_EQ(view.BevelButton1()->text(), QStringLiteral("Close"));
    EXPECT_EQ(view.BevelButton2()->text(), QStringLiteral("Clear"));
    EXPECT_EQ(view.pf()->text(), QStringLiteral("Pause"));
    EXPECT_FALSE(view.pf()->isChecked());
    EXPECT_EQ(view.p2list()->ListCount(), 0);
}

TEST_F(TrafficView, RowsAreHexBytesEachFollowedByABlankBehindTheirPrefix)
{
    struct Case {
        const char* what;
        rxframe frame;
        QString prefix;
        std::string row;
    };
    // The byte count is the first byte's low nibble plus 3: F0 gives 3 bytes, 12 gives 5 and 1F
    // gives 18. Any 0xEE in a row would mean the view read past the frame.
    const std::vector<Case> cases{
        {"probe echo", frameOf("00 01 01"), QStringLiteral("Rx-"), "Rx-00 01 01 "},
        {"low nibble 0 with a high nibble", frameOf("F0 AB 9B"), QString(), "F0 AB 9B "},
        {"low nibble 15: 18 bytes",
         frameOf("1F 02 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 9E"), QStringLiteral("Rx-"),
         "Rx-1F 02 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 9E "},
        {"low nibble 2", frameOf("12 B0 B9 01 7C"), QStringLiteral("p "), "p 12 B0 B9 01 7C "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.Clearall();
        view.Disp_array(c.frame, c.prefix);
        EXPECT_EQ(rowsOf(view), std::vector<std::string>{c.row});
    }

    view.Clearall();
    view.Disp_string(bytesOf("00 01 01"));
    // An empty string still adds a row, with no blank in it; each row lands on top, so Disp_mb's
    // row is listed first.
    view.Disp_string(std::string());
    view.Disp_mb(bytesOf("FF 7F 80 0A"));
    EXPECT_EQ(rowsOf(view), (std::vector<std::string>{"FF 7F 80 0A ", "", "00 01 01 "}));
}

TEST_F(TrafficView, AssistiveToolsReadTheRowsNewestFirstAndNoneAfterClear)
{
    view.Disp_string(bytesOf("00 01 01"));
    view.Disp_array(frameOf("F0 AB 9B"), QStringLiteral("Rx-"));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view.p2list());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    // The accessible children carry the row texts, newest first, as rowsOf shows them.
    EXPECT_EQ(accessibleChildNames(view.p2list()), (QStringList{"Rx-F0 AB 9B ", "00 01 01 "}));

    // BevelButton2 is Clear; the accessible list must empty along with the rows.
    QTest::mouseClick(view.BevelButton2(), Qt::LeftButton);
    EXPECT_EQ(list->childCount(), 0);
}

TEST_F(TrafficView, PauseDropsRowsForGoodAndClearEmptiesTheListEvenWhilePaused)
{
    view.Disp_string(bytesOf("01"));
    setPause(true);
    // Rows offered while paused are discarded, not held back: after unpausing, only 03 joins 01,
    // and 02 and the 00 01 01 frame never appear.
    view.Disp_string(bytesOf("02"));
    view.Disp_array(frameOf("00 01 01"), QStringLiteral("Rx-"));
    EXPECT_EQ(rowsOf(view), std::vector<std::string>{"01 "});

    setPause(false);
    view.Disp_string(bytesOf("03"));
    EXPECT_EQ(rowsOf(view), (std::vector<std::string>{"03 ", "01 "}));

    setPause(true);
    // Clear still works with Pause checked and leaves it checked.
    QTest::mouseClick(view.BevelButton2(), Qt::LeftButton);
    EXPECT_EQ(view.p2list()->ListCount(), 0);
    EXPECT_TRUE(view.pf()->isChecked());
}

TEST_F(TrafficView, CloseHidesAndKeepsTheRowsAndShowhideTogglesTheWindow)
{
    view.Disp_string(bytesOf("0A"));
    view.Disp_string(bytesOf("0B"));
    const std::vector<std::string> rows = rowsOf(view);

    // BevelButton1 is Close: it hides the window, and the rows stay in the list.
    QTest::mouseClick(view.BevelButton1(), Qt::LeftButton);
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(view.Visible());
    EXPECT_EQ(rowsOf(view), rows);

    view.Showhide();
    EXPECT_TRUE(view.isVisible());
    EXPECT_TRUE(view.Visible());
    EXPECT_EQ(rowsOf(view), rows);
    view.Showhide();
    view.Showhide();
    EXPECT_TRUE(view.Visible());

    // The window system's close only hides it; the same window comes back.
    EXPECT_FALSE(view.close());
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(view.Visible());
    EXPECT_EQ(P2View::made(), &view);
    view.Showhide();
    EXPECT_TRUE(view.Visible());
    EXPECT_EQ(rowsOf(view), rows);
}

TEST_F(TrafficView, ResizingKeepsEachControlsLockedEdgeDistances)
{
    struct Case {
        QSize window;
        QRect list;
        QRect close;
        QRect clear;
    };
    // The list keeps its left 19 and top 14 and design margins of 20 right and 50 bottom: at
    // 800x600 it is 800-19-20 = 761 by 600-14-50 = 536. Close keeps x = width-93 and y = height-38
    // (707, 562); Clear keeps x = width-182 (618); Pause never moves.
    const std::vector<Case> cases{
        {{800, 600}, {19, 14, 761, 536}, {707, 562, 60, 22}, {618, 562, 60, 22}},
        {{300, 200}, {19, 14, 261, 136}, {207, 162, 60, 22}, {118, 162, 60, 22}},
        {{544, 365}, {19, 14, 505, 301}, {451, 327, 60, 22}, {362, 327, 60, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width() << "x" << c.window.height());
        view.resize(c.window);
        // Geometry is polled rather than read at once; on failure the list's actual size is
        // printed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.size() == c.window; }, kDeadlineMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return view.p2list()->geometry() == c.list; }, kDeadlineMs))
            << view.p2list()->geometry().width() << "x" << view.p2list()->geometry().height();
        EXPECT_EQ(view.BevelButton1()->geometry(), c.close);
        EXPECT_EQ(view.BevelButton2()->geometry(), c.clear);
        EXPECT_EQ(view.pf()->geometry(), QRect(22, 330, 100, 20));
    }

    // Sizes outside the limits clamp to 64x64 and 32000x32000; the last resize puts back the
    // design size for later tests.
    view.resize(10, 10);
    EXPECT_EQ(view.size(), QSize(64, 64));
    view.resize(40000, 40000);
    EXPECT_EQ(view.size(), QSize(32000, 32000));
    view.resize(544, 365);
}

TEST_F(TrafficView, RowsListedOnAnotherThreadArriveWholeAndInOrder)
{
    constexpr int kRows = 500;
    // Frame i carries i in its two data bytes.
    auto frameNumber = [](int i) {
        // Low nibble 2 makes five bytes, the last being the low byte of the sum of the first four:
        // for i = 300, 02 00 01 2C gives 2F.
        rxframe frame{0x02, 0x00, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)};
        frame[4] = static_cast<std::uint8_t>(frame[0] + frame[1] + frame[2] + frame[3]);
        return frame;
    };
    std::vector<std::string> expected;
    // Built from the last frame down to the first, because the newest row is listed on top.
    for (int i = kRows - 1; i >= 0; --i) {
        const rxframe frame = frameNumber(i);
        expected.push_back("Rx-" + hexOf(std::string(frame.begin(), frame.begin() + 5)) + " ");
    }

    // The rows are offered from a plain thread and may reach the list only later, so after the
    // join the test waits for all 500 before comparing.
    std::thread reader([&] {
        for (int i = 0; i < kRows; ++i)
            view.Disp_array(frameNumber(i), QStringLiteral("Rx-"));
    });
    reader.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.p2list()->ListCount() == kRows; }, kDeadlineMs));
    EXPECT_EQ(rowsOf(view), expected);
}

TEST_F(TrafficView, PauseAndClearAlsoHoldForRowsFromAnotherThread)
{
    // Finished before the Clear but not yet shown: the Clear takes them too.
    std::thread([this] {
        for (int i = 0; i < 50; ++i)
            view.Disp_array(frameOf("00 01 01"), QStringLiteral("Rx-"));
    }).join();
    view.Clearall();
    EXPECT_EQ(view.p2list()->ListCount(), 0);

    // Finished while paused: dropped on the reader thread.
    setPause(true);
    std::thread([this] { view.Disp_array(frameOf("10 01 11"), QStringLiteral("Rx-")); }).join();
    // Draining runs any queued UI work first, so a count of zero shows the paused row was not
    // waiting in the queue.
    platform::UiQueue::drain();
    EXPECT_EQ(view.p2list()->ListCount(), 0);

    // Visible() follows the window from any thread.
    view.hide();
    bool seenVisible = true;
    std::thread([&] { seenVisible = view.Visible(); }).join();
    EXPECT_FALSE(seenVisible);
    view.show();
    std::thread([&] { seenVisible = view.Visible(); }).join();
    EXPECT_TRUE(seenVisible);
}
