#pragma once

#include <thread>

namespace platform {

// The font database for the start-up. The first text the window measures makes Qt read every
// installed font through fontconfig, which takes milliseconds; a worker thread reads it as soon
// as the application object exists, while the UI thread builds the menus and the window. The
// database is thread-safe: a UI-thread measurement that comes first waits for the worker's
// reading instead of doing its own.
class StartupFonts {
public:
    // Needs the application object.
    StartupFonts();
    ~StartupFonts();
    StartupFonts(const StartupFonts&) = delete;
    StartupFonts& operator=(const StartupFonts&) = delete;

    // The worker has ended when this returns.
    void finish();

private:
    std::thread worker_;
};

} // namespace platform
