#pragma once
// Pieces every benchmark uses: the median of its timings and a fresh working
// folder made by the same code that prepares a new installation.
#include "store/paths.h"
#include "store/setup.h"

#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <algorithm>
#include <vector>

namespace bk {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Benchmarks need no display unless one is asked for. Call before the
// application object is made.
inline void offscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Repetitions: the first argument (3 at least), or `fallback`.
inline int iterations(int argc, char** argv, int fallback)
{
    return argc > 1 ? std::max(3, atoi(argv[1])) : fallback;
}

// Prepares `dir` as an empty working folder and makes it the program's.
inline void prepareFolder(const QString& dir)
{
    trv::setupWorkingFolder(dir, false);
    trv::setWorkDir(dir);
}

} // namespace bk
