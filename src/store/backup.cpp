/*
 * Copies, checks and restores the SQLite database file of the working folder. copyDatabase does
 * the core work: it copies through SQLite's online backup API into a ".parcial" file and switches
 * the copy to a rollback journal. It then checks the copy's integrity, logs its row counts if
 * asked, and only then renames it into place. Automatic copies get time-stamped names in the
 * backup folder, and only the newest backupsToKeep() of them stay. restoreDatabase sets the
 * current file aside before swapping in a checked copy. databaseProblem, databaseStartMessage and
 * reviewBackup judge a file against the tables of the bundled schema.sql and the counts logged
 * when it was made.
 */
#include "store/backup.h"
#include "store/config.h"
#include "store/errors.h"
#include "store/location.h"
#include "store/paths.h"
#include "store/safefile.h"
#include "store/settings.h"
#include "store/setup.h"
#include "store/ubase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QThread>
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace trv {

namespace {

// One raw connection, closed when the scope ends.
class Connection {
public:
    // A failed open may still return a handle carrying the message, so the text is taken from it
    // when present. The handle is closed either way, and ok() is then false.
    Connection(const QString& path, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
            m_code = rc;
            sqlite3_close(m_db);
            m_db = nullptr;
        } else {
            // Waits up to 3 seconds for another connection's lock before a statement gives
            // SQLITE_BUSY.
            sqlite3_busy_timeout(m_db, 3000);
        }
    }
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void close()
    {
        if (m_db)
            sqlite3_close(m_db);
        m_db = nullptr;
    }
    bool ok() const { return m_db != nullptr; }
    sqlite3* handle() const { return m_db; }
    QString error() const { return m_error; }
    int code() const { return m_code; }

    // The first column of every row; false (with error()) on failure.
    bool query(const char* sql, QStringList* out = nullptr)
    {
        sqlite3_stmt* st = nullptr;
        // Steps until there are no more rows. A statement that returns no rows succeeds; null text
        // becomes an empty string. A prepare error, or a step ending in anything but SQLITE_DONE,
        // stores its message and code.
        int rc = sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                if (out) {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                    *out << QString::fromUtf8(t ? t : "");
                }
            }
        }
        // sqlite3_finalize accepts a null statement, so this is also reached after a failed
        // prepare.
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE && rc != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            m_code = rc;
            return false;
        }
        return true;
    }

private:
    sqlite3* m_db = nullptr;
    QString m_error;
    int m_code = SQLITE_OK;
};

QString sqliteDetail(const QString& text)
{
    return QStringLiteral(" (SQLite: %1)").arg(text);
}

// The tables of a new installation and their columns, in order.
const QList<QPair<QString, QStringList>>& expectedTables()
{
    // Built once per process by running schema.sql in an in-memory database and reading back its
    // tables in creation order, each with its columns in declaration order. A missing resource
    // throws. Because the static is then not initialised, every later call tries again and throws
    // again.
    static const QList<QPair<QString, QStringList>> tables = [] {
        initResources();
        QFile f(QStringLiteral(":/install/schema.sql"));
        if (!f.open(QIODevice::ReadOnly))
            throw FileError(QStringLiteral("Falta el recurso de instalación schema.sql"));
        SQLite::Database mem(":memory:", SQLite::OPEN_READWRITE);
        mem.exec(f.readAll().toStdString());
        QList<QPair<QString, QStringList>> out;
        SQLite::Statement t(mem, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                 "ORDER BY rowid");
        while (t.executeStep()) {
            const QString name = QString::fromUtf8(t.getColumn(0).getText());
            QStringList cols;
            SQLite::Statement c(mem, "SELECT name FROM pragma_table_info(?)");
            c.bind(1, name.toStdString());
            while (c.executeStep())
                cols << QString::fromUtf8(c.getColumn(0).getText());
            out.append({name, cols});
        }
        return out;
    }();
    return tables;
}

