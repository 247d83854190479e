// The order in progress as a value: which lines merge and which stay apart.
#include "domainkit.h"
#include "pos/order.h"
#include "pos/totals.h"

using namespace trv;

namespace {

// What the order grid shows: name, unit price, quantity.
QList<QStringList> shown(const Order& o)
{
    QList<QStringList> out;
    for (const OrderLine& l : o.lines)
        out << QStringList{l.name, QString::number(l.price), QString::number(l.quantity)};
    return out;
}

} // namespace

class OrderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each step adds a line: "c:NAME:PRICE" a custom line of one unit, "p:NAME"
    // one unit of the catalogue product (the demo sells "Perro sencillo" at
    // 6500 and "Gaseosa" at 3000).
    void whichLinesMerge_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<QStringList>>("lines");
        QTest::addColumn<int>("total");
        QTest::newRow("the same product twice is one line")
            << QStringList{"p:Gaseosa", "p:Gaseosa"} << QList<QStringList>{{"Gaseosa", "3000", "2"}} << 6000;
        QTest::newRow("a custom line keeps the catalogue product of its name apart")
            << QStringList{"c:Perro sencillo:9000", "p:Perro sencillo"}
            << QList<QStringList>{{"Perro sencillo", "9000", "1"}, {"Perro sencillo", "6500", "1"}} << 15500;
        QTest::newRow("the catalogue product first, then a custom line of its name")
            << QStringList{"p:Perro sencillo", "c:Perro sencillo:9000", "p:Perro sencillo"}
            << QList<QStringList>{{"Perro sencillo", "6500", "2"}, {"Perro sencillo", "9000", "1"}} << 22000;
        QTest::newRow("two custom lines of one name stay two")
            << QStringList{"c:Perro sencillo:9000", "c:Perro sencillo:9000"}
            << QList<QStringList>{{"Perro sencillo", "9000", "1"}, {"Perro sencillo", "9000", "1"}} << 18000;
    }
    void whichLinesMerge()
    {
        QFETCH(QStringList, steps);
        tk::Folder fx(true);
        Order o;
        for (const QString& step : steps) {
            const QStringList part = step.split(QLatin1Char(':'));
            if (part.at(0) == QLatin1String("c"))
                addCustomLine(o, part.at(1), part.at(2).toInt(), 1);
            else
                QVERIFY(addProductLine(fx.db(), o, part.at(1), 1) >= 0);
        }
        QTEST(shown(o), "lines");
        QTEST(computeTotals(o.lines, std::optional<int>(0), std::optional<int>(), QStringLiteral("COMUN"), 0).total, "total");
    }
};

QTEST_MAIN(OrderTest)
#include "tst_order.moc"
