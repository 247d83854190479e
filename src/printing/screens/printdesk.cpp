/*
 * Collects the outcomes that the desk's PrintRunner reports and turns them into at most one
 * message at a time. Each jobFinished result is appended to a list. tellWhenIdle and tell show it
 * only when no Hold is alive, no message is already open and nothing is in flight. tell then takes
 * the whole list, builds one notice from its failures, emits told once the user answers, and may
 * retry the waiting receipts. Hold counts nest, so a sale's drawer and receipt outcomes share one
 * message.
 */
#include "printing/screens/printdesk.h"
#include "printing/escpos.h"
#include "printing/tickets.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/guard.h"
#include "shell/screens/registry.h"
#include "store/config.h"
#include "store/regional.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace trv {

namespace {

// What tell shows; offerRetry turns the text into a yes/no question instead of an error.
struct Notice {
    QString text;
    bool offerRetry = false;
};

// One message for the failures among `results`: what did not happen (the
// drawer, the test ticket, the receipts of which orders), each cause once,
// and, when receipts failed and wait in the queue, the offer to try again.
Notice noticeOf(const QList<PrintResult>& results, int pending)
{
    bool drawer = false, test = false;
    QStringList orders, causes;
    // Successes add nothing. Each failure marks its kind and adds its cause once, so three
    // receipts failing with the same message give one cause line.
    for (const PrintResult& r : results) {
        if (r.ok())
            continue;
        switch (r.kind) {
        case PrintJob::Kind::Drawer:
            drawer = true;
            break;
        case PrintJob::Kind::Test:
            test = true;
            break;
        case PrintJob::Kind::Receipt:
            // Orders keep first-seen order without repeats: failures for orders 42, 42, 43 list
            // "42, 43".
            if (!orders.contains(r.order))
                orders << r.order;
            break;
        }
        if (!causes.contains(r.message))
            causes << r.message;
    }
    // Nothing failed: the empty notice lets tell fall through to the test-ticket message or to
    // silence.
    if (causes.isEmpty())
        return {};
    QStringList lines;
    if (drawer)
        lines << QStringLiteral("NO SE ABRIÓ EL CAJÓN.");
    if (test)
        lines << QStringLiteral("NO SE IMPRIMIÓ LA PRUEBA.");
    if (orders.size() == 1)
        lines << QStringLiteral("NO SE IMPRIMIÓ EL TIQUETE DE LA ORDEN %1.").arg(orders.first());
    else if (orders.size() > 1)
        lines << QStringLiteral("NO SE IMPRIMIERON LOS TIQUETES DE LAS ÓRDENES %1.").arg(orders.join(QStringLiteral(", ")));
    lines << causes;
    Notice n;
    // The retry is offered only when a receipt failed and the queue still holds one; a failed
    // drawer or test alone gets a plain error.
    if (!orders.isEmpty() && pending > 0) {
        lines << (pending == 1 ? QStringLiteral("EL TIQUETE QUEDA EN ESPERA. ¿DESEA INTENTAR DE NUEVO?")
                               : QStringLiteral("HAY %1 TIQUETES EN ESPERA. ¿DESEA INTENTAR DE NUEVO?").arg(pending));
        n.offerRetry = true;
    }
    n.text = lines.join(QStringLiteral("\r\n"));
    return n;
}

QString now()
{
    const QDateTime t = QDateTime::currentDateTime();
    // The date and time printed on the test ticket, in the regional short date and long time.
    return shortDate(t.date()) + QLatin1Char(' ') + longTime(t.time());
}

} // namespace

PrintDesk::PrintDesk(QObject* parent) : QObject(parent), m_runner(new PrintRunner(this))
{
    setObjectName(QStringLiteral("PrintDesk"));
    // Both signals end in the same idle check, so a result that comes while other jobs are in
    // flight waits until idle.
    connect(m_runner, &PrintRunner::jobFinished, this, &PrintDesk::finished);
    connect(m_runner, &PrintRunner::idle, this, &PrintDesk::tellWhenIdle);
}

void PrintDesk::printReceipt(const PrintJob& job, const PrinterConfig& printer)
{
    m_runner->print(job, printer);
}

void PrintDesk::openDrawer(const PrinterConfig& printer, const DrawerOpening& opening)
{
    // Recorded before the pulse is sent, so the opening is recorded whatever the printer then
    // does.
    recordDrawerOpening(opening);
    m_runner->print(drawerJob(printer), printer);
}

