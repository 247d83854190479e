// Sending to the printer without a printer: a fake network printer on
// 127.0.0.1 (reading, reading slowly, not reading, reporting its paper and
// cover), a fake serial printer on a pseudo-terminal, USB and file
// destinations; the runner that sends off the caller's thread and the
// queue that keeps each receipt on disk until the printer has taken it.
#include "printkit.h"
#include "printing/printrunner.h"
#include "printing/tickets.h"

#include <QSignalSpy>

#include <sys/stat.h>

using namespace trv;
using Kind = PrinterConfig::Kind;

namespace {

// Builds a configuration with only the printer type and destination set, so every other field
// keeps the default that PrinterConfig itself gives.
PrinterConfig printerOf(Kind kind, const QString& destination)
{
    PrinterConfig p;
    p.kind = kind;
    p.destination = destination;
    return p;
}

// The receipt of order `order` with `extra` more item lines (to make it long).
PrintJob receiptJob(const PrinterConfig& printer, int extra = 0, const QString& order = "42")
{
    // The ticket number is the order with "16T000" in front, so order "42" gives "16T00042", the
    // text the network test later finds on the receipt and decodes as its barcode.
    ReceiptTicket r;
    r.orderNumber = order;
    r.ticketNumber = "16T000" + order;
    r.date = "14/12/2026";
    r.time = "10:31:05";
    r.clientId = "0";
    r.clientName = "Cliente general";
    r.items = {{"2", "Hamburguesa sencilla", "3500", "7000"}, {"1", "Jugo de guanábana", "3000", "3000"}};
    // Each extra line adds one more item with a long name. 400 extra lines push the encoded job
    // above 20000 bytes, and 3000 make it far longer than a printer that stops reading will ever
    // take.
    for (int i = 0; i < extra; ++i)
        r.items << TicketItem{"1", QString("Producto de prueba número %1 con un nombre largo").arg(i), "1000", "1000"};
    r.total = "10000";
    r.seller = "Ana Cajera";
    // The document is encoded once, for this printer's layout. The order goes into makePrintJob so
    // that results and reprints can report it.
    return makePrintJob(PrintJob::Kind::Receipt, encodeEscPos(receiptDocument(r, printer), printLayout(printer)), order);
}

// Quick limits for printers that do not answer; the rest generous.
PrintTimeouts quick(int idleMs = 30000)
{
    // Only the status wait and the idle limit are changed; every other field of PrintTimeouts
    // keeps its default.
    PrintTimeouts t;
    t.statusMs = 500;
    t.idleMs = idleMs;
    return t;
}

// The results the runner reports, waiting (as a guard) for `n` of them.
QList<PrintResult> results(QSignalSpy& spy, int n)
{
    // The wait is capped at 600 rounds of 100 ms, about a minute, so a runner that never reports
    // makes the test fail on a count instead of hanging. It returns as soon as n results have
    // arrived.
    for (int i = 0; i < 600 && spy.count() < n; ++i)
        spy.wait(100);
    QList<PrintResult> out;
    // Every result the spy holds is returned, not only the first n, so a caller that compares the
    // size also catches extra reports. The first argument of each signal carries the PrintResult.
    for (const auto& args : spy)
        out << args.at(0).value<PrintResult>();
    return out;
}

// Reduces jobs to their ids so that whole pending lists, in their order, compare with a single
// QCOMPARE.
QStringList ids(const QList<PrintJob>& jobs)
{
    QStringList out;
    for (const PrintJob& j : jobs)
        out << j.id;
    return out;
}

} // namespace

class PrinterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each send to a file destination replaces the whole file: after the shorter second payload
    // "otro" the file holds exactly those four bytes, with nothing left of the first payload.
    void fileIsReplacedWhole()
    {
        tk::Folder fx(false, false);
        QDir().mkpath(fx.path("Impresion"));
        // The destination is relative to the working folder and uses a backslash, yet it is read
        // back with a forward slash, so the separator is translated before the file is opened.
        const PrinterConfig p = printerOf(Kind::File, "Impresion\\tiquete.bin");
        // The payload ends in ESC @ to show that control bytes are written through unchanged.
        QVERIFY(sendToPrinter(p, "un trabajo largo\x1b@").ok());
        QCOMPARE(fx.fileBytes("Impresion/tiquete.bin"), QByteArray("un trabajo largo\x1b@"));
        QVERIFY(sendToPrinter(p, "otro").ok());
        QCOMPARE(fx.fileBytes("Impresion/tiquete.bin"), QByteArray("otro"));
        // A full path is used as it is.
        const QString full = fx.path("scratch-tiquete.bin");
        // A full path is not joined to the working folder, so the file lands exactly where the
        // path points.
        QVERIFY(sendToPrinter(printerOf(Kind::File, full), "completo").ok());
        QCOMPARE(fx.fileBytes("scratch-tiquete.bin"), QByteArray("completo"));
    }

    // A USB printer is a device file that is written; a plain file stands in.
    void usbDeviceIsWritten()
    {
        tk::Folder fx(false, false);
        // makeFile creates an empty file and returns its full path. The file is read back as
        // "scratch/lp0", so files made this way live in the scratch folder.
        const QString device = tk::makeFile(fx, "lp0", QByteArray());
        QVERIFY(sendToPrinter(printerOf(Kind::Usb, device), "\x1b@hola\n").ok());
        QCOMPARE(fx.fileBytes("scratch/lp0"), QByteArray("\x1b@hola\n"));
    }

    // Every failure names the printer (type and destination) and the cause.
    void failuresNameThePrinterAndTheCause_data()
    {
        // The printer type is kept as an int and cast back to Kind in the test function.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("destination");   // $DIR: the working folder, $PORT: a port nobody listens on
        // Marks rows that rely on file permissions, which a process running as root goes past.
        QTest::addColumn<bool>("needsNonRoot");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("message");
        // closedPort gives a port with no listener, so the connection is refused at once instead
        // of timing out.
        QTest::newRow("nobody listening") << int(Kind::Network) << "127.0.0.1:$PORT" << false
            << int(PrintFailure::NoConnection)
            << "NO HAY CONEXIÓN CON LA IMPRESORA DE RED 127.0.0.1:$PORT: RECHAZÓ LA CONEXIÓN. REVISE QUE ESTÉ ENCENDIDA Y CONECTADA";
        // The destination carries no port, yet the message shows ":9100", so the default port is
        // filled in before the message is built.
        QTest::newRow("unknown host") << int(Kind::Network) << "nohay.invalid" << false << int(PrintFailure::NoConnection)
            << "NO HAY CONEXIÓN CON LA IMPRESORA DE RED nohay.invalid:9100: NO SE ENCONTRÓ EL EQUIPO \"nohay.invalid\". "
               "REVISE QUE ESTÉ ENCENDIDA Y CONECTADA";
        QTest::newRow("usb missing") << int(Kind::Usb) << "$DIR/no/lp9" << false << int(PrintFailure::DeviceMissing)
            << "NO SE ENCUENTRA LA IMPRESORA USB $DIR/no/lp9: REVISE QUE ESTÉ CONECTADA Y ENCENDIDA Y EL DESTINO EN PREFERENCIAS";
        QTest::newRow("serial missing") << int(Kind::Serial) << "$DIR/no/ttyS9" << false << int(PrintFailure::DeviceMissing)
            << "NO SE ENCUENTRA LA IMPRESORA SERIE $DIR/no/ttyS9 (9600 BAUDIOS): REVISE QUE ESTÉ CONECTADA Y ENCENDIDA Y "
               "EL DESTINO EN PREFERENCIAS";
        // "plano" is a regular file: it exists, so it is not DeviceMissing, but it is not a port,
        // so the generic failure is given with the system detail added.
        QTest::newRow("serial not a port") << int(Kind::Serial) << "$DIR/scratch/plano" << false << int(PrintFailure::Failed)
            << "NO SE PUDO IMPRIMIR EN LA IMPRESORA SERIE $DIR/scratch/plano (9600 BAUDIOS). DETALLE DEL SISTEMA: "
               "$DIR/scratch/plano no es un puerto serie";
        // A file destination whose folder does not exist counts as a missing device rather than a
        // write failure.
        QTest::newRow("file folder missing") << int(Kind::File) << "$DIR/no/tiquete.bin" << false
            << int(PrintFailure::DeviceMissing) << "NO EXISTE LA CARPETA PARA EL ARCHIVO DE IMPRESIÓN $DIR/no/tiquete.bin";
        // "cerrado" exists but has no permissions at all, so opening it is denied to any user
        // other than root.
        QTest::newRow("usb not allowed") << int(Kind::Usb) << "$DIR/scratch/cerrado" << true << int(PrintFailure::NoPermission)
            << "NO HAY PERMISO PARA USAR LA IMPRESORA USB $DIR/scratch/cerrado: EL USUARIO DEL PROGRAMA DEBE ESTAR EN EL GRUPO lp";
        // "cerrada" is a folder with mode 0555, readable but not writable, so the file cannot be
        // created inside it.
        QTest::newRow("file not allowed") << int(Kind::File) << "$DIR/cerrada/tiquete.bin" << true
            << int(PrintFailure::NoPermission) << "NO HAY PERMISO PARA ESCRIBIR EL ARCHIVO DE IMPRESIÓN $DIR/cerrada/tiquete.bin";
        // A system printer fails as NotDirect even with an empty destination, because it is never
        // sent to directly.
        QTest::newRow("system printer") << int(Kind::System) << "" << false << int(PrintFailure::NotDirect)
            << "LA IMPRESORA DEL SISTEMA SE USA CON EL DIÁLOGO DE IMPRESIÓN: PARA IMPRIMIR DIRECTO ELIJA OTRO TIPO DE "
               "IMPRESORA EN PREFERENCIAS";
    }
    void failuresNameThePrinterAndTheCause()
    {
        QFETCH(int, kind);
        QFETCH(QString, destination);
        QFETCH(bool, needsNonRoot);
        QFETCH(QString, message);
        // QSKIP ends the row before anything is made in the working folder.
        if (needsNonRoot && ::geteuid() == 0)
            QSKIP("the administrator may open every file");
        tk::Folder fx(false, false);
        // The files and the folder are made for every row so any row's destination can point at
        // them; rows that do not use them are unaffected.
        tk::makeFile(fx, "plano", "x");
        ::chmod(QFile::encodeName(tk::makeFile(fx, "cerrado", "")).constData(), 0);
        QDir().mkpath(fx.path("cerrada"));
        ::chmod(QFile::encodeName(fx.path("cerrada")).constData(), 0555);
        // The port is fetched once and put into both the destination and the expected message, so
        // the two always agree.
        const QString port = QString::number(pk::closedPort());
        // Rows with no placeholder are left as they are.
        destination.replace("$DIR", fx.dir.path()).replace("$PORT", port);
        message.replace("$DIR", fx.dir.path()).replace("$PORT", port);
        // The short status limit from quick() bounds how long a row can wait on a destination that
        // never answers.
        const SendOutcome o = sendToPrinter(printerOf(Kind(kind), destination), "\x1b@", quick());
        // QTEST compares with the row's "failure" column, which is not fetched by name above.
        QTEST(int(o.failure), "failure");
        QCOMPARE(o.message, message);
    }

    // failureMessage builds the text without sending anything. Timeout takes the seconds as a
    // third argument; the other causes here take none.
    void messagesOfTheOtherCauses()
    {
        const PrinterConfig p = printerOf(Kind::Network, "10.0.0.7");
        // "15" is put into the text as "15 SEGUNDOS", plural; the one second timeout test below
        // expects the singular.
        QCOMPARE(failureMessage(PrintFailure::Timeout, p, "15"),
                 QString("TIEMPO AGOTADO CON LA IMPRESORA DE RED 10.0.0.7:9100: DEJÓ DE RECIBIR DATOS POR 15 SEGUNDOS. "
                         "REVISE QUE TENGA PAPEL Y ESTÉ EN LÍNEA"));
        // A serial permission failure names the dialout group where the USB row names lp, and the
        // default speed of 9600 baud appears in the printer's description.
        QCOMPARE(failureMessage(PrintFailure::NoPermission, printerOf(Kind::Serial, "/dev/ttyS0")),
                 QString("NO HAY PERMISO PARA USAR LA IMPRESORA SERIE /dev/ttyS0 (9600 BAUDIOS): EL USUARIO DEL PROGRAMA "
                         "DEBE ESTAR EN EL GRUPO dialout"));
        // Cancellation is the cause given when the program closes while a job is out.
        QCOMPARE(failureMessage(PrintFailure::Cancelled, p),
                 QString("SE CANCELÓ LA IMPRESIÓN EN LA IMPRESORA DE RED 10.0.0.7:9100 AL CERRAR EL PROGRAMA"));
    }

    // The answers to DLE EOT 1, 2 and 4 as the printer gives them.
    void statusBytes_data()
    {
        // Each column is the printer's one-byte answer to one status question, or -1 when it gave
        // no answer.
        QTest::addColumn<int>("printer");
        QTest::addColumn<int>("offline");
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("failure");
        // Each row goes through failureOfStatus alone, with no printer involved.
        QTest::newRow("ready") << 0x12 << 0x12 << 0x12 << int(PrintFailure::None);
        QTest::newRow("paper near its end") << 0x12 << 0x12 << 0x1E << int(PrintFailure::None);
        QTest::newRow("paper out") << 0x1A << 0x32 << 0x72 << int(PrintFailure::PaperOut);
        // Only the printer and paper answers are there, and the paper answer alone is enough for
        // PaperOut.
        QTest::newRow("paper sensor only") << 0x12 << -1 << 0x72 << int(PrintFailure::PaperOut);
        QTest::newRow("cover open") << 0x1A << 0x16 << 0x12 << int(PrintFailure::CoverOpen);
        QTest::newRow("error") << 0x1A << 0x52 << 0x12 << int(PrintFailure::Offline);
        // A printer answer with neither the offline nor the paper answer still yields Offline.
        QTest::newRow("offline, no cause") << 0x1A << -1 << -1 << int(PrintFailure::Offline);
        // No answers at all is not a failure, so a printer that does not answer the questions
        // still gets its job.
        QTest::newRow("no answers") << -1 << -1 << -1 << int(PrintFailure::None);
        // Values outside what a status answer holds are passed over and give no failure.
        QTest::newRow("not status bytes") << 0xFF << 0x00 << 0x7F << int(PrintFailure::None);
    }
    void statusBytes()
    {
        QFETCH(int, printer);
        QFETCH(int, offline);
        QFETCH(int, paper);
        // The three answers go in the order printer, offline, paper.
        QTEST(int(failureOfStatus(printer, offline, paper)), "failure");
    }

    void networkPrinterGetsTheReceipt()
    {
        tk::Folder fx(false, false);
        pk::FakePrinter fake;
        const PrinterConfig p = printerOf(Kind::Network, fake.destination());
        const PrintJob job = receiptJob(p);
        PrintRunner runner;
        // The spy is attached before print() because the outcome only ever arrives through this
        // signal.
        QSignalSpy spy(&runner, &PrintRunner::jobFinished);
        runner.print(job, p);
        const QList<PrintResult> r = results(spy, 1);
        QCOMPARE(r.size(), 1);
        // An empty message means success; comparing it first makes a failing run show the message
        // text.
        QCOMPARE(r.first().message, QString());
        QVERIFY(r.first().ok());
        QCOMPARE(r.first().jobId, job.id);
        QCOMPARE(r.first().order, QString("42"));
        // A receipt that printed is not kept waiting.
        QVERIFY(!r.first().pending);
        // The status asked before and after, the receipt exactly between.
        const pk::Decoded d = pk::readEscPos(fake.received(), PrinterConfig::CodePage::Cp858);
        QCOMPARE(d.error, QString());
        // Questions 1 and 4 are asked before the job and again after it, so the list reads 1, 4,
        // 1, 4.
        QCOMPARE(d.statusQuestions, (QList<int>{1, 4, 1, 4}));
        // withoutStatus removes the status questions, so what is left must equal the job byte for
        // byte: nothing was added, lost or reordered.
        QCOMPARE(pk::withoutStatus(fake.received()), job.bytes);
        QVERIFY(d.find("Tiquete :16T00042"));
        QVERIFY(d.find("   1 Jugo de guanábana"));
        QCOMPARE(d.barcodes, QStringList{"16T00042"});
        QCOMPARE(d.cuts, 1);
        // The pending folder is empty after success.
        QCOMPARE(pendingPrintJobs().size(), 0);
        // The printed receipt is still kept as the last one, with the same id and bytes, for
        // reprintLast.
        QCOMPARE(lastReceiptJob()->id, job.id);
        QCOMPARE(lastReceiptJob()->bytes, job.bytes);
    }

    void slowPrinterStillGetsEverything()
    {
        tk::Folder fx(false, false);
        // In Slow mode the fake reads little by little; the whole job must still arrive within the
        // default 30000 ms idle limit of quick().
        pk::FakePrinter fake(pk::FakePrinter::Mode::Slow);
        const PrinterConfig p = printerOf(Kind::Network, fake.destination());
        const PrintJob job = receiptJob(p, 400);
        // Checks that 400 extra lines really gave a job of over 20000 bytes, so the slow reader is
        // tried on a long send.
        QVERIFY(job.bytes.size() > 20000);
        PrintRunner runner;
        runner.setTimeouts(quick());
        QSignalSpy spy(&runner, &PrintRunner::jobFinished);
        runner.print(job, p);
        const QList<PrintResult> r = results(spy, 1);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().message, QString());
        QCOMPARE(pk::withoutStatus(fake.received()), job.bytes);
        QCOMPARE(pendingPrintJobs().size(), 0);
    }

    // No printer listening: the receipt waits on disk, and prints when the
    // printer is back.
    void receiptWaitsForThePrinterAndPrintsOnRetry()
    {
        tk::Folder fx(false, false);
        // The closed port is kept and used again for the fake printer below, so the retry goes to
        // the same destination as the first attempt.
        const int port = pk::closedPort();
        const PrinterConfig p = printerOf(Kind::Network, QString("127.0.0.1:%1").arg(port));
        const PrintJob job = receiptJob(p);
        PrintRunner runner;
        runner.setTimeouts(quick());
        QSignalSpy spy(&runner, &PrintRunner::jobFinished);
        runner.print(job, p);
        QList<PrintResult> r = results(spy, 1);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().failure, PrintFailure::NoConnection);
        QCOMPARE(r.first().message, QString("NO HAY CONEXIÓN CON LA IMPRESORA DE RED 127.0.0.1:%1: RECHAZÓ LA CONEXIÓN. "
                                            "REVISE QUE ESTÉ ENCENDIDA Y CONECTADA").arg(port));
        // pending true says the receipt was kept on disk to be retried.
        QVERIFY(r.first().pending);
        QCOMPARE(ids(pendingPrintJobs()), QStringList{job.id});
        QCOMPARE(pendingPrintJobs().first().bytes, job.bytes);
        // A waiting job is stored as "<id>.trabajo" under Impresion/pendientes in the working
        // folder.
        QVERIFY(QFile::exists(fx.path("Impresion/pendientes/" + job.id + ".trabajo")));

        // Opening the fake on the very port that refused before makes the same destination
        // reachable for the retry.
        pk::FakePrinter fake(pk::FakePrinter::Mode::Reads, port);
        // Clearing the spy makes results count only the retry's report.
        spy.clear();
        // retryPending returns how many kept jobs it started, here the single waiting receipt.
        QCOMPARE(runner.retryPending(p), 1);
        r = results(spy, 1);
        QCOMPARE(r.size(), 1);
        QVERIFY(r.first().ok());
        QCOMPARE(r.first().jobId, job.id);
        QCOMPARE(pk::withoutStatus(fake.received()), job.bytes);
        QCOMPARE(pendingPrintJobs().size(), 0);
        // On success the job's file is deleted, which is why a second retry finds nothing and
        // returns 0.
        QVERIFY(!QFile::exists(fx.path("Impresion/pendientes/" + job.id + ".trabajo")));
        QCOMPARE(runner.retryPending(p), 0);
    }

    // A printer that stops reading fills its window; the sending stops after
    // the idle limit and the receipt waits. The caller is never held.
    void printerThatStopsReadingTimesOut()
    {
        tk::Folder fx(false, false);
        pk::FakePrinter fake(pk::FakePrinter::Mode::StopsReading);
        const PrinterConfig p = printerOf(Kind::Network, fake.destination());
        // 3000 extra lines make a job far longer than the fake takes once it stops reading, so the
        // send stalls part way.
        const PrintJob job = receiptJob(p, 3000);
        PrintRunner runner;
        // An idle limit of 1000 ms is shown in the message as "1 SEGUNDO", in the singular.
        runner.setTimeouts(quick(1000));
        QSignalSpy spy(&runner, &PrintRunner::jobFinished);
        runner.print(job, p);
        // print() has returned; the outcome can only come through the event loop.
        QCOMPARE(spy.count(), 0);
        // inFlight counts jobs handed to the runner and not yet reported; right after print() it
        // is one.
        QCOMPARE(runner.inFlight(), 1);
        const QList<PrintResult> r = results(spy, 1);
        QCOMPARE(r.size(), 1);
        // The stall is reported as Timeout, not as a connection failure, because the connection
        // was made.
        QCOMPARE(r.first().failure, PrintFailure::Timeout);
        QCOMPARE(r.first().message, QString("TIEMPO AGOTADO CON LA IMPRESORA DE RED %1: DEJÓ DE RECIBIR DATOS POR 1 "
                                            "SEGUNDO. REVISE QUE TENGA PAPEL Y ESTÉ EN LÍNEA").arg(fake.destination()));
        QVERIFY(r.first().pending);
        QCOMPARE(ids(pendingPrintJobs()), QStringList{job.id});
        // inFlight drops back to zero once the result is reported.
        QCOMPARE(runner.inFlight(), 0);
    }

    // What the printer says about itself stops the job before it is sent.
    void printerStatusStopsTheJob_data()
    {
        QTest::addColumn<int>("printer");
        QTest::addColumn<int>("offline");
        QTest::addColumn<int>("paper");
        // The rows reuse status answers from statusBytes, now sent by a live printer.
        QTest::addColumn<QString>("message");   // $P: the printer
        QTest::newRow("paper out") << 0x1A << 0x32 << 0x72 << "$P NO TIENE PAPEL: PONGA UN ROLLO NUEVO";
        QTest::newRow("cover open") << 0x1A << 0x16 << 0x12 << "$P TIENE LA TAPA ABIERTA: CIÉRRELA";
        QTest::newRow("error") << 0x1A << 0x52 << 0x12
            << "$P ESTÁ FUERA DE LÍNEA: REVISE EL PAPEL, LA TAPA Y LA LUZ DE ERROR";
        QTest::newRow("paper near its end prints") << 0x12 << 0x12 << 0x1E << "";
        QTest::newRow("no status answers prints") << -1 << -1 << -1 << "";
    }
    void printerStatusStopsTheJob()
    {
        QFETCH(int, printer);
        QFETCH(int, offline);
        QFETCH(int, paper);
        QFETCH(QString, message);
        tk::Folder fx(false, false);
        pk::FakePrinter fake;
        // setStatus sets the three answers the fake gives, in the same order failureOfStatus takes
        // them.
        fake.setStatus({printer, offline, paper});
        const PrinterConfig p = printerOf(Kind::Network, fake.destination());
        // $P becomes the printer's description: its type and its destination.
        message.replace("$P", "LA IMPRESORA DE RED " + fake.destination());
        const PrintJob job = receiptJob(p);
        PrintRunner runner;
        runner.setTimeouts(quick());
        QSignalSpy spy(&runner, &PrintRunner::jobFinished);
        runner.print(job, p);
        const QList<PrintResult> r = results(spy, 1);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().message, message);
        // A row with an empty message prints; any other is stopped and kept waiting.
        QCOMPARE(r.first().pending, !message.isEmpty());
        QCOMPARE(pendingPrintJobs().size(), message.isEmpty() ? 0 : 1);
        // A stopped job sends none of its bytes: only the status questions reach the fake.
        QCOMPARE(pk::withoutStatus(fake.received()), message.isEmpty() ? job.bytes : QByteArray());
    }

    void serialPrinter_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("printed");
        QTest::newRow("ready") << 0x12 << true;
        QTest::newRow("paper out") << 0x72 << false;
    }
    void serialPrinter()
    {
        QFETCH(int, paper);
        QFETCH(bool, printed);
        tk::Folder fx(false, false);
        // The fake serial printer answers the status questions with these three bytes; only the
        // paper answer changes between rows.
        pk::FakeSerialPrinter fake({0x12, 0x12, paper});
        PrinterConfig p = printerOf(Kind::Serial, fake.device());
        // The speed is set so the failure message shows 19200 instead of the default 9600.
        p.baud = 19200;
        const PrintJob job = receiptJob(p);
        // sendToPrinter is called without the runner, so the outcome is returned on this thread.
        const SendOutcome o = sendToPrinter(p, job.bytes, quick());
        if (printed) {
            QCOMPARE(o.message, QString());
            // The wait is for the job plus 12 bytes: four status questions of three bytes each
            // (DLE EOT n), two before the job and two after.
            QVERIFY(fake.waitForBytes(job.bytes.size() + 12));
            QCOMPARE(pk::withoutStatus(fake.received()), job.bytes);
            QCOMPARE(pk::readEscPos(fake.received(), p.codePage).statusQuestions, (QList<int>{1, 4, 1, 4}));
        } else {
            QCOMPARE(o.failure, PrintFailure::PaperOut);
            QCOMPARE(o.message, QString("LA IMPRESORA SERIE %1 (19200 BAUDIOS) NO TIENE PAPEL: PONGA UN ROLLO NUEVO")
                                    .arg(fake.device()));
            // With the paper out, nothing but the status questions was written to the port.
            QCOMPARE(pk::withoutStatus(fake.received()), QByteArray());
        }
    }

    // A drawer opening or a test ticket that fails is told, not kept to be
    // repeated later.
    void onlyReceiptsWait()
    {
        tk::Folder fx(false, false);
        const PrinterConfig p = printerOf(Kind::Network, QString("127.0.0.1:%1").arg(pk::closedPort()));
        PrintRunner runner;
        runner.setTimeouts(quick());
        QSignalSpy spy(&runner, &PrintRunner::jobFinished);
        // Drawer and test jobs are made without an order.
        runner.print(makePrintJob(PrintJob::Kind::Drawer, encodeEscPos(drawerDocument(p), printLayout(p))), p);
        runner.print(makePrintJob(PrintJob::Kind::Test, encodeEscPos(testDocument(p, true, "hoy"), printLayout(p))), p);
        // The two results come back in the order the jobs were given.
        const QList<PrintResult> r = results(spy, 2);
        QCOMPARE(r.size(), 2);
        QCOMPARE(r.at(0).kind, PrintJob::Kind::Drawer);
        QCOMPARE(r.at(1).kind, PrintJob::Kind::Test);
        for (const PrintResult& x : r) {
            QCOMPARE(x.failure, PrintFailure::NoConnection);
            // Neither failed job is kept, so the pending queue stays empty.
            QVERIFY(!x.pending);
        }
        QCOMPARE(pendingPrintJobs().size(), 0);
        // lastReceiptJob stays empty because only receipts are recorded as the last job.
        QVERIFY(!lastReceiptJob());
    }

    void drawerPulseReachesThePrinter()
    {
        tk::Folder fx(false, false);
        pk::FakePrinter fake;
        PrinterConfig p = printerOf(Kind::Network, fake.destination());
        p.drawer = true;
        // Pin 5 is chosen over the default pin 2 so the pulse shows the setting was used.
        p.drawerPin = 5;
        PrintRunner runner;
        QSignalSpy spy(&runner, &PrintRunner::jobFinished);
        runner.print(makePrintJob(PrintJob::Kind::Drawer, encodeEscPos(drawerDocument(p), printLayout(p))), p);
        QCOMPARE(results(spy, 1).value(0).message, QString());
        const pk::Decoded d = pk::readEscPos(fake.received(), p.codePage);
        // ESC p pulse times count in units of 2 ms, so the default 50 and 250 ms become 25 and
        // 125; this also matches the 2 to 510 ms range the settings allow.
        QCOMPARE(d.pulses, QList<pk::Pulse>{(pk::Pulse{5, 25, 125})});
        // The drawer job carries the pulse only, with no text lines.
        QCOMPARE(d.lines.size(), 0);
    }

    void reprintLast()
    {
        tk::Folder fx(false, false);
        PrintRunner runner;
        runner.setTimeouts(quick());
        QSignalSpy spy(&runner, &PrintRunner::jobFinished);
        const int port = pk::closedPort();
        const PrinterConfig p = printerOf(Kind::Network, QString("127.0.0.1:%1").arg(port));
        // With no receipt printed or kept yet, reprintLast returns false and sends nothing.
        QVERIFY(!runner.reprintLast(p));

        // The last receipt still waits: it is tried again, not copied.
        const PrintJob job = receiptJob(p);
        runner.print(job, p);
        QCOMPARE(results(spy, 1).size(), 1);
        // The waiting receipt is retried under its own id, and the queue still holds only that id,
        // so no second copy is queued.
        QVERIFY(runner.reprintLast(p));
        QList<PrintResult> r = results(spy, 2);
        QCOMPARE(r.size(), 2);
        QCOMPARE(r.at(1).jobId, job.id);
        QCOMPARE(ids(pendingPrintJobs()), QStringList{job.id});

        // Printed: a new copy with the same bytes.
        pk::FakePrinter fake(pk::FakePrinter::Mode::Reads, port);
        // The single kept receipt prints on this retry.
        QCOMPARE(runner.retryPending(p), 1);
        QVERIFY(results(spy, 3).at(2).ok());
        QVERIFY(runner.reprintLast(p));
        r = results(spy, 4);
        QCOMPARE(r.size(), 4);
        QVERIFY(r.at(3).ok());
        // Once printed, a reprint is a new job with a new id but the same order and bytes, and it
        // becomes the last receipt.
        QVERIFY(r.at(3).jobId != job.id);
        QCOMPARE(r.at(3).order, QString("42"));
        // The printer got the receipt twice, the retry and then the reprint.
        QCOMPARE(pk::withoutStatus(fake.received()), job.bytes + job.bytes);
        QCOMPARE(lastReceiptJob()->id, r.at(3).jobId);
        QCOMPARE(pendingPrintJobs().size(), 0);
    }

    // After a failure the rest of a retry is not tried; all print, oldest
    // first, once the printer is ready.
    void retryStopsAtTheFirstFailure()
    {
        tk::Folder fx(false, false);
        pk::FakePrinter fake;
        // The fake reports paper out on every connection until its status is changed.
        fake.setStatus({0x1A, 0x32, 0x72});
        const PrinterConfig p = printerOf(Kind::Network, fake.destination());
        QList<PrintJob> jobs;
        for (const char* order : {"7", "8", "9"}) {
            jobs << receiptJob(p, 0, order);
            // keepPrintJob writes each job straight to the pending folder, oldest first: orders 7,
            // 8 and 9.
            keepPrintJob(jobs.last());
        }
        PrintRunner runner;
        runner.setTimeouts(quick());
        QSignalSpy spy(&runner, &PrintRunner::jobFinished);
        // All three are counted as started, though only the first is really tried.
        QCOMPARE(runner.retryPending(p), 3);
        QList<PrintResult> r = results(spy, 3);
        QCOMPARE(r.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(r.at(i).jobId, jobs.at(i).id);
            // Each job is reported with the same PaperOut failure, and each stays waiting.
            QCOMPARE(r.at(i).failure, PrintFailure::PaperOut);
            QVERIFY(r.at(i).pending);
        }
        // One connection only: after the first failure the rest are reported without contacting
        // the printer.
        QCOMPARE(fake.connections(), 1);
        // The pending list keeps the order in which the jobs were kept.
        QCOMPARE(ids(pendingPrintJobs()), ids(jobs));

        // Clearing the status lets the fake take the jobs.
        fake.setStatus({});
        spy.clear();
        QCOMPARE(runner.retryPending(p), 3);
        r = results(spy, 3);
        QCOMPARE(r.size(), 3);
        for (const PrintResult& x : r)
            QVERIFY(x.ok());
        // All three reach the printer, in the order they were kept.
        QCOMPARE(pk::withoutStatus(fake.received()), jobs.at(0).bytes + jobs.at(1).bytes + jobs.at(2).bytes);
        QCOMPARE(pendingPrintJobs().size(), 0);
    }

    void jobFileFormat()
    {
        tk::Folder fx(false, false);
        PrintJob job;
        // The id is set by hand so the job's file name is known in advance.
        job.id = "20261214-103105-123-0001";
        job.kind = PrintJob::Kind::Receipt;
        job.order = "42";
        job.created = QDateTime(QDate(2026, 12, 14), QTime(10, 31, 5));
        // The explicit length of 16 keeps the embedded zero byte and the final 0xff, so the body
        // must be stored as raw bytes after the header.
        job.bytes = QByteArray("\x1b@\x1bt\x13Tiquete\n\n\x00\xff", 16);
        keepPrintJob(job);
        // The header is text: a first line, key=value lines, then an empty line; "bytes=16" gives
        // the body's length and the raw body follows.
        const QByteArray file = QByteArray("TRIVANTA TRABAJO DE IMPRESION 1\n"
                                           "id=20261214-103105-123-0001\n"
                                           "tipo=tiquete\n"
                                           "orden=42\n"
                                           "creado=2026-12-14T10:31:05\n"
                                           "bytes=16\n"
                                           "\n") + job.bytes;
        QCOMPARE(fx.fileBytes("Impresion/pendientes/20261214-103105-123-0001.trabajo"), file);
        // The same file is also written as Impresion/ultimo.trabajo, the last receipt.
        QCOMPARE(fx.fileBytes("Impresion/ultimo.trabajo"), file);

        // Read back after a restart: what a new runner finds.
        const QList<PrintJob> pending = pendingPrintJobs();
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending.first().id, job.id);
        QCOMPARE(pending.first().order, job.order);
        QCOMPARE(pending.first().created, job.created);
        QCOMPARE(pending.first().bytes, job.bytes);

        // A cut file and a file under another name are not jobs.
        QFile cut(fx.path("Impresion/pendientes/20261214-103105-123-0002.trabajo"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(file.left(file.size() - 1).replace("0001", "0002"));
        cut.close();
        // The copy's content is a valid job; only its file name differs from its id.
        QFile::copy(fx.path("Impresion/pendientes/20261214-103105-123-0001.trabajo"),
                    fx.path("Impresion/pendientes/otro.trabajo"));
        QCOMPARE(ids(pendingPrintJobs()), QStringList{job.id});
        // printJobFromFileBytes gives an empty result for a short body and for an unknown first
        // line.
        QVERIFY(!printJobFromFileBytes(file.left(file.size() - 1)));
        QVERIFY(!printJobFromFileBytes(QByteArray(file).replace("TRIVANTA", "OTRO")));
    }

    // Closing the program while a receipt is being sent stops the sending
    // and keeps the receipt.
    void closingKeepsTheReceipt()
    {
        tk::Folder fx(false, false);
        pk::FakePrinter fake(pk::FakePrinter::Mode::StopsReading);
        const PrinterConfig p = printerOf(Kind::Network, fake.destination());
        const PrintJob job = receiptJob(p, 3000);
        {
            PrintRunner runner;
            // An idle limit of 600000 ms keeps the job sending when the runner is destroyed, so it
            // is the close and not a timeout that stops it.
            runner.setTimeouts(quick(600000));
            runner.print(job, p);
            // Waits until the fake has seen the connection, so the send is under way before the
            // runner goes out of scope.
            for (int i = 0; i < 600 && fake.connections() == 0; ++i)
                QTest::qWait(100);
            QCOMPARE(fake.connections(), 1);
        }
        // After the runner is destroyed the receipt is on the pending list.
        QCOMPARE(ids(pendingPrintJobs()), QStringList{job.id});
    }

    void printNowOnTheCallingThread()
    {
        tk::Folder fx(false, false);
        const PrinterConfig file = printerOf(Kind::File, "tiquete.bin");
        const PrintJob job = receiptJob(file);
        // printNow blocks and returns the result itself, with no signal involved.
        PrintResult r = printNow(job, file);
        QVERIFY(r.ok());
        // A bare file name lands in the working folder.
        QCOMPARE(fx.fileBytes("tiquete.bin"), job.bytes);
        QCOMPARE(pendingPrintJobs().size(), 0);

        const PrinterConfig down = printerOf(Kind::Network, QString("127.0.0.1:%1").arg(pk::closedPort()));
        const PrintJob again = receiptJob(down);
        // A receipt that fails through printNow is kept waiting just as it is through the runner.
        r = printNow(again, down, quick());
        QCOMPARE(r.failure, PrintFailure::NoConnection);
        QVERIFY(r.pending);
        QCOMPARE(ids(pendingPrintJobs()), QStringList{again.id});
    }
};

QTEST_MAIN(PrinterTest)
#include "tst_printer.moc"
