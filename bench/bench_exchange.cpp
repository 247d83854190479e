// Times the table import of a large sales history: a sales file of 100,000
// lines and its 300,000 sold-product lines read into an empty installation,
// next to a bare bulk insert of the same rows (values already typed, one
// prepared statement, one transaction: the floor). Also times reading the
// same files a second time (every line found, nothing added), the export of
// the two tables and the full export "Todo" on that database.
//
//   bench_exchange [repetitions]
#include "benchkit.h"
#include "exchange/exchange.h"
#include "store/paths.h"
#include "store/setup.h"
#include "store/ubase.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

namespace {
using bk::median;

// Product codes in the sold lines are taken modulo this count, so they stay in 1..2000 and always
// name a product that was inserted.
constexpr int kProducts = 2000;
constexpr int kIngredients = 500;
constexpr int kSales = 100000;
constexpr int kLinesPerSale = 3;
constexpr int kClients = 1000;

// Fills the tables of a freshly set up database straight through SQL, inside one transaction that
// commits only at the end. The positional VALUES lists depend on the column order of the tables
// that setupWorkingFolder created.
void buildDatabase(const QString& file)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Transaction t(db);
    {
        SQLite::Statement st(db, "INSERT INTO ingredientes VALUES (?, ?, ?, '2026-01-01', '2027-01-01', 'Unidad')");
        for (int i = 1; i <= kIngredients; ++i) {
            st.bind(1, i);
            // The names hold a comma, and product names also hold double quotes, so the export and
            // the reimport handle fields that need quoting.
            st.bind(2, QStringLiteral("Ingrediente-%1, fresco").arg(i).toStdString());
            st.bind(3, 1000.25 + i);
            st.exec();
            // A prepared statement must be reset before it can run again; the bindings stay until
            // they are overwritten on the next row.
            st.reset();
        }
    }
    db.exec("INSERT INTO categoria VALUES (1, 'Todo', 'x.jpg', 'imagenes\\iconos\\x.jpg')");
    {
        SQLite::Statement p(db, "INSERT INTO producto VALUES (?, 1, ?, ?, '', ?)");
        SQLite::Statement r(db, "INSERT INTO producto_has_ingredientes VALUES (?, ?, ?)");
        for (int i = 1; i <= kProducts; ++i) {
            p.bind(1, i);
            p.bind(2, QStringLiteral("Producto %1, \"especial\"").arg(i).toStdString());
            p.bind(3, 1000 + i);
            // Each barcode is 7700000000000 plus the product number, stored as text.
            p.bind(4, QString::number(7700000000000LL + i).toStdString());
            p.exec();
            p.reset();
            for (int k = 0; k < 5; ++k) {
                r.bind(1, i);
                // Ingredient ids stay in 1..500. For example, i = 1 and k = 1 give (7 + 101) % 500
                // + 1 = 109.
                r.bind(2, (i * 7 + k * 101) % kIngredients + 1);
                r.bind(3, 0.5 + k);
                r.exec();
                r.reset();
            }
        }
    }
    {
        SQLite::Statement c(db, "INSERT INTO cliente VALUES (?, 'Nombre', 'Apellido, segundo', '3000000000', 'Calle 4-20', '2026-02-01', '', '')");
        for (int i = 1; i <= kClients; ++i) {
            // Client ids are the text forms of 1000001..1001000, which the sales refer to.
            c.bind(1, QString::number(1000000 + i).toStdString());
            c.exec();
            c.reset();
        }
    }
    {
        SQLite::Statement v(db, "INSERT INTO ventas VALUES (?, 1, ?, ?, '12:00:00', 0, ?, ?, ?, 'Efectivo', ?, 0)");
        SQLite::Statement l(db, "INSERT INTO producto_has_ventas VALUES (?, ?, ?)");
        for (int i = 1; i <= kSales; ++i) {
            // Totals run from 1000 to 5900 in steps of 100. For example, i = 7 gives 1000 + 7 *
            // 100 = 1700.
            const int total = 1000 + (i % 50) * 100;
            v.bind(1, i);
            // i % 1000 runs over 0..999, so the client id runs over 1000001..1001000 and always
            // names an inserted client.
            v.bind(2, QString::number(1000000 + 1 + i % kClients).toStdString());
            // Sale dates cycle through 700 days starting from 2025-01-01.
            v.bind(3, QDate(2025, 1, 1).addDays(i % 700).toString(QStringLiteral("yyyy-MM-dd")).toStdString());
            v.bind(4, total);
            // The net is total / 1.16 and the tax is what remains. A total of 1160 gives 1000 and
            // 160, bound as doubles.
            v.bind(5, total / 1.16);
            v.bind(6, total - total / 1.16);
            v.bind(7, total);
            v.exec();
            v.reset();
            for (int k = 0; k < kLinesPerSale; ++k) {
                // Product codes are text. Sale 1 gets products 4, 5 and 6.
                l.bind(1, QString::number((i * 3 + k) % kProducts + 1).toStdString());
                l.bind(2, i);
                l.bind(3, k + 1);
                l.exec();
                l.reset();
            }
        }
    }
    db.exec("INSERT INTO usuario VALUES (1, 'Cajero', 'cajero', 'e10adc3949ba59abbe56e057f20f883e', 'Empleado')");
    // The stored counter equals kSales, which is also the highest sale number inserted.
    db.exec(QStringLiteral("INSERT INTO consecutivo VALUES (%1)").arg(kSales).toStdString());
    t.commit();
}


