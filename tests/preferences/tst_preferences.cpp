// The preferences screen: what it shows, what a save writes (settings file,
// header and footer files, order counter), what a refused save leaves alone,
// the report logo and the reset on closing.
#include "testkit.h"

#include "pos/birthdays.h"
#include "pos/screens/pventaproductos.h"
#include "pos/sale.h"
#include "preferences/preferences.h"
#include "preferences/screens/upreferencia.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <cerrno>

using namespace trv;

using tk::type;

namespace {

// Text of the message each accepted save shows; a test expecting a successful save compares the
// whole dialog list with this one entry.
const QString kSaved = QStringLiteral("CONFIGURACIÓN GUARDADA EXITOSAMENTE");

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // On a failed open QVERIFY records the failure and returns from this helper only; the calling
    // test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A screen filled from the working folder's settings.
TFPreferencias* openScreen()
{
    auto* w = win<TFPreferencias>();
    // Filled before it is shown, so the fields already hold the stored values when the test reads
    // them.
    w->FillFromSettings();
    w->show();
    return w;
}

} // namespace

// Each test builds its own tk::Fixture: with true the working folder already holds Config.ini,
// config-cab.qlx, config-pie.qlx and Reporte.png, which tests read, compare or remove; without it
// Config.ini is absent. The screen is opened either directly or from the sale screen's MenuItem21,
// where it runs modally and is inspected inside a tk::whenModal callback.
class TestPreferences : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The sign-in's birthday lists are not what these tests look at.
    void cleanup() { birthdayNoticesHook() = nullptr; }

    void controlsAndTexts()
    {
        tk::Fixture fx(true);
        auto* w = openScreen();
        QCOMPARE(w->windowTitle(), QStringLiteral("Preferencias"));
        // Equal minimum and maximum sizes keep the window from being resized.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        auto* tabs = tk::child<QTabWidget>(w, "PageControl1");
        QCOMPARE(tabs->count(), 5);
        QStringList names;
        for (int i = 0; i < tabs->count(); ++i)
            names << tabs->tabText(i);
        QCOMPARE(names, QStringList({"General", "Facturación", "Inventario", "Cliente", "Impresora"}));
        QCOMPARE(tk::child<QPushButton>(w, "BGRAButton1")->text(), QStringLiteral("Examinar"));
        QCOMPARE(tk::child<QPushButton>(w, "BGuardar")->toolTip(), QStringLiteral("Guardar"));
        QCOMPARE(tk::child<QPushButton>(w, "BCerrar")->toolTip(), QStringLiteral("Cerrar"));
        QCOMPARE(tk::child<QLineEdit>(w, "E1")->toolTip(), QStringLiteral("Numeración Inicial"));
        QCOMPARE(tk::child<QLineEdit>(w, "E2")->toolTip(), QStringLiteral("Numeración Final"));
        QCOMPARE(tk::child<QLineEdit>(w, "E7")->toolTip(),
                 QStringLiteral("Ingrese tamaño de la letra de impresión de la factura"));
        QCOMPARE(tk::child<QCheckBox>(w, "RB1")->text(), QStringLiteral("Llevar control del inventario"));
        QCOMPARE(tk::child<QRadioButton>(w, "RadioButton2")->text(), QStringLiteral("Por semana"));
        // Checked after show(), so the group is hidden on its own and not merely because the
        // window is.
        QVERIFY(!tk::child<QGroupBox>(w, "RadioGroup1")->isVisible());
        // The numbering fields take digits only.
        auto* e1 = tk::child<QLineEdit>(w, "E1");
        // The letter and the dash are refused and the digits kept in order, leaving 500.
        type(e1, "5a0-0");
        QCOMPARE(e1->text(), QStringLiteral("500"));
    }

    // Every tab shows what the settings and the header and footer files hold.
    void openShowsStoredValues()
    {
        tk::Fixture fx(true);
        // cliente NO clears CheckBox1, lower-case comun shows R3, de 30 fills E1, inventory state
        // A ticks RB1, mostraring NO clears R5, the alert max keeps its comma, and the birthday
        // keys select RadioButton2 and tick CheckBox3 and CheckBox4; keys not written show
        // defaults, such as 10000 in E2.
        iniWriteAll({{"general", "cliente", "NO"},
                     {"general", "icono", "iconos2.txt"},
                     {"facturacion", "regimen", "comun"},
                     {"facturacion", "Pre", "A7"},
                     {"facturacion", "de", "30"},
                     {"inventario", "controlinv", "A"},
                     {"inventario", "mostraring", "NO"},
                     {"alerta", "max", "3,5"},
                     {"cumple", "semana", "SI"},
                     {"cumple", "siempre", "SI"},
                     {"cumple", "unasolavez", "SI"}});
        // Written with CRLF endings; M2 below shows plain line breaks and drops the last one.
        writeFile(fx.path("config-pie.qlx"), "Gracias\r\nVuelva pronto\r\n");
        wirePreferences();
        CurrentUser = {"ana", "Administrador", "1"};
        auto* sale = win<Tpuntodeventaproductos>();
        sale->StartSaleScreen(1, "Trivanta v1.1 - Punto de venta");
        bool seen = false;
        // The callback receives the modal window; seen records that it ran, since assertions
        // inside a callback that never runs prove nothing.
        tk::whenModal([&](QWidget* m) {
            seen = true;
            auto* w = qobject_cast<TFPreferencias*>(m);
            QVERIFY(w);
            QVERIFY(w->isModal());
            QVERIFY(!w->CheckBox1->isChecked());
            QVERIFY(w->CheckBox2->isChecked());
            QVERIFY(w->RB3->isChecked());
            QCOMPARE(w->M1->toPlainText(),
                     QStringLiteral("TRIVANTA COMIDAS RAPIDAS\nNIT 900.000.000-1\nCalle 10 # 20-30\nTel. 601 555 0000"));
            QCOMPARE(w->M2->toPlainText(), QStringLiteral("Gracias\nVuelva pronto"));
            QCOMPARE(w->E1->text(), QStringLiteral("30"));
            QCOMPARE(w->E2->text(), QStringLiteral("10000"));
            QCOMPARE(w->E3->text(), QStringLiteral("A7"));
            QVERIFY(w->R3->isChecked());  // only "COMUN" is the common regime
            QCOMPARE(w->E7->text(), QStringLiteral("7"));
            QVERIFY(w->RB1->isChecked());
            QVERIFY(!w->R5->isChecked());
            QVERIFY(w->DE1->isEmpty());
            QCOMPARE(w->E4->text(), QStringLiteral("20"));
            QCOMPARE(w->E5->text(), QStringLiteral("6"));
            QCOMPARE(w->E6->text(), QStringLiteral("3,5"));
            QVERIFY(w->RadioButton2->isChecked());
            QVERIFY(w->CheckBox3->isChecked());
            QVERIFY(w->CheckBox4->isChecked());
            // Enabled because CheckBox3 is ticked, the rule birthdayAlwaysEnablesOnce checks.
            QVERIFY(w->CheckBox4->isEnabled());
            QVERIFY(!w->IM1->pixmap().isNull());  // the current logo
        });
        sale->menuAction("MenuItem21")->trigger();
        QVERIFY(seen);
        // Opening with a complete set of files raises no message of any kind.
        QVERIFY(fx.dialogs.shown.isEmpty());
    }

    void birthdayAlwaysEnablesOnce()
    {
        tk::Fixture fx(true);
        auto* w = openScreen();
        // With the fixture's settings CheckBox3 starts clear and CheckBox4 disabled.
        QVERIFY(!w->CheckBox3->isChecked());
        QVERIFY(!w->CheckBox4->isEnabled());
        w->CheckBox3->click();
        QVERIFY(w->CheckBox4->isEnabled());
        w->CheckBox4->click();
        // Clearing CheckBox3 both disables CheckBox4 and clears the tick it got in the step
        // before.
        w->CheckBox3->click();
        QVERIFY(!w->CheckBox4->isChecked());
        QVERIFY(!w->CheckBox4->isEnabled());
    }

    void missingHeaderFileStopsTheOpening()
    {
        tk::Fixture fx(true);
        // Only the header file is removed; the settings and every other file are as the fixture
        // made them.
        QVERIFY(QFile::remove(fx.path("config-cab.qlx")));
        wirePreferences();
        bool shown = false;
        tk::whenModal([&](QWidget*) { shown = true; }, 20);
        QAction* a = nullptr;
        CurrentUser = {"ana", "Administrador", "1"};
        auto* sale = win<Tpuntodeventaproductos>();
        sale->StartSaleScreen(1, "Trivanta v1.1 - Punto de venta");
        a = sale->menuAction("MenuItem21");
        a->trigger();
        // Gives a modal window time to appear before the test asserts that none did.
        QTest::qWait(300);
        QVERIFY(!shown);
        // The error names the missing file and is the only error shown.
        QCOMPARE(fx.dialogs.texts("error"), QStringList({"No se encuentra el archivo config-cab.qlx"}));
    }

    // A new installation without a settings file: the first save writes the
    // whole default set with the screen's values over it, in one file.
    void saveWritesEveryKey()
    {
        tk::Fixture fx;
        // Confirms the start without settings, so every key in the file below comes from the save
        // itself.
        QVERIFY(!QFile::exists(fx.path("Config.ini")));
        auto* w = openScreen();
        w->CheckBox1->setChecked(false);
        w->CheckBox2->setChecked(true);
        w->RB3->setChecked(true);
        // A line break and a backslash, to exercise the one-line escaping used in Config.ini.
        w->M1->setPlainText("EL PUESTO\nNIT 123\\4");
        w->M2->setPlainText("Gracias");
        type(w->E1, "500");
        type(w->E2, "99999");
        type(w->E3, "T9");
        w->R4->setChecked(true);
        // Spaces around the number are trimmed both in the field and in the stored tamletra.
        type(w->E7, " 9 ");
        w->RB1->setChecked(true);
        w->R5->setChecked(false);
        type(w->E4, "30");
        type(w->E5, " 4");
        type(w->E6, "2,5");
        w->RadioButton2->setChecked(true);
        w->CheckBox3->setChecked(true);
        w->CheckBox4->setChecked(true);
        w->BGuardar->click();

        // Exactly one message, the success one, and the window stays open afterwards.
        QCOMPARE(fx.dialogs.texts(), QStringList({kSaved}));
        QVERIFY(w->isVisible());
        QCOMPARE(w->E7->text(), QStringLiteral("9"));
        QCOMPARE(w->E5->text(), QStringLiteral("4"));
        // Every section is written, even keys the screen has no field for, such as icono; hasta
        // 99999 gives digitos 5, its length; R4 stores COMUN; RB1 ticked with no date stores
        // controlinv C and an empty fechainv; the header is one line with backslash-n for each
        // break and a doubled backslash for each backslash.
        QCOMPARE(fx.fileBytes("Config.ini"),
                 QByteArray("[general]\nimagen=reporte.png\ncliente=NO\nimpresion=SI\nicono=iconos2.txt\n"
                            "[facturacion]\nencabezado=EL PUESTO\\nNIT 123\\\\4\npiedepagina=Gracias\nPre=T9\nde=500\n"
                            "hasta=99999\ndigitos=5\nregimen=COMUN\ntamletra=9\n"
                            "[inventario]\ncontrolinv=C\nfechainv=\nmostraring=NO\n"
                            "[advertencia]\nmaximo=30\nminimo=4\n"
                            "[alerta]\nmax=2,5\n"
                            "[cumple]\ndia=NO\nsemana=SI\nmes=NO\nnunca=NO\ncadavez=NO\nsiempre=SI\nunasolavez=SI\n"));
        // The header and footer files hold the plain text, single backslash, each line ended by a
        // newline.
        QCOMPARE(fx.fileBytes("config-cab.qlx"), QByteArray("EL PUESTO\nNIT 123\\4\n"));
        QCOMPARE(fx.fileBytes("config-pie.qlx"), QByteArray("Gracias\n"));
        // The counter holds one less than De, 500 − 1 = 499, so nextOrderNumber gives 500.
        QCOMPARE(fx.rows("SELECT idconsecutivo FROM consecutivo"), QList<QStringList>({{"499"}}));
        QCOMPARE(nextOrderNumber(base()), qint64(500));
        // textFromOneLine turns the stored escapes back into the text typed in M1.
        QCOMPARE(textFromOneLine(iniRead("facturacion", "encabezado")), QStringLiteral("EL PUESTO\nNIT 123\\4"));
    }

    void digitsFollowHasta_data()
    {
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<QString>("digitos");
        QTest::newRow("10000") << "10000" << "5";
        QTest::newRow("999") << "999" << "3";
        // digitos counts the characters of hasta, not its value: 000100 gives 6, not 3.
        QTest::newRow("leading zeros count") << "000100" << "6";
    }
    void digitsFollowHasta()
    {
        QFETCH(QString, hasta);
        QFETCH(QString, digitos);
        tk::Fixture fx(true);
        auto* w = openScreen();
        type(w->E2, hasta);
        w->BGuardar->click();
        QCOMPARE(iniRead("facturacion", "hasta"), hasta);
        QCOMPARE(iniRead("facturacion", "digitos"), digitos);
    }

    // "De" 500 while the counter holds 120: the next order is 500, the sale
    // screen shows it at once, and a second save leaves the counter alone.
    void startNumberSetsTheCounterOnce()
    {
        tk::Fixture fx(true);
        fx.exec("INSERT INTO consecutivo VALUES (120)");
        wireApplication();
        CurrentUser = {"ana", "Administrador", "1"};
        auto* sale = win<Tpuntodeventaproductos>();
        sale->StartSaleScreen(1, "Trivanta v1.1 - Punto de venta");
        // The sale screen shows the counter plus one: 120 gives order 121.
        QCOMPARE(sale->orderNumber(), QStringLiteral("121"));
        tk::whenModal([&](QWidget* m) {
            auto* w = qobject_cast<TFPreferencias*>(m);
            QVERIFY(w);
            type(w->E1, "500");
            w->BGuardar->click();
            QCOMPARE(w->E1->text(), QStringLiteral("500"));
        });
        sale->menuAction("MenuItem21")->trigger();
        QCOMPARE(fx.dialogs.texts(), QStringList({kSaved}));
        QCOMPARE(fx.rows("SELECT idconsecutivo FROM consecutivo"), QList<QStringList>({{"499"}}));
        // The sale screen picks up the new number without being reopened, and LB1 still holds a
        // single line, now with 500.
        QCOMPARE(sale->orderNumber(), QStringLiteral("500"));
        QCOMPARE(sale->LB1->count(), 1);
        QCOMPARE(sale->LB1->item(0)->text(), QStringLiteral("Orden de compra Nº: 500"));
        QCOMPARE(iniRead("facturacion", "de"), QStringLiteral("500"));

        // Two orders later, saving again without touching "De".
        fx.exec("UPDATE consecutivo SET idconsecutivo = 501");
        auto* w = openScreen();
        // De is still 500 as stored, so this save must not set the counter back to 499; doing so
        // would hand out orders 500 and 501 again.
        w->BGuardar->click();
        QCOMPARE(fx.rows("SELECT idconsecutivo FROM consecutivo"), QList<QStringList>({{"501"}}));
    }

    // As a new user would: numbering from 500, inventory control off, no
    // questions after the sale; the next sale is order 500 and needs no open
    // inventory.
    void sellAfterSaving()
    {
        tk::Fixture fx(true);
        wireApplication();
        CurrentUser = {"ana", "Administrador", "1"};
        auto* sale = win<Tpuntodeventaproductos>();
        sale->StartSaleScreen(1, "Trivanta v1.1 - Punto de venta");
        sale->SetClient("79555123");
        tk::whenModal([&](QWidget* m) {
            auto* w = qobject_cast<TFPreferencias*>(m);
            QVERIFY(w);
            type(w->E1, "500");
            // RB1 off stores controlinv N, so the sale below needs no open inventory period.
            w->RB1->setChecked(false);
            w->CheckBox2->setChecked(false);
            w->R5->setChecked(false);
            w->BGuardar->click();
        });
        sale->menuAction("MenuItem21")->trigger();
        QCOMPARE(fx.dialogs.texts(), QStringList({kSaved}));
        QCOMPARE(iniRead("inventario", "controlinv"), QStringLiteral("N"));
        QCOMPARE(sale->LB1->item(0)->text(), QStringLiteral("Orden de compra Nº: 500"));
        // The client set before opening preferences is still listed under the new order number.
        QCOMPARE(sale->LB1->item(1)->text(), QStringLiteral("Cedula Del Cliente: "));
        QCOMPARE(sale->LB1->item(2)->text(), QStringLiteral("79555123"));

        fx.dialogs.clear();
        QVERIFY(sale->AddProductLine("Gaseosa", 1));
        type(sale->E3, "5000");
        sale->b2->click();
        // The sale is stored under order 500, the number the save set, with the client's cedula.
        QCOMPARE(fx.rows("SELECT cod, cliente_cedula FROM ventas"), QList<QStringList>({{"500", "79555123"}}));
        // Storing the sale moves the next order to 501.
        QCOMPARE(sale->orderNumber(), QStringLiteral("501"));
    }

    // A refused save writes nothing: not the settings, not the counter, not
    // the header or footer, not the logo.
    void refusedSaveWritesNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // The accepted range is 1 to eighteen nines; the rows try 25 nines, one more than the
        // maximum (1 and eighteen zeros) and 0.
        const QString start = QStringLiteral("La numeración inicial debe ser un número entero entre 1 y 999999999999999999");
        QTest::newRow("25 nines") << "E1" << QString(25, QLatin1Char('9')) << start;
        QTest::newRow("beyond the counter") << "E1" << "1000000000000000000" << start;
        QTest::newRow("zero") << "E1" << "0" << start;
        QTest::newRow("font size") << "E7" << "siete" << "Ingrese tamaño de la letra de impresión de la factura";
        QTest::newRow("warning max") << "E4" << "veinte" << "El máximo del rango de advertencia debe ser un número";
        // Two commas make no number, while a single comma, as in 2,5, is accepted.
        QTest::newRow("alert max") << "E6" << "1,2,3" << "El máximo de la alerta debe ser un número";
    }
    void refusedSaveWritesNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        tk::Fixture fx(true);
        fx.exec("INSERT INTO consecutivo VALUES (120)");
        const QByteArray ini = fx.fileBytes("Config.ini");
        const QByteArray cab = fx.fileBytes("config-cab.qlx");
        const QByteArray pie = fx.fileBytes("config-pie.qlx");
        const QByteArray logo = fx.fileBytes("Reporte.png");
        auto* w = openScreen();
        // Changes on several tabs, so a partly written save would show in one of the files
        // compared below.
        w->M1->setPlainText("OTRO ENCABEZADO");
        w->M2->setPlainText("OTRO PIE");
        w->CheckBox1->setChecked(false);
        w->RB1->setChecked(false);
        w->RadioButton1->setChecked(true);
        type(w->E2, "5000");
        // Other rows need a valid E1, so the only refusal is the row's own field, and a save that
        // went ahead would have set the counter to 699.
        if (field != "E1")
            type(w->E1, "700");
        type(tk::child<QLineEdit>(w, field), value);
        w->BGuardar->click();

        QCOMPARE(fx.dialogs.texts(), QStringList({message}));
        // Refusals come as information messages, and focus goes to the refused field.
        QCOMPARE(fx.dialogs.shown.first().kind, QStringLiteral("info"));
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(tk::child<QLineEdit>(w, field)));
        QCOMPARE(fx.fileBytes("Config.ini"), ini);
        QCOMPARE(fx.fileBytes("config-cab.qlx"), cab);
        QCOMPARE(fx.fileBytes("config-pie.qlx"), pie);
        QCOMPARE(fx.fileBytes("Reporte.png"), logo);
        // The counter keeps 120 although E1 asks for a different start.
        QCOMPARE(fx.rows("SELECT idconsecutivo FROM consecutivo"), QList<QStringList>({{"120"}}));
    }

    // A file that cannot be written ends the save with its error and leaves
    // the counter and the settings as they were.
    void failedWriteKeepsTheCounter()
    {
        tk::Fixture fx(true);
        fx.exec("INSERT INTO consecutivo VALUES (120)");
        const QByteArray ini = fx.fileBytes("Config.ini");
        QVERIFY(QFile::remove(fx.path("config-pie.qlx")));
        // A folder in the footer file's place makes writing it fail.
        QVERIFY(QDir(fx.dir.path()).mkdir("config-pie.qlx"));
        // savePreferences is called without the screen; only start and footer are set in p, the
        // rest keeps Preferences' defaults.
        Preferences p;
        p.start = "500";
        p.footer = "Gracias";
        QVERIFY_THROWS_EXCEPTION(FileError, savePreferences(base(), p));
        // For start 500 a completed save would store 499; 120 remains.
        QCOMPARE(fx.rows("SELECT idconsecutivo FROM consecutivo"), QList<QStringList>({{"120"}}));
        QCOMPARE(fx.fileBytes("Config.ini"), ini);
    }

    // "Guardar" on a full disk: the error says what failed, never the
    // success message; the files and the counter are as they were.
    void fullDiskSaysSoAndKeepsEverything()
    {
        tk::Fixture fx(true);
        fx.exec("INSERT INTO consecutivo VALUES (120)");
        const QByteArray ini = fx.fileBytes("Config.ini"), cab = fx.fileBytes("config-cab.qlx");
        auto* w = openScreen();
        w->M1->setPlainText("OTRA CABECERA");
        w->E1->clear();
        type(w->E1, "354");
        // The hook reports ENOSPC only when syncing Config.ini, and 0, no fault, for every other
        // target and stage.
        setWriteFault([](const QString& target, WriteStage stage) {
            return stage == WriteStage::Sync && target.endsWith("Config.ini") ? ENOSPC : 0;
        });
        w->BGuardar->click();
        // Cleared before the asserts so the fault cannot reach writes later in the run.
        setWriteFault(nullptr);
        QCOMPARE(fx.dialogs.texts(),
                 QStringList({QStringLiteral("No se pudo guardar el archivo \"%1\": el disco está lleno. El archivo "
                                             "anterior se conserva sin cambios.")
                                  .arg(fx.path("Config.ini"))}));
        QCOMPARE(fx.fileBytes("Config.ini"), ini);
        // The header file keeps its old bytes although M1 was changed, so the new header is not
        // written either.
        QCOMPARE(fx.fileBytes("config-cab.qlx"), cab);
        QCOMPARE(fx.rows("SELECT idconsecutivo FROM consecutivo"), QList<QStringList>({{"120"}}));
    }

    void emptyBoxesLeaveTheirKeysAndFiles()
    {
        tk::Fixture fx(true);
        const QByteArray cab = fx.fileBytes("config-cab.qlx");
        // dia stored SI; with none of the three period buttons ticked the save keeps it and writes
        // no semana.
        iniWrite("cumple", "dia", "SI");
        auto* w = openScreen();
        // Whitespace only counts as empty: the header file and encabezado keep their old contents.
        w->M1->setPlainText("  \n");
        // Each cleared field keeps its stored value rather than writing an empty key; E5 is left
        // filled.
        for (QLineEdit* e : {w->E1, w->E2, w->E3, w->E4, w->E6, w->E7})
            e->clear();
        for (QRadioButton* r : {w->RadioButton1, w->RadioButton2, w->RadioButton3}) {
            // A checked auto-exclusive radio button ignores setChecked(false), so exclusivity is
            // turned off first.
            r->setAutoExclusive(false);
            r->setChecked(false);
        }
        w->BGuardar->click();
        QCOMPARE(fx.dialogs.texts(), QStringList({kSaved}));
        QCOMPARE(fx.fileBytes("config-cab.qlx"), cab);
        QCOMPARE(iniRead("facturacion", "encabezado"), QStringLiteral("Trivanta V 1.1"));
        QCOMPARE(iniRead("facturacion", "de"), QStringLiteral("1"));
        QCOMPARE(iniRead("facturacion", "hasta"), QStringLiteral("10000"));
        QCOMPARE(iniRead("facturacion", "pre"), QStringLiteral("16T"));
        QCOMPARE(iniRead("facturacion", "tamletra"), QStringLiteral("7"));
        QCOMPARE(iniRead("advertencia", "maximo"), QStringLiteral("20"));  // both or neither
        QCOMPARE(iniRead("alerta", "max"), QStringLiteral("5"));
        QCOMPARE(iniRead("cumple", "dia"), QStringLiteral("SI"));
        QCOMPARE(iniRead("cumple", "semana"), QString());
        // With E1 empty De stays 1 and no counter row is written.
        QVERIFY(fx.rows("SELECT * FROM consecutivo").isEmpty());
    }

    // Unticking RB1 stores N and leaves fechainv as it was; ticking it turns N into C, keeps A or
    // C as stored, and a date set in DE1 turns C into A with that date as fechainv.
    void inventoryControl_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("fecha");
        QTest::newRow("off") << "C" << false << "" << "N" << "";
        QTest::newRow("off while open") << "A" << false << "" << "N" << "2026-12-01";
        QTest::newRow("on again") << "N" << true << "" << "C" << "";
        QTest::newRow("on keeps open") << "A" << true << "" << "A" << "2026-12-01";
        QTest::newRow("on keeps closed") << "C" << true << "" << "C" << "";
        QTest::newRow("past period") << "C" << true << "2026-11-20" << "A" << "2026-11-20";
    }
    void inventoryControl()
    {
        QFETCH(QString, stored);
        QFETCH(bool, ticked);
        QFETCH(QString, date);
        QFETCH(QString, control);
        QFETCH(QString, fecha);
        tk::Fixture fx(true);
        iniWriteAll({{"inventario", "controlinv", stored},
                     {"inventario", "fechainv", stored == "A" ? "2026-12-01" : ""}});
        auto* w = openScreen();
        // RB1 is ticked for both A and C and clear only for N.
        QCOMPARE(w->RB1->isChecked(), stored != "N");
        w->RB1->setChecked(ticked);
        w->DE1->setStoredText(date);
        w->BGuardar->click();
        QCOMPARE(iniRead("inventario", "controlinv"), control);
        QCOMPARE(iniRead("inventario", "fechainv"), fecha);
    }

    // A picture is saved as "Reporte.png" in PNG form at once; a bad one is
    // refused and the old logo stays.
    void logo()
    {
        tk::Fixture fx(true);
        QImage jpeg(40, 30, QImage::Format_RGB32);
        jpeg.fill(Qt::red);
        // A JPEG source, so the saved logo must be converted rather than copied.
        QVERIFY(jpeg.save(fx.path("foto.jpg"), "JPG"));
        auto* w = openScreen();
        fx.dialogs.answer(fx.path("foto.jpg"));
        w->BGRAButton1->click();
        QVERIFY(fx.dialogs.texts("error").isEmpty());
        const QByteArray png = fx.fileBytes("Reporte.png");
        // The PNG signature shows the file was re-encoded, and the size check that the picture
        // itself was kept.
        QVERIFY(png.startsWith("\x89PNG"));
        QCOMPARE(QImage::fromData(png).size(), QSize(40, 30));
        QCOMPARE(w->lastPicture(), fx.path("foto.jpg"));
        // The chooser opens where the last picture was.
        fx.dialogs.clear();
        w->BGRAButton1->click();  // cancelled
        // The cancelled chooser's shown text is the folder of the last picture, and the logo is
        // untouched.
        QCOMPARE(fx.dialogs.shown.first().text, fx.dir.path());
        QCOMPARE(fx.fileBytes("Reporte.png"), png);
        // A save after a chosen logo names it in the settings.
        iniWrite("general", "imagen", "otro.png");
        w->BGuardar->click();
        QCOMPARE(iniRead("general", "imagen"), QStringLiteral("reporte.png"));
    }

    void badPictureIsRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a picture") << "nota.png" << "No se puede leer la imagen nota.png";
        QTest::newRow("missing") << "nada.jpg" << "No se puede leer la imagen nada.jpg";
        QTest::newRow("huge") << "ancha.png"
                              << "La imagen ancha.png es demasiado grande: el logo admite hasta 8000 x 8000 píxeles y 30 MB";
    }
    void badPictureIsRefused()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        tk::Fixture fx(true);
        writeFile(fx.path("nota.png"), "esto no es una imagen\n");
        // 8001 pixels wide is one over the 8000 limit; a two-row one-bit image keeps the file far
        // below 30 MB, so the width alone refuses it.
        QImage wide(8001, 2, QImage::Format_Mono);
        wide.fill(0);
        QVERIFY(wide.save(fx.path("ancha.png"), "PNG"));
        const QByteArray logo = fx.fileBytes("Reporte.png");
        QVERIFY(!logo.isEmpty());
        auto* w = openScreen();
        fx.dialogs.answer(fx.path(file));
        w->BGRAButton1->click();
        QCOMPARE(fx.dialogs.texts("error"), QStringList({message}));
        QCOMPARE(fx.fileBytes("Reporte.png"), logo);
        // Neither a temporary nor a lower-case copy is left beside the logo.
        const QStringList left = QDir(fx.dir.path()).entryList({"Reporte*", "reporte*"}, QDir::Files);
        QCOMPARE(left, QStringList({"Reporte.png"}));
    }

    // Closing empties the numbering and limit fields, the date, the radio
    // buttons and the birthday boxes; the next opening shows what is stored.
    void closingResetsTheFields()
    {
        tk::Fixture fx(true);
        // mes, siempre and unasolavez are stored so the reopened screen can show them ticked after
        // the close cleared them.
        iniWriteAll({{"cumple", "mes", "SI"}, {"cumple", "siempre", "SI"}, {"cumple", "unasolavez", "SI"}});
        auto* w = openScreen();
        type(w->E1, "77");
        type(w->E4, "99");
        w->DE1->setStoredText("2026-11-20");
        // Unsaved changes; the close must discard them.
        w->RadioButton1->setChecked(true);
        w->BCerrar->click();
        QVERIFY(!w->isVisible());
        for (QLineEdit* e : {w->E1, w->E2, w->E3, w->E4, w->E5, w->E6})
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
        QVERIFY(w->DE1->isEmpty());
        for (QRadioButton* r : {w->RB2, w->RB3, w->R3, w->R4, w->RadioButton1, w->RadioButton2, w->RadioButton3})
            QVERIFY2(!r->isChecked(), qPrintable(r->objectName()));
        QVERIFY(!w->CheckBox3->isChecked());
        QVERIFY(!w->CheckBox4->isChecked());
        QVERIFY(!QFile::exists(fx.path("Config.ini.new")));

        // Reopening shows the stored values, not what was typed before closing: E1 1 and E4 20
        // rather than 77 and 99.
        w = openScreen();
        QCOMPARE(w->E1->text(), QStringLiteral("1"));
        QCOMPARE(w->E4->text(), QStringLiteral("20"));
        QVERIFY(w->DE1->isEmpty());
        // mes is shown by RadioButton3 and the fixture's regime by R4.
        QVERIFY(w->RadioButton3->isChecked());
        QVERIFY(w->R4->isChecked());
        QVERIFY(w->CheckBox3->isChecked());
        QVERIFY(w->CheckBox4->isChecked());
        QVERIFY(fx.dialogs.shown.isEmpty());
    }

    void oneLineForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("one line") << "Gracias" << "Gracias";
        // CRLF counts as one break and the final line end is dropped, so three lines become A, B
        // and C with each break written as backslash-n.
        QTest::newRow("lines") << "A\nB\r\nC\n" << "A\\nB\\nC";
        // A backslash is doubled, so the literal text backslash-n is not read back as a line
        // break.
        QTest::newRow("backslash") << "C:\\n" << "C:\\\\n";
    }
    void oneLineForm()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QCOMPARE(oneLineText(text), stored);
        // Reading back gives the text's lines joined with plain newlines, the normalised text
        // rather than the original bytes.
        QCOMPARE(textFromOneLine(stored), textLines(text).join('\n'));
    }
};

QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
