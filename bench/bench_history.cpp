// Ten years of sales at the counter's speed. Builds two working folders with
// the same catalogue (5,000 clients, 2,000 products with recipes, 300
// ingredients) and the same sales a day (500 sales of 3 lines, a daily
// inventory record per ingredient, a few write-offs a day), one with 20,000
// sales and one with 1,000,000 (about five and a half years), both ending
// today. Then runs the same day's work on each, in a process of its own, and
// prints each action's median at both sizes, the ratio, and the memory.
// Last, it times the schema step that adds the indexes to a copy of the
// large database made as an older version would have left it.
//
//   bench_history [rounds] [--data DIR]     both sizes (default 5 rounds)
//   bench_history --day DIR rounds          one folder; "action<TAB>ms" lines
//   bench_history --startup DIR             start-up to the login window, ms
//   bench_history --migrate DIR             the index step on a copy, ms
//   bench_history --check [--data DIR]      the database checks at both sizes
//
// The folders are kept in DIR (default $TMPDIR/trivanta-history) and made
// again only when missing; delete DIR to start over. Nothing is committed.
#include "benchkit.h"
#include "../tests/catalogue_gen.h"
#include "app/startup.h"
#include "pos/screens/pventaproductos.h"
#include "reports/export.h"
#include "reports/orders_ops.h"
#include "reports/reportbook.h"
#include "reports/screens/uordenr.h"
#include "reports/weekly_ops.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/pventas.h"
#include "shell/screens/registry.h"
#include "shell/screens/workscreen.h"
#include "shell/signin.h"
#include "store/backup.h"
#include "store/paths.h"
#include "store/schema.h"
#include "store/settings.h"
#include "store/setup.h"
#include "store/ubase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <SQLiteCpp/SQLiteCpp.h>

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

using namespace trv;