// Compares the tables that `columnsOf` reports with those expected.
QString compareSchema(const std::function<QStringList(const QString&)>& columnsOf)
{
    QStringList missing, different;
    for (const auto& t : expectedTables()) {
        const QStringList cols = columnsOf(t.first);
        // A table whose columns cannot be read counts as missing.
        if (cols.isEmpty()) {
            missing << t.first;
            continue;
        }
        // Extra trailing columns are accepted. A table differs only when it has fewer columns, or
        // when an expected name, compared without letter case, is not at its position. Example:
        // expected (id, nombre) against found (ID, nombre, extra) is the same; found (nombre, id)
        // differs.
        bool same = cols.size() >= t.second.size();
        for (int i = 0; same && i < t.second.size(); ++i)
            same = cols.at(i).compare(t.second.at(i), Qt::CaseInsensitive) == 0;
        if (!same)
            different << t.first;
    }
    // When no expected table is found, the file is treated as foreign, with one message instead of
    // a list. An empty result means no problem.
    if (missing.size() == expectedTables().size())
        return QStringLiteral("no tiene ninguna de las tablas de Trivanta");
    QStringList parts;
    if (!missing.isEmpty())
        parts << QStringLiteral("le faltan las tablas %1").arg(missing.join(QStringLiteral(", ")));
    if (!different.isEmpty())
        parts << QStringLiteral("las tablas %1 no tienen las columnas esperadas").arg(different.join(QStringLiteral(", ")));
    return parts.join(QStringLiteral("; "));
}

QString schemaProblemOf(Connection& c)
{
    return compareSchema([&c](const QString& table) {
        QStringList cols;
        const QByteArray sql = "SELECT name FROM pragma_table_info('" + table.toUtf8() + "')";
        c.query(sql.constData(), &cols);
        return cols;
    });
}

QString fileProblem(const QString& path)
{
    // An empty string means a non-empty regular file. Each text is worded to follow "el archivo X"
    // in the callers' messages.
    const QFileInfo fi(path);
    if (!fi.exists())
        return QStringLiteral("no existe");
    if (!fi.isFile())
        return QStringLiteral("no es un archivo");
    if (fi.size() == 0)
        return QStringLiteral("está vacío");
    return QString();
}

QString notADatabase(const QString& detail)
{
    return QStringLiteral("no es una base de datos de SQLite o está dañado") + sqliteDetail(detail);
}

