/*
 * Scans argv on every lookup, skipping the program name; the first match wins.
 */
#include "bench/support/Options.h"

#include <cstdlib>

namespace bench {

Options::Options(int argc, char** argv) : argc_(argc), argv_(argv) {}

bool Options::flag(const std::string& name) const
{
    for (int i = 1; i < argc_; ++i) {
        if (argv_[i] == "--" + name)
            return true;
    }
    return false;
}

std::string Options::text(const std::string& name, const std::string& fallback) const
{
    // Stops one short of the end, so a name in last place with no value after it yields the
    // fallback.
    for (int i = 1; i + 1 < argc_; ++i) {
        if (argv_[i] == "--" + name)
            return argv_[i + 1];
    }
    return fallback;
}

long long Options::number(const std::string& name, long long fallback) const
{
    const std::string value = text(name, "");
    // An empty or absent value gives the fallback; text that is not a number parses as 0 through
    // strtoll.
    return value.empty() ? fallback : std::strtoll(value.c_str(), nullptr, 10);
}

} // namespace bench
