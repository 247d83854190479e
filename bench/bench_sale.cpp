// Times placing a 10-line order (stock check + registration of the sale with
// its stock consumption) on a large database, next to the bare SQL statements
// such a sale has to execute (the floor), and prints both and their ratio.
//
//   bench_sale [iterations] [A|N] [nosync] [delete|wal]
//
// "nosync" turns off the disk flush of each commit on both connections, to
// show the work of the statements themselves without the disk's latency.
// "delete" (rollback journal) or "wal" (write-ahead log) chooses the journal
// mode of the database, both with synchronous = FULL, so that the two ways
// of making each sale durable can be compared; without either the database
// keeps the mode the program gives it. The temporary folder is made under
// TMPDIR (set it to a folder on the disk that the program will use).
// The database is made in a temporary working folder: 100,000 sales with
// 300,000 sale lines, 2,000 products, 500 ingredients, 5 recipe rows per
// product, 1,000 clients.
#include "store/config.h"
#include "benchkit.h"
#include "pos/placeorder.h"
#include "store/paths.h"
#include "store/settings.h"
#include "store/setup.h"
#include "store/ubase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
using bk::median;

// Sizes of the generated database; the printout at startup reports them.
constexpr int kProducts = 2000;
constexpr int kIngredients = 500;
constexpr int kRecipeRows = 5;
constexpr int kSales = 100000;
constexpr int kLinesPerSale = 3;
constexpr int kClients = 1000;
// Number of distinct products in each timed order.
constexpr int kOrderLines = 10;

// Pads to four digits, so 7 gives "Producto 0007" and 2000 gives "Producto 2000". Setup and orders
// both use this, so lookups by name find the product.
QString productName(int id)
{
    return QStringLiteral("Producto %1").arg(id, 4, 10, QLatin1Char('0'));
}

// Maps into 1..500. For product 1, k = 0 gives 8 and k = 1 gives 109. The offsets 0, 101, 202, 303
// and 404 stay distinct modulo 500, so each product's five recipe rows name five different
// ingredients.
int recipeIngredient(int product, int k)
{
    return (product * 7 + k * 101) % kIngredients + 1;
}

void buildDatabase(const QString& file)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Transaction t(db);
    {
        SQLite::Statement st(db, "INSERT INTO ingredientes VALUES (?, ?, ?, '2026-01-01', '2027-01-01', 'Unidad')");
        for (int i = 1; i <= kIngredients; ++i) {
            st.bind(1, i);
            st.bind(2, QStringLiteral("Ingrediente %1").arg(i).toStdString());
            // The stock is large enough that no ingredient runs short over all iterations, so the
            // shortage check in main never fails.
            st.bind(3, 1e9);
            st.exec();
            st.reset();
        }
    }
    db.exec("INSERT INTO categoria VALUES (1, 'Todo', 'x.jpg', '')");
    {
        SQLite::Statement p(db, "INSERT INTO producto VALUES (?, 1, ?, ?, '', ?)");
        SQLite::Statement r(db, "INSERT INTO producto_has_ingredientes VALUES (?, ?, ?)");
        for (int i = 1; i <= kProducts; ++i) {
            p.bind(1, i);
            p.bind(2, productName(i).toStdString());
            p.bind(3, 1000 + i);
            // A distinct 13-digit text per product, 7700000000001 for product 1.
            p.bind(4, QString::number(7700000000000LL + i).toStdString());
            p.exec();
            p.reset();
            for (int k = 0; k < kRecipeRows; ++k) {
                r.bind(1, i);
                r.bind(2, recipeIngredient(i, k));
                // Recipe quantities are 0.5, 1.5, 2.5, 3.5 and 4.5 for k = 0..4.
                r.bind(3, 0.5 + k);
                r.exec();
                r.reset();
            }
        }
    }
    {
        // Cedulas run from 1000001 to 1001000, the same range the sales and randomOrder draw from.
        SQLite::Statement c(db, "INSERT INTO cliente VALUES (?, 'Nombre', 'Apellido', '3000000000', 'Calle', NULL, '', '')");
        for (int i = 1; i <= kClients; ++i) {
            c.bind(1, QString::number(1000000 + i).toStdString());
            c.exec();
            c.reset();
        }
    }
    {
        SQLite::Statement v(db, "INSERT INTO ventas VALUES (?, 1, ?, ?, '12:00:00', 0, 10000, 8400, 1600, 'Efectivo', 10000, 0)");
        SQLite::Statement l(db, "INSERT INTO producto_has_ventas VALUES (?, ?, 1)");
        // A fixed seed gives the same sale lines in every run.
        QRandomGenerator rng(7);
        for (int i = 1; i <= kSales; ++i) {
            v.bind(1, i);
            v.bind(2, QString::number(1000000 + 1 + i % kClients).toStdString());
            v.bind(3, QDate(2025, 1, 1).addDays(i % 700).toString(QStringLiteral("yyyy-MM-dd")).toStdString());
            v.exec();
            v.reset();
            for (int k = 0; k < kLinesPerSale; ++k) {
                l.bind(1, QString::number(rng.bounded(kProducts) + 1).toStdString());
                l.bind(2, i);
                l.exec();
                l.reset();
            }
        }
    }
    db.exec("INSERT INTO usuario VALUES (1, 'Cajero', 'cajero', '', 'Empleado')");
    // The counter starts at the number of the last stored sale.
    db.exec(QStringLiteral("INSERT INTO consecutivo VALUES (%1)").arg(kSales).toStdString());
    t.commit();
    db.exec("ANALYZE");
}

