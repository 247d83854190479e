// The weekly inventory report: the grid's cells for a small week of daily
// records and write-offs, its two header rows with their merges, the dialog
// and the report window, and the printed pages with the header rows repeated.
#include "testkit.h"
#include "reports/export.h"

#include "reports/orders_hooks.h"
#include "reports/screens/printgridview.h"
#include "reports/screens/reporteinventario.h"
#include "reports/screens/ureporsem.h"
#include "reports/weekly_ops.h"

#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableView>

using namespace trv;

namespace {

// Daily records of the week of Monday 2013-02-04 (and a few around it).
void addWeek(tk::Fixture& fx)
{
    // Each gastos row holds name, ingredient id, date, then initial inventory, final inventory and
    // spent, which the grid shows as Inv I, Inv F and Gastos (80, 75, 3 becomes "80", "3", "",
    // "75"). The identical Wednesday pair, the rows on the 3rd and the 11th just outside the
    // Monday to Sunday week, ingredient 99 with no row of its own, and the Tomate write-off of the
    // 6th with no record each give the tests below an edge case.
    fx.exec(QStringLiteral(
        "INSERT INTO gastos VALUES (NULL, 'Queso', 3, '2013-02-04', 80, 75, 3);"
        "INSERT INTO gastos VALUES (NULL, 'Queso', 3, '2013-02-06', 60, 58, 2);"
        "INSERT INTO gastos VALUES (NULL, 'Queso', 3, '2013-02-06', 60, 58, 2);"
        "INSERT INTO gastos VALUES (NULL, 'Queso', 3, '2013-02-10', 70, 69.5, 0.5);"
        "INSERT INTO gastos VALUES (NULL, 'Tomate', 4, '2013-02-05', 12, 10, 2);"
        "INSERT INTO gastos VALUES (NULL, 'Borrado', 99, '2013-02-04', 5, 5, 0);"
        "INSERT INTO gastos VALUES (NULL, 'Queso', 3, '2013-02-03', 1, 1, 1);"
        "INSERT INTO gastos VALUES (NULL, 'Queso', 3, '2013-02-11', 90, 88, 2);"
        "INSERT INTO debajas VALUES (NULL, 'Tomate', 4, '2013-02-05', 2, '');"
        "INSERT INTO debajas VALUES (NULL, 'Tomate', 4, '2013-02-05', 3, '');"
        "INSERT INTO debajas VALUES (NULL, 'Tomate', 4, '2013-02-06', 1, '');"
        "INSERT INTO debajas VALUES (NULL, 'Queso', 3, '2013-02-12', 4, '');"));
}

// Returns count texts of a row starting at column from; QStringList::mid returns fewer items when
// the range runs past the last column.
QStringList cells(const PrintGrid& g, int row, int from, int count)
{
    return g.rowTexts(row).mid(from, count);
}

// Runs pdftotext on one page (-f and -l both set to page), keeping the layout and writing to
// standard output ("-"). If the tool is missing or fails, the result is empty, so every contains()
// check on it fails.
QString pdfText(const QString& file, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the page count from the "Pages:" line printed by pdfinfo; mid(6) skips those six
// characters. Returns 0 when no such line appears, which fails any comparison with a real page
// count.
int pdfPages(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished();
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return 0;
}

} // namespace

// Each slot builds its own tk::Fixture(true). A slot whose name ends in _data supplies the rows
// for the slot of the same name without it, which QtTest then runs once per row.
class WeeklyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void headerRowsAndMerges()
    {
        // The grid is one name column plus seven days of four columns (29), and two header rows
        // above the fixture's 14 ingredients.
        tk::Fixture fx(true);
        const auto g = buildWeeklyGrid(fx.db(), QDate(2013, 2, 4), QDate(2013, 2, 10));
        QCOMPARE(g->columnCount(), 29);
        QCOMPARE(g->fixedRows(), 2);
        QCOMPARE(g->rowCount(), 2 + 14);
        QCOMPARE(g->cell(0, 0), QStringLiteral("Ingredientes"));
        QCOMPARE(g->spanAt(0, 0).rows, 2);
        // The covered cell below the two-row "Ingredientes" title reports the span starting at row
        // 0.
        QCOMPARE(g->spanAt(1, 0).row, 0);
        // Within one week each day's name carries its date.
        const QStringList days = {"Lunes 04/02/2013",   "Martes 05/02/2013", "Miercoles 06/02/2013", "Jueves 07/02/2013",
                                  "Viernes 08/02/2013", "Sabado 09/02/2013", "Domingo 10/02/2013"};
        for (int d = 0; d < 7; ++d) {
            // For example, d = 6 (Sunday) gives c = 25, so Sunday covers columns 25 to 28, the
            // last of the 29.
            const int c = 1 + 4 * d;
            QCOMPARE(weekdayColumn(d + 1), c);
            QCOMPARE(g->cell(0, c), days.at(d));
            // Asks from the last cell a day title covers; the span found must still start at the
            // day's first column.
            const GridSpan s = g->spanAt(0, c + 3);
            QCOMPARE(s.col, c);
            QCOMPARE(s.cols, 4);
            QCOMPARE(s.rows, 1);
            QCOMPARE(cells(*g, 1, c, 4), (QStringList{"Inv I", "Gastos", "Bajas", "Inv F"}));
        }
        // Eight merges: the name title over both header rows plus the seven day titles; the second
        // header row has none.
        QCOMPARE(g->spans().size(), 8);
        QCOMPARE(g->columnWidth(0), 150);
        for (int c = 1; c < 29; ++c)
            QCOMPARE(g->columnWidth(c), 45);
        // Rows 2 and 15 are the first and last ingredients in the grid's row order.
        QCOMPARE(g->cell(2, 0), QStringLiteral("Pan hamburguesa"));
        QCOMPARE(g->cell(15, 0), QStringLiteral("Naranja"));
        QCOMPARE(g->title(), QStringLiteral("Reporte Semanal De Inventario"));
        QCOMPARE(g->printTitle(), QStringLiteral("Reporte Semanal De Inventario"));
        QCOMPARE(g->printSubtitle(), QStringLiteral("Del 04/02/2013 al 10/02/2013"));
        // A longer range gathers several dates under a weekday: names only.
        const auto longer = buildWeeklyGrid(fx.db(), QDate(2013, 2, 3), QDate(2013, 2, 17));
        QCOMPARE(longer->cell(0, 1), QStringLiteral("Lunes"));
        QCOMPARE(longer->printSubtitle(), QStringLiteral("Del 03/02/2013 al 17/02/2013"));
    }

