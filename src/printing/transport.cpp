/*
 * Sends encoded bytes to the receipt printer by kind of destination and turns whatever went wrong
 * into one Spanish message. sendToPrinter builds a Stop, which holds the limits, a whole-job
 * deadline started at that moment and the optional cancel flag, and passes it down so each poll,
 * write and status question also ends at the job's limit or on cancel. Network and serial sends
 * ask the printer's real-time status, write all bytes, wait until the output queue is empty, and
 * ask again only if the first question was answered. Failures travel up as a Fault and are turned
 * into text by failureMessage at the end.
 */
#include "printing/transport.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/safefile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <limits>
#include <optional>

#include <fcntl.h>
#include <linux/lp.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace trv {

namespace {

using Kind = PrinterConfig::Kind;

// The real-time status question sent by ask is these two bytes followed by the question number 1,
// 2 or 4.
constexpr char DLE = 0x10;
constexpr char EOT = 0x04;
constexpr int kSliceMs = 100;   // how often a wait looks at the cancel flag

// Whole seconds, rounded up, for the messages: 1500 ms gives "2", 5000 gives "5" and 0 gives "0".
QString seconds(int ms)
{
    return QString::number((ms + 999) / 1000);
}

// What went wrong, to be turned into the message at the end.
struct Fault {
    // A default-built Fault, with None, is the success value every sender returns.
    PrintFailure failure = PrintFailure::None;
    // Depends on the failure: a cause for NoConnection, the seconds for Timeout, the system's text
    // for Failed; empty otherwise.
    QString detail;
};

// Shared by every step of one job. The whole-job deadline starts counting when the Stop is built,
// and a null cancel pointer never reports a cancel.
class Stop {
public:
    Stop(const PrintTimeouts& t, const std::atomic<bool>* cancel) : m_t(t), m_total(t.totalMs), m_cancel(cancel) {}
    bool cancelled() const { return m_cancel && m_cancel->load(); }
    QDeadlineTimer total() const { return m_total; }
    const PrintTimeouts& timeouts() const { return m_t; }

private:
    PrintTimeouts m_t;
    QDeadlineTimer m_total;
    const std::atomic<bool>* m_cancel;
};

// Error covers both a failed poll and a descriptor that reports error, hang-up or invalid.
enum class Wait { Ready, TimedOut, Cancelled, Error };

// A forever deadline counts as the largest qint64, so std::min in waitFor picks the other limit.
qint64 remaining(QDeadlineTimer d)
{
    return d.isForever() ? std::numeric_limits<qint64>::max() : d.remainingTime();
}

// Waits for `events` on `fd` until `until` (and never past the job's end).
Wait waitFor(int fd, short events, QDeadlineTimer until, const Stop& stop, short* revents = nullptr)
{
    // Polls in slices of at most kSliceMs, so the cancel flag is looked at about ten times a
    // second even under a long limit. A slice with no event just loops and recomputes what is left
    // of both deadlines.
    for (;;) {
        if (stop.cancelled())
            return Wait::Cancelled;
        const qint64 left = std::min(remaining(until), remaining(stop.total()));
        if (left <= 0)
            return Wait::TimedOut;
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, int(std::min<qint64>(left, kSliceMs)));
        if (n < 0) {
            // A signal interrupting poll is not a failure; the loop retries with the time left.
            if (errno == EINTR)
                continue;
            return Wait::Error;
        }
        if (n > 0) {
            if (revents)
                *revents = p.revents;
            // The asked event wins over error flags reported with it; only error flags without it
            // end the wait as Error.
            if (p.revents & events)
                return Wait::Ready;
            if (p.revents & (POLLERR | POLLHUP | POLLNVAL))
                return Wait::Error;
        }
    }
}

// A cancel seen by the time the wait ran out takes priority over the timeout.
Fault timeoutFault(const Stop& stop, QDeadlineTimer idle, int idleMs)
{
    if (stop.cancelled())
        return {PrintFailure::Cancelled, {}};
    // Whichever limit ran out.
    const bool totalFirst = stop.total().hasExpired() && !idle.hasExpired();
    // The total limit is named only when it expired while the idle limit still had time. When both
    // ran out, or only idle, the idle seconds are reported: idleMs 15000 gives detail "15".
    return {PrintFailure::Timeout, seconds(totalFirst ? stop.timeouts().totalMs : idleMs)};
}

