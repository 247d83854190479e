// Crash points, the way SQLite tests itself: each operation runs in a child
// process (this program started again with "--crash-child") that ends itself
// at the n-th write, truncation, sync or deletion of the database files or
// at the n-th step of a settings save, for n = 1, 2, ... until the
// operation completes. After each crash the working folder is opened again
// and must hold the operation entirely or not at all (for an operation made
// of several user steps: a whole number of them; a step's rows may be there
// before its settings save, never the other way round), pass integrity_check, hold
// only sound automatic backups, and take a sale again.
//
// The operations run in both journal modes: the write-ahead log that the
// program uses and the rollback journal.
#include "store/config.h"
#include "crashvfs.h"
#include "testkit.h"
#include "exchange/exchange.h"

#include "cash/audit.h"
#include "cash/cash.h"
#include "catalogue/catalogue_ops.h"
#include "inventory/period.h"
#include "pos/placeorder.h"
#include "reports/orders_ops.h"
#include "preferences/preferences.h"
#include "store/backup.h"
#include "store/filegroup.h"
#include "store/safefile.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>

using namespace trv;

namespace {

constexpr int kMaxPoints = 3000;

// ---------------------------------------------------------------- operations

// The next order, without a chosen client (the generic client), paid in cash
// with 20000 on 2026-12-14 at 12:30, under the settings of the folder.
SaleRecord demoSale(Tbase& db, const QList<OrderLine>& lines = {{QStringLiteral("Hamburguesa sencilla"), 8500, 2},
                                                                {QStringLiteral("Gaseosa"), 3000, 1}})
{
    Order o;
    o.number = nextOrderNumber(db);
    o.lines = lines;
    Payment p;
    p.discount = 0;
    p.paid = 20000;
    return saleRecord(o, p, QStringLiteral("1"), QDateTime(QDate(2026, 12, 14), QTime(12, 30, 0)), readConfig());
}

// The number of user steps of each operation.
int stepsOf(const QString& op)
{
    return op == QLatin1String("producto") ? 3 : 1;
}

// Runs the first `steps` steps of the operation.
void runOperation(Tbase& db, const QString& op, int steps)
{
    if (op == QLatin1String("venta")) {
        registerSale(db, demoSale(db));
    } else if (op == QLatin1String("baja")) {
        recordWriteOff(db, 4, QStringLiteral("Tomate"), 3);
    } else if (op == QLatin1String("abrir")) {
        if (openInventory(db) != kMsgOpened)
            ::_exit(3);
    } else if (op == QLatin1String("cerrar")) {
        if (closeInventory() != kMsgClosed)
            ::_exit(3);
    } else if (op == QLatin1String("ajustes")) {
        iniWriteAll({{QStringLiteral("facturacion"), QStringLiteral("Pre"), QStringLiteral("99Z")},
                     {QStringLiteral("facturacion"), QStringLiteral("regimen"), QStringLiteral("SIMPLIFICADO")},
                     {QStringLiteral("facturacion"), QStringLiteral("tamletra"), QStringLiteral("9")},
                     {QStringLiteral("general"), QStringLiteral("cliente"), QStringLiteral("NO")}});
    } else if (op == QLatin1String("producto")) {
        const auto id = addProduct({QStringLiteral("Salchipapa"), QStringLiteral("7000"), QStringLiteral("Perros"), QString()},
                                   [] { return 3; });
        if (!id)
            ::_exit(3);
        if (steps >= 2)
            assignIngredient(*id, 6, QStringLiteral("1"));
        if (steps >= 3)
            assignIngredient(*id, 11, QStringLiteral("20,5"));
    } else if (op == QLatin1String("importacion")) {
        // A sales file of three orders: its rows and the order counter.
        importBytes(db, ExchangeTable::Ventas,
                    "900;1;0;14/12/2026;10:00:00;0;1000;862,07;137,93;Efectivo;1000;0\r\n"
                    "901;1;0;14/12/2026;10:05:00;0;2000;1724,14;275,86;Credito;2000;0\r\n"
                    "902;1;0;14/12/2026;10:10:00;0;3000;2586,21;413,79;Efectivo;5000;2000\r\n");
    } else if (op == QLatin1String("caja")) {
        // A sale of the open cash session (of what the earlier sales left in stock).
        SaleRecord sale = demoSale(db, {{QStringLiteral("Gaseosa"), 3000, 2}});
        sale.cashSession = openCashSession(db, QStringLiteral("1"))->id;
        registerSale(db, sale);
    } else if (op == QLatin1String("cierre")) {
        closeCash(db, openCashSession(db, QStringLiteral("1"))->id, QStringLiteral("admin"), true, 60000, {},
                  QDateTime(QDate(2026, 12, 14), QTime(18, 0, 0)));
    } else if (op == QLatin1String("eliminar")) {
        const QString last = db.Scalar(QStringLiteral("SELECT max(cod) FROM ventas")).toString();
        deleteOrder(db, last, QStringLiteral("Error al digitar"));
    } else if (op == QLatin1String("preferencias")) {
        // The numbering's start with the header and footer: the counter and
        // three files in one step.
        Preferences p = loadPreferences();
        p.start = QStringLiteral("354");
        p.prefix = QStringLiteral("77A");
        p.header = QStringLiteral("Cabecera nueva\nNIT 900.123");
        p.footer = QStringLiteral("Pie nuevo");
        savePreferences(db, p);
    } else if (op == QLatin1String("par")) {
        // Sales with their lines, the pair in one step.
        importFiles(db, {{ExchangeTable::Ventas, resolvePath(QStringLiteral("v.CSV"))},
                         {ExchangeTable::ProductosVentas, resolvePath(QStringLiteral("pv.CSV"))}});
    } else {
        ::_exit(2);
    }
}

// The cash operations start with the cash open and one sale in it.
bool cashOperation(const QString& op)
{
    return op == QLatin1String("caja") || op == QLatin1String("cierre") || op == QLatin1String("eliminar");
}

// The child: prog --crash-child DIR OP LIMIT STEPS JOURNAL
int childMain(int argc, char** argv)
{
    if (argc < 7)
        return 2;
    QCoreApplication app(argc, argv);
    setWorkDir(QString::fromLocal8Bit(argv[2]));
    const QString op = QString::fromLatin1(argv[3]);
    const int limit = atoi(argv[4]);
    const int steps = atoi(argv[5]);
    const QString journal = QString::fromLatin1(argv[6]);
    crash::install();
    // The audit rows of every run carry the same moment.
    setAuditClock([] { return QDateTime(QDate(2026, 12, 14), QTime(18, 0, 0)); });
    try {
        auto* db = new Tbase(&app);
        const QString mode = db->Scalar(QStringLiteral("PRAGMA journal_mode = ") + journal).toString();
        if (mode != journal)
            return 4;
        crash::arm(limit);
        runOperation(*db, op, steps);
        delete db;  // closing the connection writes too (the log's checkpoint)
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- the parent

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + src.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(dst);
        else
            QFile::copy(src, dst);
    }
}

QString sqliteText(sqlite3_stmt* st, int col)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return sqlite3_column_type(st, col) == SQLITE_NULL ? QStringLiteral("<null>") : QString::fromUtf8(t ? t : "");
}

