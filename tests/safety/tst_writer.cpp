// The one writer of every file: a write that fails (a full disk, no
// permission) at any step keeps the old file byte for byte, leaves no
// temporary file and says in Spanish what failed; the preferences save and
// the order counter change as one step; a cut save is finished or cleaned
// at the next start.
#include "domainkit.h"

#include "exchange/exchange.h"
#include "pos/placeorder.h"
#include "preferences/preferences.h"
#include "reports/export.h"
#include "reports/table.h"
#include "store/backup.h"
#include "store/filegroup.h"
#include "store/safefile.h"
#include "store/worklock.h"

#include <QLockFile>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

using namespace trv;

namespace {

// The injected fault: the n-th time the writer reaches `stage` for a file
// whose name is `name` (any file when empty), it fails with `err`.
struct Fault {
    WriteStage stage = WriteStage::Write;
    int err = 0;
    QString name;
    int at = 1;
    int seen = 0;
};
Fault g_fault;

int inject(const QString& target, WriteStage stage)
{
    if (stage != g_fault.stage || (!g_fault.name.isEmpty() && QFileInfo(target).fileName() != g_fault.name))
        return 0;
    return ++g_fault.seen == g_fault.at ? g_fault.err : 0;
}

void failAt(WriteStage stage, int err, const QString& name = QString(), int at = 1)
{
    g_fault = Fault{stage, err, name, at, 0};
    setWriteFault(inject);
}

// The names of the writer's temporary files (and older ones) in a folder.
QStringList temporaries(const QString& folder)
{
    QStringList out;
    for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        if (isLeftoverTempName(n))
            out << n;
    return out;
}

QString failure(const QString& path, const QString& cause)
{
    return QStringLiteral("No se pudo guardar el archivo \"%1\": %2. El archivo anterior se conserva sin cambios.")
        .arg(QDir::toNativeSeparators(path), cause);
}

const QString kFull = QStringLiteral("el disco está lleno");

// Stores 400 sales and writes over the last page of the database file, a
// leaf of the sales filled last.
void damageTheLastSalesPage(tk::Folder& fx)
{
    QString sql = "BEGIN;";
    for (int i = 1; i <= 400; ++i)
        sql += QStringLiteral("INSERT INTO ventas (cod, usuario_idusuario, fecha, hora, total) VALUES (%1, 1, "
                              "'2026-12-14', '10:00:00', 1000);").arg(i);
    fx.exec(sql + "COMMIT;");
    const int page = fx.value("PRAGMA page_size").toInt();
    const int root = int(QFileInfo(fx.path("BD/comidas.sqlite")).size() / page);
    QVERIFY(!QFileInfo::exists(fx.path("BD/comidas.sqlite-wal")) || QFileInfo(fx.path("BD/comidas.sqlite-wal")).size() == 0);
    QFile db(fx.path("BD/comidas.sqlite"));
    QVERIFY(db.open(QIODevice::ReadWrite));
    QVERIFY(db.seek(qint64(root - 1) * page));
    db.write(QByteArray(page, '\xff'));
}

// A report of three cells for the CSV writer.
class SmallTable : public TableSource {
public:
    QString tableTitle() const override { return QStringLiteral("Prueba"); }
    QList<double> tableColumnWidths() const override { return {10, 10}; }
    void forEachTableRow(const std::function<void(const TableRow&)>& f) const override
    {
        TableRow r;
        r.kind = TableRow::Detail;
        TableCell a;
        a.text = QStringLiteral("uno");
        TableCell b;
        b.text = QStringLiteral("2");
        r.cells = {a, b};
        f(r);
    }
};

} // namespace

class WriterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { setWriteFault(nullptr); }

    void failedStepKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("err");
        QTest::addColumn<QString>("cause");
        QTest::newRow("create, disk full") << int(WriteStage::Create) << ENOSPC << kFull;
        QTest::newRow("write, disk full") << int(WriteStage::Write) << ENOSPC << kFull;
        QTest::newRow("flush, disk full") << int(WriteStage::Sync) << ENOSPC << kFull;
        QTest::newRow("close, disk full") << int(WriteStage::Close) << ENOSPC << kFull;
        QTest::newRow("flush, disk error") << int(WriteStage::Sync) << EIO
                                           << QStringLiteral("error de lectura o escritura en el disco");
        QTest::newRow("create, no permission") << int(WriteStage::Create) << EACCES
                                               << QStringLiteral("no hay permiso para escribir en esa carpeta");
        QTest::newRow("rename, read-only") << int(WriteStage::Rename) << EROFS
                                           << QStringLiteral("la carpeta es de solo lectura");
    }
    void failedStepKeepsTheOldFile()
    {
        QFETCH(int, stage);
        QFETCH(int, err);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("datos.txt"));
        writeFileAtomically(path, "viejo\n");
        failAt(WriteStage(stage), err);
        try {
            writeFileAtomically(path, QByteArray(100000, 'x'));
            QFAIL("the write was reported as done");
        } catch (const FileError& e) {
            QCOMPARE(e.text(), failure(path, cause));
        }
        setWriteFault(nullptr);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("viejo\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"datos.txt"});
    }

    // A file that existed keeps its permissions; a new one is readable by all.
    void permissions()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        writeFileAtomically(path, "1");
        QCOMPARE(QFileInfo(path).permissions() & 0x0FFF,
                 QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        writeFileAtomically(path, "2");
        QCOMPARE(QFileInfo(path).permissions() & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
    }

    // A full disk while the preferences are saved: Config.ini, the header
    // and footer files and the counter stay as they were.
    void preferencesOnAFullDisk_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("stage");
        QTest::newRow("header") << "config-cab.qlx" << int(WriteStage::Write);
        QTest::newRow("footer, flush") << "config-pie.qlx" << int(WriteStage::Sync);
        QTest::newRow("settings") << "Config.ini" << int(WriteStage::Write);
        QTest::newRow("settings, close") << "Config.ini" << int(WriteStage::Close);
    }
    void preferencesOnAFullDisk()
    {
        QFETCH(QString, file);
        QFETCH(int, stage);
        tk::Folder fx(true);
        fx.exec("INSERT INTO consecutivo VALUES (120)");
        const QByteArray ini = fx.fileBytes("Config.ini"), cab = fx.fileBytes("config-cab.qlx"),
                         pie = fx.fileBytes("config-pie.qlx");
        Preferences p = loadPreferences();
        p.start = "354";
        p.header = "Otra cabecera";
        p.footer = "Otro pie";
        p.prefix = "ZZ";
        failAt(WriteStage(stage), ENOSPC, file);
        try {
            savePreferences(fx.db(), p);
            QFAIL("the save was reported as done");
        } catch (const FileError& e) {
            QCOMPARE(e.text(), failure(fx.path(file), kFull));
        }
        QCOMPARE(fx.fileBytes("Config.ini"), ini);
        QCOMPARE(fx.fileBytes("config-cab.qlx"), cab);
        QCOMPARE(fx.fileBytes("config-pie.qlx"), pie);
        QCOMPARE(fx.rows("SELECT idconsecutivo FROM consecutivo"), QList<QStringList>({{"120"}}));
        QCOMPARE(temporaries(fx.dir.path()), QStringList());

        // The same save on a disk with room.
        setWriteFault(nullptr);
        savePreferences(fx.db(), p);
        QCOMPARE(fx.fileBytes("config-cab.qlx"), QByteArray("Otra cabecera\n"));
        QCOMPARE(iniRead("facturacion", "de"), QString("354"));
        QCOMPARE(fx.rows("SELECT idconsecutivo FROM consecutivo"), QList<QStringList>({{"353"}}));
        QCOMPARE(nextOrderNumber(fx.db()), qint64(354));
    }

    // A save cut after its transaction (here: the footer's rename fails) is
    // finished at the next start: files and counter all new; one cut before
    // it leaves only temporary files, which the start removes.
    void cutPreferencesSaveIsFinishedAtStart()
    {
        tk::Folder fx(true);
        fx.exec("INSERT INTO consecutivo VALUES (120)");
        Preferences p = loadPreferences();
        p.start = "354";
        p.header = "Otra cabecera";
        p.footer = "Otro pie";
        failAt(WriteStage::Rename, EIO, "config-pie.qlx");
        QVERIFY_THROWS_EXCEPTION(FileError, savePreferences(fx.db(), p));
        setWriteFault(nullptr);
        QCOMPARE(fx.rows("SELECT idconsecutivo FROM consecutivo"), QList<QStringList>({{"353"}}));
        QCOMPARE(temporaries(fx.dir.path()).size(), 2);  // the footer and Config.ini wait

        const QStringList done = finishCutSaves(fx.db());
        QCOMPARE(done, QStringList({"config-pie.qlx", "Config.ini"}));
        QCOMPARE(fx.fileBytes("config-cab.qlx"), QByteArray("Otra cabecera\n"));
        QCOMPARE(fx.fileBytes("config-pie.qlx"), QByteArray("Otro pie\n"));
        QCOMPARE(iniRead("facturacion", "de"), QString("354"));
        QCOMPARE(fx.rows("SELECT count(*) FROM guardado_pendiente"), QList<QStringList>({{"0"}}));
        QCOMPARE(temporaries(fx.dir.path()), QStringList());
        QCOMPARE(loadPreferences().start, QString("354"));
        QCOMPARE(nextOrderNumber(fx.db()), qint64(354));
    }

    void leftoversAreRemovedAtStart()
    {
        tk::Folder fx(true);
        const QStringList left = {".Config.ini.trvtmp-a1B2c3", "Config.ini.Xy12Zq", "config-cab.qlx.AbCdEf",
                                  ".Tabla_Ventas.CSV.trvtmp-000000", "comidas.sqlite.restaurando",
                                  "comidas.sqlite.restaurando-journal", "comidas-20261214-cierre.sqlite.parcial"};
        const QStringList kept = {"Config.ini.bak", "notas.trvtmp-abc", "Venta.txt"};
        QVERIFY(QDir().mkpath(fx.path("Respaldos")));
        for (const QString& n : left + kept) {
            const QString folder = n.contains("Tabla")          ? fx.path("Exportar/")
                                   : n.contains("restaurando") ? fx.path("BD/")
                                   : n.contains("parcial")     ? fx.path("Respaldos/")
                                                               : fx.path("");
            QFile f(folder + n);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QStringList removed;
        QCOMPARE(finishCutSaves(fx.db(), &removed), QStringList());
        removed.sort();
        QStringList expected = left;
        expected.sort();
        QCOMPARE(removed, expected);
        for (const QString& n : kept)
            QVERIFY2(QFileInfo::exists(fx.path(n)), qPrintable(n));
    }

    // "Todo" on a full disk: the ten files as they were, none empty.
    void exportEverythingOnAFullDisk()
    {
        tk::Folder fx(true);
        exportAll(fx.db());
        QList<QByteArray> before;
        for (const ExchangeLayout& s : exchangeTables())
            before << fx.fileBytes(QString(s.fixedFile).replace('\\', '/'));
        fx.exec("INSERT INTO categoria (idcategoria, nombre) VALUES (77, 'Nueva')");
        fx.exec("UPDATE cliente SET nom = 'Otro'");
        failAt(WriteStage::Sync, ENOSPC, QString(), 6);
        try {
            exportAll(fx.db());
            QFAIL("the export was reported as done");
        } catch (const FileError& e) {
            QVERIFY2(e.text().endsWith(": el disco está lleno. El archivo anterior se conserva sin cambios."),
                     qPrintable(e.text()));
        }
        for (int i = 0; i < exchangeTables().size(); ++i)
            QCOMPARE(fx.fileBytes(QString(exchangeTables().at(i).fixedFile).replace('\\', '/')), before.at(i));
        QCOMPARE(temporaries(fx.path("Exportar")), QStringList());
    }

    // One table, a report and the receipt text: the old file stays whole.
    void singleFilesOnAFullDisk()
    {
        tk::Folder fx(true);
        const QString table = fx.path("clientes.CSV");
        writeExchangeFile(table, "viejo\r\n");
        failAt(WriteStage::Write, ENOSPC);
        try {
            writeExchangeFile(table, exportTable(fx.db(), ExchangeTable::Clientes));
            QFAIL("saved");
        } catch (const FileError& e) {
            QCOMPARE(e.text(), failure(table, kFull));
        }
        QCOMPARE(fx.fileBytes("clientes.CSV"), QByteArray("viejo\r\n"));

        const QString report = fx.path("reporte.csv");
        setWriteFault(nullptr);
        writeExchangeFile(report, "viejo");
        failAt(WriteStage::Sync, ENOSPC);
        SmallTable t;
        try {
            writeCsv(t, report);
            QFAIL("saved");
        } catch (const FileError& e) {
            QCOMPARE(e.text(), failure(report, kFull));
        }
        QCOMPARE(fx.fileBytes("reporte.csv"), QByteArray("viejo"));
        QCOMPARE(temporaries(fx.dir.path()), QStringList());
    }

    // A damaged page of the sales table is named at start, before a sale is
    // stored into it.
    void damagedSalesAreFoundAtStart()
    {
        tk::Folder fx(false, false);
        damageTheLastSalesPage(fx);
        if (QTest::currentTestFailed())
            return;
        new Tbase(qApp);
        const QString message = databaseStartMessage(base());
        QVERIFY2(message.startsWith(QStringLiteral("La base de datos BD/comidas.sqlite no se puede usar: el archivo %1 ")
                                        .arg(fx.path("BD/comidas.sqlite"))),
                 qPrintable(message));
        QVERIFY2(message.contains("tiene páginas dañadas (SQLite: "), qPrintable(message));
    }

    // The check at start of a large database reads the pages where the next
    // rows go; the daily copy checks every page, and damage found then is
    // said first and loudly.
    void damageIsFoundByEachCheck()
    {
        tk::Folder fx(false, false);
        {
            new Tbase(qApp);
            QCOMPARE(damagedPages(base(), true), QString());
            QCOMPARE(damagedPages(base(), false), QString());
            delete Tbase::instancePtr();
        }
        damageTheLastSalesPage(fx);
        if (QTest::currentTestFailed())
            return;
        new Tbase(qApp);
        const QString damaged = QStringLiteral("tiene páginas dañadas (SQLite: ");
        QVERIFY2(damagedPages(base(), true).startsWith(damaged), qPrintable(damagedPages(base(), true)));
        QVERIFY2(damagedPages(base(), false).startsWith(damaged), qPrintable(damagedPages(base(), false)));

        QStringList notices;
        setBackupFailureNotice([&notices](const QString& text) { notices << text; });
        const bool made = automaticBackup(kBackupAtClose);
        setBackupFailureNotice(nullptr);
        QVERIFY(!made);
        QCOMPARE(notices.size(), 1);
        const QString warning = QStringLiteral(
            "¡ATENCIÓN! LA BASE DE DATOS BD/comidas.sqlite ESTÁ DAÑADA: la revisión que sigue al respaldo diario "
            "encontró que tiene páginas dañadas (SQLite: ");
        QVERIFY2(notices.first().startsWith(warning), qPrintable(notices.first()));
        QVERIFY2(notices.first().contains(QStringLiteral(
                     ").\n\nNo registre más ventas: lo que se guarde en las partes dañadas puede perderse. Cierre "
                     "Trivanta y restaure el respaldo más reciente de la carpeta Respaldos con la orden\n    trivanta "
                     "--workdir \"%1\" --restore ARCHIVO\n\nNO SE PUDO HACER EL RESPALDO AUTOMÁTICO DE LA BASE DE DATOS")
                                                  .arg(fx.dir.path())),
                 qPrintable(notices.first()));
        QCOMPARE(QDir(fx.path("Respaldos")).entryList(QDir::Files), QStringList());
    }

    // One program per working folder: a second one is refused with the
    // reason; once the first ends the folder is free again.
    void oneProgramPerFolder()
    {
        QTemporaryDir dir;
        {
            WorkFolderLock first(dir.path());
            QVERIFY(first.held());
            WorkFolderLock second(dir.path());
            QVERIFY(!second.held());
            QCOMPARE(second.refusal(),
                     QStringLiteral("Trivanta ya está abierto en la carpeta de trabajo %1 (proceso %2). Use la ventana "
                                    "que ya está abierta: dos copias del programa en la misma carpeta mezclarían los "
                                    "números de orden y los ajustes.")
                         .arg(QDir::toNativeSeparators(dir.path()))
                         .arg(QCoreApplication::applicationPid()));
        }
        WorkFolderLock again(dir.path());
        QVERIFY(again.held());
        QCOMPARE(again.refusal(), QString());
    }

    // A program that died holding the lock (a crash, a kill) does not keep
    // the folder closed.
    void lockOfADeadProgramIsTakenOver()
    {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(lockFileName());
        const pid_t child = ::fork();
        if (child == 0) {
            QLockFile l(path);
            ::_exit(l.tryLock(0) ? 0 : 1);  // ends without releasing it
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY(QFileInfo::exists(path));
        WorkFolderLock lock(dir.path());
        QVERIFY2(lock.held(), qPrintable(lock.refusal()));
    }
};

QTEST_MAIN(WriterTest)
#include "tst_writer.moc"