// `device` marks a write to a device, where ENOSPC means paper out rather than a full disk. Any
// errno not listed becomes Failed with the system's own text.
Fault errnoFault(int err, bool device)
{
    switch (err) {
    case ENOENT:
        return {PrintFailure::DeviceMissing, {}};
    case EACCES:
    case EPERM:
    case EROFS:
        return {PrintFailure::NoPermission, {}};
    case ENOSPC:
        // The USB printer driver answers a write with "no space" when the
        // printer reports it is out of paper.
        return device ? Fault{PrintFailure::PaperOut, {}} : Fault{PrintFailure::Failed, qt_error_string(err)};
    case ECONNREFUSED:
        return {PrintFailure::NoConnection, QStringLiteral("RECHAZÓ LA CONEXIÓN")};
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENETDOWN:
    case EHOSTDOWN:
        return {PrintFailure::NoConnection, QStringLiteral("LA RED NO LLEGA AL EQUIPO")};
    case ETIMEDOUT:
        return {PrintFailure::NoConnection, QStringLiteral("NO RESPONDIÓ")};
    case EPIPE:
    case ECONNRESET:
    case ECONNABORTED:
        return {PrintFailure::NoConnection, QStringLiteral("SE CORTÓ LA CONEXIÓN")};
    case ENODEV:
    case ENXIO:
    case EIO:
        return {PrintFailure::NoConnection, QStringLiteral("EL DISPOSITIVO NO RESPONDE")};
    default:
        break;
    }
    return {PrintFailure::Failed, qt_error_string(err)};
}

