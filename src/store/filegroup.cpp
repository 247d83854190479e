/*
 * Implements the grouped save. add() stages each file through PendingFile. commit() runs the
 * caller's change and records the pending renames in guardado_pendiente within one transaction,
 * then renames the files and clears the record. finishCutSaves replays that record at start. Paths
 * in the record are stored relative to the working folder and made absolute against workDir() when
 * read back.
 */
#include "store/filegroup.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/safefile.h"
#include "store/ubase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace trv {

namespace {

const QString kCreate = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS guardado_pendiente (temporal TEXT NOT NULL, destino TEXT NOT NULL)");

QString relative(const QString& path)
{
    return QDir(workDir()).relativeFilePath(path);
}

QString absolute(const QString& rel)
{
    return QDir(workDir()).absoluteFilePath(rel);
}

// Looks in sqlite_master, so this check only finds the table in an SQLite database. Scalar gives
// null when there is no row, meaning no table.
bool hasTable(Tbase& db)
{
    return !db.Scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'guardado_pendiente'"))
                .isNull();
}

// Renames a flushed temporary file over its target and flushes the folder;
// the temporary file stays when the rename fails.
void putInPlace(const QString& temp, const QString& target)
{
    // rename() replaces the target in one step. On failure errno describes why, and the temporary
    // file is left where it is.
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0)
        throw FileError(fileWriteFailure(target, errno));
    // Flushing the folder makes the rename itself survive a power loss. A folder that cannot be
    // opened is skipped without an error.
    const int dir = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

FileGroupSave::FileGroupSave(Tbase& db) : m_db(db) {}

FileGroupSave::~FileGroupSave() = default;

void FileGroupSave::add(const QString& target, const QByteArray& bytes)
{
    // PendingFile does the temporary write and flush; a FileError here leaves the group unchanged
    // except for files already added.
    auto f = std::make_unique<PendingFile>(target);
    f->write(bytes);
    f->prepare();
    m_files.push_back(std::move(f));
}

void FileGroupSave::commit(const std::function<void()>& change)
{
    {
        // An exception from `change` or from an insert leaves this block before t.Commit(), so
        // nothing is recorded and no file is renamed.
        Transaction t(m_db);
        if (change)
            change();
        // The table is created inside the same transaction, so the record and the change either
        // both exist or neither does.
        m_db.Exec(kCreate);
        for (const auto& f : m_files)
            m_db.Exec(QStringLiteral("INSERT INTO guardado_pendiente (temporal, destino) VALUES (?, ?)"),
                      {relative(f->tempPath()), relative(f->target())});
        t.Commit();
    }
    // From here the save is decided: the temporary files belong to the
    // record until they are in place.
    for (const auto& f : m_files)
        f->keep();
    // If a rename throws, the DELETE below is skipped and the record stays, so the next start's
    // finishCutSaves completes the rest.
    for (const auto& f : m_files)
        f->renameInPlace();
    m_db.Exec(QStringLiteral("DELETE FROM guardado_pendiente"));
    m_files.clear();
}

QStringList finishCutSaves(Tbase& db, QStringList* removed)
{
    QStringList done;
    if (hasTable(db)) {
        const QList<Row> rows = db.Select(QStringLiteral("SELECT temporal, destino FROM guardado_pendiente ORDER BY rowid"));
        for (const Row& r : rows) {
            const QString temp = absolute(r.value(0).toString());
            const QString target = absolute(r.value(1).toString());
            // A temporary file that no longer exists was already renamed before the kill, so its
            // row is skipped.
            if (QFileInfo::exists(temp)) {
                putInPlace(temp, target);
                done << r.value(1).toString();
            }
        }
        // The record is cleared only after every listed rename succeeded; a throwing putInPlace
        // leaves it for the next start.
        if (!rows.isEmpty())
            db.Exec(QStringLiteral("DELETE FROM guardado_pendiente"));
    }
    // The empty entry stands for the working folder itself; the others are resolved relative to
    // it.
    for (const QString& folder : {QString(), QStringLiteral("BD"), QStringLiteral("Exportar"), QStringLiteral("Respaldos")}) {
        const QStringList gone = removeLeftoverTempFiles(folder.isEmpty() ? workDir() : absolute(folder));
        if (removed)
            *removed << gone;
    }
    return done;
}

} // namespace trv
