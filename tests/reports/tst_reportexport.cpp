// Writing reports out: the spreadsheet, web page and CSV files carry the
// same rows as the pages; failures leave no file; the command-line export
// and its error paths, in process and through the program itself.
#include "repkit.h"
#include "reports/export.h"
#include "reports/reportbook.h"
#include "reports/reportcli.h"

#include <QProcessEnvironment>

using namespace trv;

namespace {

// The rows a document hands to the table writers, as texts; numbers with a
// decimal point as spreadsheets store them.
QList<QStringList> tableRows(const TableSource& t, bool numbersWithPoint)
{
    // Collects each row the document reports through forEachTableRow, in the order it visits them,
    // so every table writer can be checked against one list. With numbersWithPoint set, number
    // cells become their value with up to 15 significant digits, so 800.0 gives "800" and 0.5
    // gives "0.5". Otherwise, and for text cells, the row keeps the text as printed.
    QList<QStringList> out;
    t.forEachTableRow([&](const TableRow& r) {
        QStringList cells;
        for (const TableCell& c : r.cells)
            cells << (numbersWithPoint && c.number ? QString::number(c.value, 'g', 15) : c.text);
        out << cells;
    });
    return out;
}

// Drops trailing empty cells from each row, so {"a", "", ""} becomes {"a"} while {"", "b"} stays
// as it is. The number of rows never changes, and a row of blanks becomes an empty list. Both
// sides of a comparison go through it, so a sheet row that ends early still matches.
QList<QStringList> trimEmptyTail(QList<QStringList> rows)
{
    for (QStringList& r : rows)
        while (!r.isEmpty() && r.last().isEmpty())
            r.removeLast();
    return rows;
}

// Lists only file names, hidden ones included, sorted by name. The tests compare these lists to
// prove that a command or a write added nothing to a folder, not even a hidden temporary.
QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// All tests share one shop fixture through shop(). A test that needs a database of its own calls
// shop.reset() before it builds a tk::Folder.
class ReportExportTest : public QObject {
    Q_OBJECT
    rk::SharedShop<> shop;

private Q_SLOTS:
    // Resets the shared fixture once, after the last test has run.
    void cleanupTestCase() { shop.reset(); }
    void tablesCarryThePageRows_data();
    void tablesCarryThePageRows();
    void salesSpreadsheetAsASpreadsheetReadsIt();
    void codesKeepTheirLeadingZeros();
    void csvReadsInColumnsWithDecimalCommas();
    void csvQuotesAndMarks();
    void failedWriteLeavesNoFile();
    void commandErrors_data();
    void commandErrors();
    void commandWritesEachFormat();
    void gridCommands_data();
    void gridCommands();
    void commandMissingLogo();
    void programOnTheCommandLine();
};

void ReportExportTest::tablesCarryThePageRows_data()
{
    QTest::addColumn<QString>("name");
    // Each row names a report for reportByName. All of them are written over the same ten days,
    // 2026-03-01 to 2026-03-10.
    QTest::newRow("sales") << "sales";
    QTest::newRow("menu card (groups)") << "menu";
    QTest::newRow("recipes (group footers)") << "recipes";
    QTest::newRow("barcodes") << "barcodes";
}

void ReportExportTest::tablesCarryThePageRows()
{
    QFETCH(QString, name);
    tk::Folder& fx = shop();
    auto doc = reportByName(fx.db(), name, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-10"));
    const QString xlsx = fx.path(name + QStringLiteral(".xlsx"));
    const QString html = fx.path(name + QStringLiteral(".html"));
    writeXlsx(*doc, xlsx);
    writeHtml(*doc, html);

    // The lines of the pages, in order: headings, groups, details, footers.
    const QList<QStringList> expected = tableRows(*doc, false);
    // Needs more than three rows, so the checks below cover more than headings and a footer.
    QVERIFY(expected.size() > 3);
    // The lambda runs at once: it writes the PDF and returns its path for rk::pdfPages. The pages
    // are joined with newlines into one text. Each cell only has to occur somewhere in that text,
    // not in its own place or in order.
    const QString pages = rk::pdfPages([&] {
                              const QString pdf = fx.path(name + QStringLiteral("-t.pdf"));
                              writePdf(*doc, pdf);
                              return pdf;
                          }())
                              .join(QLatin1Char('\n'));
    for (const QStringList& row : expected)
        for (const QString& cell : row)
            QVERIFY2(pages.contains(cell), qPrintable(cell));

    // The web page: one table row per line, group lines in one cell.
    QList<QStringList> htmlExpected = expected;
    // i follows the same walk as tableRows, so htmlExpected[i] lines up with the row being
    // visited. This holds only while forEachTableRow visits the same rows in the same order on
    // every call.
    int i = 0;
    doc->forEachTableRow([&](const TableRow& r) {
        // A group row is expected as a single cell holding its first cell's text. cells.value(0)
        // gives a default cell if the row has none.
        if (r.kind == TableRow::Group)
            htmlExpected[i] = QStringList{r.cells.value(0).text};
        ++i;
    });
    QCOMPARE(rk::htmlRows(html), htmlExpected);

    // The spreadsheet: the title, the period line (when the report has one),
    // then the same rows; dates, times and numbers as their values.
    const rk::XlsxSheet sheet = rk::xlsxSheet(xlsx);
    // Rows 0 and 1 are the title and the subtitle, so more than two rows means at least one table
    // row follows them.
    QVERIFY(sheet.rows.size() > 2);
    QCOMPARE(sheet.rows[0].value(0).text, doc->tableTitle());
    QCOMPARE(sheet.rows[1].value(0).text, doc->tableSubtitle());
    QList<QStringList> got;
    // Starts at row 2, after the title and the subtitle, so got lines up with the document's first
    // table row.
    for (int r = 2; r < sheet.rows.size(); ++r) {
        QStringList cells;
        for (const rk::XlsxCell& c : sheet.rows[r])
            cells << c.shown();
        got << cells;
    }
    // Compared with numbersWithPoint on, because the sheet keeps numbers as values and shown()
    // prints them that way.
    QCOMPARE(trimEmptyTail(got), trimEmptyTail(tableRows(*doc, true)));
}

void ReportExportTest::salesSpreadsheetAsASpreadsheetReadsIt()
{
    tk::Folder& fx = shop();
    // Every sale of the range has its seller: the lines are all the sales.
    auto doc = reportByName(fx.db(), QStringLiteral("sales"), QStringLiteral("2026-03-07"), QStringLiteral("2026-03-11"));
    const QString xlsx = fx.path(QStringLiteral("ventas-hoja.xlsx"));
    writeXlsx(*doc, xlsx);
    const rk::XlsxSheet sheet = rk::xlsxSheet(xlsx);
    QCOMPARE(sheet.rows.value(0).value(0).text, QStringLiteral("REPORTE DE VENTAS"));
    QCOMPARE(sheet.rows.value(1).value(0).text,
             QStringLiteral("Ventas del 07/03/2026 al 11/03/2026 - Todas las formas de pago"));
    const QList<rk::XlsxCell> headings = sheet.rows.value(2);
    QCOMPARE(headings.value(5).text, QStringLiteral("Frm Pago"));
    // mid(3, 3) takes rows 3, 4 and 5. Rows 0 to 2 are the title, the period line and the
    // headings.
    const QList<QList<rk::XlsxCell>> details = sheet.rows.mid(3, 3);
    const QList<rk::XlsxCell> footer = sheet.rows.value(6);
    QCOMPARE(footer.value(7).text, QStringLiteral("Total"));

    // Sale 7: a date and a time of day, not texts.
    const QList<rk::XlsxCell>& sale7 = details[0];
    QCOMPARE(sale7.value(0).number, 7.0);
    QVERIFY(sale7.value(3).isDate());
    // A date is stored as a day count from 1899-12-30. For 2026-03-07 that is 46088.
    QCOMPARE(sale7.value(3).number, double(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 7))));
    QCOMPARE(sale7.value(3).format, QStringLiteral("dd/mm/yyyy"));
    QVERIFY(sale7.value(4).isTime());
    // A time is stored as a fraction of a day. Multiplied by 86400 and rounded it must give 54000
    // seconds, which is 15:00. llround absorbs the floating-point error.
    QCOMPARE(std::llround(sale7.value(4).number * 86400), 15LL * 3600);
    // The client's number is a code: text.
    QCOMPARE(sale7.value(2).kind, rk::XlsxCell::Text);
    QCOMPARE(sale7.value(2).text, QStringLiteral("80200"));

