/*
 * UiQueue::post hands work to the UI thread. Work posted from other threads is queued and runs
 * there in each thread's posting order, while a post made on the UI thread runs at once, after
 * whatever is still queued. onUiThread tells the UI thread apart from the rest, and
 * QTest::qWaitFor processes events so that queued work gets its turn.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <string>
#include <thread>
#include <vector>

#include "platform/UiQueue.h"

namespace {

constexpr int kDeadlineMs = 5000;

} // namespace

TEST(UiQueue, WorkFromOtherThreadsRunsOnTheUiThreadInPostingOrder)
{
    constexpr int kEach = 2000;
    std::vector<int> fromA;
    std::vector<int> fromB;
    bool allOnUiThread = true;
    // Each producer posts 0 to kEach-1, so checking each vector alone shows that order is kept
    // within one thread, however the two threads' posts interleave.
    auto producer = [&](std::vector<int>& into) {
        for (int i = 0; i < kEach; ++i) {
            platform::UiQueue::post([&into, &allOnUiThread, i] {
                allOnUiThread = allOnUiThread && platform::UiQueue::onUiThread();
                into.push_back(i);
            });
        }
    };
    std::thread a(producer, std::ref(fromA));
    std::thread b(producer, std::ref(fromB));
    a.join();
    b.join();
    // Joining the threads only ends the posting; the work runs when the UI thread processes
    // events, here inside qWaitFor.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fromA.size() + fromB.size() == 2 * kEach; },
                                kDeadlineMs));
    std::vector<int> expected(kEach);
    for (int i = 0; i < kEach; ++i)
        expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(fromA, expected);
    EXPECT_EQ(fromB, expected);
    EXPECT_TRUE(allOnUiThread);
    bool otherIsUi = true;
    std::thread([&] { otherIsUi = platform::UiQueue::onUiThread(); }).join();
    EXPECT_FALSE(otherIsUi);
}

TEST(UiQueue, APostOnTheUiThreadRunsAtOnceAfterWhatIsStillQueued)
{
    std::string order;
    std::thread([&] {
        platform::UiQueue::post([&] { order += 'a'; });
        platform::UiQueue::post([&] { order += 'b'; });
    }).join();
    // Posted on the UI thread, c first lets the still-queued a and b run and then runs itself, all
    // before post returns, so no wait is needed.
    platform::UiQueue::post([&] { order += 'c'; });
    EXPECT_EQ(order, "abc");
}

// Work that posts on the UI thread while the queue is being drained still comes after the
// work queued before it.
TEST(UiQueue, WorkPostedFromDrainedWorkKeepsTheOrder)
{
    std::string order;
    std::thread([&] {
        platform::UiQueue::post([&] {
            order += 'a';
            // This post is made on the UI thread during the drain, with b already queued, so c
            // must still come after b.
            platform::UiQueue::post([&] { order += 'c'; });
        });
        platform::UiQueue::post([&] { order += 'b'; });
    }).join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 3; }, kDeadlineMs));
    EXPECT_EQ(order, "abc");
}
