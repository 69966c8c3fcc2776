/*
 * The constructor sets the environment and the port list, so it must run before the Qt application
 * reads them. The destructor removes the temporary settings folder and ignores any error.
 */
#include "bench/support/OffscreenEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/SystemPorts.h"

namespace bench {

OffscreenEnvironment::OffscreenEnvironment()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // mkdtemp replaces the trailing XXXXXX in place, so the buffer must be writable; the resulting
    // path then serves as XDG_CONFIG_HOME.
    char folder[] = "/tmp/p2latency-bench-XXXXXX";
    if (!::mkdtemp(folder))
        throw std::runtime_error("mkdtemp failed");
    folder_ = folder;
    ::setenv("XDG_CONFIG_HOME", folder, 1);
    platform::SystemPorts::install({});
}

OffscreenEnvironment::~OffscreenEnvironment()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

} // namespace bench
