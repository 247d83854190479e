#pragma once
// What the printing tests share: a small ESC/POS reader that turns the
// bytes sent to a printer back into lines of text (through the code page)
// with their alignment and size, and the cuts, drawer pulses, barcodes, QR
// codes and status questions among them; a fake network printer (a TCP
// listener on 127.0.0.1 at a free port, on a thread of its own) that records
// what it is sent and answers "DLE EOT", and can stop reading or read
// slowly; and a fake serial printer on a pseudo-terminal.
#include "domainkit.h"
#include "printing/codepage.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pk {

// ---------------------------------------------------------------- reader

struct Line {
    QString text;
    int align = 0;       // 0 left, 1 centre, 2 right
    bool bold = false;
    bool doubleWidth = false;
    bool doubleHeight = false;
};

struct Pulse {
    int pin = 0;         // 2 or 5
    int t1 = 0;          // units of 2 ms
    int t2 = 0;
    bool operator==(const Pulse&) const = default;
};

struct Decoded {
    bool startsWithInit = false;   // the first command is ESC @
    int pageNumber = -1;           // ESC t n
    QList<Line> lines;
    QStringList barcodes;          // CODE128 data without the code set
    QStringList qrCodes;           // QR data stored and printed
    QList<Pulse> pulses;
    int cuts = 0;
    QList<int> feeds;
    QList<int> statusQuestions;    // n of each DLE EOT n
    QStringList events;            // "init", "page 19", "line", "barcode X", "qr X", "cut", "feed n", "pulse 2 25 125", "status n"
    QString error;                 // the first byte sequence the reader does not know

    QStringList texts() const
    {
        QStringList out;
        for (const Line& l : lines)
            out << l.text;
        return out;
    }
    // The first line whose text starts with `start`.
    const Line* find(const QString& start) const
    {
        for (const Line& l : lines)
            if (l.text.startsWith(start))
                return &l;
        return nullptr;
    }
};