// Owns one descriptor, with -1 meaning none, and closes it on destruction or on reset. It cannot
// be copied, so each descriptor is closed once.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Writes everything; `socket` sends without raising SIGPIPE.
Fault writeAll(int fd, const QByteArray& bytes, bool socket, bool device, const Stop& stop)
{
    // The idle deadline restarts after every accepted write. A slow printer that keeps taking
    // bytes is limited only by the whole job; one that stops taking them fails after idleMs.
    const int idleMs = stop.timeouts().idleMs;
    QDeadlineTimer idle(idleMs);
    qsizetype done = 0;
    while (done < bytes.size()) {
        if (stop.cancelled())
            return {PrintFailure::Cancelled, {}};
        // At most 4096 bytes per call; a partial write just advances `done`, and the loop sends
        // the rest.
        const size_t chunk = size_t(std::min<qsizetype>(bytes.size() - done, 4096));
        // MSG_DONTWAIT makes a full socket buffer return EAGAIN instead of blocking, and
        // MSG_NOSIGNAL turns a closed peer into EPIPE. The serial and device descriptors are
        // opened with O_NONBLOCK to the same end.
        const ssize_t n = socket ? ::send(fd, bytes.constData() + done, chunk, MSG_NOSIGNAL | MSG_DONTWAIT)
                                 : ::write(fd, bytes.constData() + done, chunk);
        if (n > 0) {
            done += n;
            idle.setRemainingTime(idleMs);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte write and EAGAIN both fall through to waiting for POLLOUT; any other error
        // ends the job.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return errnoFault(errno, device);
        switch (waitFor(fd, POLLOUT, idle, stop)) {
        case Wait::Ready:
            break;
        case Wait::TimedOut:
            return timeoutFault(stop, idle, idleMs);
        case Wait::Cancelled:
            return {PrintFailure::Cancelled, {}};
        // For a socket, SO_ERROR names the pending cause. Without one, a socket counts as reset
        // and a device as an I/O error, both NoConnection.
        case Wait::Error: {
            int err = 0;
            socklen_t len = sizeof err;
            if (socket && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err != 0)
                return errnoFault(err, device);
            return errnoFault(socket ? ECONNRESET : EIO, device);
        }
        }
    }
    return {};
}

// Waits until the bytes written have left: the network printer has
// acknowledged them (nothing left in the socket's queue) or the serial port
// has sent them. A printer that stops taking bytes ends it by `idleMs`.
Fault waitSent(int fd, unsigned long request, const Stop& stop)
{
    // The queue count is read every 10 ms, and an ioctl that fails or reports zero ends the wait
    // as sent. Idle restarts whenever the count changes: 512, 512, 300 restarts at 300.
    const int idleMs = stop.timeouts().idleMs;
    QDeadlineTimer idle(idleMs);
    int last = -1;
    for (;;) {
        int left = 0;
        if (::ioctl(fd, request, &left) != 0 || left <= 0)
            return {};
        if (left != last) {
            last = left;
            idle.setRemainingTime(idleMs);
        }
        if (stop.cancelled())
            return {PrintFailure::Cancelled, {}};
        if (idle.hasExpired() || stop.total().hasExpired())
            return timeoutFault(stop, idle, idleMs);
        ::usleep(10 * 1000);
    }
}

// One real-time status question; the byte answered, or -1.
int ask(int fd, char n, bool socket, const Stop& stop)
{
    // Drains bytes already waiting, so a late answer to an earlier question is not taken as the
    // answer to this one.
    char stale[64];
    while ((socket ? ::recv(fd, stale, sizeof stale, MSG_DONTWAIT) : ::read(fd, stale, sizeof stale)) > 0) {
    }
    QByteArray q;
    q += DLE;
    q += EOT;
    q += n;
    // Written with device false, so ENOSPC here is not read as paper out. Any failure to write the
    // question counts as no answer.
    if (writeAll(fd, q, socket, false, stop).failure != PrintFailure::None)
        return -1;
    // Each question gets its own statusMs limit, which waitFor also bounds by the whole job.
    const QDeadlineTimer until(stop.timeouts().statusMs);
    if (waitFor(fd, POLLIN, until, stop) != Wait::Ready)
        return -1;
    unsigned char b = 0;
    const ssize_t got = socket ? ::recv(fd, &b, 1, MSG_DONTWAIT) : ::read(fd, &b, 1);
    return got == 1 ? int(b) : -1;
}

// The printer's state, when it answers; `answered` says whether it did.
Fault askStatus(int fd, bool socket, const Stop& stop, bool* answered)
{
    // Without an answer to question 1, the printer is taken as one that cannot answer, and no
    // other question is sent.
    const int s1 = ask(fd, 1, socket, stop);
    *answered = s1 >= 0;
    if (!*answered)
        return {};
    // The paper sensor always; the cause only when the printer is offline.
    const int s4 = ask(fd, 4, socket, stop);
    // Bit 3 of the first answer is the offline flag, and only then is the cause asked: s1 0x1E
    // asks question 2, 0x16 does not.
    const int s2 = (s1 & 0x08) ? ask(fd, 2, socket, stop) : -1;
    return {failureOfStatus(s1, s2, s4), {}};
}

// Resolves the destination, connects to the first address that accepts, then runs status, write,
// drain and status over that connection.
Fault sendNetwork(const PrinterConfig& printer, const QByteArray& bytes, const Stop& stop)
{
    QString host;
    int port = kDefaultPrinterPort;
    if (!splitNetworkDestination(printer.destination, &host, &port))
        return {PrintFailure::NoConnection, QStringLiteral("NO SE ENCONTRÓ EL EQUIPO \"%1\"").arg(printer.destination)};

    addrinfo hints{};   // ai_family 0: IPv4 or IPv6, whichever the name resolves to
    hints.ai_socktype = SOCK_STREAM;
    // The port is always given as digits, so no service-name lookup is made.
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const QByteArray service = QByteArray::number(port);
    if (::getaddrinfo(host.toUtf8().constData(), service.constData(), &hints, &found) != 0 || !found)
        return {PrintFailure::NoConnection, QStringLiteral("NO SE ENCONTRÓ EL EQUIPO \"%1\"").arg(host)};
    // Frees the address list on every return from here on.
    struct Free {
        addrinfo* a;
        ~Free() { ::freeaddrinfo(a); }
    } freeLater{found};

    Fd fd;
    // Each address that fails replaces this with its own cause, so the last address tried decides
    // the message.
    Fault last{PrintFailure::NoConnection, QStringLiteral("RECHAZÓ LA CONEXIÓN")};
    const int connectMs = stop.timeouts().connectMs;
    for (addrinfo* a = found; a; a = a->ai_next) {
        // Non-blocking, so connect returns EINPROGRESS and its wait can be limited by connectMs
        // and cancelled.
        fd.reset(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        if (fd.get() < 0) {
            last = errnoFault(errno, false);
            continue;
        }
        if (::connect(fd.get(), a->ai_addr, a->ai_addrlen) == 0)
            break;
        if (errno != EINPROGRESS) {
            last = errnoFault(errno, false);
            fd.reset(-1);
            continue;
        }
        // connectMs applies to each address in turn, each wait still bounded by the whole job.
        const QDeadlineTimer until(connectMs);
        const Wait w = waitFor(fd.get(), POLLOUT, until, stop);
        if (w == Wait::Cancelled)
            return {PrintFailure::Cancelled, {}};
        if (w == Wait::TimedOut) {
            const QString n = seconds(connectMs);
            // SEGUNDO is singular only when the rounded count is exactly "1".
            last = {PrintFailure::NoConnection, QStringLiteral("NO RESPONDIÓ EN %1 %2")
                                                    .arg(n, n == QLatin1String("1") ? QStringLiteral("SEGUNDO")
                                                                                    : QStringLiteral("SEGUNDOS"))};
            fd.reset(-1);
            continue;
        }
        int err = 0;
        socklen_t len = sizeof err;
        // A finished non-blocking connect reports its result through SO_ERROR, where 0 means
        // connected.
        if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &err, &len) != 0)
            err = errno;
        if (err == 0)
            break;
        last = errnoFault(err, false);
        fd.reset(-1);
    }
    if (fd.get() < 0)
        return last;

    bool answers = false;
    Fault f = askStatus(fd.get(), true, stop, &answers);
    if (f.failure != PrintFailure::None)
        return f;
    f = writeAll(fd.get(), bytes, true, false, stop);
    if (f.failure != PrintFailure::None)
        return f;
    f = waitSent(fd.get(), SIOCOUTQ, stop);
    if (f.failure != PrintFailure::None)
        return f;
    // The second question is asked only of a printer that answered the first, so one that never
    // answers costs statusMs once, not twice.
    if (answers) {
        bool again = false;
        f = askStatus(fd.get(), true, stop, &again);
        if (f.failure != PrintFailure::None)
            return f;
    }
    ::shutdown(fd.get(), SHUT_WR);
    return {};
}

