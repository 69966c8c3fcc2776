#include "platform/SystemPorts.h"

#include <QSerialPortInfo>

#include <mutex>

namespace platform {

namespace {

struct PortList {
    std::mutex listMutex; // guards installed
    std::optional<std::vector<SerialPortInfo>> installed;

    static PortList& instance()
    {
        static PortList list;
        return list;
    }
};

std::vector<SerialPortInfo> currentPorts()
{
    PortList& list = PortList::instance();
    {
        const std::lock_guard lock(list.listMutex);
        if (list.installed)
            return *list.installed;
    }
    std::vector<SerialPortInfo> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.push_back({info.portName().toStdString(), info.systemLocation().toStdString()});
    return ports;
}

} // namespace

int SystemPorts::SerialPortCount()
{
    return static_cast<int>(currentPorts().size());
}

std::optional<SerialPortInfo> SystemPorts::SerialPort(int i)
{
    const std::vector<SerialPortInfo> ports = currentPorts();
    if (i < 0 || static_cast<std::size_t>(i) >= ports.size())
        return std::nullopt;
    return ports[static_cast<std::size_t>(i)];
}

std::vector<SerialPortInfo> SystemPorts::SerialPorts()
{
    return currentPorts();
}

void SystemPorts::install(std::vector<SerialPortInfo> ports)
{
    PortList& list = PortList::instance();
    const std::lock_guard lock(list.listMutex);
    list.installed = std::move(ports);
}

void SystemPorts::useSystemList()
{
    PortList& list = PortList::instance();
    const std::lock_guard lock(list.listMutex);
    list.installed.reset();
}

} // namespace platform
