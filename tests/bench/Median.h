#pragma once

// The median of a benchmark's runs; 0 for none.

#include <QList>

#include <algorithm>

namespace ledrovo::bench
{

inline double medianOf(QList<double> values)
{
    if (values.isEmpty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2.0;
}

} // namespace ledrovo::bench
