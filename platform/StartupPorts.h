#pragma once

#include <functional>
#include <future>
#include <vector>

#include "platform/SystemPorts.h"

namespace platform {

// The port list for the start-up. Asking the system for its ports takes milliseconds (it walks
// every terminal device), and start-up asks twice when a port is remembered: the chooser fills
// its rows, then the remembered port is opened by its number. So the ports are listed once, on
// a worker thread, while the menus and the window are being made; every ask until finish gets
// that one list, waiting for it if it is not ready yet. The chooser's rows and the opened port
// then come from the same moment, too. (Started before the application object, the listing
// slowed that object's own start-up: both load libraries.)
class StartupPorts {
public:
    using Lister = std::function<std::vector<SerialPortInfo>()>;

    explicit StartupPorts(Lister lister = &SystemPorts::systemList);
    ~StartupPorts();
    StartupPorts(const StartupPorts&) = delete;
    StartupPorts& operator=(const StartupPorts&) = delete;

    // Start-up is over: asks go to the system again. The worker has ended when this returns.
    void finish();

private:
    std::shared_future<std::vector<SerialPortInfo>> ports_;
};

} // namespace platform
