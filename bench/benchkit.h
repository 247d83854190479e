#pragma once
// Pieces every benchmark uses: the median of its timings and a fresh working
// folder made by the same code that prepares a new installation.
#include "store/paths.h"
#include "store/setup.h"

#include <QString>
#include <algorithm>
#include <vector>

namespace bk {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Prepares `dir` as an empty working folder and makes it the program's.
inline void prepareFolder(const QString& dir)
{
    trv::setupWorkingFolder(dir, false);
    trv::setWorkDir(dir);
}

} // namespace bk
