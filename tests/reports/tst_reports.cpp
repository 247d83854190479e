// The report engine and the program's reports: masks, the rows each report
// selects, groups and counts, totals, page breaks, barcodes, the logo rule,
// and the drawn text of every report compared with reference pages.
#include "repkit.h"
#include "reports/barcode128.h"
#include "reports/export.h"
#include "reports/reportbook.h"

#include <algorithm>

using namespace trv;

namespace {

// Collects the text of cell col from every line of the given kind, in document order. A line with
// fewer cells adds an empty string, because QStringList::value returns a default QString when the
// index is out of range.
QStringList column(const ReportDocument& doc, int col, ReportDocument::LineKind kind = ReportDocument::LineKind::Detail)
{
    QStringList out;
    for (const auto& l : doc.lines())
        if (l.kind == kind)
            out << doc.cellTexts(l).value(col);
    return out;
}

// Sorts by integer value so that "10" comes after "2". Text that does not parse counts as 0 and
// sorts first. Tests use this where they check which codes a report lists but not their order.
QStringList sorted(QStringList l)
{
    std::sort(l.begin(), l.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return l;
}

} // namespace

class ReportsTest : public QObject {
    Q_OBJECT
    // One shop for the tests that only read; the last tests, which break the
    // working folder, make their own.
    rk::SharedShop<> shop;

private Q_SLOTS:
    // Releases the shared shop once every test has run, so the working folder is not kept past the
    // test case.
    void cleanupTestCase() { shop.reset(); }
    void masks_data();
    void masks();
    void salesRangeEdgesAndTotals();
    void paymentIgnoresLetterCase_data();
    void paymentIgnoresLetterCase();
    void emptyRangeShowsEmptyTotals();
    void bestSellerSumsAndGroups();
    void bestSellerTotalDoesNotDependOnLines_data();
    void bestSellerTotalDoesNotDependOnLines();
    void capitalsKeepTheirAccents();
    void listingsGroupsAndCounts();
    void columnFooterOnEveryPageAndNoLineSplit();
    void barcodeCarriesTheProductCode();
    void printedReportsNameTheirPeriodAndNumberTheirPages_data();
    void printedReportsNameTheirPeriodAndNumberTheirPages();
    void totalsShowAsTheirColumns();
    void drawnTextMatchesReference_data();
    void drawnTextMatchesReference();
    void logoIsReadFirst_data();
    void logoIsReadFirst();
    void databaseErrorEndsTheReport();
};

// Each row gives a stored value, a mask and the text the report shows. Input may use a comma or a
// dot as the decimal mark. With "##" the value is rounded to whole units, half up: 1379,31 gives
// 1379, 1379.5 gives 1380 and 8620,69 gives 8621. A result of zero shows as empty, so 0,4 shows
// nothing. A negative half rounds away from zero, so -2,5 gives -3. Text that is not a number, an
// empty value and an empty mask pass through unchanged.
void ReportsTest::masks_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("shown");
    QTest::newRow("rounds down") << "1379,31" << "##" << "1379";
    QTest::newRow("rounds half up") << "1379.5" << "##" << "1380";
    QTest::newRow("sub") << "8620,69" << "##" << "8621";
    QTest::newRow("zero shows nothing") << "0" << "##" << "";
    QTest::newRow("below half shows nothing") << "0,4" << "##" << "";
    QTest::newRow("negative") << "-2,5" << "##" << "-3";
    QTest::newRow("fixed decimals") << "12,5" << "0.00" << "12,50";
    QTest::newRow("optional decimals") << "12,5" << "0.##" << "12,5";
    QTest::newRow("grouping") << "1234567" << "#,##0" << "1.234.567";
    QTest::newRow("text unchanged") << "abc" << "##" << "abc";
    QTest::newRow("empty unchanged") << "" << "##" << "";
    QTest::newRow("no mask") << "8620,69" << "" << "8620,69";
}

