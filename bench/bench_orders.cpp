// Times opening the order list over 100,000 stored orders (the window filled
// and shown, the first order selected), and reading the list into its model,
// next to the bare query that the list runs (the floor): the same statement
// stepped through with every column's text read.
//
//   bench_orders [iterations]
#include "benchkit.h"
#include "reports/orders_ops.h"
#include "reports/screens/uordenr.h"
#include "shell/screens/controls.h"
#include "shell/screens/registry.h"
#include "store/paths.h"
#include "store/setup.h"
#include "store/ubase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
using bk::median;

// The model's row count is checked against this in every round, so a load that drops or repeats
// rows ends the run with exit code 1.
constexpr int kOrders = 100000;
constexpr int kLinesPerOrder = 3;

// Opens the file read-write without the create flag, so the database file and its tables must
// already exist when this is called.
void buildDatabase(const QString& file)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
    // All 100,000 orders and 300,000 lines commit at once; if an exception leaves the function
    // before commit(), the Transaction rolls everything back.
    SQLite::Transaction t(db);
    SQLite::Statement v(db, "INSERT INTO ventas VALUES (?, 1, ?, ?, ?, 0, ?, 0, 0, 'Efectivo', ?, 0)");
    SQLite::Statement l(db, "INSERT INTO producto_has_ventas VALUES (?, ?, 1)");
    for (int i = 1; i <= kOrders; ++i) {
        v.bind(1, i);
        // Client numbers cycle through 1,000 values: i = 1 gives "1000001", i = 1000 gives
        // "1000000".
        v.bind(2, QString::number(1000000 + i % 1000).toStdString());
        v.bind(3, QDate(2025, 1, 1).addDays(i % 700).toString(QStringLiteral("yyyy-MM-dd")).toStdString());
        // Times start at 08:00 and advance one second per order; for example, i = 43199 gives
        // 19:59:59.
        v.bind(4, QTime(8, 0).addSecs(i % 43200).toString(QStringLiteral("HH:mm:ss")).toStdString());
        v.bind(5, 1000 + i % 90000);
        v.bind(6, 100000);
        v.exec();
        v.reset();
        for (int k = 0; k < kLinesPerOrder; ++k) {
            // Each order takes three consecutive product ids, bound as text; for example, order 1
            // gets 2, 3 and 4, and the ids wrap after 2,000.
            l.bind(1, std::to_string(1 + (i + k) % 2000));
            l.bind(2, i);
            l.exec();
            l.reset();
        }
    }
    db.exec("INSERT INTO usuario VALUES (1, 'Cajero', 'cajero', '', 'Administrador')");
    t.commit();
    // Runs after the commit so that the statistics the query planner uses describe the full
    // tables.
    db.exec("ANALYZE");
}

} // namespace

int main(int argc, char** argv)
{
    bk::offscreenUnlessSet();
    QApplication app(argc, argv);
    const int iterations = bk::iterations(argc, argv, 15);

    QTemporaryDir dir;
    bk::prepareFolder(dir.path());
    trv::applyRegionalSettings();
    const QString file = trv::resolvePath(QStringLiteral("BD\\comidas.sqlite"));
    QElapsedTimer build;
    build.start();
    buildDatabase(file);
    std::printf("database: %d orders, %d sale lines (built in %.1f s)\n", kOrders, kOrders * kLinesPerOrder,
                double(build.elapsed()) / 1000.0);

    auto* db = new Tbase(&app);
    SQLite::Database bareDb(file.toStdString(), SQLite::OPEN_READONLY);
    trv::CurrentUser = {QStringLiteral("cajero"), QStringLiteral("Administrador"), QStringLiteral("1")};
    TFRordenr* list = trv::win<TFRordenr>();

    std::vector<double> open, model, bare;
    // Rounds -2 and -1 warm caches and are run in full but not recorded.
    for (int i = -2; i < iterations; ++i) {
        QElapsedTimer t;
        double shown = 0;
        // Queued before OpenOrderList, this zero-delay timer fires on the first event-loop pass.
        // It takes the elapsed time as "shown" and rejects the window so the call can return.
        QTimer::singleShot(0, list, [&] {
            shown = double(t.nsecsElapsed()) / 1e6;
            list->reject();
        });
        t.start();
        list->OpenOrderList(QStringLiteral("Seleccione Una Orden - Trivanta V 1.1"));
        // Fails only when a row is still selected and the model still holds rows after the window
        // closed.
        if (list->selectedRow() != -1 && list->model()->rowCount() != 0) {
            std::printf("unexpected: the list was not emptied on closing\n");
            return 1;
        }

        // A new model each round, so every load starts from empty.
        trv::OrderListModel m;
        t.restart();
        m.load(*db);
        const double a = double(t.nsecsElapsed()) / 1e6;
        if (m.rowCount() != kOrders) {
            std::printf("unexpected row count %d\n", m.rowCount());
            return 1;
        }

        t.restart();
        // The statement is prepared inside the timed span, so the floor includes its preparation
        // just as the model's load does.
        SQLite::Statement st(bareDb, "SELECT cod, cliente_cedula, fecha, hora, total FROM ventas ORDER BY rowid");
        std::size_t bytes = 0;
        while (st.executeStep())
            for (int c = 0; c < 5; ++c)
                bytes += std::char_traits<char>::length(st.getColumn(c).getText());
        const double b = double(t.nsecsElapsed()) / 1e6;
        if (bytes == 0)
            return 1;
        if (i >= 0) {
            open.push_back(shown);
            model.push_back(a);
            bare.push_back(b);
        }
    }
    const double mo = median(open), mm = median(model), mb = median(bare);
    std::printf("%d iterations over %d orders\n", iterations, kOrders);
    std::printf("OpenOrderList (filled, shown, first row selected): median %.1f ms\n", mo);
    std::printf("order list model load                          : median %.1f ms\n", mm);
    std::printf("bare query, every column's text read (floor)   : median %.1f ms\n", mb);
    std::printf("ratio model / floor: %.2f   open / floor: %.2f\n", mb > 0 ? mm / mb : 0.0, mb > 0 ? mo / mb : 0.0);
    // Clears the registered windows before the application object goes away.
    trv::WindowRegistry::reset();
    return 0;
}