void syncFolder(const QString& dir)
{
    // Syncs the folder itself so that a rename inside it survives a power loss. If the folder
    // cannot be opened, nothing is done.
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Atomically replaces `to` with `from` (same folder), then makes the rename durable.
void replaceFile(const QString& from, const QString& to)
{
    // A failed rename leaves both files as they were and throws FileError.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw FileError(QStringLiteral("No se puede poner el archivo %1 en su lugar").arg(to));
    syncFolder(QFileInfo(to).absolutePath());
}

// Whether another process has the database open: every connection to a
// database in write-ahead-log mode holds a shared lock on one byte of the
// "-shm" file (byte 128, SQLite's "dead man switch") while it is open.
bool openedElsewhere(const QString& database)
{
    // Without a -shm file the answer is false.
    const int fd = ::open(QFile::encodeName(database + QStringLiteral("-shm")).constData(), O_RDWR);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 128;
    lock.l_len = 1;
    // F_GETLK only asks whether a write lock on that byte would conflict; it takes no lock itself.
    // Locks held by this same process do not conflict and are not reported.
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

std::function<void(const QString&)>& failureNotice()
{
    // The hook set by setBackupFailureNotice. While it is empty, automaticBackup prints to stderr
    // instead.
    static std::function<void(const QString&)> notice;
    return notice;
}

const QRegularExpression& automaticName()
{
    // Matches only names built by makeAutomaticBackup: the stamp() text plus a reason made of
    // lowercase letters. Any other file in the folder, a .parcial file included, is neither listed
    // nor pruned.
    static const QRegularExpression re(
        QStringLiteral("^comidas-\\d{4}-\\d{2}-\\d{2}-\\d{6}-\\d{3}-[a-z]+\\.sqlite$"));
    return re;
}

// Date and time to the millisecond, so that names sort as the copies were made.
QString stamp()
{
    // The format has a fixed width, so names sort by text in the order the copies were made.
    // automaticBackups relies on this, listing in reversed name order to put the newest first.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss-zzz"));
}

QString backupFolderPath()
{
    const QString dir = resolvePath(kBackupFolder);
    // Creates the backup folder when it is missing, unlike backupLogPath, which only resolves it.
    if (!QDir().mkpath(dir))
        throw FileError(QStringLiteral("No se puede crear la carpeta %1").arg(dir));
    return dir;
}

// The figures compared on restore, in the order shown.
struct FigureQuery {
    const char* key;
    const char* label;
    const char* sql;
};
const QList<FigureQuery>& figureQueries()
{
    // Row counts of the main tables and the last stored order number. All are read as text, so the
    // values in the log and in a copy compare as strings. For an empty consecutivo table, coalesce
    // gives 0 rather than no row.
    static const QList<FigureQuery> q = {
        {"ventas", "Ventas", "SELECT count(*) FROM ventas"},
        {"lineas", "Líneas de venta", "SELECT count(*) FROM producto_has_ventas"},
        {"productos", "Productos", "SELECT count(*) FROM producto"},
        {"clientes", "Clientes", "SELECT count(*) FROM cliente"},
        {"usuarios", "Usuarios", "SELECT count(*) FROM usuario"},
        {"orden", "Último número de orden",
         "SELECT coalesce((SELECT idconsecutivo FROM consecutivo ORDER BY rowid DESC LIMIT 1), 0)"},
    };
    return q;
}

// The figures of an open database, by key; false (with c.error()) on failure.
bool readFigures(Connection& c, QList<QPair<QString, QString>>& out)
{
    for (const FigureQuery& f : figureQueries()) {
        QStringList v;
        if (!c.query(f.sql, &v))
            return false;
        // Keys are appended in figureQueries() order. v.value(0) gives an empty string if a query
        // returned no row.
        out.append({QString::fromLatin1(f.key), v.value(0)});
    }
    return true;
}

// One line of the log as its name=value pieces.
QHash<QString, QString> logPieces(const QString& line)
{
    // Only the first '=' splits, so a value may contain '='. Pieces without '=', or starting with
    // it, are dropped. Example: "fecha=x\tventas=12" gives fecha → x and ventas → 12.
    QHash<QString, QString> pieces;
    for (const QString& piece : line.split(QLatin1Char('\t'))) {
        const qsizetype eq = piece.indexOf(QLatin1Char('='));
        if (eq > 0)
            pieces.insert(piece.left(eq).trimmed(), piece.mid(eq + 1));
    }
    return pieces;
}

// Adds the line of a copy to the log (the whole log written again, so that
// a failure leaves it as it was).
void recordInLog(const QString& target, const QList<QPair<QString, QString>>& figures)
{
    const QString log = QDir(backupFolderPath()).absoluteFilePath(kBackupLog);
    QByteArray bytes;
    if (QFileInfo::exists(log)) {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly))
            throw FileError(QStringLiteral("No se puede leer el registro de respaldos %1: %2").arg(log, f.errorString()));
        bytes = f.readAll();
        // A last line without its newline gets one, so the new entry starts on a line of its own.
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes += '\n';
    }
    // The line holds the date, the copy's absolute path, then each figure as key=value, all
    // separated by tabs; loggedLine reads them back by key.
    QStringList pieces{QStringLiteral("fecha=") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                       QStringLiteral("archivo=") + QFileInfo(target).absoluteFilePath()};
    for (const auto& f : figures)
        pieces << f.first + QLatin1Char('=') + f.second;
    bytes += pieces.join(QLatin1Char('\t')).toUtf8() + '\n';
    writeFileAtomically(log, bytes);
}

