#pragma once
// The data module `base`: the one connection to "BD\comidas.sqlite", its
// one-off statements and transactions, and the query catalogue
// "Consultas.txt". Windows that show lists own their query objects
// (store/query.h) and data sources (store/datasource.h). Every database
// error leaves here as trv::DbError carrying the engine's own message.
#include "store/engine.h"
#include "store/errors.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace trv {
class Transaction;
}

class Tbase : public QObject {
    Q_OBJECT
public:
    // Opens the shop's database (store/location.h): by default
    // "BD\comidas.sqlite" of the working folder, read-write, never creating
    // it; or the PostgreSQL database Config.ini or --database names. When it cannot be opened the module still exists and every
    // database operation fails with the database layer's message.
    explicit Tbase(QObject* parent = nullptr);
    ~Tbase() override;

    static Tbase& instance();          // DbError when none exists
    static Tbase* instancePtr();

    bool Connected() const { return bool(m_engine); }
    QString OpenError() const { return m_openError; }
    // The engine the data module speaks to (or was to speak to).
    trv::EngineKind Kind() const;
    bool OnPostgres() const { return Kind() == trv::EngineKind::PostgreSQL; }

    // The statement of entry n of "Consultas.txt", read again at each call;
    // a null string when the number has no entry. FileError when the file
    // cannot be read.
    QString NumberedQuery(int n) const;

    // One-off statements; values are bound in order to the "?" marks.
    QList<trv::Row> Select(const QString& sql, const QVariantList& params = {});
    QVariant Scalar(const QString& sql, const QVariantList& params = {});  // first column of first row or null
    // A statement that writes: every query's pending statement is let go
    // first, and text values must keep to the rule for stored text (unless
    // they are rows coming back as they were stored, from an exchange file).
    enum class StoredText { Checked, AsItComes };
    int Exec(const QString& sql, const QVariantList& params = {},
             StoredText text = StoredText::Checked);  // rows changed
    qint64 LastInsertId();
    // The rows of a statement read one at a time, for results too large to
    // be held whole; let it go before writing.
    std::unique_ptr<trv::Cursor> Read(const QString& sql, const QVariantList& params = {});

    // Lets every query's pending statement go (before a write, so that
    // nothing reads across it).
    void ReleaseStatements();
    // The number of queries whose statement is still reading.
    int PendingReads() const { return int(m_readers.size()); }

Q_SIGNALS:
    // Another till (another connection to the same PostgreSQL database)
    // stored something: a sale, an import, a change of the catalogue or of
    // the shop's settings. Sent from the event loop, never inside one of
    // this module's transactions; never on SQLite, which one till uses.
    void changedElsewhere();

private:
    friend class TQuery;  // holds and drops its reading statement
    friend class trv::Transaction;

    trv::Engine& engine();
    // A query whose statement stays open between reads (it reads its rows
    // as a grid scrolls) is told, through `release`, to let it go before
    // anything writes.
    void holdReader(const void* query, std::function<void()> release);
    void dropReader(const void* query);
    void Begin();
    void Commit();
    void Rollback();

    // Notices to and from the other tills (PostgreSQL only): every write
    // this module stores is announced, in its transaction or, outside one,
    // once the event loop turns; the notices of the others are watched on
    // the connection's socket and after each statement.
    void startListening();
    void watchNoticeSocket();
    void readNotices(bool readSocket);
    void announceChange();
    void noteWrite();
    void sendNotice();

    std::unique_ptr<trv::Engine> m_engine;
    QSocketNotifier* m_notices = nullptr;
    bool m_inTransaction = false;
    bool m_wroteInTransaction = false;  // the transaction's commit announces it
    bool m_sendDue = false;             // a write outside a transaction waits to be announced
    bool m_announceDue = false;         // changedElsewhere() is on its way
    bool m_announceAfterTransaction = false;
    trv::EngineKind m_kind = trv::EngineKind::SQLite;
    QString m_openError;
    QList<QPair<const void*, std::function<void()>>> m_readers;
};

namespace trv {

inline Tbase& base() { return Tbase::instance(); }

// The statement of entry n of a query catalogue given as its lines; a null
// string when the number has no marker line. With a `tag`, an entry of
// that tag ("<n tag>") comes before the plain one ("<n>").
QString numberedQueryText(const QStringList& lines, int n, const QString& tag = QString());
// Lines of a text as a line-by-line reader gives them (CR LF, LF or CR; a
// final line break does not start another line).
QStringList textLines(const QString& text);

// RAII transaction: commits on Commit(), rolls back when the scope is left
// otherwise (an exception, an early return).
class Transaction {
public:
    explicit Transaction(Tbase& db);
    ~Transaction();
    void Commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Tbase& m_db;
    bool m_done = false;
};

// The program's data module when there is one; otherwise one of its own,
// opened here and closed when this goes (a command run without windows).
class AnyBase {
public:
    AnyBase();
    ~AnyBase();
    Tbase& operator*() const { return *m_db; }
    Tbase* operator->() const { return m_db; }
    AnyBase(const AnyBase&) = delete;
    AnyBase& operator=(const AnyBase&) = delete;

private:
    std::unique_ptr<Tbase> m_own;
    Tbase* m_db;
};

} // namespace trv
