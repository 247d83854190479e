// Placing an order at the database level: stock check, registration with its
// stock consumption, the order counter and the receipt.
#include "store/config.h"
#include "shopkit.h"
#include "testkit.h"

#include "pos/placeorder.h"
#include "pos/screens/receipt.h"
#include "pos/sale.h"
#include "shell/screens/controls.h"

#include <QPrinter>
#include <QProcess>

using namespace trv;

namespace {

// The settings of these sales: the "COMUN" regime, the inventory state and
// the open period's date.
Config settings(const QString& state = QStringLiteral("N"), const QString& periodDate = QString())
{
    // Builds the settings each registration here takes. The default "N" state with no period date
    // leaves the gastos rows alone. The gastos and rollback tests instead pass "A" together with
    // the date read back from the settings file.
    Config c;
    c.regime = QStringLiteral("COMUN");
    c.inventoryState = state;
    c.periodDate = periodDate;
    return c;
}

// Order `no` of these lines sold to `cedula` ("0": no client chosen, the
// generic client) by user 1 on 2026-12-14 at 10:30:05, paid in cash.
SaleRecord sale(const QString& no, const QList<OrderLine>& lines, const QString& cedula = QStringLiteral("123"),
                int paid = 6000, int discount = 0, const Config& config = settings())
{
    // Turns order lines into the record registerSale stores, going through saleRecord. The seller
    // is fixed as "1" and the timestamp is fixed, so the expected ventas rows can hold the literal
    // date "2026-12-14" and time "10:30:05".
    Order o;
    o.number = no.toLongLong();
    o.lines = lines;
    // Cedula "0" stands for the generic client and turns clientChosen false. With it the record
    // gets ensureGenericClient, as the rollback test checks.
    o.clientChosen = cedula != QLatin1String("0");
    o.clientCedula = cedula;
    Payment p;
    p.discount = discount;
    p.paid = paid;
    return saleRecord(o, p, QStringLiteral("1"), QDateTime(QDate(2026, 12, 14), QTime(10, 30, 5)), config);
}

// A catalogue line, with its fields in this order: name, unit price, quantity, not temporary, temp
// id 0. A quantity that is not a number becomes 0 through toInt.
OrderLine line(const QString& name, const QString& qty, int price = 0)
{
    return {name, price, qty.toInt(), false, 0};
}

// A custom product kept as temporary product `tempId`.
OrderLine tempLine(const QString& name, const QString& qty, qint64 tempId, int price = 0)
{
    // The same fields with the temporary flag set. Registration then takes the ingredients from
    // proingtemp under tempId instead of the catalogue, as the custom-product test shows.
    return {name, price, qty.toInt(), true, tempId};
}

// Extracts a PDF's text with pdftotext. -layout keeps each printed line on one text line, so whole
// receipt lines can be matched. -f and -l with the same number limit the output to that page, and
// "-" sends the text to standard output. If the tool is missing or passes 30 seconds, whatever was
// read is returned, possibly nothing, so the checks fail instead of hanging.
QString pdfText(const QString& pdf, int page = 0)
{
    QProcess p;
    QStringList args = {QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the page count from pdfinfo's "Pages:" line; mid(6) skips the six characters of that
// label. When no such line appears, for example because pdfinfo could not run, -1 is returned and
// any page-count check fails.
int pdfPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (l.startsWith(QLatin1String("Pages:")))
            return l.mid(6).trimmed().toInt();
    }
    return -1;
}

// Rows of the tables a sale touches, to compare before and after.
QList<QStringList> snapshot(tk::Fixture& fx)
{
    // Each query goes before its own rows as a one-cell header. A mismatch then shows which table
    // changed, and rows of different tables cannot be confused. ORDER BY rowid keeps the order the
    // same between the two snapshots.
    QList<QStringList> all;
    for (const char* sql : {"SELECT * FROM ventas ORDER BY rowid", "SELECT * FROM producto_has_ventas ORDER BY rowid",
                            "SELECT * FROM ingredientes ORDER BY rowid", "SELECT * FROM gastos ORDER BY rowid",
                            "SELECT * FROM cliente ORDER BY rowid", "SELECT * FROM consecutivo ORDER BY rowid"}) {
        all << QStringList{QString::fromLatin1(sql)};
        all << fx.rows(QString::fromLatin1(sql));
    }
    return all;
}

} // namespace

class SaleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Reading the next number creates the single consecutivo row but does not move it: two reads
    // both give 1, and only advanceOrderCounter moves it to 2. Taken numbers come from ventas, so
    // a row with cod 2 marks 2 as taken while 3 stays free.
    void counterStartsAtOneAndAdvancesOnlyFromTheShownNumber()
    {
        tk::Fixture fx;
        QCOMPARE(nextOrderNumber(fx.db()), 1);
        QCOMPARE(fx.rows("SELECT idconsecutivo FROM consecutivo").size(), 1);
        QCOMPARE(nextOrderNumber(fx.db()), 1);
        advanceOrderCounter(fx.db());
        QCOMPARE(nextOrderNumber(fx.db()), 2);
        fx.exec("INSERT INTO ventas (cod) VALUES (2)");
        QVERIFY(orderNumberTaken(fx.db(), 2));
        QVERIFY(!orderNumberTaken(fx.db(), 3));
    }

    void stockCheckAddsTheNeedsOfEarlierLines()
    {
        tk::Fixture fx;
        tk::smallShop(fx);
        // Each uses 2 Pan; 3 in stock: the second line needs 4.
        const StockCheck c = checkStock(fx.db(), {line("Perro", "1"), line("Hamburguesa", "1")});
        // The check fails on the second line. The message names the ingredient and the product
        // whose line runs short, and needs reports ingredient code 1 with the running total 4
        // instead of the line's own 2.
        QVERIFY(!c.ok);
        QCOMPARE(c.message, QStringLiteral("No existe suficiente cantidad del ingrediente Pan Para El Producto Hamburguesa"));
        QCOMPARE(c.needs.first().code, 1);
        QCOMPARE(c.needs.first().need, 4.0);

        // Three lines give two needs entries and the check passes. The lowercase "perro" is still
        // accepted as the product.
        const StockCheck one = checkStock(fx.db(), {line("perro", "1"), line("Agua", "40"), line("Nada", "9")});
        QVERIFY(one.ok);
        QCOMPARE(one.needs.size(), 2);
    }

    void registeringStoresEveryRowAndLowersStock()
    {
        tk::Fixture fx;
        tk::smallShop(fx);
        // Pan is raised to 30 so both burger lines fit. Perro takes 2 × 2 and Hamburguesa 3 × 2,
        // 10 in all, leaving the 20.0 checked below.
        fx.exec("UPDATE ingredientes SET cantidad = 30 WHERE codingrediente = 1");
        const QList<RemainingStock> left =
            registerSale(fx.db(), sale("1", {line("Perro", "2", 600), line("Hamburguesa", "3", 600), line("Agua", "1", 2000)}));

        // The ventas row holds cod, seller, client, date, time, discount, total, sub, IVA,
        // payment, paid and change. The total is 5000 = 2 × 600 + 3 × 600 + 2000. IVA 800.0 is 16%
        // of it and sub 4200.0 the rest. Change is 1000 = 6000 paid − 5000.
        QCOMPARE(fx.rows("SELECT * FROM ventas"),
                 (QList<QStringList>{{"1", "1", "123", "2026-12-14", "10:30:05", "0", "5000", "4200.0", "800.0", "Efectivo",
                                      "6000", "1000"}}));
        // One producto_has_ventas row per order line, as product id, order cod and quantity, in
        // the order of the lines.
        QCOMPARE(fx.rows("SELECT * FROM producto_has_ventas ORDER BY rowid"),
                 (QList<QStringList>{{"1", "1", "2"}, {"2", "1", "3"}, {"3", "1", "1"}}));
        QCOMPARE(fx.rows("SELECT cantidad FROM ingredientes ORDER BY codingrediente"),
                 (QList<QStringList>{{"20.0"}, {"8.0"}, {"95.5"}}));
        QCOMPARE(fx.value("SELECT ultima FROM cliente WHERE cedula = '123'"), QStringLiteral("2026-12-14"));
        // The counter now holds 1, the number of this order, so the next number offered is 2.
        QCOMPARE(fx.value("SELECT idconsecutivo FROM consecutivo"), QStringLiteral("1"));
        QCOMPARE(nextOrderNumber(fx.db()), 2);
        // Pan is consumed by two lines and listed once, with what is left after both.
        QCOMPARE(left.size(), 3);
        QCOMPARE(left.at(0).name, QStringLiteral("Pan"));
        QCOMPARE(left.at(0).quantity, 20.0);
        QCOMPARE(left.at(1).name, QStringLiteral("Carne"));
        QCOMPARE(left.at(2).name, QStringLiteral("Salsa"));
    }

    void counterIsLeftAloneWhenItMovedMeanwhile()
    {
        tk::Fixture fx;
        tk::smallShop(fx);
        // With the counter at 7, the number shown would be 8. Registering order 3, which is not
        // that number, leaves the counter at 7 instead of moving it.
        fx.exec("UPDATE consecutivo SET idconsecutivo = 7");
        registerSale(fx.db(), sale("3", {line("Agua", "1")}));
        QCOMPARE(fx.value("SELECT idconsecutivo FROM consecutivo"), QStringLiteral("7"));
    }

    void customProductIsStoredWithLeadingZero()
    {
        tk::Fixture fx;
        tk::smallShop(fx);
        // Temporary product 7 uses 3 of ingredient 2 per unit. Selling 2 takes 6 off ingredient 2,
        // which ends at 4.0.
        fx.exec("INSERT INTO productotemp VALUES (7, 1, 'Perro de la casa', 9000);"
                "INSERT INTO proingtemp VALUES (7, 2, 3);");
        registerSale(fx.db(), sale("1", {tempLine("Perro de la casa", "2", 7)}));
        // The temporary id is stored as text with a leading zero, "07", so it differs from a
        // catalogue product id 7 in the same column.
        QCOMPARE(fx.rows("SELECT producto_idproducto, ventas_cod, cantidad FROM producto_has_ventas"),
                 (QList<QStringList>{{"07", "1", "2"}}));
        QCOMPARE(fx.value("SELECT cantidad FROM ingredientes WHERE codingrediente = 2"), QStringLiteral("4.0"));
    }

    // Row 1 is the gastos row for Pan on the period date, starting with cantfin 3 and gastado 1.
    // Under "A" the sale's 2 Pan move cantfin to the ingredient's new 1.0 and gastado to 1 + 2 =
    // 3.0. Under "N" both stay as they were.
    void gastosFollowOnlyAnOpenInventory_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("cantfin");
        QTest::addColumn<QString>("gastado");
        QTest::newRow("open") << "A" << "1.0" << "3.0";
        QTest::newRow("no control") << "N" << "3.0" << "1.0";
    }
    void gastosFollowOnlyAnOpenInventory()
    {
        QFETCH(QString, state);
        tk::Fixture fx;
        tk::smallShop(fx);
        // The state and date are written to the settings file and read back through readConfig.
        // The period date then matches the gastos row the way the running program reads it.
        iniWrite(QStringLiteral("inventario"), QStringLiteral("controlinv"), state);
        iniWrite(QStringLiteral("inventario"), QStringLiteral("fechainv"), QStringLiteral("2026-12-14"));
        fx.exec("INSERT INTO gastos VALUES (1, 'Pan', 1, '2026-12-14', 3, 3, 1);"
                "INSERT INTO gastos VALUES (2, 'Pan', 1, '2026-12-13', 3, 3, 0);");
        registerSale(fx.db(), sale("1", {line("Perro", "1")}, QStringLiteral("123"), 6000, 0,
                                   settings(state, trv::readConfig().periodDate)));
        // Perro uses 2 Pan, so stock drops from 3 to 1 whichever inventory state applies; only the
        // gastos row depends on the state.
        QCOMPARE(fx.value("SELECT cantidad FROM ingredientes WHERE codingrediente = 1"), QStringLiteral("1.0"));
        QTEST(fx.value("SELECT cantfin FROM gastos WHERE id = 1"), "cantfin");
        QTEST(fx.value("SELECT gastado FROM gastos WHERE id = 1"), "gastado");
        // Row 2 is dated the day before the period and stays unchanged in both data rows.
        QCOMPARE(fx.rows("SELECT cantfin, gastado FROM gastos WHERE id = 2"), (QList<QStringList>{{"3.0", "0.0"}}));
    }

    // Two sales without a client. The generic client row exists once, with its placeholder fields
    // and the sale date as last visit, and both ventas rows point to cedula 0.
    void genericClientIsCreatedOnce()
    {
        tk::Fixture fx;
        tk::smallShop(fx);
        registerSale(fx.db(), sale("1", {line("Agua", "1")}, QStringLiteral("0")));
        registerSale(fx.db(), sale("2", {line("Agua", "1")}, QStringLiteral("0")));
        QCOMPARE(fx.rows("SELECT * FROM cliente WHERE cedula = '0'"),
                 (QList<QStringList>{{"0", "XXXXXXX", "XXXXXXX", "########", "XXXXXXXXXX", "2026-12-14", "", ""}}));
        QCOMPARE(fx.value("SELECT count(*) FROM ventas WHERE cliente_cedula = '0'"), QStringLiteral("2"));
    }

    void aFailureHalfWayLeavesTheDatabaseAsItWas()
    {
        tk::Fixture fx;
        tk::smallShop(fx);
        iniWrite(QStringLiteral("inventario"), QStringLiteral("fechainv"), QStringLiteral("2026-12-14"));
        // The trigger aborts the insert for product 3, the Agua line, which comes second. When it
        // fires, the ventas row, the Perro line with its stock and gastos changes, and the generic
        // client have already been written within the attempt.
        fx.exec("INSERT INTO gastos VALUES (1, 'Carne', 2, '2026-12-14', 10, 10, 0);"
                "CREATE TRIGGER fail_second AFTER INSERT ON producto_has_ventas "
                "WHEN NEW.producto_idproducto = '3' BEGIN SELECT RAISE(ABORT, 'disco lleno'); END;");
        // The snapshot covers every table a registration writes. Comparing it after the DbError
        // shows that everything done before the failure was undone, including the generic client
        // row.
        const QList<QStringList> before = snapshot(fx);
        const SaleRecord s = sale("1", {line("Perro", "1"), line("Agua", "1")}, QStringLiteral("0"), 6000, 0,
                                  settings(QStringLiteral("A"), trv::readConfig().periodDate));
        QVERIFY(s.ensureGenericClient);
        try {
            registerSale(fx.db(), s);
            QFAIL("no error");
        } catch (const DbError& e) {
            // The SQLite message raised by the trigger reaches the caller inside DbError.text().
            QVERIFY(e.text().contains(QStringLiteral("disco lleno")));
        }
        QCOMPARE(snapshot(fx), before);
        // The next attempt works normally once the cause is gone.
        fx.exec("DROP TRIGGER fail_second");
        // The same record is registered again unchanged. No ventas row with cod 1 was left behind,
        // so this time both lines are stored.
        registerSale(fx.db(), s);
        QCOMPARE(fx.value("SELECT count(*) FROM producto_has_ventas"), QStringLiteral("2"));
    }

    // ---------------------------------------------------------------- receipt

    void receiptOfTheExampleSale()
    {
        tk::Fixture fx;
        // Without the header and footer files, no shop lines are printed before the order data.
        // The receipt then begins with three lines of 19 spaces.
        QFile::remove(fx.path("config-cab.qlx"));
        QFile::remove(fx.path("config-pie.qlx"));
        // Prefix "A" and 5 digits turn order 42 into "Tiquete :A00042".
        iniWrite(QStringLiteral("facturacion"), QStringLiteral("Pre"), QStringLiteral("A"));
        iniWrite(QStringLiteral("facturacion"), QStringLiteral("digitos"), QStringLiteral("5"));
        iniWrite(QStringLiteral("facturacion"), QStringLiteral("regimen"), QStringLiteral("COMUN"));
        iniWrite(QStringLiteral("facturacion"), QStringLiteral("tamletra"), QStringLiteral("7"));
        // The counter stands at 41, so 42 is the number it shows and the sale below is registered
        // under it.
        fx.exec("INSERT INTO producto VALUES (4, 5, 'Gaseosa', 3000, '', '');"
                "INSERT INTO producto VALUES (9, 1, 'Hamburguesa sencilla', 3500, '', '');"
                "INSERT INTO usuario VALUES (1, 'Ana Cajera', 'ana', '', 'Empleado');"
                "INSERT INTO consecutivo VALUES (41);");
        // The sale of the example: 2 x 3500 and 1 x 3000, discount 2000, paid 10000.
        registerSale(fx.db(), sale("42", {line("Hamburguesa sencilla", "2", 3500), line("Gaseosa", "1", 3000)},
                                   QStringLiteral("0"), 10000, 2000));

        // The expected receipt lists products by id, so Gaseosa (4) comes before Hamburguesa (9),
        // and cuts names to 15 characters. The total is 8000 = 2 × 3500 + 3000 − 2000 and the
        // change 2000 = 10000 − 8000. Under COMUN the tax row gives base 6720 and IVA 1280, 16% of
        // 8000. The generic client prints its placeholder fields.
        const QStringList lines = receiptLines(fx.db(), readConfig(), QStringLiteral("42"));
        const QString sep = QStringLiteral("---------------------------");
        const QStringList expected = {
            sep, "Tiquete :A00042", "Fecha :14/12/2026", "Hora: 10:30:05", sep, "...Datos cliente...", "Cedula: 0",
            "Nombre: XXXXXXX XXXXXXX", "Dir:XXXXXXXXXX", sep, "Productos - Cantidad - Valor", sep, "Gaseosa - 1 - 3000",
            "Hamburguesa sen - 2 - 3500", sep, "Descuento 2000", "Total 8000", "Valor Pagado 10000", "Cambio 2000", sep,
            "** Detalles del IVA **", "Tipo - Compra - Base/Imp - IVA", "A=16% -8000 - 6720 - 1280", sep,
            "Vendedor: Ana Cajera", sep, sep, "..::GRACIAS POR SU COMPRA::..", QString(19, QLatin1Char(' ')), sep};
        // The first three lines are 19 spaces each and are compared apart from the rest.
        QCOMPARE(lines.mid(0, 3), QStringList(3, QString(19, QLatin1Char(' '))));
        QCOMPARE(lines.mid(3), expected);

        // Printed to PDF and saved to Venta.txt with CR LF.
        fx.dialogs.pdfPath = fx.path("recibo.pdf");
        // PrintReceipt builds the same lines and prints them once to the PDF path the dialogs
        // object supplies. It also writes them to Venta.txt, each line ending in CR LF, the last
        // one included.
        PrintReceipt(QStringLiteral("42"));
        QCOMPARE(fx.dialogs.texts("print").size(), 1);
        QCOMPARE(fx.fileBytes("Venta.txt"), (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        const QString text = pdfText(fx.path("recibo.pdf"));
        QVERIFY2(text.contains(QStringLiteral("Tiquete :A00042")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Hamburguesa sen - 2 - 3500")));
        QVERIFY(text.contains(QStringLiteral("A=16% -8000 - 6720 - 1280")));
        // This receipt fits on a single page.
        QCOMPARE(pdfPages(fx.path("recibo.pdf")), 1);
    }

    void receiptEdgeCases()
    {
        tk::Fixture fx;
        // With an empty prefix the number prints bare. 123456 has more digits than the 5 asked for
        // and is printed whole, not cut.
        iniWrite(QStringLiteral("facturacion"), QStringLiteral("pre"), QString());
        iniWrite(QStringLiteral("facturacion"), QStringLiteral("digitos"), QStringLiteral("5"));
        iniWrite(QStringLiteral("facturacion"), QStringLiteral("regimen"), QStringLiteral("SIMPLIFICADO"));
        fx.exec("INSERT INTO producto VALUES (1, 1, 'Sandwich de pollo', 9000, '', '');"   // 17 characters
                "INSERT INTO producto VALUES (2, 1, 'Jugo de maracuy', 4000, '', '');"     // exactly 15
                "INSERT INTO producto VALUES (3, 1, 'Piñas coladas ñam', 5000, '', '');"
                "INSERT INTO productotemp VALUES (1, 1, 'Perro especial de la casa', 12000);"
                "INSERT INTO consecutivo VALUES (0);");
        // Client 77 has no row; the custom product follows the catalogue lines.
        registerSale(fx.db(), sale("123456",
                                   {tempLine("Perro especial de la casa", "1", 1, 12000), line("Piñas coladas ñam", "1", 5000),
                                    line("Sandwich de pollo", "1", 9000), line("Jugo de maracuy", "2", 4000)},
                                   QStringLiteral("77"), 35000));
        // With no client row the name and address print empty: "Nombre:" is followed by a space
        // for the name and one for the surname. With no usuario row the seller is empty too.
        const QStringList lines = receiptLines(fx.db(), readConfig(), QStringLiteral("123456"));
        QVERIFY(lines.contains(QStringLiteral("Tiquete :123456")));
        QVERIFY(lines.contains(QStringLiteral("Cedula: 77")));
        QVERIFY(lines.contains(QStringLiteral("Nombre:  ")));
        QVERIFY(lines.contains(QStringLiteral("Dir:")));
        QVERIFY(lines.contains(QStringLiteral("Vendedor: ")));
        // Names are cut by character, so "ñ" counts as one: "Piñas coladas ñ" is 15 characters.
        // "Perro especial de la casa" cut to 15 keeps its trailing space before " - 1".
        const int first = lines.indexOf(QStringLiteral("Sandwich de pol - 1 - 9000"));
        QVERIFY(first > 0);
        QCOMPARE(lines.at(first + 1), QStringLiteral("Jugo de maracuy - 2 - 4000"));
        QCOMPARE(lines.at(first + 2), QStringLiteral("Piñas coladas ñ - 1 - 5000"));
        // The custom product was first in the order but comes after the three catalogue lines.
        QCOMPARE(lines.at(first + 3), QStringLiteral("Perro especial  - 1 - 12000"));
        // No tax block under the simplified regime: separator after separator.
        const int cambio = lines.indexOf(QStringLiteral("Cambio 1000"));
        QCOMPARE(lines.at(cambio + 1), lines.at(cambio + 2));
        QVERIFY(!lines.contains(QStringLiteral("** Detalles del IVA **")));
        // Header and footer files of the installation are printed.
        QVERIFY(lines.contains(QStringLiteral("TRIVANTA COMIDAS RAPIDAS")));
        QVERIFY(lines.contains(QStringLiteral("Vuelva pronto")));
    }

    void receiptSettingsErrorsStopBeforeAnything_data()
    {
        // Each row breaks one receipt setting: an empty digit count, a font size that is not a
        // number, or a missing num.qlx.
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<QString>("tamletra");
        QTest::addColumn<bool>("removePadding");
        QTest::newRow("digitos empty") << "" << "7" << false;
        QTest::newRow("tamletra not a number") << "5" << "siete" << false;
        QTest::newRow("padding file missing") << "5" << "7" << true;
    }
    void receiptSettingsErrorsStopBeforeAnything()
    {
        QFETCH(QString, digitos);
        QFETCH(QString, tamletra);
        QFETCH(bool, removePadding);
        tk::Fixture fx;
        iniWrite(QStringLiteral("facturacion"), QStringLiteral("digitos"), digitos);
        iniWrite(QStringLiteral("facturacion"), QStringLiteral("tamletra"), tamletra);
        if (removePadding)
            QFile::remove(fx.path("num.qlx"));
        fx.exec("INSERT INTO producto VALUES (1, 1, 'Agua', 2000, '', '')");
        // The sale itself registers; only building the receipt fails afterwards.
        registerSale(fx.db(), sale("5", {line("Agua", "1")}));
        fx.dialogs.pdfPath = fx.path("r.pdf");
        // trv::Error is thrown before any output: no print dialog, no Venta.txt and no PDF.
        QVERIFY_THROWS_EXCEPTION(trv::Error, PrintReceipt(QStringLiteral("5")));
        QVERIFY(fx.dialogs.texts("print").isEmpty());
        QVERIFY(!QFile::exists(fx.path("Venta.txt")));
        QVERIFY(!QFile::exists(fx.path("r.pdf")));
    }

    void longReceiptContinuesOnNewPages()
    {
        tk::Fixture fx;
        QStringList lines;
        // 400 numbered lines cannot fit one page here, so printLines must start new pages.
        for (int i = 1; i <= 400; ++i)
            lines << QStringLiteral("Linea %1").arg(i);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fx.path("largo.pdf"));
        printLines(printer, lines, 10);
        const int pages = pdfPages(fx.path("largo.pdf"));
        QVERIFY(pages > 1);
        // "Linea 1\n" with its newline keeps "Linea 10" to "Linea 19" from matching, so the first
        // line really is on page 1.
        QVERIFY(pdfText(fx.path("largo.pdf"), 1).contains(QStringLiteral("Linea 1\n")));
        QVERIFY(pdfText(fx.path("largo.pdf"), pages).contains(QStringLiteral("Linea 400")));
        // Every line is printed once.
        const QString all = pdfText(fx.path("largo.pdf"));
        // Counting "Linea " over the whole PDF shows no line is lost or repeated at a page break.
        QCOMPARE(all.count(QStringLiteral("Linea ")), 400);
    }
};

QTEST_MAIN(SaleTest)
#include "tst_sale.moc"
