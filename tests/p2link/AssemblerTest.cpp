// The frame assembler on its own: blocks in, events and ring state out.
#include <gtest/gtest.h>

#include <QObject>

#include <string>
#include <vector>

#include "common/LinkEvents.h"
#include "p2link/p2serial.h"
#include "platform/Microseconds.h"

namespace {

struct AssemblerCase {
    std::string name;
    std::uint8_t start = 0;            // inp and outp before the first block
    std::vector<std::string> blocks;   // raw bytes
    std::vector<std::string> log;      // LinkEvents log lines
    std::string unread;                // hex of the bytes left in the ring
};

std::string repeat(const std::string& s, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += s;
    return out;
}

std::vector<std::string> hexBlocks(std::initializer_list<const char*> hex)
{
    std::vector<std::string> blocks;
    for (const char* h : hex)
        blocks.push_back(bytesOf(h));
    return blocks;
}

// 75 times: a probe, a stray byte and a four-byte frame; 600 bytes, more than the ring holds.
const std::string kUnit = bytesOf("00 01 01 10 21 10 05 36");
constexpr int kUnits = 75;

std::vector<std::string> unitLog()
{
    std::vector<std::string> log;
    for (int i = 0; i < kUnits; ++i) {
        log.emplace_back("frame 00 01 01");
        log.emplace_back("frame 21 10 05 36");
    }
    return log;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<AssemblerCase> cases()
{
    const std::string n15 = "0F 20 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F A7";
    return {
        {"empty block", 0, {""}, {"rxmsec"}, ""},
        {"probe", 0, hexBlocks({"00 01 01"}), {"rxmsec", "frame 00 01 01"}, ""},
        {"stray byte before a frame", 0, hexBlocks({"10 00 01 01"}),
         {"rxmsec", "frame 00 01 01", "error EParse 10 "}, ""},
        {"frame split over two blocks", 0, hexBlocks({"00 01", "01"}),
         {"rxmsec", "rxmsec", "frame 00 01 01"}, ""},
        {"two frames in one block", 0, hexBlocks({"00 01 01 21 10 05 36"}),
         {"rxmsec", "frame 00 01 01", "frame 21 10 05 36"}, ""},
        {"frame across the wrap", 254, hexBlocks({"21 10 05 36"}),
         {"rxmsec", "frame 21 10 05 36"}, ""},
        {"data count 15", 0, hexBlocks({n15.c_str()}), {"rxmsec", "frame " + n15}, ""},
        {"sum past 255", 0, hexBlocks({"02 FF 80 90 11"}), {"rxmsec", "frame 02 FF 80 90 11"},
         ""},
        {"stray 0F holds the reply", 0, hexBlocks({"0F 00 01 01"}), {"rxmsec"}, "0F 00 01 01"},
        {"stray 0F skipped once 18 bytes wait", 0,
         hexBlocks({"0F", "00 01 01", "00 01 01 00 01 01 00 01 01 00 01 01 00 01 01"}),
         {"rxmsec", "rxmsec", "rxmsec", "frame 00 01 01", "frame 00 01 01", "frame 00 01 01",
          "frame 00 01 01", "frame 00 01 01", "frame 00 01 01", "error EParse 0F "},
         ""},
        {"resync waits for a longer count", 0, hexBlocks({"00 01 02 00 01 01"}),
         {"rxmsec", "error EParse 00 01 "}, "02 00 01 01"},
        {"oversize block", 100, {repeat(kUnit, kUnits)},
         concat(concat({"rxmsec"}, unitLog()), {"error EParse " + repeat("10 ", kUnits)}), ""},
        {"oversize block after unread bytes", 200,
         {bytesOf("00 01"), bytesOf("01") + repeat(kUnit, kUnits) + bytesOf("21 10")},
         concat(concat({"rxmsec", "rxmsec", "frame 00 01 01"}, unitLog()),
                {"error EParse " + repeat("10 ", kUnits)}),
         "21 10"},
        {"oversize garbage", 0, {repeat(bytesOf("10"), 300)},
         {"rxmsec", "error EParse " + repeat("10 ", 298)}, "10 10"},
    };
}

std::string unreadOf(const p2serial& port)
{
    std::string bytes;
    for (std::uint8_t p = port.outp; p != port.inp; ++p)
        bytes += static_cast<char>(port.rxbuff[p]);
    return hexOf(bytes);
}

} // namespace

TEST(Assembler, CutsChecksAndReportsEveryBlock)
{
    for (const AssemblerCase& c : cases()) {
        SCOPED_TRACE(c.name);
        const p2serial::Owner owner = p2serial::make();
        p2serial& port = *owner;
        port.inp = port.outp = c.start;
        port.waitack = 7;
        LinkEvents events(port);
        std::size_t total = 0;
        for (const std::string& block : c.blocks) {
            port.newrxdata(block);
            total += block.size();
        }
        EXPECT_EQ(events.log(), c.log);
        EXPECT_EQ(unreadOf(port), c.unread);
        // Every byte went into the ring, none was dropped.
        EXPECT_EQ(port.inp, static_cast<std::uint8_t>(c.start + total));
        EXPECT_EQ(port.waitack, events.frames().empty() ? 7 : 0);
    }
}

TEST(Assembler, HandlerSeesTheFrameAtOutpAndInIncmd)
{
    const p2serial::Owner owner = p2serial::make();
    p2serial& port = *owner;
    port.inp = port.outp = 254;
    LinkEvents events(port);
    port.newrxdata(bytesOf("21 10 05 36 00 01 01"));
    EXPECT_EQ(events.frameStarts(), (std::vector<std::uint8_t>{254, 2}));
    // incmd keeps the last frame and, past it, what the longer one before left there.
    EXPECT_EQ(hexOf(std::string(port.incmd.begin(), port.incmd.begin() + 4)), "00 01 01 36");
}

TEST(Assembler, RejectedBytesStayInIncmdWithoutTheirChecksum)
{
    const p2serial::Owner owner = p2serial::make();
    p2serial& port = *owner;
    port.incmd.fill(0xEE);
    port.newrxdata(bytesOf("01 02 03 04"));
    // 01 02 03 04 fails (sum 06); the rest, 02 03 04, waits for a count of 2.
    EXPECT_EQ(hexOf(std::string(port.incmd.begin(), port.incmd.begin() + 4)), "01 02 03 EE");
    EXPECT_EQ(unreadOf(port), "02 03 04");
}

// The stamp is the time the block was taken, not the time its frames were handled: it is
// taken before a byte is stored, so it reads no later than the clock inside the first frame's
// handler. Each handler lets the clock move on before it returns, so a stamp taken after the
// frames were cut would read later.
TEST(Assembler, StampIsTakenWhenTheBlockIsTaken)
{
    const p2serial::Owner owner = p2serial::make();
    p2serial& port = *owner;
    port.inp = port.outp = 10;
    std::vector<std::string> order;
    double stamp = 0;
    std::uint8_t inpAtStamp = 0;
    std::vector<double> handlerClock;
    QObject::connect(&port, &p2serial::rxmsec, [&](double us) {
        order.emplace_back("rxmsec");
        stamp = us;
        inpAtStamp = port.inp;
    });
    QObject::connect(&port, &p2serial::parseinput, [&](rxframe&) {
        order.emplace_back("frame");
        const double now = platform::Microseconds();
        handlerClock.push_back(now);
        while (platform::Microseconds() <= now) {
        }
    });
    const double before = platform::Microseconds();
    port.newrxdata(bytesOf("00 01 01 21 10 05 36"));

    EXPECT_EQ(order, (std::vector<std::string>{"rxmsec", "frame", "frame"}));
    ASSERT_EQ(handlerClock.size(), 2u);
    EXPECT_EQ(inpAtStamp, 10) << "bytes were stored before the stamp";
    EXPECT_LE(before, stamp);
    EXPECT_LE(stamp, handlerClock[0]);
}

TEST(Assembler, AckpollCountsDownToZero)
{
    const p2serial::Owner owner = p2serial::make();
    p2serial& port = *owner;
    port.waitack = 2;
    port.ackpoll();
    EXPECT_EQ(port.waitack, 1);
    port.ackpoll();
    port.ackpoll();
    EXPECT_EQ(port.waitack, 0);
}
