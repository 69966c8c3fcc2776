/*
 * Starts the lister on its own thread and gives its shared result to SystemPorts as the snapshot.
 */
#include "platform/StartupPorts.h"

namespace platform {

StartupPorts::StartupPorts(Lister lister)
    : ports_(std::async(std::launch::async, std::move(lister)).share())
{
    SystemPorts::useSnapshot(ports_);
}

StartupPorts::~StartupPorts()
{
    finish();
}

void StartupPorts::finish()
{
    if (!ports_.valid())
        return;
    // The snapshot ends before the wait, so new asks go to the system while the worker finishes.
    SystemPorts::endSnapshot();
    ports_.wait();
    ports_ = {};
}

} // namespace platform
