#pragma once

#include <string>

namespace bench {

// Command-line options of the form --name value (or --name alone for a flag), looked up by
// name; anything else is ignored.
class Options {
public:
    Options(int argc, char** argv);

    bool flag(const std::string& name) const;
    std::string text(const std::string& name, const std::string& fallback) const;
    long long number(const std::string& name, long long fallback) const;

private:
    int argc_;
    char** argv_;
};

} // namespace bench
