#pragma once
// The seam between the store and the database engine under it. Tbase, its
// queries and its transactions speak only to these two interfaces; one
// engine implements them for SQLite (store/sqlite_engine.h), another for a
// PostgreSQL server (store/pg_engine.h).
//
// Statements carry their values as positional "?" marks, bound in order.
// Every error leaves an engine as trv::DbError, its text what went wrong in
// Spanish followed by the engine's own message (store/errors.h).
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <memory>

namespace trv {

using Row = QVector<QVariant>;

enum class EngineKind { SQLite, PostgreSQL };

// The kind of one value of a row.
enum class ValueType { Null, Integer, Real, Text, Blob };

// The rows of one statement, read forward one at a time. Nothing runs until
// the first next(); the column names are known before it.
class Cursor {
public:
    virtual ~Cursor() = default;

    virtual const QStringList& columns() const = 0;
    // Whether running the statement changes stored data.
    virtual bool writes() = 0;
    // Moves to the next row; false at the end of the result.
    virtual bool next() = 0;

    // The current row: a value as null, qint64, double, QString or
    // QByteArray; its kind; and its text as the engine writes it (UTF-8,
    // empty for null, valid until next()). Ask the kind before the text.
    virtual QVariant value(int col) = 0;
    virtual ValueType type(int col) = 0;
    virtual QByteArrayView text(int col) = 0;

    Row row()
    {
        const int n = int(columns().size());
        Row r(n);
        for (int i = 0; i < n; ++i)
            r[i] = value(i);
        return r;
    }
};

// One open connection to a database.
class Engine {
public:
    virtual ~Engine() = default;

    virtual EngineKind kind() const = 0;
    // Prepares `sql` with `params` bound in order.
    virtual std::unique_ptr<Cursor> query(const QString& sql, const QVariantList& params) = 0;
    // Runs `sql` to its end; the number of rows it changed.
    virtual int exec(const QString& sql, const QVariantList& params) = 0;
    // The key the last insert gave its row.
    virtual qint64 lastInsertId() = 0;
    // A transaction that takes the right to write when it begins.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;

    // Notices between the connections of one database (PostgreSQL's
    // LISTEN/NOTIFY); an engine without them does nothing.
    // Receives the notices sent on `channel` from now on (again after a
    // lost connection is made anew).
    virtual void listen(const QString& channel) { Q_UNUSED(channel); }
    // The socket to watch for notices that arrive; -1 when there is none.
    virtual int noticeSocket() const { return -1; }
    // How many notices of other connections arrived since the last call;
    // with `readSocket` it first reads what waits on the socket. -1 when the
    // connection is lost (the socket says nothing more until it is made
    // again).
    virtual int takeNotices(bool readSocket)
    {
        Q_UNUSED(readSocket);
        return 0;
    }
};

} // namespace trv