void PrintDesk::printTest(const PrinterConfig& printer)
{
    m_testPrinter = printerLabel(printer);
    // An opening is recorded only when the test ticket can carry the pulse: a direct printer with
    // the drawer on.
    if (printer.direct() && printer.drawer)
        recordDrawerOpening({DrawerOpening::Reason::Test, QString(), CurrentUser.login, QDateTime::currentDateTime()});
    const QByteArray bytes = encodeEscPos(testDocument(printer, true, now()), printLayout(printer));
    m_runner->print(makePrintJob(PrintJob::Kind::Test, bytes), printer);
}

void PrintDesk::reprintLast(const PrinterConfig& printer)
{
    // False only when no receipt was ever kept; a receipt already being sent still returns true.
    if (!m_runner->reprintLast(printer))
        dialogs().Info(QStringLiteral("NO HAY UN TIQUETE PARA REIMPRIMIR"));
}

void PrintDesk::retryPending(const PrinterConfig& printer)
{
    // Read from disk first, because the runner returns 0 with no report when nothing waits, which
    // would leave the user without an answer.
    if (pendingPrintJobs().isEmpty()) {
        dialogs().Info(QStringLiteral("NO HAY TIQUETES EN ESPERA"));
        return;
    }
    // The ones being sent right now are not sent twice.
    m_runner->retryPending(printer);
}

void PrintDesk::offerPending()
{
    // Receipts being sent right now are not offered: their outcome is told.
    if (m_runner->inFlight() > 0)
        return;
    const qsizetype n = pendingPrintJobs().size();
    if (n == 0)
        return;
    const QString question = n == 1 ? QStringLiteral("HAY 1 TIQUETE SIN IMPRIMIR EN ESPERA. ¿DESEA IMPRIMIRLO AHORA?")
                                    : QStringLiteral("HAY %1 TIQUETES SIN IMPRIMIR EN ESPERA. ¿DESEA IMPRIMIRLOS AHORA?").arg(n);
    // Retried with the printer as now configured.
    if (dialogs().Ask(question))
        m_runner->retryPending(readConfig().printer);
}

void PrintDesk::finished(const PrintResult& result)
{
    m_results << result;
    tellWhenIdle();
}

void PrintDesk::tellWhenIdle()
{
    // Any of these defers: a live Hold, a message already open (tell calls this again after it),
    // nothing to tell, or outcomes still to come.
    if (m_holds > 0 || m_telling || m_results.isEmpty() || m_runner->inFlight() > 0)
        return;
    // Told from the event loop, never from inside the sale that is ending.
    QTimer::singleShot(0, this, &PrintDesk::tell);
}

void PrintDesk::tell()
{
    // Checked again, since a Hold may have begun or a job been sent between scheduling and now.
    if (m_holds > 0 || m_telling || m_results.isEmpty() || m_runner->inFlight() > 0)
        return;
    m_telling = true;
    // Taking the list empties it, so outcomes arriving while the message is open start a new
    // round.
    const QList<PrintResult> results = std::exchange(m_results, {});
    bool retry = false;
    guarded([&] {
        // A printed test ticket is the only success told, and only when nothing in the round
        // failed.
        bool testPrinted = false;
        for (const PrintResult& r : results)
            testPrinted = testPrinted || (r.kind == PrintJob::Kind::Test && r.ok());
        // The queue is counted now, so receipts left from earlier failures count too.
        const Notice n = noticeOf(results, int(pendingPrintJobs().size()));
        if (n.offerRetry)
            retry = dialogs().Ask(n.text);
        else if (!n.text.isEmpty())
            dialogs().Error(n.text);
        else if (testPrinted)
            dialogs().Info(QStringLiteral("PRUEBA DE IMPRESIÓN ENVIADA A %1").arg(m_testPrinter));
    });
    m_telling = false;
    Q_EMIT told(results);
    // Started only after m_telling is cleared, so the retry's outcomes are collected and told as a
    // new round.
    if (retry)
        guarded([this] { m_runner->retryPending(readConfig().printer); });
    // Outcomes that came while the message was open.
    tellWhenIdle();
}

PrintDesk::Hold::Hold(PrintDesk& desk) : m_desk(desk)
{
    ++m_desk.m_holds;
}

PrintDesk::Hold::~Hold()
{
    --m_desk.m_holds;
    // When the last Hold ends, the outcomes it held back are told.
    m_desk.tellWhenIdle();
}

PrintDesk& printDesk()
{
    static QPointer<PrintDesk> desk;
    // A null pointer, first use or after the desk was deleted, makes a new desk.
    if (!desk) {
        desk = new PrintDesk;
        WindowRegistry::keep(desk);
    }
    return *desk;
}

} // namespace trv
