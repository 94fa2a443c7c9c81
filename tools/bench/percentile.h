#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace quenvo {

// The nearest-rank percentile of `sorted` (ascending, not empty): the smallest value that
// at least `percent` % of the values do not exceed.
inline double nearestRankPercentile(const std::vector<double> &sorted, double percent)
{
    const auto rank = std::size_t(std::ceil(percent / 100 * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

} // namespace quenvo
