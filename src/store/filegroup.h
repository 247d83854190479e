#pragma once
// Files replaced together with a change in the database, as one step: after
// a kill at any moment the files and the database are either all as before
// or, once the program starts again, all as after.
//
// How: each file's new bytes are written and flushed to disk under a
// temporary name next to it; then one transaction makes the database change
// and records the renames still to do (table "guardado_pendiente"); then the
// files are renamed over the old ones and the record is deleted. A kill
// before the transaction leaves only temporary files, which the next start
// removes; a kill after it leaves the record, and the next start finishes the
// renames (finishCutSaves) before anything reads the files.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class Tbase;

namespace trv {

class PendingFile;

class FileGroupSave {
public:
    explicit FileGroupSave(Tbase& db);
    ~FileGroupSave();
    FileGroupSave(const FileGroupSave&) = delete;
    FileGroupSave& operator=(const FileGroupSave&) = delete;

    // Writes the new bytes of a file of the working folder under its
    // temporary name (FileError on failure; nothing replaced yet).
    void add(const QString& target, const QByteArray& bytes);
    // Runs `change` (database statements) and records the renames in one
    // transaction, then puts the files in place.
    void commit(const std::function<void()>& change);

private:
    Tbase& m_db;
    std::vector<std::unique_ptr<PendingFile>> m_files;
};

// At start: finishes the renames of a save that a kill cut after its
// transaction; returns the files put in place. Then removes the temporary
// files of saves, backups and restores cut before (removeLeftoverTempFiles)
// in the working folder and its BD, Exportar and Respaldos folders; their
// names are added to `removed`.
QStringList finishCutSaves(Tbase& db, QStringList* removed = nullptr);

} // namespace trv
