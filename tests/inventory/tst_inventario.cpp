// The ingredients screen: the list and its stock colours, search, adding,
// modifying and deleting ingredients, the role rule and closing.
#include "invkit.h"
#include "store/config.h"
#include "inventory/stocklevel.h"
#include "shell/screens/look.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <array>

using trv::StockLevel;
using trv::StockThresholds;

// Registers StockLevel with the meta-type system so that it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(trv::StockLevel)

class InventarioTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows fix the rule. A quantity from minimo to maximo, both ends included, is a warning. A
    // quantity at or under alerta is an alert. Anything else is plain. With 20/6/5, the value 5.5
    // is under 6 and over 5, so it is plain, and 21 is over 20, so it is plain too.
    void stockLevels_data()
    {
        QTest::addColumn<double>("maximo");
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("alerta");
        QTest::addColumn<double>("q");
        QTest::addColumn<StockLevel>("level");
        const auto W = StockLevel::Warning, A = StockLevel::Alert, N = StockLevel::None;
        // Thresholds 20 / 6 / 5.
        QTest::newRow("6 yellow") << 20.0 << 6.0 << 5.0 << 6.0 << W;
        QTest::newRow("20 yellow") << 20.0 << 6.0 << 5.0 << 20.0 << W;
        QTest::newRow("5.5 plain") << 20.0 << 6.0 << 5.0 << 5.5 << N;
        QTest::newRow("5 red") << 20.0 << 6.0 << 5.0 << 5.0 << A;
        QTest::newRow("0 red") << 20.0 << 6.0 << 5.0 << 0.0 << A;
        QTest::newRow("-2 red") << 20.0 << 6.0 << 5.0 << -2.0 << A;
        QTest::newRow("21 plain") << 20.0 << 6.0 << 5.0 << 21.0 << N;
        // The values used without a settings file: 20 / 5 / 4.
        QTest::newRow("default 4 red") << 20.0 << 5.0 << 4.0 << 4.0 << A;
        QTest::newRow("default 4.5 plain") << 20.0 << 5.0 << 4.0 << 4.5 << N;
        QTest::newRow("default 5 yellow") << 20.0 << 5.0 << 4.0 << 5.0 << W;
        QTest::newRow("default 20.01 plain") << 20.0 << 5.0 << 4.0 << 20.01 << N;
        // An alert limit reaching into the warning range: the warning wins.
        QTest::newRow("overlap 7 yellow") << 20.0 << 5.0 << 10.0 << 7.0 << W;
        QTest::newRow("overlap 4 red") << 20.0 << 5.0 << 10.0 << 4.0 << A;
    }
    void stockLevels()
    {
        QFETCH(double, maximo);
        QFETCH(double, minimo);
        QFETCH(double, alerta);
        QFETCH(double, q);
        QFETCH(StockLevel, level);
        QCOMPARE(trv::stockLevel(q, StockThresholds{maximo, minimo, alerta}), level);
    }

    // The thresholds come from advertencia/maximo, advertencia/minimo and alerta/max, with a comma
    // as the decimal mark, so "6,5" is 6.5. Each key that is missing, empty or not a number falls
    // back on its own default of 20, 5 or 4; "mucho" and "1,2,3" both fall back. Keys in other
    // sections are ignored.
    void thresholdsFromSettings_data()
    {
        QTest::addColumn<QByteArray>("ini");  // empty: no settings file
        QTest::addColumn<double>("maximo");
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("alerta");
        QTest::newRow("no file") << QByteArray() << 20.0 << 5.0 << 4.0;
        QTest::newRow("all given") << QByteArray("[advertencia]\nmaximo=30\nminimo=6,5\n[alerta]\nmax=2\n") << 30.0
                                   << 6.5 << 2.0;
        QTest::newRow("garbage and missing keys")
            << QByteArray("[advertencia]\nmaximo=mucho\nminimo=7\n[inventario]\ncontrolinv=C\n") << 20.0 << 7.0 << 4.0;
        QTest::newRow("empty values") << QByteArray("[advertencia]\nmaximo=\nminimo=\n[alerta]\nmax=1,2,3\n") << 20.0
                                      << 5.0 << 4.0;
    }
    void thresholdsFromSettings()
    {
        QFETCH(QByteArray, ini);
        QFETCH(double, maximo);
        QFETCH(double, minimo);
        QFETCH(double, alerta);
        // Each row gets a fresh fixture folder. The settings file is written only when the row
        // gives text, so the "no file" row runs with no Config.ini at all.
        tk::Fixture fx;
        if (!ini.isEmpty())
            tk::putSettings(fx.path("Config.ini"), ini);
        const StockThresholds t = trv::stockThresholds(trv::readConfig());
        QCOMPARE(t.warningMax, maximo);
        QCOMPARE(t.warningMin, minimo);
        QCOMPARE(t.alertMax, alerta);
    }

    // The rows of the grid as drawn: background and text colours follow the
    // stock, with the thresholds of the settings file at the time of drawing.
    void gridColours_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<double>("q");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        // Thresholds of 20 for the warning top, 6 for the warning bottom and 5 for the alert
        // limit, shared by the rows that use part.
        const QByteArray part("[advertencia]\nmaximo=20\nminimo=6\n[alerta]\nmax=5\n");
        const QColor Y = trv::warningColours().background, R = trv::alertColours().background,
                     K = trv::warningColours().text, Wh = trv::alertColours().text, none;
        QTest::newRow("20/6/5: 6") << part << 6.0 << Y << K;
        QTest::newRow("20/6/5: 5.5") << part << 5.5 << none << none;
        QTest::newRow("20/6/5: 5") << part << 5.0 << R << Wh;
        QTest::newRow("20/6/5: -2") << part << -2.0 << R << Wh;
        QTest::newRow("20/6/5: 21") << part << 21.0 << none << none;
        QTest::newRow("no file: 4.5") << QByteArray() << 4.5 << none << none;
        QTest::newRow("no file: 5") << QByteArray() << 5.0 << Y << K;
        QTest::newRow("no file: 4") << QByteArray() << 4.0 << R << Wh;
        // Here maximo falls back to 20 while minimo 6 and max 5 are still read, so 20 is at the
        // top of the warning range and is drawn yellow.
        QTest::newRow("garbage maximo: 20 is yellow") << QByteArray("[advertencia]\nmaximo=x\nminimo=6\n[alerta]\nmax=5\n")
                                                      << 20.0 << Y << K;
    }
    void gridColours()
    {
        QFETCH(QByteArray, ini);
        QFETCH(double, q);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        tk::Fixture fx;
        if (!ini.isEmpty())
            tk::putSettings(fx.path("Config.ini"), ini);
        // The first row is the current one (drawn selected); the second is checked.
        fx.exec("INSERT INTO ingredientes VALUES (NULL, 'Harina', 1000, '2026-01-01', '2030-01-01', 'Gramos')");
        fx.exec(QStringLiteral("INSERT INTO ingredientes VALUES (NULL, 'Tomate', %1, '2026-01-01', '2030-01-01', 'Unidad')")
                    .arg(q));
        TFinventario* w = ik::openScreen();
        QTableView* grid = tk::child<QTableView>(w, "DBG");
        QCOMPARE(grid->model()->rowCount(), 2);
        // Grabbing the viewport paints it, and it is at painting that the thresholds are read.
        const QImage img = grid->viewport()->grab().toImage();
        const QModelIndex idx = grid->model()->index(1, 1);
        QCOMPARE(grid->model()->data(idx, Qt::BackgroundRole).value<QColor>(), background);
        QCOMPARE(grid->model()->data(idx, Qt::ForegroundRole).value<QColor>(), text);
        const QRect cell = grid->visualRect(idx);
        // The pixel is taken just inside the cell's top right corner, away from the text. A row
        // with no stock colour must show the palette's Base colour there.
        const QColor drawn = img.pixelColor(cell.right() - 4, cell.top() + 3);
        QCOMPARE(drawn, background.isValid() ? background : grid->palette().color(QPalette::Base));
    }

    // Changing the thresholds takes effect at the next drawing.
    void coloursFollowSettingsAtNextDrawing()
    {
        tk::Fixture fx;
        fx.exec("INSERT INTO ingredientes VALUES (NULL, 'Harina', 1000, '2026-01-01', '2030-01-01', 'Gramos')");
        fx.exec("INSERT INTO ingredientes VALUES (NULL, 'Tomate', 5, '2026-01-01', '2030-01-01', 'Unidad')");
        TFinventario* w = ik::openScreen();
        QTableView* grid = tk::child<QTableView>(w, "DBG");
        // This first paint uses the defaults 20/5/4, under which 5 is a warning. After the three
        // writes, the thresholds are 20/6/5 and the next paint turns the same row into an alert.
        grid->viewport()->grab();
        const QModelIndex idx = grid->model()->index(1, 0);
        QCOMPARE(grid->model()->data(idx, Qt::BackgroundRole).value<QColor>(), trv::warningColours().background);
        trv::iniWrite("advertencia", "minimo", "6");
        trv::iniWrite("advertencia", "maximo", "20");
        trv::iniWrite("alerta", "max", "5");
        grid->viewport()->grab();
        QCOMPARE(grid->model()->data(idx, Qt::BackgroundRole).value<QColor>(), trv::alertColours().background);
    }

    // The selected row keeps its stock colour inside a frame of the selection
    // colour; the legend under the list names the limits of the settings file.
    void selectedRowAndLegend()
    {
        tk::Fixture fx;
        tk::putSettings(fx.path("Config.ini"), "[advertencia]\nmaximo=20\nminimo=6\n[alerta]\nmax=5\n");
        fx.exec("INSERT INTO ingredientes VALUES (NULL, 'Tomate', 3, '2026-01-01', '2030-01-01', 'Unidad')");
        TFinventario* w = ik::openScreen();
        QTableView* grid = tk::child<QTableView>(w, "DBG");
        // With quantity 3 and an alert limit of 5, the selected row must still show the alert
        // colour mid-cell, while its top edge shows the Highlight colour as a frame.
        grid->selectRow(0);
        QVERIFY(grid->selectionModel()->isRowSelected(0, QModelIndex()));
        const QImage img = grid->viewport()->grab().toImage();
        const QRect cell = grid->visualRect(grid->model()->index(0, 1));
        QCOMPARE(img.pixelColor(cell.right() - 6, cell.top() + cell.height() / 2), trv::alertColours().background);
        QCOMPARE(img.pixelColor(cell.right() - 6, cell.top() + 1), grid->palette().color(QPalette::Highlight));
        // The legends are built from the thresholds read from the file: the warning range from 6
        // to 20 and the alert limit of 5.
        QCOMPARE(tk::child<QLabel>(w, "LeyendaAdvertencia")->text(), QString("Advertencia: de 6 a 20"));
        QCOMPARE(tk::child<QLabel>(w, "LeyendaAlerta")->text(), QString("Alerta: 5 o menos"));
    }

    // Drawing the list never lets an error out of the paint: a settings file
    // that cannot be read draws with the default thresholds.
    void unreadableSettingsDrawWithDefaults()
    {
        tk::Fixture fx;
        tk::putSettings(fx.path("Config.ini"), "[advertencia]\nmaximo=20\nminimo=6\n[alerta]\nmax=5\n");
        // Clearing every permission makes the file unreadable for normal users. A user who can
        // still read it would see the real thresholds, hence the skip.
        QFile::setPermissions(fx.path("Config.ini"), QFileDevice::Permissions());
        if (QFileInfo(fx.path("Config.ini")).isReadable())
            QSKIP("running as a user that reads unreadable files");
        fx.exec("INSERT INTO ingredientes VALUES (NULL, 'Harina', 1000, '2026-01-01', '2030-01-01', 'Gramos')");
        fx.exec("INSERT INTO ingredientes VALUES (NULL, 'Tomate', 5, '2026-01-01', '2030-01-01', 'Unidad')");
        TFinventario* w = ik::openScreen();
        QTableView* grid = tk::child<QTableView>(w, "DBG");
        grid->viewport()->grab();
        const QModelIndex idx = grid->model()->index(1, 0);
        // With the defaults 20/5/4, quantity 5 is a warning, which shows that the default
        // thresholds were used.
        QCOMPARE(grid->model()->data(idx, Qt::BackgroundRole).value<QColor>(), trv::warningColours().background);
        // Gives the owner read and write permission on the settings file again once the check has
        // passed.
        QFile::setPermissions(fx.path("Config.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // The texts of the screen as the user reads them: heading, labels, hints
    // and captions.
    void screenTexts()
    {
        tk::Fixture fx;
        auto* fresh = trv::win<TFinventario>();
        // Before OpenScreen the window carries its built-in v1.0 title. OpenScreen replaces it
        // with the title it is given, as listColumns checks.
        QCOMPARE(fresh->windowTitle(), QStringLiteral("Trivanta v1.0 - Inventario"));
        QVERIFY(fresh->minimumWidth() >= 800 && fresh->minimumHeight() >= 600);
        TFinventario* w = ik::openScreen();
        QCOMPARE(tk::child<QLabel>(w, "BGRALabel1")->text(), QStringLiteral("Agregar / modificar ingrediente"));
        // Each entry holds the widget's object name, the text of the label whose buddy it is, and
        // its tooltip.
        const QList<std::array<const char*, 3>> fields = {
            {"E2", "Nombre ingrediente", "Nombre Del Ingrediente"},
            {"E3", "Cantidad", "Cantidad Del Ingrediente"},
            {"DE1", "Fecha ingreso", "Fecha De Ingreso"},
            {"DE2", "Fecha vencimiento", "Fecha De Vencimiento"},
            {"CB1", "Unidad de medida", "Seleccione Unidad De Medida"},
            {"Ebajas", "No. Bajas", "Número de bajas"},
        };
        for (const auto& f : fields) {
            QWidget* c = tk::child<QWidget>(w, f[0]);
            QVERIFY2(c, f[0]);
            QCOMPARE(c->toolTip(), QString::fromUtf8(f[2]));
            QStringList labels;
            // The labels are gathered by buddy, so the compare below requires exactly one label
            // pointing at each field.
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->buddy() == c)
                    labels << l->text();
            QCOMPARE(labels, QStringList({QString::fromUtf8(f[1])}));
        }
        QCOMPARE(tk::child<QLineEdit>(w, "E2")->maxLength(), 30);
        auto* cb = tk::child<QComboBox>(w, "CB1");
        QVERIFY(!cb->isEditable());
        QStringList units;
        for (int i = 0; i < cb->count(); ++i)
            units << cb->itemText(i);
        QCOMPARE(units, QStringList({"Unidad", "Kilogramos", "Gramos", "Libra", "CC", "Onzas", "Porcion"}));
        // A null text means only the tooltip of that button is checked.
        const QList<std::array<const char*, 3>> buttons = {
            {"B2", "Agregar", "Agregar ingrediente"},       {"BGRAButton2", "Modificar", "modificar ingrediente"},
            {"B11", nullptr, "Abrir inventario"},          {"B12", nullptr, "Cerrar inventario"},
            {"B13", nullptr, "Agregar bajas"},             {"B14", nullptr, "Mostrar bajas"},
        };
        for (const auto& b : buttons) {
            auto* button = tk::child<QPushButton>(w, b[0]);
            QVERIFY2(button, b[0]);
            QCOMPARE(button->toolTip(), QString::fromUtf8(b[2]));
            if (b[1])
                QCOMPARE(button->text(), QString::fromUtf8(b[1]));
        }
        QStringList tabs;
        // The tab buttons are read in this order, and their captions must follow it.
        for (const char* name : {"BPV", "b6", "BG7", "BG8", "BG9"})
            tabs << tk::child<QPushButton>(w, name)->text();
        QCOMPARE(tabs, QStringList({"P. Venta", "Inventario", "Productos", "Clientes", "Categorías"}));
    }

    void listColumns()
    {
        tk::Fixture fx;
        // The dates are set relative to today so that the days-remaining column stays stable:
        // Leche expires today and shows 0, and Queso expired three days ago and shows -3.
        fx.exec(QStringLiteral("INSERT INTO ingredientes VALUES (7, 'Leche', 12.5, '%1', '%2', 'CC')")
                    .arg(ik::today(-10), ik::today()));
        fx.exec(QStringLiteral("INSERT INTO ingredientes VALUES (8, 'Queso', 3, '%1', '%2', 'Porcion')")
                    .arg(ik::today(-10), ik::today(-3)));
        TFinventario* w = ik::openScreen();
        QCOMPARE(w->windowTitle(), QStringLiteral("Trivanta V1.1 - Inventario"));
        // The grid's model chain runs from the proxy to the source to the list query, so that
        // moving the query's cursor is what the grid shows.
        QCOMPARE(w->listSource().DataSet(), &w->list());
        QCOMPARE(w->listModel()->sourceModel(), &w->listSource());
        QVERIFY(!tk::child<QPushButton>(w, "b6")->isEnabled());
        QCOMPARE(w->menuBar()->objectName(), QStringLiteral("MainMenu2"));
        QAbstractItemModel* m = tk::child<QTableView>(w, "DBG")->model();
        QStringList titles;
        for (int c = 0; c < m->columnCount(); ++c)
            titles << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, QStringList({"Código", "Nombre", "Cantidad", "Fecha Ingreso", "Fecha Vencimiento", "Unidad",
                                      "Dias Restantes"}));
        auto cell = [m](int r, int c) { return m->data(m->index(r, c)).toString(); };
        QCOMPARE(cell(0, 0), QStringLiteral("7"));
        // Quantities are shown with a comma as the decimal mark and two places, so 12.5 becomes
        // "12,50" and 3 becomes "3,00".
        QCOMPARE(cell(0, 2), QStringLiteral("12,50"));
        QCOMPARE(cell(1, 2), QStringLiteral("3,00"));
        QCOMPARE(cell(0, 3), QDate::currentDate().addDays(-10).toString("dd/MM/yyyy"));
        QCOMPARE(cell(0, 5), QStringLiteral("CC"));
        QCOMPARE(cell(0, 6), QStringLiteral("0"));
        QCOMPARE(cell(1, 6), QStringLiteral("-3"));
        // Moving in the list.
        ik::click(w, "B7");
        QCOMPARE(w->list().RecNo(), 1);
        QCOMPARE(tk::child<QTableView>(w, "DBG")->currentIndex().row(), 1);
        ik::click(w, "B3");
        QCOMPARE(w->list().RecNo(), 0);
        ik::click(w, "B5");
        QCOMPARE(w->list().RecNo(), 1);
        ik::click(w, "B4");
        QCOMPARE(w->list().RecNo(), 0);
    }

    void searchByNameAndCode()
    {
        // The seeded data holds 14 ingredients. The tests below rely on some of them: Lechuga with
        // code 5, Arepa with code 12, Queso with code 3 and Tomate with code 4.
        tk::Fixture fx(true);
        TFinventario* w = ik::openScreen();
        auto* e0 = tk::child<QLineEdit>(w, "E0");
        auto* e2 = tk::child<QLineEdit>(w, "E2");
        auto* e3 = tk::child<QLineEdit>(w, "E3");

        // Several rows: listed, nothing filled.
        QTest::keyClicks(e0, "tom");
        ik::click(w, "BGRAButton10");
        QCOMPARE(ik::listedNames(), QStringList({"Tomate", "Salsa de tomate"}));
        QVERIFY(w->editingCode().isEmpty());
        QVERIFY(e2->text().isEmpty());

        // One row by name: it becomes the ingredient being edited.
        e0->clear();
        // A single hit becomes the ingredient being edited, and all of its fields are loaded,
        // dates included.
        QTest::keyClicks(e0, "lechu");
        ik::click(w, "BGRAButton10");
        QCOMPARE(ik::listedNames(), QStringList({"Lechuga"}));
        QCOMPARE(w->editingCode(), QStringLiteral("5"));
        QCOMPARE(e2->text(), QStringLiteral("Lechuga"));
        QCOMPARE(e3->text(), QStringLiteral("3"));
        QCOMPARE(tk::child<QComboBox>(w, "CB1")->currentText(), QStringLiteral("Porcion"));
        QCOMPARE(tk::child<trv::TDateField>(w, "DE2")->storedText(), ik::today(3));
        QCOMPARE(tk::child<trv::TDateField>(w, "DE1")->storedText(), ik::today(-2));

        // Digits that no name holds: the ingredient with that code.
        e0->clear();
        // "12" is in no name, so it is taken as a code, and code 12 is listed and loaded.
        QTest::keyClicks(e0, "12");
        ik::click(w, "BGRAButton10");
        QCOMPARE(ik::listedNames(), QStringList({"Arepa"}));
        QCOMPARE(w->editingCode(), QStringLiteral("12"));
        QCOMPARE(e2->text(), QStringLiteral("Arepa"));

        // Nothing found: message, whole list back, fields emptied.
        fx.dialogs.clear();
        e0->setText("zzz");
        ik::click(w, "BGRAButton10");
        QCOMPARE(fx.dialogs.texts("info"), QStringList({"NO SE ENCONTRÓ EL INGREDIENTE"}));
        QCOMPARE(ik::listedNames().size(), 14);
        QVERIFY(e2->text().isEmpty());

        // A value with quote marks and wildcards is only text.
        fx.dialogs.clear();
        // The quoted text finds nothing, which shows that the value is only compared as text.
        e0->setText("x' OR '1'='1");
        ik::click(w, "BGRAButton10");
        QCOMPARE(fx.dialogs.texts("info"), QStringList({"NO SE ENCONTRÓ EL INGREDIENTE"}));

        // Empty search: the hint.
        fx.dialogs.clear();
        // A value that is only spaces counts as empty and brings up the hint.
        e0->setText("   ");
        ik::click(w, "BGRAButton10");
        QCOMPARE(fx.dialogs.texts("info"), QStringList({"Digite Ingrediente A Buscar"}));

        // Emptying the field by hand restores the list at once.
        e0->setText("pan");
        ik::click(w, "BGRAButton10");
        QCOMPARE(ik::listedNames().size(), 2);
        // Clearing the field with keys restores all 14 rows without a click on search.
        e0->selectAll();
        QTest::keyClick(e0, Qt::Key_Backspace);
        QCOMPARE(ik::listedNames().size(), 14);

        // Reset.
        e0->setText("pan");
        ik::click(w, "BGRAButton10");
        // BGRAButton11 restores the full list and empties the search field.
        ik::click(w, "BGRAButton11");
        QCOMPARE(ik::listedNames().size(), 14);
        QVERIFY(e0->text().isEmpty());
    }

    void addIngredient()
    {
        tk::Fixture fx(true);
        TFinventario* w = ik::openScreen();
        auto* e2 = tk::child<QLineEdit>(w, "E2");
        auto* e3 = tk::child<QLineEdit>(w, "E3");
        auto* cb = tk::child<QComboBox>(w, "CB1");
        auto* de2 = tk::child<trv::TDateField>(w, "DE2");

        // Required fields, in order.
        ik::click(w, "B2");
        QCOMPARE(fx.dialogs.last(), QStringLiteral("Nombre Del Ingrediente"));
        // The name field keeps letters, digits and spaces. Here the punctuation is dropped, ñ is
        // kept, é and '-' are dropped and '1' is kept, which gives "Cebolla ñ1".
        QTest::keyClicks(e2, "Cebolla!@# ");
        QTest::sendKeyEvent(QTest::Press, e2, Qt::Key_Ntilde, QStringLiteral("ñ"), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Press, e2, Qt::Key_Eacute, QStringLiteral("é"), Qt::NoModifier);
        QTest::keyClicks(e2, "-1");
        QCOMPARE(e2->text(), QStringLiteral("Cebolla ñ1"));
        ik::click(w, "B2");
        QCOMPARE(fx.dialogs.last(), QStringLiteral("Cantidad Del Ingrediente"));
        // The letter and the point are dropped, which leaves "7,5"; it is stored as 7.5.
        QTest::keyClicks(e3, "7a.,5");
        QCOMPARE(e3->text(), QStringLiteral("7,5"));
        ik::click(w, "B2");
        QCOMPARE(fx.dialogs.last(), QStringLiteral("Seleccione Unidad De Medida"));
        QCOMPARE(cb->count(), 7);
        QCOMPARE(cb->itemText(6), QStringLiteral("Porcion"));
        cb->setCurrentIndex(2);
        de2->setStoredText("2027-03-01");

        fx.dialogs.clear();
        // Return in the quantity field adds the ingredient. The entry date is today and the new
        // row gets code 15, after the 14 seeded rows.
        QTest::keyClick(e3, Qt::Key_Return);  // Enter adds
        QCOMPARE(fx.dialogs.texts(), QStringList({"INGREDIENTE GUARDADO"}));
        QCOMPARE(fx.rows("SELECT nom, cantidad, fechaingreso, fechaven, unidad FROM ingredientes WHERE codingrediente = 15"),
                 QList<QStringList>({{"Cebolla ñ1", "7.5", ik::today(), "2027-03-01", "Gramos"}}));
        // After a save, the name and quantity are emptied, the expiry date resets to today, the
        // unit is unselected and focus goes back to the name field.
        QVERIFY(e2->text().isEmpty());
        QVERIFY(e3->text().isEmpty());
        QCOMPARE(de2->storedText(), ik::today());
        QCOMPARE(cb->currentIndex(), -1);
        QCOMPARE(w->focusWidget(), e2);
        QCOMPARE(ik::listedNames().size(), 15);

        // A name another ingredient has, in other capitals.
        fx.dialogs.clear();
        // "TOMATE" clashes with the stored "Tomate" despite the capitals, so nothing is stored and
        // the form is reset.
        QTest::keyClicks(e2, "TOMATE");
        QTest::keyClicks(e3, "3");
        cb->setCurrentIndex(0);
        ik::click(w, "B2");
        QCOMPARE(fx.dialogs.texts(), QStringList({"CÓDIGO DE INGREDIENTE YA EXISTE"}));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM ingredientes"), QStringLiteral("15"));
        QVERIFY(e2->text().isEmpty());
        QCOMPARE(cb->currentIndex(), -1);
        QCOMPARE(w->focusWidget(), e2);

        // The "Ñ" of a name counts in either case too.
        fx.exec("INSERT INTO ingredientes VALUES (NULL, 'Piña', 4, '2026-01-01', '2030-01-01', 'Unidad')");
        fx.dialogs.clear();
        e2->setText(QStringLiteral("PIÑA"));
        QTest::keyClicks(e3, "3");
        cb->setCurrentIndex(0);
        ik::click(w, "B2");
        QCOMPARE(fx.dialogs.texts(), QStringList({"CÓDIGO DE INGREDIENTE YA EXISTE"}));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM ingredientes"), QStringLiteral("16"));

        // A quantity that is no number: error, nothing stored.
        fx.dialogs.clear();
        QTest::keyClicks(e2, "Ajo");
        // The key filter lets "1,2,3" through, and it is the conversion at save time that rejects
        // it and shows the typed text in the error.
        QTest::keyClicks(e3, "1,2,3");
        cb->setCurrentIndex(0);
        ik::click(w, "B2");
        QCOMPARE(fx.dialogs.texts("error"), QStringList({"\"1,2,3\" no es un número válido"}));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM ingredientes WHERE nom = 'Ajo'"), QStringLiteral("0"));
    }

    void modifyIngredient()
    {
        tk::Fixture fx(true);
        TFinventario* w = ik::openScreen();
        auto* e2 = tk::child<QLineEdit>(w, "E2");
        auto* e3 = tk::child<QLineEdit>(w, "E3");
        auto* cb = tk::child<QComboBox>(w, "CB1");

        // Nothing selected: not found.
        QTest::keyClicks(e2, "Algo");
        QTest::keyClicks(e3, "1");
        cb->setCurrentIndex(0);
        ik::click(w, "BGRAButton2");
        QCOMPARE(fx.dialogs.texts(), QStringList({"INGREDIENTE NO ENCONTRADO"}));
        QVERIFY(e2->text().isEmpty());
        QCOMPARE(cb->currentIndex(), -1);
        QCOMPARE(w->focusWidget(), tk::child<QLineEdit>(w, "E0"));

        // B9 loads the list's current row into the fields, here Queso with code 3, 80 and Porcion.
        QVERIFY(ik::moveTo("Queso"));
        ik::click(w, "B9");
        QCOMPARE(w->editingCode(), QStringLiteral("3"));
        QCOMPARE(e2->text(), QStringLiteral("Queso"));
        QCOMPARE(e3->text(), QStringLiteral("80"));
        QCOMPARE(cb->currentText(), QStringLiteral("Porcion"));
        // This name is stored even though another ingredient already has it.
        e2->setText("Tomate");  // names are not checked on modify
        e3->setText("12,25");
        // The search text is set first so that the check below shows the modify emptying it.
        tk::child<QLineEdit>(w, "E0")->setText("que");
        fx.dialogs.clear();
        ik::click(w, "BGRAButton2");
        QCOMPARE(fx.dialogs.texts(), QStringList({"INGREDIENTE MODIFICADO"}));
        QCOMPARE(fx.rows("SELECT nom, cantidad, unidad FROM ingredientes WHERE codingrediente = 3"),
                 QList<QStringList>({{"Tomate", "12.25", "Porcion"}}));
        QVERIFY(w->editingCode().isEmpty());
        QVERIFY(e2->text().isEmpty());
        // Unlike an add, a modify leaves the unit's choice in place.
        QCOMPARE(cb->currentText(), QStringLiteral("Porcion"));  // the unit keeps its choice
        QCOMPARE(w->focusWidget(), tk::child<QLineEdit>(w, "E0"));
        QVERIFY(tk::child<QLineEdit>(w, "E0")->text().isEmpty());

        // Bad quantity: error, row unchanged.
        QVERIFY(ik::moveTo("Tomate"));
        ik::click(w, "B9");
        // setText bypasses the key filter, so the bad value reaches the conversion at save time.
        e3->setText("1,,2");
        fx.dialogs.clear();
        ik::click(w, "BGRAButton2");
        QCOMPARE(fx.dialogs.texts("error"), QStringList({"\"1,,2\" no es un número válido"}));
        QCOMPARE(fx.value("SELECT cantidad FROM ingredientes WHERE codingrediente = 3"), QStringLiteral("12.25"));
    }

    void deleteIngredients()
    {
        tk::Fixture fx(true);
        // These rows name Tomate in the spending and write-off tables, so the delete below can be
        // checked for leaving them alone.
        fx.exec("INSERT INTO gastos VALUES (NULL, 'Tomate', 4, '2026-01-01', 12, 12, 0)");
        fx.exec("INSERT INTO debajas VALUES (NULL, 'Tomate', 4, '2026-01-01', 1, '')");
        const QString recipes = fx.value("SELECT COUNT(*) FROM producto_has_ingredientes");
        TFinventario* w = ik::openScreen();
        QVERIFY(ik::moveTo("Tomate"));
        // Declining the confirmation keeps all 14 ingredients.
        fx.dialogs.answer(false);
        ik::click(w, "B10");
        QCOMPARE(fx.dialogs.texts("ask"), QStringList({"Esta seguro que desea eliminar este ingrediente "}));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM ingredientes"), QStringLiteral("14"));

        fx.dialogs.answer(true);
        ik::click(w, "B10");
        QCOMPARE(fx.value("SELECT COUNT(*) FROM ingredientes WHERE codingrediente = 4"), QStringLiteral("0"));
        QCOMPARE(ik::listedNames().size(), 13);
        QVERIFY(!ik::listedNames().contains("Tomate"));
        // Deleting the ingredient leaves its rows in gastos and debajas and its two recipe links
        // for code 4.
        QCOMPARE(fx.value("SELECT COUNT(*) FROM gastos"), QStringLiteral("1"));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM debajas"), QStringLiteral("1"));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto_has_ingredientes WHERE ingredientes_codingrediente = 4"),
                 QStringLiteral("2"));

        fx.dialogs.clear();
        fx.dialogs.answer(true);
        ik::click(w, "B8");
        // Deleting every ingredient empties the table but leaves the recipe links at their earlier
        // count.
        QCOMPARE(fx.dialogs.texts("ask"), QStringList({"Esta Seguro Que Desea Borrar Todos Los Ingredientes "}));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM ingredientes"), QStringLiteral("0"));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM producto_has_ingredientes"), recipes);
        QCOMPARE(ik::listedNames().size(), 0);

        // Nothing left to delete or select.
        fx.dialogs.clear();
        // On an empty list, B10, B9 and B14 each show the same message, which gives three
        // identical texts.
        ik::click(w, "B10");
        ik::click(w, "B9");
        ik::click(w, "B14");
        QCOMPARE(fx.dialogs.texts(), QStringList(3, "NO HAY NINGÚN INGREDIENTE EN LA LISTA"));
    }

    void employeeOnlyLooks()
    {
        tk::Fixture fx(true);
        TFinventario* w = ik::openScreen("Empleado");
        // For an employee, the add, modify and delete buttons are both hidden and disabled. The
        // edit fields, write-off controls and panels are hidden, while search, the grid and
        // navigation stay usable.
        for (const char* name : {"B2", "BGRAButton2", "B10", "B8"}) {
            auto* b = tk::child<QWidget>(w, name);
            QVERIFY2(!b->isVisible() && !b->isEnabled(), name);
        }
        for (const char* name : {"E2", "E3", "DE1", "DE2", "CB1", "B9", "B13", "Ebajas", "B14", "LabelBajas",
                                 "LabelE2", "LabelE3", "LabelDE1", "LabelDE2", "LabelCB1", "PanelIngrediente",
                                 "PanelBajas"})
            QVERIFY2(!tk::child<QWidget>(w, name)->isVisible(), name);
        for (const char* name : {"B11", "B12", "E0", "BGRAButton10", "BGRAButton11", "DBG", "B3", "B4", "B5", "B7"})
            QVERIFY2(tk::child<QWidget>(w, name)->isVisible() && tk::child<QWidget>(w, name)->isEnabled(), name);
        QVERIFY(!w->menuAction("MenuItem21")->isVisible());
        QVERIFY(!w->menuAction("MenuItem21")->isEnabled());
        QVERIFY(!tk::child<QMenu>(w, "musuario")->menuAction()->isVisible());
        QVERIFY(!tk::child<QMenu>(w, "musuario")->menuAction()->isEnabled());

        // The same screen for an administrator shows everything again.
        w = ik::openScreen("Administrador");
        for (const char* name : {"B2", "BGRAButton2", "B10", "B8", "E2", "CB1", "B9", "B13", "Ebajas", "B14"})
            QVERIFY2(tk::child<QWidget>(w, name)->isVisible(), name);
        QVERIFY(w->menuAction("MenuItem21")->isVisible());
    }
};

QTEST_MAIN(InventarioTest)
#include "tst_inventario.moc"
