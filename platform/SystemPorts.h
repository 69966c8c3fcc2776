#pragma once

#include <future>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One serial port as the platform lists it: the name shown to the user and the device path
// that opens it.
struct SerialPortInfo {
    std::string Name;
    std::string location;
};

// The list of serial ports the platform offers, in the platform's order. By default it is
// asked of the system each time; tests and benchmarks install their own list (pseudo-terminals)
// before any window is built, so that no real device is ever listed or opened. While a snapshot
// is in use (start-up, see StartupPorts), every ask gets that one list instead.
class SystemPorts {
public:
    static int SerialPortCount();
    // Port number i (from 0), or nothing when the list has no such port (it can change
    // between two calls).
    static std::optional<SerialPortInfo> SerialPort(int i);
    // The whole list, asked once. Asking the system takes milliseconds (it walks every
    // terminal device), so code that wants every port takes them all here in one call.
    static std::vector<SerialPortInfo> SerialPorts();

    // The system's own list, asked now.
    static std::vector<SerialPortInfo> systemList();

    static void install(std::vector<SerialPortInfo> ports);
    static void useSystemList();

    // Until endSnapshot, every ask is answered with this list, waiting for it if it is still
    // being made. It takes precedence over an installed list.
    static void useSnapshot(std::shared_future<std::vector<SerialPortInfo>> ports);
    static void endSnapshot();
};

} // namespace platform
