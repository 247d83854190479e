/*
 * Checks trv::computeTotals row by row: each row gives order lines as "price x quantity" strings
 * with discount, paid and regime texts, and the result's subtotal, total, iva, sub and change are
 * compared with the row's columns. A second table feeds text that is not a whole number, or a sum
 * too big for an int, and expects a ConversionError whose text names the field.
 */
#include "pos/totals.h"
#include "store/regional.h"
#include "store/errors.h"

#include <QTest>

using trv::TotalsLine;

class TotalsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { trv::applyRegionalSettings(); }

    void figures_data()
    {
        QTest::addColumn<QStringList>("lines");   // "price x quantity"
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("regimen");
        QTest::addColumn<int>("subtotal");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("iva");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<int>("change");

        const QStringList two = {"3500x2", "3000x1"};
        // 3500×2 + 3000×1 = 10000, less 2000 gives 8000; in COMUN iva is 16% of the total, 1280,
        // sub is the rest, 6720, and change is 10000 − 8000 = 2000.
        QTest::newRow("discount applies") << two << "2000" << "10000" << "COMUN" << 10000 << 8000 << "1280" << "6720" << 2000;
        QTest::newRow("discount equal to subtotal ignored") << two << "10000" << "10000" << "COMUN" << 10000 << 10000 << "1600" << "8400" << 0;
        // The largest discount still taken: total 1, iva 0,16, sub 0,84, and paid 1 leaves change
        // 0.
        QTest::newRow("discount 9999") << two << "9999" << "1" << "COMUN" << 10000 << 1 << "0,16" << "0,84" << 0;
        // An empty paid text gives the change passed as computeTotals' last argument, 77 here,
        // instead of a difference.
        QTest::newRow("discount above subtotal ignored") << two << "20000" << "" << "SIMPLIFICADO" << 10000 << 10000 << "0" << "10000" << 77;
        QTest::newRow("empty discount") << two << "" << "10000" << "COMUN" << 10000 << 10000 << "1600" << "8400" << 0;
        QTest::newRow("other regime") << two << "0" << "12000" << "SIMPLIFICADO" << 10000 << 10000 << "0" << "10000" << 2000;
        // Only the exact text COMUN taxes; lower case, SIMPLIFICADO and an empty regime all give
        // iva 0 and sub equal to the total.
        QTest::newRow("lower-case comun is simplified") << two << "0" << "" << "comun" << 10000 << 10000 << "0" << "10000" << 77;
        QTest::newRow("missing regime") << two << "0" << "" << "" << 10000 << 10000 << "0" << "10000" << 77;
        // 1234 × 0,16 = 197,44, so iva and sub carry decimals written with a comma while subtotal,
        // total and change stay whole.
        QTest::newRow("decimal tax") << QStringList{"1234x1"} << "0" << "2000" << "COMUN" << 1234 << 1234 << "197,44" << "1036,56" << 766;
        // Change is not clamped at zero: 5000 − 8000 = −3000.
        QTest::newRow("paid below total") << QStringList{"8000x1"} << "0" << "5000" << "COMUN" << 8000 << 8000 << "1280" << "6720" << -3000;
        // The 8000 line has an empty quantity and adds nothing, so only 1000×3 = 3000 is summed.
        QTest::newRow("empty quantity adds nothing") << QStringList{"8000x", "1000x3"} << "0" << "3000" << "COMUN" << 3000 << 3000 << "480" << "2520" << 0;
        QTest::newRow("no lines") << QStringList{} << "0" << "" << "COMUN" << 0 << 0 << "0" << "0" << 77;
    }
    void figures()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, discount);
        QFETCH(QString, paid);
        QFETCH(QString, regimen);
        QList<TotalsLine> tl;
        for (const QString& l : lines) {
            // Splitting on 'x' turns "8000x" into a price and an empty quantity; every entry needs
            // an 'x' for p.at(1) to exist.
            const QStringList p = l.split(QLatin1Char('x'));
            tl.append({p.at(0), p.at(1)});
        }
        const trv::Totals t = trv::computeTotals(tl, discount, paid, regimen, 77);
        QTEST(t.subtotal, "subtotal");
        QTEST(t.total, "total");
        QTEST(trv::decimalText(t.iva), "iva");
        QTEST(trv::decimalText(t.sub), "sub");
        QTEST(t.change, "change");
    }

    void notNumbers_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("message");
        QTest::newRow("pasted letters in discount")
            << "100" << "12a" << "" << "Descuento: \"12a\" no es un número entero válido";
        QTest::newRow("decimal point in paid")
            << "100" << "0" << "10.5" << "Valor pagado: \"10.5\" no es un número entero válido";
        QTest::newRow("bad stored price") << "abc" << "0" << "" << "Valor U: \"abc\" no es un número entero válido";
        // 2000000000 × the fixed quantity 2 = 4000000000, beyond the int maximum 2147483647, so
        // the overflow message is expected rather than a field error.
        QTest::newRow("sum beyond 32 bits") << "2000000000" << "0" << "" << "El valor de la orden es demasiado grande";
    }
    void notNumbers()
    {
        QFETCH(QString, price);
        QFETCH(QString, discount);
        QFETCH(QString, paid);
        try {
            trv::computeTotals({{price, QStringLiteral("2")}}, discount, paid, QStringLiteral("COMUN"), 0);
            QFAIL("no error");
        } catch (const trv::ConversionError& e) {
            QTEST(e.text(), "message");
        }
    }
};

QTEST_MAIN(TotalsTest)
#include "tst_totals.moc"