void ReportsTest::masks()
{
    QFETCH(QString, value);
    QFETCH(QString, mask);
    QFETCH(QString, shown);
    QCOMPARE(applyMask(value, mask), shown);
}

void ReportsTest::salesRangeEdgesAndTotals()
{
    tk::Folder& fx = shop();
    // The dates are ISO strings, and the range includes both ends. The title given here comes back
    // unchanged from title().
    const auto doc = salesReport(fx.db(), QStringLiteral("REPORTE DE VENTAS"), QStringLiteral("2026-03-01"),
                                 QStringLiteral("2026-03-10"));
    // Both ends included (1 on the first day, 3 on the last); 6 the day
    // before and 4 the day after are out; 5 has no seller: listed nowhere
    // but counted in the totals; 7 paid "Tarjeta" belongs to all sales.
    QCOMPARE(sorted(column(*doc, 0)), (QStringList{"1", "2", "3", "7"}));
    // totalValue returns the raw stored sum with a comma decimal mark (4557,24), not the masked
    // text shown in the footer; totalsShowAsTheirColumns checks that footer text.
    QCOMPARE(doc->totalValue(QStringLiteral("TI")), QStringLiteral("4557,24"));
    QCOMPARE(doc->totalValue(QStringLiteral("TS")), QStringLiteral("28482,76"));
    QCOMPARE(doc->totalValue(QStringLiteral("descuento")), QStringLiteral("600"));
    QCOMPARE(doc->totalValue(QStringLiteral("total")), QStringLiteral("32940"));
    // The masked columns (IVA, SUB) show whole units, the others as stored.
    const auto& lines = doc->lines();
    // Finds sale 2 by its first cell, because detail lines are not in code order.
    const auto sale2 = std::find_if(lines.begin(), lines.end(),
                                    [&](const auto& l) { return doc->cellTexts(l).value(0) == QLatin1String("2"); });
    QVERIFY(sale2 != lines.end());
    // Twelve cells. The ninth and tenth (IVA and SUB) are masked to whole units. Payment, discount
    // and total are shown as stored.
    QCOMPARE(doc->cellTexts(*sale2), (QStringList{"2", "Luis Pérez", "80100", "2026-03-05", "12:30:00", "EFECTIVO",
                                                  "10000", "0", "1379", "8621", "500", "10000"}));
    QCOMPARE(doc->title(), QStringLiteral("REPORTE DE VENTAS"));
}

void ReportsTest::paymentIgnoresLetterCase_data()
{
    // Each row gives the payment text passed in, the sale codes expected as details, and the
    // expected total.
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("total");
    // 1 "Efectivo", 2 "EFECTIVO", 5 "efectivo" (no seller: totals only)
    QTest::newRow("cash") << "Efectivo" << QStringList{"1", "2"} << "22600";
    // For cash, the match ignores letter case. The total of 22600 also includes sale 5, which has
    // no seller, although that sale is not listed.
    QTest::newRow("credit") << "Credito" << QStringList{"3"} << "5800";
}

void ReportsTest::paymentIgnoresLetterCase()
{
    QFETCH(QString, payment);
    QFETCH(QStringList, codes);
    QFETCH(QString, total);
    tk::Folder& fx = shop();
    // Same date range as salesRangeEdgesAndTotals; only the payment filter differs.
    const auto doc = salesReportByPayment(fx.db(), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-10"), payment);
    QCOMPARE(sorted(column(*doc, 0)), codes);
    QCOMPARE(doc->totalValue(QStringLiteral("total")), total);
    // Column 5 is the payment cell. Sale 7, paid "Tarjeta", must not appear in either filtered
    // report.
    QVERIFY(!column(*doc, 5).contains(QStringLiteral("Tarjeta")));
}

void ReportsTest::emptyRangeShowsEmptyTotals()
{
    tk::Folder& fx = shop();
    // The start is after the end. The range is not swapped, so no sale matches.
    auto doc = salesReport(fx.db(), QStringLiteral("REPORTE DE VENTAS"), QStringLiteral("2026-03-10"),
                           QStringLiteral("2026-03-01"));
    QCOMPARE(doc->rows().size(), 0);
    // With no rows the total is an empty string, not "0".
    QCOMPARE(doc->totalValue(QStringLiteral("total")), QString());
    const QString pdf = fx.path(QStringLiteral("vacio.pdf"));
    // Even an empty report prints one page with its title, the Total label and the page count.
    writePdf(*doc, pdf);
    const QStringList pages = rk::pdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].contains(QStringLiteral("REPORTE DE VENTAS")));
    QVERIFY(pages[0].contains(QStringLiteral("Total")));
    QVERIFY(pages[0].contains(QStringLiteral("Página 1 de 1")));
}