    // IVA and SUB keep their exact values, shown in whole pesos as on the
    // page; each money column adds up to its total cell.
    const QList<rk::XlsxCell>& sale3 = details[1];
    // The cell holds the exact value, 800, while the "##" format shows it without decimals.
    QCOMPARE(sale3.value(8).format, QStringLiteral("##"));
    QCOMPARE(sale3.value(8).number, 800.0);
    // Columns 8 to 11 are the money columns. Each detail cell there must be a number, and the
    // column's sum must match the footer within 1e-6.
    for (int col : {8, 9, 10, 11}) {
        double sum = 0;
        for (const auto& row : details) {
            QCOMPARE(row.value(col).kind, rk::XlsxCell::Number);
            sum += row.value(col).number;
        }
        QCOMPARE(footer.value(col).kind, rk::XlsxCell::Number);
        QVERIFY2(std::fabs(sum - footer.value(col).number) < 1e-6,
                 qPrintable(QStringLiteral("column %1: %2 != %3").arg(col).arg(sum).arg(footer.value(col).number)));
    }
    QCOMPARE(footer.value(8).format, QStringLiteral("##"));
    // The total of column 11 is 4540 + 5800 + 2320 = 12660.
    QCOMPARE(footer.value(11).number, 4540.0 + 5800 + 2320);

