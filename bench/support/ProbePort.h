#pragma once

#include <string>

namespace bench {

// A port that the reference probes open beside the tool's: raw, 38400 baud 8O2 as the tool
// sets its port, non-blocking. Closed when the object goes.
class ProbePort {
public:
    // Throws when the port cannot be opened.
    explicit ProbePort(const std::string& path);
    ~ProbePort();
    ProbePort(const ProbePort&) = delete;
    ProbePort& operator=(const ProbePort&) = delete;

    int fd() const { return fd_; }
    // Writes the probe 00 01 01; true when all of it went out.
    bool writeProbe() const;
    // Reads and drops whatever is waiting.
    void drain() const;

private:
    int fd_ = -1;
};

} // namespace bench