void ReportsTest::bestSellerSumsAndGroups()
{
    tk::Folder& fx = shop();
    const auto doc = bestSellersReport(fx.db(), QString());
    // Collects every detail line's cells so that order and values are compared in one go.
    QList<QStringList> details;
    for (const auto& l : doc->lines())
        if (l.kind == ReportDocument::LineKind::Detail)
            details << doc->cellTexts(l);
    // Sorted by name; quantities summed over the lines; the total is price
    // times quantity (2 + 3 units at 10 -> 5 and 50). Never sold (AREPA)
    // and without category (HUERFANO): absent.
    QCOMPARE(details, (QList<QStringList>{{"AGUA", "BEBIDAS", "2500", "4", "10000"},
                                          {"HAMBURGUESA", "COMIDAS", "10", "5", "50"},
                                          {"JUGO", "BEBIDAS", "4000", "1", "4000"}}));
    // Group headers are the first letter of each product name, in name order.
    QCOMPARE(column(*doc, 0, ReportDocument::LineKind::GroupHeader), (QStringList{"A", "H", "J"}));
    QCOMPARE(doc->title(), QStringLiteral("PRODUCTOS MAS VENDIDOS"));
}

void ReportsTest::bestSellerTotalDoesNotDependOnLines_data()
{
    QTest::addColumn<QList<int>>("quantities");
    QTest::newRow("two lines of 2 and 3") << QList<int>{2, 3};
    QTest::newRow("one line of 5") << QList<int>{5};
    QTest::newRow("five lines of 1") << QList<int>{1, 1, 1, 1, 1};
}

void ReportsTest::bestSellerTotalDoesNotDependOnLines()
{
    QFETCH(QList<int>, quantities);
    // Drops the shared shop before building a private folder, so each data row starts from only
    // the rows inserted here.
    shop.reset();
    tk::Folder fx;
    // One category and one product priced 10. All sale lines below refer to this product.
    fx.exec(QStringLiteral("INSERT INTO categoria VALUES (1, 'Comidas', '', '');"
                           "INSERT INTO producto VALUES (1, 1, 'Hamburguesa', 10, '', '');"));
    // Adds one producto_has_ventas row per listed quantity, with the second value counting 1, 2,
    // ... so the rows stay distinct.
    for (int i = 0; i < quantities.size(); ++i)
        fx.exec(QStringLiteral("INSERT INTO producto_has_ventas VALUES ('1', %1, %2)").arg(i + 1).arg(quantities[i]));
    const auto doc = bestSellersReport(fx.db(), QString());
    // However the 5 units are split across lines, the report shows one line: quantity 5 and total
    // 10 × 5 = 50.
    QCOMPARE(column(*doc, 3), QStringList{"5"});
    QCOMPARE(column(*doc, 4), QStringList{"50"});
    const QString pdf = fx.path(QStringLiteral("mas.pdf"));
    writePdf(*doc, pdf);
    // In the extracted PDF text the cells of one line are joined by single spaces.
    QVERIFY(rk::pdfPages(pdf).value(0).contains(QStringLiteral("HAMBURGUESA COMIDAS 10 5 50")));
}