// One timed order: its lines, and the client cedula used by both the program's path and the floor.
struct Order {
    QList<trv::OrderLine> lines;
    QString client;
};

// Draws products until ten distinct ones are held, each with 1 to 3 units. The price 1000 + p
// matches the price stored at setup.
Order randomOrder(QRandomGenerator& rng)
{
    Order o;
    QList<int> used;
    while (o.lines.size() < kOrderLines) {
        const int p = rng.bounded(kProducts) + 1;
        if (used.contains(p))
            continue;
        used << p;
        o.lines.append({productName(p), 1000 + p, rng.bounded(3) + 1, false, 0});
    }
    o.client = QString::number(1000000 + rng.bounded(kClients) + 1);
    return o;
}

// The statements a sale has to execute, prepared once, on their own connection.
class Floor {
public:
    // Opens its own connection and prepares every statement once, so run() times only binding,
    // stepping and resetting. inventoryOpen turns on the gastos bookkeeping.
    Floor(const QString& file, bool inventoryOpen)
        : open(inventoryOpen),
          db(file.toStdString(), SQLite::OPEN_READWRITE),
          product(db, "SELECT idproducto FROM producto WHERE nom = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"),
          recipe(db, "SELECT ingredientes_codingrediente, cantidad FROM producto_has_ingredientes WHERE producto_idproducto = ? ORDER BY rowid"),
          ingredient(db, "SELECT nom, cantidad FROM ingredientes WHERE codingrediente = ?"),
          setStock(db, "UPDATE ingredientes SET cantidad = ? WHERE codingrediente = ?"),
          sale(db, "INSERT INTO ventas VALUES (?, 1, ?, '2026-12-14', '12:00:00', 0, 10000, 8400, 1600, 'Efectivo', 10000, 0)"),
          line(db, "INSERT INTO producto_has_ventas VALUES (?, ?, ?)"),
          client(db, "UPDATE cliente SET ultima = '2026-12-14' WHERE rowid = (SELECT rowid FROM cliente WHERE cedula = ? COLLATE NOCASE ORDER BY rowid LIMIT 1)"),
          counter(db, "SELECT rowid, idconsecutivo FROM consecutivo ORDER BY rowid LIMIT 1"),
          advance(db, "UPDATE consecutivo SET idconsecutivo = idconsecutivo + 1 WHERE rowid = ?"),
          cantfin(db, "UPDATE gastos SET cantfin = ? WHERE ingredientes_codingrediente = ? AND fecha = ?"),
          gastosRow(db, "SELECT id FROM gastos WHERE ingredientes_codingrediente = ? AND fecha = ? LIMIT 2"),
          gastado(db, "UPDATE gastos SET gastado = gastado + ? WHERE id = ?")
    {
    }

    void pragma(const char* sql) { db.exec(sql); }