    // Each column is as wide as its longest text.
    for (int col = 0; col < 12; ++col) {
        qsizetype longest = headings.value(col).text.size();
        for (const auto& row : details)
            longest = std::max(longest, row.value(col).isDate() ? qsizetype(10) : row.value(col).shown().size());
        // One character of room is required: the heading "Frm Pago" has 8 characters, so its
        // column needs a width of at least 9.
        QVERIFY2(sheet.widths.value(col) >= longest + 1, qPrintable(headings.value(col).text));
    }
}

void ReportExportTest::codesKeepTheirLeadingZeros()
{
    // The shared fixture is reset before a fresh folder is set up with one category and one
    // product whose barcode starts with two zeros.
    shop.reset();
    tk::Folder fx;
    fx.exec(QStringLiteral("INSERT INTO categoria VALUES (1, 'Comidas', '', '');"
                           "INSERT INTO producto VALUES (1, 1, 'Arepa', 3000, '', '0012345678905');"));
    const QString xlsx = fx.path(QStringLiteral("barras.xlsx"));
    writeXlsx(*barcodeReport(fx.db()), xlsx);
    // Row 3, column 1 is the first detail line's code, after the title, the subtitle and the
    // headings.
    const rk::XlsxCell code = rk::xlsxSheet(xlsx).rows.value(3).value(1);
    QCOMPARE(code.kind, rk::XlsxCell::Text);
    QCOMPARE(code.text, QStringLiteral("0012345678905"));
    const QString csv = fx.path(QStringLiteral("barras.csv"));
    writeCsv(*barcodeReport(fx.db()), csv);
    // CSV row 0 is the headings, so row 1 is the product: its name in capitals, and the code with
    // its zeros kept.
    QCOMPARE(rk::csvRows(fx.fileBytes(QStringLiteral("barras.csv")), QLatin1Char(';')).value(1),
             (QStringList{"AREPA", "0012345678905"}));
}