void ReportsTest::capitalsKeepTheirAccents()
{
    shop.reset();
    tk::Folder fx;
    // Names mix lowercase accented letters, ñ and a category with an accent, so the upper-casing
    // of every report can be checked.
    fx.exec(QStringLiteral("INSERT INTO categoria VALUES (1, 'Bebidas frías', '', '');"
                           "INSERT INTO categoria VALUES (2, 'Comidas', '', '');"
                           "INSERT INTO producto VALUES (1, 2, 'Patacón especial', 9000, '', '7701000000011');"
                           "INSERT INTO producto VALUES (2, 1, 'Piña colada', 7000, '', '7701000000028');"
                           "INSERT INTO producto VALUES (3, 2, 'ñame frito con ají', 5000, '', '7701000000035');"
                           "INSERT INTO producto_has_ventas VALUES ('1', 1, 2);"
                           "INSERT INTO producto_has_ventas VALUES ('2', 1, 1);"
                           "INSERT INTO producto_has_ventas VALUES ('3', 1, 1);"));
    const QString pdf = fx.path(QStringLiteral("mas.pdf"));
    writePdf(*bestSellersReport(fx.db(), QString()), pdf);
    const QString best = rk::pdfPages(pdf).join(QLatin1Char('\n'));
    // Upper-casing keeps the accents: "Patacón especial" becomes "PATACÓN ESPECIAL". Two units at
    // 9000 give 18000.
    QVERIFY2(best.contains(QStringLiteral("PATACÓN ESPECIAL COMIDAS 9000 2 18000")), qPrintable(best));
    QVERIFY2(best.contains(QStringLiteral("PIÑA COLADA BEBIDAS FRÍAS 7000 1 7000")), qPrintable(best));
    QVERIFY2(best.contains(QStringLiteral("ÑAME FRITO CON AJÍ COMIDAS 5000 1 5000")), qPrintable(best));
    const auto menu = menuCardReport(fx.db());
    // The menu card groups by the upper-cased category, so BEBIDAS FRÍAS comes before COMIDAS.
    QCOMPARE(column(*menu, 0, ReportDocument::LineKind::GroupHeader), (QStringList{"BEBIDAS FRÍAS", "COMIDAS"}));
    // Within COMIDAS, ÑAME sorts after PATACÓN, and the barcode list below also puts Ñ after the
    // plain letters.
    QCOMPARE(column(*menu, 1), (QStringList{"PIÑA COLADA", "PATACÓN ESPECIAL", "ÑAME FRITO CON AJÍ"}));
    const auto codes = barcodeReport(fx.db());
    QCOMPARE(column(*codes, 0), (QStringList{"PATACÓN ESPECIAL", "PIÑA COLADA", "ÑAME FRITO CON AJÍ"}));
    // Stored as typed.
    QCOMPARE(fx.value(QStringLiteral("SELECT nom FROM producto WHERE idproducto = 2")), QStringLiteral("Piña colada"));
}

void ReportsTest::listingsGroupsAndCounts()
{
    tk::Folder& fx = shop();
    using K = ReportDocument::LineKind;
    {
        // Categories "Bebidas" and "BEBIDAS" make one group.
        const auto doc = menuCardReport(fx.db());
        QCOMPARE(column(*doc, 0, K::GroupHeader), (QStringList{"BEBIDAS", "COMIDAS"}));
        // Details follow their group: AGUA and JUGO under BEBIDAS, then AREPA and HAMBURGUESA
        // under COMIDAS.
        QCOMPARE(column(*doc, 1), (QStringList{"AGUA", "JUGO", "AREPA", "HAMBURGUESA"}));
    }
    {
        const auto doc = productIngredientsReport(fx.db());
        // Each group header prefixes the product name with "Producto: ". Each group footer carries
        // a fixed label in cell 0 and the group's line count in cell 1, here 3 and 1.
        QCOMPARE(column(*doc, 0, K::GroupHeader), (QStringList{"Producto: HAMBURGUESA", "Producto: JUGO"}));
        QCOMPARE(column(*doc, 0, K::GroupFooter), (QStringList{"Cantidad De Ingredientes", "Cantidad De Ingredientes"}));
        QCOMPARE(column(*doc, 1, K::GroupFooter), (QStringList{"3", "1"}));
        // Quantities keep their decimals with a comma, as in 12,5.
        QCOMPARE(column(*doc, 1), (QStringList{"1", "2", "12,5", "3"}));
    }
    {
        const auto doc = clientDirectoryReport(fx.db());
        // The expected order puts 80200 before 80100, so the listing is not in ascending order of
        // this cell.
        QCOMPARE(column(*doc, 0), (QStringList{"80200", "80100"}));
    }
    {
        const auto doc = productListReport(fx.db(), QString());
        // Only the set of codes is checked, so the list is sorted numerically first.
        QCOMPARE(sorted(column(*doc, 0)), (QStringList{"1", "2", "3", "4"}));
    }
}