namespace {
using bk::median;
using bk::memoryMb;
using bk::msSince;
using bk::settle;
using bk::timed;

constexpr int kSalesPerDay = 500;
constexpr int kLinesPerSale = 3;
constexpr int kRecipeRows = 3;
constexpr int kWriteOffsPerDay = 4;
constexpr int kFolderVersion = 1;
constexpr const char* kChildMark = "TRV_BENCH_HISTORY_CHILD";  // made again when the generator changes
const tk::CatalogueSize kCatalogue = tk::CatalogueSize::scaled(1);

// ---------------------------------------------------------------- the folders

QString dateText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

int productPrice(int i)
{
    return 1000 + (i * 50) % 20000;  // as tk::fillCatalogue prices them
}

// A working folder with the catalogue and `sales` sales ending today.
void buildFolder(const QString& dir, int sales)
{
    QDir(dir).removeRecursively();
    bk::prepareFolder(dir);
    tk::fillCatalogue(dir, kCatalogue);
    writeAdminMarker();
    iniWrite(QStringLiteral("inventario"), QStringLiteral("controlinv"), QStringLiteral("A"));
    iniWrite(QStringLiteral("inventario"), QStringLiteral("fechainv"), dateText(QDate::currentDate()));
    iniWrite(QStringLiteral("inventario"), QStringLiteral("mostraring"), QStringLiteral("NO"));
    iniWrite(QStringLiteral("general"), QStringLiteral("impresion"), QStringLiteral("NO"));
    iniWrite(QStringLiteral("general"), QStringLiteral("cliente"), QStringLiteral("NO"));

    SQLite::Database db((dir + QStringLiteral("/BD/comidas.sqlite")).toStdString(), SQLite::OPEN_READWRITE);
    db.exec("PRAGMA cache_size = -400000");
    SQLite::Transaction t(db);
    {
        SQLite::Statement u(db, "INSERT INTO usuario VALUES (?, ?, ?, ?, ?)");
        const char* users[2][3] = {{"Ana Ruiz", "ana", "Administrador"}, {"Luis Mora", "luis", "Empleado"}};
        for (int i = 0; i < 2; ++i) {
            u.bind(1, i + 1);
            u.bind(2, users[i][0]);
            u.bind(3, users[i][1]);
            u.bind(4, passwordDigest(QStringLiteral("clave1")).toStdString());
            u.bind(5, users[i][2]);
            u.exec();
            u.reset();
        }
    }
    db.exec("UPDATE ingredientes SET cantidad = 1000000000");
    {
        SQLite::Statement r(db, "INSERT INTO producto_has_ingredientes VALUES (?, ?, ?)");
        for (int p = 1; p <= kCatalogue.products; ++p) {
            for (int k = 0; k < kRecipeRows; ++k) {
                r.bind(1, p);
                r.bind(2, (p * 7 + k * 101) % kCatalogue.ingredients + 1);
                r.bind(3, 0.25 * (k + 1));
                r.exec();
                r.reset();
            }
        }
    }
    const int days = (sales + kSalesPerDay - 1) / kSalesPerDay;
    const QDate first = QDate::currentDate().addDays(1 - days);
    SQLite::Statement v(db, "INSERT INTO ventas VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)");
    SQLite::Statement l(db, "INSERT INTO producto_has_ventas VALUES (?, ?, ?)");
    SQLite::Statement g(db, "INSERT INTO gastos VALUES (NULL, ?, ?, ?, ?, ?, ?)");
    SQLite::Statement b(db, "INSERT INTO debajas VALUES (NULL, ?, ?, ?, ?, '')");
    QRandomGenerator rng(2026);
    int cod = 0;
    for (int d = 0; d < days; ++d) {
        const std::string date = dateText(first.addDays(d)).toStdString();
        for (int i = 1; i <= kCatalogue.ingredients; ++i) {
            const std::string name = QStringLiteral("Ingrediente %1").arg(i, 6, 10, QLatin1Char('0')).toStdString();
            g.bind(1, name);
            g.bind(2, i);
            g.bind(3, date);
            g.bind(4, 500.0);
            g.bind(5, 440.5);
            g.bind(6, 59.5);
            g.exec();
            g.reset();
        }
        for (int k = 0; k < kWriteOffsPerDay; ++k) {
            const int i = rng.bounded(kCatalogue.ingredients) + 1;
            b.bind(1, QStringLiteral("Ingrediente %1").arg(i, 6, 10, QLatin1Char('0')).toStdString());
            b.bind(2, i);
            b.bind(3, date);
            b.bind(4, 1.5);
            b.exec();
            b.reset();
        }
        for (int k = 0; k < kSalesPerDay && cod < sales; ++k) {
            ++cod;
            int total = 0;
            for (int n = 0; n < kLinesPerSale; ++n) {
                const int p = rng.bounded(kCatalogue.products);
                const int qty = rng.bounded(3) + 1;
                total += productPrice(p) * qty;
                l.bind(1, QString::number(p + 1).toStdString());
                l.bind(2, cod);
                l.bind(3, qty);
                l.exec();
                l.reset();
            }
            const double iva = double(total) * 0.16 / 1.16;
            v.bind(1, cod);
            v.bind(2, 1 + k % 2);
            v.bind(3, k % 4 == 0 ? tk::generatedCedula(rng.bounded(kCatalogue.clients)).toStdString() : std::string("0"));
            v.bind(4, date);
            v.bind(5, QTime(7, 0).addSecs(k * 100).toString(QStringLiteral("HH:mm:ss")).toStdString());
            v.bind(6, total);
            v.bind(7, double(total) - iva);
            v.bind(8, iva);
            v.bind(9, k % 3 ? "Efectivo" : "Credito");
            v.bind(10, total + 500);
            v.bind(11, 500);
            v.exec();
            v.reset();
        }
    }
    db.exec(QStringLiteral("INSERT INTO consecutivo VALUES (%1)").arg(sales).toStdString());
    t.commit();
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    QFile marker(dir + QStringLiteral("/listo.txt"));
    if (marker.open(QIODevice::WriteOnly))
        marker.write(QByteArray::number(kFolderVersion));
}

bool folderReady(const QString& dir)
{
    QFile marker(dir + QStringLiteral("/listo.txt"));
    return marker.open(QIODevice::ReadOnly) && marker.readAll().toInt() == kFolderVersion;
}

// ---------------------------------------------------------------- one session

struct Session {
    std::map<QString, std::vector<double>> times;
    QStringList order;
    void note(const QString& action, double ms)
    {
        if (!order.contains(action))
            order << action;
        times[action].push_back(ms);
    }
};

// Runs `inside` while the order list is open, then closes it; returns the
// time from the opening to the first row shown.
double withOrderList(const std::function<void(TFRordenr*)>& inside)
{
    auto* list = win<TFRordenr>();
    QElapsedTimer t;
    double shown = 0;
    QTimer::singleShot(0, list, [&] {
        settle();
        shown = msSince(t);
        inside(list);
        list->reject();
    });
    t.start();
    frameActions().OpenOrderList(QStringLiteral("Seleccione Una Orden - Trivanta V 1.1"));
    return shown;
}

int runSession(const QString& dir, int rounds)
{
    setWorkDir(dir);
    QDir::setCurrent(dir);
    Starter::prepare(*qApp);
    ScopedScriptedDialogs dialogs;
    Starter::createWindows();
    auto* login = WindowRegistry::find<Tpuntodeventacategoria>();
    QTest::keyClicks(login->E2, QStringLiteral("ana"));
    QTest::keyClicks(login->E3, QStringLiteral("clave1"));
    login->BGRAButton1->click();
    auto* sale = WindowRegistry::find<Tpuntodeventaproductos>();
    if (!sale || !sale->isVisible()) {
        std::fprintf(stderr, "sign-in failed: %s\n", qPrintable(dialogs.last()));
        return 1;
    }
    settle();
    const QString out = QDir(dir).filePath(QStringLiteral("salida"));
    QDir().mkpath(out);
    const QDate today = QDate::currentDate();
    const QString monthStart = dateText(QDate(today.year(), today.month(), 1));
    const qint64 lastOrder = base().Scalar(QStringLiteral("SELECT max(cod) FROM ventas")).toLongLong();
    const QString aDate = base().Scalar(QStringLiteral("SELECT fecha FROM ventas WHERE cod = ?"), {lastOrder / 2}).toString();
    Session s;
    QRandomGenerator rng(99);

    for (int round = -1; round < rounds; ++round) {
        auto note = [&](const QString& action, double ms) {
            if (round >= 0)
                s.note(action, ms);
        };
        // The counter: three scanned lines, then "Ordenar" until stored and
        // the screen is ready for the next order.
        dialogs.clear();
        note(QStringLiteral("sale: scan three lines"), timed([&] {
                 for (int k = 0; k < kLinesPerSale; ++k) {
                     const int p = rng.bounded(kCatalogue.products);
                     sale->editbuscar->clear();
                     QTest::keyClicks(sale->editbuscar, QString::number(7700000000000LL + p));
                     QTest::keyClick(sale->editbuscar, Qt::Key_Return);
                 }
             }));
        sale->E3->setText(QStringLiteral("1000000"));
        const QString number = sale->orderNumber();
        note(QStringLiteral("sale: \"Ordenar\" until stored"), timed([&] { sale->b2->click(); }));
        if (base().Scalar(QStringLiteral("SELECT count(*) FROM ventas WHERE cod = ?"), {number.toLongLong()}).toInt() != 1) {
            std::fprintf(stderr, "the sale was not stored: %s\n", qPrintable(dialogs.last()));
            return 1;
        }

        // The order list: opening, the last order, the searches.
        double opened = 0;
        const double whole = timed([&] {
            opened = withOrderList([&](TFRordenr* d) {
                note(QStringLiteral("order list: last order (B4)"), timed([&] { d->B4->click(); }));
                note(QStringLiteral("order list: previous order (B2)"), timed([&] { d->B2->click(); }));
                auto search = [&](const QString& what, const QString& text) {
                    note(QStringLiteral("order list: search by ") + what, timed([&] {
                             d->E1->setText(text);
                             d->BGRAButton10->click();
                         }));
                };
                search(QStringLiteral("number"), QString::number(lastOrder / 3));
                search(QStringLiteral("cedula prefix"), tk::generatedCedula(17).left(4));
                search(QStringLiteral("date"), aDate);
                note(QStringLiteral("order list: first order (B1)"), timed([&] { d->B1->click(); }));
                note(QStringLiteral("order document (Detalles)"), timed([&] {
                         d->B4->click();
                         d->B9->click();
                     }));
                if (round == rounds - 1)
                    s.note(QStringLiteral("memory with the order list open (MB)"), memoryMb("VmRSS:"));
            });
        });
        note(QStringLiteral("order list opens"), opened);
        (void)whole;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("PPDMain"))
                w->close();
        }
        settle();

