// Times building the weekly inventory report over 500 ingredients x 7 days of
// daily records (with write-offs on a third of them): the grid alone, and the
// report window filled with it, next to the bare queries such a report needs
// (the floor): the ingredient names, the daily records of the range and the
// write-off sums per ingredient and day, each stepped through.
//
//   bench_weekly [iterations]
#include "benchkit.h"
#include "reports/screens/ureporsem.h"
#include "reports/weekly_ops.h"
#include "shell/screens/controls.h"
#include "shell/screens/registry.h"
#include "store/paths.h"
#include "store/setup.h"
#include "store/ubase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
using bk::median;

// The grid check below expects this many ingredient rows plus two more, and each ingredient gets
// four weeks of daily records.
constexpr int kIngredients = 500;
constexpr int kDays = 7;
const QDate kMonday(2026, 12, 7);

void buildDatabase(const QString& file)
{
    // The file is opened read-write, not created, so its tables must already exist from
    // prepareFolder.
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
    // One transaction covers every insert, so the 14000 daily records and their write-offs are
    // committed in a single write.
    SQLite::Transaction t(db);
    SQLite::Statement ing(db, "INSERT INTO ingredientes VALUES (?, ?, 100, '2026-01-01', '2027-01-01', 'Unidad')");
    SQLite::Statement g(db, "INSERT INTO gastos VALUES (NULL, ?, ?, ?, ?, ?, ?)");
    SQLite::Statement b(db, "INSERT INTO debajas VALUES (NULL, ?, ?, ?, ?, '')");
    // Four weeks of records, so the range picks one week out of more.
    for (int i = 1; i <= kIngredients; ++i) {
        // Zero-padding to three digits, as in 7 becoming "Ingrediente 007", makes names sort in
        // the same order as their codes.
        const std::string name = QStringLiteral("Ingrediente %1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
        ing.bind(1, i);
        ing.bind(2, name);
        ing.exec();
        ing.reset();
        // d runs from -14 to 13, which is 28 days: two weeks before the measured week, the week
        // itself and one week after.
        for (int d = -14; d < kDays + 7; ++d) {
            const std::string date = kMonday.addDays(d).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
            g.bind(1, name);
            g.bind(2, i);
            g.bind(3, date);
            g.bind(4, 100.0);
            g.bind(5, 92.5);
            g.bind(6, 7.5);
            g.exec();
            g.reset();
            // A remainder of zero picks one pair in three, and this holds for negative d too: i=1
            // with d=-1 gives 0. Each picked day gets write-offs of 0.5 and 1.5, which sum to 2.0.
            if ((i + d) % 3 == 0) {
                for (int k = 0; k < 2; ++k) {
                    b.bind(1, name);
                    b.bind(2, i);
                    b.bind(3, date);
                    b.bind(4, 0.5 + k);
                    b.exec();
                    b.reset();
                }
            }
        }
    }
    t.commit();
    // ANALYZE runs after the commit so the query planner has table statistics for the timed
    // queries.
    db.exec("ANALYZE");
}

} // namespace

int main(int argc, char** argv)
{
    // This must run before the QApplication below is made.
    bk::offscreenUnlessSet();
    QApplication app(argc, argv);
    // The default is 20 rounds, and a given count is raised to at least 3.
    const int iterations = bk::iterations(argc, argv, 20);

    QTemporaryDir dir;
    bk::prepareFolder(dir.path());
    trv::applyRegionalSettings();
    const QString file = trv::resolvePath(QStringLiteral("BD\\comidas.sqlite"));
    QElapsedTimer build;
    build.start();
    buildDatabase(file);
    std::printf("database: %d ingredients, %d daily records (4 weeks), write-offs on a third (built in %.1f s)\n",
                kIngredients, kIngredients * 28, double(build.elapsed()) / 1000.0);

    auto* db = new Tbase(&app);
    // A separate read-only handle keeps the bare queries out of the data module's connection.
    SQLite::Database bareDb(file.toStdString(), SQLite::OPEN_READONLY);
    TFReporteSemanal* window = trv::win<TFReporteSemanal>();
    const QDate sunday = kMonday.addDays(kDays - 1);
    const QString from = kMonday.toString(QStringLiteral("yyyy-MM-dd")), to = sunday.toString(QStringLiteral("yyyy-MM-dd"));

    std::vector<double> grid, shown, bare;
    // Starting at -2 gives two warm-up rounds, which the i >= 0 test below leaves out of the
    // medians.
    for (int i = -2; i < iterations; ++i) {
        QElapsedTimer t;
        t.start();
        auto g = trv::buildWeeklyGrid(*db, kMonday, sunday);
        const double a = double(t.nsecsElapsed()) / 1e6;
        // A grid that lost rows, or whose first data cell is empty, exits with 1 rather than
        // timing an empty build.
        if (g->rowCount() != kIngredients + 2 || g->cell(2, 1).isEmpty()) {
            std::printf("unexpected grid\n");
            return 1;
        }

        t.restart();
        window->BuildReport(from, to);
        const double w = double(t.nsecsElapsed()) / 1e6;

        t.restart();
        // n adds up text lengths and sums so every row is actually read. If it stays at 0, the
        // queries found nothing and the run exits with 1.
        std::size_t n = 0;
        {
            SQLite::Statement names(bareDb, "SELECT nom FROM ingredientes ORDER BY rowid");
            while (names.executeStep())
                n += std::char_traits<char>::length(names.getColumn(0).getText());
            SQLite::Statement sums(bareDb, "SELECT ingredientes_codingrediente, fecha, SUM(numero) FROM debajas "
                                           "WHERE fecha BETWEEN ? AND ? GROUP BY ingredientes_codingrediente, fecha");
            sums.bind(1, from.toStdString());
            sums.bind(2, to.toStdString());
            while (sums.executeStep())
                n += std::size_t(sums.getColumn(2).getDouble());
            SQLite::Statement recs(bareDb, "SELECT ingredientes_codingrediente, fecha, ingredientes_nom, cantini, gastado, cantfin "
                                           "FROM gastos WHERE fecha BETWEEN ? AND ? GROUP BY ingredientes_nom, fecha ORDER BY fecha");
            recs.bind(1, from.toStdString());
            recs.bind(2, to.toStdString());
            while (recs.executeStep())
                n += std::char_traits<char>::length(recs.getColumn(2).getText());
        }
        const double b = double(t.nsecsElapsed()) / 1e6;
        if (n == 0)
            return 1;
        if (i >= 0) {
            grid.push_back(a);
            shown.push_back(w);
            bare.push_back(b);
        }
    }
    // Only the recorded rounds count, and the median is the middle element after sorting.
    const double mg = median(grid), mw = median(shown), mb = median(bare);
    std::printf("%d iterations, %d ingredients x %d days\n", iterations, kIngredients, kDays);
    std::printf("weekly grid built                       : median %.1f ms\n", mg);
    std::printf("report window filled (grid + its view)  : median %.1f ms\n", mw);
    std::printf("bare queries (floor)                    : median %.1f ms\n", mb);
    // A zero floor prints a ratio of 0 instead of dividing by zero.
    std::printf("ratio grid / floor: %.2f   window / floor: %.2f\n", mb > 0 ? mg / mb : 0.0, mb > 0 ? mw / mb : 0.0);
    // The registered windows are dropped while the application object still exists.
    trv::WindowRegistry::reset();
    return 0;
}
