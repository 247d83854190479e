// Times the sales report over 100,000 sales: the first page as the preview
// shows it (query, layout, one page drawn on screen), and the whole PDF, in
// pages and rows per second, next to the bare query stepped through SQLite
// (the floor).
//
//   bench_reports [sales]
//
// The database is made in a temporary working folder: `sales` sales (100,000
// by default) over 700 days, two sellers.
#include "benchkit.h"
#include "reports/export.h"
#include "reports/reportbook.h"
#include "store/paths.h"
#include "store/settings.h"
#include "store/setup.h"
#include "store/ubase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>

#include <cstdio>

namespace {

void buildDatabase(const QString& file, int sales)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Transaction t(db);
    db.exec("INSERT INTO usuario VALUES (1, 'Cajero Uno', 'uno', '', 'Empleado')");
    db.exec("INSERT INTO usuario VALUES (2, 'Cajera Dos', 'dos', '', 'Administrador')");
    SQLite::Statement v(db, "INSERT INTO ventas VALUES (?, ?, ?, ?, ?, 0, 11600, 10000.0, 1600.0, ?, 20000, 8400)");
    for (int i = 1; i <= sales; ++i) {
        v.bind(1, i);
        v.bind(2, 1 + i % 2);
        v.bind(3, QString::number(1000000 + i % 1000).toStdString());
        v.bind(4, QDate(2025, 1, 1).addDays(i % 700).toString(QStringLiteral("yyyy-MM-dd")).toStdString());
        v.bind(5, QTime(8, 0).addSecs(i % 40000).toString(QStringLiteral("HH:mm:ss")).toStdString());
        v.bind(6, i % 3 ? "Efectivo" : "Credito");
        v.exec();
        v.reset();
    }
    t.commit();
    db.exec("ANALYZE");
}

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    bk::offscreenUnlessSet();
    QApplication app(argc, argv);
    const int sales = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;

    QTemporaryDir dir;
    bk::prepareFolder(dir.path());
    buildDatabase(dir.path() + QStringLiteral("/BD/comidas.sqlite"), sales);
    new Tbase(&app);
    const QString from = QStringLiteral("2025-01-01");
    const QString to = QStringLiteral("2026-12-31");

    // Floor: the detail query stepped through, each column read as text.
    QElapsedTimer t;
    int rows = 0;
    {
        SQLite::Database db((dir.path() + QStringLiteral("/BD/comidas.sqlite")).toStdString(), SQLite::OPEN_READONLY);
        t.start();
        SQLite::Statement st(db, "SELECT cod, nombre, cliente_cedula, fecha, hora, descuento, sub, IVA, total, pago, pagado, "
                                 "cambio FROM ventas, usuario WHERE fecha BETWEEN ? AND ? AND idusuario = usuario_idusuario");
        st.bind(1, from.toStdString());
        st.bind(2, to.toStdString());
        while (st.executeStep()) {
            for (int c = 0; c < 12; ++c)
                (void)st.getColumn(c).getText();
            ++rows;
        }
        const double detailMs = ms(t);
        SQLite::Statement tot(db, "SELECT SUM(descuento), SUM(total), SUM(IVA), SUM(sub) FROM ventas WHERE fecha BETWEEN ? AND ?");
        tot.bind(1, from.toStdString());
        tot.bind(2, to.toStdString());
        tot.executeStep();
        std::printf("  floor parts: detail %.1f ms, totals %.1f ms\n", detailMs, ms(t) - detailMs);
    }
    const double floorMs = ms(t);

    // First page as the preview shows it: query, layout, page 1 drawn at
    // screen resolution.
    t.start();
    auto doc = trv::salesReport(trv::base(), QStringLiteral("REPORTE DE VENTAS"), from, to);
    const double queryMs = ms(t);
    const int pages = doc->paginate(300);
    {
        QImage screen(900, 1270, QImage::Format_RGB32);
        screen.fill(Qt::white);
        QPainter p(&screen);
        p.scale(900.0 / (190.0 / 25.4 * 300), 900.0 / (190.0 / 25.4 * 300));
        doc->paintPage(0, p);
    }
    const double firstPageMs = ms(t);

    // The whole PDF.
    t.start();
    trv::writePdf(*doc, dir.path() + QStringLiteral("/ventas.pdf"));
    const double pdfMs = ms(t);

    std::printf("sales report over %d sales: %d rows, %d pages\n", sales, rows, pages);
    std::printf("  floor (bare queries, rows read as text): %8.1f ms  (%.0f rows/s)\n", floorMs, rows / (floorMs / 1000));
    std::printf("  query into the report                  : %8.1f ms  (%.1f x floor)\n", queryMs, queryMs / floorMs);
    std::printf("  first page shown (query+layout+page 1): %8.1f ms\n", firstPageMs);
    std::printf("  whole PDF                              : %8.1f ms  (%.1f pages/s, %.0f rows/s)\n", pdfMs,
                pages / (pdfMs / 1000), rows / (pdfMs / 1000));
    return 0;
}