void ReportExportTest::csvReadsInColumnsWithDecimalCommas()
{
    tk::Folder& fx = shop();
    auto doc = reportByName(fx.db(), QStringLiteral("sales"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-10"));
    const QString csv = fx.path(QStringLiteral("ventas.csv"));
    writeCsv(*doc, csv);
    const QByteArray bytes = fx.fileBytes(QStringLiteral("ventas.csv"));
    // The file must start with the UTF-8 byte order mark and end with CRLF.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    const QList<QStringList> rows = rk::csvRows(bytes, QLatin1Char(';'));
    // One CSV row per line of the pages, every row as wide as the headings.
    QCOMPARE(rows, tableRows(*doc, false));
    for (const QStringList& r : rows)
        QCOMPARE(r.size(), 12);
    QCOMPARE(rows.first().value(5), QStringLiteral("Frm Pago"));
    // From column 7 on, the footer holds the label and the four money totals.
    QCOMPARE(rows.last().mid(7), (QStringList{"Total", "4557", "28483", "600", "32940"}));
    // Texts with the separator, quotes and outer blanks come back whole.
    shop.reset();
    tk::Folder other;
    other.exec(QStringLiteral("INSERT INTO cliente VALUES ('80300', 'Ana; María', 'O\"Neil', '', ' Calle 9 ', '', '', '')"));
    writeCsv(*clientDirectoryReport(other.db()), other.path(QStringLiteral("clientes.csv")));
    QCOMPARE(rk::csvRows(other.fileBytes(QStringLiteral("clientes.csv")), QLatin1Char(';')),
             (QList<QStringList>{{"CEDULA", "NOMBRE", "APELLIDO", "TELEFONO", "DIRECCION"},
                                 {"80300", "Ana; María", "O\"Neil", "", " Calle 9 "}}));
}

void ReportExportTest::csvQuotesAndMarks()
{
    tk::Folder& fx = shop();
    auto doc = clientDirectoryReport(fx.db());
    const QString csv = fx.path(QStringLiteral("clientes.csv"));
    writeCsv(*doc, csv);
    const QByteArray bytes = fx.fileBytes(QStringLiteral("clientes.csv"));
    // The exact bytes: BOM, headings, then the shared shop's two clients in the order written.
    // Neither the comma nor the '#' is quoted, because only ';' separates fields.
    QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF"
                               "CEDULA;NOMBRE;APELLIDO;TELEFONO;DIRECCION\r\n"
                               "80200;Jorge;Arias;3109876543;Carrera 7, 45\r\n"
                               "80100;Marta;Zapata;3001234567;Calle 1 # 2-3\r\n"));
}

void ReportExportTest::failedWriteLeavesNoFile()
{
    tk::Folder& fx = shop();
    auto doc = productListReport(fx.db(), QString());
    const QString missing = fx.path(QStringLiteral("no-existe/lista.pdf"));
    // For each format, a target in a folder that does not exist must throw FileError and leave no
    // file behind.
    for (const QString& ext : {QStringLiteral("pdf"), QStringLiteral("xlsx"), QStringLiteral("html"), QStringLiteral("csv")}) {
        const QString file = fx.path(QStringLiteral("no-existe/lista.") + ext);
        QVERIFY_THROWS_EXCEPTION(FileError, exportDocument(*doc, file));
        QVERIFY(!QFileInfo::exists(file));
    }
    // An extension with no writer, here .doc, is rejected with trv::Error.
    QVERIFY_THROWS_EXCEPTION(trv::Error, exportDocument(*doc, fx.path(QStringLiteral("lista.doc"))));
    // A good write leaves only the file itself (no temporary left behind)
    // and replaces an older one.
    QDir().mkpath(fx.path(QStringLiteral("salida")));
    const QString out = fx.path(QStringLiteral("salida/lista.csv"));
    // Plants an older file with the content "viejo". The export must replace it, leaving the
    // product list in its place and nothing else in the folder.
    QFile old(out);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("viejo");
    old.close();
    exportDocument(*doc, out);
    QCOMPARE(entries(fx.path(QStringLiteral("salida"))), QStringList{"lista.csv"});
    QVERIFY(fx.fileBytes(QStringLiteral("salida/lista.csv")).contains("Hamburguesa"));
}

void ReportExportTest::commandErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("rc");
    QTest::addColumn<QString>("message");
    // Usage mistakes return 2. A failure found while running, such as a missing folder, returns 1.
    // "%1" stands for the fixture folder, filled in by commandErrors.
    QTest::newRow("unknown report") << "ventas" << "" << "" << "x.pdf" << 2
                                    << "Reporte desconocido \"ventas\"; los reportes son: sales, cash, credit, "
                                       "best-sellers, products, recipes, menu, clients, barcodes, order, weekly, z, audit";
    // February 30 has the right shape but is not a real date, so it fails just like the badly
    // formatted dates below.
    QTest::newRow("impossible date") << "sales" << "2026-02-30" << "2026-03-01" << "x.pdf" << 2
                                     << "Fecha no válida \"2026-02-30\": use AAAA-MM-DD";
    QTest::newRow("date with slashes") << "cash" << "2026-03-01" << "2026/03/10" << "x.pdf" << 2
                                       << "Fecha no válida \"2026/03/10\": use AAAA-MM-DD";
    QTest::newRow("short date") << "credit" << "2026-3-1" << "" << "x.pdf" << 2
                                << "Fecha no válida \"2026-3-1\": use AAAA-MM-DD";
    QTest::newRow("dates on a listing") << "menu" << "2026-03-01" << "" << "x.pdf" << 2
                                        << "El reporte \"menu\" no usa fechas: quite --from y --to";
    QTest::newRow("no output") << "products" << "" << "" << "" << 2
                               << "Falta --out ARCHIVO (.pdf, .xlsx, .html o .csv)";
    QTest::newRow("unknown format") << "products" << "" << "" << "x.docx" << 2
                                    << "Formato de archivo desconocido \"%1/x.docx\": use .pdf, .xlsx, .html o .csv";
    QTest::newRow("missing folder") << "products" << "" << "" << "falta/x.pdf" << 1
                                    << "No existe la carpeta \"%1/falta\"";
}

