#include "printing/printrunner.h"
#include "store/errors.h"

#include <QThread>
#include <QTimer>

#include <chrono>
#include <mutex>

namespace trv {

// What the printing thread shares with the runner: the runner while it
// lives (outcomes are posted to it under the lock, so never to a runner
// being destroyed) and the flag that stops the sending.
struct PrintRunner::Shared {
    std::mutex mutex;
    PrintRunner* owner = nullptr;
    std::atomic<bool> cancel{false};
};

namespace {

PrintResult resultOf(const PrintJob& job, PrintFailure failure, const QString& message, bool pending)
{
    PrintResult r;
    r.jobId = job.id;
    r.kind = job.kind;
    r.order = job.order;
    r.failure = failure;
    r.message = message;
    r.pending = pending;
    return r;
}

} // namespace

PrintRunner::PrintRunner(QObject* parent) : QObject(parent), m_shared(std::make_shared<Shared>())
{
    qRegisterMetaType<trv::PrintResult>();
    m_shared->owner = this;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("impresion"));
    m_context = new QObject;
    m_context->moveToThread(m_thread);
    // Deleted on its own thread when that thread ends.
    connect(m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread->start();
}

PrintRunner::~PrintRunner()
{
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->owner = nullptr;
    }
    m_shared->cancel = true;
    m_thread->quit();
    // Every wait of the sending looks at the cancel flag every tenth of a
    // second; only a name lookup of a network printer can take longer. Then
    // the thread is left to end with the process.
    if (m_thread->wait(QDeadlineTimer(10000)))
        delete m_thread;
}

void PrintRunner::print(const PrintJob& job, const PrinterConfig& printer)
{
    if (!printer.direct()) {
        const PrintResult r = resultOf(job, PrintFailure::NotDirect, failureMessage(PrintFailure::NotDirect, printer), false);
        QMetaObject::invokeMethod(
            this,
            [this, r] {
                Q_EMIT jobFinished(r);
                if (m_inFlight.isEmpty())
                    Q_EMIT idle();
            },
            Qt::QueuedConnection);
        return;
    }
    resolvedPrinter(printer);   // a destination that leaves the working folder fails before anything is kept
    keepPrintJob(job);
    send({job}, printer);
}

int PrintRunner::retryPending(const PrinterConfig& printer)
{
    QList<PrintJob> jobs;
    for (const PrintJob& j : pendingPrintJobs()) {
        if (!m_inFlight.contains(j.id))
            jobs << j;
    }
    if (jobs.isEmpty())
        return 0;
    if (!printer.direct()) {
        const QString message = failureMessage(PrintFailure::NotDirect, printer);
        QMetaObject::invokeMethod(
            this,
            [this, jobs, message] {
                for (const PrintJob& j : jobs)
                    Q_EMIT jobFinished(resultOf(j, PrintFailure::NotDirect, message, true));
                if (m_inFlight.isEmpty())
                    Q_EMIT idle();
            },
            Qt::QueuedConnection);
        return 0;
    }
    send(jobs, printer);
    return int(jobs.size());
}

bool PrintRunner::reprintLast(const PrinterConfig& printer)
{
    const auto last = lastReceiptJob();
    if (!last)
        return false;
    if (isPendingJob(last->id)) {
        if (!m_inFlight.contains(last->id)) {
            if (printer.direct())
                send({*last}, printer);
            else
                print(*last, printer);   // reports that the printer is not direct
        }
        return true;
    }
    print(makePrintJob(PrintJob::Kind::Receipt, last->bytes, last->order), printer);
    return true;
}

void PrintRunner::send(const QList<PrintJob>& jobs, const PrinterConfig& printer)
{
    const quint64 batch = ++m_nextBatch;
    m_batches.insert(batch, jobs);
    for (const PrintJob& j : jobs)
        m_inFlight.insert(j.id);
    const PrinterConfig target = resolvedPrinter(printer);
    const PrintTimeouts timeouts = m_timeouts;
    const std::shared_ptr<Shared> shared = m_shared;
    QMetaObject::invokeMethod(
        m_context,
        [shared, batch, jobs, target, timeouts] {
            SendOutcome failed;
            for (const PrintJob& job : jobs) {
                SendOutcome o;
                if (shared->cancel)
                    o = {PrintFailure::Cancelled, failureMessage(PrintFailure::Cancelled, target)};
                else if (!failed.ok())
                    o = failed;   // the printer just failed: the rest wait for the next try
                else
                    o = sendToPrinter(target, job.bytes, timeouts, &shared->cancel);
                if (failed.ok() && !o.ok())
                    failed = o;
                std::lock_guard lock(shared->mutex);
                if (PrintRunner* owner = shared->owner) {
                    QMetaObject::invokeMethod(
                        owner, [owner, batch, job, o] { owner->outcome(batch, job, o); }, Qt::QueuedConnection);
                }
            }
        },
        Qt::QueuedConnection);

    // A guard in case the printing thread hangs where no limit reaches (a
    // name lookup): the jobs are then reported as timed out.
    const auto guard = std::chrono::milliseconds(qint64(jobs.size()) * (timeouts.totalMs + timeouts.connectMs) + 10000);
    QTimer::singleShot(guard, this, [this, batch, printer, timeouts] {
        if (!m_batches.contains(batch))
            return;
        m_abandoned.insert(batch);
        const QString message = failureMessage(PrintFailure::Timeout, printer, QString::number((timeouts.totalMs + 999) / 1000));
        for (const PrintJob& j : m_batches.value(batch))
            Q_EMIT jobFinished(resultOf(j, PrintFailure::Timeout, message, j.kind == PrintJob::Kind::Receipt));
    });
}

void PrintRunner::outcome(quint64 batch, const PrintJob& job, const SendOutcome& result)
{
    m_inFlight.remove(job.id);
    auto it = m_batches.find(batch);
    if (it != m_batches.end()) {
        it->removeIf([&job](const PrintJob& j) { return j.id == job.id; });
        if (it->isEmpty())
            m_batches.erase(it);
    }
    bool pending = false;
    if (job.kind == PrintJob::Kind::Receipt) {
        if (result.ok()) {
            try {
                dropPendingJob(job.id);
            } catch (const Error&) {
                // Printed; the file left behind prints once more on a retry.
            }
        }
        pending = !result.ok() && isPendingJob(job.id);
    }
    const bool reported = m_abandoned.contains(batch);
    if (reported && !m_batches.contains(batch))
        m_abandoned.remove(batch);
    if (!reported)
        Q_EMIT jobFinished(resultOf(job, result.failure, result.message, pending));
    if (m_inFlight.isEmpty())
        Q_EMIT idle();
}

PrintResult printNow(const PrintJob& job, const PrinterConfig& printer, const PrintTimeouts& timeouts)
{
    if (!printer.direct())
        return resultOf(job, PrintFailure::NotDirect, failureMessage(PrintFailure::NotDirect, printer), false);
    keepPrintJob(job);
    const SendOutcome o = sendToPrinter(resolvedPrinter(printer), job.bytes, timeouts);
    const bool receipt = job.kind == PrintJob::Kind::Receipt;
    if (o.ok() && receipt)
        dropPendingJob(job.id);
    return resultOf(job, o.failure, o.message, !o.ok() && receipt);
}

} // namespace trv