// Everything an operation may change: every row of every table, then the
// settings file. Opening the database also rolls back what a crash left
// half done, as the program's next start would.
struct State {
    QString database;
    QString settings;
    bool operator==(const State& o) const { return database == o.database && settings == o.settings; }
};

QString databaseState(const QString& dir, QString* integrity);

State fingerprint(const QString& dir, QString* integrity)
{
    State st;
    st.database = databaseState(dir, integrity);
    for (const char* name : {"Config.ini", "config-cab.qlx", "config-pie.qlx"}) {
        QFile f(dir + QLatin1Char('/') + QLatin1String(name));
        if (f.open(QIODevice::ReadOnly))
            st.settings += QLatin1String(name) + QStringLiteral(":\n") + QString::fromUtf8(f.readAll());
    }
    return st;
}

// What the program's next start does first: finish a save cut after its
// transaction, remove the temporary files of one cut before. Returns the
// temporary files still there afterwards.
QStringList startAgain(const QString& dir)
{
    setWorkDir(dir);
    {
        std::unique_ptr<Tbase> db(new Tbase);
        finishCutSaves(*db);
    }
    QStringList left;
    for (const QString& folder : {dir, dir + QStringLiteral("/BD"), dir + QStringLiteral("/Exportar")})
        for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
            if (isLeftoverTempName(n))
                left << n;
    return left;
}