// The log's last line about `backup`: the same path, or else the same file
// name (a copy carried to another folder and back); empty when none.
QHash<QString, QString> loggedLine(const QString& backup)
{
    QFile f(backupLogPath());
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("No se puede leer el registro de respaldos %1: %2").arg(f.fileName(), f.errorString()));
    const QString path = QFileInfo(backup).absoluteFilePath();
    const QString name = QFileInfo(backup).fileName();
    // Later lines overwrite earlier ones in both hashes, so the last matching line counts. A line
    // with the same full path wins over one that only shares the file name, which is compared
    // without letter case.
    QHash<QString, QString> samePath, sameName;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        // CR is removed so a log saved with Windows line ends still matches.
        const QHash<QString, QString> pieces = logPieces(QString::fromUtf8(raw).remove(QLatin1Char('\r')));
        const QString file = pieces.value(QStringLiteral("archivo"));
        if (file.isEmpty())
            continue;
        if (file == path)
            samePath = pieces;
        else if (QFileInfo(file).fileName().compare(name, Qt::CaseInsensitive) == 0)
            sameName = pieces;
    }
    return samePath.isEmpty() ? sameName : samePath;
}

} // namespace

QString databaseProblem(const QString& path, bool integrity)
{
    // Checks go from cheap to costly: the file itself, opening read-only, and reading
    // sqlite_master, the first read that fails on a file that is not SQLite. Then comes the full
    // integrity check if asked, and last the tables.
    if (const QString p = fileProblem(path); !p.isEmpty())
        return p;
    Connection c(path, SQLITE_OPEN_READONLY);
    if (!c.ok())
        return QStringLiteral("no se puede abrir") + sqliteDetail(c.error());
    if (!c.query("SELECT count(*) FROM sqlite_master"))
        return notADatabase(c.error());
    if (integrity) {
        QStringList result;
        if (!c.query("PRAGMA integrity_check", &result))
            return notADatabase(c.error());
        // integrity_check returns the single row "ok" for a sound file; otherwise its first
        // message is shown.
        if (result != QStringList{QStringLiteral("ok")})
            return QStringLiteral("no pasó la revisión de integridad") + sqliteDetail(result.value(0));
    }
    return schemaProblemOf(c);
}

QString schemaProblem(Tbase& db)
{
    const QString columns = db.OnPostgres()
                                ? QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                                 "current_schema() AND table_name = ? ORDER BY ordinal_position")
                                : QStringLiteral("SELECT name FROM pragma_table_info(?)");
    return compareSchema([&db, &columns](const QString& table) {
        QStringList cols;
        for (const Row& r : db.Select(columns, {table}))
            cols << r.value(0).toString();
        return cols;
    });
}

// Returns an empty string when the database can be used; otherwise the whole text to show at
// start-up, with the commands that prepare or restore the working folder.
QString databaseStartMessage(Tbase& db)
{
    if (db.OnPostgres()) {
        // The server's database: reached, and with the program's tables.
        if (!db.Connected())
            return db.OpenError();
        QString problem;
        try {
            problem = schemaProblem(db);
        } catch (const DbError& e) {
            return e.text();
        }
        if (problem.isEmpty())
            return QString();
        return QStringLiteral("La base de datos PostgreSQL de [basedatos] en Config.ini no se puede usar: %1.\n\n"
                              "Si es una base de datos nueva, cree en ella las tablas con la orden\n"
                              "    trivanta --setup \"%2\" --database CONEXION")
            .arg(problem, QDir::toNativeSeparators(workDir()));
    }
    QString path;
    try {
        path = resolvePath(kDatabaseFile);
    } catch (const Error& e) {
        return e.text();
    }
    QString problem;
    // Not connected: a missing or empty file is named as such. Otherwise the file exists but would
    // not open, so it is reported as not SQLite, with the text after the last "Detalle de SQLite:
    // " (or the whole error when that marker is absent).
    if (!db.Connected()) {
        problem = fileProblem(path);
        if (problem.isEmpty())
            problem = notADatabase(db.OpenError().section(QStringLiteral("Detalle de SQLite: "), -1));
    } else {
        try {
            // SQLite opens a zero-byte file as a new empty database without error, so the size is
            // tested before the tables.
            problem = QFileInfo(path).size() == 0 ? QStringLiteral("está vacío") : schemaProblem(db);
            // A damaged page (of the sales, say) is found before a sale is
            // stored into it: SQLite's quick check reads every page once.
            if (problem.isEmpty()) {
                const QString check = db.Scalar(QStringLiteral("PRAGMA quick_check(1)")).toString();
                if (check != QLatin1String("ok"))
                    problem = QStringLiteral("tiene páginas dañadas") + sqliteDetail(check);
            }
        } catch (const DbError& e) {
            problem = notADatabase(e.text().section(QStringLiteral("Detalle de SQLite: "), -1));
        }
    }
    if (problem.isEmpty())
        return QString();
    QString text = QStringLiteral("La base de datos BD/comidas.sqlite no se puede usar: el archivo %1 %2.\n\n"
                                  "Cierre Trivanta y restaure un respaldo de la carpeta Respaldos con la orden\n"
                                  "    trivanta --workdir \"%3\" --restore ARCHIVO\n"
                                  "o, si es una instalación nueva, prepare la carpeta con\n"
                                  "    trivanta --setup \"%3\"")
                       .arg(QDir::toNativeSeparators(path), problem, QDir::toNativeSeparators(workDir()));
    // automaticBackups lists the newest copy first.
    const QStringList copies = automaticBackups();
    if (!copies.isEmpty())
        text += QStringLiteral("\n\nEl respaldo más reciente es %1").arg(QDir::toNativeSeparators(copies.first()));
    return text;
}

