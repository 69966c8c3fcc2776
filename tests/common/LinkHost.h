#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "common/LinkEvents.h"
#include "p2link/MainLink.h"
#include "p2link/p2serial.h"

// A stand-in for the main window in tests of the P2 link: it owns the one serial port object and
// is MainLink::main() for its lifetime, so the reader thread and the frame writer find the port
// as they find the window's. It records the port's events from the start. One host at a time.
//
// Like the window, it stops the port's reader thread before any of it goes: the thread reaches
// the host, the port and the recorder. Final, so that no subclass is half gone meanwhile.
class LinkHost final : public MainLink {
public:
    LinkHost();
    ~LinkHost() override;
    LinkHost(const LinkHost&) = delete;
    LinkHost& operator=(const LinkHost&) = delete;

    // Counts the asks from other threads than the one that made the host: the reader thread
    // asks once at the start of every polling turn.
    p2serial* p2serial1() override;
    p2serial& serial() { return *serial_; }
    LinkEvents& events() { return events_; }

    // Waits until other threads have asked for the port count times in all; true when in time.
    bool waitForReaderAsks(int count, std::chrono::milliseconds timeout);

private:
    // Installs the host and takes it back when it goes.
    class Installation {
    public:
        explicit Installation(LinkHost& host);
        ~Installation();
        Installation(const Installation&) = delete;
        Installation& operator=(const Installation&) = delete;
    };

    Installation installation_;
    const std::thread::id maker_ = std::this_thread::get_id();
    std::mutex asksMutex_; // guards readerAsks_
    std::condition_variable asked_;
    int readerAsks_ = 0;
    p2serial::Owner serial_;
    LinkEvents events_;
};
