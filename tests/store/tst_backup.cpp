// Backups and restore: checked copies in "Respaldos" at each inventory close
// and at the first exit of the day, how many are kept, the failure told on
// screen, restoring with its refusals, the command line, and the message at
// start for a database that cannot be used.
#include "store/config.h"
#include "testkit.h"

#include "inventory/period.h"
#include "shell/screens/pventas.h"
#include "store/backup.h"

#include <QProcess>

using namespace trv;

namespace {

// Opens the file read-only and returns count(*) as text, so results compare directly with string
// literals and drop straight into expected log lines and review tables. The table name is pasted
// into the SQL, so callers pass only fixed table names.
QString countOf(const QString& file, const QString& table)
{
    SQLite::Database d(file.toStdString(), SQLite::OPEN_READONLY);
    return QString::fromStdString(d.execAndGet(QStringLiteral("SELECT count(*) FROM %1").arg(table).toStdString()).getString());
}

// Truncates and overwrites the file with the given bytes. A failed open records a failure through
// QVERIFY and returns from this helper only, so the calling test keeps running.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The built program is looked for one directory above the test binary's folder. The command-line
// tests skip when nothing executable is found there.
QString programPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../trivanta");
}

} // namespace

// QtTest runs the private slots in declaration order, runs each *_data slot before its test, and
// calls cleanup after every test.
class BackupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Clears the notice hook after every test, because a test may install a lambda that captures
    // its own local list by reference, and that list is gone once the test returns.
    void cleanup()
    {
        setBackupFailureNotice({});
    }

    // ---- copies

    void closingTheInventoryLeavesACheckedCopy()
    {
        tk::Fixture fx(true);
        QStringList told;
        // Collects any backup-failure notice in told, so the test can show that closing raised
        // none.
        setBackupFailureNotice([&](const QString& t) { told << t; });
        // The inventory is opened first because closing it is the step that triggers the automatic
        // copy.
        openInventory(fx.db());
        // A sale committed through the program's connection is in the copy.
        fx.db().Exec("INSERT INTO ventas VALUES (1, 1, '0', '2026-12-14', '10:00:00', 0, 100, 84, 16, 'Efectivo', 100, 0)");
        QCOMPARE(closeInventory(), kMsgClosed);
        QVERIFY2(told.isEmpty(), qPrintable(told.join("\n")));
        // Only automatic copies are listed here. The check on the next lines fixes their name
        // shape, for example comidas-2026-12-14-101502-037-cierre.sqlite.
        const QStringList copies = automaticBackups();
        QCOMPARE(copies.size(), 1);
        QVERIFY2(QFileInfo(copies.first()).fileName().contains(QRegularExpression(
                     "^comidas-\\d{4}-\\d\\d-\\d\\d-\\d{6}-\\d{3}-cierre\\.sqlite$")),
                 qPrintable(copies.first()));
        QCOMPARE(QFileInfo(copies.first()).absolutePath(), QDir(fx.path("Respaldos")).absolutePath());
        // An empty string from databaseProblem means the copy passed the check.
        QCOMPARE(databaseProblem(copies.first(), true), QString());
        // The sale inserted through fx.db() just before closing is counted in the copy, so the
        // copy reflects writes committed on that connection.
        QCOMPARE(countOf(copies.first(), "ventas"), QString("1"));
        QCOMPARE(countOf(copies.first(), "gastos"), QString("14"));
        // One self-contained file: rollback journal mode, nothing beside it.
        SQLite::Database d(copies.first().toStdString(), SQLite::OPEN_READONLY);
        // Rollback ("delete") journal mode leaves no -wal or -shm files. The directory listing
        // that follows confirms this.
        QCOMPARE(QString::fromStdString(d.execAndGet("PRAGMA journal_mode").getString()), QString("delete"));
        // QDir sorts by name by default, so the copy, which starts with "comidas-", comes before
        // the log "registro.txt". Only those two files may be present.
        QCOMPARE(QDir(fx.path("Respaldos")).entryList(QDir::Files),
                 (QStringList{QFileInfo(copies.first()).fileName(), "registro.txt"}));
    }

    // The rows map the respaldos/cantidad setting to the number of copies kept: unset or not a
    // number falls back to 14, "3" keeps 3, and "0" is raised to 1.
    void onlyTheLastOnesAreKept_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("kept");
        QTest::newRow("default") << QString() << 14;
        QTest::newRow("three") << "3" << 3;
        QTest::newRow("not a number") << "muchos" << 14;
        QTest::newRow("zero keeps one") << "0" << 1;
    }
    void onlyTheLastOnesAreKept()
    {
        QFETCH(QString, setting);
        QFETCH(int, kept);
        tk::Fixture fx(true);
        // A null setting means the "default" row, which leaves the ini file untouched instead of
        // writing an empty value.
        if (!setting.isNull())
            iniWrite("respaldos", "cantidad", setting);
        // A copy of the user's own stays whatever its name.
        QDir().mkpath(fx.path("Respaldos"));
        // The user's file does not follow the automatic naming, so pruning must ignore it.
        QVERIFY(QFile::copy(fx.path("BD/comidas.sqlite"), fx.path("Respaldos/mio.sqlite")));
        QStringList made;
        // Sixteen copies is more than the default of 14, so every row prunes. Prepending keeps
        // made in newest-first order, the order automaticBackups is compared in, so mid(0, kept)
        // is the newest copies. With "3", only the last three made remain.
        for (int i = 0; i < 16; ++i)
            made.prepend(makeAutomaticBackup(kBackupAtClose));
        QCOMPARE(backupsToKeep(), kept);
        QCOMPARE(automaticBackups(), made.mid(0, kept));
        QVERIFY(QFile::exists(fx.path("Respaldos/mio.sqlite")));
    }

    void aFailedCopyIsToldOnScreen()
    {
        tk::Fixture fx(true);
        // Creating the windows installs the program's own notice, which shows an error dialog that
        // fx.dialogs records.
        Starter::createWindows();  // the program's notice: an error box
        // A plain file named Respaldos stands where the backup folder must go, so the copy cannot
        // be written.
        writeBytes(fx.path("Respaldos"), "no es una carpeta");
        openInventory(fx.db());
        QCOMPARE(closeInventory(), kMsgClosed);
        const QStringList errors = fx.dialogs.texts("error");
        QCOMPARE(errors.size(), 1);
        // With an empty argument the message template gives its fixed opening. Only that prefix is
        // compared, because the detail appended after it varies.
        QVERIFY2(errors.first().startsWith(kMsgBackupFailed.arg(QString())), qPrintable(errors.first()));
        // The inventory is closed all the same.
        QCOMPARE(readConfig().inventoryState, QString("C"));
    }

    void firstExitOfTheDayMakesACopy()
    {
        tk::Fixture fx(true);
        Starter::createWindows();
        // Closing the login window is the program's exit path. The first close of the day leaves
        // one copy ending in -salida.sqlite and no error dialog.
        auto* login = WindowRegistry::find<Tpuntodeventacategoria>();
        login->close();
        QCOMPARE(automaticBackups().size(), 1);
        QVERIFY(automaticBackups().first().endsWith("-salida.sqlite"));
        QVERIFY(fx.dialogs.texts("error").isEmpty());
        // Later exits of the same day make none.
        login->show();
        login->close();
        QCOMPARE(automaticBackups().size(), 1);
    }

    void aCopyNeverReplacesAFile()
    {
        tk::Fixture fx(true);
        writeBytes(fx.path("ya.sqlite"), "mio");
        // backupDatabase throws Error when the target exists, and the existing bytes "mio" stay as
        // they were.
        QVERIFY_THROWS_EXCEPTION(Error, backupDatabase(fx.path("BD/comidas.sqlite"), fx.path("ya.sqlite")));
        QCOMPARE(fx.fileBytes("ya.sqlite"), QByteArray("mio"));
    }

    // ---- restore

    void restorePutsTheCopyInPlaceAndKeepsTheOldOneAside()
    {
        tk::Fixture fx(true, false);
        const QString copy = fx.path("copia.sqlite");
        // The copy is taken before the sale is inserted, so it holds 0 ventas while the current
        // database will hold 1.
        backupDatabase(fx.path("BD/comidas.sqlite"), copy);
        fx.exec("INSERT INTO ventas VALUES (7, 1, '0', '2026-12-14', '10:00:00', 0, 100, 84, 16, 'Efectivo', 100, 0)");
        // restoreDatabase returns the path where the previous database was moved. That file sits
        // in BD, starts with comidas-antes-de-restaurar-, and still holds the sale.
        const QString aside = restoreDatabase(copy);
        QVERIFY(QFileInfo(aside).fileName().startsWith("comidas-antes-de-restaurar-"));
        QCOMPARE(QFileInfo(aside).absolutePath(), QDir(fx.path("BD")).absolutePath());
        QCOMPARE(countOf(aside, "ventas"), QString("1"));
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QString("0"));
        QCOMPARE(fx.value("PRAGMA integrity_check"), QString("ok"));
        // No .restaurando working file is left behind, and the source copy itself stays in place.
        QVERIFY(!QFile::exists(fx.path("BD/comidas.sqlite.restaurando")));
        QVERIFY(QFile::exists(copy));
        // The program signs in on it.
        Tbase* b = new Tbase(qApp);
        QVERIFY(b->Connected());
        QCOMPARE(databaseStartMessage(*b), QString());
    }

    void restoreRefusesWhatIsNotASoundDatabase_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        // Each row pairs a way of breaking the file with the problem text expected in the refusal.
        QTest::newRow("missing") << "missing" << "no existe";
        QTest::newRow("empty") << "empty" << "está vacío";
        QTest::newRow("text") << "text" << "no es una base de datos de SQLite o está dañado (SQLite: file is not a database)";
        QTest::newRow("other program's database") << "other" << "no tiene ninguna de las tablas de Trivanta";
        QTest::newRow("tables missing") << "tables" << "le faltan las tablas ventas, gastos";
        QTest::newRow("columns differ") << "columns" << "las tablas consecutivo no tienen las columnas esperadas";
        // The damaged row has an empty problem, so only the message's fixed opening and closing
        // are checked for it.
        QTest::newRow("damaged pages") << "damaged" << "";
    }
    void restoreRefusesWhatIsNotASoundDatabase()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        tk::Fixture fx(true, false);
        const QString file = fx.path("respaldo.sqlite");
        // The "missing" kind creates nothing at all, so the path names a file that does not exist.
        if (kind == "empty") {
            writeBytes(file, QByteArray());
        } else if (kind == "text") {
            writeBytes(file, QByteArray(4096, 'x'));
        } else if (kind == "other") {
            SQLite::Database d(file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            d.exec("CREATE TABLE t (a)");
        } else if (kind == "tables" || kind == "columns" || kind == "damaged") {
            QVERIFY(QFile::copy(fx.path("BD/comidas.sqlite"), file));
            SQLite::Database d(file.toStdString(), SQLite::OPEN_READWRITE);
            // Dropping both tables produces a refusal that lists them in this order: "ventas,
            // gastos".
            if (kind == "tables")
                d.exec("DROP TABLE ventas; DROP TABLE gastos");
            else if (kind == "columns")
                d.exec("DROP TABLE consecutivo; CREATE TABLE consecutivo (numero INTEGER)");
        }
        // Overwrites 8192 bytes with one fixed byte, starting halfway through the file, so the
        // header stays readable but the pages behind it do not.
        if (kind == "damaged") {
            // Scribble over the middle of the file's pages.
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 size = f.size();
            f.seek(size / 2);
            f.write(QByteArray(8192, '\x5a'));
        }
        // The current database's bytes are saved first to prove afterwards that a refused restore
        // did not touch them.
        const QByteArray current = fx.fileBytes("BD/comidas.sqlite");
        try {
            restoreDatabase(file);
            QFAIL("restored");
        } catch (const Error& e) {
            // A refusal always reads "NO SE RESTAURÓ: el archivo <path> <problem>. La base de
            // datos actual no se cambió." For the empty row the problem part is "está vacío".
            const QString start = QStringLiteral("NO SE RESTAURÓ: el archivo %1 ").arg(file);
            QVERIFY2(e.text().startsWith(start), qPrintable(e.text()));
            QVERIFY2(e.text().endsWith(". La base de datos actual no se cambió."), qPrintable(e.text()));
            if (!problem.isEmpty())
                QCOMPARE(e.text(), start + problem + ". La base de datos actual no se cambió.");
        }
        QCOMPARE(fx.fileBytes("BD/comidas.sqlite"), current);
        // BD must hold only comidas.sqlite afterwards, with no aside copy and no working file.
        QCOMPARE(QDir(fx.path("BD")).entryList(QDir::Files), QStringList{"comidas.sqlite"});
    }

    // A damaged current database is kept aside byte for byte.
    void restoreOverADamagedDatabase()
    {
        tk::Fixture fx(true, false);
        const QString copy = fx.path("copia.sqlite");
        backupDatabase(fx.path("BD/comidas.sqlite"), copy);
        // The current file is replaced by 4096 bytes that are not a database. The restore still
        // goes ahead, so the state of the current file is not a precondition.
        writeBytes(fx.path("BD/comidas.sqlite"), QByteArray(4096, 'x'));
        const QString aside = restoreDatabase(copy);
        QCOMPARE(QFile(aside).size(), qint64(4096));
        // The restored copy carries the fixture's 9 products.
        QCOMPARE(fx.value("SELECT count(*) FROM producto"), QString("9"));
    }

    // ---- the command line

    void commandLineBackupAndRestore()
    {
        if (!QFileInfo(programPath()).isExecutable())
            QSKIP("the program is not built");
        tk::Fixture fx(true, false);
        QProcess p;
        // The working directory and --workdir are both the fixture folder, so the relative name
        // copia.sqlite resolves there. The program prints the resolved absolute path.
        p.setWorkingDirectory(fx.dir.path());
        p.start(programPath(), {"--workdir", fx.dir.path(), "--backup", "copia.sqlite"});
        // Each run of the program gets up to 30 seconds to finish.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed(),
                 QString("Respaldo hecho y revisado: %1").arg(fx.path("copia.sqlite")));
        QCOMPARE(databaseProblem(fx.path("copia.sqlite"), true), QString());

        // Emptying producto after the backup makes the restore visible: the count goes from 0 back
        // to 9.
        fx.exec("DELETE FROM producto");
        // The review is computed before restoring, because the program prints that same review
        // ahead of its confirmation lines.
        const QString review = backupReviewText(reviewBackup(fx.path("copia.sqlite")));
        p.start(programPath(), {"--workdir", fx.dir.path(), "--restore", "copia.sqlite"});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QString::fromLocal8Bit(p.readAllStandardOutput())
                    .startsWith(review + QString("\nRespaldo restaurado: %1\nLa base de datos anterior quedó guardada en ")
                                             .arg(fx.path("copia.sqlite"))));
        QCOMPARE(fx.value("SELECT count(*) FROM producto"), QString("9"));

        // A file that is not a database makes the program exit with code 1 and print the refusal
        // on stderr.
        writeBytes(fx.path("malo.sqlite"), QByteArray(4096, 'x'));
        p.start(programPath(), {"--workdir", fx.dir.path(), "--restore", "malo.sqlite"});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromLocal8Bit(p.readAllStandardError())
                    .contains(QString("NO SE RESTAURÓ: el archivo %1 no es una base de datos").arg(fx.path("malo.sqlite"))));

        // Not while the program has the database open.
        Tbase* b = new Tbase(qApp);
        QCOMPARE(databaseStartMessage(*b), QString());  // as the program does at start
        fx.exec("DELETE FROM producto");
        p.start(programPath(), {"--workdir", fx.dir.path(), "--restore", "copia.sqlite"});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromLocal8Bit(p.readAllStandardError())
                    .contains("NO SE RESTAURÓ: la base de datos está en uso. Cierre Trivanta y repita la orden."));
        // Read through the open connection, the emptied table is still empty, so the refused
        // restore left the database as it was.
        QCOMPARE(b->Scalar("SELECT count(*) FROM producto").toInt(), 0);
    }

    // ---- the record of each copy, and the review before a restore

    // Every copy adds its line to the log before it gets its name: the
    // figures counted in the copy itself. The restore's own working copy is
    // not a backup and is not recorded; the database kept aside is.
    void everyCopyIsRecordedInTheLog()
    {
        tk::Fixture fx(true, false);
        const QString copy = fx.path("copia.sqlite");
        // The first copy is made with 0 sales, so its log line has ventas=0, lineas=0 and orden=0.
        backupDatabase(fx.path("BD/comidas.sqlite"), copy);
        // Adds one sale with one line and sets the order number to 7. The automatic copy and the
        // database kept aside during the restore both log these figures.
        fx.exec("INSERT INTO ventas VALUES (7, 1, '0', '2026-12-14', '10:00:00', 0, 100, 84, 16, 'Efectivo', 100, 0);"
                "INSERT INTO producto_has_ventas VALUES (1, 7, 2); DELETE FROM consecutivo; INSERT INTO consecutivo VALUES (7)");
        const QString automatic = makeAutomaticBackup(kBackupAtClose);
        // The restore writes the third line, for the database it moves aside. The working copy
        // adds no line. The file ends with a newline, so splitting gives three lines and an empty
        // fourth.
        const QString aside = restoreDatabase(copy);

        const QStringList lines = QString::fromUtf8(fx.fileBytes("Respaldos/registro.txt")).split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.last(), QString());
        // The date prefix "fecha=" plus a 19-character timestamp plus a tab is 6 + 19 + 1 = 26
        // characters, which mid(26) strips before comparing.
        const QRegularExpression dated("^fecha=\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\t");
        const QString figures = "\tventas=%1\tlineas=%2\tproductos=9\tclientes=%3\tusuarios=%4\torden=%5";
        // Clients and users are counted from the copy, not hard-coded, so the expected lines
        // follow whatever the fixture holds.
        const QString clients = countOf(copy, "cliente");
        const QString users = countOf(copy, "usuario");
        const QStringList expected = {
            "archivo=" + copy + figures.arg("0", "0", clients, users, "0"),
            "archivo=" + automatic + figures.arg("1", "1", clients, users, "7"),
            "archivo=" + aside + figures.arg("1", "1", clients, users, "7"),
        };
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(dated.match(lines.at(i)).hasMatch(), qPrintable(lines.at(i)));
            QCOMPARE(lines.at(i).mid(26), expected.at(i));
        }
    }

    // A copy whose line cannot be written is no copy: nothing gets its name.
    void aCopyThatCannotBeRecordedIsNotMade()
    {
        tk::Fixture fx(true, false);
        // A directory named registro.txt makes the log impossible to write, so the backup must
        // throw with the "No se pudo respaldar <src> en <dst>: " prefix.
        QVERIFY(QDir().mkpath(fx.path("Respaldos/registro.txt")));
        try {
            backupDatabase(fx.path("BD/comidas.sqlite"), fx.path("copia.sqlite"));
            QFAIL("copied");
        } catch (const Error& e) {
            QVERIFY2(e.text().startsWith(QString("No se pudo respaldar %1 en %2: ")
                                             .arg(fx.path("BD/comidas.sqlite"), fx.path("copia.sqlite"))),
                     qPrintable(e.text()));
        }
        // No file matching copia* is left in the folder afterwards.
        QCOMPARE(QDir(fx.dir.path()).entryList({"copia*"}, QDir::Files), QStringList());
    }

    // Each row holds a label, the count found in the copy, and the count recorded in the log. C
    // and U are placeholders for the client and user counts, which the test fills in.
    void reviewShowsTheCopyBesideItsRecord_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("table");
        QTest::addColumn<QString>("verdict");
        const QString agrees = "El respaldo tiene lo mismo que se registró al hacerlo.";
        const QString unknown = "Este respaldo no está en el registro de respaldos (Respaldos/registro.txt): no se puede "
                                "comprobar que no haya cambiado desde que se hizo.";
        QTest::newRow("as made") << "as made"
                                 << QStringList{"Ventas                               1                      1",
                                                "Líneas de venta                      1                      1",
                                                "Productos                            9                      9",
                                                "Clientes                             C                      C",
                                                "Usuarios                             U                      U",
                                                "Último número de orden               7                      7"}
                                 << agrees;
        // Only the rows whose two columns differ (ventas 2 against 1, productos 8 against 9, order
        // number 90 against 7) are named in the verdict, in table order.
        QTest::newRow("changed") << "changed"
                                 << QStringList{"Ventas                               2                      1",
                                                "Líneas de venta                      1                      1",
                                                "Productos                            8                      9",
                                                "Clientes                             C                      C",
                                                "Usuarios                             U                      U",
                                                "Último número de orden              90                      7"}
                                 << "EL RESPALDO FUE CAMBIADO después de hacerlo; difiere del registro en: Ventas, Productos, "
                                    "Último número de orden.";
        QTest::newRow("not in the log") << "not in the log"
                                        << QStringList{"Ventas                               1           sin registro",
                                                       "Líneas de venta                      1           sin registro",
                                                       "Productos                            9           sin registro",
                                                       "Clientes                             C           sin registro",
                                                       "Usuarios                             U           sin registro",
                                                       "Último número de orden               7           sin registro"}
                                        << unknown;
        // A line of a log that did not count yet, and one that counts
        // something this version does not know.
        QTest::newRow("line without figures") << "old"
                                              << QStringList{"Ventas                               1           sin registro",
                                                             "Líneas de venta                      1           sin registro",
                                                             "Productos                            9           sin registro",
                                                             "Clientes                             C           sin registro",
                                                             "Usuarios                             U           sin registro",
                                                             "Último número de orden               7           sin registro"}
                                              << unknown;
        // The log line names another folder but the same file name, carries an unknown key
        // (propinas), and ends in CRLF. It still matches the copy. Only ventas is compared, and it
        // agrees, so the verdict is that the copy matches.
        QTest::newRow("line with other figures") << "other"
                                                 << QStringList{"Ventas                               1                      1",
                                                                "Líneas de venta                      1           sin registro",
                                                                "Productos                            9           sin registro",
                                                                "Clientes                             C           sin registro",
                                                                "Usuarios                             U           sin registro",
                                                                "Último número de orden               7           sin registro"}
                                                 << agrees;
    }
    void reviewShowsTheCopyBesideItsRecord()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, table);
        QFETCH(QString, verdict);
        tk::Fixture fx(true, false);
        // The data is the same as in the log test, so the copy records 1 sale, 1 line and order
        // number 7.
        fx.exec("INSERT INTO ventas VALUES (7, 1, '0', '2026-12-14', '10:00:00', 0, 100, 84, 16, 'Efectivo', 100, 0);"
                "INSERT INTO producto_has_ventas VALUES (1, 7, 2); DELETE FROM consecutivo; INSERT INTO consecutivo VALUES (7)");
        const QString copy = makeAutomaticBackup(kBackupAtClose);
        const QString log = fx.path("Respaldos/registro.txt");
        // The "changed" kind alters the copy after its log line was written, so the counts no
        // longer match the record.
        if (kind == "changed") {
            SQLite::Database d(copy.toStdString(), SQLite::OPEN_READWRITE);
            d.exec("INSERT INTO ventas VALUES (90, 1, '0', '2026-12-14', '11:00:00', 0, 100, 84, 16, 'Efectivo', 100, 0);"
                   "DELETE FROM producto WHERE idproducto = 9; DELETE FROM consecutivo; INSERT INTO consecutivo VALUES (90)");
        } else if (kind == "not in the log") {
            QVERIFY(QFile::remove(log));
        } else if (kind == "old") {
            // The log is replaced by a single line with a date and a path but no figures. The
            // review then takes its date from the log but has nothing to compare.
            writeBytes(log, ("fecha=2026-12-01 08:00:00\tarchivo=" + copy + "\n").toUtf8());
        } else if (kind == "other") {
            writeBytes(log, ("fecha=2026-12-01 08:00:00\tarchivo=/otra/carpeta/" + QFileInfo(copy).fileName()
                             + "\tventas=1\tpropinas=4\r\n")
                                .toUtf8());
        }
        const BackupReview review = reviewBackup(copy);
        // Captures the date and the hour, minute and second from the copy's name. Without a log
        // entry, the review dates the copy from its name, for example "Hecho el 2026-12-14
        // 10:15:02, según su nombre."
        const QRegularExpressionMatch named = QRegularExpression("comidas-(\\d{4}-\\d\\d-\\d\\d)-(\\d\\d)(\\d\\d)(\\d\\d)-")
                                                  .match(QFileInfo(copy).fileName());
        QVERIFY(named.hasMatch());
        QString made;
        if (kind == "as made" || kind == "changed") {
            QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(review.madeAt).hasMatch(),
                     qPrintable(review.madeAt));
            made = "Hecho el " + review.madeAt + ", según el registro de respaldos.";
        } else if (kind == "not in the log") {
            made = QString("Hecho el %1 %2:%3:%4, según su nombre.")
                       .arg(named.captured(1), named.captured(2), named.captured(3), named.captured(4));
        } else {
            // The "old" and "other" rows take their date from the log lines written above.
            made = "Hecho el 2026-12-01 08:00:00, según el registro de respaldos.";
        }
        const QString clients = countOf(copy, "cliente");
        const QString users = countOf(copy, "usuario");
        // Single-digit counts keep the fixed-width rows aligned once the placeholders are
        // replaced.
        QCOMPARE(clients.size(), 1);
        QCOMPARE(users.size(), 1);
        QStringList rows = table;
        // The pattern " C( |$)" matches only a standalone C, and \1 puts back the space after it.
        // "Clientes" is left alone because it starts the string with no space before it.
        rows.replaceInStrings(QRegularExpression(" C( |$)"), " " + clients + "\\1");
        rows.replaceInStrings(QRegularExpression(" U( |$)"), " " + users + "\\1");
        // The expected text is: a header line, the date line, a blank line, the column heading,
        // the rows, a blank line, then the verdict.
        const QString expected = QStringList{"Respaldo: " + copy, made, "",
                                             "                        En el respaldo  Registrado al hacerlo"}
                                     .join('\n')
                                 + '\n' + rows.join('\n') + "\n\n" + verdict;
        QCOMPARE(backupReviewText(review), expected);
    }

    // The command line prints the review; a changed copy is refused, the
    // database left byte for byte, unless --forzar; a copy without record is
    // restored after the review says so.
    void commandLineRestoreShowsTheReview()
    {
        if (!QFileInfo(programPath()).isExecutable())
            QSKIP("the program is not built");
        tk::Fixture fx(true, false);
        QProcess p;
        p.setWorkingDirectory(fx.dir.path());
        // Runs the program with --workdir set to the fixture. A QVERIFY failure inside the lambda
        // returns from the lambda only.
        auto run = [&](const QStringList& args) {
            p.start(programPath(), QStringList{"--workdir", fx.dir.path()} + args);
            QVERIFY(p.waitForFinished(30000));
        };
        // A copy made from the command line is logged. Changing it afterwards makes the review
        // report Ventas and the order number.
        run({"--backup", "copia.sqlite"});
        QCOMPARE(p.exitCode(), 0);
        {
            SQLite::Database d(fx.path("copia.sqlite").toStdString(), SQLite::OPEN_READWRITE);
            d.exec("INSERT INTO ventas VALUES (90, 1, '0', '2026-12-14', '11:00:00', 0, 100, 84, 16, 'Efectivo', 100, 0);"
                   "DELETE FROM consecutivo; INSERT INTO consecutivo VALUES (90)");
        }
        const QString changed = backupReviewText(reviewBackup(fx.path("copia.sqlite")));
        QVERIFY2(changed.endsWith("\n\nEL RESPALDO FUE CAMBIADO después de hacerlo; difiere del registro en: Ventas, Último "
                                  "número de orden."),
                 qPrintable(changed));
        const QByteArray before = fx.fileBytes("BD/comidas.sqlite");
        run({"--restore", "copia.sqlite"});
        QCOMPARE(p.exitCode(), 1);
        // For a changed copy, stdout is the review plus a newline, and stderr gives the refusal,
        // names the differences and points to --forzar.
        QCOMPARE(QString::fromLocal8Bit(p.readAllStandardOutput()), changed + "\n");
        QCOMPARE(QString::fromLocal8Bit(p.readAllStandardError()),
                 QString("NO SE RESTAURÓ: el respaldo fue cambiado después de hacerlo (difiere del registro en: Ventas, Último "
                         "número de orden). La base de datos actual no se cambió. Si aun así quiere "
                         "restaurarlo, repita la orden con --forzar.\n"));
        QCOMPARE(fx.fileBytes("BD/comidas.sqlite"), before);
        QCOMPARE(QDir(fx.path("BD")).entryList(QDir::Files), QStringList{"comidas.sqlite"});
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QString("0"));

        // With --forzar the changed copy is restored anyway. Its only sale is number 90 and its
        // order number is 90.
        run({"--restore", "copia.sqlite", "--forzar"});
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        QVERIFY2(out.startsWith(changed + QString("\nRespaldo restaurado: %1\nLa base de datos anterior quedó guardada en ")
                                              .arg(fx.path("copia.sqlite"))),
                 qPrintable(out));
        QCOMPARE(fx.rows("SELECT cod FROM ventas"), QList<QStringList>{{"90"}});
        QCOMPARE(fx.value("SELECT idconsecutivo FROM consecutivo"), QString("90"));

        // A copy the log does not know: said, and restored.
        QVERIFY(QFile::copy(fx.path("copia.sqlite"), fx.path("traida.sqlite")));
        fx.exec("DELETE FROM ventas");
        const QString unknown = backupReviewText(reviewBackup(fx.path("traida.sqlite")));
        QVERIFY2(unknown.endsWith("\n\nEste respaldo no está en el registro de respaldos (Respaldos/registro.txt): no se "
                                  "puede comprobar que no haya cambiado desde que se hizo."),
                 qPrintable(unknown));
        run({"--restore", "traida.sqlite"});
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QString::fromLocal8Bit(p.readAllStandardOutput()).startsWith(unknown + "\nRespaldo restaurado: "));
        QCOMPARE(fx.rows("SELECT cod FROM ventas"), QList<QStringList>{{"90"}});
    }

    // ---- the database named at start

    void damagedDatabaseIsNamedOnceAtStart_data()
    {
        // Each row pairs a way of spoiling the database with the problem named in the start
        // message.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << "missing" << "no existe";
        QTest::newRow("empty") << "empty" << "está vacío";
        QTest::newRow("not a database") << "text"
                                        << "no es una base de datos de SQLite o está dañado (SQLite: file is not a database)";
        QTest::newRow("tables missing") << "tables" << "le faltan las tablas usuario";
    }
    void damagedDatabaseIsNamedOnceAtStart()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        tk::Fixture fx(true, false);
        const QString db = fx.path("BD/comidas.sqlite");
        // Any kind not listed drops the usuario table.
        if (kind == "missing")
            QFile::remove(db);
        else if (kind == "empty")
            writeBytes(db, QByteArray());
        else if (kind == "text")
            writeBytes(db, QByteArray(4096, 'x'));
        else
            fx.exec("DROP TABLE usuario");
        // Creating the windows runs the start check. Exactly one error dialog must appear, naming
        // the absolute database path, the problem, and the workdir inside both suggested commands.
        Starter::createWindows();
        const QString expected =
            QStringLiteral("La base de datos BD/comidas.sqlite no se puede usar: el archivo %1 %2.\n\n"
                           "Cierre Trivanta y restaure un respaldo de la carpeta Respaldos con la orden\n"
                           "    trivanta --workdir \"%3\" --restore ARCHIVO\n"
                           "o, si es una instalación nueva, prepare la carpeta con\n"
                           "    trivanta --setup \"%3\"")
                .arg(QDir(fx.dir.path()).absoluteFilePath("BD/comidas.sqlite"), problem, QDir(fx.dir.path()).absolutePath());
        QCOMPARE(fx.dialogs.texts("error"), QStringList{expected});
        // The login window is still shown after the error.
        QVERIFY(WindowRegistry::find<Tpuntodeventacategoria>()->isVisible());
        // Nothing was made in its place.
        if (kind == "missing")
            QVERIFY(!QFile::exists(db));
    }

    void startMessageNamesTheNewestBackup()
    {
        tk::Fixture fx(true);
        // Once gastos is dropped the database cannot be used, and the start message ends by naming
        // the copy just made as the newest backup.
        const QString newest = makeAutomaticBackup(kBackupAtClose);
        fx.exec("DROP TABLE gastos");
        QVERIFY(databaseStartMessage(fx.db()).endsWith("\n\nEl respaldo más reciente es " + newest));
    }
};

QTEST_MAIN(BackupTest)
#include "tst_backup.moc"