namespace {

// The copy itself; `logged` puts it in the backup log before it gets its name.
void copyDatabase(const QString& source, const QString& target, bool logged)
{
    // The source must be a non-empty file and the target must not exist yet. A stale .parcial left
    // by an earlier attempt is removed first.
    if (const QString p = fileProblem(source); !p.isEmpty())
        throw Error(QStringLiteral("No se puede respaldar: el archivo %1 %2").arg(source, p));
    if (QFileInfo::exists(target))
        throw Error(QStringLiteral("No se puede respaldar: el archivo %1 ya existe").arg(target));
    const QString partial = target + QStringLiteral(".parcial");
    QFile::remove(partial);
    QList<QPair<QString, QString>> figures;
    // fail removes the partial file and its journal before throwing, so a failed copy leaves
    // nothing under the final name.
    auto fail = [&](const QString& why) {
        QFile::remove(partial);
        QFile::remove(partial + QStringLiteral("-journal"));
        throw Error(QStringLiteral("No se pudo respaldar %1 en %2: %3").arg(source, target, why));
    };
    {
        // Read-write, so that a transaction left behind by a crash is rolled
        // back before copying; SQLite opens a read-only file read-only.
        Connection from(source, SQLITE_OPEN_READWRITE);
        if (!from.ok())
            fail(QStringLiteral("no se puede abrir") + sqliteDetail(from.error()));
        // SQLITE_OPEN_CREATE makes the partial file afresh, since any old one was removed above.
        Connection to(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!to.ok())
            fail(QStringLiteral("no se puede crear la copia") + sqliteDetail(to.error()));
        sqlite3_backup* b = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
        if (!b)
            fail(QStringLiteral("%1 / %2").arg(QString::fromUtf8(sqlite3_errmsg(to.handle())), QString::fromUtf8(sqlite3_errmsg(from.handle()))));
        int rc = SQLITE_OK;
        // Step -1 copies every page at once. While another connection holds a lock, it is retried
        // up to 100 times, 50 ms apart, so for about 5 seconds.
        for (int tries = 0; tries < 100; ++tries) {
            rc = sqlite3_backup_step(b, -1);
            if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                break;
            QThread::msleep(50);
        }
        // finish is always called to free the backup object. Its code is shown beside the step's
        // only when the step did not reach SQLITE_DONE.
        const int finished = sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE)
            fail(QString::fromUtf8(sqlite3_errstr(rc)) + sqliteDetail(QString::fromUtf8(sqlite3_errstr(finished))));
        // The copy is one self-contained file.
        if (!to.query("PRAGMA journal_mode = DELETE"))
            fail(to.error());
        QStringList result;
        // The integrity check runs on the copy, so what is checked is exactly what is kept.
        if (!to.query("PRAGMA integrity_check", &result))
            fail(to.error());
        if (result != QStringList{QStringLiteral("ok")})
            fail(QStringLiteral("la copia no pasó la revisión de integridad") + sqliteDetail(result.value(0)));
        // What the copy holds, counted in the copy itself.
        if (logged && !readFigures(to, figures))
            fail(to.error());
    }
    // Logging happens while the file is still .parcial, so a copy that gets its final name has its
    // line in the log. A failure to log removes the copy.
    if (logged) {
        try {
            recordInLog(target, figures);
        } catch (const Error& e) {
            fail(e.text());
        }
    }
    // The rename never replaces: a file made meanwhile under that name stays.
    if (QFileInfo::exists(target) || !QFile::rename(partial, target))
        fail(QStringLiteral("no se puede dar el nombre final a la copia"));
    // Makes the new name durable, as replaceFile does.
    syncFolder(QFileInfo(target).absolutePath());
}

} // namespace

