// The frame codec and the received-frame classifier: checksums, the frame writer on a
// pseudo-terminal, the decision table, and the received frames' road into the traffic view.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "common/FakeDialogs.h"
#include "common/LinkEvents.h"
#include "common/LinkHost.h"
#include "common/PtyLoopback.h"
#include "common/ShownTrafficView.h"
#include "p2link/P2View.h"
#include "p2link/p2sr.h"
#include "p2link/serialthread.h"
#include "platform/Listbox.h"

namespace {

using namespace std::chrono_literals;

constexpr int kDeadlineMs = 5000;

// hex completed with its checksum.
std::string frameBytes(const std::string& hex)
{
    std::string bytes = bytesOf(hex);
    p2sr::appendsum(bytes);
    return bytes;
}

bool tablesAreZero()
{
    auto zero = [](const auto& table) {
        return std::all_of(table.begin(), table.end(), [](std::uint8_t b) { return b == 0; });
    };
    return zero(p2sr::uconfig) && zero(p2sr::aconfig) && zero(p2sr::bconfig) &&
           zero(p2sr::usbconfig) && zero(p2sr::leddata);
}

// The traffic view shown, empty and not paused; showcyclic as the program sets it.
class ShownView : public ShownTrafficView {
protected:
    void SetUp() override
    {
        ShownTrafficView::SetUp();
        p2sr::showcyclic = true;
    }
    void TearDown() override { p2sr::showcyclic = true; }
};

} // namespace

TEST(P2Codec, AppendsumAddsOneByteTheSumOfAllBytesModulo256)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const std::vector<Case> cases{
        {"00 01", "00 01 01"},
        {"FF 01", "FF 01 00"},
        {"", "00"},
        {"00 01 01", "00 01 01 02"},
        {"80 80 80", "80 80 80 80"},
    };
    for (const Case& c : cases) {
        std::string s = bytesOf(c.in);
        p2sr::appendsum(s);
        EXPECT_EQ(hexOf(s), c.out) << "from " << c.in;
    }

    // Every data count: the checksum is the low 8 bits of the plain sum of the bytes before it.
    for (int n = 0; n <= 15; ++n) {
        std::string frame{static_cast<char>(0x10 | n), static_cast<char>(0xB0)};
        unsigned sum = frame[0] + 0xB0u;
        for (int i = 0; i < n; ++i) {
            const auto data = static_cast<unsigned char>(0xF0 + i * 7);
            frame.push_back(static_cast<char>(data));
            sum += data;
        }
        p2sr::appendsum(frame);
        ASSERT_EQ(frame.size(), static_cast<std::size_t>(n + 3));
        EXPECT_EQ(static_cast<unsigned char>(frame.back()), sum % 256) << "n " << n;
    }
}

