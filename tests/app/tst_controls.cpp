// The helpers every window with input uses, and the names of every window's
// controls: tools outside the program (tests, scripts, screen readers) find
// the controls by these names, so each window keeps a table of them here.
#include "testkit.h"
#include "catalogue/screens/clientes.h"
#include "catalogue/screens/productosproductos.h"
#include "catalogue/screens/seleccionaringrediente.h"
#include "catalogue/screens/ucategorias.h"
#include "catalogue/screens/umodificarp.h"
#include "inventory/screens/inventario.h"
#include "inventory/screens/udetallesbajas.h"
#include "pos/screens/pventaproductos.h"
#include "pos/screens/seleccionarcliente.h"
#include "pos/screens/uagregarp.h"
#include "pos/screens/unotificar.h"
#include "pos/screens/uprogresos.h"
#include "shell/screens/guard.h"
#include "shell/screens/pventas.h"
#include "shell/screens/urecordar.h"
#include "shell/screens/uusuarios.h"
#include "shell/screens/uverusuarios.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

using namespace trv;

namespace {

// These values travel through the test data as ints and come back through make(). A new window
// needs an enumerator here and a case there, or make() returns null and namedControls fails at its
// QVERIFY.
enum Window {
    WinLogin, WinPasswordReset, WinUsers, WinUserList, WinSale, WinClientPicker, WinProductPicker, WinProgress, WinRemainingStock,
    WinProducts, WinRecipeSelection, WinRecipeEditor, WinCategories, WinClients, WinIngredients, WinWriteOffs
};

// Builds the window for one enumerator through win<T>(). An int outside the enumeration falls
// through the switch and gets nullptr.
QWidget* make(int which)
{
    switch (Window(which)) {
    case WinLogin: return win<Tpuntodeventacategoria>();
    case WinPasswordReset: return win<Tfrecordar>();
    case WinUsers: return win<TFUsuarios>();
    case WinUserList: return win<TFVerU>();
    case WinSale: return win<Tpuntodeventaproductos>();
    case WinClientPicker: return win<TFormseleccionarcliente>();
    case WinProductPicker: return win<TFApro>();
    case WinProgress: return win<TFprogreso>();
    case WinRemainingStock: return win<TNotificar>();
    case WinProducts: return win<TFormSelecProductos>();
    case WinRecipeSelection: return win<TFormseleccionaringredientes>();
    case WinRecipeEditor: return win<TFModificarP>();
    case WinCategories: return win<TCategorias>();
    case WinClients: return win<TFormClientes>();
    case WinIngredients: return win<TFinventario>();
    case WinWriteOffs: return win<TFdetallebajas>();
    }
    return nullptr;
}

// "name:Type" for each control; the control must exist under that name and
// be of that type (or derive from it).
QStringList controls(std::initializer_list<const char*> names, const char* type)
{
    // For example, controls({"E1", "E2"}, "QLineEdit") gives "E1:QLineEdit" and "E2:QLineEdit".
    // Names must not contain a colon, since namedControls splits each entry at the first one.
    QStringList out;
    for (const char* n : names)
        out << QString::fromLatin1(n) + QLatin1Char(':') + QString::fromLatin1(type);
    return out;
}

// The tab row, the menu, the timers and the status bar every work screen has.
QStringList frame(std::initializer_list<const char*> tabs)
{
    // Joins the screen's own tab buttons to the timers, menu, action and status bar that every
    // work screen shares, so each table row lists the shared part in one call.
    return controls(tabs, "QPushButton") + controls({"T1", "Timer1", "Timer2"}, "QTimer")
           + controls({"musuario"}, "QMenu") + controls({"MenuItem21"}, "QAction")
           + controls({"StatusBar1"}, "QStatusBar");
}

} // namespace

class ControlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ValidateControls checks the controls in list order, and the first empty one ends the check.
    // Its hint goes out as an info dialog and it takes the focus, so the combo box after it is not
    // reported on this pass.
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
        // The blanks on both sides and the trailing control character are removed, which leaves
        // "ana". b holds only blanks and so counts as empty.
        a->setText("  \t ana \x01");
        b->setText(" \n ");
        QVERIFY(!ValidateControls({a, b, c}));
        QCOMPARE(a->text(), QString("ana"));  // trimmed text written back
        QCOMPARE(b->text(), QString());
        // Only b's hint appears, because a passed and c was never reached.
        QCOMPARE(dlg.texts("info"), QStringList{"Contraseña"});
        QCOMPARE(QApplication::focusWidget(), b);

        b->setText("x");
        // With b filled, the check reaches c. c has no items, so its index is -1, and its hint is
        // reported.
        QVERIFY(!ValidateControls({a, b, c}));
        QCOMPARE(dlg.last(), QString("Seleccione categoría"));
        c->addItems({"Empleado", "Administrador"});
        c->setCurrentIndex(1);
        // Choosing index 1 gives the combo a selection, so all three controls pass and true is
        // returned.
        QVERIFY(ValidateControls({a, b, c}));
    }

    // A disabled control that is empty still fails and still shows its hint, but the focus is not
    // moved onto it.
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

    // A list needs a current row and not just items, a grid needs at least one row, and a date
    // field needs a date. Each failure adds its hint in order, as the dialog log at the end shows.
    void listsGridsAndDates()
    {
        ScopedScriptedDialogs dlg;
        QListWidget list;
        setHint(&list, "Seleccione Un Cliente");
        list.addItems({"uno", "dos"});
        // Two items but no current row still count as empty.
        QVERIFY(!ValidateControls({&list}));
        list.setCurrentRow(1);
        QVERIFY(ValidateControls({&list}));

        QTableWidget grid(0, 3);
        setHint(&grid, "No ha seleccionado productos");
        QVERIFY(!ValidateControls({&grid}));
        // One row is enough, and its cells are not checked.
        grid.setRowCount(1);
        QVERIFY(ValidateControls({&grid}));

        TDateField date;
        setHint(&date, "Fecha De Ingreso");
        // Once cleared, the field reports empty and its stored text is the empty string, not a
        // date.
        date.clearDate();
        QVERIFY(date.isEmpty());
        QCOMPARE(date.storedText(), QString());
        QVERIFY(!ValidateControls({&date}));
        QCOMPARE(dlg.texts("info"), QStringList({"Seleccione Un Cliente", "No ha seleccionado productos", "Fecha De Ingreso"}));

        // Clearing removes the list's items and the grid's rows outright. The date field is reset
        // to today's date rather than left empty.
        ClearControls({&list, &grid, &date});
        QCOMPARE(list.count(), 0);
        QCOMPARE(grid.rowCount(), 0);
        QCOMPARE(date.value(), QDate::currentDate());
    }

    // Each row gives a stored text, what storedText reads back, and the day/month/year text shown.
    // Text that does not parse as a date reads back empty, and a time part after the date is
    // dropped on the way in.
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

    // On an editable combo, clearing both deselects (index -1) and empties the typed text.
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

    // digitsOnly drops refused keystrokes one by one, so "12a3.4" becomes "1234". Inserted text,
    // as a paste arrives, is taken or refused whole: "55x" leaves the field empty while "5500"
    // goes in.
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
        // The filter passes letters and spaces, and the max length of 5 cuts off typing. "Jo#s"
        // gives "Jos", the inserted é makes "José", and of " Luis" only the space fits.
        filterChars(&name, [](QChar c) { return isAsciiLetter(c) || isLatin1Letter(c) || c == ' '; });
        QTest::keyClicks(&name, "Jo#s");
        name.insert(QString::fromUtf8("é"));
        QTest::keyClicks(&name, " Luis");
        QCOMPARE(name.text(), QString("José "));
    }

    // After applyRegionalSettings the decimal separator is a comma. decimalText adds no trailing
    // zeros and writes the shortest text that reads back to the same double, hence the long result
    // for 0.1 + 0.2. fixedText pads to the given number of places, dates come out as
    // day/month/year, and times use two-digit fields.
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

    // toDecimal accepts either a comma or a point as the single decimal separator and ignores
    // blanks around the number. Two separators of any kind, letters, blank text and exponent
    // notation are all refused.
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
        // Refused text must throw a ConversionError whose text quotes the input, and any returned
        // value fails the row.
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

    // guarded catches what the call throws and shows the error's own text in an error dialog, both
    // for a conversion failure from toInt and for a database error. It does not rethrow, so the
    // second call still runs.
    void guardShowsTheErrorsOwnText()
    {
        ScopedScriptedDialogs dlg;
        guarded([] { toInt("12x"); });
        guarded([] { throw DbError("no such table: usuario"); });
        QCOMPARE(dlg.texts("error"), QStringList({"\"12x\" no es un número válido", "no such table: usuario"}));
    }

    // Each row's tag is the window's class name, and namedControls also requires it as the
    // window's objectName. Date fields are listed as trv::TDateField with the namespace because
    // inherits compares full class names.
    void namedControls_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("Tpuntodeventacategoria")
            << int(WinLogin)
            << controls({"E1", "E2", "E3"}, "QLineEdit") + controls({"CheckB"}, "QCheckBox")
                   + controls({"BGRAButton1", "BGRAButton2"}, "QPushButton") + controls({"Label5"}, "TLinkLabel")
                   + controls({"BGRALabelFX5"}, "QLabel");
        QTest::newRow("Tfrecordar") << int(WinPasswordReset)
                                    << controls({"E1", "E2", "E3", "E4"}, "QLineEdit")
                                           + controls({"BGRAButton2", "BGRAButton3"}, "QPushButton");
        QTest::newRow("TFUsuarios") << int(WinUsers)
                                    << controls({"E1", "E2", "E3", "E4"}, "QLineEdit")
                                           + controls({"CB1", "CB2"}, "QComboBox") + controls({"L5"}, "QLabel")
                                           + controls({"B1", "B6"}, "QPushButton");
        QTest::newRow("TFVerU") << int(WinUserList)
                                << controls({"DBGRID"}, "QTableView")
                                       + controls({"B2", "B3", "B4", "B5", "B6"}, "QPushButton");
        QTest::newRow("Tpuntodeventaproductos")
            << int(WinSale)
            << controls({"SG1", "SG2"}, "QTableWidget") + controls({"LB1"}, "QListWidget")
                   + controls({"LV1"}, "QListWidget") + controls({"E1", "E2", "E3", "editbuscar"}, "QLineEdit")
                   + controls({"RB1", "RB2"}, "QRadioButton") + controls({"RadioGroup_formadepago"}, "QGroupBox")
                   + controls({"b2", "BGRAButton1", "BGRAButton2", "BGRAButton3", "BGRAButton10", "BGRAButton11",
                               "BGRAButton12", "BGRAButton13", "BGRAButton14"},
                              "QPushButton")
                   + controls({"BGRAShape1"}, "QFrame") + frame({"BPV", "b6", "BG7", "BG8", "BG9"});
        QTest::newRow("TFormseleccionarcliente")
            << int(WinClientPicker)
            << controls({"LB1"}, "QListWidget") + controls({"E1"}, "QLineEdit")
                   + controls({"B2", "B3", "BGRAButton10", "BGRAButton11"}, "QPushButton");
        QTest::newRow("TFApro") << int(WinProductPicker)
                                << controls({"BGRALabel1"}, "QLabel") + controls({"LV1", "LB1", "LB2"}, "QListWidget")
                                       + controls({"E0", "E1"}, "QLineEdit")
                                       + controls({"b2", "b3", "BGRAButton10", "BGRAButton11"}, "QPushButton");
        QTest::newRow("TFprogreso") << int(WinProgress) << controls({"barpro"}, "QProgressBar");
        QTest::newRow("TNotificar") << int(WinRemainingStock) << controls({"BGRAButton1"}, "QPushButton");
        QTest::newRow("TFormSelecProductos")
            << int(WinProducts)
            << controls({"DBG"}, "QTableView") + controls({"E0", "E1", "E2"}, "QLineEdit")
                   + controls({"BGRAButton10", "BGRAButton11", "B3", "B4", "B5", "B8", "B10", "B9", "B11", "b12", "b2",
                               "BGRAButton2"},
                              "QPushButton")
                   + controls({"BGRALabel1", "IM1"}, "QLabel") + controls({"CB1"}, "QComboBox")
                   + controls({"CHB1"}, "QCheckBox") + frame({"BPV", "b6", "B7", "BG8", "BG9"});
        QTest::newRow("TFormseleccionaringredientes")
            << int(WinRecipeSelection)
            << controls({"E1", "E2"}, "QLineEdit") + controls({"LB1"}, "QListWidget")
                   + controls({"B2", "B3", "BGRAButton10", "BGRAButton11"}, "QPushButton");
        QTest::newRow("TFModificarP") << int(WinRecipeEditor)
                                      << controls({"E1", "E2"}, "QLineEdit") + controls({"LB1"}, "QListWidget")
                                             + controls({"b2", "BGRAButton11", "BGRAButton12", "BGRAButton14"},
                                                        "QPushButton")
                                             + controls({"Label3"}, "QLabel");
        QTest::newRow("TCategorias")
            << int(WinCategories)
            << controls({"DBG"}, "QTableView") + controls({"E0", "E1"}, "QLineEdit")
                   + controls({"BGRAButton10", "BGRAButton11", "B2", "B3", "B5", "B7", "B10", "B8", "B9", "b4", "B1",
                               "BGRAButton2"},
                              "QPushButton")
                   + controls({"BGRALabel1", "Im1"}, "QLabel") + controls({"CB1"}, "QComboBox")
                   + frame({"BPV", "b6", "BG7", "BG8", "BG9"});
        QTest::newRow("TFormClientes")
            << int(WinClients)
            << controls({"DBG"}, "QTableView") + controls({"E0", "E1", "E2", "E3", "E4", "E5", "E6"}, "QLineEdit")
                   + controls({"BGRAButton10", "BGRAButton11", "B2", "B4", "B5", "B7", "B10", "B8", "B9", "B1", "b3"},
                              "QPushButton")
                   + controls({"BGRALabel1"}, "QLabel") + controls({"DE1"}, "trv::TDateField")
                   + frame({"BPV", "b6", "BG7", "BG8", "BG9"});
        QTest::newRow("TFinventario")
            << int(WinIngredients)
            << controls({"DBG"}, "QTableView") + controls({"E0", "E2", "E3", "Ebajas"}, "QLineEdit")
                   + controls({"BGRAButton10", "BGRAButton11", "B3", "B4", "B5", "B7", "B10", "B8", "B9", "B2",
                               "BGRAButton2", "B11", "B12", "B13", "B14"},
                              "QPushButton")
                   + controls({"BGRALabel1"}, "QLabel") + controls({"DE1", "DE2"}, "trv::TDateField")
                   + controls({"CB1"}, "QComboBox") + frame({"BPV", "b6", "BG7", "BG8", "BG9"});
        QTest::newRow("TFdetallebajas") << int(WinWriteOffs)
                                        << controls({"DBGrid1"}, "QTableView") + controls({"DE1"}, "trv::TDateField")
                                               + controls({"BGRAButton10", "BGRAButton11", "B3"}, "QPushButton");
    }

    // Every named control exists under its name, once, with its type.
    void namedControls()
    {
        QFETCH(int, which);
        QFETCH(QStringList, named);
        tk::Fixture fx(true);
        QWidget* w = make(which);
        QVERIFY(w);
        // The data tag must match the object name, so a renamed window or a mislabelled row fails
        // here before any control is looked up.
        QCOMPARE(w->objectName(), QString::fromLatin1(QTest::currentDataTag()));
        QStringList faults;
        for (const QString& entry : named) {
            // section(':', 1) keeps everything after the first colon, so "DE1:trv::TDateField"
            // yields the name "DE1" and the type "trv::TDateField".
            const QString name = entry.section(QLatin1Char(':'), 0, 0);
            const QByteArray type = entry.section(QLatin1Char(':'), 1).toLatin1();
            // findChildren searches all descendants and not only direct children, so a name reused
            // anywhere inside the window counts as a duplicate.
            const QList<QObject*> found = w->findChildren<QObject*>(name);
            // Every fault is collected instead of stopping at the first, so one run reports all
            // the missing, duplicated or mistyped controls of the window.
            if (found.isEmpty())
                faults << name + QStringLiteral(": missing");
            else if (found.size() > 1)
                faults << name + QStringLiteral(": %1 controls of this name").arg(found.size());
            else if (!found.first()->inherits(type.constData()))
                faults << name + QStringLiteral(": %1, not %2")
                                     .arg(QString::fromLatin1(found.first()->metaObject()->className()),
                                          QString::fromLatin1(type));
        }
        // The faults are joined with "; " into a single failure message.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"
