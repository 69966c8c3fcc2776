// The serial port on a pseudo-terminal: line settings, the byte path, and the calls that
// must be harmless without a port.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include <termios.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "common/PtyLoopback.h"
#include "common/ReadBack.h"
#include "platform/Serial.h"
#include "platform/SerialTermios.h"
#include "platform/Wakeup.h"

using namespace std::chrono_literals;

namespace {

termios settingsOf(const PtyLoopback& loop)
{
    // Zeroed, so a failed tcgetattr is reported as a test failure and still returns settings that
    // are defined.
    termios t{};
    EXPECT_EQ(tcgetattr(loop.slaveFd(), &t), 0);
    return t;
}

bool has(tcflag_t flags, tcflag_t bits)
{
    // True only when all of the bits in the mask are set, not when only some of them are.
    return (flags & bits) == bits;
}

std::string everyByteValue()
{
    // All 256 byte values in order, 0 to 255, so that any translation, stripping or flow-control
    // handling of a byte would show up.
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    return bytes;
}

} // namespace

TEST(SerialLine, OpensWithTheP2SettingsAndRestoresThePortOnClose)
{
    PtyLoopback loop;
    platform::Serial serial;
    // The checks below show what these codes do: baud 12 opens at B38400, bits 3 gives CS8, parity
    // 1 sets PARODD, stop 2 sets CSTOPB.
    serial.setBaud(12);
    serial.setBits(3);
    serial.setParity(1);
    serial.setStop(2);
    serial.setSerialPort(loop.port());
    ASSERT_TRUE(serial.Open());
    EXPECT_TRUE(serial.isOpen());

    const termios t = settingsOf(loop);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B38400));
    EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B38400));
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    // A pseudo-terminal keeps PARODD and CSTOPB but drops PARENB.
    EXPECT_TRUE(has(t.c_cflag, CSTOPB | PARODD | CLOCAL | CREAD));
    // Raw line: no hardware or software flow control, no CR translation or bit stripping, no echo,
    // canonical lines or signals, and no output processing.
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0U);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP | INPCK), 0U);
    EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0U);
    EXPECT_EQ(t.c_oflag & OPOST, 0U);

    serial.Close();
    EXPECT_FALSE(serial.isOpen());
    const termios after = settingsOf(loop);
    // Close puts back the settings the port had before Open, so the stop and odd-parity bits and
    // the 38400 speed are gone.
    EXPECT_EQ(after.c_cflag & (CSTOPB | PARODD), 0U);
    EXPECT_NE(cfgetospeed(&after), static_cast<speed_t>(B38400));
}

TEST(SerialLine, SettingsChangedWhileOpenTakeEffectAtOnce)
{
    PtyLoopback loop;
    platform::Serial serial;
    serial.setSerialPort(loop.port());
    ASSERT_TRUE(serial.Open());
    const termios initial = settingsOf(loop);
    // With no baud set the port opens at B57600, baud code 13, the same default that UnknownCodes
    // reads back.
    EXPECT_EQ(cfgetospeed(&initial), static_cast<speed_t>(B57600));

    struct Case {
        int baud;
        speed_t speed;
    };
    // Each code is applied to the open port at once; reading back the slave's termios after each
    // call shows the new speed without a reopen.
    for (const Case c : {Case{0, B300}, Case{8, B9600}, Case{12, B38400}, Case{13, B57600},
                         Case{14, B115200}, Case{15, B230400}}) {
        serial.setBaud(c.baud);
        const termios t = settingsOf(loop);
        EXPECT_EQ(cfgetospeed(&t), c.speed) << "baud code " << c.baud;
        EXPECT_EQ(serial.Baud(), c.baud);
    }

    serial.setStop(2);
    serial.setXON(true);
    serial.setCTS(true);
    termios t = settingsOf(loop);
    EXPECT_TRUE(has(t.c_cflag, CSTOPB | CRTSCTS));
    EXPECT_TRUE(has(t.c_iflag, IXON | IXOFF));

    serial.setStop(0);
    serial.setXON(false);
    serial.setCTS(false);
    t = settingsOf(loop);
    EXPECT_EQ(t.c_cflag & (CSTOPB | CRTSCTS), 0U);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0U);
}

