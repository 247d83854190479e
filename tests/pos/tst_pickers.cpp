// Each picker of the point of sale on its own, without the sale screen: it is
// opened, a choice is made, and the choice comes back by its signal.
#include "testkit.h"

#include "pos/screens/seleccionarcliente.h"
#include "pos/screens/uagregaring.h"
#include "pos/screens/uagregarp.h"
#include "pos/screens/upersonalizar.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

using namespace trv;
using tk::items;
using tk::select;
using tk::type;

// Each test slot builds its own tk::Fixture, so every picker starts from a fresh database and a
// fresh record of shown dialogs, and each ends by checking that the sale screen was never created.
class PickersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clientPickerHandsBackTheCedula()
    {
        tk::Fixture fx(true);
        auto* p = win<TFormseleccionarcliente>();
        // The spy keeps every clientChosen emission; the first argument of the first emission is
        // the cedula that comes back.
        QSignalSpy chosen(p, &TFormseleccionarcliente::clientChosen);
        // The callback runs inside the picker's modal loop, so OpenClientPicker below does not
        // return until the callback has clicked and the window has closed.
        tk::whenModal([&](QWidget*) {
            // The entry holds name, cedula and phone joined by " - "; only the middle field is
            // expected back.
            select(p->LB1, QStringLiteral("Marta Rodríguez - 52987654 - 3205550303"));
            p->B3->click();
        });
        p->OpenClientPicker(1, QStringLiteral("Seleccione un cliente"));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toString(), QStringLiteral("52987654"));
        // A successful choice closes the picker, which ends the modal loop.
        QVERIFY(!p->isVisible());

        // Nothing selected, then "Cerrar": no choice.
        tk::whenModal([&](QWidget*) {
            // B3 with nothing selected shows a message and leaves the picker open, so B2 is needed
            // to close it and end the loop.
            p->LB1->clearSelection();
            p->B3->click();
            p->B2->click();
        });
        p->OpenClientPicker(1, QStringLiteral("Seleccione un cliente"));
        QCOMPARE(chosen.size(), 1);
        // Only one message was shown across both rounds, so the first round, with a selection,
        // showed none.
        QCOMPARE(fx.dialogs.texts(), QStringList{"Seleccione Un Cliente"});
        QVERIFY(!TWorkScreen::existing(Screen::Sale));
    }

    void productPickerHandsBackNameAndQuantity()
    {
        tk::Fixture fx(true);
        auto* p = win<TFApro>();
        QSignalSpy chosen(p, &TFApro::productChosen);
        // This picker is not run modally here, so the calls that follow act on the shown window
        // directly.
        p->OpenProductPicker(0, QStringLiteral("Trivanta V1.1 - Añadir producto"), QStringLiteral("Hamburguesas"));
        select(p->LV1, QStringLiteral("Hamburguesa doble"));
        // E1 holds the quantity; each emission carries the product name and this quantity.
        type(p->E1, QStringLiteral("3"));
        p->b3->click();
        // A double click chooses with the quantity typed; Enter on the list too.
        select(p->LV1, QStringLiteral("Hamburguesa sencilla"));
        // The double click and the Return key both reuse the 3 still typed in E1, which is why all
        // three emissions carry 3.
        emit p->LV1->itemDoubleClicked(p->LV1->currentItem());
        QTest::keyClick(p->LV1, Qt::Key_Return);
        QCOMPARE(chosen.size(), 3);
        QCOMPARE(chosen.at(0), (QVariantList{QStringLiteral("Hamburguesa doble"), 3}));
        QCOMPARE(chosen.at(1), (QVariantList{QStringLiteral("Hamburguesa sencilla"), 3}));
        QCOMPARE(chosen.at(2), (QVariantList{QStringLiteral("Hamburguesa sencilla"), 3}));
        QVERIFY(p->isVisible());  // it stays open for the next product

        // No quantity, or no product: a message and no choice.
        type(p->E1, QStringLiteral("0"));
        // Quantity 0 gives the first message; then, with quantity 1 but no selection, the second;
        // neither emits, so the count stays at 3.
        p->b3->click();
        p->LV1->clearSelection();
        type(p->E1, QStringLiteral("1"));
        p->b3->click();
        QCOMPARE(chosen.size(), 3);
        QCOMPARE(fx.dialogs.texts(), (QStringList{"Digite la cantidad de productos", "Seleccione Un Articulo"}));
        // What the order took is told by the window that owns the order.
        QCOMPARE(items(p->LB1), QStringList());
        p->NoteAdded(QStringLiteral("Hamburguesa doble"));
        QCOMPARE(items(p->LB1), QStringList{"Hamburguesa doble"});
        QVERIFY(!TWorkScreen::existing(Screen::Sale));
    }

    void ingredientPickerHandsBackEachIngredient()
    {
        tk::Fixture fx(true);
        auto* p = win<TFAgregarIng>();
        QSignalSpy chosen(p, &TFAgregarIng::ingredientChosen);
        // Visibility has to be read inside the modal callback, because the window is closed again
        // by the time OpenIngredientPicker returns.
        bool stayedOpen = false;
        tk::whenModal([&](QWidget*) {
            select(p->LB1, QStringLiteral("Queso"));
            // B1 and Return each emit one ingredient and keep the picker open; B1 with nothing
            // selected emits nothing and shows the single message checked below; B4 closes it.
            p->B1->click();
            stayedOpen = p->isVisible();
            select(p->LB1, QStringLiteral("Tomate"));
            QTest::keyClick(p->LB1, Qt::Key_Return);
            p->LB1->clearSelection();
            p->B1->click();
            p->B4->click();
        });
        p->OpenIngredientPicker(1, QStringLiteral("AGREGAR INGREDIENTE"));
        QVERIFY(stayedOpen);
        QCOMPARE(chosen.size(), 2);
        QCOMPARE(chosen.at(0).first().toString(), QStringLiteral("Queso"));
        QCOMPARE(chosen.at(1).first().toString(), QStringLiteral("Tomate"));
        QCOMPARE(fx.dialogs.texts(), QStringList{"Lista De Ingredientes"});
    }

    // The custom line is handed over before the keep question; then how it
    // was settled: a temporary product's id, nothing more for a product kept
    // in the catalogue, or the line withdrawn when storing failed.
    void customProductHandsBackItsLine_data()
    {
        // The settled column names the signal expected after the line: "temporary" means
        // temporaryProductStored with the new row's id, an empty string means no further signal,
        // and any other text is the expected entry itself.
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("failing");
        QTest::addColumn<QString>("settled");
        QTest::newRow("temporary") << false << false << "temporary";
        QTest::newRow("kept in the catalogue") << true << false << "";
        QTest::newRow("storing failed") << false << true << "withdrawn";
    }
    void customProductHandsBackItsLine()
    {
        QFETCH(bool, keep);
        QFETCH(bool, failing);
        QFETCH(QString, settled);
        tk::Fixture fx(true);
        // The trigger aborts every insert into productotemp with its own message, so storing the
        // temporary product fails and that message must reach the error dialog checked at the end.
        if (failing)
            fx.exec("CREATE TRIGGER falla BEFORE INSERT ON productotemp BEGIN SELECT RAISE(ABORT, 'disco lleno'); END;");
        auto* w = win<TFPersonalizar>();
        // The signals, in the order they come.
        QStringList seen;
        // The connections are tied to context, which is declared after seen and destroyed before
        // it, so no lambda can write to seen once it is gone.
        QObject context;
        connect(w, &TFPersonalizar::customLineChosen, &context, [&seen](const QString& name, int price, int quantity) {
            seen << QStringLiteral("line %1 %2 %3").arg(name).arg(price).arg(quantity);
        });
        connect(w, &TFPersonalizar::temporaryProductStored, &context,
                [&seen](qint64 id) { seen << QStringLiteral("temporary %1").arg(id); });
        connect(w, &TFPersonalizar::customLineWithdrawn, &context, [&seen] { seen << QStringLiteral("withdrawn"); });
        w->OpenCustomProduct(1, QStringLiteral("Trivanta V1.1 - Personalizar producto"));
        select(w->LB1, QStringLiteral("Jugo de naranja"));
        w->BGRAButton11->click();
        type(w->E1, QStringLiteral("Jugo doble"));
        type(w->E2, QStringLiteral("7000"));
        type(w->E3, QStringLiteral("2"));
        QStringList whenAsked;
        // The snapshot taken when the "ask" dialog appears proves that customLineChosen was
        // emitted before the keep question.
        fx.dialogs.onShow = [&](const ScriptedDialogs::Shown& shown) {
            if (shown.kind == QLatin1String("ask"))
                whenAsked = seen;
        };
        // The scripted reply decides the keep question; clicking b2 then runs the whole flow
        // before click() returns.
        fx.dialogs.answer(keep);
        w->b2->click();
        // Cleared because the callback captures locals by reference.
        fx.dialogs.onShow = nullptr;

        QCOMPARE(whenAsked, QStringList{"line Jugo doble 7000 2"});
        QStringList expected{"line Jugo doble 7000 2"};
        // The id is read back from productotemp after the click, since only the stored row knows
        // it.
        if (settled == QLatin1String("temporary"))
            expected << QStringLiteral("temporary ")
                            + fx.value("SELECT idproducto FROM productotemp WHERE nom = 'Jugo doble'");
        else if (!settled.isEmpty())
            expected << settled;
        QCOMPARE(seen, expected);
        // The window closes when the line is settled and stays open when storing failed.
        QCOMPARE(w->isVisible(), failing);
        if (failing)
            QVERIFY(fx.dialogs.texts("error").first().contains(QStringLiteral("disco lleno")));
        QVERIFY(!TWorkScreen::existing(Screen::Sale));
    }
};

QTEST_MAIN(PickersTest)
#include "tst_pickers.moc"
