#include "common/OutputStall.h"

#include <termios.h>

#include "common/ProcessProbe.h"
#include "common/PtyLoopback.h"
#include "platform/Microseconds.h"

namespace {

// How long the watcher looks for a blocked writer before it gives up.
constexpr std::chrono::seconds kWatchLimit{2};

} // namespace

OutputStall::OutputStall(const PtyLoopback& loop, std::mutex& writerLock, int writerTid,
                         std::chrono::microseconds stall)
    : fd_(loop.slaveFd()), writerLock_(writerLock), writerTid_(writerTid)
{
    // Suspended on the terminal's side that the program writes to: the pseudo-terminal then
    // offers no room to write until the output is resumed.
    ::tcflow(fd_, TCOOFF);
    watcher_ = std::thread([this, stall] { watch(stall); });
}

OutputStall::~OutputStall()
{
    finish();
}

void OutputStall::finish()
{
    if (watcher_.joinable())
        watcher_.join();
}

bool OutputStall::writerHoldsLock() const
{
    if (writerLock_.try_lock()) {
        writerLock_.unlock();
        return false;
    }
    return true;
}

// Inside its write, with the lock held, the only thing the writer's thread can sleep on is the
// wait for room.
bool OutputStall::writerBlocked() const
{
    return writerHoldsLock() && processprobe::threadSleeps(writerTid_);
}

void OutputStall::watch(std::chrono::microseconds stall)
{
    sawBlocked = processprobe::waitUntil([this] { return writerBlocked(); }, kWatchLimit);
    blockedUs = platform::Microseconds();
    // The writer is watched through the stall: a write that ends early ends the watch.
    if (sawBlocked)
        processprobe::waitUntil([this] { return !writerHoldsLock(); }, stall);
    blockedAtResume = writerHoldsLock();
    resumedUs = platform::Microseconds();
    ::tcflow(fd_, TCOON);
}