        // The reports.
        note(QStringLiteral("sales report of this month, PDF"), timed([&] {
                 auto doc = salesReport(base(), QStringLiteral("REPORTE DE VENTAS"), monthStart, dateText(today));
                 writePdf(*doc, out + QStringLiteral("/ventas.pdf"));
             }));
        note(QStringLiteral("cash sales of this month, PDF"), timed([&] {
                 auto doc = salesReportByPayment(base(), monthStart, dateText(today), QStringLiteral("Efectivo"));
                 writePdf(*doc, out + QStringLiteral("/efectivo.pdf"));
             }));
        note(QStringLiteral("weekly report, PDF"), timed([&] {
                 auto grid = buildWeeklyGridOfWeek(base(), today);
                 grid->setLogo(loadReportLogo());
                 writePdf(*grid, out + QStringLiteral("/semanal.pdf"));
             }));
        note(QStringLiteral("best sellers over the whole history, CSV"), timed([&] {
                 auto doc = bestSellersReport(base(), QString());
                 writeCsv(*doc, out + QStringLiteral("/masvendidos.csv"));
             }));
    }
    for (const QString& k : s.order)
        std::printf("%s\t%.1f\n", qPrintable(k), median(s.times[k]));
    std::printf("memory at the end (MB)\t%.1f\n", memoryMb("VmRSS:"));
    std::printf("peak memory (MB)\t%.1f\n", memoryMb("VmHWM:"));
    std::fflush(stdout);
    WindowRegistry::reset();
    return 0;
}