TEST(SerialLine, UnknownCodesLeaveTheSettingAsItWas)
{
    platform::Serial serial;
    // Baud codes 16 and -1, bits 4, and parity and stop 3 are all outside the known codes and are
    // ignored, so the defaults 13, 3, 0 and 0 remain.
    serial.setBaud(16);
    serial.setBaud(-1);
    serial.setBits(4);
    serial.setParity(3);
    serial.setStop(3);
    EXPECT_EQ(serial.Baud(), 13);
    EXPECT_EQ(serial.Bits(), 3);
    EXPECT_EQ(serial.Parity(), 0);
    EXPECT_EQ(serial.Stop(), 0);
}

// A pseudo-terminal always shows 8 data bits and no parity enable, so the data bits and
// parity as a real adaptor gets them are checked on the composed termios.
TEST(SerialLine, DataBitsAndParityAsAnAdaptorGetsThem)
{
    struct Case {
        int bits;
        int parity;
        tcflag_t size;
        tcflag_t parityFlags;
    };
    // Bits codes 0 to 3 give CS5 to CS8; parity 0 means none, 1 odd and 2 even.
    const Case cases[] = {
        {0, 0, CS5, 0}, {1, 2, CS6, PARENB}, {2, 1, CS7, PARENB | PARODD}, {3, 1, CS8, PARENB | PARODD},
    };
    termios base{};
    // The base already has odd parity, two stop bits, echo and canonical mode, so each case shows
    // that compose clears whatever the settings do not ask for.
    base.c_cflag = CS8 | PARENB | PARODD | CSTOPB;
    base.c_lflag = ECHO | ICANON;
    for (const Case& c : cases) {
        platform::termios_settings::LineSettings settings;
        settings.bits = c.bits;
        settings.parity = c.parity;
        const termios t = platform::termios_settings::compose(base, settings);
        EXPECT_EQ(t.c_cflag & CSIZE, c.size) << "bits code " << c.bits;
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD), c.parityFlags) << "parity code " << c.parity;
        EXPECT_EQ(t.c_cflag & CSTOPB, 0U);
        EXPECT_EQ(t.c_lflag & (ECHO | ICANON), 0U);
    }
}

TEST(SerialLine, EveryByteValueMakesTheRoundTripUnchanged)
{
    PtyLoopback loop;
    platform::Serial serial;
    serial.setSerialPort(loop.port());
    ASSERT_TRUE(serial.Open());

    const std::string probe("\x00\x01\x01", 3);
    serial.Write(probe);
    EXPECT_EQ(readBack(serial, probe.size()), probe);

    // Two passes of every value, 512 bytes in all, must come back identical after the short probe
    // has done so.
    const std::string all = everyByteValue() + everyByteValue();
    serial.Write(all);
    EXPECT_EQ(readBack(serial, all.size()), all);
}

TEST(SerialLine, ReadsAndWritesAreHarmlessWithNothingToDo)
{
    platform::Serial serial;
    // Without a port, reads return empty, waits return false, writes do nothing, and a repeated
    // Close is harmless.
    EXPECT_EQ(serial.ReadAll(), "");
    serial.Write("abc");
    EXPECT_FALSE(serial.waitReadable(-1, 0ms));
    serial.Close();
    serial.Close();

    PtyLoopback loop;
    loop.setCapture(true);
    serial.setSerialPort(loop.port());
    ASSERT_TRUE(serial.Open());
    EXPECT_EQ(serial.ReadAll(), "");
    EXPECT_FALSE(serial.waitReadable(-1, 0ms));
    serial.Close();
    serial.Close();
    EXPECT_FALSE(serial.isOpen());
    EXPECT_EQ(serial.ReadAll(), "");
    serial.Write("abc");
    // Once the port is closed a Write must not reach the device: capture sees no byte within 50
    // ms.
    EXPECT_FALSE(loop.waitForCaptured(1, 50ms));
}

