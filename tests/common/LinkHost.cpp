#include "common/LinkHost.h"

#include <cassert>

namespace {

// Written on the UI thread before any reader thread starts and after the last one has been
// joined, so the readers need no lock to reach it.
LinkHost* installedHost = nullptr;

MainLink& installedLink()
{
    return *installedHost;
}

} // namespace

LinkHost::Installation::Installation(LinkHost& host)
{
    assert(!installedHost && "one LinkHost at a time");
    installedHost = &host;
    MainLink::install(&installedLink);
}

LinkHost::Installation::~Installation()
{
    installedHost = nullptr;
}

LinkHost::LinkHost() : installation_(*this), serial_(p2serial::make()), events_(*serial_) {}

LinkHost::~LinkHost()
{
    serial_->stopReader();
}
