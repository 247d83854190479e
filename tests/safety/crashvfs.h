#pragma once
// A crash point counter for the crash-point tests: a SQLite VFS that wraps
// the default one and counts every write, truncation, sync and deletion of
// every file SQLite touches (database, journal, write-ahead log, backups),
// together with the steps of the program's atomic file saves (the settings
// file). Once armed with a limit n, the n-th such event ends the process at
// once with kCrashExit, before the event takes place, as a kill would.
// Unarmed, it only skips the flushes to disk (see xSync).
#include "store/settings.h"

#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

namespace crash {

constexpr int kCrashExit = 86;

inline int& limit()
{
    static int n = 0;
    return n;
}
inline int& count()
{
    static int n = 0;
    return n;
}

inline void point()
{
    if (limit() > 0 && ++count() >= limit())
        ::_exit(kCrashExit);
}

struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

inline sqlite3_vfs*& realVfs()
{
    static sqlite3_vfs* v = nullptr;
    return v;
}

inline sqlite3_file* R(sqlite3_file* f)
{
    return reinterpret_cast<File*>(f)->real;
}

inline int xClose(sqlite3_file* f)
{
    return R(f)->pMethods->xClose(R(f));
}
inline int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o)
{
    return R(f)->pMethods->xRead(R(f), b, n, o);
}
inline int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    point();
    return R(f)->pMethods->xWrite(R(f), b, n, o);
}
inline int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    point();
    return R(f)->pMethods->xTruncate(R(f), size);
}
// A killed process loses nothing that it wrote (the system still holds it),
// so the flush itself is skipped: the tests stay fast and what they check is
// the same.
inline int xSync(sqlite3_file*, int)
{
    point();
    return SQLITE_OK;
}
inline int xFileSize(sqlite3_file* f, sqlite3_int64* s)
{
    return R(f)->pMethods->xFileSize(R(f), s);
}
inline int xLock(sqlite3_file* f, int l)
{
    return R(f)->pMethods->xLock(R(f), l);
}
inline int xUnlock(sqlite3_file* f, int l)
{
    return R(f)->pMethods->xUnlock(R(f), l);
}
inline int xCheckReservedLock(sqlite3_file* f, int* r)
{
    return R(f)->pMethods->xCheckReservedLock(R(f), r);
}
inline int xFileControl(sqlite3_file* f, int op, void* a)
{
    return R(f)->pMethods->xFileControl(R(f), op, a);
}
inline int xSectorSize(sqlite3_file* f)
{
    return R(f)->pMethods->xSectorSize(R(f));
}
inline int xDeviceCharacteristics(sqlite3_file* f)
{
    return R(f)->pMethods->xDeviceCharacteristics(R(f));
}
inline int xShmMap(sqlite3_file* f, int i, int sz, int ext, void volatile** p)
{
    return R(f)->pMethods->xShmMap(R(f), i, sz, ext, p);
}
inline int xShmLock(sqlite3_file* f, int o, int n, int fl)
{
    return R(f)->pMethods->xShmLock(R(f), o, n, fl);
}
inline void xShmBarrier(sqlite3_file* f)
{
    R(f)->pMethods->xShmBarrier(R(f));
}
inline int xShmUnmap(sqlite3_file* f, int d)
{
    return R(f)->pMethods->xShmUnmap(R(f), d);
}
inline int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p)
{
    return R(f)->pMethods->xFetch(R(f), o, n, p);
}
inline int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p)
{
    return R(f)->pMethods->xUnfetch(R(f), o, p);
}

inline const sqlite3_io_methods* ioMethods(int version)
{
    static sqlite3_io_methods m[4];
    static bool made = false;
    if (!made) {
        for (int v = 1; v <= 3; ++v) {
            m[v] = sqlite3_io_methods{v, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock,
                                      xCheckReservedLock, xFileControl, xSectorSize, xDeviceCharacteristics,
                                      v >= 2 ? xShmMap : nullptr, v >= 2 ? xShmLock : nullptr,
                                      v >= 2 ? xShmBarrier : nullptr, v >= 2 ? xShmUnmap : nullptr,
                                      v >= 3 ? xFetch : nullptr, v >= 3 ? xUnfetch : nullptr};
        }
        made = true;
    }
    return &m[version < 1 ? 1 : (version > 3 ? 3 : version)];
}

inline int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* p = reinterpret_cast<File*>(f);
    p->real = reinterpret_cast<sqlite3_file*>(p + 1);
    std::memset(p->real, 0, size_t(realVfs()->szOsFile));
    const int rc = realVfs()->xOpen(realVfs(), name, p->real, flags, outFlags);
    p->base.pMethods = p->real->pMethods ? ioMethods(p->real->pMethods->iVersion) : nullptr;
    return rc;
}

inline int xDelete(sqlite3_vfs*, const char* name, int)
{
    point();
    return realVfs()->xDelete(realVfs(), name, 0);
}

inline void probe(const QString&, trv::SaveStep)
{
    point();
}

// Makes the counting VFS the default one and counts the settings saves.
inline void install()
{
    static sqlite3_vfs vfs;
    realVfs() = sqlite3_vfs_find(nullptr);
    vfs = *realVfs();
    vfs.zName = "crashpoints";
    vfs.szOsFile = int(sizeof(File)) + realVfs()->szOsFile;
    vfs.xOpen = xOpen;
    vfs.xDelete = xDelete;
    vfs.pNext = nullptr;
    sqlite3_vfs_register(&vfs, 1);
    trv::setSaveProbe(probe);
}

inline void arm(int n)
{
    count() = 0;
    limit() = n;
}

} // namespace crash