inline Decoded readEscPos(const QByteArray& b, trv::CodePage page)
{
    Decoded d;
    int align = 0;
    bool bold = false, dw = false, dh = false;
    QByteArray text;
    qsizetype i = 0;
    auto at = [&](qsizetype k) { return k < b.size() ? int(uchar(b.at(k))) : -1; };
    auto fail = [&](const QString& what) {
        if (d.error.isEmpty())
            d.error = QStringLiteral("%1 at byte %2").arg(what).arg(i);
        i = b.size();
    };
    while (i < b.size()) {
        const int c = at(i);
        if (c == 0x0A) {
            d.lines << Line{trv::decodeText(text, page), align, bold, dw, dh};
            d.events << QStringLiteral("line");
            text.clear();
            ++i;
        } else if (c == 0x1B) {
            const int cmd = at(i + 1);
            if (cmd == '@') {
                if (i == 0)
                    d.startsWithInit = true;
                align = 0;
                bold = dw = dh = false;
                d.events << QStringLiteral("init");
                i += 2;
            } else if (cmd == 't' && at(i + 2) >= 0) {
                d.pageNumber = at(i + 2);
                d.events << QStringLiteral("page %1").arg(d.pageNumber);
                i += 3;
            } else if (cmd == 'a' && at(i + 2) >= 0) {
                align = at(i + 2) % 48;
                i += 3;
            } else if (cmd == 'E' && at(i + 2) >= 0) {
                bold = at(i + 2) & 1;
                i += 3;
            } else if (cmd == 'd' && at(i + 2) >= 0) {
                d.feeds << at(i + 2);
                d.events << QStringLiteral("feed %1").arg(at(i + 2));
                i += 3;
            } else if (cmd == 'p' && at(i + 4) >= 0) {
                const Pulse p{at(i + 2) % 48 == 0 ? 2 : 5, at(i + 3), at(i + 4)};
                d.pulses << p;
                d.events << QStringLiteral("pulse %1 %2 %3").arg(p.pin).arg(p.t1).arg(p.t2);
                i += 5;
            } else {
                fail(QStringLiteral("ESC %1").arg(cmd));
            }
        } else if (c == 0x1D) {
            const int cmd = at(i + 1);
            if (cmd == '!' && at(i + 2) >= 0) {
                dw = at(i + 2) & 0x70;
                dh = at(i + 2) & 0x07;
                i += 3;
            } else if ((cmd == 'h' || cmd == 'w' || cmd == 'H' || cmd == 'f') && at(i + 2) >= 0) {
                i += 3;
            } else if (cmd == 'V' && at(i + 2) >= 0) {
                ++d.cuts;
                d.events << QStringLiteral("cut");
                i += at(i + 2) >= 65 ? 4 : 3;
            } else if (cmd == 'k' && at(i + 2) == 73 && at(i + 3) >= 0) {
                const int n = at(i + 3);
                QByteArray data = b.mid(i + 4, n);
                if (data.size() != n || !data.startsWith("{B")) {
                    fail(QStringLiteral("CODE128"));
                    continue;
                }
                data = data.mid(2).replace("{{", "{");
                d.barcodes << QString::fromLatin1(data);
                d.events << QStringLiteral("barcode ") + QString::fromLatin1(data);
                i += 4 + n;
            } else if (cmd == '(' && at(i + 2) == 'k' && at(i + 4) >= 0) {
                const int len = at(i + 3) + 256 * at(i + 4);
                const QByteArray body = b.mid(i + 5, len);
                if (body.size() != len || len < 2 || body.at(0) != '1') {
                    fail(QStringLiteral("GS ( k"));
                    continue;
                }
                if (body.at(1) == 'P')
                    d.qrCodes << QString::fromUtf8(body.mid(3));
                else if (body.at(1) == 'Q')
                    d.events << QStringLiteral("qr ") + d.qrCodes.value(d.qrCodes.size() - 1);
                i += 5 + len;
            } else {
                fail(QStringLiteral("GS %1").arg(cmd));
            }
        } else if (c == 0x10 && at(i + 1) == 0x04 && at(i + 2) >= 0) {
            d.statusQuestions << at(i + 2);
            d.events << QStringLiteral("status %1").arg(at(i + 2));
            i += 3;
        } else if (c < 0x20 || c == 0x7F) {
            fail(QStringLiteral("control byte %1").arg(c));
        } else {
            text += char(c);
            ++i;
        }
    }
    if (!text.isEmpty() && d.error.isEmpty())
        d.error = QStringLiteral("text without a line end: ") + trv::decodeText(text, page);
    return d;
}

// ---------------------------------------------------------------- fakes

// A port on 127.0.0.1 where nothing listens.
inline int closedPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

// The answers of a printer to DLE EOT 1, 2 and 4 (-1: no answer).
struct Status {
    int printer = 0x12;
    int offline = 0x12;
    int paper = 0x12;
};

// A network printer on 127.0.0.1. It answers each DLE EOT it reads with the
// status set and records every other byte, per connection.
class FakePrinter {
public:
    enum class Mode { Reads, StopsReading, Slow };