void backupDatabase(const QString& source, const QString& target)
{
    // Copies made here are always logged. restoreDatabase calls copyDatabase directly for its
    // incoming file, which is not logged.
    copyDatabase(source, target, true);
}

QString backupLogPath()
{
    return QDir(resolvePath(kBackupFolder)).absoluteFilePath(kBackupLog);
}

bool BackupReview::recorded() const
{
    // True when at least one figure found its key in the log line.
    for (const BackupFigure& f : figures)
        if (!f.recorded.isNull())
            return true;
    return false;
}

BackupReview reviewBackup(const QString& backup)
{
    // The backup is fully checked first; any problem throws with a message saying the current
    // database was not changed.
    if (const QString p = databaseProblem(backup, true); !p.isEmpty())
        throw Error(QStringLiteral("NO SE RESTAURÓ: el archivo %1 %2. La base de datos actual no se cambió.")
                        .arg(QDir::toNativeSeparators(backup), p));
    BackupReview r;
    r.file = QFileInfo(backup).absoluteFilePath();
    QList<QPair<QString, QString>> values;
    {
        Connection c(backup, SQLITE_OPEN_READONLY);
        if (!c.ok() || !readFigures(c, values))
            throw Error(QStringLiteral("NO SE RESTAURÓ: no se puede leer el archivo %1%2. La base de datos actual no se cambió.")
                            .arg(QDir::toNativeSeparators(backup), sqliteDetail(c.error())));
    }
    const QHash<QString, QString> line = loggedLine(backup);
    r.madeAt = line.value(QStringLiteral("fecha"));
    // Reads the time from an automatic name, turning comidas-YYYY-MM-DD-HHmmss- into "YYYY-MM-DD
    // HH:mm:ss". It is shown only when the log gives no date.
    static const QRegularExpression named(
        QStringLiteral("^comidas-(\\d{4}-\\d{2}-\\d{2})-(\\d{2})(\\d{2})(\\d{2})-"));
    if (const QRegularExpressionMatch m = named.match(QFileInfo(backup).fileName()); m.hasMatch())
        r.namedAt = QStringLiteral("%1 %2:%3:%4").arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4));
    // values were appended in figureQueries() order, so index i pairs each label with its value.
    for (int i = 0; i < figureQueries().size(); ++i) {
        const FigureQuery& q = figureQueries().at(i);
        BackupFigure f{values.at(i).first, QString::fromUtf8(q.label), values.at(i).second, QString()};
        const auto it = line.constFind(f.key);
        if (it != line.constEnd()) {
            // A key present with an empty value gets "" rather than a null string, so recorded()
            // still counts it as logged. A key absent from the log leaves recorded null; it is
            // shown as "sin registro" and never counted as changed.
            f.recorded = it.value().isNull() ? QStringLiteral("") : it.value();
            if (f.recorded != f.inBackup)
                r.changed << f.label;
        }
        r.figures << f;
    }
    return r;
}