QString databaseState(const QString& dir, QString* integrity)
{
    QString out;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(dir + QStringLiteral("/BD/comidas.sqlite")).constData(), &db,
                    SQLITE_OPEN_READWRITE, nullptr);
    auto rows = [&](const QString& sql) {
        QList<QStringList> r;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            r.append({QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db))});
            return r;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                row << sqliteText(st, i);
            r.append(row);
        }
        sqlite3_finalize(st);
        return r;
    };
    *integrity = rows(QStringLiteral("PRAGMA integrity_check")).value(0).value(0);
    for (const QStringList& t : rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        out += QStringLiteral("== ") + t.value(0) + QLatin1Char('\n');
        for (const QStringList& r : rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t.value(0))))
            out += r.join(QLatin1Char('|')) + QLatin1Char('\n');
    }
    sqlite3_close(db);
    return out;
}

int runChild(const QString& dir, const QString& op, int limit, int steps, const QString& journal)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--crash-child"), dir, op, QString::number(limit), QString::number(steps), journal});
    if (!p.waitForFinished(60000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The program takes a sale again in that folder (opening the inventory
// first when the crash left it closed or without its date).
QString sellsAgain(const QString& dir)
{
    setWorkDir(dir);
    std::unique_ptr<Tbase> db(new Tbase);
    try {
        if (!stockMoveRefusal(readConfig()).isEmpty()) {
            closeInventory();
            openInventory(*db);
        }
        const qint64 before = db->Scalar(QStringLiteral("SELECT count(*) FROM ventas")).toLongLong();
        const SaleRecord s = demoSale(*db, {{QStringLiteral("Arepa con queso"), 4500, 1}});
        if (!checkStock(*db, s.lines).ok)
            return QStringLiteral("no stock");
        registerSale(*db, s);
        if (db->Scalar(QStringLiteral("SELECT count(*) FROM ventas")).toLongLong() != before + 1)
            return QStringLiteral("the sale was not stored");
        if (db->Scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
            return QStringLiteral("integrity after the sale");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace

class CrashPointsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        trv::setDialogs(&m_dialogs);
        crash::install();  // unarmed: no flushes to disk in the checks either
    }
    void cleanupTestCase()
    {
        trv::setDialogs(nullptr);
    }

    void allOrNothing_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::addColumn<QString>("op");
        for (const char* journal : {"wal", "delete"}) {
            for (const char* op :
                 {"venta", "baja", "abrir", "cerrar", "ajustes", "producto", "importacion", "caja", "cierre", "eliminar", "preferencias", "par"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(journal), QLatin1String(op))))
                    << QString::fromLatin1(journal) << QString::fromLatin1(op);
        }
    }

    void allOrNothing()
    {
        QFETCH(QString, journal);
        QFETCH(QString, op);
        QTemporaryDir root;
        QVERIFY(root.isValid());

        // The folder every run starts from, in the state the operation needs:
        // only the files the operations touch, so that each run copies little.
        const QString full = root.filePath(QStringLiteral("completo"));
        setupWorkingFolder(full, true);
        setWorkDir(full);
        {
            std::unique_ptr<Tbase> db(new Tbase);
            QCOMPARE(db->Scalar(QStringLiteral("PRAGMA journal_mode = ") + journal).toString(), journal);
            nextOrderNumber(*db);  // the counter row exists before the first sale
            // The seller the imported sales name.
            db->Exec(QStringLiteral("INSERT INTO usuario VALUES (1, 'Admin', 'admin', 'x', 'Administrador')"));
            // Sales and write-offs run with the inventory open, so that they
            // also write the period's rows.
            const bool open = op == QLatin1String("venta") || op == QLatin1String("baja") || op == QLatin1String("cerrar");
            QCOMPARE(readConfig().inventoryState, QStringLiteral("C"));
            if (open)
                QCOMPARE(openInventory(*db), kMsgOpened);
            if (cashOperation(op)) {
                const CashSession cash = openCash(*db, QStringLiteral("1"), QStringLiteral("admin"), 50000,
                                                  QDateTime(QDate(2026, 12, 14), QTime(8, 0, 0)));
                SaleRecord sale = demoSale(*db);
                sale.cashSession = cash.id;
                registerSale(*db, sale);
            }
        }
        const QString start = root.filePath(QStringLiteral("inicio"));
        QVERIFY(QDir().mkpath(start + QStringLiteral("/BD")));
        for (const char* f : {"BD/comidas.sqlite", "Config.ini", "Consultas.txt", "config-cab.qlx", "config-pie.qlx"})
            QVERIFY(QFile::copy(full + QLatin1Char('/') + QLatin1String(f), start + QLatin1Char('/') + QLatin1String(f)));
        if (op == QLatin1String("par")) {
            // Two sales and three lines; the lines' file refers to both.
            auto put = [&](const char* name, const QByteArray& bytes) {
                QFile f(start + QLatin1Char('/') + QLatin1String(name));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            };
            put("v.CSV", "900;1;0;14/12/2026;10:00:00;0;1000;862,07;137,93;Efectivo;1000;0\r\n"
                         "901;1;0;14/12/2026;10:05:00;0;2000;1724,14;275,86;Credito;2000;0\r\n");
            put("pv.CSV", "Gaseosa-900-1\r\nArepa con queso-901-2\r\nGaseosa-901-1\r\n");
        }
        QVERIFY(!QFile::exists(full + QStringLiteral("/BD/comidas.sqlite-wal")));

        // What the folder holds after 0, 1, ... whole steps. A step commits
        // its rows before it saves the settings file (opening the inventory
        // writes the day's rows, then the open state with its date), so a
        // crash between the two leaves the rows of that step with the
        // settings of the step before: the inventory is still closed, and
        // opening it again on the same day reuses those rows.
        QList<State> allowed;
        QList<State> whole;
        for (int k = 0; k <= stepsOf(op); ++k) {
            const QString dir = root.filePath(QStringLiteral("pasos%1").arg(k));
            copyFolder(start, dir);
            if (k > 0)
                QCOMPARE(runChild(dir, op, 0, k, journal), 0);
            QCOMPARE(startAgain(dir), QStringList());
            QString integrity;
            whole << fingerprint(dir, &integrity);
            QCOMPARE(integrity, QStringLiteral("ok"));
            allowed << whole.last();
            // The preferences keep the counter and the files in one step.
            if (k > 0 && op != QLatin1String("preferencias"))
                allowed << State{whole.last().database, whole.at(k - 1).settings};
        }
        QVERIFY(!(whole.first() == whole.last()));

        int crashes = 0;
        for (int n = 1; n <= kMaxPoints; ++n) {
            const QString dir = root.filePath(QStringLiteral("n%1").arg(n));
            copyFolder(start, dir);
            const int rc = runChild(dir, op, n, stepsOf(op), journal);
            QVERIFY2(rc == 0 || rc == crash::kCrashExit, qPrintable(QStringLiteral("child ended with %1 at n = %2").arg(rc).arg(n)));
            const QString where = QStringLiteral("%1 %2, crash at n = %3").arg(journal, op).arg(n);
            const QStringList left = startAgain(dir);
            QVERIFY2(left.isEmpty(), qPrintable(where + QStringLiteral(": temporary files left: ") + left.join(' ')));
            QString integrity;
            const State after = fingerprint(dir, &integrity);
            QVERIFY2(integrity == QLatin1String("ok"), qPrintable(where + QStringLiteral(": ") + integrity));
            if (rc == 0) {
                QVERIFY2(after == whole.last(), qPrintable(where + QStringLiteral(": completed run differs")));
                QDir(dir).removeRecursively();
                break;
            }
            ++crashes;
            QVERIFY2(allowed.contains(after), qPrintable(where + QStringLiteral(": a partial state is stored")));
            setWorkDir(dir);
            for (const QString& copy : automaticBackups())
                QVERIFY2(databaseProblem(copy, true).isEmpty(), qPrintable(where + QStringLiteral(": broken backup")));
            const QString sale = sellsAgain(dir);
            QVERIFY2(sale.isEmpty(), qPrintable(where + QStringLiteral(": no sale afterwards: ") + sale));
            QDir(dir).removeRecursively();
            QVERIFY2(n < kMaxPoints, "the operation never completed");
        }
        QVERIFY(crashes > 0);
        qInfo("%s %s: %d crash points", qPrintable(journal), qPrintable(op), crashes);
    }

private:
    trv::ScriptedDialogs m_dialogs;
};

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--crash-child") == 0)
        return childMain(argc, argv);
    QApplication app(argc, argv);
    CrashPointsTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_crashpoints.moc"
