/*
 * Holds the program's one database connection, or the error from opening it, and runs every
 * statement through it. It keeps track of queries whose reading statement stays open and releases
 * them before any write or transaction step. On PostgreSQL it exchanges notices with other tills.
 * A write outside a transaction queues one NOTIFY for the next turn of the event loop, while a
 * write inside one is announced by its Commit. Incoming notices are read from a watched socket and
 * after each statement, and become one queued changedElsewhere() that waits for any open
 * transaction to end. The file also reads query catalogues, and Transaction and AnyBase wrap
 * Begin/Commit/Rollback and the instance lookup.
 */
#include "store/ubase.h"
#include "store/paths.h"
#include "store/dialect.h"
#include "store/location.h"
#include "store/text.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <utility>

namespace trv {

QStringList textLines(const QString& text)
{
    // CR LF comes first in the alternation, so it matches as one line break.
    static const QRegularExpression eol(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(eol);
    // For example, "a\nb\n" gives "a" and "b", and an empty text gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

namespace {
// Only a to z are changed, so the comparison with "<END>" does not depend on the locale.
QString asciiUpper(const QString& s)
{
    QString out = s;
    for (QChar& c : out) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return out;
}

// The statement after the line `marker`; null when no line is the marker.
QString entryText(const QStringList& lines, const QString& marker)
{
    qsizetype i = -1;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        // The first line that matches the marker, in any case, starts the entry.
        if (lines.at(k).compare(marker, Qt::CaseInsensitive) == 0) {
            i = k;
            break;
        }
    }
    if (i < 0)
        return QString();
    const qsizetype last = lines.size() - 1;
    QStringList sql;
    ++i;
    // Lines after the marker are collected until a line that reads "<END>" in any ASCII case. For
    // example, "<1>", "SELECT 1", "<end>" gives "SELECT 1".
    while (i < last) {
        sql << lines.at(i);
        ++i;
        if (asciiUpper(lines.at(i)) == QLatin1String("<END>"))
            break;
    }
    // Found but empty (the marker is the last line): an empty statement, not "none".
    const QString text = sql.join(QLatin1Char('\n'));
    return text.isNull() ? QStringLiteral("") : text;
}
} // namespace

QString numberedQueryText(const QStringList& lines, int n, const QString& tag)
{
    if (!tag.isEmpty()) {
        // For example, with n 7 and tag T, "<7 T>" is looked for before "<7>". A tagged entry that
        // is found but empty still wins, because it is not null.
        const QString own = entryText(lines, QStringLiteral("<%1 %2>").arg(n).arg(tag));
        if (!own.isNull())
            return own;
    }
    return entryText(lines, QStringLiteral("<%1>").arg(n));
}

} // namespace trv

using trv::DbError;
using trv::Row;

namespace {
// The channel the tills of one database announce their changes on.
const QString kNoticeChannel = QStringLiteral("trivanta");

Tbase*& theBase()
{
    // Only one module is registered at a time. Each constructor overwrites the pointer, and a
    // destructor clears it only if it still points at that object.
    static Tbase* b = nullptr;
    return b;
}

// Text stored through any statement keeps to the one rule for stored text.
void checkStoredParams(const QVariantList& params)
{
    for (const QVariant& v : params) {
        // Only string values are checked; numbers, byte arrays and other types pass as they are.
        if (v.typeId() == QMetaType::QString)
            trv::checkStoredText(v.toString());
    }
}
} // namespace

Tbase::Tbase(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("base"));
    theBase() = this;
    // The kind comes from the configured location, so Kind() can still answer when opening fails.
    m_kind = trv::databaseLocation().kind;
    try {
        m_engine = trv::openDatabase();
    } catch (const trv::Error& e) {
        // An open failure is kept rather than thrown. engine() rethrows it as DbError on each
        // later use, and startListening returns at once because there is no engine.
        m_openError = e.text();
    }
    startListening();
}

Tbase::~Tbase()
{
    // A change not yet announced goes out before the connection closes.
    sendNotice();
    ReleaseStatements();
    m_engine.reset();
    if (theBase() == this)
        theBase() = nullptr;
}

Tbase& Tbase::instance()
{
    if (!theBase())
        throw DbError(QStringLiteral("El módulo de datos no está creado"));
    return *theBase();
}