void ReportsTest::columnFooterOnEveryPageAndNoLineSplit()
{
    tk::Folder& fx = shop();
    // 120 sales in April (the other tests read March).
    QStringList rows;
    // 120 sales with codes 100 to 219, each with total 100, SUB 86.21, IVA 13.79 and no discount.
    for (int i = 100; i <= 219; ++i)
        rows << QStringLiteral("(%1, 1, '0', '2026-04-02', '08:00:00', 0, 100, 86.21, 13.79, 'Efectivo', 100, 0)").arg(i);
    // ON CONFLICT DO NOTHING keeps the insert from failing if the shared shop already holds these
    // codes.
    fx.exec(QStringLiteral("INSERT INTO ventas VALUES ") + rows.join(QLatin1Char(',')) + QStringLiteral(" ON CONFLICT DO NOTHING"));
    auto doc = salesReport(fx.db(), QStringLiteral("REPORTE DE VENTAS"), QStringLiteral("2026-04-01"),
                           QStringLiteral("2026-04-30"));
    const QString pdf = fx.path(QStringLiteral("largo.pdf"));
    writePdf(*doc, pdf);
    const QStringList pages = rk::pdfPages(pdf);
    // The PDF has exactly the page count the document computed while paginating.
    QCOMPARE(pages.size(), doc->pageCount());
    QVERIFY(pages.size() >= 3);
    // Every page ends with the grand totals, not per-page sums. IVA is 120 × 13.79 = 1654,8, shown
    // as 1655. SUB is 120 × 86.21 = 10345,2, shown as 10345. Total is 120 × 100 = 12000.
    static const QRegularExpression footer(QStringLiteral("^Total\\s+1655\\s+10345\\s+0\\s+12000$"),
                                           QRegularExpression::MultilineOption);
    // A detail line starts with its code followed by the seller's name. Only one of the two
    // capture groups is filled, depending on which seller matched.
    static const QRegularExpression detail(QStringLiteral("^(\\d+) Ana Gómez|^(\\d+) Luis Pérez"),
                                           QRegularExpression::MultilineOption);
    QStringList seen;
    for (int i = 0; i < pages.size(); ++i) {
        QVERIFY2(footer.match(pages[i]).hasMatch(), qPrintable(pages[i].right(400)));
        QVERIFY(pages[i].contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(pages.size())));
        // The column headings repeat on every page.
        QVERIFY(pages[i].contains(QStringLiteral("Cedula Cliente")));
        auto it = detail.globalMatch(pages[i]);
        while (it.hasNext()) {
            const auto m = it.next();
            seen << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
        }
    }
    // Every sale exactly once, whole lines only.
    QCOMPARE(seen.size(), 120);
    // The 120 matches include no duplicates. Since each match needs a whole line starting with its
    // code, no line was split or printed twice.
    seen.removeDuplicates();
    QCOMPARE(seen.size(), 120);
}

