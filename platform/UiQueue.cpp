#include "platform/UiQueue.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/Wakeup.h"

namespace platform {

namespace {

// The queue shared by every posting thread. Work is taken one piece at a time, so that work
// which itself posts on the UI thread (and so drains again) keeps the order of the queue.
struct Queue {
    std::mutex workMutex; // guards work
    std::deque<std::function<void()>> work;
    std::atomic<std::thread::id> uiThread{};
    Wakeup added; // raised when work is added to an empty queue
    QSocketNotifier* notifier = nullptr;

    static Queue& instance()
    {
        static Queue queue;
        return queue;
    }

    bool push(std::function<void()> piece)
    {
        const std::lock_guard lock(workMutex);
        const bool wasEmpty = work.empty();
        work.push_back(std::move(piece));
        return wasEmpty;
    }

    bool takeNext(std::function<void()>& piece)
    {
        const std::lock_guard lock(workMutex);
        if (work.empty())
            return false;
        piece = std::move(work.front());
        work.pop_front();
        return true;
    }
};

} // namespace

void UiQueue::init()
{
    Queue& queue = Queue::instance();
    if (queue.notifier)
        return;
    // Parented to the application, so that it goes before the event dispatcher does.
    queue.notifier = new QSocketNotifier(queue.added.fd(), QSocketNotifier::Read,
                                         QCoreApplication::instance());
    // Acknowledged before the queue is taken: work added after the acknowledgement signals
    // again, so none is left behind; at worst the UI thread wakes once for nothing.
    QObject::connect(queue.notifier, &QSocketNotifier::activated, queue.notifier, [] {
        Queue::instance().added.clear();
        drain();
    });
    queue.uiThread.store(std::this_thread::get_id());
    queue.added.raise(); // for work posted before init
}

void UiQueue::post(std::function<void()> work)
{
    Queue& queue = Queue::instance();
    if (onUiThread()) {
        drain();
        work();
        return;
    }
    // Only work that finds the queue empty needs to signal: the drain takes all that follows.
    if (queue.push(std::move(work)))
        queue.added.raise();
}

void UiQueue::drain()
{
    Queue& queue = Queue::instance();
    std::function<void()> piece;
    while (queue.takeNext(piece)) {
        piece();
        piece = nullptr;
    }
}

bool UiQueue::onUiThread()
{
    return Queue::instance().uiThread.load() == std::this_thread::get_id();
}

} // namespace platform