Tbase* Tbase::instancePtr()
{
    return theBase();
}

trv::EngineKind Tbase::Kind() const
{
    // Without a connection, the kind falls back to the configured location's kind.
    return m_engine ? m_engine->kind() : m_kind;
}

trv::Engine& Tbase::engine()
{
    if (!m_engine)
        throw DbError(m_openError);
    return *m_engine;
}

QString Tbase::NumberedQuery(int n) const
{
    const QString path = trv::resolvePath(QStringLiteral("Consultas.txt"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw trv::FileError(QStringLiteral("No se puede abrir el archivo \"%1\": %2").arg(path, f.errorString()));
    // The catalogue is decoded as UTF-8, and the tag for the current engine kind picks
    // engine-specific entries.
    return trv::numberedQueryText(trv::textLines(QString::fromUtf8(f.readAll())), n, trv::numberedQueryTag(Kind()));
}

std::unique_ptr<trv::Cursor> Tbase::Read(const QString& sql, const QVariantList& params)
{
    readNotices(false);
    std::unique_ptr<trv::Cursor> c = engine().query(sql, params);
    // m_engine is known to be set here, because engine() would have thrown otherwise. A cursor
    // that writes on PostgreSQL is announced like any other write.
    if (m_engine->kind() == trv::EngineKind::PostgreSQL && c->writes())
        noteWrite();
    return c;
}

QList<Row> Tbase::Select(const QString& sql, const QVariantList& params)
{
    const std::unique_ptr<trv::Cursor> c = Read(sql, params);
    QList<Row> rows;
    while (c->next())
        rows.append(c->row());
    return rows;
}

QVariant Tbase::Scalar(const QString& sql, const QVariantList& params)
{
    const std::unique_ptr<trv::Cursor> c = Read(sql, params);
    // The result is null when there is no row or no column.
    if (c->next() && !c->columns().isEmpty())
        return c->value(0);
    return QVariant();
}

int Tbase::Exec(const QString& sql, const QVariantList& params, StoredText text)
{
    // Open reading statements are let go first, so none spans the write.
    ReleaseStatements();
    if (text == StoredText::Checked)
        checkStoredParams(params);
    const int changed = engine().exec(sql, params);
    // The write is noted only after exec returns. A statement that throws announces nothing.
    noteWrite();
    readNotices(false);
    return changed;
}

qint64 Tbase::LastInsertId()
{
    return engine().lastInsertId();
}

void Tbase::ReleaseStatements()
{
    // The list is emptied before the callbacks run, so a callback that calls dropReader or
    // holdReader does not change the list being walked.
    const auto readers = std::exchange(m_readers, {});
    for (const auto& r : readers)
        r.second();
}

void Tbase::holdReader(const void* query, std::function<void()> release)
{
    for (const auto& r : std::as_const(m_readers)) {
        // A second hold for the same query is ignored, and its first release callback is kept.
        if (r.first == query)
            return;
    }
    m_readers.append({query, std::move(release)});
}

void Tbase::dropReader(const void* query)
{
    m_readers.removeIf([query](const auto& r) { return r.first == query; });
}

void Tbase::Begin()
{
    ReleaseStatements();
    engine().begin();
    m_inTransaction = true;
    m_wroteInTransaction = false;
}

void Tbase::Commit()
{
    ReleaseStatements();
    trv::Engine& e = engine();
    // A write from just before the transaction that still waits for its queued NOTIFY is sent with
    // this commit too.
    if (m_wroteInTransaction || m_sendDue) {
        // Delivered with the commit, or not at all. A transaction that
        // failed part-way refuses it; its commit then says why.
        try {
            e.exec(QStringLiteral("NOTIFY ") + kNoticeChannel, {});
            m_sendDue = false;
        } catch (const trv::Error&) {
        }
    }
    // The flags are cleared before the commit, so a commit that throws still leaves the module
    // outside the transaction.
    m_inTransaction = false;
    m_wroteInTransaction = false;
    e.commit();
    readNotices(false);
    // A change that arrived during the transaction is announced now.
    if (std::exchange(m_announceAfterTransaction, false))
        announceChange();
}

void Tbase::Rollback()
{
    ReleaseStatements();
    m_inTransaction = false;
    m_wroteInTransaction = false;
    engine().rollback();
    readNotices(false);
    if (std::exchange(m_announceAfterTransaction, false))
        announceChange();
}

void Tbase::startListening()
{
    // Listening needs a PostgreSQL connection and a QCoreApplication, because the socket watcher
    // runs on the event loop.
    if (!m_engine || m_engine->kind() != trv::EngineKind::PostgreSQL || !QCoreApplication::instance())
        return;
    try {
        m_engine->listen(kNoticeChannel);
    } catch (const trv::Error&) {
        // A till that cannot listen still sells; it sees the others' changes
        // when its screens read again.
        return;
    }
    watchNoticeSocket();
}

void Tbase::watchNoticeSocket()
{
    if (m_notices) {
        // It may be the one whose signal runs now.
        m_notices->setEnabled(false);
        m_notices->deleteLater();
        m_notices = nullptr;
    }
    const int socket = m_engine ? m_engine->noticeSocket() : -1;
    // When the engine gives no socket, no watcher is made, and readNotices then returns at once.
    if (socket < 0)
        return;
    m_notices = new QSocketNotifier(socket, QSocketNotifier::Read, this);
    connect(m_notices, &QSocketNotifier::activated, this, [this] { readNotices(true); });
}

void Tbase::readNotices(bool readSocket)
{
    if (!m_engine || !m_notices)
        return;
    const int n = m_engine->takeNotices(readSocket);
    // The value n is the number of notices taken, or below zero when the connection is lost.
    if (n < 0) {
        // Lost: the socket stays quiet until the connection is made again.
        m_notices->setEnabled(false);
        return;
    }
    // The watcher is rebuilt when it was disabled earlier or when the engine's socket has changed.
    // So a successful read after a loss turns watching back on.
    if (!m_notices->isEnabled() || m_notices->socket() != m_engine->noticeSocket())
        watchNoticeSocket();
    if (n > 0)
        announceChange();
}

void Tbase::announceChange()
{
    // Any number of notices before the event loop turns make one signal.
    if (m_announceDue)
        return;
    m_announceDue = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_announceDue = false;
            // A transaction that is open when the queued call runs defers the signal to its Commit
            // or Rollback.
            if (m_inTransaction) {
                m_announceAfterTransaction = true;
                return;
            }
            emit changedElsewhere();
        },
        Qt::QueuedConnection);
}

