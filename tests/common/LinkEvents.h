#pragma once

#include <QMetaObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class p2serial;

// Records what a serial port object raises, in order and from whichever thread raised it:
// connected directly, as the main window connects its handlers. It stops the port's reader
// thread when it goes, so it may go before the port.
//
// The log holds one line per event: "rxmsec", "frame 00 01 01" (the n+3 bytes of incmd) or
// "error <text>"; newname goes to names() only.
class LinkEvents {
public:
    explicit LinkEvents(p2serial& port);
    ~LinkEvents();
    LinkEvents(const LinkEvents&) = delete;
    LinkEvents& operator=(const LinkEvents&) = delete;

    std::vector<std::string> log() const;
    // The good frames as raw bytes, in the order they were handed on.
    std::vector<std::string> frames() const;
    // The thread that handed on each frame, and outp while its handler ran.
    std::vector<std::thread::id> frameThreads() const;
    std::vector<std::uint8_t> frameStarts() const;
    std::vector<QString> names() const;
    int rxmsecCount() const;
    std::vector<std::thread::id> rxmsecThreads() const;

    // Waits, processing events, until count frames have been handed on in all.
    bool waitForFrames(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    p2serial& port_;
    mutable std::mutex eventsMutex_; // guards everything below
    std::vector<std::string> log_;
    std::vector<std::string> frames_;
    std::vector<std::thread::id> frameThreads_;
    std::vector<std::uint8_t> frameStarts_;
    std::vector<QString> names_;
    std::vector<std::thread::id> rxmsecThreads_;
    std::vector<QMetaObject::Connection> connections_;
};

// "00 01 01" for the bytes 00 01 01; and back.
std::string hexOf(const std::string& bytes);
std::string bytesOf(const std::string& hex);