// A stored value, typed, read once before timing.
struct Value {
    int type = SQLITE_NULL;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_NULL
    long long i = 0;
    double d = 0;
    std::string s;
};
using Rows = std::vector<std::vector<Value>>;

// Loads every row into memory through its own read-only connection, so the timed floor does no
// reading. The connection closes when the function returns.
Rows readRows(const QString& file, const char* sql)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement st(db, sql);
    Rows rows;
    while (st.executeStep()) {
        std::vector<Value> r;
        // Each stored value keeps the storage class SQLite reports for it, so bulkInsert can bind
        // it with the same type.
        for (int c = 0; c < st.getColumnCount(); ++c) {
            const SQLite::Column col = st.getColumn(c);
            Value v;
            v.type = col.getType();
            if (v.type == SQLITE_INTEGER)
                v.i = col.getInt64();
            else if (v.type == SQLITE_FLOAT)
                v.d = col.getDouble();
            else if (v.type == SQLITE_TEXT)
                v.s = col.getString();
            r.push_back(std::move(v));
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

// Binds each row by position, with SQLite parameters counted from 1. The number of placeholders in
// sql must match the row width. The caller provides the transaction, so the rows are not committed
// one by one.
void bulkInsert(SQLite::Database& db, const char* sql, const Rows& rows)
{
    SQLite::Statement st(db, sql);
    for (const auto& r : rows) {
        for (int c = 0; c < int(r.size()); ++c) {
            const Value& v = r[c];
            if (v.type == SQLITE_INTEGER)
                st.bind(c + 1, static_cast<int64_t>(v.i));
            else if (v.type == SQLITE_FLOAT)
                st.bind(c + 1, v.d);
            else if (v.type == SQLITE_TEXT)
                st.bind(c + 1, v.s);
            else
                st.bind(c + 1);
        }
        st.exec();
        // Every column is bound again on each row, so no value from an earlier row is carried
        // over.
        st.reset();
    }
}

// Sets up a new working folder inside dir and returns the path of its database. The folder is
// deleted when dir is destroyed.
QString freshFolder(QTemporaryDir& dir)
{
    trv::setupWorkingFolder(dir.path(), false);
    return dir.path() + QStringLiteral("/BD/comidas.sqlite");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed or short write is only reported. Timing still goes on with whatever the file holds.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::printf("cannot write %s\n", qPrintable(path));
}

double seconds(QElapsedTimer& t)
{
    // Measures from the latest start() or restart().
    return double(t.nsecsElapsed()) / 1e9;
}

// Processor time of this process: on a shared machine it shows the work
// itself where the wall clock also shows the neighbours.
double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char** argv)
{
    bk::offscreenUnlessSet();
    QApplication app(argc, argv);
    // A missing argument gives 3. Zero, a negative number or text gives 1.
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    // The installation that exports.
    QTemporaryDir source;
    const QString sourceFile = freshFolder(source);
    QElapsedTimer t;
    t.start();
    // Building the database is timed only to be reported. It is not part of any measurement.
    buildDatabase(sourceFile);
    std::printf("database: %d sales, %d sold-product lines, %d products, %d ingredients, %d clients (built in %.1f s)\n",
                kSales, kSales * kLinesPerSale, kProducts, kIngredients, kClients, seconds(t));

    // The working folder is set before each Tbase is created.
    trv::setWorkDir(source.path());
    auto* db = new Tbase(&app);
    t.restart();
    // Both exports are kept in memory and written to disk after the timing, so the file writes are
    // not counted.
    const QByteArray sales = trv::exportTable(*db, trv::ExchangeTable::Ventas);
    const QByteArray sold = trv::exportTable(*db, trv::ExchangeTable::ProductosVentas);
    std::printf("export of ventas + producto_has_ventas  : %.2f s (%lld + %lld bytes)\n", seconds(t),
                qint64(sales.size()), qint64(sold.size()));
    std::vector<double> todo;
    for (int i = 0; i < repetitions; ++i) {
        t.restart();
        // Only the time is kept. The exported result is discarded.
        trv::exportAll(*db);
        todo.push_back(seconds(t));
    }
    std::printf("export \"Todo\" (ten files)               : median %.2f s\n", median(todo));
    const QString salesPath = source.path() + QStringLiteral("/ventas.CSV");
    const QString soldPath = source.path() + QStringLiteral("/vendidos.CSV");
    writeFile(salesPath, sales);
    writeFile(soldPath, sold);
    // The connection is closed before readRows opens its own.
    delete db;

    // These rows are read once, and every floor repetition reuses them.
    const Rows salesRows = readRows(sourceFile, "SELECT * FROM ventas");
    const Rows soldRows = readRows(sourceFile, "SELECT * FROM producto_has_ventas");

    std::vector<double> ours, again, floor, oursCpu, floorCpu;
    for (int i = 0; i < repetitions; ++i) {
        {
            // Each repetition starts from a new empty folder, so the first import always has every
            // row to add.
            QTemporaryDir target;
            freshFolder(target);
            trv::setWorkDir(target.path());
            auto* tdb = new Tbase(&app);
            double cpu = cpuSeconds();
            t.restart();
            // A single timer covers both files, in this order.
            const trv::ImportResult a = trv::importFile(*tdb, trv::ExchangeTable::Ventas, salesPath);
            const trv::ImportResult b = trv::importFile(*tdb, trv::ExchangeTable::ProductosVentas, soldPath);
            ours.push_back(seconds(t));
            oursCpu.push_back(cpuSeconds() - cpu);
            // If the counts are wrong, the timings mean nothing, so the bench stops with exit code
            // 1.
            if (a.inserted != kSales || b.inserted != kSales * kLinesPerSale) {
                std::printf("unexpected import: %d sales, %d lines\n", a.inserted, b.inserted);
                return 1;
            }
            t.restart();
            // The same files read again must match every line and add no rows.
            const trv::ImportResult c = trv::importFile(*tdb, trv::ExchangeTable::Ventas, salesPath);
            const trv::ImportResult d = trv::importFile(*tdb, trv::ExchangeTable::ProductosVentas, soldPath);
            again.push_back(seconds(t));
            if (c.inserted + d.inserted != 0) {
                std::printf("second import added rows\n");
                return 1;
            }
            // Deleted while the folder it works on still exists.
            delete tdb;
        }
        {
            QTemporaryDir bare;
            const QString file = freshFolder(bare);
            // bdb is declared before tx, so the transaction ends before the connection closes.
            SQLite::Database bdb(file.toStdString(), SQLite::OPEN_READWRITE);
            const double cpu = cpuSeconds();
            t.restart();
            // Opening and committing the transaction fall inside the timed span, as they do for
            // the import.
            SQLite::Transaction tx(bdb);
            bulkInsert(bdb, "INSERT INTO ventas VALUES (?,?,?,?,?,?,?,?,?,?,?,?)", salesRows);
            bulkInsert(bdb, "INSERT INTO producto_has_ventas VALUES (?,?,?)", soldRows);
            tx.commit();
            floor.push_back(seconds(t));
            floorCpu.push_back(cpuSeconds() - cpu);
        }
    }
    // Medians keep a single slow repetition on a shared machine from skewing the result.
    const double mo = median(ours), mf = median(floor);
    std::printf("import of both files into empty tables   : median %.2f s, processor %.2f s (%d repetitions)\n", mo,
                median(oursCpu), repetitions);
    std::printf("second import of both files (adds nothing): median %.2f s\n", median(again));
    std::printf("bare bulk insert of the same rows (floor) : median %.2f s, processor %.2f s\n", mf, median(floorCpu));
    // If the floor median is zero, the ratio is printed as 0 to avoid dividing by zero.
    std::printf("ratio import / floor                      : %.1f\n", mf > 0 ? mo / mf : 0.0);
    return 0;
}
