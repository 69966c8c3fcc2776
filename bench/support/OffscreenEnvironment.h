#pragma once

#include <string>

namespace bench {

// What every benchmark process sets up before its QApplication: the offscreen platform, a
// settings folder of its own (never the user's), and an empty port list, so that no real
// serial device is ever listed or opened. Benchmarks then install their loopbacks.
class OffscreenEnvironment {
public:
    OffscreenEnvironment();
    ~OffscreenEnvironment();
    OffscreenEnvironment(const OffscreenEnvironment&) = delete;
    OffscreenEnvironment& operator=(const OffscreenEnvironment&) = delete;

    const std::string& settingsFolder() const { return folder_; }

private:
    std::string folder_;
};

} // namespace bench
