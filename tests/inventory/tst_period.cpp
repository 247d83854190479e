// The inventory period: opening and closing, the offer to close at exit,
// write-offs with their stock change, the write-off detail window and the
// inventory panel of the status bar.
#include "invkit.h"
#include "inventory/period.h"
#include "inventory/screens/udetallesbajas.h"
#include "shell/screens/look.h"

#include <QLabel>
#include <QProgressBar>
#include <QStyledItemDelegate>

namespace {
// Reads the inventory control key from the settings file; the tests treat "A" as open, "C" as
// closed, "N" as control switched off, and any other value, or no key, as unknown.
QString state()
{
    return trv::iniRead("inventario", "controlinv");
}
// The date stored with the period; closing from "A" empties it, and a refused close keeps it.
QString date()
{
    return trv::iniRead("inventario", "fechainv");
}
// The messages of the period, as the user reads them.
const QString kAlreadyOpen = QStringLiteral("YA ESTA ABIERTO EL INVENTARIO O HABILIETE LA OPCIÓN EN PREFERENCIAS");
// Shown when closing, or opening, while the control is off, the key is missing or holds an unknown
// value.
const QString kNotEnabled =
    QStringLiteral("NO TIENE LA OPCION HABILITADA VAYA AL MENÚ ARCHIVO PREFERENCIAS PARA HABILITARLA");
// Shown by a write-off when the period is neither open nor switched off, including an empty state.
const QString kMustOpen = QStringLiteral("DEBE ABRIR EL INVENTARIO O DESHABILITAR LA OPCIÓN EN PREFERENCIAS");
// Shown for an amount that does not parse as a number greater than zero.
const QString kNotNumber = QStringLiteral(
    "EL NÚMERO DE BAJAS NO ES VÁLIDO: DIGITE UNA CANTIDAD MAYOR QUE CERO, CON COMA PARA LOS DECIMALES");
// Writes both keys together so each test starts from a known state and date.
void setState(const QString& s, const QString& d)
{
    trv::iniWrite("inventario", "controlinv", s);
    trv::iniWrite("inventario", "fechainv", d);
}
} // namespace

