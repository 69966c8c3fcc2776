#include "p2link/p2sr.h"

#include "p2link/MainLink.h"
#include "p2link/P2View.h"
#include "p2link/p2serial.h"

namespace p2sr {

bool showcyclic = true;
std::array<std::uint8_t, 65> uconfig{};
std::array<std::uint8_t, 65> aconfig{};
std::array<std::uint8_t, 65> bconfig{};
std::array<std::uint8_t, 65> usbconfig{};
std::array<std::uint8_t, 4> leddata{};

namespace {

constexpr std::uint8_t kCyclic = 0x11;        // group 0
constexpr std::uint8_t kAcknowledge = 0x01;   // group 1
constexpr std::uint8_t kExtended = 0xB0;      // group 1, sorted further by byte 2
constexpr std::uint8_t kCyclicStatus = 0x06;  // group 1
constexpr std::uint8_t kLedStateReply = 0xB9; // sub-code of kExtended

// Whether a received frame is listed at all.
bool shows(const rxframe& frame)
{
    const int group = frame[0] / 16;
    const std::uint8_t code = frame[1];
    const std::uint8_t subcode = frame[2];
    if (group == 0)
        return code == kCyclic ? showcyclic : true;
    if (group != 1)
        return true;
    switch (code) {
    case kAcknowledge:
    case kCyclicStatus:
        return showcyclic;
    case kExtended:
        // The LED-state reply is never listed; the other extended replies always are.
        return subcode != kLedStateReply;
    default:
        return true;
    }
}

} // namespace

void appendsum(std::string& s)
{
    std::uint8_t sum = 0;
    for (const char c : s)
        sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(c));
    s.push_back(static_cast<char>(sum));
}

void p2write(const std::string& s)
{
    MainLink::main().p2serial1()->Write(s);
    P2View& view = P2View::p2view();
    if (view.Visible())
        view.Disp_string(s);
}

void parsep2(const rxframe& frame)
{
    if (!shows(frame))
        return;
    P2View* view = P2View::made();
    if (view && view->Visible())
        view->Disp_array(frame, QStringLiteral("Rx-"));
}

} // namespace p2sr
