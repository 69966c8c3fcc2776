#pragma once

#include <atomic>
#include <thread>

#include "platform/Wakeup.h"

class p2serial;

// The reader thread. While p2thread is set it waits for the main window's serial port to become
// readable and hands every non-empty read to the frame assembler at once; while it is clear it
// sleeps in 1000 ms turns, woken early when p2thread is set or the thread is stopped. The loop
// ends when p2open is cleared.
class serialthread {
public:
    serialthread();
    ~serialthread();  // stops the thread if it still runs
    serialthread(const serialthread&) = delete;
    serialthread& operator=(const serialthread&) = delete;

    // Flags are written on the UI thread and read by the loop at the start of every turn.
    std::atomic<bool> p2open{true};
    std::atomic<bool> p2thread{false};

    // Sets p2thread and wakes the loop so that the change takes effect at once. Change p2thread
    // only through here: a plain store is seen at the loop's next turn, up to a second later,
    // and bytes that the data-available path left to the thread meanwhile wait that long too.
    void setp2thread(bool on);

    void Run();
    // Stops the thread: clears p2thread, then p2open, wakes the loop and joins it.
    void Kill();
    // True from Run until the loop has ended (UI thread).
    bool running() const;

private:
    void Event_Run();
    // One polling turn: read what is waiting, then wait until more arrives or a flag changes.
    void pollTurn(p2serial* port);
    // One idle turn; true when a flag change woke it.
    bool sleepTurn();

    platform::Wakeup wakeup_;
    std::atomic<bool> ended_{false};
    std::thread thread_;  // UI thread only
};