    // Repeats the program's two phases: a read-only stock check over every recipe row, then the
    // insert of the sale, its lines, the stock updates, the client update and the counter, all
    // inside one BEGIN IMMEDIATE transaction that holds the write lock from its start.
    void run(const Order& o, qint64 orderNo)
    {
        // stock check
        for (const trv::OrderLine& l : o.lines) {
            const qint64 id = productId(l.name);
            const double q = l.quantity;
            recipe.bind(1, static_cast<int64_t>(id));
            while (recipe.executeStep()) {
                ingredient.bind(1, recipe.getColumn(0).getInt64());
                ingredient.executeStep();
                // volatile keeps the comparison from being dropped; its result is not acted on, so
                // the floor never stops on a shortage.
                volatile bool shortage = ingredient.getColumn(1).getDouble() < q * recipe.getColumn(1).getDouble();
                (void)shortage;
                ingredient.reset();
            }
            recipe.reset();
        }
        // registration
        db.exec("BEGIN IMMEDIATE");
        sale.bind(1, static_cast<int64_t>(orderNo));
        sale.bind(2, o.client.toStdString());
        sale.exec();
        sale.reset();
        for (const trv::OrderLine& l : o.lines) {
            const qint64 id = productId(l.name);
            const double q = l.quantity;
            // The product id is bound as text, as the sale lines were at setup.
            line.bind(1, std::to_string(id));
            line.bind(2, static_cast<int64_t>(orderNo));
            line.bind(3, l.quantity);
            line.exec();
            line.reset();
            recipe.bind(1, static_cast<int64_t>(id));
            while (recipe.executeStep()) {
                const int64_t code = recipe.getColumn(0).getInt64();
                ingredient.bind(1, code);
                ingredient.executeStep();
                // Remaining stock; for example, 1e9 stock, 2 units and a recipe quantity of 1.5
                // leave 999999997.
                const double left = ingredient.getColumn(1).getDouble() - q * recipe.getColumn(1).getDouble();
                ingredient.reset();
                setStock.bind(1, left);
                setStock.bind(2, code);
                setStock.exec();
                setStock.reset();
                // Only in inventory state "A", which seeds the gastos rows in main.
                if (open)
                    recordGastos(code, left, q * recipe.getColumn(1).getDouble());
            }
            recipe.reset();
        }
        client.bind(1, o.client.toStdString());
        client.exec();
        client.reset();
        // Reads the first counter row. The counter advances only when this order takes exactly the
        // next number; for example, value 100001 with orderNo 100002 moves it to 100002, and any
        // other number leaves it unchanged.
        counter.executeStep();
        const int64_t rowid = counter.getColumn(0).getInt64();
        const int64_t value = counter.getColumn(1).getInt64();
        counter.reset();
        if (orderNo == value + 1) {
            advance.bind(1, rowid);
            advance.exec();
            advance.reset();
        }
        db.exec("COMMIT");
    }

private:
    // Sets the closing quantity of the ingredient's rows for the sale date. The consumption is
    // added only when exactly one row matches; the LIMIT 2 in the query is enough to tell one row
    // from several.
    void recordGastos(int64_t code, double left, double consumed)
    {
        cantfin.bind(1, left);
        cantfin.bind(2, code);
        cantfin.bind(3, "2026-12-14");
        cantfin.exec();
        cantfin.reset();
        gastosRow.bind(1, code);
        gastosRow.bind(2, "2026-12-14");
        int n = 0;
        int64_t id = 0;
        while (gastosRow.executeStep()) {
            id = gastosRow.getColumn(0).getInt64();
            ++n;
        }
        gastosRow.reset();
        if (n == 1) {
            gastado.bind(1, consumed);
            gastado.bind(2, id);
            gastado.exec();
            gastado.reset();
        }
    }

    // Takes the first product, by rowid, whose name matches ignoring case.
    qint64 productId(const QString& name)
    {
        product.bind(1, name.toStdString());
        product.executeStep();
        const qint64 id = product.getColumn(0).getInt64();
        product.reset();
        return id;
    }

    bool open;
    SQLite::Database db;
    SQLite::Statement product, recipe, ingredient, setStock, sale, line, client, counter, advance, cantfin, gastosRow,
        gastado;
};

// Returns 0 for an empty vector instead of dividing by zero.
double mean(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return v.empty() ? 0 : s / double(v.size());
}

} // namespace

