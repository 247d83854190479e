#pragma once
// Pieces every benchmark uses: the median of its timings and a fresh working
// folder made by the same code that prepares a new installation.
#include "store/paths.h"
#include "store/setup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <algorithm>
#include <functional>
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

// Resident ("VmRSS:") or peak ("VmHWM:") memory of this process, in MB.
inline double memoryMb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Lets the windows lay out and draw what an action changed.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

inline double msSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Milliseconds from the action's start until the windows have settled.
inline double timed(const std::function<void()>& action)
{
    QElapsedTimer t;
    t.start();
    action();
    settle();
    return msSince(t);
}

} // namespace bk
