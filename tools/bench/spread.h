#pragma once

#include <QString>

#include <algorithm>
#include <vector>

namespace quenvo {

// A figure over several runs: a single run says little on a shared machine.
struct Spread
{
    double min = 0;
    double median = 0;
    double max = 0;
};

inline Spread spreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    const double median = values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {values.front(), median, values.back()};
}

// "min / median / max", each with `decimals` digits after the point.
inline QString spreadText(const Spread &spread, int decimals)
{
    return QString::number(spread.min, 'f', decimals) + QStringLiteral(" / ") +
           QString::number(spread.median, 'f', decimals) + QStringLiteral(" / ") +
           QString::number(spread.max, 'f', decimals);
}

} // namespace quenvo
