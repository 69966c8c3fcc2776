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

p2serial* LinkHost::p2serial1()
{
    if (std::this_thread::get_id() != maker_) {
        {
            const std::lock_guard lock(asksMutex_);
            ++readerAsks_;
        }
        asked_.notify_all();
    }
    return serial_.get();
}

bool LinkHost::waitForReaderAsks(int count, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(asksMutex_);
    return asked_.wait_for(lock, timeout, [&] { return readerAsks_ >= count; });
}
