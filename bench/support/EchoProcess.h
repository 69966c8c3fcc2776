#pragma once

#include <sys/types.h>

#include <string>

#include "platform/SystemPorts.h"

namespace bench {

// The loopback echo in a process of its own, so that the CPU time of the benchmark process is
// the program's alone. Make it first thing in main(), before any thread exists: it forks. The
// child runs the loopback fixture until this object goes (or the parent dies).
class EchoProcess {
public:
    EchoProcess();
    ~EchoProcess();
    EchoProcess(const EchoProcess&) = delete;
    EchoProcess& operator=(const EchoProcess&) = delete;

    // The loopback as a platform port, under the given name.
    platform::SerialPortInfo port(const std::string& name) const;

private:
    [[noreturn]] static void serve(int pathOut, int stopIn);

    pid_t pid_ = -1;
    int stopOut_ = -1; // closing it tells the child to end
    std::string slavePath_;
};

} // namespace bench
