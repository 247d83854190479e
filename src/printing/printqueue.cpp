/*
 * Stores print jobs as files and reads them back. makePrintJob gives each job an id made of the
 * time and a counter. printJobFileBytes writes a magic line, key=value header lines, a blank line
 * and then the raw printer bytes; printJobFromFileBytes reads that form back and rejects anything
 * malformed. keepPrintJob saves receipt jobs both in the pending folder and as the last-job file,
 * dropPendingJob deletes a pending file by id, and pendingPrintJobs lists the files that remain,
 * in id order.
 */
#include "printing/printqueue.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/settings.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>

namespace trv {

namespace {

const QByteArray kMagic = "TRIVANTA TRABAJO DE IMPRESION 1";
const QString kPendingFolder = QStringLiteral("Impresion\\pendientes");
const QString kLast = QStringLiteral("Impresion\\ultimo.trabajo");
const QString kExtension = QStringLiteral(".trabajo");

// Shared by all threads and incremented atomically, so jobs made in the same millisecond still get
// different suffixes until the counter wraps at 10000.
std::atomic<int> g_counter{0};

QString pendingName(const QString& id)
{
    return kPendingFolder + QLatin1Char('\\') + id + kExtension;
}

// Ids are made here: digits and dashes only, so one is always a file name.
bool isJobId(const QString& id)
{
    // The same check is applied to ids read from files, so pendingName only ever joins digits and
    // dashes into a path.
    if (id.isEmpty() || id.size() > 64)
        return false;
    return std::all_of(id.begin(), id.end(), [](QChar c) { return c.isDigit() || c == QLatin1Char('-'); });
}

QString pendingFolderPath()
{
    const QString path = resolvePath(kPendingFolder);
    // Throws FileError when the folder cannot be created; mkpath also succeeds when the folder
    // already exists.
    if (!QDir().mkpath(path))
        throw FileError(QStringLiteral("No se puede crear la carpeta %1").arg(kPendingFolder));
    return path;
}

std::optional<PrintJob> readJob(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return printJobFromFileBytes(f.readAll());
}

} // namespace

QString printJobKindText(PrintJob::Kind kind)
{
    switch (kind) {
    case PrintJob::Kind::Drawer:
        return QStringLiteral("cajon");
    case PrintJob::Kind::Test:
        return QStringLiteral("prueba");
    case PrintJob::Kind::Receipt:
        break;
    }
    return QStringLiteral("tiquete");
}

PrintJob makePrintJob(PrintJob::Kind kind, const QByteArray& bytes, const QString& order)
{
    const QDateTime now = QDateTime::currentDateTime();
    PrintJob job;
    // For example, a job made at 14:05:09.123 with counter 7 gets an id ending "-140509-123-0007".
    job.id = now.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz-"))
             + QStringLiteral("%1").arg(++g_counter % 10000, 4, 10, QLatin1Char('0'));
    job.kind = kind;
    job.order = order;
    // Milliseconds are dropped so that created round-trips exactly through the seconds-only
    // "creado" format.
    job.created = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    job.bytes = bytes;
    return job;
}

QByteArray printJobFileBytes(const PrintJob& job)
{
    // Line breaks are stripped from free text, so a value can neither end its header line early
    // nor form the blank line that ends the header.
    auto oneLine = [](const QString& s) { return QString(s).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).toUtf8(); };
    QByteArray out = kMagic + '\n';
    out += "id=" + oneLine(job.id) + '\n';
    out += "tipo=" + printJobKindText(job.kind).toUtf8() + '\n';
    out += "orden=" + oneLine(job.order) + '\n';
    out += "creado=" + job.created.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8() + '\n';
    out += "bytes=" + QByteArray::number(job.bytes.size()) + '\n';
    out += '\n';
    out += job.bytes;
    return out;
}

std::optional<PrintJob> printJobFromFileBytes(const QByteArray& bytes)
{
    // The first blank line ends the header. Everything after it is the job's bytes, which may hold
    // any values, further blank lines included.
    const qsizetype end = bytes.indexOf("\n\n");
    if (end < 0)
        return std::nullopt;
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    if (lines.isEmpty() || lines.first() != kMagic)
        return std::nullopt;
    PrintJob job;
    qint64 size = -1;
    bool kindSeen = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& l = lines.at(i);
        const qsizetype eq = l.indexOf('=');
        if (eq < 0)
            return std::nullopt;
        const QByteArray key = l.left(eq);
        const QString value = QString::fromUtf8(l.mid(eq + 1));
        if (key == "id") {
            job.id = value;
        } else if (key == "tipo") {
            // The kind must match one of the three names exactly; an unknown name leaves kindSeen
            // false, and the job is rejected below. Unknown keys are ignored.
            for (PrintJob::Kind k : {PrintJob::Kind::Receipt, PrintJob::Kind::Drawer, PrintJob::Kind::Test}) {
                if (value == printJobKindText(k)) {
                    job.kind = k;
                    kindSeen = true;
                }
            }
        } else if (key == "orden") {
            job.order = value;
        } else if (key == "creado") {
            job.created = QDateTime::fromString(value, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        } else if (key == "bytes") {
            bool ok = false;
            size = value.toLongLong(&ok);
            if (!ok)
                return std::nullopt;
        }
    }
    job.bytes = bytes.mid(end + 2);
    // The declared byte count must equal what follows the header, so a truncated file is refused.
    if (!isJobId(job.id) || !kindSeen || size != job.bytes.size())
        return std::nullopt;
    return job;
}

void keepPrintJob(const PrintJob& job)
{
    // Only receipts are kept; drawer and test jobs return without writing anything.
    if (job.kind != PrintJob::Kind::Receipt)
        return;
    if (!isJobId(job.id))
        throw Error(QStringLiteral("El trabajo de impresión \"%1\" no tiene un número válido").arg(job.id));
    const QByteArray bytes = printJobFileBytes(job);
    // Called for its side effect: it makes sure the folder exists before the write, or throws.
    pendingFolderPath();
    writeFileAtomically(resolvePath(pendingName(job.id)), bytes);
    writeFileAtomically(resolvePath(kLast), bytes);
}

void dropPendingJob(const QString& id)
{
    if (!isJobId(id))
        return;
    const QString path = resolvePath(pendingName(id));
    if (QFile::exists(path) && !QFile::remove(path))
        throw FileError(QStringLiteral("No se puede borrar el archivo %1").arg(pendingName(id)));
}

QList<PrintJob> pendingPrintJobs()
{
    QList<PrintJob> out;
    const QDir dir(resolvePath(kPendingFolder));
    if (!dir.exists())
        return out;
    const QStringList names = dir.entryList({QLatin1Char('*') + kExtension}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const auto job = readJob(dir.filePath(name));
        // A file is listed only when it parses, is a receipt, and its name matches its own id, so
        // a renamed or copied file is skipped.
        if (job && job->kind == PrintJob::Kind::Receipt && name == job->id + kExtension)
            out << *job;
    }
    // Ids start with the date and time in fixed-width fields, so sorting by id sorts by creation
    // time.
    std::sort(out.begin(), out.end(), [](const PrintJob& a, const PrintJob& b) { return a.id < b.id; });
    return out;
}

bool isPendingJob(const QString& id)
{
    return isJobId(id) && QFile::exists(resolvePath(pendingName(id)));
}

std::optional<PrintJob> lastReceiptJob()
{
    if (!fileExists(kLast))
        return std::nullopt;
    // Returns nullopt both when the file is missing and when it cannot be read or parsed.
    return readJob(resolvePath(kLast));
}

} // namespace trv