    explicit FakePrinter(Mode mode = Mode::Reads, int port = 0) : m_mode(mode)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (mode != Mode::Reads) {
            // A small window, as a printer's buffer: a sender that outruns the
            // reading has to wait for it.
            const int small = 4096;
            ::setsockopt(m_listen, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        }
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(quint16(port));
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listen, 8) != 0)
            qFatal("fake printer: cannot listen on port %d: %s", port, strerror(errno));
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~FakePrinter()
    {
        m_stop = true;
        m_thread.join();
        for (int fd : m_clients)
            ::close(fd);
        ::close(m_listen);
    }
    FakePrinter(const FakePrinter&) = delete;
    FakePrinter& operator=(const FakePrinter&) = delete;

    int port() const { return m_port; }
    QString destination() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    void setStatus(Status s)
    {
        QMutexLocker l(&m_mutex);
        m_status = s;
    }
    // Everything read, the status questions included, in order.
    QByteArray received() const
    {
        QMutexLocker l(&m_mutex);
        return m_received;
    }
    int connections() const { return m_accepted; }
    // Waits (a guard, not a measure) until `n` bytes have been read.
    bool waitForBytes(qsizetype n, int guardMs = 60000) const
    {
        for (int waited = 0; waited < guardMs; waited += 10) {
            if (received().size() >= n)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    void run()
    {
        while (!m_stop) {
            QList<pollfd> fds{{m_listen, POLLIN, 0}};
            if (m_mode != Mode::StopsReading)
                for (int fd : m_clients)
                    fds << pollfd{fd, POLLIN, 0};
            if (::poll(fds.data(), nfds_t(fds.size()), 20) <= 0)
                continue;
            if (fds.at(0).revents & POLLIN) {
                const int c = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                if (c >= 0) {
                    m_clients << c;
                    ++m_accepted;
                }
            }
            for (qsizetype k = 1; k < fds.size(); ++k) {
                if (!(fds.at(k).revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const int fd = fds.at(k).fd;
                char buf[8192];
                const size_t want = m_mode == Mode::Slow ? 512 : sizeof buf;
                const ssize_t n = ::recv(fd, buf, want, 0);
                if (n <= 0) {
                    ::close(fd);
                    m_clients.removeOne(fd);
                    continue;
                }
                QByteArray answers;
                {
                    QMutexLocker l(&m_mutex);
                    m_received.append(buf, n);
                    // Status questions come alone, before and after the job.
                    const QByteArray chunk(buf, n);
                    for (qsizetype p = chunk.indexOf("\x10\x04"); p >= 0 && p + 2 < chunk.size();
                         p = chunk.indexOf("\x10\x04", p + 3)) {
                        const int q = chunk.at(p + 2);
                        const int a = q == 1 ? m_status.printer : q == 2 ? m_status.offline : q == 4 ? m_status.paper : -1;
                        if (a >= 0)
                            answers += char(a);
                    }
                }
                if (!answers.isEmpty())
                    ::send(fd, answers.constData(), size_t(answers.size()), MSG_NOSIGNAL);
                if (m_mode == Mode::Slow)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
    }

    Mode m_mode;
    int m_listen = -1;
    int m_port = 0;
    QList<int> m_clients;
    std::atomic<int> m_accepted{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable QMutex m_mutex;
    QByteArray m_received;
    Status m_status;
};

// A serial printer on a pseudo-terminal: the program opens the terminal's
// name as its serial port; the fake reads the other end and answers DLE EOT.
class FakeSerialPrinter {
public:
    explicit FakeSerialPrinter(Status status = {}) : m_status(status)
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            qFatal("fake serial printer: no pseudo-terminal");
        m_name = QString::fromLocal8Bit(::ptsname(m_master));
        m_thread = std::thread([this] { run(); });
    }
    ~FakeSerialPrinter()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_master);
    }
    FakeSerialPrinter(const FakeSerialPrinter&) = delete;
    FakeSerialPrinter& operator=(const FakeSerialPrinter&) = delete;

    QString device() const { return m_name; }
    QByteArray received() const
    {
        QMutexLocker l(&m_mutex);
        return m_received;
    }
    bool waitForBytes(qsizetype n, int guardMs = 60000) const
    {
        for (int waited = 0; waited < guardMs; waited += 10) {
            if (received().size() >= n)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    void run()
    {
        while (!m_stop) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
                continue;
            char buf[4096];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0)
                continue;
            const QByteArray chunk(buf, n);
            QByteArray answers;
            for (qsizetype k = chunk.indexOf("\x10\x04"); k >= 0 && k + 2 < chunk.size(); k = chunk.indexOf("\x10\x04", k + 3)) {
                const int q = chunk.at(k + 2);
                const int a = q == 1 ? m_status.printer : q == 2 ? m_status.offline : q == 4 ? m_status.paper : -1;
                if (a >= 0)
                    answers += char(a);
            }
            {
                QMutexLocker l(&m_mutex);
                m_received += chunk;
            }
            if (!answers.isEmpty())
                (void)!::write(m_master, answers.constData(), size_t(answers.size()));
        }
    }

    Status m_status;
    int m_master = -1;
    QString m_name;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable QMutex m_mutex;
    QByteArray m_received;
};

// The bytes with the status questions (DLE EOT n) taken out.
inline QByteArray withoutStatus(QByteArray b)
{
    for (qsizetype p = b.indexOf("\x10\x04"); p >= 0; p = b.indexOf("\x10\x04", p))
        b.remove(p, 3);
    return b;
}

} // namespace pk
