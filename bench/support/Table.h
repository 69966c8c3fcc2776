#pragma once

#include <string>
#include <vector>

namespace bench {

class Spread;

// A small text table: a header row and rows of cells, printed with every column as wide as its
// widest cell, text left-aligned and numbers right-aligned.
class Table {
public:
    explicit Table(std::vector<std::string> header);

    void add(std::vector<std::string> row);
    void print() const;

    // A number with a fixed count of decimals; with `sign`, a plus sign in front of positives.
    static std::string num(double value, int decimals = 1, bool sign = false);
    // "low–high", or the one value when both are equal at that precision.
    static std::string range(double low, double high, int decimals = 1, bool sign = false);
    // The range of the values a spread has seen.
    static std::string range(const Spread& spread, int decimals = 1, bool sign = false);

private:
    std::vector<std::string> header_;
    std::vector<std::vector<std::string>> rows_;
};

} // namespace bench
