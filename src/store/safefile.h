#pragma once
// The one writer of every file the program writes (settings, receipt header
// and footer, exchange files, reports, the receipt text, key files): the new
// bytes go to a temporary file in the target's own folder, every write, the
// flush to disk and the close are checked, and only then the temporary file
// is renamed over the target and the folder flushed. On any failure the
// temporary file is removed, the old file stays byte for byte, and a
// FileError says in Spanish what failed (disk full, no permission, ...).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace trv {

// Writes a whole file at once. `newMode` is the permission of a file that did
// not exist (an existing file keeps its own), unless `forceMode` is set.
void writeFileAtomically(const QString& path, const QByteArray& bytes, unsigned newMode = 0644,
                         bool forceMode = false);

// A file written in several steps or by a library (PDF, spreadsheet) under a
// temporary name next to its target. write() adds bytes; a library writes to
// tempPath(). commit() flushes it to disk and puts it in place; without a
// commit the destructor removes it and the target is as it was.
class PendingFile {
public:
    explicit PendingFile(const QString& target, unsigned newMode = 0644, bool forceMode = false);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    QString tempPath() const { return m_temp; }
    QString target() const { return m_target; }
    void write(const QByteArray& bytes);
    // Flushes the temporary file to disk (written here or by a library);
    // after prepare() only the rename is left.
    void prepare();
    void commit();
    // For a group of files recorded in the database (store/filegroup.h):
    // after keep() the flushed temporary file is never removed here, and
    // renameInPlace() puts it in place (a failure leaves it for the next
    // start to finish).
    void keep() { m_kept = true; }
    void renameInPlace();

private:
    [[noreturn]] void fail(int err, bool targetItself = false);
    QString m_target;
    QString m_temp;
    int m_fd = -1;
    unsigned m_mode = 0644;
    bool m_prepared = false;
    bool m_done = false;
    bool m_kept = false;
};

// Throws the FileError that a save of `path` would end with now for want of
// permission (a folder or a file that cannot be written, a read-only disk):
// a temporary file is made next to it and removed. Nothing else changes. A
// step that stores rows and then saves a file asks this first, so that it
// stores nothing when the file cannot be saved.
void checkCanSave(const QString& path);

// The text a failed write shows: "No se pudo guardar el archivo "X": <cause>.
// El archivo anterior se conserva sin cambios."
QString fileWriteFailure(const QString& path, int err);
// The cause alone for a system error number: "el disco está lleno", ...
QString systemErrorText(int err);
// The same when reading a file: "no hay permiso para leerlo", ...
QString readErrorText(int err);

// Names of temporary files of the writer (and of older saves) in a folder,
// left by a cut save; removeLeftoverTempFiles deletes them and returns their
// names.
bool isLeftoverTempName(const QString& fileName);
QStringList removeLeftoverTempFiles(const QString& folder);

// For the tests only: steps of a save where a fault can be injected, as the
// system would report it (an errno value such as ENOSPC), and a probe told
// before the write and before the rename (the crash-point tests end the
// process there). The program never sets either.
enum class SaveStep { Write, Commit };
using SaveProbe = void (*)(const QString& path, SaveStep step);
void setSaveProbe(SaveProbe probe);

enum class WriteStage { Create, Write, Sync, Close, Rename };
// Returns 0 to let the step happen, or the error number it fails with.
using WriteFault = int (*)(const QString& target, WriteStage stage);
void setWriteFault(WriteFault fault);

} // namespace trv