// Start-up to the login window shown, in a process of its own.
int runStartup(const QString& dir)
{
    QElapsedTimer t;
    t.start();
    setWorkDir(dir);
    QDir::setCurrent(dir);
    Starter::prepare(*qApp);
    ScopedScriptedDialogs dialogs;
    Starter::createWindows();
    settle();
    auto* login = WindowRegistry::find<Tpuntodeventacategoria>();
    if (!login || !login->isVisible())
        return 1;
    std::printf("%.1f\n", msSince(t));
    WindowRegistry::reset();
    return 0;
}

// The index step on a copy of the folder's database put back at version 1
// without the indexes that later versions add.
int runMigrate(const QString& dir)
{
    const QString copy = QDir(dir).filePath(QStringLiteral("BD/antigua.sqlite"));
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-wal"));
    QFile::remove(copy + QStringLiteral("-shm"));
    if (!QFile::copy(QDir(dir).filePath(QStringLiteral("BD/comidas.sqlite")), copy))
        return 1;
    QStringList indexes;
    {
        SQLite::Database db(copy.toStdString(), SQLite::OPEN_READWRITE);
        QStringList created;
        for (const SchemaStep& step : schemaSteps()) {
            for (const QString& sql : step.sql) {
                const QStringList words = sql.simplified().split(QLatin1Char(' '));
                const int at = words.indexOf(QStringLiteral("EXISTS"));
                if (sql.startsWith(QLatin1String("CREATE INDEX")) && at > 0)
                    indexes << words.at(at + 1);
            }
        }
        for (const QString& name : std::as_const(indexes))
            db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(name).toStdString());
        db.exec("DELETE FROM esquema");
        db.exec("VACUUM");
    }
    const QString work = QDir(dir).filePath(QStringLiteral("migracion"));
    QDir(work).removeRecursively();
    QDir().mkpath(work + QStringLiteral("/BD"));
    QFile::rename(copy, work + QStringLiteral("/BD/comidas.sqlite"));
    setWorkDir(work);
    {
        Tbase db;
        QElapsedTimer t;
        t.start();
        const int steps = migrateSchema(db);
        std::printf("%.1f\t%d\t%s\n", msSince(t), steps, qPrintable(indexes.join(QLatin1Char(','))));
    }
    QDir(work).removeRecursively();
    return 0;
}