QString backupReviewText(const BackupReview& r)
{
    QStringList lines;
    lines << QStringLiteral("Respaldo: %1").arg(QDir::toNativeSeparators(r.file));
    if (!r.madeAt.isEmpty())
        lines << QStringLiteral("Hecho el %1, según el registro de respaldos.").arg(r.madeAt);
    else if (!r.namedAt.isEmpty())
        lines << QStringLiteral("Hecho el %1, según su nombre.").arg(r.namedAt);
    lines << QString();
    // Labels are left-aligned to the longest one (negative width in arg). The two value columns
    // are right-aligned to the width of their headings.
    int width = 0;
    for (const BackupFigure& f : r.figures)
        width = std::max(width, int(f.label.size()));
    const QString inBackup = QStringLiteral("En el respaldo");
    const QString recorded = QStringLiteral("Registrado al hacerlo");
    lines << QStringLiteral("%1  %2  %3").arg(QString(width, QLatin1Char(' ')), inBackup, recorded);
    for (const BackupFigure& f : r.figures)
        lines << QStringLiteral("%1  %2  %3")
                     .arg(f.label, -width)
                     .arg(f.inBackup, int(inBackup.size()))
                     .arg(f.recorded.isNull() ? QStringLiteral("sin registro") : f.recorded, int(recorded.size()));
    lines << QString();
    // Three verdicts: no logged figure at all, some figure differing from the log, or every logged
    // figure the same.
    if (!r.recorded())
        lines << QStringLiteral("Este respaldo no está en el registro de respaldos (Respaldos/registro.txt): no se puede "
                                "comprobar que no haya cambiado desde que se hizo.");
    else if (!r.changed.isEmpty())
        lines << QStringLiteral("EL RESPALDO FUE CAMBIADO después de hacerlo; difiere del registro en: %1.")
                     .arg(r.changed.join(QStringLiteral(", ")));
    else
        lines << QStringLiteral("El respaldo tiene lo mismo que se registró al hacerlo.");
    return lines.join(QLatin1Char('\n'));
}

int backupsToKeep()
{
    bool ok = false;
    // A value that is not a number falls back to kDefaultBackupsKept. A number below 1 becomes 1,
    // so the newest copy is never pruned.
    const int n = readConfig().backupsKept.trimmed().toInt(&ok);
    if (!ok)
        return kDefaultBackupsKept;
    return std::max(1, n);
}

QStringList automaticBackups()
{
    QString dir;
    try {
        // A working folder that cannot be resolved gives no copies rather than an error, so the
        // start-up message can still be built.
        dir = resolvePath(kBackupFolder);
    } catch (const Error&) {
        return {};
    }
    QStringList names;
    for (const QString& n : QDir(dir).entryList(QDir::Files, QDir::Name | QDir::Reversed)) {
        if (automaticName().match(n).hasMatch())
            names << QDir(dir).absoluteFilePath(n);
    }
    return names;
}

QString makeAutomaticBackup(const QString& reason)
{
    const QString dir = backupFolderPath();
    // Copies that a crash left unfinished never served anyone.
    for (const QString& n : QDir(dir).entryList({QStringLiteral("*.parcial"), QStringLiteral("*.parcial-journal")}, QDir::Files))
        QFile::remove(QDir(dir).absoluteFilePath(n));
    QString target;
    // Two copies made in the same millisecond would share a name, so the loop waits 2 ms and
    // builds the name again until it is free.
    do {
        target = QDir(dir).absoluteFilePath(QStringLiteral("comidas-%1-%2.sqlite").arg(stamp(), reason));
        if (QFileInfo::exists(target))
            QThread::msleep(2);
    } while (QFileInfo::exists(target));
    // The reason must consist of lowercase letters only, or the copy will not match automaticName
    // and will be neither listed nor pruned.
    backupDatabase(resolvePath(kDatabaseFile), target);
    const QStringList copies = automaticBackups();
    // Copies past the newest backupsToKeep() are removed. With 3 kept and 5 listed, indexes 3 and
    // 4, the two oldest, go.
    for (int i = backupsToKeep(); i < copies.size(); ++i)
        QFile::remove(copies.at(i));
    return target;
}

void setBackupFailureNotice(std::function<void(const QString&)> notice)
{
    failureNotice() = std::move(notice);
}

