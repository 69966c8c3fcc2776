#pragma once

#include <chrono>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>

#include "platform/SystemPorts.h"

// A pseudo-terminal that stands in for a serial adaptor with a looped-back plug.
//
// The slave end is what the program opens, as a platform port (install). A thread on the
// master end echoes every block that arrives, optionally after a fixed delay and optionally
// holding it for its line time at 38400 baud 8O2 (12 bits, 312.5 us a byte) before it hands
// the whole block back at once, as an adaptor delivers it. In capture mode it keeps what the
// program wrote instead. The fixture keeps a slave descriptor of its own, so the master never
// sees a hang-up when the program closes the port; disconnect() closes the master, and the
// port disappears under the program.
class PtyLoopback {
public:
    static constexpr std::chrono::nanoseconds kByteTime38400_8O2{312500};

    explicit PtyLoopback(std::string name = "Loopback");
    ~PtyLoopback();
    PtyLoopback(const PtyLoopback&) = delete;
    PtyLoopback& operator=(const PtyLoopback&) = delete;

    // The port as the platform lists it: the chosen name, opened by the slave path.
    platform::SerialPortInfo port() const;
    const std::string& slavePath() const { return slavePath_; }
    // The fixture's own slave descriptor: tcgetattr on it shows the settings the program set.
    int slaveFd() const { return slaveFd_; }

    // Installs this loopback as the only platform port, or several in the order given.
    void install() const;
    static void install(std::initializer_list<const PtyLoopback*> loopbacks);

    // Echo timing; any thread, takes effect from the next block.
    void setDelay(std::chrono::microseconds delay);
    void setLineTime(bool on);

    // Capture mode keeps what the program writes instead of echoing it.
    void setCapture(bool on);
    std::string captured() const;
    void clearCaptured();
    // Waits until at least count bytes were captured or the timeout passed; true when they
    // were. On the UI thread it keeps processing events while it waits.
    bool waitForCaptured(std::size_t count, std::chrono::milliseconds timeout);

    // Bytes sent to the program as if the device had sent them.
    void inject(const std::string& bytes);
    // Closes the master end: the port disappears under the program. Echo stops.
    void disconnect();

private:
    void run();
    void handleBlock(const std::string& block, std::chrono::steady_clock::time_point arrived);
    bool holdUntil(std::chrono::steady_clock::time_point until) const;
    void writeMaster(const std::string& bytes);
    void stopThread();

    std::string name_;
    std::string slavePath_;
    int masterFd_ = -1;
    int slaveFd_ = -1;
    int stopFd_ = -1;
    std::atomic<long long> delayUs_{0};
    std::atomic<bool> lineTime_{false};
    std::atomic<bool> capture_{false};
    std::mutex masterMutex_; // guards writes to masterFd_ and its closing
    mutable std::mutex capturedMutex_; // guards captured_
    std::condition_variable capturedChanged_;
    std::string captured_;
    std::thread thread_;
};