int main(int argc, char** argv)
{
    bk::offscreenUnlessSet();
    QApplication app(argc, argv);
    // At least 10 iterations; a non-numeric argument reads as 0 and so gives 10.
    const int iterations = argc > 1 ? std::max(10, atoi(argv[1])) : 300;
    const QString state = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("N");

    QTemporaryDir dir;
    bk::prepareFolder(dir.path());
    // The inventory settings are written before the program's code reads its configuration.
    trv::iniWrite(QStringLiteral("inventario"), QStringLiteral("controlinv"), state);
    trv::iniWrite(QStringLiteral("inventario"), QStringLiteral("fechainv"), QStringLiteral("2026-12-14"));
    const QString file = trv::resolvePath(QStringLiteral("BD\\comidas.sqlite"));

    QElapsedTimer build;
    build.start();
    buildDatabase(file);
    std::printf("database: %d sales, %d sale lines, %d products, %d ingredients, %d recipe rows per product (built in %.1f s)\n",
                kSales, kSales * kLinesPerSale, kProducts, kIngredients, kRecipeRows, double(build.elapsed()) / 1000.0);
    // With control "A", every ingredient gets one gastos row for the sale date, with opening and
    // closing amounts equal to its stock and nothing spent. This gives recordGastos and the
    // program exactly one row to update.
    if (state == QLatin1String("A")) {
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("INSERT INTO gastos (ingredientes_nom, ingredientes_codingrediente, fecha, cantini, cantfin, gastado) "
                "SELECT nom, codingrediente, '2026-12-14', cantidad, cantidad, 0 FROM ingredientes");
    }

    bool nosync = false;
    QString journal;
    // Options after the second argument may come in any order; if both journal modes are given,
    // the later one wins.
    for (int i = 3; i < argc; ++i) {
        const QString a = QString::fromLatin1(argv[i]);
        if (a == QLatin1String("nosync"))
            nosync = true;
        else if (a == QLatin1String("delete") || a == QLatin1String("wal"))
            journal = a;
    }
    // The mode is first set on a separate connection, then on each of the two timed connections.
    if (!journal.isEmpty()) {
        SQLite::Database d(file.toStdString(), SQLite::OPEN_READWRITE);
        d.exec(QStringLiteral("PRAGMA journal_mode = %1").arg(journal).toStdString());
    }
    auto* db = new Tbase(&app);
    if (!journal.isEmpty())
        db->Exec(QStringLiteral("PRAGMA journal_mode = %1").arg(journal));
    Floor floor(file, state == QLatin1String("A"));
    if (!journal.isEmpty()) {
        const QString mode = QStringLiteral("PRAGMA journal_mode = %1").arg(journal);
        floor.pragma(mode.toUtf8().constData());
        // synchronous = FULL is set only when a journal mode was chosen.
        db->Exec(QStringLiteral("PRAGMA synchronous = FULL"));
        floor.pragma("PRAGMA synchronous = FULL");
    }
    // Comes after the FULL setting, so "nosync" overrides it.
    if (nosync) {
        db->Exec(QStringLiteral("PRAGMA synchronous = OFF"));
        floor.pragma("PRAGMA synchronous = OFF");
    }
    // Reads back the settings actually in force, for the report.
    const QString modeNow = db->Scalar(QStringLiteral("PRAGMA journal_mode")).toString();
    const QString syncNow = db->Scalar(QStringLiteral("PRAGMA synchronous")).toString();
    QRandomGenerator rng(42);
    std::vector<double> ours, bare;
    // The program's path and the floor take alternate numbers, so no two inserted sales share a
    // cod.
    qint64 orderNo = trv::nextOrderNumber(*db);

    // Warm-up, then alternate the two so that both see the same cache state.
    for (int i = -10; i < iterations; ++i) {
        const Order o = randomOrder(rng);
        trv::Order order;
        order.number = orderNo;
        order.lines = o.lines;
        order.clientCedula = o.client;
        order.clientChosen = true;
        trv::Payment payment;
        payment.discount = 0;
        payment.paid = 100000;  // covers any order of 10 lines of up to 3 units
        // The configuration is read each round, with the inventory state from the command line put
        // over it.
        trv::Config config = trv::readConfig();
        config.inventoryState = state;
        // Built before the timer starts, so only checkStock and registerSale are timed.
        const trv::SaleRecord s =
            trv::saleRecord(order, payment, QStringLiteral("1"), QDateTime(QDate(2026, 12, 14), QTime(12, 0)), config);

        QElapsedTimer t;
        t.start();
        const trv::StockCheck check = trv::checkStock(*db, o.lines);
        if (!check.ok) {
            std::printf("unexpected shortage: %s\n", qPrintable(check.message));
            return 1;
        }
        trv::registerSale(*db, s);
        const double a = double(t.nsecsElapsed()) / 1e6;
        ++orderNo;

        t.restart();
        floor.run(o, orderNo);
        const double b = double(t.nsecsElapsed()) / 1e6;
        ++orderNo;
        // The ten warm-up rounds (i < 0) are run but not recorded.
        if (i >= 0) {
            ours.push_back(a);
            bare.push_back(b);
        }
    }

    const double mo = median(ours), mb = median(bare);
    std::printf("inventory control \"%s\"%s, journal_mode %s, synchronous %s, %d iterations of a %d-line order (%d recipe rows)\n",
                qPrintable(state), nosync ? " (commits without disk flush)" : "", qPrintable(modeNow), qPrintable(syncNow),
                iterations, kOrderLines, kOrderLines * kRecipeRows);
    std::printf("CheckStock + RegisterSale : median %.3f ms, mean %.3f ms\n", mo, mean(ours));
    std::printf("bare SQL floor            : median %.3f ms, mean %.3f ms\n", mb, mean(bare));
    // A zero floor gives a ratio of 0 instead of a division by zero.
    std::printf("ratio (median)            : %.2f\n", mb > 0 ? mo / mb : 0.0);
    return 0;
}