void ReportsTest::barcodeCarriesTheProductCode()
{
    const BarcodeSymbol s = encodeBarcode128(QStringLiteral("7701000000011"));
    QCOMPARE(s.text, QStringLiteral("7701000000011"));
    QVERIFY(!s.bars.isEmpty());
    // The module string holds one character per module.
    QCOMPARE(s.pattern.size(), s.modules);
    // Code 128 start and stop patterns around the data.
    QVERIFY(s.pattern.startsWith(QStringLiteral("11010011100")) || s.pattern.startsWith(QStringLiteral("11010000100"))
            || s.pattern.startsWith(QStringLiteral("11010010000")));
    QVERIFY(s.pattern.endsWith(QStringLiteral("1100011101011")));
    // A different product code gives a different bar pattern.
    QVERIFY(encodeBarcode128(QStringLiteral("7701000000028")).pattern != s.pattern);
    // Text with characters Code 128 cannot encode throws trv::Error instead of producing a symbol.
    QVERIFY_THROWS_EXCEPTION(trv::Error, encodeBarcode128(QStringLiteral("código €")));

    tk::Folder& fx = shop();
    auto doc = barcodeReport(fx.db());
    QCOMPARE(doc->title(), QStringLiteral("Reporte Código de barras"));
    const QString pdf = fx.path(QStringLiteral("barras.pdf"));
    writePdf(*doc, pdf);
    const QString text = rk::pdfPages(pdf).join(QLatin1Char('\n'));
    // Every stored product code appears as readable text in the barcode report's PDF.
    for (const char* code : {"7701000000011", "7701000000028", "7701000000035", "7701000000042", "7701000000059"})
        QVERIFY2(text.contains(QLatin1String(code)), code);
}

void ReportsTest::logoIsReadFirst_data()
{
    QTest::addColumn<QByteArray>("bytes");   // empty: no file
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray() << "No se encuentra el archivo \"Reporte.png\"";
    QTest::newRow("unreadable") << QByteArray("not a picture") << "No se puede leer la imagen \"Reporte.png\"";
}

