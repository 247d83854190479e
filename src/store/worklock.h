#pragma once
// One program per working folder: a lock file "trivanta.lock" in the folder,
// held while the program runs and released when it ends or dies (a lock
// left by a process that no longer runs is taken over).
#include <QString>
#include <memory>

class QLockFile;

namespace trv {

class WorkFolderLock {
public:
    explicit WorkFolderLock(const QString& folder);
    ~WorkFolderLock();
    WorkFolderLock(const WorkFolderLock&) = delete;
    WorkFolderLock& operator=(const WorkFolderLock&) = delete;

    bool held() const { return m_held; }
    // Why the lock was not taken, in the program's words; empty when held.
    QString refusal() const { return m_refusal; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
    QString m_refusal;
};

QString lockFileName();

} // namespace trv