void ReportExportTest::commandErrors()
{
    QFETCH(QString, name);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, out);
    QFETCH(int, rc);
    QFETCH(QString, message);
    tk::Folder& fx = shop();
    // A snapshot of the folder, so the test can check that the failed command created nothing.
    const QStringList before = entries(fx.dir.path());
    QString error;
    // An empty out stays empty, so the "no output" row reaches the command without a path.
    const QString file = out.isEmpty() ? out : fx.path(out);
    // The fields are given in the order report, from, to, out, number.
    QCOMPARE(runReportCommand({name, from, to, file, QString()}, error), rc);
    // Only messages that name a path carry "%1", and the fixture folder is put in its place.
    QCOMPARE(error, message.contains(QLatin1String("%1")) ? message.arg(fx.dir.path()) : message);
    QCOMPARE(entries(fx.dir.path()), before);
}

// The printed grids from the command line: a stored order by its number and
// the inventory of a week, both as PDF only.
void ReportExportTest::gridCommands_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("rc");
    QTest::addColumn<QString>("message");  // or, on success, a text of the first page
    // The "message" column holds the text expected on the first page when rc is 0.
    QTest::newRow("order") << "order" << "" << "2" << "o.pdf" << 0 << "Orden de compra Nº";
    QTest::newRow("weekly") << "weekly" << "2026-03-04" << "" << "w.pdf" << 0 << "Ingredientes";
    QTest::newRow("order without number") << "order" << "" << "" << "o.pdf" << 2
                                          << "Falta --number N: el número de la orden (entero mayor que cero)";
    QTest::newRow("order not stored") << "order" << "" << "99" << "o.pdf" << 1 << "ORDEN NO ENCONTRADA";
    QTest::newRow("order as spreadsheet") << "order" << "" << "2" << "o.xlsx" << 2
                                          << "El reporte \"order\" se escribe solo en PDF: use --out ARCHIVO.pdf";
    QTest::newRow("weekly bad date") << "weekly" << "2026-13-01" << "" << "w.pdf" << 2
                                     << "Fecha no válida \"2026-13-01\": use AAAA-MM-DD";
}

