#pragma once
// Keeping the database safe: checking that a file is a sound database of
// this program, copies made with SQLite's online backup (safe while the
// program runs) into "Respaldos", restoring a copy, and the message shown at
// start when the database cannot be used. No widgets: a failure that the
// user must hear about goes to the notice set by the program.
#include <QString>
#include <QStringList>
#include <functional>

class Tbase;

namespace trv {

inline const QString kDatabaseFile = QStringLiteral("BD\\comidas.sqlite");
inline const QString kBackupFolder = QStringLiteral("Respaldos");
// Settings key of the number of automatic copies kept (default 14).
inline const QString kBackupSection = QStringLiteral("respaldos");
inline const QString kBackupKeepKey = QStringLiteral("cantidad");
constexpr int kDefaultBackupsKept = 14;

// What is wrong with a database file, in Spanish ("no existe", "está vacío",
// "no es una base de datos de SQLite...", "no tiene las tablas de Trivanta:
// ..."); empty when it is sound. `integrity` adds PRAGMA integrity_check.
QString databaseProblem(const QString& path, bool integrity);
// The tables of this program that the open connection lacks, or whose
// columns differ, described as above; empty when all are there.
QString schemaProblem(Tbase& db);

// The message for the start of the program when the database cannot be
// used: names the file, what is wrong and what to do. Empty when the
// database is sound. Quick: no integrity check.
QString databaseStartMessage(Tbase& db);

// Copies the database `source` into the new file `target` with SQLite's
// online backup, checks the copy with PRAGMA integrity_check and leaves it in
// rollback-journal mode, so that the one file is the whole copy. The copy
// appears under its name only when it is complete and sound, and once its
// row counts are in the backup log. Error with a Spanish message otherwise
// (an existing target is refused).
void backupDatabase(const QString& source, const QString& target);

// The backup log, "Respaldos/registro.txt": one line per copy made, written
// before the copy gets its name. Each line is a list of name=value pieces
// joined by tabs ("fecha", "archivo", then the figures below); a reader takes
// the pieces it knows, so a line lacking a figure (or holding one it does not
// know) still reads.
inline const QString kBackupLog = QStringLiteral("registro.txt");
QString backupLogPath();

// One figure of a database compared on restore: what the backup holds and
// what the log recorded when it was made (null when not recorded).
struct BackupFigure {
    QString key;       // the name in the log: "ventas", "lineas", ...
    QString label;     // "Ventas", "Líneas de venta", ...
    QString inBackup;
    QString recorded;
};

// A backup checked against its record before a restore.
struct BackupReview {
    QString file;            // the backup (absolute path)
    QString madeAt;          // when the log says it was made; empty without record
    QString namedAt;         // the date and time its automatic name carries, if any
    QList<BackupFigure> figures;
    QStringList changed;     // labels of the figures that differ from the record
    bool recorded() const;   // some figure was recorded
    bool agrees() const { return recorded() && changed.isEmpty(); }
};

// Reads the backup's figures and its record in the log. Error ("NO SE
// RESTAURÓ: ...") for a file that is not a sound database of this program.
BackupReview reviewBackup(const QString& backup);
// The review in Spanish: both columns side by side and what they mean.
QString backupReviewText(const BackupReview& review);
// The question a window asks after the review.
inline const QString kMsgRestoreQuestion =
    QStringLiteral("¿Restaurar este respaldo? La base de datos actual se guardará aparte.");
// The refusal of the command line for a changed backup without --forzar.
inline const QString kMsgRestoreChanged = QStringLiteral(
    "NO SE RESTAURÓ: el respaldo fue cambiado después de hacerlo (difiere del registro en: %1). La base de datos "
    "actual no se cambió. Si aun así quiere restaurarlo, repita la orden con --forzar.");

// How many automatic copies "Respaldos" keeps: [respaldos] cantidad of
// Config.ini, 14 when missing or not a whole number, at least 1.
int backupsToKeep();
// The automatic copies of "Respaldos", newest first (absolute paths).
QStringList automaticBackups();

// Copies the working folder's database into "Respaldos" as
// "comidas-YYYY-MM-DD-HHMMSS-<reason>.sqlite", then removes the oldest
// automatic copies beyond backupsToKeep(). Returns the copy's path.
QString makeAutomaticBackup(const QString& reason);

// The same, never throwing: a failure is told to the backup notice (the
// program shows it on screen) with kMsgBackupFailed. Returns whether a copy
// was made.
bool automaticBackup(const QString& reason);
void setBackupFailureNotice(std::function<void(const QString&)> notice);
inline const QString kMsgBackupFailed = QStringLiteral(
    "NO SE PUDO HACER EL RESPALDO AUTOMÁTICO DE LA BASE DE DATOS EN LA CARPETA Respaldos. Sus datos siguen en "
    "BD/comidas.sqlite; revise el espacio libre en el disco y los permisos de la carpeta.\n%1");

// Reasons of the automatic copies.
inline const QString kBackupAtClose = QStringLiteral("cierre");
inline const QString kBackupAtExit = QStringLiteral("salida");

// At the first exit of each day (no "salida" copy of today yet) makes one;
// does nothing without a connected database.
void backupAtFirstExitOfDay(Tbase& db);

// Puts the copy `backup` in place of the working folder's database: refuses
// (Error, nothing changed) a file that is not a sound database with this
// program's tables, and a database that another program is using; keeps the
// current database aside as "BD/comidas-antes-de-restaurar-<date>.sqlite"
// and returns that path (empty when there was no current database).
QString restoreDatabase(const QString& backup);

} // namespace trv
