#pragma once

#include "common/FakeDialogs.h"
#include "common/LinkHost.h"
#include "common/PtyLoopback.h"

// The link as most reader tests start it: dialogs faked, one loopback installed as the only
// port, a host whose serial port has opened that port (index 0), and its events recorded from
// before the open. The members go in the reverse order, so the host stops the port's reader
// thread before the loopback closes.
class LoopbackLink {
public:
    LoopbackLink();
    LoopbackLink(const LoopbackLink&) = delete;
    LoopbackLink& operator=(const LoopbackLink&) = delete;

    FakeDialogs& dialogs() { return dialogs_; }
    PtyLoopback& loop() { return loop_; }
    p2serial& port() { return host_.serial(); }
    LinkEvents& events() { return host_.events(); }

private:
    FakeDialogs dialogs_;
    PtyLoopback loop_;
    LinkHost host_;
};
