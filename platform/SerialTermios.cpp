#include "platform/SerialTermios.h"

#include <array>

namespace platform::termios_settings {

namespace {

// Baud codes 0 to 15. Speeds that termios has no constant for take the next lower standard
// speed; the program itself only uses 38400 and 57600.
constexpr std::array<speed_t, 16> kSpeeds = {
    B300,  B600,   B1200,  B1800,  B2400,  B2400,   B4800,   B4800,
    B9600, B9600,  B19200, B19200, B38400, B57600,  B115200, B230400,
};

constexpr std::array<tcflag_t, 4> kSizes = {CS5, CS6, CS7, CS8};

void setRaw(termios& t)
{
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    // Reads never wait (the descriptor is non-blocking); a read of 0 then means hang-up.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
}

void setSpeed(termios& t, int code)
{
    const speed_t speed = kSpeeds[static_cast<std::size_t>(code)];
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
}

void setDataBits(termios& t, int code)
{
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE);
    t.c_cflag |= kSizes[static_cast<std::size_t>(code)];
}

void setParity(termios& t, int code)
{
    t.c_iflag &= ~static_cast<tcflag_t>(INPCK | ISTRIP);
    t.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD);
    if (code == 1)
        t.c_cflag |= PARENB | PARODD;
    else if (code == 2)
        t.c_cflag |= PARENB;
}

void setStopBits(termios& t, int code)
{
    // Code 1 (one and a half) has no termios flag of its own; CSTOPB is the nearest.
    if (code == 0)
        t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
    else
        t.c_cflag |= CSTOPB;
}

void setFlowControl(termios& t, bool xon, bool cts)
{
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (xon)
        t.c_iflag |= IXON | IXOFF;
    t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    if (cts)
        t.c_cflag |= CRTSCTS;
}

} // namespace

bool knownBaud(int code) { return code >= 0 && code < static_cast<int>(kSpeeds.size()); }
bool knownBits(int code) { return code >= 0 && code < static_cast<int>(kSizes.size()); }
bool knownParity(int code) { return code >= 0 && code <= 2; }
bool knownStop(int code) { return code >= 0 && code <= 2; }

termios compose(const termios& from, const LineSettings& settings)
{
    termios t = from;
    setRaw(t);
    setSpeed(t, settings.baud);
    setDataBits(t, settings.bits);
    setParity(t, settings.parity);
    setStopBits(t, settings.stop);
    setFlowControl(t, settings.xon, settings.cts);
    return t;
}

} // namespace platform::termios_settings