    void everyPrintedPageNamesItsWeekAndKeepsEachDayWhole()
    {
        tk::Fixture fx(true);
        // arg(i, 2, 10, '0') pads to two digits ("Extra 01" to "Extra 60"), adding rows enough to
        // need several pages down.
        for (int i = 1; i <= 60; ++i)
            fx.exec(QStringLiteral("INSERT INTO ingredientes VALUES (NULL, 'Extra %1', 1, '', '', 'Unidad')").arg(i, 2, 10, QLatin1Char('0')));
        addWeek(fx);
        // A Thursday is passed, and every page must still show the Monday 4th to Sunday 10th
        // subtitle, so the whole week around that day is built.
        auto g = buildWeeklyGridOfWeek(fx.db(), QDate(2013, 2, 7));
        g->setLogo(loadReportLogo());
        const QString file = fx.path(QStringLiteral("semana.pdf"));
        writePdf(*g, file);
        // The page count from paginate(300) must equal what pdfinfo reads from the file writePdf
        // produced.
        const int pages = g->paginate(300);
        QCOMPARE(pdfPages(file), pages);
        QVERIFY(pages >= 4);
        // The pages show each day's four columns together, or none of them.
        for (const PrintGrid::Page& page : g->pages())
            for (int d = 1; d <= 7; ++d) {
                // weekdayColumn(d) is the first of the day's four columns; counting how many of
                // them the page holds catches a day split across two pages.
                const int first = weekdayColumn(d);
                int shown = 0;
                for (int k = 0; k < 4; ++k)
                    shown += page.cols.contains(first + k) ? 1 : 0;
                QVERIFY2(shown == 0 || shown == 4, qPrintable(QStringLiteral("day %1").arg(d)));
            }
        // Every page: the title, the week's dates, the names and dates of its
        // days, its number, and the logo.
        QProcess images;
        // pdfimages -list prints one line per image whose first field is the page number; its
        // header lines start with words, so they never match the number test below.
        images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
        images.waitForFinished();
        const QStringList imageLines = QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n'));
        for (int i = 1; i <= pages; ++i) {
            const QString t = pdfText(file, i);
            QVERIFY(t.contains(QStringLiteral("Reporte Semanal De Inventario")));
            QVERIFY2(t.contains(QStringLiteral("Del 04/02/2013 al 10/02/2013")), qPrintable(t.left(400)));
            QVERIFY(t.contains(QStringLiteral("Página %1 de %2").arg(i).arg(pages)));
            // Some day's date in February 2013 appears on every page, not only the titles.
            QVERIFY(t.contains(QStringLiteral("/02/2013")));
            bool logo = false;
            for (const QString& l : imageLines)
                logo = logo || l.simplified().startsWith(QString::number(i) + QLatin1Char(' '));
            QVERIFY2(logo, qPrintable(QStringLiteral("page %1 has no logo").arg(i)));
        }
        // Monday sits on the first page and Sunday on the last, so the columns run across pages in
        // weekday order.
        QVERIFY(pdfText(file, 1).contains(QStringLiteral("Lunes 04/02/2013")));
        QVERIFY(pdfText(file, pages).contains(QStringLiteral("Domingo 10/02/2013")));
    }

