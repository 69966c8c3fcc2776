/*
 * Forks a child that hosts the PTY loopback echo and writes its slave path back over one pipe,
 * then blocks on a second pipe until the parent closes its end. The constructor waits for that
 * path line. The destructor closes the stop pipe and reaps the child.
 */
#include "bench/support/EchoProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "common/PtyLoopback.h"

namespace bench {

EchoProcess::EchoProcess()
{
    int pathPipe[2];
    int stopPipe[2];
    if (::pipe2(pathPipe, O_CLOEXEC) != 0 || ::pipe2(stopPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::close(pathPipe[0]);
        ::close(stopPipe[1]);
        serve(pathPipe[1], stopPipe[0]);
    }
    ::close(pathPipe[1]);
    ::close(stopPipe[0]);
    stopOut_ = stopPipe[1];
    char c = 0;
    // Reads the path one byte at a time up to the newline; if the child ends first, read returns 0
    // and the empty path throws below.
    while (::read(pathPipe[0], &c, 1) == 1 && c != '\n')
        slavePath_.push_back(c);
    ::close(pathPipe[0]);
    if (slavePath_.empty())
        throw std::runtime_error("echo process did not start");
}

EchoProcess::~EchoProcess()
{
    ::close(stopOut_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

platform::SerialPortInfo EchoProcess::port(const std::string& name) const
{
    return {name, slavePath_};
}

void EchoProcess::serve(int pathOut, int stopIn)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    {
        PtyLoopback echo("Loopback");
        const std::string line = echo.slavePath() + "\n";
        [[maybe_unused]] const ssize_t n = ::write(pathOut, line.data(), line.size());
        ::close(pathOut);
        char c = 0;
        // Blocks until read returns 0, when the parent closed its end, or fails; the loopback is
        // destroyed at the end of this scope, before _exit, which skips atexit handlers and static
        // destructors.
        while (::read(stopIn, &c, 1) > 0) {
        }
    }
    ::_exit(0);
}

} // namespace bench
