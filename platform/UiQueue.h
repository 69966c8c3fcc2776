#pragma once

#include <functional>

namespace platform {

// Hands work made on any thread to the UI thread, in the order in which it was posted.
//
// A mutex-guarded queue plus an eventfd that a QSocketNotifier watches on the UI thread, which
// then drains the queue. Posting never blocks on the UI thread. On the UI thread, post first
// runs whatever is still queued and then the new work at once, so the order holds whichever
// thread made each piece.
class UiQueue {
public:
    // Call once on the UI thread after the QApplication exists, before any other thread posts.
    static void init();
    static void post(std::function<void()> work);
    // Runs everything queued so far (UI thread).
    static void drain();
    static bool onUiThread();
};

} // namespace platform
