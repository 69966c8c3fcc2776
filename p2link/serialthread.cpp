// The reader thread.
//
// Every wait of the loop stands on the wake-up event, which setp2thread and Kill raise after
// they change a flag, so a change is seen at once: a Run press is not answered a second late
// and stopping never waits out a sleep. While polling, the loop waits on the port and the
// event together and reads as soon as bytes arrive, so it neither spins nor sleeps.
//
// While p2thread is set, the port's data-available handler leaves the bytes to this thread, and
// the port raises no further data-available events until someone reads or rearms it. So after
// polling, and after any wake-up (polling may have been switched on and off again before the
// loop looked), the first idle turn rearms the port, as the end of the loop does: the
// data-available path then takes over whatever is waiting, and no byte is stranded. The port
// rearms itself when it starts a new thread, for bytes that an old one never looked at.
#include "p2link/serialthread.h"

#include <chrono>

#include "p2link/MainLink.h"
#include "p2link/p2serial.h"

namespace {

constexpr std::chrono::milliseconds kIdleSleep{1000};
// Longest wait for the port while polling; flag changes wake the loop sooner.
constexpr std::chrono::milliseconds kPollWait{1000};

} // namespace

serialthread::serialthread() = default;

serialthread::~serialthread()
{
    Kill();
}

void serialthread::setp2thread(bool on)
{
    p2thread.store(on);
    wakeup_.raise();
}

void serialthread::Run()
{
    if (!thread_.joinable())
        thread_ = std::thread([this] { Event_Run(); });
}

void serialthread::Kill()
{
    p2thread.store(false);
    p2open.store(false);
    wakeup_.raise();
    if (thread_.joinable())
        thread_.join();
}

bool serialthread::running() const
{
    return thread_.joinable() && !ended_.load();
}

void serialthread::Event_Run()
{
    p2serial* port = nullptr; // the port of the last turn that took one
    bool handBack = false;    // the data-available path may have left bytes to this thread
    while (p2open.load()) {
        if (p2thread.load()) {
            port = MainLink::main().p2serial1();
            pollTurn(port);
            handBack = true;
            continue;
        }
        if (handBack) {
            port = MainLink::main().p2serial1();
            if (port)
                port->rearmDataAvailable();
        }
        // A wake-up means a flag changed: polling may have been on and off again meanwhile,
        // with the data-available path standing aside, so the next turn hands the port back.
        handBack = sleepTurn();
    }
    if (handBack && port)
        port->rearmDataAvailable();
    ended_.store(true);
}

void serialthread::pollTurn(p2serial* port)
{
    if (!port) {
        sleepTurn();
        return;
    }
    port->readBlock(false);
    // When bytes end the wait, the block is read and stamped first: a wake-up raised meanwhile
    // stays pending, so the next wait returns at once and takes it back then.
    if (!port->waitReadable(wakeup_.fd(), kPollWait))
        wakeup_.clear();
}

bool serialthread::sleepTurn()
{
    const bool woken = wakeup_.wait(kIdleSleep);
    wakeup_.clear();
    return woken;
}
