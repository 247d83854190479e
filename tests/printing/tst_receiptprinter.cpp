// The receipt printer as a shop uses it, against a fake network printer on
// 127.0.0.1: a sale's receipt and drawer pulse, decoded from the bytes the
// printer got; a printer that is off (the message, the receipt waiting) and
// the reprint once it is back; the drawer without a receipt; the system's
// print dialog cancelled; "Abrir cajón"; the "Impresora" tab and its test
// ticket; and "--reprint N" from the command line.
#include "printkit.h"
#include "salekit.h"
#include "testkit.h"

#include "pos/screens/pventaproductos.h"
#include "preferences/screens/upreferencia.h"
#include "printing/drawer.h"
#include "printing/printqueue.h"
#include "printing/screens/printdesk.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <memory>

using namespace trv;
using tk::items;
using tk::type;

namespace {

constexpr int kGuardMs = 60000;   // a guard against a hang, never a measure

const QString kQuestion = QStringLiteral("VENTA REALIZADA\r\nCAMBIO = %1\r\n¿DESEA IMPRIMIR LA ORDEN DE COMPRA?");

// A demo shop whose receipts go to the network printer at `destination`,
// with the drawer, a Spanish header and a product whose name wraps.
void networkShop(tk::Fixture& fx, const QString& destination, bool drawer = true)
{
    iniWrite(QStringLiteral("inventario"), QStringLiteral("controlinv"), QStringLiteral("N"));
    iniWrite(QStringLiteral("inventario"), QStringLiteral("mostraring"), QStringLiteral("NO"));
    iniWrite(QStringLiteral("general"), QStringLiteral("impresion"), QStringLiteral("SI"));
    iniWrite(QStringLiteral("impresora"), QStringLiteral("tipo"), QStringLiteral("red"));
    iniWrite(QStringLiteral("impresora"), QStringLiteral("destino"), destination);
    iniWrite(QStringLiteral("impresora"), QStringLiteral("ancho"), QStringLiteral("32"));
    iniWrite(QStringLiteral("impresora"), QStringLiteral("cajon"), drawer ? QStringLiteral("SI") : QStringLiteral("NO"));
    QFile header(fx.path("config-cab.qlx"));
    QVERIFY(header.open(QIODevice::WriteOnly | QIODevice::Truncate));
    header.write(QStringLiteral("Comidas Rápidas El Ñandú\r\nNIT 900.123.456-7\r\n").toUtf8());
    header.close();
    fx.exec("INSERT INTO usuario VALUES (1, 'Administrador General', 'admin', '', 'Administrador')");
    fx.exec("INSERT INTO producto VALUES (NULL, 6, 'Jugo de guanábana con leche y piña', 5000, '', '')");
    wirePrinting();
}

// Sells one "Gaseosa" and one juice to Andrés Pérez, paid with 10000 in
// cash (or on credit), answering `print` to the receipt's question. The
// order is 8000, the change 2000.
void sell(Tpuntodeventaproductos* s, tk::Fixture& fx, bool print, bool cash = true)
{
    QVERIFY(s->AddProductLine(QStringLiteral("Gaseosa"), 1));
    QVERIFY(s->AddProductLine(QStringLiteral("Jugo de guanábana con leche y piña"), 1));
    s->SetClient(QStringLiteral("79555123"));
    type(s->E3, QStringLiteral("10000"));
    (cash ? s->RB1 : s->RB2)->setChecked(true);
    fx.dialogs.answer(print);
    s->b2->click();
}

pk::Decoded decoded(const QByteArray& bytes)
{
    return pk::readEscPos(pk::withoutStatus(bytes), CodePage::Cp858);
}

// The kinds and failures of what the desk told, in order.
QStringList outcomes(const QSignalSpy& told)
{
    QStringList out;
    for (const QList<QVariant>& args : told) {
        for (const PrintResult& r : args.at(0).value<QList<PrintResult>>())
            out << printJobKindText(r.kind) + (r.ok() ? QString() : QStringLiteral(" falla"));
    }
    return out;
}

QAction* menuItem(TWorkScreen* screen, const char* name)
{
    QAction* a = screen->menuAction(QString::fromLatin1(name));
    if (!a)
        qFatal("menu item %s not found", name);
    return a;
}

} // namespace

class ReceiptPrinterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Tried as a new shop would: a sale prints its receipt and opens the
    // drawer; with the printer off the sale is stored, the message names the
    // printer and the cause, and the receipt waits; once the printer is
    // back, "Reimprimir último tiquete" prints it.
    void saleWithThePrinterOnOffAndBack()
    {
        tk::Fixture fx(true);
        auto printer = std::make_unique<pk::FakePrinter>();
        const int port = printer->port();
        networkShop(fx, printer->destination());
        auto* s = tk::openSale();
        QSignalSpy told(&printDesk(), &PrintDesk::told);

        sell(s, fx, true);
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, kGuardMs);
        QCOMPARE(outcomes(told), (QStringList{"cajon", "tiquete"}));
        QCOMPARE(fx.dialogs.texts(), QStringList{kQuestion.arg(2000)});
        QCOMPARE(fx.rows("SELECT cod, cliente_cedula, total, pago, pagado, cambio FROM ventas"),
                 (QList<QStringList>{{"1", "79555123", "8000", "Efectivo", "10000", "2000"}}));
        QVERIFY(fx.fileBytes("Venta.txt").contains("Tiquete :16T00001\r\n"));
        QVERIFY(pendingPrintJobs().isEmpty());

        // The drawer first, as a job of its own, then the receipt.
        const pk::Decoded d = decoded(printer->received());
        QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
        QVERIFY(d.startsWithInit);
        QCOMPARE(d.pulses, (QList<pk::Pulse>{{2, 25, 125}}));
        QCOMPARE(d.events.indexOf(QStringLiteral("pulse 2 25 125")) < d.events.lastIndexOf(QStringLiteral("init")), true);
        QCOMPARE(d.pageNumber, 19);
        QCOMPARE(d.cuts, 1);
        QCOMPARE(d.events.last(), QStringLiteral("cut"));
        QCOMPARE(d.barcodes, QStringList{"16T00001"});
        const pk::Line* name = d.find(QStringLiteral("Comidas Rápidas El Ñandú"));
        QVERIFY(name);
        QCOMPARE(name->align, 1);
        const pk::Line* ticket = d.find(QStringLiteral("Tiquete :16T00001"));
        QVERIFY(ticket);
        QVERIFY(ticket->doubleHeight);
        const QStringList texts = d.texts();
        QVERIFY2(texts.contains(QStringLiteral("Nombre: Andrés Pérez")), qPrintable(texts.join('\n')));
        QVERIFY(texts.contains(QStringLiteral("Cédula: 79555123")));
        // Quantity, name and amount at 32 characters; the long name wraps.
        const qsizetype juice = texts.indexOf(QStringLiteral("   1 Jugo de guanábana con  5000"));
        QVERIFY2(juice >= 0, qPrintable(texts.join('\n')));
        QCOMPARE(texts.at(juice - 1), QStringLiteral("   1 Gaseosa                3000"));
        QCOMPARE(texts.at(juice + 1), QStringLiteral("     leche y piña"));
        for (const QString& l : texts)
            QVERIFY2(l.size() <= 32, qPrintable(l));
        QVERIFY(texts.contains(QRegularExpression(QStringLiteral("^TOTAL +8000$"))));
        QVERIFY(texts.contains(QRegularExpression(QStringLiteral("^Valor Pagado +10000$"))));
        QVERIFY(texts.contains(QRegularExpression(QStringLiteral("^Cambio +2000$"))));
        QVERIFY(texts.contains(QStringLiteral("Vendedor: Administrador General")));

        // The printer goes off: the next sale is stored all the same.
        printer.reset();
        fx.dialogs.clear();
        sell(s, fx, true);
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 2, kGuardMs);
        QCOMPARE(fx.value("SELECT count(*) FROM ventas WHERE cod = 2"), QStringLiteral("1"));
        const QString cause = QStringLiteral("NO HAY CONEXIÓN CON LA IMPRESORA DE RED 127.0.0.1:%1: RECHAZÓ LA CONEXIÓN. "
                                             "REVISE QUE ESTÉ ENCENDIDA Y CONECTADA")
                                  .arg(port);
        QCOMPARE(fx.dialogs.texts(), (QStringList{kQuestion.arg(2000), QStringLiteral("NO SE ABRIÓ EL CAJÓN.\r\n"
                                                                                      "NO SE IMPRIMIÓ EL TIQUETE DE LA ORDEN 2.\r\n")
                                                                           + cause
                                                                           + QStringLiteral("\r\nEL TIQUETE QUEDA EN ESPERA. "
                                                                                            "¿DESEA INTENTAR DE NUEVO?")}));
        QCOMPARE(fx.dialogs.shown.last().kind, QStringLiteral("ask"));
        QCOMPARE(pendingPrintJobs().size(), 1);
        QCOMPARE(pendingPrintJobs().first().order, QStringLiteral("2"));
        QCOMPARE(items(s->LB1), QStringList{"Orden de compra Nº: 3"});

        // Back on: the receipt that waited is printed and no longer waits.
        printer = std::make_unique<pk::FakePrinter>(pk::FakePrinter::Mode::Reads, port);
        fx.dialogs.clear();
        menuItem(s, "MenuReimprimir")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 3, kGuardMs);
        QCOMPARE(fx.dialogs.texts(), QStringList());
        const pk::Decoded again = decoded(printer->received());
        QVERIFY2(again.error.isEmpty(), qPrintable(again.error));
        QVERIFY(again.find(QStringLiteral("Tiquete :16T00002")));
        QCOMPARE(again.barcodes, QStringList{"16T00002"});
        QVERIFY(again.pulses.isEmpty());   // a copy does not open the drawer
        QCOMPARE(again.cuts, 1);
        QVERIFY(pendingPrintJobs().isEmpty());

        // Nothing waits any more.
        menuItem(s, "MenuPendientes")->trigger();
        QCOMPARE(fx.dialogs.texts(), QStringList{"NO HAY TIQUETES EN ESPERA"});
    }

    // A receipt left waiting when the program ended is offered at the next
    // start and printed on "Yes".
    void waitingReceiptsAreOfferedAtStart()
    {
        tk::Fixture fx(true);
        const int port = pk::closedPort();
        networkShop(fx, QStringLiteral("127.0.0.1:%1").arg(port), false);
        auto* s = tk::openSale();
        {
            QSignalSpy told(&printDesk(), &PrintDesk::told);
            sell(s, fx, true);
            QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, kGuardMs);
        }
        QCOMPARE(pendingPrintJobs().size(), 1);
        WindowRegistry::reset();
        new Tbase(qApp);

        pk::FakePrinter printer(pk::FakePrinter::Mode::Reads, port);
        fx.dialogs.clear();
        fx.dialogs.answer(true);
        wirePrinting();
        QSignalSpy told(&printDesk(), &PrintDesk::told);
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, kGuardMs);
        QCOMPARE(fx.dialogs.texts(), QStringList{"HAY 1 TIQUETE SIN IMPRIMIR EN ESPERA. ¿DESEA IMPRIMIRLO AHORA?"});
        QVERIFY(decoded(printer.received()).find(QStringLiteral("Tiquete :16T00001")));
        QVERIFY(pendingPrintJobs().isEmpty());
    }

    // Every cash sale opens the drawer, printed or not; a sale on credit
    // does not; without a drawer nothing is sent unless a receipt is asked.
    void drawerFollowsCashSales_data()
    {
        QTest::addColumn<bool>("drawer");
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("cash");
        QTest::addColumn<int>("pulses");
        QTest::addColumn<int>("cuts");
        QTest::newRow("cash, no receipt") << true << false << true << 1 << 0;
        QTest::newRow("cash, receipt") << true << true << true << 1 << 1;
        QTest::newRow("credit, no receipt") << true << false << false << 0 << 0;
        QTest::newRow("credit, receipt") << true << true << false << 0 << 1;
        QTest::newRow("no drawer, cash, receipt") << false << true << true << 0 << 1;
    }
    void drawerFollowsCashSales()
    {
        QFETCH(bool, drawer);
        QFETCH(bool, print);
        QFETCH(bool, cash);
        tk::Fixture fx(true);
        pk::FakePrinter printer;
        networkShop(fx, printer.destination(), drawer);
        auto* s = tk::openSale();
        QSignalSpy told(&printDesk(), &PrintDesk::told);
        sell(s, fx, print, cash);
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QStringLiteral("1"));
        QCOMPARE(fx.value("SELECT pago FROM ventas"), cash ? QStringLiteral("Efectivo") : QStringLiteral("Credito"));
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), print || (drawer && cash) ? 1 : 0, kGuardMs);
        const pk::Decoded d = decoded(printer.received());
        QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
        QTEST(int(d.pulses.size()), "pulses");
        QTEST(d.cuts, "cuts");
        QCOMPARE(fx.dialogs.texts(), QStringList{kQuestion.arg(2000)});
    }

    // With the system's printer, cancelling its dialog is no error: nothing
    // is shown, the sale and "Venta.txt" are kept, nothing is printed.
    void cancellingThePrintDialogShowsNothing()
    {
        tk::Fixture fx(true);
        pk::FakePrinter printer;
        networkShop(fx, printer.destination());
        iniWrite(QStringLiteral("impresora"), QStringLiteral("tipo"), QStringLiteral("sistema"));
        fx.dialogs.pdfPath = fx.path("recibo.pdf");
        auto* s = tk::openSale();
        QVERIFY(s->AddProductLine(QStringLiteral("Gaseosa"), 1));
        s->SetClient(QStringLiteral("79555123"));
        type(s->E3, QStringLiteral("5000"));
        fx.dialogs.answer(true);    // print the receipt
        fx.dialogs.answer(false);   // cancel the print dialog
        s->b2->click();
        QCOMPARE(fx.dialogs.texts(), (QStringList{kQuestion.arg(2000), QString()}));
        QCOMPARE(fx.dialogs.shown.last().kind, QStringLiteral("print"));
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QStringLiteral("1"));
        QVERIFY(fx.fileBytes("Venta.txt").contains("Tiquete :16T00001\r\n"));
        QVERIFY(!QFile::exists(fx.path("recibo.pdf")));
        // The system's printer sends no ESC/POS and opens no drawer.
        QCOMPARE(printer.connections(), 0);
        QCOMPARE(items(s->LB1), QStringList{"Orden de compra Nº: 2"});
    }

    // "Abrir cajón" is the administrator's: it sends the pulse and passes
    // the opening to the place that records it.
    void openingTheDrawerByHand()
    {
        tk::Fixture fx(true);
        pk::FakePrinter printer;
        networkShop(fx, printer.destination());
        QList<DrawerOpening> openings;
        drawerOpeningObserver() = [&](const DrawerOpening& o) { openings << o; };
        auto* s = tk::openSale();
        QAction* open = menuItem(s, "MenuAbrirCajon");
        QCOMPARE(open->text(), QStringLiteral("Abrir cajón"));
        QVERIFY(open->isVisible());
        QSignalSpy told(&printDesk(), &PrintDesk::told);
        open->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, kGuardMs);
        drawerOpeningObserver() = nullptr;
        QCOMPARE(decoded(printer.received()).pulses, (QList<pk::Pulse>{{2, 25, 125}}));
        QCOMPARE(fx.dialogs.texts(), QStringList());
        QCOMPARE(openings.size(), 1);
        QCOMPARE(openings.first().reason, DrawerOpening::Reason::Manual);
        QCOMPARE(openings.first().user, QStringLiteral("admin"));
        QCOMPARE(menuItem(s, "MenuReimprimir")->text(), QStringLiteral("Reimprimir último tiquete"));
        QCOMPARE(menuItem(s, "MenuPendientes")->text(), QStringLiteral("Imprimir tiquetes pendientes"));

        // Nothing printed yet in this shop: nothing to reprint.
        menuItem(s, "MenuReimprimir")->trigger();
        QCOMPARE(fx.dialogs.texts(), QStringList{"NO HAY UN TIQUETE PARA REIMPRIMIR"});
    }

    void employeesDoNotOpenTheDrawer()
    {
        tk::Fixture fx(true);
        pk::FakePrinter printer;
        networkShop(fx, printer.destination());
        CurrentUser = {QStringLiteral("ana"), QStringLiteral("Empleado"), QStringLiteral("2")};
        auto* s = tk::openSale();
        QAction* open = menuItem(s, "MenuAbrirCajon");
        QVERIFY(!open->isVisible());
        open->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(printer.connections(), 0);
    }

    // The "Impresora" tab: what the file says, the test ticket as the tab
    // says (saved or not), a refused value, and the save.
    void preferencesTab()
    {
        tk::Fixture fx(true);
        pk::FakePrinter printer;
        auto* w = win<TFPreferencias>();
        w->FillFromSettings();
        w->show();
        auto* tabs = tk::child<QTabWidget>(w, "PageControl1");
        QCOMPARE(tabs->tabText(tabs->count() - 1), QStringLiteral("Impresora"));
        QCOMPARE(w->CBTipo->currentData().toString(), QStringLiteral("sistema"));
        QVERIFY(!w->EDestino->isEnabled());
        QCOMPARE(w->BProbar->text(), QStringLiteral("Probar impresora"));

        w->CBTipo->setCurrentIndex(w->CBTipo->findData(QStringLiteral("red")));
        QVERIFY(w->EDestino->isEnabled());
        type(w->EDestino, QStringLiteral("127.0.0.1:99999"));
        w->BProbar->click();
        QCOMPARE(fx.dialogs.texts().size(), 1);
        QCOMPARE(fx.dialogs.shown.first().kind, QStringLiteral("info"));
        QVERIFY(fx.dialogs.texts().first().contains(QStringLiteral("99999")));
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("TabImpresora"));
        QCOMPARE(printer.connections(), 0);

        fx.dialogs.clear();
        type(w->EDestino, printer.destination());
        w->CKCajon->setChecked(true);
        QSignalSpy told(&printDesk(), &PrintDesk::told);
        w->BProbar->click();
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, kGuardMs);
        QCOMPARE(fx.dialogs.texts(),
                 QStringList{QStringLiteral("PRUEBA DE IMPRESIÓN ENVIADA A LA IMPRESORA DE RED ") + printer.destination()});
        const pk::Decoded d = decoded(printer.received());
        QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
        QCOMPARE(d.pulses.size(), 1);
        QCOMPARE(d.cuts, 1);
        QVERIFY(d.texts().contains(QStringLiteral("Minúsculas: á é í ó ú ü ñ")));
        QVERIFY(d.texts().contains(QStringLiteral("Signos: ¿ ¡ €")));
        QVERIFY(d.texts().contains(QStringLiteral("¿Qué pidió? ¡Señor Núñez, güero!")));
        // Tried, not saved.
        QCOMPARE(readConfig().printer.kind, PrinterConfig::Kind::System);

        fx.dialogs.clear();
        w->BGuardar->click();
        QCOMPARE(fx.dialogs.texts(), QStringList{"CONFIGURACIÓN GUARDADA EXITOSAMENTE"});
        const PrinterConfig saved = readConfig().printer;
        QCOMPARE(saved.kind, PrinterConfig::Kind::Network);
        QCOMPARE(saved.destination, printer.destination());
        QVERIFY(saved.drawer);
        QVERIFY(saved.problems.isEmpty());
    }

    // "trivanta --workdir DIR --reprint N": the receipt of a stored order on
    // the direct printer; errors are one line on stderr and a non-zero exit.
    void reprintFromTheCommandLine()
    {
        tk::Fixture fx(true);
        pk::FakePrinter printer;
        networkShop(fx, printer.destination());
        auto* s = tk::openSale();
        QSignalSpy told(&printDesk(), &PrintDesk::told);
        sell(s, fx, false);
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, kGuardMs);
        const qsizetype drawerBytes = printer.received().size();
        WindowRegistry::reset();

        auto run = [&](const QStringList& args, int rc, const QString& out, const QString& err) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove(QStringLiteral("DISPLAY"));
            p.setProcessEnvironment(env);
            p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../trivanta"),
                    QStringList{QStringLiteral("--workdir"), fx.dir.path()} + args);
            QVERIFY(p.waitForFinished(kGuardMs));
            QCOMPARE(QString::fromUtf8(p.readAllStandardError()), err);
            QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), out);
            QCOMPARE(p.exitCode(), rc);
        };
        const QString label = QStringLiteral("LA IMPRESORA DE RED ") + printer.destination();
        run({"--reprint", "1"}, 0, QStringLiteral("TIQUETE DE LA ORDEN 1 ENVIADO A %1\n").arg(label), QString());
        const pk::Decoded d = decoded(printer.received().mid(drawerBytes));
        QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
        QVERIFY(d.find(QStringLiteral("Tiquete :16T00001")));
        QVERIFY(d.pulses.isEmpty());
        QCOMPARE(d.cuts, 1);

        run({"--reprint", "7"}, 1, QString(), QStringLiteral("La venta 7 no está registrada\n"));
        run({"--reprint", "siete"}, 2, QString(),
            QStringLiteral("El número de orden \"siete\" no es válido: escriba un número entero mayor que cero\n"));
        iniWrite(QStringLiteral("impresora"), QStringLiteral("tipo"), QStringLiteral("sistema"));
        run({"--reprint", "1"}, 1, QString(),
            QStringLiteral("LA IMPRESORA DEL SISTEMA SE USA CON EL DIÁLOGO DE IMPRESIÓN: PARA IMPRIMIR DIRECTO ELIJA OTRO "
                           "TIPO DE IMPRESORA EN PREFERENCIAS\n"));
        QVERIFY(pendingPrintJobs().isEmpty());
    }
};

QTEST_MAIN(ReceiptPrinterTest)
#include "tst_receiptprinter.moc"
