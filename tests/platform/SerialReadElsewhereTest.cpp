// While another thread does the reading (readElsewhere), DataAvailable keeps the UI thread out
// of it: at most its first firing comes, not one per block, also when a rearm request comes
// meanwhile. Once that reading ends and the port is rearmed, DataAvailable takes the bytes.
#include <gtest/gtest.h>

#include <QTest>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "common/PtyLoopback.h"
#include "platform/Serial.h"

using namespace std::chrono_literals;

namespace {

constexpr int kDeadlineMs = 5000;
constexpr int kBlocks = 5;

class ElsewhereSerial : public platform::Serial {
public:
    std::atomic<bool> elsewhere{false};
    int calls = 0;
    std::string got; // read by the handler

protected:
    bool readElsewhere() const override { return elsewhere.load(); }
    void Event_DataAvailable() override
    {
        ++calls;
        if (!elsewhere.load())
            got += ReadAll();
    }
};

// Reads the port on its own thread, as a reader thread does, until `count` bytes came.
class OtherReader {
public:
    OtherReader(platform::Serial& serial, std::size_t count)
        : thread_([this, &serial, count] {
              const auto deadline = std::chrono::steady_clock::now() + 5s;
              while (taken().size() < count && std::chrono::steady_clock::now() < deadline) {
                  serial.waitReadable(-1, 100ms);
                  const std::string bytes = serial.ReadAll();
                  const std::lock_guard lock(takenMutex_);
                  taken_ += bytes;
              }
          })
    {
    }
    ~OtherReader() { thread_.join(); }

    std::string taken() const
    {
        const std::lock_guard lock(takenMutex_);
        return taken_;
    }

private:
    mutable std::mutex takenMutex_;
    std::string taken_;
    std::thread thread_;
};

} // namespace

TEST(SerialReadElsewhere, QuietWhileAnotherThreadReadsThenTakesOverAfterTheRearm)
{
    PtyLoopback loop;
    loop.setCapture(true); // what the test injects is not echoed back
    ElsewhereSerial serial;
    serial.setSerialPort(loop.port());
    ASSERT_TRUE(serial.Open());
    serial.elsewhere.store(true);
    {
        OtherReader reader(serial, kBlocks);
        for (int i = 0; i < kBlocks; ++i) {
            loop.inject("x");
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return reader.taken().size() == static_cast<std::size_t>(i + 1); },
                kDeadlineMs));
            if (i == 2)
                serial.rearmDataAvailable(); // a stale request: the port is still the other's
        }
    }
    EXPECT_LE(serial.calls, 1);
    EXPECT_EQ(serial.got, "");

    serial.elsewhere.store(false);
    loop.inject("y");
    serial.rearmDataAvailable(); // the other reader hands the port back
    ASSERT_TRUE(QTest::qWaitFor([&] { return serial.got == "y"; }, kDeadlineMs));
}