TEST_F(ShownView, P2writeWritesExactlyTheBytesAndListsThemOnlyWhileTheViewIsVisible)
{
    FakeDialogs dialogs;
    PtyLoopback pty{"Capture"};
    pty.setCapture(true);
    pty.install();
    LinkHost host;
    host.serial().portopen(0);
    ASSERT_TRUE(host.serial().isOpen());

    const std::string probe = frameBytes("00 01");
    p2sr::p2write(probe);
    ASSERT_TRUE(pty.waitForCaptured(3, 2s));
    EXPECT_EQ(pty.captured(), probe);
    EXPECT_EQ(rowsOf(view), std::vector<std::string>{"00 01 01 "});

    // Not a frame at all: written and listed as it stands.
    const std::string odd = bytesOf("FF 00 7E");
    p2sr::p2write(odd);
    ASSERT_TRUE(pty.waitForCaptured(6, 2s));
    EXPECT_EQ(pty.captured(), probe + odd);
    EXPECT_EQ(rowsOf(view), (std::vector<std::string>{"FF 00 7E ", "00 01 01 "}));

    view.hide();
    p2sr::p2write(probe);
    ASSERT_TRUE(pty.waitForCaptured(9, 2s));
    EXPECT_EQ(pty.captured(), probe + odd + probe);
    view.show();
    EXPECT_EQ(view.p2list()->ListCount(), 2);

    // Paused: written, not listed.
    view.pf()->setChecked(true);
    p2sr::p2write(odd);
    ASSERT_TRUE(pty.waitForCaptured(12, 2s));
    EXPECT_EQ(view.p2list()->ListCount(), 2);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ShownView, ParsersDecisionTableListsEveryFrameButTheLedReplyAndCyclicOnesWhenAsked)
{
    struct Case {
        const char* what;
        const char* hex; // without checksum
        bool cyclic;     // withheld when showcyclic is false
        bool never;      // never listed
    };
    const std::vector<Case> cases{
        {"1: group 0 cyclic", "00 11", true, false},
        {"2: group 0 probe echo", "00 01", false, false},
        {"2: group 0 other code", "03 B0 B9 01 02", false, false},
        {"3: acknowledge", "10 01", true, false},
        {"3: acknowledge with data", "12 01 44 55", true, false},
        {"4: extended 01", "11 B0 01", false, false},
        {"5: extended 03", "11 B0 03", false, false},
        {"6: extended 06", "11 B0 06", false, false},
        {"7: configuration-read reply", "1A B0 B2 00 01 02 03 04 05 06 07 08", false, false},
        {"8: version reply", "1A B0 B3 01 02 03 04 05 06 07 08 09", false, false},
        {"9: LED-state reply", "14 B0 B9 01 02 03", false, true},
        {"9: LED-state reply without data", "11 B0 B9", false, true},
        {"10: extended, sub-code is the checksum", "10 B0", false, false},
        {"10: extended other", "11 B0 B4", false, false},
        {"11: group 1 cyclic", "10 06", true, false},
        {"12: group 1 other code", "10 11", false, false},
        {"13: group 2", "20 11", false, false},
        {"13: group 2 like an LED reply", "24 B0 B9 01 02 03", false, false},
        {"13: group 15", "F0 01", false, false},
    };
    for (const bool cyclicShown : {true, false}) {
        p2sr::showcyclic = cyclicShown;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", showcyclic " << cyclicShown);
            view.Clearall();
            const std::string bytes = frameBytes(c.hex);
            const rxframe frame = receivedFrame(bytes);
            p2sr::parsep2(frame);
            const bool listed = !c.never && (cyclicShown || !c.cyclic);
            if (listed)
                EXPECT_EQ(rowsOf(view), std::vector<std::string>{"Rx-" + hexOf(bytes) + " "});
            else
                EXPECT_EQ(view.p2list()->ListCount(), 0);
            EXPECT_EQ(frame, receivedFrame(bytes)) << "the frame is left as it was";
        }
    }
    EXPECT_TRUE(tablesAreZero());
}

TEST_F(ShownView, ParsedFramesAreNotListedWhileTheViewIsHiddenNorLaterOnShow)
{
    view.Disp_string(bytesOf("01"));
    view.hide();
    p2sr::parsep2(receivedFrame(frameBytes("00 01")));
    std::thread([] { p2sr::parsep2(receivedFrame(frameBytes("10 01"))); }).join();
    view.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(rowsOf(view), std::vector<std::string>{"01 "});
}

TEST(P2Parser, ParsingOnTheReaderThreadNeverMakesTheView)
{
    // Whatever ran before in this process: no view, and a frame that would be listed.
    P2View::release();
    ASSERT_EQ(P2View::made(), nullptr);
    p2sr::showcyclic = true;
    std::thread([] { p2sr::parsep2(receivedFrame(frameBytes("00 01"))); }).join();
    EXPECT_EQ(P2View::made(), nullptr);
}

// A probe sent by the frame writer comes back through the loop, is cut by the assembler on the
// polling reader thread and listed by the classifier as "Rx-", above the sent row.
TEST_F(ShownView, AProbeAndItsEchoAreListedThroughTheReaderThread)
{
    FakeDialogs dialogs;
    PtyLoopback loop{"Loopback"};
    loop.install();
    LinkHost host;
    QObject::connect(&host.serial(), &p2serial::parseinput, &host.serial(),
                     [](rxframe& frame) { p2sr::parsep2(frame); }, Qt::DirectConnection);
    host.serial().portopen(0);
    ASSERT_TRUE(host.serial().isOpen());
    host.serial().serialthread1()->setp2thread(true);

    p2sr::p2write(frameBytes("00 01"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.p2list()->ListCount() == 2; }, kDeadlineMs));
    // The write comes before its own listing, so the echo may be listed first.
    auto rows = rowsOf(view);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"00 01 01 ", "Rx-00 01 01 "}));
    host.serial().portclose();
}