// The database checks the program can run, on the folder's database through
// a connection of their own: the whole quick check, the whole integrity
// check, and the quick check of one table. Each is timed `rounds` times and
// the median printed with the file's size; the first round finds the pages
// in the system's cache only as far as earlier work left them there.
int runChecks(const QString& dir, int rounds)
{
    const QString path = QDir(dir).filePath(QStringLiteral("BD/comidas.sqlite"));
    const double mb = double(QFileInfo(path).size()) / 1e6;
    const char* checks[] = {"PRAGMA quick_check(1)", "PRAGMA quick_check(ventas)", "PRAGMA quick_check(producto_has_ventas)",
                            "PRAGMA integrity_check(1)"};
    for (const char* sql : checks) {
        std::vector<double> times;
        QString result;
        for (int i = 0; i < rounds; ++i) {
            SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
            QElapsedTimer t;
            t.start();
            result = QString::fromStdString(db.execAndGet(sql).getString());
            times.push_back(msSince(t));
        }
        std::printf("%s\t%.0f MB\t%s\tfirst %.1f ms\tmedian %.1f ms\n", qPrintable(QFileInfo(dir).fileName()), mb, sql,
                    times.front(), median(times));
        std::fflush(stdout);
        if (result != QLatin1String("ok"))
            std::fprintf(stderr, "%s: %s\n", sql, qPrintable(result));
    }
    // What the start does: the message for the database, with the check its
    // size calls for, and the cheap check alone.
    setWorkDir(dir);
    Tbase db;
    for (const bool start : {true, false}) {
        std::vector<double> times;
        QString result;
        for (int i = 0; i < rounds; ++i) {
            QElapsedTimer t;
            t.start();
            result = start ? databaseStartMessage(db) : damagedPages(db, false);
            times.push_back(msSince(t));
        }
        std::printf("%s\t%.0f MB\t%s\tfirst %.1f ms\tmedian %.1f ms\n", qPrintable(QFileInfo(dir).fileName()), mb,
                    start ? "databaseStartMessage" : "last rows of each table", times.front(), median(times));
        std::fflush(stdout);
        if (!result.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(result));
    }
    return 0;
}

QList<QPair<QString, double>> parse(const QByteArray& out)
{
    QList<QPair<QString, double>> rows;
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() == 2)
            rows.append({QString::fromUtf8(parts.at(0)), parts.at(1).toDouble()});
    }
    return rows;
}

QByteArray child(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildMark), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QApplication::applicationFilePath(), args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "bench_history %s failed\n", qPrintable(args.join(QLatin1Char(' '))));
        return {};
    }
    return p.readAllStandardOutput();
}

} // namespace

