#pragma once
// Printing without holding the window: jobs are sent to the printer on a
// thread of their own, one after another, and the outcome of each comes
// back to the thread that asked (jobFinished, a queued signal). A receipt
// is kept in the queue on disk (printqueue.h) before it is sent and dropped
// when the printer has taken it; when the printer fails, it waits there for
// retryPending() or reprintLast().
#include "printing/printqueue.h"
#include "printing/transport.h"
#include "store/config.h"

#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QSet>

#include <memory>

class QThread;

namespace trv {

struct PrintResult {
    QString jobId;
    PrintJob::Kind kind = PrintJob::Kind::Receipt;
    QString order;
    PrintFailure failure = PrintFailure::None;
    QString message;        // Spanish, names the printer and the cause; empty when printed
    bool pending = false;   // a receipt that still waits in the queue
    bool ok() const { return failure == PrintFailure::None; }
};

class PrintRunner : public QObject {
    Q_OBJECT
public:
    explicit PrintRunner(QObject* parent = nullptr);
    // Stops what is being sent (a receipt stays in the queue) and ends the
    // printing thread.
    ~PrintRunner() override;
    PrintRunner(const PrintRunner&) = delete;
    PrintRunner& operator=(const PrintRunner&) = delete;

    void setTimeouts(const PrintTimeouts& timeouts) { m_timeouts = timeouts; }
    PrintTimeouts timeouts() const { return m_timeouts; }

    // Keeps a receipt in the queue (FileError when it cannot be kept; then
    // nothing is sent) and sends the job. Returns at once.
    void print(const PrintJob& job, const PrinterConfig& printer);
    // Sends every waiting receipt that is not being sent already, oldest
    // first; after a failure the rest are not tried and are reported with
    // the same failure. Returns how many were sent.
    int retryPending(const PrinterConfig& printer);
    // The last receipt again: retried when it still waits (nothing more
    // when it is being sent right now), otherwise sent as a new copy. False
    // when no receipt was ever kept.
    bool reprintLast(const PrinterConfig& printer);
    // Jobs sent whose outcome has not come back yet.
    int inFlight() const { return int(m_inFlight.size()); }

Q_SIGNALS:
    void jobFinished(const trv::PrintResult& result);
    // No job is being sent any more.
    void idle();

private:
    struct Shared;
    void send(const QList<PrintJob>& jobs, const PrinterConfig& printer);
    void outcome(quint64 batch, const PrintJob& job, const SendOutcome& result);

    PrintTimeouts m_timeouts;
    std::shared_ptr<Shared> m_shared;
    QThread* m_thread = nullptr;
    QObject* m_context = nullptr;        // lives on the printing thread
    quint64 m_nextBatch = 0;
    QHash<quint64, QList<PrintJob>> m_batches;   // jobs whose outcome has not come back, per batch
    QSet<QString> m_inFlight;
    QSet<quint64> m_abandoned;
};

// The same on the calling thread, for the command line: keeps a receipt,
// sends it, drops it when printed.
PrintResult printNow(const PrintJob& job, const PrinterConfig& printer, const PrintTimeouts& timeouts = {});

} // namespace trv

Q_DECLARE_METATYPE(trv::PrintResult)
