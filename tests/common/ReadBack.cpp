/*
 * Polls the port in 100 ms waits, appending whatever arrives, until count bytes are in or the
 * five-second deadline passes.
 */
#include "common/ReadBack.h"

#include <chrono>

#include "platform/Serial.h"

std::string readBack(platform::Serial& serial, std::size_t count)
{
    using namespace std::chrono_literals;
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
        if (serial.waitReadable(-1, 100ms))
            got += serial.ReadAll();
    }
    return got;
}