int main(int argc, char** argv)
{
    bk::offscreenUnlessSet();
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments();
    // (Not "--session": Qt takes that one for itself.)
    if (args.size() > 2 && args.at(1) == QLatin1String("--day"))
        return runSession(args.at(2), args.size() > 3 ? std::max(1, args.at(3).toInt()) : 5);
    if (args.size() > 2 && args.at(1) == QLatin1String("--startup"))
        return runStartup(args.at(2));
    if (args.size() > 2 && args.at(1) == QLatin1String("--migrate"))
        return runMigrate(args.at(2));
    // A child that did not see its mode must not start the whole bench again.
    if (qEnvironmentVariableIsSet(kChildMark)) {
        std::fprintf(stderr, "bench_history: unknown mode %s\n", qPrintable(args.join(QLatin1Char(' '))));
        return 2;
    }

    QString data = qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp")) + QStringLiteral("/trivanta-history");
    if (const int at = int(args.indexOf(QStringLiteral("--data"))); at > 0 && at + 1 < args.size()) {
        data = args.at(at + 1);
        args.remove(at, 2);
    }
    const bool checks = args.removeAll(QStringLiteral("--check")) > 0;
    const int rounds = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 5;
    const int sizes[2] = {20000, 1000000};
    QString dirs[2];
    for (int k = 0; k < 2; ++k) {
        dirs[k] = QDir(data).filePath(QStringLiteral("ventas-%1").arg(sizes[k]));
        if (!folderReady(dirs[k])) {
            QElapsedTimer t;
            t.start();
            buildFolder(dirs[k], sizes[k]);
            std::printf("folder of %d sales made in %.1f s (%.0f MB)\n", sizes[k], msSince(t) / 1000,
                        double(QFileInfo(dirs[k] + QStringLiteral("/BD/comidas.sqlite")).size()) / 1e6);
        }
    }
    // A folder made by an earlier build gets the steps it lacks now, as the
    // program's first start would, so that no timed start pays for them.
    for (const QString& dir : dirs) {
        setWorkDir(dir);
        Tbase db;
        if (const int steps = migrateSchema(db); steps > 0)
            std::printf("%s: %d schema steps\n", qPrintable(dir), steps);
    }
    std::fflush(stdout);
    if (checks) {
        for (const QString& dir : dirs)
            runChecks(dir, rounds);
        return 0;
    }

    QList<QPair<QString, double>> results[2];
    for (int k = 0; k < 2; ++k) {
        std::vector<double> startups;
        for (int i = 0; i < rounds; ++i)
            startups.push_back(child({QStringLiteral("--startup"), dirs[k]}).trimmed().toDouble());
        results[k].append({QStringLiteral("start-up to the login window"), median(startups)});
        const QByteArray out = child({QStringLiteral("--day"), dirs[k], QString::number(rounds)});
        if (out.isEmpty())
            return 1;
        results[k] += parse(out);
    }
    std::printf("\n%d rounds, medians; %d vs %d sales\n", rounds, sizes[0], sizes[1]);
    std::printf("| action | %dk sales | %dk sales | growth |\n|---|---|---|---|\n", sizes[0] / 1000, sizes[1] / 1000);
    for (int i = 0; i < results[0].size() && i < results[1].size(); ++i) {
        const auto& a = results[0].at(i);
        const auto& b = results[1].at(i);
        if (a.first.contains(QLatin1String("(MB)")))
            std::printf("| %s | %.0f MB | %.0f MB | |\n", qPrintable(a.first), a.second, b.second);
        else
            std::printf("| %s | %.1f ms | %.1f ms | %.2f |\n", qPrintable(a.first), a.second, b.second,
                        a.second > 0 ? b.second / a.second : 0.0);
    }
    const QList<QByteArray> migrated = child({QStringLiteral("--migrate"), dirs[1]}).trimmed().split('\t');
    if (migrated.size() == 3)
        std::printf("\nschema steps on the %dk database at version 1: %s ms, %s steps (%s)\n", sizes[1] / 1000,
                    migrated.at(0).constData(), migrated.at(1).constData(), migrated.at(2).constData());
    return 0;
}
