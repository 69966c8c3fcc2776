#pragma once

#include <chrono>

namespace platform {

// A wake-up signal that one thread waits on and others raise, over an eventfd so that it can
// also stand beside a port in a poll (Serial::waitReadable). Raising it is async-safe and never
// blocks; a raise stays pending until the waiter clears it.
class Wakeup {
public:
    Wakeup();
    ~Wakeup();
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    void raise();
    // Takes back any pending raise.
    void clear();
    // Waits until raised or the timeout passes; true when raised. Does not clear.
    bool wait(std::chrono::milliseconds timeout);
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

} // namespace platform