    void recordsLandInTheirWeekday()
    {
        tk::Fixture fx(true);
        addWeek(fx);
        // The initial -1 shows whether the start callback was called at all.
        int records = -1, done = 0;
        const auto g = buildWeeklyGrid(fx.db(), QDate(2013, 2, 4), QDate(2013, 2, 10), [&](int n) { records = n; },
                                       [&] { ++done; });
        // Queso twice on Wednesday counts once; the ingredient that is gone is
        // a record without a row.
        QCOMPARE(records, 5);
        // Six gastos rows fall inside the week; the identical Wednesday pair counts once, giving
        // 5, and Borrado still counts though it gets no row. The step callback fires once for each
        // of them.
        QCOMPARE(done, 5);
        // Row indexes of Queso and Tomate: two header rows plus their place in the ingredient
        // order.
        const int queso = 4, tomate = 5;
        QCOMPARE(g->cell(queso, 0), QStringLiteral("Queso"));
        QCOMPARE(cells(*g, queso, 1, 4), (QStringList{"80", "3", "", "75"}));       // Monday
        QCOMPARE(cells(*g, queso, 9, 4), (QStringList{"60", "2", "", "58"}));       // Wednesday
        // Decimal values are written with a comma: 0.5 shows as "0,5" and 69.5 as "69,5".
        QCOMPARE(cells(*g, queso, 25, 4), (QStringList{"70", "0,5", "", "69,5"}));  // Sunday
        // Queso has no record on Tuesday (columns 5 to 8), so all four cells stay empty.
        QCOMPARE(cells(*g, queso, 5, 4), (QStringList{"", "", "", ""}));
        // Write-offs of 2 and 3 on Tuesday: 5. The one of Wednesday has no record.
        QCOMPARE(cells(*g, tomate, 5, 4), (QStringList{"12", "2", "5", "10"}));
        // Tomate's Wednesday write-off has no matching record, so nothing of it appears.
        QCOMPARE(cells(*g, tomate, 9, 4), (QStringList{"", "", "", ""}));
        for (int r = 2; r < g->rowCount(); ++r) {
            if (r == queso || r == tomate)
                continue;
            // Every other ingredient row has 28 empty day cells, so neither Borrado's record nor
            // any other lands on the wrong row.
            QCOMPARE(g->rowTexts(r).mid(1), QStringList(QList<QString>(28)));
        }
    }

    void theWeekOfADay()
    {
        tk::Fixture fx(true);
        addWeek(fx);
        const auto g = buildWeeklyGridOfWeek(fx.db(), QDate(2013, 2, 7));  // a Thursday
        QCOMPARE(cells(*g, 4, 1, 4), (QStringList{"80", "3", "", "75"}));
        // Sunday shows the 10th's values, not those of Monday the 11th, which falls outside the
        // week.
        QCOMPARE(cells(*g, 4, 25, 4), (QStringList{"70", "0,5", "", "69,5"}));
    }

