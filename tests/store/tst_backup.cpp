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

QString countOf(const QString& file, const QString& table)
{
    SQLite::Database d(file.toStdString(), SQLite::OPEN_READONLY);
    return QString::fromStdString(d.execAndGet(QStringLiteral("SELECT count(*) FROM %1").arg(table).toStdString()).getString());
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QString programPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../trivanta");
}

} // namespace

class BackupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        setBackupFailureNotice({});
    }

    // ---- copies

    void closingTheInventoryLeavesACheckedCopy()
    {
        tk::Fixture fx(true);
        QStringList told;
        setBackupFailureNotice([&](const QString& t) { told << t; });
        openInventory(fx.db());
        // A sale committed through the program's connection is in the copy.
        fx.db().Exec("INSERT INTO ventas VALUES (1, 1, '0', '2026-12-14', '10:00:00', 0, 100, 84, 16, 'Efectivo', 100, 0)");
        QCOMPARE(closeInventory(), kMsgClosed);
        QVERIFY2(told.isEmpty(), qPrintable(told.join("\n")));
        const QStringList copies = automaticBackups();
        QCOMPARE(copies.size(), 1);
        QVERIFY2(QFileInfo(copies.first()).fileName().contains(QRegularExpression(
                     "^comidas-\\d{4}-\\d\\d-\\d\\d-\\d{6}-\\d{3}-cierre\\.sqlite$")),
                 qPrintable(copies.first()));
        QCOMPARE(QFileInfo(copies.first()).absolutePath(), QDir(fx.path("Respaldos")).absolutePath());
        QCOMPARE(databaseProblem(copies.first(), true), QString());
        QCOMPARE(countOf(copies.first(), "ventas"), QString("1"));
        QCOMPARE(countOf(copies.first(), "gastos"), QString("14"));
        // One self-contained file: rollback journal mode, nothing beside it.
        SQLite::Database d(copies.first().toStdString(), SQLite::OPEN_READONLY);
        QCOMPARE(QString::fromStdString(d.execAndGet("PRAGMA journal_mode").getString()), QString("delete"));
        QCOMPARE(QDir(fx.path("Respaldos")).entryList(QDir::Files), QStringList{QFileInfo(copies.first()).fileName()});
    }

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
        if (!setting.isNull())
            iniWrite("respaldos", "cantidad", setting);
        // A copy of the user's own stays whatever its name.
        QDir().mkpath(fx.path("Respaldos"));
        QVERIFY(QFile::copy(fx.path("BD/comidas.sqlite"), fx.path("Respaldos/mio.sqlite")));
        QStringList made;
        for (int i = 0; i < 16; ++i)
            made.prepend(makeAutomaticBackup(kBackupAtClose));
        QCOMPARE(backupsToKeep(), kept);
        QCOMPARE(automaticBackups(), made.mid(0, kept));
        QVERIFY(QFile::exists(fx.path("Respaldos/mio.sqlite")));
    }

    void aFailedCopyIsToldOnScreen()
    {
        tk::Fixture fx(true);
        Starter::createWindows();  // the program's notice: an error box
        writeBytes(fx.path("Respaldos"), "no es una carpeta");
        openInventory(fx.db());
        QCOMPARE(closeInventory(), kMsgClosed);
        const QStringList errors = fx.dialogs.texts("error");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(kMsgBackupFailed.arg(QString())), qPrintable(errors.first()));
        // The inventory is closed all the same.
        QCOMPARE(readConfig().inventoryState, QString("C"));
    }

    void firstExitOfTheDayMakesACopy()
    {
        tk::Fixture fx(true);
        Starter::createWindows();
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
        QVERIFY_THROWS_EXCEPTION(Error, backupDatabase(fx.path("BD/comidas.sqlite"), fx.path("ya.sqlite")));
        QCOMPARE(fx.fileBytes("ya.sqlite"), QByteArray("mio"));
    }

    // ---- restore

    void restorePutsTheCopyInPlaceAndKeepsTheOldOneAside()
    {
        tk::Fixture fx(true, false);
        const QString copy = fx.path("copia.sqlite");
        backupDatabase(fx.path("BD/comidas.sqlite"), copy);
        fx.exec("INSERT INTO ventas VALUES (7, 1, '0', '2026-12-14', '10:00:00', 0, 100, 84, 16, 'Efectivo', 100, 0)");
        const QString aside = restoreDatabase(copy);
        QVERIFY(QFileInfo(aside).fileName().startsWith("comidas-antes-de-restaurar-"));
        QCOMPARE(QFileInfo(aside).absolutePath(), QDir(fx.path("BD")).absolutePath());
        QCOMPARE(countOf(aside, "ventas"), QString("1"));
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QString("0"));
        QCOMPARE(fx.value("PRAGMA integrity_check"), QString("ok"));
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
        QTest::newRow("missing") << "missing" << "no existe";
        QTest::newRow("empty") << "empty" << "está vacío";
        QTest::newRow("text") << "text" << "no es una base de datos de SQLite o está dañado (SQLite: file is not a database)";
        QTest::newRow("other program's database") << "other" << "no tiene ninguna de las tablas de Trivanta";
        QTest::newRow("tables missing") << "tables" << "le faltan las tablas ventas, gastos";
        QTest::newRow("columns differ") << "columns" << "las tablas consecutivo no tienen las columnas esperadas";
        QTest::newRow("damaged pages") << "damaged" << "";
    }
    void restoreRefusesWhatIsNotASoundDatabase()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        tk::Fixture fx(true, false);
        const QString file = fx.path("respaldo.sqlite");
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
            if (kind == "tables")
                d.exec("DROP TABLE ventas; DROP TABLE gastos");
            else if (kind == "columns")
                d.exec("DROP TABLE consecutivo; CREATE TABLE consecutivo (numero INTEGER)");
        }
        if (kind == "damaged") {
            // Scribble over the middle of the file's pages.
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 size = f.size();
            f.seek(size / 2);
            f.write(QByteArray(8192, '\x5a'));
        }
        const QByteArray current = fx.fileBytes("BD/comidas.sqlite");
        try {
            restoreDatabase(file);
            QFAIL("restored");
        } catch (const Error& e) {
            const QString start = QStringLiteral("NO SE RESTAURÓ: el archivo %1 ").arg(file);
            QVERIFY2(e.text().startsWith(start), qPrintable(e.text()));
            QVERIFY2(e.text().endsWith(". La base de datos actual no se cambió."), qPrintable(e.text()));
            if (!problem.isEmpty())
                QCOMPARE(e.text(), start + problem + ". La base de datos actual no se cambió.");
        }
        QCOMPARE(fx.fileBytes("BD/comidas.sqlite"), current);
        QCOMPARE(QDir(fx.path("BD")).entryList(QDir::Files), QStringList{"comidas.sqlite"});
    }

    // A damaged current database is kept aside byte for byte.
    void restoreOverADamagedDatabase()
    {
        tk::Fixture fx(true, false);
        const QString copy = fx.path("copia.sqlite");
        backupDatabase(fx.path("BD/comidas.sqlite"), copy);
        writeBytes(fx.path("BD/comidas.sqlite"), QByteArray(4096, 'x'));
        const QString aside = restoreDatabase(copy);
        QCOMPARE(QFile(aside).size(), qint64(4096));
        QCOMPARE(fx.value("SELECT count(*) FROM producto"), QString("9"));
    }

    // ---- the command line

    void commandLineBackupAndRestore()
    {
        if (!QFileInfo(programPath()).isExecutable())
            QSKIP("the program is not built");
        tk::Fixture fx(true, false);
        QProcess p;
        p.setWorkingDirectory(fx.dir.path());
        p.start(programPath(), {"--workdir", fx.dir.path(), "--backup", "copia.sqlite"});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed(),
                 QString("Respaldo hecho y revisado: %1").arg(fx.path("copia.sqlite")));
        QCOMPARE(databaseProblem(fx.path("copia.sqlite"), true), QString());

        fx.exec("DELETE FROM producto");
        p.start(programPath(), {"--workdir", fx.dir.path(), "--restore", "copia.sqlite"});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QString::fromLocal8Bit(p.readAllStandardOutput())
                    .startsWith(QString("Respaldo restaurado: %1\nLa base de datos anterior quedó guardada en ")
                                    .arg(fx.path("copia.sqlite"))));
        QCOMPARE(fx.value("SELECT count(*) FROM producto"), QString("9"));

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
        QCOMPARE(b->Scalar("SELECT count(*) FROM producto").toInt(), 0);
    }

    // ---- the database named at start

    void damagedDatabaseIsNamedOnceAtStart_data()
    {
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
        if (kind == "missing")
            QFile::remove(db);
        else if (kind == "empty")
            writeBytes(db, QByteArray());
        else if (kind == "text")
            writeBytes(db, QByteArray(4096, 'x'));
        else
            fx.exec("DROP TABLE usuario");
        Starter::createWindows();
        const QString expected =
            QStringLiteral("La base de datos BD/comidas.sqlite no se puede usar: el archivo %1 %2.\n\n"
                           "Cierre Trivanta y restaure un respaldo de la carpeta Respaldos con la orden\n"
                           "    trivanta --workdir \"%3\" --restore ARCHIVO\n"
                           "o, si es una instalación nueva, prepare la carpeta con\n"
                           "    trivanta --setup \"%3\"")
                .arg(QDir(fx.dir.path()).absoluteFilePath("BD/comidas.sqlite"), problem, QDir(fx.dir.path()).absolutePath());
        QCOMPARE(fx.dialogs.texts("error"), QStringList{expected});
        QVERIFY(WindowRegistry::find<Tpuntodeventacategoria>()->isVisible());
        // Nothing was made in its place.
        if (kind == "missing")
            QVERIFY(!QFile::exists(db));
    }

    void startMessageNamesTheNewestBackup()
    {
        tk::Fixture fx(true);
        const QString newest = makeAutomaticBackup(kBackupAtClose);
        fx.exec("DROP TABLE gastos");
        QVERIFY(databaseStartMessage(fx.db()).endsWith("\n\nEl respaldo más reciente es " + newest));
    }
};

QTEST_MAIN(BackupTest)
#include "tst_backup.moc"
