// The serial port over a POSIX descriptor (SerialLine holds the open descriptor).
//
// DataAvailable is level-triggered: while bytes wait, the notifier fires on every pass of the
// event loop. When the handler leaves bytes waiting (another thread owns the reading), the
// notifier is switched off ("disarmed"); the next ReadAll, or rearmDataAvailable, raises the
// rearm event, whose own notifier switches it on again on the UI thread. So it never fires in
// a loop, and bytes never wait unannounced once nobody else reads them.
//
// While readElsewhere() holds, the port stays disarmed: the other reader's reads raise no
// rearm event, and the notifier is switched off at its first firing even when the reader has
// already taken the bytes. Otherwise every reply would wake the UI thread too, once for the
// notifier and once for the rearm, alongside the reader: that wake-up delays the reader's own
// by tens of microseconds, and the reader's stamp is the measured latency.
#include "platform/Serial.h"

#include "platform/PollUntil.h"
#include "platform/SerialLine.h"
#include "platform/SerialTermios.h"
#include "platform/Wakeup.h"

#include <QSocketNotifier>

#include <mutex>

namespace platform {

namespace {

// A write that finds no room for this long gives up; the P2 link writes 3-byte probes.
constexpr std::chrono::milliseconds kWriteStall{1000};

} // namespace

struct Serial::Port {
    std::mutex lineMutex; // guards line
    std::shared_ptr<SerialLine> line;
    termios saved{}; // the settings the port had before Open (UI thread)
    Wakeup rearmEvent; // raised to have DataAvailable switched on again
    std::atomic<bool> disarmed{false};
    std::unique_ptr<QSocketNotifier> data =
        std::make_unique<QSocketNotifier>(QSocketNotifier::Read);
    std::unique_ptr<QSocketNotifier> rearm =
        std::make_unique<QSocketNotifier>(rearmEvent.fd(), QSocketNotifier::Read);

    std::shared_ptr<SerialLine> current()
    {
        const std::lock_guard lock(lineMutex);
        return line;
    }

    // Puts next in place and hands back the line it replaced.
    std::shared_ptr<SerialLine> replace(std::shared_ptr<SerialLine> next)
    {
        const std::lock_guard lock(lineMutex);
        line.swap(next);
        return next;
    }

    // After the handler: bytes still waiting belong to another reader, so the notifier stays
    // off until someone reads. Disarmed is set before the notifier goes off and the count is
    // taken again after, so a read in between either sees disarmed or empties the port.
    // While another thread does the reading, the notifier goes off whatever is waiting: it
    // would wake the UI thread for every block, at the very moment the reader wakes for it.
    void settle(const Serial& owner, SerialLine& open)
    {
        if (open.checkGone()) {
            data->setEnabled(false);
            return;
        }
        if (owner.readElsewhere()) {
            disarmed.store(true);
            data->setEnabled(false);
            return;
        }
        if (open.waiting() == 0)
            return;
        disarmed.store(true);
        data->setEnabled(false);
        if (open.waiting() == 0 && !open.dead()) {
            disarmed.store(false);
            data->setEnabled(true);
        }
    }

    void onData(Serial& owner)
    {
        const std::shared_ptr<SerialLine> open = current();
        if (!open || open->checkGone()) {
            data->setEnabled(false);
            return;
        }
        owner.Event_DataAvailable();
        if (current() == open) // the handler may have closed or reopened the port
            settle(owner, *open);
    }

    void onRearm(const Serial& owner)
    {
        rearmEvent.clear();
        // A request that comes while another thread reads again is stale: that thread rearms
        // when it stops.
        if (owner.readElsewhere())
            return;
        if (!disarmed.exchange(false))
            return;
        const std::shared_ptr<SerialLine> open = current();
        if (open && !open->dead())
            data->setEnabled(true);
    }
};

Serial::Serial(QObject* parent) : QObject(parent), p_(std::make_unique<Port>())
{
    p_->data->setEnabled(false);
    connect(p_->data.get(), &QSocketNotifier::activated, this, [this] { p_->onData(*this); });
    connect(p_->rearm.get(), &QSocketNotifier::activated, this, [this] { p_->onRearm(*this); });
}

Serial::~Serial()
{
    Close();
}

namespace {

termios_settings::LineSettings settingsOf(const Serial& serial)
{
    return {serial.Baud(), serial.Bits(), serial.Parity(), serial.Stop(), serial.XON(),
            serial.CTS()};
}

} // namespace

// Every setter applies at once to an open port; a code that means nothing is ignored.
void Serial::applySettings()
{
    if (const std::shared_ptr<SerialLine> open = p_->current())
        open->apply(termios_settings::compose(p_->saved, settingsOf(*this)));
}

void Serial::setBaud(int code)
{
    if (termios_settings::knownBaud(code))
        baud_ = code;
    applySettings();
}

void Serial::setBits(int code)
{
    if (termios_settings::knownBits(code))
        bits_ = code;
    applySettings();
}

void Serial::setParity(int code)
{
    if (termios_settings::knownParity(code))
        parity_ = code;
    applySettings();
}

void Serial::setStop(int code)
{
    if (termios_settings::knownStop(code))
        stop_ = code;
    applySettings();
}

void Serial::setXON(bool on)
{
    xon_ = on;
    applySettings();
}

void Serial::setCTS(bool on)
{
    cts_ = on;
    applySettings();
}

// DTR handshaking has no termios flag on this platform; the setting is kept for the caller.
void Serial::setDTR(bool on)
{
    dtr_ = on;
}

void Serial::setSerialPort(const SerialPortInfo& port)
{
    port_ = port;
}

bool Serial::Open()
{
    Close();
    if (port_.location.empty())
        return false;
    termios saved{};
    const std::shared_ptr<SerialLine> open = SerialLine::open(port_.location, settingsOf(*this), saved);
    if (!open)
        return false;
    p_->saved = saved;
    p_->disarmed.store(false);
    p_->replace(open);
    p_->data->setSocket(open->fd());
    p_->data->setEnabled(true);
    return true;
}

void Serial::Close()
{
    const std::shared_ptr<SerialLine> open = p_->replace(nullptr);
    if (!open)
        return;
    p_->data->setEnabled(false);
    p_->disarmed.store(false);
    open->apply(p_->saved);
    open->cancel();
}

bool Serial::isOpen() const
{
    return p_->current() != nullptr;
}

void Serial::Write(const std::string& bytes)
{
    if (const std::shared_ptr<SerialLine> open = p_->current())
        open->writeAll(bytes, kWriteStall);
}

std::string Serial::ReadAll()
{
    const std::shared_ptr<SerialLine> open = p_->current();
    if (!open)
        return {};
    std::string bytes = open->readAll();
    if (p_->disarmed.load() && !readElsewhere())
        p_->rearmEvent.raise();
    return bytes;
}

bool Serial::waitReadable(int wakeFd, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    if (const std::shared_ptr<SerialLine> open = p_->current())
        return open->waitReadable(wakeFd, deadline);
    // No (live) port: sleep on wakeFd alone, or just sleep without one.
    pollfd wake{wakeFd, POLLIN, 0};
    pollUntil(&wake, wakeFd >= 0 ? 1 : 0, deadline);
    return false;
}

void Serial::rearmDataAvailable()
{
    p_->rearmEvent.raise();
}

} // namespace platform