TEST(SerialLine, OpenFailsForAPathThatIsNoPort)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string plainFile = folder.filePath(QStringLiteral("plain")).toStdString();
    {
        std::FILE* f = std::fopen(plainFile.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    const std::string missing = folder.filePath(QStringLiteral("missing")).toStdString();

    // An empty path, a path that does not exist and a regular file all fail to open and leave the
    // port closed with nothing to read.
    for (const std::string& location : {std::string(), missing, plainFile}) {
        platform::Serial serial;
        serial.setSerialPort({"Port", location});
        EXPECT_FALSE(serial.Open()) << location;
        EXPECT_FALSE(serial.isOpen());
        EXPECT_EQ(serial.ReadAll(), "");
    }
}

TEST(SerialLine, CloseAndOpenAgainGoOnWorking)
{
    PtyLoopback first("First");
    PtyLoopback second("Second");
    platform::Serial serial;
    // Opening the first loopback again after the second shows that Close leaves nothing behind
    // that stops a port from reopening.
    for (const PtyLoopback* loop : {&first, &second, &first}) {
        serial.setSerialPort(loop->port());
        ASSERT_TRUE(serial.Open());
        serial.Write("xyz");
        EXPECT_EQ(readBack(serial, 3), "xyz");
        serial.Close();
    }
}

TEST(SerialLine, WaitReadableReturnsForTheWakeEventAndForClose)
{
    PtyLoopback loop;
    platform::Serial serial;
    serial.setSerialPort(loop.port());
    ASSERT_TRUE(serial.Open());
    platform::Wakeup wake;

    auto waiting = std::async(std::launch::async, [&] { return serial.waitReadable(wake.fd(), 60s); });
    // Still pending after 50 ms, so the wait blocks until something ends it and does not return at
    // once.
    EXPECT_EQ(waiting.wait_for(50ms), std::future_status::timeout);
    wake.raise();
    ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
    EXPECT_FALSE(waiting.get());
    // Clearing the event means the second wait can only be ended by Close.
    wake.clear();

    waiting = std::async(std::launch::async, [&] { return serial.waitReadable(wake.fd(), 60s); });
    EXPECT_EQ(waiting.wait_for(50ms), std::future_status::timeout);
    // A Close from another thread releases a blocked waiter, which then returns false.
    serial.Close();
    ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
    EXPECT_FALSE(waiting.get());
}

// Another thread reads and writes while the UI thread closes and opens the port again and
// again: no crash, no race, and every read is whole bytes of what was sent. Each time the port
// is open again, the other thread must read before it closes once more, so reads and reopens
// interleave all through.
TEST(SerialLine, OtherThreadsUseThePortWhileItIsClosedAndOpened)
{
    PtyLoopback loop;
    platform::Serial serial;
    serial.setSerialPort(loop.port());
    ASSERT_TRUE(serial.Open());

    std::atomic<bool> stop{false};
    std::atomic<std::size_t> readCount{0};
    std::string got;
    std::thread reader([&] {
        while (!stop.load()) {
            if (serial.waitReadable(-1, 5ms)) {
                const std::string bytes = serial.ReadAll();
                got += bytes;
                readCount += bytes.size();
            }
            // Writes from this thread come back as echo, so every byte read is an 'a', whether it
            // came from the echo or from the injection below.
            serial.Write("a");
        }
    });
    constexpr int kReopens = 50;
    int reopens = 0;
    // The loop stops early if a reopen fails or if no read follows within five seconds; the checks
    // below report either case.
    bool readAgain = true;
    for (; reopens < kReopens && readAgain; ++reopens) {
        serial.Close();
        if (!serial.Open())
            break;
        const std::size_t before = readCount.load();
        loop.inject("a");
        // The next Close happens only after the reader has read from the port opened this turn, so
        // reads and reopens alternate all through the loop.
        readAgain = QTest::qWaitFor([&] { return readCount.load() > before; }, 5000);
    }
    stop.store(true);
    reader.join();
    EXPECT_EQ(reopens, kReopens);
    EXPECT_TRUE(readAgain) << "nothing was read after reopen " << reopens;
    EXPECT_GE(got.size(), static_cast<std::size_t>(kReopens));
    // Any byte other than 'a' would mean that a read returned a torn or foreign byte.
    EXPECT_EQ(got.find_first_not_of('a'), std::string::npos);
}

// A run that ended without closing the port leaves a pseudo-terminal in our settings, less the
// parity-enable flag it cannot keep; the next run must still open it.
TEST(SerialLine, OpensAPortThatKeptTheSettingsOfAnEarlierRun)
{
    PtyLoopback loop;
    platform::Serial serial;
    serial.setBaud(12);
    serial.setParity(1);
    serial.setStop(2);
    serial.setSerialPort(loop.port());
    ASSERT_TRUE(serial.Open());
    const termios left = settingsOf(loop);
    serial.Close();
    // Writing the saved settings back after Close leaves the port as an earlier run that never
    // closed it would have left it.
    ASSERT_EQ(tcsetattr(loop.slaveFd(), TCSANOW, &left), 0);

    // The port must open again from these settings and still carry every byte value unchanged,
    // zero included.
    ASSERT_TRUE(serial.Open());
    serial.Write(std::string{'\x00', '\x01', '\x01'});
    EXPECT_EQ(readBack(serial, 3), std::string({'\x00', '\x01', '\x01'}));
}
