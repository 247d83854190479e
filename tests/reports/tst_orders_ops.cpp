// The stored orders without windows: the list and its search, the order
// document with its merges, taking an order back in one transaction, deleting.
#include "orderskit.h"

#include "reports/export.h"
#include "reports/orders_ops.h"

#include <QProcess>

#include <algorithm>

using namespace trv;

namespace {

// Texts of every row of the printed grid, so a whole document can be compared with one QCOMPARE.
QList<QStringList> cells(const PrintGrid& g)
{
    QList<QStringList> out;
    for (int r = 0; r < g.rowCount(); ++r)
        out << g.rowTexts(r);
    return out;
}

// Orders 2, 4, ... 2000 without 1002 to 1100; order n has client "C<n/2>"
// and total 100 n, on one day in ten.
void addManyOrders(tk::Folder& fx)
{
    QStringList rows;
    for (int i = 1; i <= 1000; ++i) {
        // Skips i = 501 to 550, that is orders 1002 to 1100, leaving 950 orders.
        if (2 * i >= 1001 && 2 * i <= 1101)
            continue;
        // i / 10 gives whole days, so ten consecutive i share a date: i = 1 to 9 fall on
        // 2020-01-01, i = 10 on 2020-01-02. The total 200 i equals 100 n.
        rows << QStringLiteral("(%1, 'C%2', '%3', '12:00:00', %4)")
                    .arg(2 * i)
                    .arg(i)
                    .arg(QDate(2020, 1, 1).addDays(i / 10).toString(Qt::ISODate))
                    .arg(200 * i);
    }
    // All 950 rows go in with a single INSERT.
    fx.exec(QStringLiteral("INSERT INTO ventas (cod, cliente_cedula, fecha, hora, total) VALUES ") + rows.join(QLatin1Char(',')));
}

// The same 950 numbers that addManyOrders stores, in ascending order, as the expected walk through
// the list.
QList<qint64> everyOrder()
{
    QList<qint64> out;
    for (qint64 n = 2; n <= 2000; n += 2)
        if (n < 1001 || n > 1101)
            out << n;
    return out;
}

QString pdfText(const QString& file, int page = 0)
{
    QProcess p;
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    // Runs the pdftotext tool with layout kept, writing to standard output ("-"). A page above 0
    // limits it to that page with -f/-l. If the program cannot run, the output is empty and the
    // content checks fail.
    p.start(QStringLiteral("pdftotext"), args << file << QStringLiteral("-"));
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The first column of the rows, joined with commas.
QString listed(tk::Folder& fx, const QString& sql)
{
    QStringList out;
    for (const QStringList& r : fx.rows(sql))
        out << r.value(0);
    // Empty when the query returns no rows.
    return out.join(QLatin1Char(','));
}

} // namespace

// Each slot builds its own Folder with its own database, so slots do not share orders or stock.
class OrdersOpsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listReadsEveryOrderInTableOrder()
    {
        tk::Folder fx(true);
        ok::addOrders(fx);
        OrderListModel m;
        m.load(fx.db());
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.columnCount(), 5);
        QStringList headers;
        for (int c = 0; c < 5; ++c)
            headers << m.headerData(c, Qt::Horizontal).toString();
        // The client column's header keeps its trailing space.
        QCOMPARE(headers, (QStringList{"Orden", "Cedula Cliente ", "Fecha", "Hora", "Total"}));
        QStringList first;
        for (int c = 0; c < 5; ++c)
            first << m.data(m.index(0, c)).toString();
        QCOMPARE(first, (QStringList{"5", "1020304050", "2026-03-02", "10:15:00", "32000"}));
        QCOMPARE(m.data(m.index(2, 0)).toString(), QStringLiteral("8"));
        // Clearing empties the model; no database is involved.
        m.clear();
        QCOMPARE(m.rowCount(), 0);
    }

    // The search answers with the order's number; 0 stands for none.
    void searchFindsTheFirstMatch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("order");
        QTest::newRow("order number") << "6" << qint64(6);
        // The number must match whole: "8" finds order 8, while "06" and "55" find nothing
        // although they look like or are part of stored numbers.
        QTest::newRow("number is not a prefix") << "8" << qint64(8);
        QTest::newRow("number written otherwise") << "06" << qint64(0);
        QTest::newRow("cedula prefix") << "7955" << qint64(6);
        QTest::newRow("cedula prefix of the first") << "1020" << qint64(5);
        // "0" is order 8's whole client id and a prefix of no other id, so it finds 8.
        QTest::newRow("whole cedula") << "0" << qint64(8);
        QTest::newRow("exact date") << "2026-03-03" << qint64(6);
        // Two orders share this date; the lower number, 5, is returned.
        QTest::newRow("date shared, first wins") << "2026-03-02" << qint64(5);
        QTest::newRow("date in another form") << "03/03/2026" << qint64(0);
        QTest::newRow("date without zeros") << "2026-3-3" << qint64(0);
        // Empty text still finds the first order, 5. The empty-list test shows it finds nothing
        // when no orders exist.
        QTest::newRow("empty text") << "" << qint64(5);
        QTest::newRow("nothing") << "xyz" << qint64(0);
        QTest::newRow("part of a number") << "55" << qint64(0);
        // A text with quotes is matched as it stands and finds nothing.
        QTest::newRow("quote") << "1020' OR '1'='1" << qint64(0);
    }
    void searchFindsTheFirstMatch()
    {
        QFETCH(QString, text);
        QFETCH(qint64, order);
        tk::Folder fx(true);
        ok::addOrders(fx);
        QCOMPARE(findOrder(fx.db(), text).value_or(0), order);
    }

    // Of the clients whose id starts with the text, the one with the lowest
    // order wins, whichever of them comes first by id; orders without a
    // client id are passed over.
    void searchByCedulaPrefixTakesTheLowestOrderOfAnyClient_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("order");
        // Sorted, the ids run A1, A10, A1A, A2, B1. "A1" prefixes A1 (13), A10 (11, 14) and A1A
        // (15), and the lowest of these orders is 11.
        QTest::newRow("two clients") << "A1" << qint64(11);
        QTest::newRow("one client") << "A10" << qint64(11);
        QTest::newRow("the first by id") << "A1A" << qint64(15);
        QTest::newRow("every A") << "A" << qint64(10);
        // "C" sorts after every id and "A11" falls between A10 and A1A, so neither prefixes any
        // id.
        QTest::newRow("after the last id") << "C" << qint64(0);
        QTest::newRow("between ids") << "A11" << qint64(0);
        QTest::newRow("case counts") << "b" << qint64(0);
        QTest::newRow("B") << "B" << qint64(12);
    }
    void searchByCedulaPrefixTakesTheLowestOrderOfAnyClient()
    {
        QFETCH(QString, text);
        QFETCH(qint64, order);
        tk::Folder fx;
        fx.exec(QStringLiteral("INSERT INTO ventas (cod, cliente_cedula, fecha) VALUES "
                               "(9, NULL, '2026-01-01'), (10, 'A2', '2026-01-01'), (11, 'A10', '2026-01-01'), "
                               "(12, 'B1', '2026-01-02'), (13, 'A1', '2026-01-02'), (14, 'A10', '2026-01-03'), "
                               "(15, 'A1A', '2026-01-03'), (16, 'B1', '2026-01-03')"));
        QCOMPARE(findOrder(fx.db(), text).value_or(0), order);
    }

    // Orders numbered 2, 4, ... 2000 with a gap between 1000 and 1102:
    // the list holds a window of them and reads on at either end, every
    // order once and in order, never more than its most rows.
    void listWindowWalksTheWholeList()
    {
        tk::Folder fx;
        addManyOrders(fx);
        OrderListModel m;
        m.showFirst(fx.db());
        // Row k holds order 2(k + 1), so row kPage − 1 being "256" means a page here ends at order
        // 256, well before the gap.
        QCOMPARE(m.rowCount(), OrderListModel::kPage);
        QVERIFY(m.atStart());
        QVERIFY(!m.atEnd());
        QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral("2"));
        QCOMPARE(m.data(m.index(0, 1)).toString(), QStringLiteral("C1"));
        QCOMPARE(m.data(m.index(0, 4)).toString(), QStringLiteral("200"));
        QCOMPARE(m.at(OrderListModel::kPage - 1).number, QStringLiteral("256"));

        // Forwards to the end.
        QList<qint64> seen;
        for (const OrderListRow& r : m.rows())
            seen << r.cod;
        // The guard stops the loop after 99 reads, so a list that never reports its end cannot
        // hang the test.
        int guard = 0;
        while (!m.atEnd() && ++guard < 100) {
            // Only rows past the last code seen count as new. The window may drop earlier rows to
            // stay within kMostRows.
            const qint64 last = m.rows().last().cod;
            m.readLater();
            QVERIFY(m.rowCount() <= OrderListModel::kMostRows);
            for (const OrderListRow& r : m.rows())
                if (r.cod > last)
                    seen << r.cod;
        }
        QCOMPARE(seen, everyOrder());
        QVERIFY(!m.atStart());
        QCOMPARE(m.rows().last().number, QStringLiteral("2000"));
        // At the end a further read adds no rows.
        QCOMPARE(m.readLater(), 0);

        // Backwards to the start.
        QList<qint64> back;
        for (const OrderListRow& r : m.rows())
            back.prepend(r.cod);
        guard = 0;
        while (!m.atStart() && ++guard < 100) {
            const qint64 first = m.rows().first().cod;
            // readEarlier returns how many rows it put at the front. They occupy rows 0 to added −
            // 1, all below the previous first, and are taken from the bottom up to keep the list
            // descending.
            const int added = m.readEarlier();
            QVERIFY(added > 0);
            QVERIFY(m.rowCount() <= OrderListModel::kMostRows);
            for (int i = added - 1; i >= 0; --i) {
                QVERIFY(m.at(i).cod < first);
                back << m.at(i).cod;
            }
        }
        // Reversed back to ascending to compare with everyOrder.
        std::reverse(back.begin(), back.end());
        QCOMPARE(back, everyOrder());
        QCOMPARE(m.rows().first().number, QStringLiteral("2"));
        QCOMPARE(m.readEarlier(), 0);
    }

    void listWindowAtTheEndAndAroundAnOrder()
    {
        tk::Folder fx;
        addManyOrders(fx);
        OrderListModel m;
        m.showLast(fx.db());
        QCOMPARE(m.rowCount(), OrderListModel::kPage);
        QVERIFY(m.atEnd());
        QVERIFY(!m.atStart());
        QCOMPARE(m.rows().last().number, QStringLiteral("2000"));
        // With a page ending at order 256 from the start (see above), the last page begins at 2000
        // − 2 × (kPage − 1).
        QCOMPARE(m.rows().first().cod, qint64(2000 - 2 * (OrderListModel::kPage - 1)));

        // Around an order after the gap: half a page before it, a page from it.
        m.showAround(fx.db(), 1102);
        // Half a page before 1102 starts right below the gap at 1000, and a full page follows from
        // 1102 itself.
        const int at = m.rowOf(1102);
        QCOMPARE(at, OrderListModel::kPage / 2);
        QCOMPARE(m.at(at - 1).cod, qint64(1000));
        QCOMPARE(m.at(0).cod, qint64(1000 - 2 * (OrderListModel::kPage / 2 - 1)));
        QCOMPARE(m.rowCount(), OrderListModel::kPage / 2 + OrderListModel::kPage);
        QVERIFY(!m.atStart());
        QVERIFY(!m.atEnd());
        // 1050 lies in the gap and is not stored, so it has no row. The order just below the
        // window is not in it either.
        QCOMPARE(m.rowOf(1050), -1);
        QCOMPARE(m.rowOf(m.at(0).cod - 2), -1);

        // Around the first and the last orders.
        m.showAround(fx.db(), 2);
        QCOMPARE(m.rowOf(2), 0);
        QVERIFY(m.atStart());
        m.showAround(fx.db(), 2000);
        QCOMPARE(m.rowOf(2000), m.rowCount() - 1);
        QVERIFY(m.atEnd());
        // Around the last order: half a page before it plus 2000 itself.
        QCOMPARE(m.rowCount(), OrderListModel::kPage / 2 + 1);

        // Neighbours skip the gap and also work from numbers that are not stored (1001, 1101). At
        // the first and last orders they are empty.
        QCOMPARE(orderAfter(fx.db(), 1000).value_or(0), qint64(1102));
        QCOMPARE(orderAfter(fx.db(), 1001).value_or(0), qint64(1102));
        QCOMPARE(orderBefore(fx.db(), 1102).value_or(0), qint64(1000));
        QCOMPARE(orderBefore(fx.db(), 1101).value_or(0), qint64(1000));
        QVERIFY(!orderBefore(fx.db(), 2));
        QVERIFY(!orderAfter(fx.db(), 2000));
        // Order 30 is the one whose client is "C15" (client C<n/2>). "1050" is not stored, and no
        // client id starts with it.
        QCOMPARE(findOrder(fx.db(), QStringLiteral("C15")).value_or(0), qint64(30));
        QCOMPARE(findOrder(fx.db(), QStringLiteral("1000")).value_or(0), qint64(1000));
        QCOMPARE(findOrder(fx.db(), QStringLiteral("1050")).value_or(0), qint64(0));
    }

    void anEmptyListHasBothEnds()
    {
        tk::Folder fx;
        OrderListModel m;
        for (int i = 0; i < 2; ++i) {
            if (i == 0)
                m.showFirst(fx.db());
            else
                m.showLast(fx.db());
            QCOMPARE(m.rowCount(), 0);
            QVERIFY(m.atStart());
            QVERIFY(m.atEnd());
            QCOMPARE(m.readLater(), 0);
            QCOMPARE(m.readEarlier(), 0);
        }
        // With no orders, even the empty text finds nothing.
        QVERIFY(!findOrder(fx.db(), QString()));
        QVERIFY(!findOrder(fx.db(), QStringLiteral("1")));
    }

    void documentHasItsRowsAndMerges()
    {
        tk::Folder fx(true);
        ok::addOrders(fx);
        const auto g = buildOrderDocument(fx.db(), 5);
        QCOMPARE(g->title(), QStringLiteral("REPORTE ORDEN DE COMPRA"));
        QCOMPARE(g->columnCount(), 6);
        // 12 rows for order 5's two products: six heading rows, two product rows, four footer
        // rows.
        QCOMPARE(g->fixedRows(), 0);
        const QList<QStringList> expected = {
            {"", "", "ORDEN DE COMPRA", "", "", ""},
            {"Orden de compra Nº", "5", "Fecha", "2026-03-02", "Hora", "10:15:00"},
            {"CC", "1020304050", "Nombre", "Laura", "Apellido", "Gómez"},
            {"Tel", "3105550101", "Dir", "Calle 45 # 12-30", "Ultima Compra", "2026-03-02"},
            {"", "", "PRODUCTOS", "", "", ""},
            {"NOMBRE", "", "VALOR", "", "CANTIDAD", ""},
            {"Hamburguesa sencilla", "", "8500", "", "2", ""},
            {"Pizza mitad y mitad", "", "15000", "", "1", ""},
            {"Vendedor:", "Ana Cajera", "", "Frm Pago:", "Efectivo", ""},
            {"Sub Total:", "26880", "", "IVA:", "5120", ""},
            {"Pagado", "35000", "", "Cambio:", "3000", ""},
            {"Total:", "32000", "", "Descuento:", "0", ""},
        };
        QCOMPARE(cells(*g), expected);
        // Rows 0, 4, 5 and the product rows merge columns 0-1, 2-3 and 4-5;
        // the others merge nothing.
        for (int r = 0; r < g->rowCount(); ++r) {
            const bool merged = r == 0 || r == 4 || r == 5 || r == 6 || r == 7;
            for (int c : {0, 2, 4}) {
                const GridSpan s = g->spanAt(r, c);
                QCOMPARE(s.cols, merged ? 2 : 1);
                QCOMPARE(s.rows, 1);
            }
            // In a merged row, column 1 belongs to the span that starts at column 0.
            QCOMPARE(g->spanAt(r, 1).col, merged ? 0 : 1);
        }
        // 15 = five merged rows (0, 4, 5, 6, 7) × three column pairs.
        QCOMPARE(g->spans().size(), 15);
        QCOMPARE(g->columnWidth(0), g->columnWidth(5));
    }

    void documentShowsMoneyInWholePesos()
    {
        tk::Folder fx(true);
        ok::addOrders(fx);
        const auto g = buildOrderDocument(fx.db(), 6);
        // Order 6 has one product, so its footer starts at row 7, one row earlier than for order
        // 5.
        QCOMPARE(g->rowTexts(6), (QStringList{"Gaseosa", "", "3000", "", "3", ""}));
        QCOMPARE(g->rowTexts(7), (QStringList{"Vendedor:", "Ana Cajera", "", "Frm Pago:", "Credito", ""}));
        // Money is rounded to whole pesos, not cut: 1036.56 shows as 1037 and 197.44 as 197.
        QCOMPARE(g->rowTexts(8), (QStringList{"Sub Total:", "1037", "", "IVA:", "197", ""}));
        // The stored values keep their decimals.
        QCOMPARE(fx.value("SELECT sub || ' ' || IVA FROM ventas WHERE cod = 6"), QStringLiteral("1036.56 197.44"));
    }

    void documentPrintsItsDateAndDiscount()
    {
        tk::Folder fx(true);
        ok::addOrders(fx);
        // The values follow the table's column order, giving order 9 a discount of 2000, a total
        // of 7020, and a sub total and IVA with long decimals.
        fx.exec(QStringLiteral("INSERT INTO ventas VALUES (9, 1, '0', '2026-03-04', '11:00:00', 2000, 7020, "
                               "6051.724137931035, 968.2758620689647, 'Efectivo', 10000, 2980)"));
        // Copies order 8's product lines to order 9 with quantity 1, so order 9 also has one
        // product line and its total sits at row 10.
        fx.exec(QStringLiteral("INSERT INTO producto_has_ventas SELECT producto_idproducto, 9, 1 FROM producto_has_ventas "
                               "WHERE ventas_cod = 8"));
        const auto g = buildOrderDocument(fx.db(), 9, QStringLiteral("REPORTE ORDEN DE COMPRA"), loadReportLogo());
        // 6051.72… rounds to 6052 and 968.27… to 968.
        QCOMPARE(g->rowTexts(8), (QStringList{"Sub Total:", "6052", "", "IVA:", "968", ""}));
        QCOMPARE(g->rowTexts(10), (QStringList{"Total:", "7020", "", "Descuento:", "2000", ""}));
        const QString file = fx.path(QStringLiteral("orden9.pdf"));
        writePdf(*g, file);
        const QString text = pdfText(file);
        QVERIFY2(text.contains(QStringLiteral("Fecha")) && !text.contains(QStringLiteral("Fechaº")), qPrintable(text));
        for (const char* s : {"2026-03-04", "6052", "968", "Descuento:", "2000", "7020"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);
        // The PDF carries only the rounded figures, with no decimal part in comma form.
        QVERIFY(!text.contains(QStringLiteral("6051,7")));
        QVERIFY(!text.contains(QStringLiteral("968,2")));
    }

    void documentOfAnOrderWhoseClientAndSellerAreGone()
    {
        // The generic client's row is not created when sales need no client.
        tk::Folder fx(true);
        ok::addOrders(fx);
        const auto g = buildOrderDocument(fx.db(), 8);
        QCOMPARE(g->rowTexts(1), (QStringList{"Orden de compra Nº", "8", "Fecha", "2026-03-02", "Hora", "20:00:00"}));
        QCOMPARE(g->rowTexts(2), (QStringList{"CC", "0", "Nombre", "", "Apellido", ""}));
        QCOMPARE(g->rowTexts(6), (QStringList{"Perro especial", "", "9000", "", "1", ""}));
        // The seller is gone, so the seller cell is empty while the payment form remains.
        QCOMPARE(g->rowTexts(7), (QStringList{"Vendedor:", "", "", "Frm Pago:", "Efectivo", ""}));
        QCOMPARE(g->rowTexts(10), (QStringList{"Total:", "9000", "", "Descuento:", "0", ""}));
    }

    void documentPrintsToPdf()
    {
        tk::Folder fx(true);
        ok::addOrders(fx);
        const auto g = buildOrderDocument(fx.db(), 5, QStringLiteral("REPORTE ORDEN DE COMPRA"), loadReportLogo());
        // When TRV_KEEP_PDF is set, the PDF is written to that folder, where it stays after the
        // test; otherwise it goes to the fixture folder.
        const QString file = qEnvironmentVariableIsSet("TRV_KEEP_PDF") ? qEnvironmentVariable("TRV_KEEP_PDF") + QStringLiteral("/orden.pdf") : fx.path(QStringLiteral("orden.pdf"));
        writePdf(*g, file);
        // Order 5's document fits on one page.
        QCOMPARE(g->paginate(300), 1);
        const QString text = pdfText(file);
        for (const char* s : {"ORDEN DE COMPRA", "Orden de compra Nº", "Laura", "Gómez", "PRODUCTOS", "Hamburguesa sencilla",
                              "Pizza mitad y mitad", "15000", "Vendedor:", "Ana Cajera", "Total:", "32000"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);
    }

    void reopenGivesStockBackAndRemovesTheOrder()
    {
        tk::Folder fx(true);
        ok::addOrders(fx);
        int started = -1, done = 0;
        // The first callback receives the number of stored lines (3, the line of the missing
        // product included). The second is called once for each of them.
        const ReopenedOrder o = reopenOrder(fx.db(), QStringLiteral("5"), [&](int n) { started = n; }, [&] { ++done; });
        QCOMPARE(started, 3);
        QCOMPARE(done, 3);
        // The sale number comes back as the old order number 5, and the client is taken as chosen,
        // with the name and surname read for it.
        QCOMPARE(o.order.number, 5);
        QVERIFY(o.order.clientChosen);
        QCOMPARE(o.order.clientCedula, QStringLiteral("1020304050"));
        QCOMPARE(o.clientName, QStringLiteral("Laura"));
        QCOMPARE(o.clientSurname, QStringLiteral("Gómez"));
        QCOMPARE(o.order.lines.size(), 2);  // the line of a product that is gone is left out
        QCOMPARE(o.order.lines.at(0).name, QStringLiteral("Hamburguesa sencilla"));
        QCOMPARE(o.order.lines.at(0).price, 8500);
        QCOMPARE(o.order.lines.at(0).quantity, 2);
        QVERIFY(!o.order.lines.at(0).custom);
        QCOMPARE(o.order.lines.at(1).name, QStringLiteral("Pizza mitad y mitad"));
        QCOMPARE(o.order.lines.at(1).price, 15000);
        QCOMPARE(o.order.lines.at(1).quantity, 1);
        // The custom pizza sells again as its own temporary product.
        QVERIFY(o.order.lines.at(1).custom);
        QCOMPARE(o.order.lines.at(1).tempId, 7);

        // Recipe x line quantity back: 2 hamburgers, then the custom pizza "07"
        // (its own recipe, not that of catalogue product 7).
        QCOMPARE(ok::stock(fx, 1), QStringLiteral("62.0"));
        QCOMPARE(ok::stock(fx, 2), QStringLiteral("47.0"));
        QCOMPARE(ok::stock(fx, 4), QStringLiteral("14.0"));
        QCOMPARE(ok::stock(fx, 5), QStringLiteral("5.0"));
        QCOMPARE(ok::stock(fx, 11), QStringLiteral("4040.0"));
        QCOMPARE(ok::stock(fx, 8), QStringLiteral("18.5"));
        // Items 1 and 3 match the sale screen test: 60→62 and 80→82.
        QCOMPARE(ok::stock(fx, 3), QStringLiteral("82.0"));
        QCOMPARE(ok::stock(fx, 12), QStringLiteral("40.0"));  // catalogue product 7's arepa
        QCOMPARE(ok::stock(fx, 13), QStringLiteral("48.0"));  // order 6 untouched

        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM ventas WHERE cod = 5")), QStringLiteral("0"));
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM producto_has_ventas WHERE ventas_cod = 5")), QStringLiteral("0"));
        // Only order 5 and its lines are removed; orders 6 and 8 keep one line each.
        QCOMPARE(listed(fx, QStringLiteral("SELECT cod FROM ventas ORDER BY cod")), QStringLiteral("6,8"));
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM producto_has_ventas")), QStringLiteral("2"));
    }

    void reopenIsAllOrNothing()
    {
        tk::Folder fx(true);
        ok::addOrders(fx);
        // The last step (deleting the lines) fails: nothing of it may stay.
        fx.exec(fx.pg ? QStringLiteral("CREATE FUNCTION no_delete() RETURNS trigger LANGUAGE plpgsql AS "
                                       "$$ BEGIN RAISE EXCEPTION 'lineas bloqueadas'; END $$;"
                                       "CREATE TRIGGER no_delete BEFORE DELETE ON producto_has_ventas "
                                       "FOR EACH ROW EXECUTE FUNCTION no_delete()")
                      : QStringLiteral("CREATE TRIGGER no_delete BEFORE DELETE ON producto_has_ventas "
                                       "BEGIN SELECT RAISE(ABORT, 'lineas bloqueadas'); END"));
        QVERIFY_THROWS_EXCEPTION(DbError, reopenOrder(fx.db(), QStringLiteral("5")));
        // Stock given back before the failing delete does not stay, and order 5 keeps its row and
        // all three lines: the whole reopen runs as one transaction.
        QCOMPARE(ok::stock(fx, 1), QStringLiteral("60.0"));
        QCOMPARE(ok::stock(fx, 3), QStringLiteral("80.0"));
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM ventas WHERE cod = 5")), QStringLiteral("1"));
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM producto_has_ventas WHERE ventas_cod = 5")), QStringLiteral("3"));
    }

    void reopenOfAnOrderNotStored()
    {
        tk::Folder fx(true);
        ok::addOrders(fx);
        try {
            reopenOrder(fx.db(), QStringLiteral("77"));
            QFAIL("no error");
        } catch (const Error& e) {
            // An order number that is not stored raises the same text the list shows for a failed
            // search, and nothing is deleted.
            QCOMPARE(e.text(), QStringLiteral("ORDEN NO ENCONTRADA"));
        }
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM ventas")), QStringLiteral("3"));
    }

    void deleteOneLeavesStockAndOtherOrders()
    {
        tk::Folder fx(true);
        ok::addOrders(fx);
        deleteOrder(fx.db(), QStringLiteral("5"), QStringLiteral("Pedido repetido"));
        QCOMPARE(listed(fx, QStringLiteral("SELECT cod FROM ventas ORDER BY cod")), QStringLiteral("6,8"));
        QCOMPARE(listed(fx, QStringLiteral("SELECT ventas_cod FROM producto_has_ventas ORDER BY rowid")), QStringLiteral("6,8"));
        // Deleting gives no stock back: items 1 and 3 keep their seeded amounts.
        QCOMPARE(ok::stock(fx, 1), QStringLiteral("60.0"));
        QCOMPARE(ok::stock(fx, 3), QStringLiteral("80.0"));
        // Deleting everything empties both the orders and their lines.
        deleteAllOrders(fx.db(), QStringLiteral("Fin del mes"));
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM ventas")), QStringLiteral("0"));
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM producto_has_ventas")), QStringLiteral("0"));
    }
};

QTEST_MAIN(OrdersOpsTest)
#include "tst_orders_ops.moc"
