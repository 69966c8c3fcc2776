// The start-up port list: one listing, on a worker, answers every ask until start-up ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/StartupPorts.h"
#include "platform/SystemPorts.h"

namespace {

using platform::SerialPortInfo;
using platform::SystemPorts;

const std::vector<SerialPortInfo> kInstalled = {{"Installed", "/tmp/installed"}};
const std::vector<SerialPortInfo> kAtStartup = {{"First", "/tmp/first"},
                                                {"Second", "/tmp/second"}};

std::vector<std::string> names(const std::vector<SerialPortInfo>& ports)
{
    std::vector<std::string> out;
    for (const SerialPortInfo& port : ports)
        out.push_back(port.Name);
    return out;
}

} // namespace

TEST(StartupPorts, OneListingAnswersEveryAskUntilStartUpEnds)
{
    SystemPorts::install(kInstalled);
    std::atomic<int> listings{0};
    platform::StartupPorts ports([&] {
        ++listings;
        return kAtStartup;
    });
    EXPECT_EQ(names(SystemPorts::SerialPorts()), names(kAtStartup));
    EXPECT_EQ(SystemPorts::SerialPortCount(), 2);
    ASSERT_TRUE(SystemPorts::SerialPort(1).has_value());
    EXPECT_EQ(SystemPorts::SerialPort(1)->location, "/tmp/second");
    EXPECT_EQ(listings.load(), 1);

    ports.finish();
    EXPECT_EQ(names(SystemPorts::SerialPorts()), names(kInstalled));
    ports.finish();
    EXPECT_EQ(listings.load(), 1);
}

TEST(StartupPorts, AnAskWaitsForTheListStillBeingMade)
{
    SystemPorts::install(kInstalled);
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    platform::StartupPorts ports([opened] {
        opened.wait();
        return kAtStartup;
    });
    auto ask = std::async(std::launch::async, [] { return SystemPorts::SerialPorts(); });
    // The listing cannot end before the gate opens, so neither can the ask.
    EXPECT_EQ(ask.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    gate.set_value();
    EXPECT_EQ(names(ask.get()), names(kAtStartup));
}

// The listing runs on a worker of its own from the start: the ports are ready by the time the
// window asks, rather than listed only then.
TEST(StartupPorts, TheListingStartsOnItsOwnThreadBeforeAnythingAsks)
{
    SystemPorts::install(kInstalled);
    std::promise<std::thread::id> started;
    std::future<std::thread::id> startedOn = started.get_future();
    platform::StartupPorts ports([&started] {
        started.set_value(std::this_thread::get_id());
        return kAtStartup;
    });
    ASSERT_EQ(startedOn.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_NE(startedOn.get(), std::this_thread::get_id());
}
