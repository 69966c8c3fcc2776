/*
 * Connects a recorder directly to a serial port's signals, so each handler runs on whichever
 * thread emits and appends to shared vectors under one mutex. The accessors hand back copies taken
 * under that same lock. hexOf and bytesOf convert bytes to and from the log's text form.
 */
#include "common/LinkEvents.h"

#include <QObject>
#include <QTest>

#include <sstream>

#include "p2link/p2serial.h"

std::string hexOf(const std::string& bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (!text.empty())
            text += ' ';
        // High nibble first, then low: the byte 0xA5 gives "A5", and bytes are joined by single
        // blanks.
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

std::string bytesOf(const std::string& hex)
{
    std::istringstream in(hex);
    std::string bytes;
    std::string word;
    // Each blank-separated word is read as one hex byte, so "00 0A" gives the two bytes 0 and 10.
    while (in >> word)
        bytes += static_cast<char>(std::stoi(word, nullptr, 16));
    return bytes;
}

LinkEvents::LinkEvents(p2serial& port) : port_(port)
{
    connections_.push_back(QObject::connect(&port, &p2serial::rxmsec, [this](double) {
        const std::lock_guard lock(eventsMutex_);
        log_.emplace_back("rxmsec");
        // The emitting thread's id is kept with each event, so a test can check which thread
        // raised it.
        rxmsecThreads_.push_back(std::this_thread::get_id());
    }));
    connections_.push_back(QObject::connect(&port, &p2serial::parseinput, [this](rxframe& f) {
        // The low four bits of the first byte give the payload length, and the frame keeps that
        // many plus 3 bytes: a first byte of 0x02 keeps 5.
        const std::string bytes(f.begin(), f.begin() + (f[0] % 16) + 3);
        const std::lock_guard lock(eventsMutex_);
        log_.push_back("frame " + hexOf(bytes));
        frames_.push_back(bytes);
        frameThreads_.push_back(std::this_thread::get_id());
        frameStarts_.push_back(port_.outp); // the handler runs inside the pass
    }));
    connections_.push_back(QObject::connect(&port, &p2serial::debugerror, [this](const QString& t) {
        const std::lock_guard lock(eventsMutex_);
        log_.push_back("error " + t.toStdString());
    }));
    connections_.push_back(QObject::connect(&port, &p2serial::newname, [this](const QString& n) {
        const std::lock_guard lock(eventsMutex_);
        names_.push_back(n);
    }));
}

// A reader thread may be raising an event into this recorder: it stops before the recorder goes.
LinkEvents::~LinkEvents()
{
    port_.stopReader();
    // Disconnecting only once the reader has stopped means no handler can still be running when
    // its connection goes.
    for (const QMetaObject::Connection& connection : connections_)
        QObject::disconnect(connection);
}

std::vector<std::string> LinkEvents::log() const
{
    const std::lock_guard lock(eventsMutex_);
    return log_;
}

std::vector<std::string> LinkEvents::frames() const
{
    const std::lock_guard lock(eventsMutex_);
    return frames_;
}

std::vector<std::thread::id> LinkEvents::frameThreads() const
{
    const std::lock_guard lock(eventsMutex_);
    return frameThreads_;
}

std::vector<std::uint8_t> LinkEvents::frameStarts() const
{
    const std::lock_guard lock(eventsMutex_);
    return frameStarts_;
}

std::vector<QString> LinkEvents::names() const
{
    const std::lock_guard lock(eventsMutex_);
    return names_;
}

int LinkEvents::rxmsecCount() const
{
    const std::lock_guard lock(eventsMutex_);
    return static_cast<int>(rxmsecThreads_.size());
}

std::vector<std::thread::id> LinkEvents::rxmsecThreads() const
{
    const std::lock_guard lock(eventsMutex_);
    return rxmsecThreads_;
}

bool LinkEvents::waitForFrames(std::size_t count, std::chrono::milliseconds timeout) const
{
    // qWaitFor keeps processing events while it polls, so frames raised on the UI thread can still
    // arrive; the timeout is cut to int milliseconds.
    return QTest::qWaitFor([&] { return frames().size() >= count; },
                           static_cast<int>(timeout.count()));
}