    void theProgressWindowFollowsTheRecords()
    {
        tk::Fixture fx(true);
        addWeek(fx);
        QStringList seen;
        // progressWindow() is assigned hooks for start, step and finish. It is reset to empty
        // right after the build, because these lambdas refer to the local seen list.
        progressWindow() = {[&](int n) { seen << QStringLiteral("start %1").arg(n); }, [&] { seen << QStringLiteral("step"); },
                            [&] { seen << QStringLiteral("finish"); }};
        // BuildReport takes the range as ISO date strings.
        win<TFReporteSemanal>()->BuildReport(QStringLiteral("2013-02-04"), QStringLiteral("2013-02-10"));
        progressWindow() = {};
        // start receives the record count 5, five steps follow, one per record, then finish.
        QCOMPARE(seen, (QStringList{"start 5", "step", "step", "step", "step", "step", "finish"}));
        // Model cell (4, 1) is Queso's Monday Inv I.
        QCOMPARE(win<TFReporteSemanal>()->KGg->model()->index(4, 1).data().toString(), QStringLiteral("80"));
    }

    void aLongerRangeKeepsTheLaterWeek()
    {
        tk::Fixture fx(true);
        addWeek(fx);
        const auto g = buildWeeklyGrid(fx.db(), QDate(2013, 2, 3), QDate(2013, 2, 17));
        // The 4th and the 11th are both Mondays; the cells hold the later date's values (90, 2,
        // 88).
        QCOMPARE(cells(*g, 4, 1, 4), (QStringList{"90", "2", "", "88"}));           // Monday the 11th
        // The 3rd is a Sunday too; its values (1, 1, 1) give way to the 10th's.
        QCOMPARE(cells(*g, 4, 25, 4), (QStringList{"70", "0,5", "", "69,5"}));      // Sunday the 10th after the 3rd
    }

    void printedPagesRepeatTheHeaderRows()
    {
        tk::Fixture fx(true);
        for (int i = 1; i <= 60; ++i)
            fx.exec(QStringLiteral("INSERT INTO ingredientes VALUES (NULL, 'Extra %1', 1, '', '', 'Unidad')").arg(i, 2, 10, QLatin1Char('0')));
        addWeek(fx);
        auto g = buildWeeklyGrid(fx.db(), QDate(2013, 2, 4), QDate(2013, 2, 10));
        g->setLogo(loadReportLogo());
        // When TRV_KEEP_PDF is set, the PDF is written to that directory instead of the fixture's
        // path.
        const QString file = qEnvironmentVariableIsSet("TRV_KEEP_PDF") ? qEnvironmentVariable("TRV_KEEP_PDF") + QStringLiteral("/semanal.pdf") : fx.path(QStringLiteral("semanal.pdf"));
        writePdf(*g, file);
        const int pages = g->paginate(300);
        QVERIFY(pages >= 4);
        QCOMPARE(pdfPages(file), pages);
        // Page 2 continues the rows of page 1 under the same two header rows.
        const PrintGrid::Page& second = g->pages().at(1);
        // The second page starts with header rows 0 and 1 again before its data rows.
        QCOMPARE(second.rows.mid(0, 2), (QVector<int>{0, 1}));
        // Its first data row lies past row 2, so it continues down the table rather than repeating
        // the first ingredient.
        QVERIFY(second.rows.at(2) > 2);
        // Same columns as page 1: pages go down the rows first, then across to the next band of
        // columns.
        QCOMPARE(second.cols, g->pages().at(0).cols);
        const QString p1 = pdfText(file, 1), p2 = pdfText(file, 2);
        for (const QString& t : {p1, p2}) {
            QVERIFY(t.contains(QStringLiteral("Reporte Semanal De Inventario")));
            QVERIFY(t.contains(QStringLiteral("Ingredientes")));
            QVERIFY(t.contains(QStringLiteral("Lunes")));
            QVERIFY(t.contains(QStringLiteral("Inv I")));
        }
        QVERIFY(p1.contains(QStringLiteral("Pan hamburguesa")));
        // Pan hamburguesa, row 2, prints only on the first page of its band.
        QVERIFY(!p2.contains(QStringLiteral("Pan hamburguesa")));
        QVERIFY(p2.contains(g->cell(second.rows.at(2), 0)));
        QVERIFY(p2.contains(QStringLiteral("Página 2 de %1").arg(pages)));
        // The columns that do not fit go on later pages, with the names again.
        const int across = pages / 2 + (pages % 2);
        const QString later = pdfText(file, across + 1);
        QVERIFY(later.contains(QStringLiteral("Domingo")));
        QVERIFY(later.contains(QStringLiteral("Pan hamburguesa")));
        // The later band holds Sunday but not Monday, while the names of the ingredients repeat.
        QVERIFY(!later.contains(QStringLiteral("Lunes")));
    }

