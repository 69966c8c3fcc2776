/*
 * Summary::of sorts its own copy of the samples and takes min, max and nearest-rank quantiles from
 * it; Spread keeps the lowest and highest of the values added one by one.
 */
#include "bench/support/Summary.h"

#include <algorithm>
#include <cmath>

namespace bench {

Summary Summary::of(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    Summary s;
    s.count = samples.size();
    if (samples.empty())
        return s;
    s.min = samples.front();
    s.median = quantile(samples, 0.5);
    s.p90 = quantile(samples, 0.9);
    s.p99 = quantile(samples, 0.99);
    s.max = samples.back();
    return s;
}

double Summary::quantile(const std::vector<double>& sorted, double q)
{
    if (sorted.empty())
        return 0;
    // Nearest rank: with 10 samples, q = 0.9 gives rank 9, which is index 8, and q = 0.5 gives
    // rank 5, which is index 4.
    const double rank = std::ceil(q * static_cast<double>(sorted.size()));
    const std::size_t index = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

void Spread::add(double value)
{
    // The first value sets both bounds, so the zero defaults never count as seen values.
    low_ = count_ == 0 ? value : std::min(low_, value);
    high_ = count_ == 0 ? value : std::max(high_, value);
    ++count_;
}

} // namespace bench
