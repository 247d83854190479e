// Scanning at the counter: a burst of characters at scanner speed ending
// with Enter adds the product whatever control has the focus, and never
// presses that control; keys at a person's pace still reach their control;
// the barcode box gets the focus back after each action of the cashier; the
// line just added is the selected one.
#include "salekit.h"
#include "testkit.h"

#include "pos/screens/pventaproductos.h"
#include "pos/screens/seleccionarcliente.h"
#include "pos/screens/uagregarp.h"
#include "pos/screens/upersonalizar.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace trv;
using tk::grid;

using tk::openSale;
using tk::scan;

namespace {

QString barcodeOf(tk::Fixture& fx, const QString& nom)
{
    return fx.value(QStringLiteral("SELECT barcode FROM producto WHERE nom = '%1'").arg(nom));
}

int selectedRow(QTableWidget* t)
{
    const auto sel = t->selectedItems();
    return sel.isEmpty() ? -1 : sel.first()->row();
}

QWidget* control(Tpuntodeventaproductos* s, const QString& name)
{
    if (name == QLatin1String("tab Inventario"))
        return s->tabButton(Screen::Ingredients);
    if (name == QLatin1String("SG1 viewport"))
        return s->SG1->viewport();
    return s->findChild<QWidget*>(name);
}

} // namespace

class ScanTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aScanNeverPressesTheFocusedControl_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("tab button Inventario") << "tab Inventario";
        QTest::newRow("Ordenar") << "b2";
        QTest::newRow("Quitar") << "BGRAButton3";
        QTest::newRow("Personalizar") << "BGRAButton2";
        QTest::newRow("Seleccionar Cliente") << "BGRAButton1";
        QTest::newRow("payment radio button") << "RB2";
        QTest::newRow("order grid") << "SG1";
        QTest::newRow("order grid's viewport") << "SG1 viewport";
        QTest::newRow("category list") << "LV1";
        QTest::newRow("discount box") << "E1";
        QTest::newRow("amount paid box") << "E3";
    }
    void aScanNeverPressesTheFocusedControl()
    {
        QFETCH(QString, target);
        tk::Fixture fx(true);
        iniWrite(QStringLiteral("inventario"), QStringLiteral("controlinv"), QStringLiteral("N"));
        auto* s = openSale();
        QVERIFY(s->AddProductLine(QStringLiteral("Perro sencillo"), 1));
        s->LV1->setCurrentRow(1);
        QWidget* w = control(s, target);
        QVERIFY(w);
        s->E3->setText(QStringLiteral("5000"));
        const QString discount = s->E1->text();
        w->setFocus();
        const QString code = barcodeOf(fx, QStringLiteral("Gaseosa"));
        scan(w, code);
        scan(w, code);
        QCOMPARE(s->E1->text(), discount);
        QCOMPARE(s->E3->text(), QStringLiteral("5000"));

        QCOMPARE(grid(s->SG1), (QList<QStringList>{{"Perro sencillo", "6500", "1"}, {"Gaseosa", "3000", "2"}}));
        QCOMPARE(selectedRow(s->SG1), 1);
        QCOMPARE(s->editbuscar->text(), code);
        QCOMPARE(s->focusWidget(), static_cast<QWidget*>(s->editbuscar));
        // Nothing was pressed: no question, no other screen, no picker, no sale.
        QVERIFY(fx.dialogs.shown.isEmpty());
        QVERIFY(s->isVisible());
        QVERIFY(!TWorkScreen::existing(Screen::Ingredients) || !TWorkScreen::existing(Screen::Ingredients)->isVisible());
        QVERIFY(!WindowRegistry::find<TFApro>() || !WindowRegistry::find<TFApro>()->isVisible());
        QVERIFY(!WindowRegistry::find<TFPersonalizar>() || !WindowRegistry::find<TFPersonalizar>()->isVisible());
        QVERIFY(s->RB1->isChecked());
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QStringLiteral("0"));
        QCOMPARE(s->LV1->currentRow(), 1);
    }

    void anUnknownScanSaysSoAndAddsNothing()
    {
        tk::Fixture fx(true);
        auto* s = openSale();
        scan(s->b2, QStringLiteral("7700000000000"));
        QCOMPARE(fx.dialogs.texts(), QStringList{"El producto no existe"});
        QCOMPARE(s->SG1->rowCount(), 0);
    }

    // A person's keys reach the control as before: the category list finds
    // "Perros" by its first letters and Enter opens its picker; two quick
    // characters are no scan either.
    void keysAtTypingSpeedReachTheirControl_data()
    {
        QTest::addColumn<int>("pauseMs");
        QTest::newRow("typing") << 150;
        QTest::newRow("two quick letters") << 0;
    }
    void keysAtTypingSpeedReachTheirControl()
    {
        QFETCH(int, pauseMs);
        tk::Fixture fx(true);
        auto* s = openSale();
        s->LV1->setFocus();
        s->LV1->setCurrentRow(0);
        s->LV1->clearSelection();
        QTest::keyClick(s->LV1, 'p', Qt::NoModifier, pauseMs);
        QTest::keyClick(s->LV1, 'e', Qt::NoModifier, pauseMs);
        QTest::keyClick(s->LV1, Qt::Key_Return, Qt::NoModifier, pauseMs);
        auto* p = WindowRegistry::find<TFApro>();
        QVERIFY(p && p->isVisible());
        QCOMPARE(p->BGRALabel1->text(), QStringLiteral("Categoria Perros"));
        QVERIFY(fx.dialogs.shown.isEmpty());

        // On the order grid "+" and "-" act at once.
        p->close();
        s->AddProductLine(QStringLiteral("Gaseosa"), 1);
        QTest::keyClick(s->SG1, Qt::Key_Plus);
        QCOMPARE(grid(s->SG1).first().at(2), QStringLiteral("2"));

        // So do they in the barcode box, on the line just added, and the box
        // keeps the code for the next scan.
        const QString code = barcodeOf(fx, QStringLiteral("Perro sencillo"));
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
        s->editbuscar->setFocus();
        scan(s->editbuscar, code);
        QTest::keyClick(s->editbuscar, Qt::Key_Plus, Qt::NoModifier, pauseMs);
        QTest::keyClick(s->editbuscar, Qt::Key_Plus, Qt::NoModifier, pauseMs);
        QTest::keyClick(s->editbuscar, Qt::Key_Minus, Qt::NoModifier, pauseMs);
        QCOMPARE(grid(s->SG1), (QList<QStringList>{{"Gaseosa", "3000", "2"}, {"Perro sencillo", "6500", "2"}}));
        QCOMPARE(s->editbuscar->text(), code);
        QCOMPARE(s->E2->text(), QStringLiteral("19000"));
    }

    void theBarcodeBoxGetsTheFocusBack()
    {
        tk::Fixture fx(true);
        auto* s = openSale();
        QWidget* box = s->editbuscar;
        QCOMPARE(s->focusWidget(), box);  // after signing in

        s->AddProductLine(QStringLiteral("Gaseosa"), 1);
        for (QPushButton* b : {s->BGRAButton14, s->BGRAButton13}) {
            b->setFocus();
            b->click();
            QCOMPARE(s->focusWidget(), box);
        }
        s->BGRAButton3->setFocus();
        fx.dialogs.answer(true);
        s->BGRAButton3->click();
        QCOMPARE(s->focusWidget(), box);

        // The client picker closing.
        tk::whenModal([](QWidget* m) { qobject_cast<TFormseleccionarcliente*>(m)->B2->click(); });
        s->BGRAButton1->click();
        QCOMPARE(s->focusWidget(), box);

        // The product picker and the custom-product window closing.
        s->LV1->setFocus();
        s->LV1->setCurrentRow(0);
        QTest::keyClick(s->LV1, Qt::Key_Return);
        WindowRegistry::find<TFApro>()->b2->click();
        QCOMPARE(s->focusWidget(), box);
        s->BGRAButton2->click();
        WindowRegistry::find<TFPersonalizar>()->b3->click();
        QCOMPARE(s->focusWidget(), box);

        // Coming back from another screen.
        s->LV1->setFocus();
        TWorkScreen::SwitchTo(Screen::Clients, s, false);
        TWorkScreen::SwitchTo(Screen::Sale, TWorkScreen::existing(Screen::Clients), false);
        QCOMPARE(s->focusWidget(), box);

        // After a sale the discount box has it, as before.
        iniWrite(QStringLiteral("inventario"), QStringLiteral("controlinv"), QStringLiteral("N"));
        iniWrite(QStringLiteral("inventario"), QStringLiteral("mostraring"), QStringLiteral("NO"));
        iniWrite(QStringLiteral("general"), QStringLiteral("cliente"), QStringLiteral("NO"));
        iniWrite(QStringLiteral("general"), QStringLiteral("impresion"), QStringLiteral("NO"));
        s->AddProductLine(QStringLiteral("Gaseosa"), 1);
        QTest::keyClicks(s->E3, QStringLiteral("3000"));
        s->b2->click();
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QStringLiteral("1"));
        QCOMPARE(s->focusWidget(), static_cast<QWidget*>(s->E1));
    }
};

QTEST_MAIN(ScanTest)
#include "tst_scan.moc"