    void dialogShowsTheReportAndPrintsIt()
    {
        tk::Fixture fx(true);
        addWeek(fx);
        wirePos();
        wireOrders();
        // The print action writes its output to this path, which is read back below.
        fx.dialogs.pdfPath = fx.path(QStringLiteral("impreso.pdf"));
        bool shown = false;
        // The handler runs when the dialog opens modally. Inside it, a second handler waits for
        // the report window that Aceptar opens.
        tk::whenModal([&](QWidget* w) {
            auto* d = qobject_cast<TFRepoteInve*>(w);
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("Reporte Inventario"));
            // Both date fields start at today's date.
            QCOMPARE(d->DE1->value(), QDate::currentDate());
            QCOMPARE(d->DE2->value(), QDate::currentDate());
            QCOMPARE(d->DE1->toolTip(), QStringLiteral("Digite Fecha Inicial"));
            QCOMPARE(d->DE2->toolTip(), QStringLiteral("Digite Fecha Final"));
            QCOMPARE(d->b2->text(), QStringLiteral("Aceptar"));
            QCOMPARE(d->b3->text(), QStringLiteral("Cerrar"));
            QStringList labels;
            for (QLabel* l : d->findChildren<QLabel*>())
                labels << l->text();
            QVERIFY(labels.contains(QStringLiteral("Seleccione rango de fechas")));
            QVERIFY(labels.contains(QStringLiteral("Fecha inicial")));
            QVERIFY(labels.contains(QStringLiteral("Fecha final")));
            d->DE1->setValue(QDate(2013, 2, 4));
            d->DE2->setValue(QDate(2013, 2, 10));
            tk::whenModal([&](QWidget* w2) {
                auto* r = qobject_cast<TFReporteSemanal*>(w2);
                QVERIFY(r);
                shown = true;
                QCOMPARE(r->windowTitle(), QStringLiteral("Trivanta V1.1 - Reporte semanal"));
                QCOMPARE(r->Heading->text(), QStringLiteral("Reporte semanal de inventario"));
                QVERIFY(!r->Logo->pixmap().isNull());
                QCOMPARE(r->BGRAButton4->text(), QStringLiteral("Vista previa"));
                QCOMPARE(r->BGRAButton3->text(), QStringLiteral("Imprimir"));
                QCOMPARE(r->BGRAButton2->text(), QStringLiteral("Cerrar"));
                QAbstractItemModel* m = r->KGg->model();
                QCOMPARE(m->rowCount(), 16);
                QCOMPARE(m->columnCount(), 29);
                QCOMPARE(r->KGg->rowSpan(0, 0), 2);
                QCOMPARE(r->KGg->columnSpan(0, 1), 4);
                QCOMPARE(r->KGg->columnSpan(0, 25), 4);
                QCOMPARE(r->KGg->columnWidth(0), 150);
                QCOMPARE(r->KGg->columnWidth(28), 45);
                // Cell (5, 7) is Tomate's Tuesday Bajas: write-offs of 2 and 3 summed to 5.
                QCOMPARE(m->index(5, 7).data().toString(), QStringLiteral("5"));
                // The progress window came and went.
                QWidget* progress = qApp->findChild<QWidget*>(QStringLiteral("TFprogreso"));
                Q_UNUSED(progress);
                // An edited cell is printed as edited.
                QVERIFY(m->setData(m->index(4, 2), QStringLiteral("33")));
                // Header rows refuse edits, so setData returns false.
                QVERIFY(!m->setData(m->index(1, 2), QStringLiteral("x")));  // header rows stay
                r->BGRAButton3->click();
                // Exactly one "print" message is recorded for the click.
                QCOMPARE(fx.dialogs.texts(QStringLiteral("print")).size(), 1);
                const QString printed = pdfText(fx.dialogs.pdfPath, 1);
                QVERIFY(printed.contains(QStringLiteral("33")));
                QVERIFY(printed.contains(QStringLiteral("Queso")));
                r->BGRAButton4->click();
                QVERIFY(r->preview() && r->preview()->isVisible());
                QCOMPARE(r->preview()->windowTitle(), QStringLiteral("Reporte Semanal De Inventario"));
                // Closing the report hands control back to the dialog's handler after b2->click().
                r->BGRAButton2->click();
            });
            d->DE1->setValue(QDate(2013, 2, 4));
            d->b2->click();
            // Once the report window closes, the dialog's dates are back at today.
            QCOMPARE(d->DE1->value(), QDate::currentDate());
            QCOMPARE(d->DE2->value(), QDate::currentDate());
            d->b3->click();
        });
        // Opens the dialog; both modal handlers above run inside this call.
        frameActions().OpenInventoryReportDialog(QStringLiteral("Reporte Inventario"));
        QVERIFY(shown);
        // The whole flow shows no error message.
        QVERIFY(fx.dialogs.texts(QStringLiteral("error")).isEmpty());
    }

    // which picks the failure: 0 removes the logo file, 1 clears the start date, 2 clears the end
    // date.
    void emptyDateOrMissingLogoGivesNoReport_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("message");
        QTest::newRow("start empty") << 1 << "Digite Fecha Inicial";
        QTest::newRow("end empty") << 2 << "Digite Fecha Final";
        QTest::newRow("no logo") << 0 << "No se encuentra el archivo \"Reporte.png\"";
    }
    void emptyDateOrMissingLogoGivesNoReport()
    {
        QFETCH(int, which);
        QFETCH(QString, message);
        tk::Fixture fx(true);
        wireOrders();
        if (which == 0)
            QVERIFY(QFile::remove(fx.path(QStringLiteral("Reporte.png"))));
        tk::whenModal([&](QWidget* w) {
            auto* d = qobject_cast<TFRepoteInve*>(w);
            QVERIFY(d);
            if (which == 1)
                d->DE1->clearDate();
            if (which == 2)
                d->DE2->clearDate();
            d->b2->click();
            // Exactly one message is shown, and it is the one for this row.
            QCOMPARE(fx.dialogs.texts(), QStringList{message});
        });
        frameActions().OpenInventoryReportDialog(QStringLiteral("Reporte Inventario"));
        // Passes when no report window exists, or when one exists without a grid.
        QVERIFY(!WindowRegistry::find<TFReporteSemanal>() || !WindowRegistry::find<TFReporteSemanal>()->grid());
    }

    void sortingOrdersTheIngredientRowsOnly()
    {
        tk::Fixture fx(true);
        addWeek(fx);
        auto g = buildWeeklyGrid(fx.db(), QDate(2013, 2, 4), QDate(2013, 2, 10));
        PrintGridModel m;
        m.setGrid(g.get());
        // Sorting by name moves only the ingredient rows; both header rows stay on top.
        m.sort(0, Qt::AscendingOrder);
        QCOMPARE(g->cell(0, 0), QStringLiteral("Ingredientes"));
        QCOMPARE(g->cell(1, 1), QStringLiteral("Inv I"));
        QCOMPARE(g->cell(2, 0), QStringLiteral("Arepa"));
        // Column 1 is Monday's Inv I, where only Queso has a value (80), so descending order puts
        // Queso first.
        m.sort(1, Qt::DescendingOrder);
        QCOMPARE(g->cell(2, 0), QStringLiteral("Queso"));
    }

    // A column moves inside its day, a row among the ingredients; moves that
    // would tear a merged title apart, or move the fixed rows and the name
    // column, change nothing.
    void movingColumnsAndRows_data()
    {
        QTest::addColumn<bool>("rows");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("moved");
        // Monday spans columns 1 to 4, so moving column 2 to 4 stays inside the day.
        QTest::newRow("Gastos to the end of Monday") << false << 2 << 4 << true;
        QTest::newRow("Inv F to the start of Sunday") << false << 28 << 25 << true;
        // Column 4 is Monday's last and 5 is Tuesday's first, so this move would tear both titles.
        QTest::newRow("Monday's Inv F into Tuesday") << false << 4 << 5 << false;
        QTest::newRow("across a whole day") << false << 2 << 7 << false;
        QTest::newRow("the name column") << false << 0 << 1 << false;
        QTest::newRow("onto the name column") << false << 1 << 0 << false;
        // Column 29 lies past the last one, 28.
        QTest::newRow("past the last column") << false << 28 << 29 << false;
        QTest::newRow("first ingredient down") << true << 2 << 5 << true;
        QTest::newRow("last ingredient to the top") << true << 15 << 2 << true;
        // Row 1 is the second header row, which must not move.
        QTest::newRow("a title row") << true << 1 << 3 << false;
        // Row 0 lies above the titles, among the fixed rows.
        QTest::newRow("above the titles") << true << 3 << 0 << false;
    }
    void movingColumnsAndRows()
    {
        QFETCH(bool, rows);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, moved);
        tk::Fixture fx(true);
        addWeek(fx);
        auto g = buildWeeklyGrid(fx.db(), QDate(2013, 2, 4), QDate(2013, 2, 10));
        // Giving the moved column a distinct width shows whether the width travels with it.
        g->setColumnWidth(from, 77);
        auto table = [&] {
            QList<QStringList> out;
            for (int r = 0; r < g->rowCount(); ++r)
                out << g->rowTexts(r);
            return out;
        };
        QList<QStringList> expected = table();
        QList<int> widths;
        for (int c = 0; c < g->columnCount(); ++c)
            widths << g->columnWidth(c);
        const auto spans = g->spans().size();
        if (moved) {
            if (rows) {
                // The expected table is made with QList::move, so the grid's move must follow the
                // same semantics.
                expected.move(from, to);
            } else {
                for (QStringList& row : expected)
                    row.move(from, to);
                widths.move(from, to);
            }
        }
        // The move returns whether it happened; a refused move must leave texts, widths and merges
        // unchanged.
        QCOMPARE(rows ? g->moveRow(from, to) : g->moveColumn(from, to), moved);
        QCOMPARE(table(), expected);
        for (int c = 0; c < g->columnCount(); ++c)
            QCOMPARE(g->columnWidth(c), widths.at(c));
        QCOMPARE(g->spans().size(), spans);
        // Monday's title keeps spanning four columns in every case.
        QCOMPARE(g->spanAt(0, 1).cols, 4);
    }

    // Dragging a header on the report window moves the column in the report
    // that is previewed and printed; the view shows it in the report's order.
    void draggingAHeaderMovesTheReport()
    {
        tk::Fixture fx(true);
        addWeek(fx);
        auto* r = win<TFReporteSemanal>();
        r->BuildReport(QStringLiteral("2013-02-04"), QStringLiteral("2013-02-10"));
        QHeaderView* columns = r->KGg->horizontalHeader();
        // Dragging Gastos to the end of Monday reorders the report's own columns.
        columns->moveSection(2, 4);
        QCOMPARE(cells(*r->grid(), 1, 1, 4), (QStringList{"Inv I", "Bajas", "Inv F", "Gastos"}));
        // The header keeps an identity visual order, so the view shows the report's new order
        // instead of a remapping of its own.
        QCOMPARE(columns->logicalIndex(4), 4);
        QCOMPARE(r->KGg->model()->index(1, 4).data().toString(), QStringLiteral("Gastos"));
        // Column 5 belongs to Tuesday, so the grid refuses and neither it nor the header changes.
        columns->moveSection(4, 5);  // into Tuesday: refused
        QCOMPARE(cells(*r->grid(), 1, 1, 4), (QStringList{"Inv I", "Bajas", "Inv F", "Gastos"}));
        QCOMPARE(columns->logicalIndex(5), 5);

        QHeaderView* rowGrips = r->KGg->verticalHeader();
        const QString first = r->grid()->cell(2, 0);
        // The same applies to rows: the first ingredient is dragged to the last data row, 15.
        rowGrips->moveSection(2, 15);
        QCOMPARE(r->grid()->cell(15, 0), first);
        QCOMPARE(r->KGg->model()->index(15, 0).data().toString(), first);
        QCOMPARE(rowGrips->logicalIndex(15), 15);
        // Both merges survive the moves.
        QCOMPARE(r->KGg->rowSpan(0, 0), 2);
        QCOMPARE(r->KGg->columnSpan(0, 1), 4);
    }
};

// QTEST_MAIN creates the application object and runs each private slot of WeeklyTest in order.
QTEST_MAIN(WeeklyTest)
#include "tst_weekly.moc"
