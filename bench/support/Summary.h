#pragma once

#include <cstddef>
#include <vector>

namespace bench {

// Order statistics of one set of samples: nearest-rank quantiles, so every figure is a sample
// that was actually measured.
struct Summary {
    std::size_t count = 0;
    double min = 0;
    double median = 0;
    double p90 = 0;
    double p99 = 0;
    double max = 0;

    static Summary of(std::vector<double> samples);
    // The quantile q (0..1) of samples sorted in ascending order; 0 when there are none.
    static double quantile(const std::vector<double>& sorted, double q);
};

// The smallest and largest of the values seen, for figures gathered over several runs.
class Spread {
public:
    void add(double value);
    bool empty() const { return count_ == 0; }
    double low() const { return low_; }
    double high() const { return high_; }

private:
    std::size_t count_ = 0;
    double low_ = 0;
    double high_ = 0;
};

} // namespace bench
