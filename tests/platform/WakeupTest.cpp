/*
 * Wakeup is a flag that raise sets and clear resets. wait returns true at once while it is set;
 * otherwise it waits up to the timeout for a raise from any thread, and returns false if none
 * comes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "platform/Wakeup.h"

using namespace std::chrono_literals;

TEST(Wakeup, ARaiseStaysPendingUntilCleared)
{
    platform::Wakeup wake;
    EXPECT_FALSE(wake.wait(0ms));
    EXPECT_FALSE(wake.wait(10ms));
    wake.raise();
    wake.raise();
    EXPECT_TRUE(wake.wait(0ms));
    EXPECT_TRUE(wake.wait(0ms)); // waiting does not clear
    wake.clear();
    EXPECT_FALSE(wake.wait(0ms)); // one clear takes back every raise
    wake.clear();
    EXPECT_FALSE(wake.wait(0ms));
}

TEST(Wakeup, ARaiseFromAnotherThreadEndsAWait)
{
    platform::Wakeup wake;
    auto waiting = std::async(std::launch::async, [&] { return wake.wait(60s); });
    // The 20 ms check shows that the wait really blocks until the raise.
    EXPECT_EQ(waiting.wait_for(20ms), std::future_status::timeout);
    std::async(std::launch::async, [&] { wake.raise(); }).wait();
    ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(waiting.get());
}
