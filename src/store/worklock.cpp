/*
 * Keeps one running program per working folder by holding "trivanta.lock" in that folder for as
 * long as the object lives. When the lock cannot be taken, the reason is kept as a message for the
 * user: another running copy and its process, no write permission, or a lock file that could not
 * be made.
 */
#include "store/worklock.h"
#include "store/startcheck.h"

#include <QDir>
#include <QLockFile>

namespace trv {

QString lockFileName()
{
    return QStringLiteral("trivanta.lock");
}

WorkFolderLock::WorkFolderLock(const QString& folder)
    : m_lock(std::make_unique<QLockFile>(QDir(folder).filePath(lockFileName())))
{
    // Only a lock whose process has ended is stale, however old it is.
    m_lock->setStaleLockTime(0);
    // A timeout of zero means the attempt does not wait for another holder.
    m_held = m_lock->tryLock(0);
    if (m_held)
        return;
    const QString shown = QDir::toNativeSeparators(QDir(folder).absolutePath());
    switch (m_lock->error()) {
    case QLockFile::LockFailedError: {
        // The pid stays 0 when the lock's information cannot be read.
        qint64 pid = 0;
        QString host, app;
        m_lock->getLockInfo(&pid, &host, &app);
        m_refusal = QStringLiteral("Trivanta ya está abierto en la carpeta de trabajo %1 (proceso %2). "
                                   "Use la ventana que ya está abierta: dos copias del programa en la misma carpeta "
                                   "mezclarían los números de orden y los ajustes.")
                        .arg(shown)
                        .arg(pid);
        break;
    }
    case QLockFile::PermissionError:
        m_refusal = workFolderWriteProblem(folder);
        // When the permission check sees the folder as writable, a general message about the
        // missing write permission is used instead.
        if (m_refusal.isEmpty())
            m_refusal = QStringLiteral("No se puede abrir la carpeta de trabajo %1: no hay permiso para escribir en ella.")
                            .arg(shown);
        break;
    default:
        m_refusal = QStringLiteral("No se puede abrir la carpeta de trabajo %1: no se pudo crear el archivo %2.")
                        .arg(shown, lockFileName());
        break;
    }
}

WorkFolderLock::~WorkFolderLock()
{
    // The lock is released only when this object took it.
    if (m_held)
        m_lock->unlock();
}

} // namespace trv
