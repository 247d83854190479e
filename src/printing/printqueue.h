#pragma once
// Print jobs and the receipts that wait for the printer. A receipt is kept
// on disk before it is sent and removed only once the printer has taken it,
// so a printer that is off or out of paper loses none, also across a
// restart. The files live in the working folder:
//
//   Impresion\pendientes\<id>.trabajo   each receipt not printed yet
//   Impresion\ultimo.trabajo            the last receipt sent (printed or not),
//                                       for "Reimprimir último tiquete"
//
// A job file is a few text lines, an empty line, then the printer's bytes:
//
//   TRIVANTA TRABAJO DE IMPRESION 1
//   id=20261214-103105-123-0001
//   tipo=tiquete                  (tiquete, cajon or prueba)
//   orden=42
//   creado=2026-12-14T10:31:05
//   bytes=1834
//   <empty line>
//   <1834 bytes of ESC/POS>
//
// Each file is written whole or not at all. Only receipts are kept: a
// drawer opening or a test ticket that fails is reported and not repeated
// later on its own.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace trv {

struct PrintJob {
    enum class Kind { Receipt, Drawer, Test };
    QString id;            // orders the jobs by the time they were made
    Kind kind = Kind::Receipt;
    QString order;         // the order number of a receipt
    QDateTime created;     // local time, to the second
    QByteArray bytes;      // what the printer is sent
};

// "tiquete", "cajon", "prueba".
QString printJobKindText(PrintJob::Kind kind);

// A job with a new id (the current time and a counter) made now.
PrintJob makePrintJob(PrintJob::Kind kind, const QByteArray& bytes, const QString& order = QString());

// The job file's bytes, and the job back from them (none when the file is
// not a whole job file).
QByteArray printJobFileBytes(const PrintJob& job);
std::optional<PrintJob> printJobFromFileBytes(const QByteArray& bytes);

// Keeps a receipt as pending and as the last receipt (FileError when it
// cannot be written); other kinds are not kept.
void keepPrintJob(const PrintJob& job);
// The receipt has been printed: it no longer waits (FileError when its file
// cannot be removed).
void dropPendingJob(const QString& id);
// The receipts that wait, oldest first; files that are not whole job files
// are left where they are and not listed.
QList<PrintJob> pendingPrintJobs();
bool isPendingJob(const QString& id);
// The last receipt kept, printed or not.
std::optional<PrintJob> lastReceiptJob();

} // namespace trv
