#include "testkit.h"
#include "shell/guard.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

using namespace trv;

class ControlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void validateStopsAtFirstEmptyControlWithItsHint()
    {
        ScopedScriptedDialogs dlg;
        QWidget form;
        auto* a = new QLineEdit(&form);
        auto* b = new QLineEdit(&form);
        auto* c = new QComboBox(&form);
        setHint(a, "Usuario");
        setHint(b, "Contraseña");
        setHint(c, "Seleccione categoría");
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        a->setText("  \t ana \x01");
        b->setText(" \n ");
        QVERIFY(!ValidateControls({a, b, c}));
        QCOMPARE(a->text(), QString("ana"));  // trimmed text written back
        QCOMPARE(b->text(), QString());
        QCOMPARE(dlg.texts("info"), QStringList{"Contraseña"});
        QCOMPARE(QApplication::focusWidget(), b);

        b->setText("x");
        QVERIFY(!ValidateControls({a, b, c}));
        QCOMPARE(dlg.last(), QString("Seleccione categoría"));
        c->addItems({"Empleado", "Administrador"});
        c->setCurrentIndex(1);
        QVERIFY(ValidateControls({a, b, c}));
    }

    void disabledControlKeepsTheFocusWhereItWas()
    {
        ScopedScriptedDialogs dlg;
        QWidget form;
        auto* a = new QLineEdit(&form);
        auto* b = new QLineEdit(&form);
        setHint(b, "Ingrese Nombre De Usuario");
        form.show();
        a->setFocus();
        QApplication::setActiveWindow(&form);
        b->setEnabled(false);
        QVERIFY(!ValidateControls({b}));
        QCOMPARE(dlg.last(), QString("Ingrese Nombre De Usuario"));
        QVERIFY(!b->hasFocus());
    }

    void listsGridsAndDates()
    {
        ScopedScriptedDialogs dlg;
        QListWidget list;
        setHint(&list, "Seleccione Un Cliente");
        list.addItems({"uno", "dos"});
        QVERIFY(!ValidateControls({&list}));
        list.setCurrentRow(1);
        QVERIFY(ValidateControls({&list}));

        QTableWidget grid(0, 3);
        setHint(&grid, "No ha seleccionado productos");
        QVERIFY(!ValidateControls({&grid}));
        grid.setRowCount(1);
        QVERIFY(ValidateControls({&grid}));

        TDateField date;
        setHint(&date, "Fecha De Ingreso");
        date.clearDate();
        QVERIFY(date.isEmpty());
        QCOMPARE(date.storedText(), QString());
        QVERIFY(!ValidateControls({&date}));
        QCOMPARE(dlg.texts("info"), QStringList({"Seleccione Un Cliente", "No ha seleccionado productos", "Fecha De Ingreso"}));

        ClearControls({&list, &grid, &date});
        QCOMPARE(list.count(), 0);
        QCOMPARE(grid.rowCount(), 0);
        QCOMPARE(date.value(), QDate::currentDate());
    }

    void dateFieldStoredForms_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<QString>("shown");
        QTest::newRow("date") << "2026-03-09" << "2026-03-09" << "09/03/2026";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("garbage") << "ayer" << "" << "";
        QTest::newRow("with time") << "2026-03-09 10:00:00" << "2026-03-09" << "09/03/2026";
    }
    void dateFieldStoredForms()
    {
        QFETCH(QString, stored);
        QFETCH(QString, readBack);
        QFETCH(QString, shown);
        TDateField d;
        d.setStoredText(stored);
        QCOMPARE(d.storedText(), readBack);
        QCOMPARE(d.displayText(), shown);
    }

    void clearEmptiesTextAndComboSelection()
    {
        QLineEdit e("texto");
        QComboBox editable;
        editable.setEditable(true);
        editable.addItems({"Empleado", "Administrador"});
        editable.setCurrentIndex(1);
        ClearControls({&e, &editable});
        QCOMPARE(e.text(), QString());
        QCOMPARE(editable.currentIndex(), -1);
        QCOMPARE(editable.currentText(), QString());
    }

    void typingFiltersRefuseKeysAndPastedText()
    {
        QLineEdit digits;
        digitsOnly(&digits);
        QTest::keyClicks(&digits, "12a3.4");
        QCOMPARE(digits.text(), QString("1234"));
        digits.clear();
        digits.insert("55x");  // what a paste does
        QCOMPARE(digits.text(), QString());
        digits.insert("5500");
        QCOMPARE(digits.text(), QString("5500"));

        QLineEdit name;
        name.setMaxLength(5);
        filterChars(&name, [](QChar c) { return isAsciiLetter(c) || isLatin1Letter(c) || c == ' '; });
        QTest::keyClicks(&name, "Jo#s");
        name.insert(QString::fromUtf8("é"));
        QTest::keyClicks(&name, " Luis");
        QCOMPARE(name.text(), QString("José "));
    }

    void regionalTexts()
    {
        applyRegionalSettings();
        QCOMPARE(decimalText(1036.56), QString("1036,56"));
        QCOMPARE(decimalText(6720), QString("6720"));
        QCOMPARE(decimalText(0.1 + 0.2), QString("0,30000000000000004"));
        QCOMPARE(fixedText(2.5, 2), QString("2,50"));
        QCOMPARE(shortDate(QDate(2026, 1, 5)), QString("05/01/2026"));
        QCOMPARE(longTime(QTime(7, 3, 9)), QString("07:03:09"));
    }

    void strictNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "0,5" << true << 0.5;
        QTest::newRow("point") << "2.25" << true << 2.25;
        QTest::newRow("whole") << " 3 " << true << 3.0;
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
        QTest::newRow("comma and point") << "1.000,5" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("empty") << "  " << false << 0.0;
        QTest::newRow("exponent") << "1e3" << false << 0.0;
    }
    void strictNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        if (ok) {
            QCOMPARE(toDecimal(text), value);
        } else {
            try {
                toDecimal(text);
                QFAIL("accepted");
            } catch (const ConversionError& e) {
                QCOMPARE(e.text(), QString("\"%1\" no es un número válido").arg(text));
            }
        }
    }

    void guardShowsTheErrorsOwnText()
    {
        ScopedScriptedDialogs dlg;
        guarded([] { toInt("12x"); });
        guarded([] { throw DbError("no such table: usuario"); });
        QCOMPARE(dlg.texts("error"), QStringList({"\"12x\" no es un número válido", "no such table: usuario"}));
    }
};

QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"
