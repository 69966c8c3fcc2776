#pragma once

#include <termios.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "platform/SerialTermios.h"
#include "platform/Wakeup.h"

namespace platform {

// One open descriptor of a serial port, shared by every thread that is using it for the
// length of one call. Close lets go of the port's own reference and raises the cancel event,
// so a thread waiting in poll returns at once; the descriptor closes when the last user lets
// go, so no thread ever uses a descriptor number that was closed and perhaps reused.
//
// A line whose port disappeared (hang-up, I/O error) is dead: it reads and writes nothing,
// and its waits no longer watch the port.
class SerialLine {
public:
    // Opens path non-blocking and without becoming its controlling terminal, saves the
    // settings it had in `saved` and applies `settings` on top of them; nullptr when any
    // step fails.
    static std::shared_ptr<SerialLine> open(const std::string& path,
                                            const termios_settings::LineSettings& settings,
                                            termios& saved);
    ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    int fd() const { return fd_; }
    bool dead() const { return dead_.load(); }
    void markDead() { dead_.store(true); }

    // Applied without reading back: pseudo-terminals keep only part of the settings.
    void apply(const termios& settings) const;
    // Wakes every waiter for good; the line is being let go.
    void cancel();

    // Every byte waiting, without blocking.
    std::string readAll();
    // Writes all of bytes, waiting at most `stall` for room; the rest is dropped then.
    void writeAll(const std::string& bytes, std::chrono::milliseconds stall);
    // Waits until bytes wait, wakeFd (-1: none) is raised, the line is cancelled or the
    // deadline passes; true when bytes wait.
    bool waitReadable(int wakeFd, std::chrono::steady_clock::time_point deadline);

    // Checks without waiting whether the port has hung up, and marks the line dead if so.
    bool checkGone();
    // Bytes waiting to be read; a port that cannot tell is dead.
    int waiting();

private:
    explicit SerialLine(int portFd);

    const int fd_;
    Wakeup cancelled_; // raised for good by cancel
    std::atomic<bool> dead_{false};
};

} // namespace platform