bool automaticBackup(const QString& reason)
{
    // The data on a PostgreSQL server are copied by the server's own
    // backups (pg_dump), not by each till.
    if (databaseLocation().kind == EngineKind::PostgreSQL)
        return true;
    // Failures derived from std::exception are reported through the notice hook or stderr and
    // never reach the caller. The result is false only when the copy failed.
    try {
        makeAutomaticBackup(reason);
        return true;
    } catch (const std::exception& e) {
        if (failureNotice())
            failureNotice()(kMsgBackupFailed.arg(QString::fromUtf8(e.what())));
        else
            std::fprintf(stderr, "%s\n", qPrintable(kMsgBackupFailed.arg(QString::fromUtf8(e.what()))));
        return false;
    }
}

void backupAtFirstExitOfDay(Tbase& db)
{
    if (!db.Connected())
        return;
    // At most one exit copy per calendar day: an automatic copy already named with today's date
    // and the kBackupAtExit reason skips the new one. A pruned copy no longer counts.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    for (const QString& f : automaticBackups()) {
        const QString name = QFileInfo(f).fileName();
        if (name.startsWith(QStringLiteral("comidas-") + today) && name.endsWith(QLatin1Char('-') + kBackupAtExit + QStringLiteral(".sqlite")))
            return;
    }
    automaticBackup(kBackupAtExit);
}

QString restoreDatabase(const QString& backup)
{
    // Order: check the backup, set the current database aside, copy the backup beside it, remove
    // the old journal files, then rename over the current file. Returns the set-aside path, empty
    // when there was no current file.
    if (const QString p = databaseProblem(backup, true); !p.isEmpty())
        throw Error(QStringLiteral("NO SE RESTAURÓ: el archivo %1 %2. La base de datos actual no se cambió.")
                        .arg(QDir::toNativeSeparators(backup), p));
    const QString current = resolvePath(kDatabaseFile);
    const QString folder = QFileInfo(current).absolutePath();
    if (!QDir().mkpath(folder))
        throw FileError(QStringLiteral("No se puede crear la carpeta %1").arg(folder));

    QString aside;
    if (QFileInfo::exists(current)) {
        // Usable means a non-empty file that opens read-write and reads sqlite_master. Only such a
        // file is checked for use elsewhere and copied through SQLite.
        const bool usable = fileProblem(current).isEmpty() && [&] {
            Connection c(current, SQLITE_OPEN_READWRITE);
            return c.ok() && c.query("SELECT count(*) FROM sqlite_master");
        }();
        if (usable && openedElsewhere(current))
            throw Error(QStringLiteral("NO SE RESTAURÓ: la base de datos está en uso. Cierre Trivanta y repita la orden."));
        aside = QDir(folder).absoluteFilePath(QStringLiteral("comidas-antes-de-restaurar-%1.sqlite").arg(stamp()));
        // When the set-aside name is taken, -1, -2 and so on are appended, each with a fresh
        // stamp.
        for (int i = 1; QFileInfo::exists(aside); ++i)
            aside = QDir(folder).absoluteFilePath(QStringLiteral("comidas-antes-de-restaurar-%1-%2.sqlite").arg(stamp()).arg(i));
        bool copied = false;
        if (usable) {
            try {
                backupDatabase(current, aside);
                copied = true;
            } catch (const Error&) {
                // A damaged database is kept as it is, byte for byte.
            }
        }
        if (!copied) {
            // Fallback for a damaged file or a failed SQLite copy: the database and any -journal
            // and -wal files are copied byte for byte under the set-aside name. A failure stops
            // the restore before anything changes.
            for (const QString& side : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal")}) {
                if (QFileInfo::exists(current + side) && !QFile::copy(current + side, aside + side))
                    throw FileError(QStringLiteral("NO SE RESTAURÓ: no se puede guardar una copia de %1 en %2")
                                        .arg(current + side, aside + side));
            }
        }
    }

    const QString incoming = current + QStringLiteral(".restaurando");
    // copyDatabase refuses an existing target, so a leftover from an interrupted restore is
    // removed first.
    QFile::remove(incoming);
    // The backup is copied, not moved, and not logged. Its integrity is checked again on the copy
    // before it gets the .restaurando name.
    copyDatabase(backup, incoming, false);
    // The old database's journal files must not be applied to the new one.
    for (const QString& side : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(current + side);
    // Until this rename the current database file is untouched apart from its removed journal
    // files.
    replaceFile(incoming, current);
    return aside;
}

} // namespace trv