void ReportExportTest::gridCommands()
{
    QFETCH(QString, name);
    QFETCH(QString, from);
    QFETCH(QString, number);
    QFETCH(QString, out);
    QFETCH(int, rc);
    QFETCH(QString, message);
    tk::Folder& fx = shop();
    const QString file = fx.path(out);
    // The folder is shared across rows. The "order" row writes o.pdf, so without this removal the
    // failing rows after it would find that file still there.
    QFile::remove(file);
    QString error;
    // Only from is passed: to stays empty and the order number goes in the fifth field.
    QCOMPARE(runReportCommand({name, from, QString(), file, number}, error), rc);
    if (rc != 0) {
        QCOMPARE(error, message);
        QVERIFY(!QFile::exists(file));
        return;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The first page must contain the expected text, for example "Ingredientes" for the weekly
    // grid.
    QVERIFY(rk::pdfPages(file).value(0).contains(message));
}

void ReportExportTest::commandWritesEachFormat()
{
    tk::Folder& fx = shop();
    // The same sales command is run once per format. Each run must return 0, report no error and
    // write a non-empty file.
    for (const QString& ext : {QStringLiteral("pdf"), QStringLiteral("xlsx"), QStringLiteral("html"), QStringLiteral("csv")}) {
        QString error;
        const QString file = fx.path(QStringLiteral("cli-ventas.") + ext);
        QCOMPARE(runReportCommand({QStringLiteral("sales"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-10"), file, QString()},
                                  error),
                 0);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(QFileInfo(file).size() > 0);
    }
    // The same text as the reference pages of the report.
    QCOMPARE(rk::joinedPages(rk::pdfPages(fx.path(QStringLiteral("cli-ventas.pdf")))),
             rk::readText(rk::referenceDir() + QStringLiteral("sales.txt")));
    // A lone --to is a one-day report.
    QString error;
    const QString day = fx.path(QStringLiteral("cli-dia.csv"));
    // from is empty and to is 2026-03-05.
    QCOMPARE(runReportCommand({QStringLiteral("sales"), QString(), QStringLiteral("2026-03-05"), day, QString()}, error), 0);
    const QString csv = QString::fromUtf8(fx.fileBytes(QStringLiteral("cli-dia.csv")));
    // The "\r\n" in front anchors sale 2 at the start of a line. In CSV its date appears as
    // 2026-03-05.
    QVERIFY(csv.contains(QStringLiteral("\r\n2;Luis Pérez;80100;2026-03-05;")));
    // Proves the earlier days of the shared data were left out.
    QVERIFY(!csv.contains(QStringLiteral("2026-03-01")));
}

void ReportExportTest::commandMissingLogo()
{
    shop.reset();
    tk::Folder fx;
    // Without Reporte.png in the folder, the command returns 1, names the missing file and writes
    // no PDF.
    QFile::remove(fx.path(QStringLiteral("Reporte.png")));
    QString error;
    QCOMPARE(runReportCommand({QStringLiteral("clients"), QString(), QString(), fx.path(QStringLiteral("c.pdf")), QString()}, error), 1);
    QCOMPARE(error, QStringLiteral("No se encuentra el archivo \"Reporte.png\""));
    QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("c.pdf"))));
    // Once the logo is restored from the Qt resource, dropping the table makes the next run fail
    // in the database. The error detail depends on whether the fixture runs on PostgreSQL or
    // SQLite.
    fx.exec(QStringLiteral("DROP TABLE cliente"));
    QVERIFY(QFile::copy(QStringLiteral(":/trivanta/trivanta.png"), fx.path(QStringLiteral("Reporte.png"))));
    QCOMPARE(runReportCommand({QStringLiteral("clients"), QString(), QString(), fx.path(QStringLiteral("c.pdf")), QString()}, error), 1);
    QCOMPARE(error, fx.pg ? QStringLiteral("Error de la base de datos. Detalle de PostgreSQL: relation \"cliente\" does not exist")
                          : QStringLiteral("Error de la base de datos. Detalle de SQLite: no such table: cliente"));
    QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("c.pdf"))));
}

void ReportExportTest::programOnTheCommandLine()
{
    // The program is expected one folder above the test binary. When it is not there, the test is
    // skipped.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../trivanta");
    if (!QFileInfo::exists(program))
        QSKIP("the program is not built");
    shop.reset();
    tk::Folder fx;
    rk::addShop(fx);
    QProcess p;
    // No display of any kind.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(fx.dir.path());

    // Each run may take up to 60 seconds. The help text must list the four options and name the
    // best-sellers report.
    p.start(program, {QStringLiteral("--help")});
    QVERIFY(p.waitForFinished(60000));
    const QString help = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* opt : {"--report <nombre>", "--from <fecha>", "--to <fecha>", "--out <archivo>", "best-sellers"})
        QVERIFY2(help.contains(QLatin1String(opt)), opt);

    // Relative output: named from where the program started.
    p.start(program, {QStringLiteral("--workdir"), fx.dir.path(), QStringLiteral("--report"), QStringLiteral("best-sellers"),
                      QStringLiteral("--out"), QStringLiteral("mas.html")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardError(), QByteArray());
    // The report is found in the fixture folder, which is both the working directory and --workdir
    // here. Product names in the page are in capitals.
    QVERIFY(fx.fileBytes(QStringLiteral("mas.html")).contains("HAMBURGUESA"));

    p.start(program, {QStringLiteral("--workdir"), fx.dir.path(), QStringLiteral("--report"), QStringLiteral("sales"),
                      QStringLiteral("--from"), QStringLiteral("2026-13-01"), QStringLiteral("--out"), QStringLiteral("v.pdf")});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY(p.exitCode() != 0);
    // Month 13 is rejected with the same message as the in-process command, plus a trailing
    // newline on stderr. No v.pdf may be left behind.
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QStringLiteral("Fecha no válida \"2026-13-01\": use AAAA-MM-DD\n"));
    QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("v.pdf"))));
}

QTEST_MAIN(ReportExportTest)
#include "tst_reportexport.moc"
