#pragma once

#include <functional>
#include <thread>

namespace platform {

// The font database for the start-up. The first text the window measures makes Qt read every
// installed font through fontconfig, which takes milliseconds; a worker thread reads it as soon
// as the application object exists, while the UI thread builds the menus and the window. The
// database is thread-safe: a UI-thread measurement that comes first waits for the worker's
// reading instead of doing its own.
class StartupFonts {
public:
    using Reader = std::function<void()>;

    // Needs the application object. The reader is what the worker runs: by default, the
    // reading of the font database.
    explicit StartupFonts(Reader reader = &readDatabase);
    ~StartupFonts();
    StartupFonts(const StartupFonts&) = delete;
    StartupFonts& operator=(const StartupFonts&) = delete;

    // The worker has ended when this returns.
    void finish();

    static void readDatabase();

private:
    std::thread worker_;
};

} // namespace platform