// Each slot builds its own tk::Fixture; with true the folder holds the demo data, whose 14
// ingredients give the counts of 14 checked below.
class PeriodTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Opening twice on one day adds no rows for ingredients whose name is unchanged; a renamed
    // ingredient gets a second row, while the row under its old name stays.
    void openTwiceOnOneDay()
    {
        tk::Fixture fx(true);
        TFinventario* w = ik::openScreen();
        auto* grid = tk::child<QTableView>(w, "DBG");
        const QRect gridBefore = grid->geometry();
        // B11 opens the period and B12 closes it, as the messages show.
        ik::click(w, "B11");
        QCOMPARE(fx.dialogs.texts(), QStringList({"INVENTARIO ABIERTO"}));
        QCOMPARE(state(), QStringLiteral("A"));
        QCOMPARE(date(), ik::today());
        QVERIFY(!tk::child<QProgressBar>(w, "ProgressBar1")->isVisible());
        // The bar's room goes back to the list as soon as the opening ends.
        QCOMPARE(grid->geometry(), gridBefore);
        // Opening writes one stock row per ingredient, with starting and final quantity both set
        // to the current stock and nothing spent.
        QCOMPARE(fx.value("SELECT COUNT(*) FROM gastos"), QStringLiteral("14"));
        QCOMPARE(fx.rows("SELECT ingredientes_nom, ingredientes_codingrediente, fecha, cantini, cantfin, gastado "
                         "FROM gastos WHERE ingredientes_codingrediente = 4"),
                 QList<QStringList>({{"Tomate", "4", ik::today(), "12.0", "12.0", "0.0"}}));

        // The stock is lowered to 9 so the reopening below can show whether the row's starting
        // quantity is rewritten; it stays 12.
        fx.exec("UPDATE ingredientes SET cantidad = 9 WHERE codingrediente = 4");
        fx.dialogs.clear();
        ik::click(w, "B12");
        QCOMPARE(fx.dialogs.texts(), QStringList({"INVENTARIO CERRADO"}));
        QCOMPARE(state(), QStringLiteral("C"));
        QCOMPARE(date(), QString());
        // Reopened on the same day with the same name: still 14 rows.
        ik::click(w, "B11");
        QCOMPARE(fx.value("SELECT COUNT(*) FROM gastos"), QStringLiteral("14"));
        QCOMPARE(fx.value("SELECT cantini FROM gastos WHERE ingredientes_codingrediente = 4"), QStringLiteral("12.0"));

        // Renamed after the opening: rows are matched by name when opening.
        fx.exec("UPDATE ingredientes SET nom = 'Tomate chonto' WHERE codingrediente = 4");
        ik::click(w, "B12");
        ik::click(w, "B11");
        // After the rename, 14 + 1 = 15 rows: the new name's row starts at the current stock of 9.
        QCOMPARE(fx.value("SELECT COUNT(*) FROM gastos"), QStringLiteral("15"));
        QCOMPARE(fx.rows("SELECT ingredientes_nom, cantini FROM gastos WHERE ingredientes_codingrediente = 4 ORDER BY id"),
                 QList<QStringList>({{"Tomate", "12.0"}, {"Tomate chonto", "9.0"}}));
    }

    void openProgress()
    {
        tk::Fixture fx(true);
        QList<QPair<int, int>> steps;
        // The callback receives (done, total): one call before any row and one after each of the
        // 14 ingredients, so 15 calls from (0,14) to (14,14).
        QCOMPARE(trv::openInventory(trv::base(), [&](int d, int t) { steps.append({d, t}); }), trv::kMsgOpened);
        QCOMPARE(steps.size(), 15);
        QCOMPARE(steps.first(), qMakePair(0, 14));
        QCOMPARE(steps.last(), qMakePair(14, 14));
    }

    // Only "C" lets the period open; closing works from "A" and from "C" once the open has turned
    // it into "A"; every other state is refused and left as it was.
    void refusals_data()
    {
        QTest::addColumn<QString>("st");       // "-" : no key at all
        QTest::addColumn<QString>("openMsg");
        QTest::addColumn<QString>("closeMsg");
        QTest::addColumn<QString>("stAfterClose");
        QTest::newRow("N") << "N" << kAlreadyOpen << kNotEnabled << "N";
        QTest::newRow("A") << "A" << kAlreadyOpen << QStringLiteral("INVENTARIO CERRADO") << "C";
        QTest::newRow("C") << "C" << QStringLiteral("INVENTARIO ABIERTO") << QStringLiteral("INVENTARIO CERRADO") << "C";
        // With no key the state reads empty after the close, so the refusal writes nothing back.
        QTest::newRow("missing") << "-" << kAlreadyOpen << kNotEnabled << "";
        QTest::newRow("garbage") << "x" << kAlreadyOpen << kNotEnabled << "x";
    }
    void refusals()
    {
        QFETCH(QString, st);
        QFETCH(QString, openMsg);
        QFETCH(QString, closeMsg);
        QFETCH(QString, stAfterClose);
        tk::Fixture fx(true);
        // "-" deletes the settings file; that case runs only on SQLite, because on the server the
        // state is kept elsewhere.
        if (st == "-") {
            TK_SQLITE_ONLY("sin Config.ini; en el servidor el estado del inventario es de la tienda");
            QFile::remove(fx.path("Config.ini"));
        }
        else
            setState(st, "2026-01-01");
        TFinventario* w = ik::openScreen();
        ik::click(w, "B11");
        QCOMPARE(fx.dialogs.texts(), QStringList({openMsg}));
        // A refused opening writes no stock rows.
        if (openMsg != QStringLiteral("INVENTARIO ABIERTO"))
            QCOMPARE(fx.value("SELECT COUNT(*) FROM gastos"), QStringLiteral("0"));
        // In the "C" row the open succeeds, so the close that follows starts from "A".
        if (st == "C")
            QCOMPARE(state(), QStringLiteral("A"));
        fx.dialogs.clear();
        ik::click(w, "B12");
        QCOMPARE(fx.dialogs.texts(), QStringList({closeMsg}));
        QCOMPARE(state(), stAfterClose);
    }

    // Closing from each state, on its own: the message, the state left and
    // no table touched.
    void closeFromEachState_data()
    {
        QTest::addColumn<QString>("st");  // "-" : no key at all
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stAfter");
        QTest::addColumn<QString>("dateAfter");
        const QString d = "2026-01-01";
        // Closing an already closed period has its own message and keeps the stored date.
        QTest::newRow("C") << "C" << "INVENTARIO YA ESTÁ CERRADO" << "C" << d;
        // Only a close from "A" clears the date.
        QTest::newRow("A") << "A" << "INVENTARIO CERRADO" << "C" << "";
        QTest::newRow("N") << "N"
                           << "NO TIENE LA OPCION HABILITADA VAYA AL MENÚ ARCHIVO PREFERENCIAS PARA HABILITARLA" << "N"
                           << d;
        // With no settings file both keys read empty afterwards.
        QTest::newRow("missing") << "-"
                                 << "NO TIENE LA OPCION HABILITADA VAYA AL MENÚ ARCHIVO PREFERENCIAS PARA HABILITARLA"
                                 << "" << "";
    }
    void closeFromEachState()
    {
        QFETCH(QString, st);
        QFETCH(QString, message);
        QFETCH(QString, stAfter);
        QFETCH(QString, dateAfter);
        tk::Fixture fx(true);
        if (st == "-") {
            TK_SQLITE_ONLY("sin Config.ini; en el servidor el estado del inventario es de la tienda");
            QFile::remove(fx.path("Config.ini"));
        }
        else
            setState(st, "2026-01-01");
        // A stock row inserted beforehand must come through unchanged: closing, refused or not,
        // touches only the settings keys.
        fx.exec("INSERT INTO gastos VALUES (NULL, 'Tomate', 4, '2026-01-01', 12, 10, 2)");
        TFinventario* w = ik::openScreen();
        ik::click(w, "B12");
        QCOMPARE(fx.dialogs.texts(), QStringList({message}));
        QCOMPARE(state(), stAfter);
        QCOMPARE(date(), dateAfter);
        QCOMPARE(fx.rows("SELECT ingredientes_nom, fecha, cantini, cantfin, gastado FROM gastos"),
                 QList<QStringList>({{"Tomate", "2026-01-01", "12.0", "10.0", "2.0"}}));
        // A refused close must not create the settings file.
        if (st == "-")
            QVERIFY(!QFile::exists(fx.path("Config.ini")));
    }

    // The cantfin column is the final quantity expected in the stock row dated yesterday, the
    // period's date in the first and third rows.
    void writeOff_data()
    {
        QTest::addColumn<QString>("st");
        QTest::addColumn<QString>("fechainv");
        QTest::addColumn<QString>("cantfin");  // of the stock row of the period's date
        // Open period: the write-off of 3 lowers that row from 12 to 9.
        QTest::newRow("open") << "A" << ik::today(-1) << "9.0";
        // Control off and no stored date: no row matches, so cantfin stays 12.
        QTest::newRow("control off, no date") << "N" << "" << "12.0";
        // Control off but yesterday's date still stored: the row is lowered as when open, so the
        // stored date, not the state, picks the row.
        QTest::newRow("control off, old date kept") << "N" << ik::today(-1) << "9.0";
    }
    void writeOff()
    {
        QFETCH(QString, st);
        QFETCH(QString, fechainv);
        QFETCH(QString, cantfin);
        tk::Fixture fx(true);
        fx.exec(QStringLiteral("INSERT INTO gastos VALUES (NULL, 'Tomate', 4, '%1', 12, 12, 2)").arg(ik::today(-1)));
        setState(st, fechainv);
        TFinventario* w = ik::openScreen();
        auto* e0 = tk::child<QLineEdit>(w, "E0");
        QTest::keyClicks(e0, "4");  // no name holds a 4: the ingredient with code 4
        // Searching with "4" selects the ingredient with that code, as editingCode shows.
        ik::click(w, "BGRAButton10");
        QCOMPARE(w->editingCode(), QStringLiteral("4"));
        // Spaces around the amount are accepted.
        QTest::keyClicks(tk::child<QLineEdit>(w, "Ebajas"), " 3 ");
        ik::click(w, "B13");
        QCOMPARE(fx.dialogs.texts(), QStringList({"BAJA REALIZADA"}));
        // The write-off is dated today, not the period's date, with an empty reason.
        QCOMPARE(fx.rows("SELECT ingredientes_nom, ingredientes_codingrediente, fecha, numero, razon FROM debajas"),
                 QList<QStringList>({{"Tomate", "4", ik::today(), "3.0", ""}}));
        // The ingredient's stock goes from 12 to 12 - 3 = 9.
        QCOMPARE(fx.value("SELECT cantidad FROM ingredientes WHERE codingrediente = 4"), QStringLiteral("9.0"));
        // gastado stays 2: a write-off is not counted as spent.
        QCOMPARE(fx.rows("SELECT cantini, cantfin, gastado FROM gastos"), QList<QStringList>({{"12.0", cantfin, "2.0"}}));
        // Everything emptied, the ingredient must be chosen again.
        QVERIFY(w->editingCode().isEmpty());
        for (const char* name : {"E0", "E2", "E3", "Ebajas"})
            QVERIFY2(tk::child<QLineEdit>(w, name)->text().isEmpty(), name);
        // The list is back to all 14 ingredients after the search.
        QCOMPARE(ik::listedNames().size(), 14);

        // Decimal comma; the stock may go below zero.
        fx.dialogs.clear();
        // Second round from a stock of 9: "10,5" is read as 10.5, leaving 9 - 10.5 = -1.5.
        e0->setText("4");
        ik::click(w, "BGRAButton10");
        tk::child<QLineEdit>(w, "Ebajas")->setText("10,5");
        ik::click(w, "B13");
        QCOMPARE(fx.dialogs.texts(), QStringList({"BAJA REALIZADA"}));
        QCOMPARE(fx.value("SELECT cantidad FROM ingredientes WHERE codingrediente = 4"), QStringLiteral("-1.5"));
    }

    void writeOffRefusals_data()
    {
        QTest::addColumn<QString>("st");
        QTest::addColumn<bool>("select");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("keepsSelection");
        // With nothing selected the selection message comes first, even with the period open.
        QTest::newRow("nothing selected") << "A" << false << "3" << QStringLiteral("DEBE SELECCIONAR UN INGREDIENTE PRIMERO") << true;
        QTest::newRow("closed") << "C" << true << "3" << kMustOpen << true;
        // An empty state blocks write-offs like "C"; only "A" and "N" let them through.
        QTest::newRow("no state") << "" << true << "3" << kMustOpen << true;
        QTest::newRow("two commas") << "A" << true << "1,2,3" << kNotNumber << true;
        QTest::newRow("letters") << "A" << true << "abc" << kNotNumber << true;
        QTest::newRow("zero") << "A" << true << "0" << kNotNumber << true;
        QTest::newRow("negative") << "A" << true << "-2" << kNotNumber << true;
        // A blank amount prompts for the number and, unlike the other refusals, drops the chosen
        // ingredient.
        QTest::newRow("blank") << "A" << true << "   " << QStringLiteral("Número de bajas") << false;
    }
    void writeOffRefusals()
    {
        QFETCH(QString, st);
        QFETCH(bool, select);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(bool, keepsSelection);
        tk::Fixture fx(true);
        // The period date is today so that the stock row inserted next is the one a write-off
        // would change.
        setState(st, ik::today());
        fx.exec(QStringLiteral("INSERT INTO gastos VALUES (NULL, 'Tomate', 4, '%1', 12, 12, 0)").arg(ik::today()));
        TFinventario* w = ik::openScreen();
        if (select) {
            QVERIFY(ik::moveTo("Tomate"));
            // B9 takes the ingredient under the cursor for editing.
            ik::click(w, "B9");
        }
        tk::child<QLineEdit>(w, "Ebajas")->setText(typed);
        ik::click(w, "B13");
        QCOMPARE(fx.dialogs.texts(), QStringList({message}));
        // Each refusal leaves all three tables untouched: no write-off, stock still 12, final
        // quantity still 12.
        QCOMPARE(fx.value("SELECT COUNT(*) FROM debajas"), QStringLiteral("0"));
        QCOMPARE(fx.value("SELECT cantidad FROM ingredientes WHERE codingrediente = 4"), QStringLiteral("12.0"));
        QCOMPARE(fx.value("SELECT cantfin FROM gastos"), QStringLiteral("12.0"));
        // The selection check applies only to rows where one was made.
        if (select)
            QCOMPARE(w->editingCode().isEmpty(), !keepsSelection);
        // For an invalid or blank amount the focus goes back to the amount field.
        if (message == kNotNumber || message == QStringLiteral("Número de bajas"))
            QCOMPARE(w->focusWidget(), tk::child<QLineEdit>(w, "Ebajas"));
    }

    // A failure while storing leaves neither the write-off nor the stock change.
    void writeOffIsAllOrNothing()
    {
        // The trigger aborts every update of the stock table, so recordWriteOff must throw DbError
        // and the write-off row and the ingredient's stock change must be undone along with it.
        TK_SQLITE_ONLY("la falla la provoca un disparador de SQLite");
        tk::Fixture fx(true);
        setState("A", ik::today());
        fx.exec("CREATE TRIGGER no_stock BEFORE UPDATE ON gastos BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
        fx.exec(QStringLiteral("INSERT INTO gastos VALUES (NULL, 'Tomate', 4, '%1', 12, 12, 0)").arg(ik::today()));
        QVERIFY_THROWS_EXCEPTION(trv::DbError, trv::recordWriteOff(trv::base(), 4, "Tomate", 3));
        QCOMPARE(fx.value("SELECT COUNT(*) FROM debajas"), QStringLiteral("0"));
        QCOMPARE(fx.value("SELECT cantidad FROM ingredientes WHERE codingrediente = 4"), QStringLiteral("12.0"));
    }

    // Four write-offs: two of 3 for Tomate two days ago, one of 1 today, and one for another
    // ingredient; the window groups by day, sums, lists the newest first and leaves the other
    // ingredient out, giving (today, 1) and (d1, 6).
    void detailWindow()
    {
        tk::Fixture fx(true);
        const QString d1 = ik::today(-2), d2 = ik::today();
        for (const QString& row : {QStringLiteral("'Tomate', 4, '%1', 3").arg(d1), QStringLiteral("'Tomate', 4, '%1', 3").arg(d1),
                                   QStringLiteral("'Tomate', 4, '%1', 1").arg(d2), QStringLiteral("'Queso', 3, '%1', 7").arg(d2)})
            fx.exec(QStringLiteral("INSERT INTO debajas VALUES (NULL, %1, '')").arg(row));
        TFinventario* w = ik::openScreen();
        QVERIFY(ik::moveTo("Tomate"));
        // Reads the date and amount columns of the window's grid as strings.
        auto gridRows = [](QWidget* m) {
            auto* g = tk::child<QTableView>(m, "DBGrid1");
            QList<QStringList> out;
            for (int r = 0; r < g->model()->rowCount(); ++r)
                out << QStringList{g->model()->data(g->model()->index(r, 0)).toString(),
                                   g->model()->data(g->model()->index(r, 1)).toString()};
            return out;
        };
        bool ran = false;
        // The checks run while the modal window is up; ran proves it appeared.
        tk::whenModal([&](QWidget* m) {
            ran = true;
            QCOMPARE(m->metaObject()->className(), "TFdetallebajas");
            QCOMPARE(m->windowTitle(), QStringLiteral("Trivanta v1.1 - Detalle de bajas"));
            QStringList texts;
            for (QLabel* l : m->findChildren<QLabel*>())
                texts << l->text();
            QVERIFY(texts.contains("Detalle de bajas"));
            QVERIFY(texts.contains("Aquí se muestran las bajas del imngrediente seleccionado"));
            QCOMPARE(tk::child<QPushButton>(m, "BGRAButton10")->toolTip(), QStringLiteral("Buscar"));
            QCOMPARE(tk::child<QPushButton>(m, "BGRAButton11")->toolTip(), QStringLiteral("Reestablecer"));
            QCOMPARE(tk::child<QPushButton>(m, "B3")->text(), QStringLiteral("Aceptar"));
            QCOMPARE(tk::child<QPushButton>(m, "B3")->toolTip(), QStringLiteral("Aceptar"));
            auto* g = tk::child<QTableView>(m, "DBGrid1");
            QCOMPARE(g->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Fecha"));
            QCOMPARE(g->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Bajas"));
            QCOMPARE(gridRows(m), QList<QStringList>({{d2, "1"}, {d1, "6"}}));
            auto* de = tk::child<trv::TDateField>(m, "DE1");
            QVERIFY(de->isEmpty());
            // Empty day: nothing matches.
            QTest::mouseClick(tk::child<QPushButton>(m, "BGRAButton10"), Qt::LeftButton);
            QCOMPARE(gridRows(m).size(), 0);
            // Searching one day shows only that day's total of 3 + 3 = 6.
            de->setStoredText(d1);
            QTest::mouseClick(tk::child<QPushButton>(m, "BGRAButton10"), Qt::LeftButton);
            QCOMPARE(gridRows(m), QList<QStringList>({{d1, "6"}}));
            // Restore empties the date field and shows both days again.
            QTest::mouseClick(tk::child<QPushButton>(m, "BGRAButton11"), Qt::LeftButton);
            QVERIFY(de->isEmpty());
            QCOMPARE(gridRows(m).size(), 2);
            // The screenshot goes to the temporary folder.
            m->grab().save(QDir::tempPath() + "/trv_detallebajas.png");
            QTest::mouseClick(tk::child<QPushButton>(m, "B3"), Qt::LeftButton);
        });
        ik::click(w, "B14");
        QVERIFY(ran);
        // After Aceptar the window object still exists, but its query is closed and its data
        // source detached.
        auto* detail = trv::WindowRegistry::find<TFdetallebajas>();
        QVERIFY(detail);
        QVERIFY(!detail->days().Active());
        QVERIFY(detail->daysSource().DataSet() == nullptr);
    }

    // The grid's delegate shows the stored date as day/month/year and 1.5 with a decimal comma
    // under the default QLocale.
    void detailShowsDates()
    {
        tk::Fixture fx(true);
        fx.exec("INSERT INTO debajas VALUES (NULL, 'Tomate', 4, '2026-03-05', 1.5, '')");
        auto* d = trv::win<TFdetallebajas>();
        QString shown;
        tk::whenModal([&](QWidget* m) {
            auto* g = tk::child<QTableView>(m, "DBGrid1");
            const QModelIndex i0 = g->model()->index(0, 0), i1 = g->model()->index(0, 1);
            auto* del = static_cast<QStyledItemDelegate*>(g->itemDelegate());
            shown = del->displayText(i0.data(), QLocale()) + "|" + del->displayText(i1.data(), QLocale());
        });
        // ShowWriteOffs opens the window modally for ingredient code 4; the hook captures the
        // first row's text before it closes.
        d->ShowWriteOffs(4);
        QCOMPARE(shown, QStringLiteral("05/03/2026|1,5"));
    }

    // A day with the demo data: open the inventory, write off a spoiled
    // ingredient, look at its write-offs, see its colour change, close the
    // inventory, and be asked at exit when it was left open.
    void demoDay()
    {
        tk::Fixture fx(true);
        // Puts the inventory's exit step into the sequence that runCloseSteps runs at the end.
        trv::wireInventory();
        // TRV_SHOTS names a folder for screenshots; only when it is set is the look applied and
        // images saved.
        const QString shots = qEnvironmentVariable("TRV_SHOTS");
        if (!shots.isEmpty())
            trv::applyLook(*qApp);
        TFinventario* w = ik::openScreen();
        w->resize(1280, 800);
        auto* grid = tk::child<QTableView>(w, "DBG");
        auto* model = w->listModel();
        auto rowOf = [](const QString& name) { return ik::listedNames().indexOf(name); };

        ik::click(w, "B11");
        // Ticking the timer by hand refreshes the status panel without waiting.
        w->T1Timer();
        QCOMPARE(w->panel(3)->text(), QStringLiteral("Inventario: Abierto"));
        if (!shots.isEmpty())
            w->grab().save(shots + "/inventario_abierto.png");
        // The grid is painted before each level check.
        grid->viewport()->grab();
        QCOMPARE(model->rowLevel(rowOf("Tomate")), trv::StockLevel::Warning);  // 12 with 20/6/5

        // Eight tomatoes went bad.
        QTest::keyClicks(tk::child<QLineEdit>(w, "E0"), "Tomate");
        // Searching by name narrows the list; moveTo and B9 then choose the row.
        ik::click(w, "BGRAButton10");
        QVERIFY(ik::moveTo("Tomate"));
        ik::click(w, "B9");
        QTest::keyClicks(tk::child<QLineEdit>(w, "Ebajas"), "8");
        ik::click(w, "B13");
        QCOMPARE(fx.dialogs.last(), QStringLiteral("BAJA REALIZADA"));
        // 12 - 8 = 4 left, and still nothing spent.
        QCOMPARE(fx.rows("SELECT cantini, cantfin, gastado FROM gastos WHERE ingredientes_codingrediente = 4"),
                 QList<QStringList>({{"12.0", "4.0", "0.0"}}));
        grid->viewport()->grab();
        QCOMPARE(model->rowLevel(rowOf("Tomate")), trv::StockLevel::Alert);
        QVERIFY(ik::moveTo("Pan hamburguesa"));
        if (!shots.isEmpty())
            w->grab().save(shots + "/inventario_colores.png");

        QVERIFY(ik::moveTo("Tomate"));
        // Today's single write-off gives the detail window one row.
        tk::whenModal([&](QWidget* m) {
            QCOMPARE(tk::child<QTableView>(m, "DBGrid1")->model()->rowCount(), 1);
            if (!shots.isEmpty())
                m->grab().save(shots + "/detalle_bajas.png");
        });
        ik::click(w, "B14");

        ik::click(w, "B12");
        QCOMPARE(fx.dialogs.last(), QStringLiteral("INVENTARIO CERRADO"));
        // The period is opened again so that the exit step finds it open and asks.
        ik::click(w, "B11");
        fx.dialogs.clear();
        fx.dialogs.answer(true);
        trv::runCloseSteps();
        // Answering yes to the exit question closes the period.
        QCOMPARE(fx.dialogs.texts(), QStringList({"¿Desea cerrar el inventario?"}));
        QCOMPARE(state(), QStringLiteral("C"));
    }

    // The fourth status panel changes only on a timer tick; "N" and any unknown value both show
    // Inhabilitado.
    void statusPanelFollowsTheState()
    {
        tk::Fixture fx(true);
        TFinventario* w = ik::openScreen();
        QLabel* p4 = w->panel(3);
        w->T1Timer();
        QCOMPARE(p4->text(), QStringLiteral("Inventario: Cerrado"));
        ik::click(w, "B11");
        w->T1Timer();
        QCOMPARE(p4->text(), QStringLiteral("Inventario: Abierto"));
        ik::click(w, "B12");
        w->T1Timer();
        QCOMPARE(p4->text(), QStringLiteral("Inventario: Cerrado"));
        trv::iniWrite("inventario", "controlinv", "N");
        w->T1Timer();
        QCOMPARE(p4->text(), QStringLiteral("Inventario: Inhabilitado"));
        trv::iniWrite("inventario", "controlinv", "?");
        w->T1Timer();
        QCOMPARE(p4->text(), QStringLiteral("Inventario: Inhabilitado"));
        // The exit question's answer shows at the next tick as well.
        setState("A", ik::today());
        trv::wireInventory();
        fx.dialogs.answer(true);
        trv::runCloseSteps();
        w->T1Timer();
        QCOMPARE(p4->text(), QStringLiteral("Inventario: Cerrado"));
    }

    void exitQuestion_data()
    {
        QTest::addColumn<QString>("st");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("stAfter");
        QTest::addColumn<QString>("dateAfter");
        const QString d = "2026-01-01";
        // The question is asked only when the state is "A"; yes closes and clears the date, no
        // keeps both.
        QTest::newRow("open, yes") << "A" << true << true << "C" << "";
        QTest::newRow("open, no") << "A" << false << true << "A" << d;
        QTest::newRow("closed") << "C" << true << false << "C" << d;
        QTest::newRow("off") << "N" << true << false << "N" << d;
        QTest::newRow("garbage") << "z" << true << false << "z" << d;
    }
    void exitQuestion()
    {
        QFETCH(QString, st);
        QFETCH(bool, yes);
        QFETCH(bool, asked);
        QFETCH(QString, stAfter);
        QFETCH(QString, dateAfter);
        tk::Fixture fx(true);
        setState(st, "2026-01-01");
        trv::wireInventory();
        fx.dialogs.answer(yes);
        trv::runCloseSteps();
        // texts("ask") keeps only the questions put to the user.
        QCOMPARE(fx.dialogs.texts("ask"), asked ? QStringList({"¿Desea cerrar el inventario?"}) : QStringList());
        QCOMPARE(state(), stAfter);
        QCOMPARE(date(), dateAfter);
    }
};

QTEST_MAIN(PeriodTest)
#include "tst_period.moc"
