#pragma once

#include "p2link/MainLink.h"
#include "p2link/p2serial.h"

// The serial port object as a host holds it, with its data-available handler reachable, so a
// test can run the handler as the port's notifier would.
class HostedSerial : public p2serial {
public:
    using p2serial::p2serial;
    void dataAvailable() { Event_DataAvailable(); }
};

// A stand-in for the main window in tests of the P2 link: it owns the one serial port object and
// is MainLink::main() for its lifetime, so the reader thread and the frame writer find the port
// as they find the window's. One host at a time.
class LinkHost : public MainLink {
public:
    LinkHost();
    ~LinkHost() override;
    LinkHost(const LinkHost&) = delete;
    LinkHost& operator=(const LinkHost&) = delete;

    p2serial* p2serial1() override { return &serial_; }
    HostedSerial& serial() { return serial_; }

private:
    // Installs the host and takes it back when it goes. Declared before the port, so the host
    // stays reachable until the port has stopped its reader thread.
    class Installation {
    public:
        explicit Installation(LinkHost& host);
        ~Installation();
        Installation(const Installation&) = delete;
        Installation& operator=(const Installation&) = delete;
    };

    Installation installation_;
    HostedSerial serial_;
};
