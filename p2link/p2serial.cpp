// The serial port object: line settings, opening and closing, the receive ring with its frame
// assembler, and the data-available path.
//
// Two readers feed the assembler: the reader thread while it polls, the data-available handler
// on the UI thread otherwise. Polling can be switched on or off between any two reads, so both
// readers go through readBlock, which holds read_mutex_ across the read and the assembler pass
// that takes its bytes: blocks are assembled in the order in which they left the port. The
// assembler's own lock keeps one pass at a time for any caller.
#include "p2link/p2serial.h"

#include "p2link/serialthread.h"
#include "platform/Dialogs.h"
#include "platform/Microseconds.h"
#include "platform/SystemPorts.h"
#include "support/config.h"
#include "support/vxsr.h"

namespace {

// P2 line settings: 38400 baud, 8 data bits, odd parity, 2 stop bits.
constexpr int kBaud38400 = 12;
constexpr int kBits8 = 3;
constexpr int kParityOdd = 1;
constexpr int kStop2 = 2;

// The ring holds at most 255 unread bytes: equal positions mean empty.
constexpr std::uint8_t kRingCapacity = 255;

} // namespace

p2serial::Owner p2serial::make()
{
    return Owner(new p2serial());
}

void p2serial::Retire::operator()(p2serial* port) const
{
    port->stopReader();
    delete port;
}

p2serial::p2serial() = default;

// Retire has stopped the reader thread already; stopping it again returns at once. Stopped here
// too, so that no thread reaches the object once its destruction has begun.
p2serial::~p2serial()
{
    stopReader();
}

void p2serial::init()
{
    setBaud(kBaud38400);
    setBits(kBits8);
    setParity(kParityOdd);
    setStop(kStop2);
    stopReader();
    serialthread1_ = std::make_unique<serialthread>();
    serialthread1_->Run();
    // The new thread starts idle: whatever the data-available path left to the old one is its
    // own again.
    rearmDataAvailable();
}

void p2serial::portopen(int i)
{
    Close();
    init();
    if (i >= 0) {
        // A number the platform no longer lists opens nothing, like any other failed open.
        setSerialPort(platform::SystemPorts::SerialPort(i).value_or(platform::SerialPortInfo{}));
        serialopen = Open();
        if (serialopen) {
            portname = QString::fromStdString(SerialPort().Name);
            config::putconfig(QStringLiteral("controlport"), portname);
        } else {
            portname = QStringLiteral("None");
            platform::Dialogs::current().msgBox("Error opening Controller serial port");
        }
    } else {
        portname = QStringLiteral("None");
    }
    emit newname(portname);
}

void p2serial::portclose()
{
    Close();
    serialopen = false;
    stopReader();
}

void p2serial::ackpoll()
{
    const std::lock_guard lock(assembler_mutex_);
    if (waitack != 0)
        --waitack;
}

void p2serial::Event_DataAvailable()
{
    if (readElsewhere())
        return; // the reader thread polls; the bytes stay in the port for it
    if (p2flag.load())
        return; // an earlier pass is still running on this thread
    p2flag.store(true);
    readBlock(true);
    p2flag.store(false);
    // Bytes that arrived during the pass are this path's too: the port would take them for
    // another reader's and stay silent, so have it announce them again.
    rearmDataAvailable();
}

// serialthread1_ changes only in init, on the UI thread, after the old thread has been joined;
// the only other thread that asks is that reader thread itself.
bool p2serial::readElsewhere() const
{
    return serialthread1_ && serialthread1_->p2thread.load();
}

void p2serial::readBlock(bool handOnEmpty)
{
    const std::lock_guard lock(read_mutex_);
    const std::string bytes = ReadAll();
    if (handOnEmpty || !bytes.empty())
        newrxdata(bytes);
}

void p2serial::stopReader()
{
    if (serialthread1_)
        serialthread1_->Kill();
}

// A block larger than the ring's free room is taken in pieces: append until the ring is full,
// cut frames (which leaves at most 17 bytes unread), append the next piece. No byte is dropped
// and no unread byte is overwritten; the block still gets one stamp and at most one report.
void p2serial::newrxdata(std::string_view block)
{
    const std::lock_guard lock(assembler_mutex_);
    const std::size_t size = block.size();
    emit rxmsec(platform::Microseconds());
    if (size == 0)
        return;
    QString skipped;
    std::size_t taken = 0;
    while (taken < size) {
        taken += append(block.substr(taken));
        cutFrames(skipped);
    }
    if (!skipped.isEmpty())
        emit debugerror(QStringLiteral("EParse ") + skipped);
}

std::size_t p2serial::append(std::string_view bytes)
{
    std::size_t count = 0;
    while (count < bytes.size() && unread() < kRingCapacity) {
        rxbuff[inp] = static_cast<std::uint8_t>(bytes[count]);
        ++inp;
        ++count;
    }
    return count;
}

std::uint8_t p2serial::ringAt(std::size_t offset) const
{
    return rxbuff[static_cast<std::uint8_t>(outp + offset)];
}

void p2serial::cutFrames(QString& skipped)
{
    while (inp != outp) {
        const std::size_t n = rxbuff[outp] % 16u;
        if (unread() < n + 3)
            return; // incomplete: the rest comes with a later block
        std::uint8_t sum = 0;
        for (std::size_t i = 0; i <= n + 1; ++i) {
            incmd[i] = ringAt(i);
            sum = static_cast<std::uint8_t>(sum + incmd[i]);
        }
        if (sum == ringAt(n + 2)) {
            incmd[n + 2] = sum;
            waitack = 0;
            emit parseinput(incmd); // outp still points at the frame while it is handled
            outp = static_cast<std::uint8_t>(outp + n + 3);
        } else {
            skipped += vxsr::byte2hex(rxbuff[outp]) + QLatin1Char(' ');
            ++outp;
        }
    }
}
