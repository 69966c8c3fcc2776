/*
 * Answers every port question from one process-wide holder: a snapshot future if one is set, else
 * an installed list, else a fresh system query. The holder's fields are read and written only
 * under its mutex, so install, useSystemList, useSnapshot and endSnapshot can be called from other
 * threads while asks are answered.
 */
#include "platform/SystemPorts.h"

#include <QSerialPortInfo>

#include <mutex>

namespace platform {

namespace {

struct PortList {
    std::mutex listMutex; // guards installed and snapshot
    std::optional<std::vector<SerialPortInfo>> installed;
    std::shared_future<std::vector<SerialPortInfo>> snapshot;

    // Function-local static: built on first use, with initialization that the language makes
    // thread-safe.
    static PortList& instance()
    {
        static PortList list;
        return list;
    }
};

std::vector<SerialPortInfo> currentPorts()
{
    PortList& list = PortList::instance();
    std::shared_future<std::vector<SerialPortInfo>> snapshot;
    {
        const std::lock_guard lock(list.listMutex);
        // A valid snapshot wins over an installed list; with neither, the lock is released before
        // the system is asked.
        if (list.snapshot.valid())
            snapshot = list.snapshot;
        else if (list.installed)
            return *list.installed;
    }
    // Waited for outside the lock: ending the snapshot never waits for its maker.
    if (snapshot.valid())
        return snapshot.get();
    return SystemPorts::systemList();
}

} // namespace

int SystemPorts::SerialPortCount()
{
    return static_cast<int>(currentPorts().size());
}

std::optional<SerialPortInfo> SystemPorts::SerialPort(int i)
{
    const std::vector<SerialPortInfo> ports = currentPorts();
    // The list is fetched once, and the bounds check and the element both come from that copy, so
    // a list that changes cannot make them disagree.
    if (i < 0 || static_cast<std::size_t>(i) >= ports.size())
        return std::nullopt;
    return ports[static_cast<std::size_t>(i)];
}

std::vector<SerialPortInfo> SystemPorts::SerialPorts()
{
    return currentPorts();
}

std::vector<SerialPortInfo> SystemPorts::systemList()
{
    std::vector<SerialPortInfo> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.push_back({info.portName().toStdString(), info.systemLocation().toStdString()});
    return ports;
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

void SystemPorts::useSnapshot(std::shared_future<std::vector<SerialPortInfo>> ports)
{
    PortList& list = PortList::instance();
    const std::lock_guard lock(list.listMutex);
    list.snapshot = std::move(ports);
}

void SystemPorts::endSnapshot()
{
    PortList& list = PortList::instance();
    const std::lock_guard lock(list.listMutex);
    // A default future is invalid, which currentPorts reads as no snapshot.
    list.snapshot = {};
}

} // namespace platform
