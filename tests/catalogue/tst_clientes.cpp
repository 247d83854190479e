// The clients screen, driven as a user does.
#include "catalogue/screens/clientes.h"
#include "catkit.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

using namespace trv;

namespace {

// Every test starts here: `win` supplies the screen and `OpenScreen` shows it under the given
// title. The title is asserted verbatim in `opening`.
TFormClientes* openClients()
{
    auto* w = win<TFormClientes>();
    w->OpenScreen(0, QStringLiteral("Trivanta v1.1 - Clientes"));
    return w;
}

// Fills E1 to E6 in order from `f`. Extra entries are ignored and missing ones leave the remaining
// fields as they were. For example, {"79555123", "Otro", "Nombre", "1", "Dir"} fills E1 to E5 and
// does not touch E6.
void typeClient(TFormClientes* w, const QStringList& f)
{
    QLineEdit* edits[] = {w->E1, w->E2, w->E3, w->E4, w->E5, w->E6};
    for (int i = 0; i < f.size() && i < 6; ++i) {
        // Typed keys are added to whatever the field already holds, so each field is emptied
        // first. Otherwise text left by an earlier save or load would merge with the new value.
        edits[i]->clear();
        ck::typeText(edits[i], f[i]);
    }
}

// Object names that `employeeKeepsEverything` expects to be shown and enabled. Each name must
// resolve through `findChild`, or the enabled check dereferences null.
const QStringList kAllControls = {"DBG", "E0", "BGRAButton10", "BGRAButton11", "B2", "B4", "B5", "B7", "B10", "B8",
                                  "B9", "BGRALabel1", "E1", "E2", "E3", "E4", "E5", "E6", "DE1", "B1", "b3"};

} // namespace

class ClientsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opening()
    {
        tk::Fixture fx(true);
        auto* w = openClients();
        // The class name must match, because the tests reach the screen's widgets through this
        // exact type.
        QCOMPARE(w->metaObject()->className(), "TFormClientes");
        QCOMPARE(w->windowTitle(), QStringLiteral("Trivanta v1.1 - Clientes"));
        QVERIFY(!tk::child<QPushButton>(w, "BG8")->isEnabled());
        // The list's field order matches the column order of `SELECT *` on cliente, which
        // `addClient` relies on when it compares whole rows.
        QCOMPARE(w->list().FieldNames(), (QStringList{"CC", "Nombre", "Apellido", "Telefono", "Direccion",
                                                      "Ultima_Compra", "Fecha_Nacimiento", "Correo"}));
        // The seeded fixture leaves four listed clients. Later tests count from this baseline.
        QCOMPARE(w->DBG->model()->rowCount(), 4);
        QVERIFY(w->E1->isEnabled());
        QVERIFY(w->DE1->isEmpty());
        QCOMPARE(w->BGRALabel1->text(), QStringLiteral("Agregar / modificar cliente"));
        // The edit fields sit in a scrollable panel.
        auto* scroll = tk::child<QScrollArea>(w, "ScrollBox1");
        QVERIFY(scroll);
        // E1, DE1 and b3 must stay inside the scroll area's widget; moving any of them out of that
        // panel fails these checks.
        QVERIFY(scroll->widget()->isAncestorOf(w->E1));
        QVERIFY(scroll->widget()->isAncestorOf(w->DE1));
        QVERIFY(scroll->widget()->isAncestorOf(w->b3));
    }

    void searchAsYouType()
    {
        tk::Fixture fx(true);
        fx.exec("INSERT INTO cliente VALUES ('0', 'Cliente', 'General', '', '', '', '', '')");
        fx.exec("INSERT INTO cliente VALUES ('4120', 'Ana', 'Ruiz', '', '', '', '', '')");
        auto* w = openClients();
        QCOMPARE(w->DBG->model()->rowCount(), 5);
        QTest::keyClicks(w->E0, QStringLiteral("1"));
        // `FlushSearch` runs the pending search at once instead of waiting for the typing pause
        // that `searchWaitsForAPauseInTyping` exercises.
        w->FlushSearch();
        // Matching is by substring anywhere in the cedula, in list order. "1" is found inside
        // 1020304050, 79555123, 1098765432 and 4120.
        QCOMPARE(ck::column(w->DBG, 0), (QStringList{"1020304050", "79555123", "1098765432", "4120"}));
        // E1 is disabled while a filter is applied and enabled again once the full list returns.
        QVERIFY(!w->E1->isEnabled());
        QTest::keyClicks(w->E0, QStringLiteral("2"));
        w->FlushSearch();
        // With "12" only 79555123 (…5123) and 4120 (…120) still contain the digits.
        QCOMPARE(ck::column(w->DBG, 0), (QStringList{"79555123", "4120"}));
        QTest::keyClicks(w->E0, QStringLiteral("x"));  // not a digit: dropped
        QCOMPARE(w->E0->text(), QStringLiteral("12"));
        // Deleting back to an empty field restores all five rows immediately, without
        // `FlushSearch`.
        QTest::keyClick(w->E0, Qt::Key_Backspace);
        QTest::keyClick(w->E0, Qt::Key_Backspace);
        QCOMPARE(w->DBG->model()->rowCount(), 5);
        QVERIFY(w->E1->isEnabled());
        // No match: the whole list again, no message.
        QTest::keyClicks(w->E0, QStringLiteral("777"));
        w->FlushSearch();
        QCOMPARE(w->DBG->model()->rowCount(), 5);
        QCOMPARE(fx.dialogs.texts(), QStringList());
        // The generic client is never found.
        w->E0->setText(QStringLiteral("0"));
        w->FlushSearch();
        QVERIFY(!ck::column(w->DBG, 0).contains(QStringLiteral("0")));
        // A click empties the search field.
        QTest::mouseClick(w->E0, Qt::LeftButton);
        QCOMPARE(w->E0->text(), QString());
        QCOMPARE(w->DBG->model()->rowCount(), 5);
    }

    // Typing searches once the keys pause, for the text then in the field;
    // Enter searches at once; emptying the field lists everyone at once and
    // drops the search that was waiting.
    void searchWaitsForAPauseInTyping()
    {
        tk::Fixture fx(true);
        auto* w = openClients();
        QTest::keyClicks(w->E0, QStringLiteral("7"));
        QTest::keyClicks(w->E0, QStringLiteral("9"));
        // Two keys were typed but the list still shows all four rows, because the search waits for
        // a pause.
        QCOMPARE(w->DBG->model()->rowCount(), 4);  // still waiting for the pause
        // `QTRY_COMPARE` keeps processing events until the delayed search fires. "79" then leaves
        // only 79555123.
        QTRY_COMPARE(ck::column(w->DBG, 0), QStringList{"79555123"});
        QVERIFY(!w->E1->isEnabled());

        QTest::keyClicks(w->E0, QStringLiteral("5"));
        // Typing "5" queues a search for "795". Clearing the field must both restore the list and
        // cancel that queued search.
        w->E0->clear();
        QCOMPARE(w->DBG->model()->rowCount(), 4);
        QVERIFY(w->E1->isEnabled());
        // If the queued "795" search survived, this flush would shrink the list, and the next
        // check would fail.
        w->FlushSearch();  // nothing waits any more
        QCOMPARE(w->DBG->model()->rowCount(), 4);

        QTest::keyClicks(w->E0, QStringLiteral("52"));
        // Return bypasses the pause. "52" matches only 52987654.
        QTest::keyClick(w->E0, Qt::Key_Return);
        QCOMPARE(ck::column(w->DBG, 0), QStringList{"52987654"});
        QTest::keyClick(w->E0, Qt::Key_Backspace);
        w->FlushSearch();
        // Every seeded cedula contains a "5", so "5" lists all four in their original order.
        QCOMPARE(ck::column(w->DBG, 0), (QStringList{"1020304050", "79555123", "52987654", "1098765432"}));
    }

    void addClient()
    {
        tk::Fixture fx(true);
        auto* w = openClients();
        typeClient(w, {"80123456", "José", "Núñez", "3001234567", "Calle 1 # 2-3", "jose@correo.co"});
        w->DE1->setStoredText(QStringLiteral("1992-05-17"));
        // Return in the address field saves, just as B1 does.
        QTest::keyClick(w->E5, Qt::Key_Return);
        QCOMPARE(fx.dialogs.texts(), QStringList{"CLIENTE GUARDADO"});
        // The sixth column, `Ultima_Compra`, is stored as an empty string for a new client.
        QCOMPARE(fx.rows("SELECT * FROM cliente WHERE cedula = '80123456'"),
                 (QList<QStringList>{{"80123456", "José", "Núñez", "3001234567", "Calle 1 # 2-3", "", "1992-05-17",
                                      "jose@correo.co"}}));
        QCOMPARE(w->E1->text(), QString());
        QCOMPARE(w->E5->text(), QString());
        // After a save E1 to E5 are emptied, but E6 and the date keep their values for the next
        // entry.
        QCOMPARE(w->E6->text(), QStringLiteral("jose@correo.co"));
        QCOMPARE(w->DE1->storedText(), QStringLiteral("1992-05-17"));
        QCOMPARE(w->DBG->model()->rowCount(), 5);

        // Without a birthday the empty text is stored.
        typeClient(w, {"555", "Ana", "Paz", "1", "Cra 2", ""});
        // `BSinFecha` makes the save store an empty birth date. The empty email and empty last
        // purchase are stored as empty text too.
        w->BSinFecha->click();
        w->B1->click();
        QCOMPARE(fx.rows("SELECT fechaN, email, ultima FROM cliente WHERE cedula = '555'"),
                 (QList<QStringList>{{"", "", ""}}));
    }

    void duplicateCedula()
    {
        tk::Fixture fx(true);
        auto* w = openClients();
        typeClient(w, {"79555123", "Otro", "Nombre", "1", "Dir"});
        w->B1->click();
        // A duplicate cedula is refused with a message. The existing row keeps its name and the
        // count stays at four.
        QCOMPARE(fx.dialogs.texts(), QStringList{"CLIENTE YA EXISTE"});
        QCOMPARE(fx.value("SELECT COUNT(*) FROM cliente"), QStringLiteral("4"));
        QCOMPARE(fx.value("SELECT nom FROM cliente WHERE cedula = '79555123'"), QStringLiteral("Andrés"));
        // The form is reset after the refusal, and the key field is editable again.
        QCOMPARE(w->E1->text(), QString());
        QVERIFY(w->E1->isEnabled());
    }

    void requiredFields_data()
    {
        QTest::addColumn<int>("empty");
        QTest::addColumn<QString>("message");
        // Each row gives the index in `typeClient` of the field left blank and the message
        // expected for it.
        QTest::newRow("cedula") << 0 << "Digite La cedula";
        QTest::newRow("nombre") << 1 << "Digite El Nombre";
        QTest::newRow("apellido") << 2 << "Digite El Apellido";
        QTest::newRow("telefono") << 3 << "Digite El Teléfono";
        QTest::newRow("direccion") << 4 << "Digite la dirección";
    }
    void requiredFields()
    {
        QFETCH(int, empty);
        QFETCH(QString, message);
        tk::Fixture fx(true);
        auto* w = openClients();
        QStringList f{"111", "Ana", "Paz", "300", "Calle"};
        // A single space is used rather than an empty string, so whitespace-only input must also
        // count as missing.
        f[empty] = QStringLiteral(" ");
        typeClient(w, f);
        w->B1->click();
        // Both save (B1) and modify (b3) must refuse with the same message, in that order, and
        // store nothing.
        w->b3->click();
        QCOMPARE(fx.dialogs.texts(), (QStringList{message, message}));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM cliente"), QStringLiteral("4"));
    }

    void typingFilters()
    {
        tk::Fixture fx(true);
        auto* w = openClients();
        // The cedula field keeps digits only: "12a-3" becomes "123".
        QTest::keyClicks(w->E1, QStringLiteral("12a-3"));
        QCOMPARE(w->E1->text(), QStringLiteral("123"));
        // The name field keeps letters, including accented ones, and spaces. It drops digits and
        // punctuation.
        ck::typeText(w->E2, QStringLiteral("María José2!"));
        QCOMPARE(w->E2->text(), QStringLiteral("María José"));
        // The phone field stops at ten digits.
        QTest::keyClicks(w->E4, QStringLiteral("300123456789"));
        QCOMPARE(w->E4->text(), QStringLiteral("3001234567"));
        // The address field accepts digits, '#' and '-' as typed.
        QTest::keyClicks(w->E5, QStringLiteral("Calle 5 # 6-7"));
        QCOMPARE(w->E5->text(), QStringLiteral("Calle 5 # 6-7"));
    }

    void bypassedFiltersRefused()
    {
        tk::Fixture fx(true);
        auto* w = openClients();
        typeClient(w, {"111", "Ana", "Paz", "", "Calle"});
        // `setText` skips the key filter, so the save itself must check the phone and quote the
        // rejected text in its message.
        w->E4->setText(QStringLiteral("300-ABC"));
        w->B1->click();
        QCOMPARE(fx.dialogs.texts(), QStringList{"El teléfono solo puede tener dígitos (máximo 10): \"300-ABC\""});
        QCOMPARE(fx.value("SELECT COUNT(*) FROM cliente"), QStringLiteral("4"));
    }

    void selectAndModify()
    {
        tk::Fixture fx(true);
        auto* w = openClients();
        QVERIFY(ck::pickRow(w->DBG, 0, QStringLiteral("79555123")));
        // B9 loads the selected client into the form and locks E1 so the key cannot change during
        // a modify.
        w->B9->click();
        QCOMPARE(w->E1->text(), QStringLiteral("79555123"));
        QCOMPARE(w->E2->text(), QStringLiteral("Andrés"));
        QCOMPARE(w->E3->text(), QStringLiteral("Pérez"));
        QCOMPARE(w->E4->text(), QStringLiteral("3125550202"));
        QCOMPARE(w->E5->text(), QStringLiteral("Carrera 7 # 80-15"));
        QCOMPARE(w->E6->text(), QStringLiteral("andres.perez@correo.co"));
        QCOMPARE(w->DE1->storedText(), QStringLiteral("1985-03-21"));
        QVERIFY(!w->E1->isEnabled());
        w->E4->clear();
        QTest::keyClicks(w->E4, QStringLiteral("3109998877"));
        w->DE1->setStoredText(QStringLiteral("1985-03-22"));
        w->b3->click();
        QCOMPARE(fx.dialogs.texts(), QStringList{"Datos del cliente modificados"});
        // The seeded last-purchase value is NULL, shown as "<null>", and the modify leaves it
        // untouched. Only phone and birth date change.
        QCOMPARE(fx.rows("SELECT * FROM cliente WHERE cedula = '79555123'"),
                 (QList<QStringList>{{"79555123", "Andrés", "Pérez", "3109998877", "Carrera 7 # 80-15", "<null>",
                                      "1985-03-22", "andres.perez@correo.co"}}));
        QVERIFY(w->E1->isEnabled());
        QCOMPARE(w->E1->text(), QString());

        // The client was deleted meanwhile.
        QVERIFY(ck::pickRow(w->DBG, 0, QStringLiteral("52987654")));
        w->B9->click();
        // The row is removed after it was loaded but before b3 is clicked, so the modify finds no
        // client.
        fx.exec("DELETE FROM cliente WHERE cedula = '52987654'");
        w->DE1->clearDate();
        w->b3->click();
        QCOMPARE(fx.dialogs.last(), QStringLiteral("Esta cedula no existe"));
        // After the refusal the form is reset: the date returns to today, E6 is emptied and E1 is
        // unlocked.
        QCOMPARE(w->DE1->value(), QDate::currentDate());
        QCOMPARE(w->E6->text(), QString());
        QCOMPARE(w->E1->text(), QString());
        QVERIFY(w->E1->isEnabled());
    }

    void deleteAndReset()
    {
        tk::Fixture fx(true);
        fx.exec("INSERT INTO cliente VALUES ('0', 'Cliente', 'General', '', '', '', '', '')");
        auto* w = openClients();
        QVERIFY(ck::pickRow(w->DBG, 0, QStringLiteral("52987654")));
        // Answering no to the confirmation leaves all five table rows, the generic client
        // included.
        fx.dialogs.answer(false);
        w->B10->click();
        QCOMPARE(fx.value("SELECT COUNT(*) FROM cliente"), QStringLiteral("5"));
        // The row is picked again before the second delete so that the selection is known to be on
        // the target.
        QVERIFY(ck::pickRow(w->DBG, 0, QStringLiteral("52987654")));
        fx.dialogs.answer(true);
        w->B10->click();
        QCOMPARE(fx.dialogs.texts("ask"), (QStringList{"Esta seguro que desea eliminar este cliente? ",
                                                       "Esta seguro que desea eliminar este cliente? "}));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM cliente WHERE cedula = '52987654'"), QStringLiteral("0"));
        // Three rows are listed: five in the table minus the deleted one minus the hidden generic
        // client.
        QCOMPARE(w->DBG->model()->rowCount(), 3);

        QTest::keyClicks(w->E0, QStringLiteral("98"));
        w->FlushSearch();
        QVERIFY(!w->E1->isEnabled());
        // `BGRAButton11` clears the search, restores the list and unlocks E1.
        w->BGRAButton11->click();
        QCOMPARE(w->E0->text(), QString());
        QVERIFY(w->E1->isEnabled());
        QCOMPARE(w->DBG->model()->rowCount(), 3);

        fx.dialogs.answer(true);
        w->B8->click();
        QCOMPARE(fx.dialogs.texts("ask").last(), QStringLiteral("Esta seguro que desea borrar todos los clientes "));
        // Delete-all also removes the hidden generic client, leaving the table empty.
        QCOMPARE(fx.value("SELECT COUNT(*) FROM cliente"), QStringLiteral("0"));
        QCOMPARE(w->DBG->model()->rowCount(), 0);
    }

    void employeeKeepsEverything()
    {
        tk::Fixture fx(true);
        // The role value is set before the screen opens, because the control checks below depend
        // on it.
        CurrentUser = {QStringLiteral("ana"), QStringLiteral("Empleado"), QStringLiteral("2")};
        auto* w = openClients();
        QCOMPARE(ck::shownControls(w, kAllControls), kAllControls);
        for (const QString& n : kAllControls)
            QVERIFY2(w->findChild<QWidget*>(n)->isEnabled() || n == QLatin1String("E1"), qPrintable(n));
        QVERIFY(!w->menuAction(QStringLiteral("MenuItem21"))->isVisible());
        typeClient(w, {"321", "Ana", "Paz", "300", "Calle"});
        w->B1->click();
        QCOMPARE(fx.dialogs.texts(), QStringList{"CLIENTE GUARDADO"});
    }
};

QTEST_MAIN(ClientsTest)
#include "tst_clientes.moc"
