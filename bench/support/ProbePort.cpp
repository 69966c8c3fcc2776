/*
 * Opens a serial device in non-blocking raw mode for the reference probe, writes a fixed
 * three-byte probe, and drains whatever has arrived.
 */
#include "bench/support/ProbePort.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

namespace bench {

namespace {

constexpr char kProbe[] = {0x00, 0x01, 0x01};

} // namespace

ProbePort::ProbePort(const std::string& path)
    : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
{
    if (fd_ < 0)
        throw std::runtime_error("reference probe: cannot open " + path);
    termios line{};
    ::tcgetattr(fd_, &line);
    ::cfmakeraw(&line);
    ::cfsetispeed(&line, B38400);
    ::cfsetospeed(&line, B38400);
    // Eight data bits, odd parity and two stop bits, with modem lines ignored and the receiver on;
    // hardware flow control is cleared next.
    line.c_cflag |= CS8 | PARENB | PARODD | CSTOPB | CLOCAL | CREAD;
    line.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    // VMIN and VTIME shape blocking reads only; with O_NONBLOCK a read returns at once.
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    ::tcsetattr(fd_, TCSANOW, &line);
}

ProbePort::~ProbePort()
{
    ::close(fd_);
}

bool ProbePort::writeProbe() const
{
    // True only when all three bytes go out in one call; a partial or would-block write counts as
    // failure.
    return ::write(fd_, kProbe, sizeof kProbe) == static_cast<ssize_t>(sizeof kProbe);
}

void ProbePort::drain() const
{
    char bytes[64];
    // Reads until read returns 0 or fails, which on this non-blocking port includes having nothing
    // left to read.
    while (::read(fd_, bytes, sizeof bytes) > 0) {
    }
}

} // namespace bench