// Each data row builds a fresh folder. Its Reporte.png is removed, then rewritten only when the
// row supplies bytes, so the "missing" row runs with no file at all.
void ReportsTest::logoIsReadFirst()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    shop.reset();
    tk::Folder fx;
    QFile::remove(fx.path(QStringLiteral("Reporte.png")));
    if (!bytes.isEmpty()) {
        QFile f(fx.path(QStringLiteral("Reporte.png")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // With the sales table gone too, the logo's error is the one reported:
    // nothing else ran before it.
    fx.exec(QStringLiteral("DROP TABLE ventas"));
    // Every named report must throw a FileError. Reaching QFAIL means the report was built despite
    // the bad logo.
    for (const QString& name : reportNames()) {
        try {
            reportByName(fx.db(), name, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-10"));
            QFAIL(qPrintable(name));
        } catch (const FileError& e) {
            // Only the start of the message is checked. Any text after it is not compared.
            QVERIFY2(e.text().startsWith(message), qPrintable(e.text()));
        }
    }
}

void ReportsTest::databaseErrorEndsTheReport()
{
    shop.reset();
    tk::Folder fx;
    fx.exec(QStringLiteral("DROP TABLE ventas"));
    try {
        salesReport(fx.db(), QStringLiteral("REPORTE DE VENTAS"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-10"));
        QFAIL("no error");
    } catch (const DbError& e) {
        // The database detail appended to the message differs by backend, so the expected text is
        // chosen by tk::foldersOnPostgres.
        QCOMPARE(e.text(), tk::foldersOnPostgres()
                               ? QStringLiteral("Error de la base de datos. Detalle de PostgreSQL: relation \"ventas\" does not exist")
                               : QStringLiteral("Error de la base de datos. Detalle de SQLite: no such table: ventas"));
    }
}

// Each row names a report and the context line every page must carry. Sales reports show their
// period and payment filter, and best sellers show a fixed text.
void ReportsTest::printedReportsNameTheirPeriodAndNumberTheirPages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("context");   // empty: a listing of what is stored now
    QTest::newRow("sales") << "sales" << "Ventas del 01/03/2026 al 10/03/2026 - Todas las formas de pago";
    QTest::newRow("cash") << "cash" << "Ventas del 01/03/2026 al 10/03/2026 - Forma de pago: Efectivo";
    QTest::newRow("credit") << "credit" << "Ventas del 01/03/2026 al 10/03/2026 - Forma de pago: Credito";
    QTest::newRow("best-sellers") << "best-sellers" << "Todas las ventas registradas";
    for (const char* n : {"products", "recipes", "menu", "clients", "barcodes"})
        QTest::newRow(n) << n << QString();
}

void ReportsTest::printedReportsNameTheirPeriodAndNumberTheirPages()
{
    QFETCH(QString, name);
    QFETCH(QString, context);
    tk::Folder& fx = shop();
    // Every report receives the same two dates. Listings produce an empty context regardless of
    // them.
    auto doc = reportByName(fx.db(), name, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-10"));
    const QString pdf = fx.path(name + QStringLiteral("-ctx.pdf"));
    writePdf(*doc, pdf);
    const QStringList pages = rk::pdfPages(pdf);
    QCOMPARE(pages.size(), doc->pageCount());
    for (int i = 0; i < pages.size(); ++i) {
        // Each page shows "Página i de n", with n equal to the PDF's page count.
        QVERIFY2(pages[i].contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(pages.size())), qPrintable(pages[i]));
        if (!context.isEmpty())
            QVERIFY2(pages[i].contains(context), qPrintable(pages[i]));
    }
    // The context also comes back from tableSubtitle, and is empty for listings.
    QCOMPARE(doc->tableSubtitle(), context);
}

void ReportsTest::totalsShowAsTheirColumns()
{
    tk::Folder& fx = shop();
    // Sums with many binary digits (4557,24 and 28482,76 as stored sums):
    // the IVA and SUB totals show whole pesos, as their columns do.
    const auto doc = salesReport(fx.db(), QStringLiteral("REPORTE DE VENTAS"), QStringLiteral("2026-03-01"),
                                 QStringLiteral("2026-03-10"));
    // Reads the cells of the first column-footer line. mid(7) skips the first seven cells, so
    // "Total" is the eighth cell.
    const QStringList footer = doc->cellTexts({ReportDocument::LineKind::ColumnFooter, 0});
    // The footer masks like the columns: 4557,24 shows as 4557 and 28482,76 as 28483. Discount and
    // total show as stored.
    QCOMPARE(footer.mid(7), (QStringList{"Total", "4557", "28483", "600", "32940"}));
    QCOMPARE(doc->totalValue(QStringLiteral("TI")), QStringLiteral("4557,24"));
}

void ReportsTest::drawnTextMatchesReference_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& n : reportNames())
        QTest::newRow(qPrintable(n)) << n;
}

void ReportsTest::drawnTextMatchesReference()
{
    QFETCH(QString, name);
    tk::Folder& fx = shop();
    auto doc = reportByName(fx.db(), name, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-10"));
    // When TRV_KEEP_PDF is set, the PDF is written to that folder so it survives the test.
    // Otherwise it goes to the working folder.
    const QString pdf = qEnvironmentVariableIsSet("TRV_KEEP_PDF") ? qEnvironmentVariable("TRV_KEEP_PDF") + QLatin1Char('/') + name + QStringLiteral(".pdf")
                                                                  : fx.path(name + QStringLiteral(".pdf"));
    writePdf(*doc, pdf);
    const QString got = rk::joinedPages(rk::pdfPages(pdf));
    const QString ref = rk::referenceDir() + name + QStringLiteral(".txt");
    // When TRV_WRITE_REFERENCES is set, the drawn text first overwrites the reference file, so the
    // comparison below passes and the new reference is kept.
    if (qEnvironmentVariableIsSet("TRV_WRITE_REFERENCES")) {
        QFile f(ref);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(got.toUtf8());
    }
    // The whole drawn text of every page must match the stored reference exactly.
    QCOMPARE(got, rk::readText(ref));
}

QTEST_MAIN(ReportsTest)
#include "tst_reports.moc"