void Tbase::noteWrite()
{
    // SQLite is used by one till, so its writes are not announced.
    if (!m_engine || m_engine->kind() != trv::EngineKind::PostgreSQL)
        return;
    if (m_inTransaction) {
        m_wroteInTransaction = true;
        return;
    }
    if (m_sendDue)
        return;
    m_sendDue = true;
    // Many writes in a row (an import row by row) make one notice.
    QMetaObject::invokeMethod(this, [this] { sendNotice(); }, Qt::QueuedConnection);
}

void Tbase::sendNotice()
{
    if (!m_sendDue || !m_engine)
        return;
    // A transaction began after the send was queued. m_sendDue stays set, and Commit sends the
    // notice and clears it.
    if (m_inTransaction) {
        m_wroteInTransaction = true;   // the commit announces it
        return;
    }
    // The flag is cleared before sending, so a failed NOTIFY is not tried again.
    m_sendDue = false;
    try {
        m_engine->exec(QStringLiteral("NOTIFY ") + kNoticeChannel, {});
    } catch (const trv::Error&) {
        // A lost connection announces nothing; the others read the change
        // when their screens read again.
    }
}

namespace trv {

Transaction::Transaction(Tbase& db) : m_db(db)
{
    // If Begin throws, the object is never constructed, so its destructor does not roll back.
    m_db.Begin();
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            // Errors are swallowed because the destructor may run while an exception unwinds.
            m_db.Rollback();
        } catch (...) {
        }
    }
}

void Transaction::Commit()
{
    m_db.Commit();
    // The flag is set only after Commit returns. A commit that throws is therefore followed by a
    // rollback in the destructor.
    m_done = true;
}

AnyBase::AnyBase() : m_db(Tbase::instancePtr())
{
    if (!m_db) {
        // The new module registers itself as the instance, so base() works for as long as this
        // object lives.
        m_own = std::make_unique<Tbase>();
        m_db = m_own.get();
    }
}

AnyBase::~AnyBase() = default;

} // namespace trv