// Any rate not listed gives nullopt, and sendSerial then uses 9600.
std::optional<speed_t> speedOf(int baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: break;
    }
    return std::nullopt;
}

Fault sendSerial(const PrinterConfig& printer, const QByteArray& bytes, const Stop& stop)
{
    // O_NOCTTY keeps the port from becoming the controlling terminal, and O_NONBLOCK leaves all
    // waiting to poll.
    Fd fd(::open(QFile::encodeName(printer.destination).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return errnoFault(errno, true);
    termios tio{};
    // tcgetattr fails on anything that is not a terminal.
    if (::tcgetattr(fd.get(), &tio) != 0)
        return {PrintFailure::Failed, QStringLiteral("%1 no es un puerto serie").arg(printer.destination)};
    ::cfmakeraw(&tio);
    // Eight data bits, no parity, one stop bit, no hardware or software flow control. CLOCAL
    // ignores the modem lines, and CREAD lets the status answers be read.
    tio.c_cflag |= CLOCAL | CREAD | CS8;
    tio.c_cflag &= ~(PARENB | CSTOPB | CRTSCTS);
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // VMIN and VTIME of 0 make a read return at once with whatever is there.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = speedOf(printer.baud).value_or(B9600);
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    // Applied at once; the flush then discards input that arrived earlier, so it is not read as a
    // status answer.
    if (::tcsetattr(fd.get(), TCSANOW, &tio) != 0)
        return errnoFault(errno, true);
    ::tcflush(fd.get(), TCIFLUSH);

    bool answers = false;
    Fault f = askStatus(fd.get(), false, stop, &answers);
    if (f.failure != PrintFailure::None)
        return f;
    f = writeAll(fd.get(), bytes, false, true, stop);
    if (f.failure != PrintFailure::None)
        return f;
    f = waitSent(fd.get(), TIOCOUTQ, stop);
    if (f.failure != PrintFailure::None)
        return f;
    if (answers) {
        bool again = false;
        f = askStatus(fd.get(), false, stop, &again);
    }
    return f;
}

// A USB printer device (or any device or pipe): written, not read. The
// printer driver's status (paper, selected, error) is asked first when the
// device has one.
Fault sendDevice(const QString& path, const QByteArray& bytes, const Stop& stop)
{
    // Opened write-only, so no status question is sent on this path.
    Fd fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return errnoFault(errno, true);
    int status = 0;
    // Where the device does not support LPGETSTATUS, the bytes are written without a check.
    if (::ioctl(fd.get(), LPGETSTATUS, &status) == 0) {
        if (status & LP_POUTPA)
            return {PrintFailure::PaperOut, {}};
        // A printer that is not selected, or that has LP_PERRORP clear (its error line active),
        // counts as offline.
        if (!(status & LP_PSELECD) || !(status & LP_PERRORP))
            return {PrintFailure::Offline, {}};
    }
    // No wait for the bytes to leave follows the write here.
    return writeAll(fd.get(), bytes, false, true, stop);
}

Fault sendFile(const QString& path, const QByteArray& bytes, const Stop& stop)
{
    struct stat st {};
    // An existing path that is not a regular file is written as a device; a missing path or a
    // regular file is written as a file.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return sendDevice(path, bytes, stop);   // a device or a pipe a spooler reads
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return {PrintFailure::DeviceMissing, {}};
    try {
        writeFileAtomically(path, bytes);
    } catch (const FileError& e) {
        // When the folder is not writable, any write error becomes NoPermission; otherwise the
        // error's own text is shown.
        return folder.isWritable() ? Fault{PrintFailure::Failed, e.text()} : Fault{PrintFailure::NoPermission, {}};
    }
    return {};
}

QString destinationText(const PrinterConfig& p)
{
    // An IPv6 host contains ':' and is bracketed so the port stays readable, as in
    // "[fe80::1]:9100".
    if (p.kind == Kind::Network) {
        QString host;
        int port = kDefaultPrinterPort;
        if (splitNetworkDestination(p.destination, &host, &port))
            return (host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host)
                   + QLatin1Char(':') + QString::number(port);
    }
    // Other kinds, and a network destination that does not split, are shown as written.
    return p.destination;
}

} // namespace

QString printerLabel(const PrinterConfig& printer)
{
    const QString d = destinationText(printer);
    switch (printer.kind) {
    case Kind::Network:
        return QStringLiteral("LA IMPRESORA DE RED %1").arg(d);
    case Kind::Usb:
        return QStringLiteral("LA IMPRESORA USB %1").arg(d);
    case Kind::Serial:
        return QStringLiteral("LA IMPRESORA SERIE %1 (%2 BAUDIOS)").arg(d).arg(printer.baud);
    case Kind::File:
        return QStringLiteral("EL ARCHIVO DE IMPRESIÓN %1").arg(d);
    case Kind::System:
        break;
    }
    return QStringLiteral("LA IMPRESORA DEL SISTEMA");
}

QString failureMessage(PrintFailure failure, const PrinterConfig& printer, const QString& detail)
{
    const QString l = printerLabel(printer);
    switch (failure) {
    case PrintFailure::None:
        return {};
    case PrintFailure::NoConnection:
        return QStringLiteral("NO HAY CONEXIÓN CON %1%2. REVISE QUE ESTÉ ENCENDIDA Y CONECTADA")
            .arg(l, detail.isEmpty() ? QString() : QStringLiteral(": ") + detail);
    case PrintFailure::Timeout:
        return QStringLiteral("TIEMPO AGOTADO CON %1: DEJÓ DE RECIBIR DATOS POR %2 %3. "
                              "REVISE QUE TENGA PAPEL Y ESTÉ EN LÍNEA")
            .arg(l, detail, detail == QLatin1String("1") ? QStringLiteral("SEGUNDO") : QStringLiteral("SEGUNDOS"));
    case PrintFailure::PaperOut:
        return QStringLiteral("%1 NO TIENE PAPEL: PONGA UN ROLLO NUEVO").arg(l);
    case PrintFailure::CoverOpen:
        return QStringLiteral("%1 TIENE LA TAPA ABIERTA: CIÉRRELA").arg(l);
    case PrintFailure::Offline:
        return QStringLiteral("%1 ESTÁ FUERA DE LÍNEA: REVISE EL PAPEL, LA TAPA Y LA LUZ DE ERROR").arg(l);
    case PrintFailure::NoPermission:
        if (printer.kind == Kind::File)
            return QStringLiteral("NO HAY PERMISO PARA ESCRIBIR %1").arg(l);
        // A serial port names the dialout group; every other kind names lp.
        return QStringLiteral("NO HAY PERMISO PARA USAR %1: EL USUARIO DEL PROGRAMA DEBE ESTAR EN EL GRUPO %2")
            .arg(l, printer.kind == Kind::Serial ? QStringLiteral("dialout") : QStringLiteral("lp"));
    case PrintFailure::DeviceMissing:
        if (printer.kind == Kind::File)
            return QStringLiteral("NO EXISTE LA CARPETA PARA %1").arg(l);
        return QStringLiteral("NO SE ENCUENTRA %1: REVISE QUE ESTÉ CONECTADA Y ENCENDIDA Y EL DESTINO EN PREFERENCIAS").arg(l);
    case PrintFailure::Failed:
        return QStringLiteral("NO SE PUDO IMPRIMIR EN %1. DETALLE DEL SISTEMA: %2").arg(l, detail);
    case PrintFailure::NotDirect:
        return QStringLiteral("%1 SE USA CON EL DIÁLOGO DE IMPRESIÓN: PARA IMPRIMIR DIRECTO ELIJA OTRO TIPO DE "
                              "IMPRESORA EN PREFERENCIAS").arg(l);
    case PrintFailure::Cancelled:
        return QStringLiteral("SE CANCELÓ LA IMPRESIÓN EN %1 AL CERRAR EL PROGRAMA").arg(l);
    }
    return {};
}

PrinterConfig resolvedPrinter(const PrinterConfig& printer)
{
    PrinterConfig p = printer;
    // Only a non-empty relative file destination changes; full paths and other kinds come back as
    // given.
    if (p.kind == Kind::File && !p.destination.isEmpty() && !QDir::isAbsolutePath(p.destination))
        p.destination = resolvePath(p.destination);
    return p;
}

// Priority is paper end, then cover open, then offline. A -1 or malformed byte is ignored, so no
// answers at all give None. Paper 0x72 is valid, since 0x72 & 0x93 is 0x12, and has bits in 0x60,
// so it gives PaperOut.
PrintFailure failureOfStatus(int printer, int offlineCause, int paper)
{
    // Every status byte has bit 1 and bit 4 set and bits 0 and 7 clear;
    // anything else is no answer to the question.
    auto valid = [](int b) { return b >= 0 && (b & 0x93) == 0x12; };
    if (valid(paper) && (paper & 0x60))
        return PrintFailure::PaperOut;          // roll paper end sensor
    if (valid(offlineCause)) {
        if (offlineCause & 0x20)
            return PrintFailure::PaperOut;      // stopped by the paper end
        if (offlineCause & 0x04)
            return PrintFailure::CoverOpen;
    }
    // The offline flag counts only after the paper and cover causes were ruled out.
    if (valid(printer) && (printer & 0x08))
        return PrintFailure::Offline;
    if (valid(offlineCause) && (offlineCause & 0x40))
        return PrintFailure::Offline;           // an error occurred
    return PrintFailure::None;
}

SendOutcome sendToPrinter(const PrinterConfig& printer, const QByteArray& bytes, const PrintTimeouts& timeouts,
                          const std::atomic<bool>* cancel)
{
    // The whole-job deadline starts here, before any connection or open.
    const Stop stop(timeouts, cancel);
    Fault f;
    switch (printer.kind) {
    case Kind::Network:
        f = sendNetwork(printer, bytes, stop);
        break;
    case Kind::Usb:
        f = sendDevice(printer.destination, bytes, stop);
        break;
    case Kind::Serial:
        f = sendSerial(printer, bytes, stop);
        break;
    case Kind::File:
        try {
            // An Error thrown while resolving the path or writing becomes Failed with its text.
            f = sendFile(resolvedPrinter(printer).destination, bytes, stop);
        } catch (const Error& e) {
            f = {PrintFailure::Failed, e.text()};
        }
        break;
    case Kind::System:
        // Printers of the system are never sent to here; the caller gets NotDirect and its
        // message.
        f = {PrintFailure::NotDirect, {}};
        break;
    }
    return {f.failure, failureMessage(f.failure, printer, f.detail)};
}

} // namespace trv
