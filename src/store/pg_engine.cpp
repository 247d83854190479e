/*
 * Implements Engine and Cursor over libpq. PgEngine prepares each distinct statement text once on
 * the server, rewriting its '?' marks to $n and LIKE to ILIKE, and caches the statement name,
 * column names and type numbers. query() hands these to a PgCursor, which runs the statement on
 * its first next() and maps the text results to the kinds SQLite would give. A lost connection is
 * remade outside a transaction, and every error becomes a DbError through postgresErrorText.
 */
#include "store/pg_engine.h"
#include "store/errors.h"

#include <QDate>
#include <QList>
#include <QDateTime>
#include <QTimeZone>
#include <QRegularExpression>
#include <libpq-fe.h>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace trv {

namespace {

// Type numbers of the server's built-in types (pg_type.oid).
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700;

const QString kLostConnection =
    QStringLiteral("Se perdió la conexión con el servidor de la base de datos; revise que el servidor esté encendido y "
                   "la red conectada, e intente de nuevo");

// Uses the server's primary message with its detail in parentheses. When the result has no
// message, or there is no result, it falls back to the connection's last libpq error.
QString serverText(const PGresult* res, PGconn* conn)
{
    QString text;
    if (res) {
        text = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY));
        const QString detail = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL));
        if (!detail.isEmpty())
            text += QStringLiteral(" (") + detail + QLatin1Char(')');
    }
    if (text.isEmpty() && conn)
        text = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    return text;
}

DbError resultError(const PGresult* res, PGconn* conn)
{
    // A failure with no SQLSTATE on a connection that is no longer OK is reported as 08006
    // (connection failure), so postgresErrorText gives the lost-connection text.
    QString state = res ? QString::fromLatin1(PQresultErrorField(res, PG_DIAG_SQLSTATE)) : QString();
    if (state.isEmpty() && conn && PQstatus(conn) != CONNECTION_OK)
        state = QStringLiteral("08006");
    return DbError(postgresErrorText(state, serverText(res, conn)));
}

// Lets a PGresult be owned by unique_ptr, so every early return or throw still calls PQclear.
struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// The values as the server reads them: text, or null.
struct Params {
    // bytes owns the text of each value; values holds pointers into it, or nullptr for SQL null,
    // in the array form PQexecPrepared takes.
    std::vector<QByteArray> bytes;
    std::vector<const char*> values;

    explicit Params(const QVariantList& params)
    {
        bytes.reserve(size_t(params.size()));
        for (const QVariant& v : params) {
            // An empty entry keeps bytes aligned with params; its pointer is set to nullptr below.
            if (!v.isValid() || v.isNull()) {
                bytes.emplace_back();
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Bool:
                // The server reads '1' and '0' as booleans as well as integers.
                bytes.push_back(v.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                // 17 significant digits are enough to read the same double back.
                bytes.push_back(QByteArray::number(v.toDouble(), 'g', 17));
                break;
            case QMetaType::QByteArray:
                bytes.push_back(v.toByteArray());
                break;
            case QMetaType::QDate:
                bytes.push_back(v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8());
                break;
            default:
                // Every other kind, integers included, goes as its QString text in UTF-8, and the
                // server converts it to the parameter's type.
                bytes.push_back(v.toString().toUtf8());
            }
        }
        values.reserve(bytes.size());
        // The pointers are taken only after bytes is complete, so none points into storage that
        // later pushes could move.
        for (size_t i = 0; i < bytes.size(); ++i) {
            const QVariant& v = params.at(qsizetype(i));
            values.push_back(!v.isValid() || v.isNull() ? nullptr : bytes[i].constData());
        }
    }
    int count() const { return int(values.size()); }
    // libpq accepts a null array when there are no parameters.
    const char* const* data() const { return values.empty() ? nullptr : values.data(); }
};

// Whether a statement changes data, by its first word: reading statements
// begin with SELECT, VALUES, SHOW, EXPLAIN or a WITH that holds no change.
bool statementWrites(const QString& sql)
{
    // Skips leading blanks and opening parentheses, so "(SELECT ...)" counts as SELECT; the letter
    // class covers both cases and the word is upper-cased.
    static const QRegularExpression first(QStringLiteral("^[\\s(]*([A-Za-z]+)"));
    static const QRegularExpression change(QStringLiteral("\\b(INSERT|UPDATE|DELETE|MERGE)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString word = first.match(sql).captured(1).toUpper();
    if (word == QLatin1String("SELECT") || word == QLatin1String("VALUES") || word == QLatin1String("SHOW")
        || word == QLatin1String("EXPLAIN"))
        return sql.contains(QRegularExpression(QStringLiteral("\\bFOR\\s+UPDATE\\b"), QRegularExpression::CaseInsensitiveOption));
    if (word == QLatin1String("WITH"))
        return sql.contains(change);
    // Any other first word (INSERT, CREATE, BEGIN, ...) counts as writing.
    return true;
}

// Holds a prepared statement's name and its bound values, and runs it on the server only at the
// first next(); the whole result then stays in m_res.
class PgCursor final : public Cursor {
public:
    PgCursor(PGconn* conn, std::string name, QStringList columns, std::vector<Oid> types, const QVariantList& params,
             bool writes)
        : m_conn(conn), m_name(std::move(name)), m_columns(std::move(columns)), m_types(std::move(types)),
          m_params(params), m_writes(writes)
    {
    }

    const QStringList& columns() const override { return m_columns; }
    bool writes() override { return m_writes; }

    bool next() override
    {
        // The first call executes. Later calls only move through the rows already received.
        if (!m_res) {
            const Params p(m_params);
            m_res.reset(PQexecPrepared(m_conn, m_name.c_str(), p.count(), p.data(), nullptr, nullptr, 0));
            const ExecStatusType st = PQresultStatus(m_res.get());
            if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
                const DbError e = resultError(m_res.get(), m_conn);
                m_res.reset();
                m_row = m_rows = 0;
                m_failed = true;
                // After a failure, m_failed makes every later next() return false instead of
                // running the statement again.
                throw e;
            }
            m_rows = PQntuples(m_res.get());
            m_row = -1;
        }
        if (m_failed || m_row >= m_rows)
            return false;
        ++m_row;
        // With 2 rows, the calls give true (row 0), true (row 1), then false. With none, the first
        // call gives false.
        return m_row < m_rows;
    }

    QVariant value(int col) override
    {
        if (!valid(col) || PQgetisnull(m_res.get(), m_row, col))
            return QVariant();
        const char* t = PQgetvalue(m_res.get(), m_row, col);
        const int len = PQgetlength(m_res.get(), m_row, col);
        switch (type(col)) {
        case ValueType::Integer:
            // Booleans come as "t" or "f" and become 1 or 0, as SQLite stores them.
            if (m_types[size_t(col)] == kBool)
                return QVariant::fromValue<qint64>(t[0] == 't' ? 1 : 0);
            return QVariant::fromValue<qint64>(QByteArray(t, len).toLongLong());
        case ValueType::Real:
            return QVariant(QByteArray(t, len).toDouble());
        case ValueType::Blob: {
            size_t n = 0;
            // bytea arrives in its text escape form; PQunescapeBytea gives the raw bytes, and the
            // buffer it allocates is freed once copied.
            unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(t), &n);
            const QByteArray b(reinterpret_cast<const char*>(raw), qsizetype(n));
            PQfreemem(raw);
            return QVariant(b);
        }
        default:
            return QVariant(QString::fromUtf8(t, len));
        }
    }

    ValueType type(int col) override
    {
        if (!valid(col) || PQgetisnull(m_res.get(), m_row, col))
            return ValueType::Null;
        switch (m_types[size_t(col)]) {
        case kBool:
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return ValueType::Integer;
        case kFloat4:
        case kFloat8:
            return ValueType::Real;
        // numeric is reported as Integer only when its text fits qint64 with no decimal point.
        // "NaN" and values beyond the 64-bit range count as Real, and "12.50" is Real while "12"
        // is Integer.
        case kNumeric: {
            // A sum of whole numbers is a whole number, as SQLite gives it.
            const QByteArrayView t(PQgetvalue(m_res.get(), m_row, col), PQgetlength(m_res.get(), m_row, col));
            bool whole = false;
            if (!t.contains('.') && !t.contains('N'))
                QByteArray(t.data(), t.size()).toLongLong(&whole);
            return whole ? ValueType::Integer : ValueType::Real;
        }
        case kBytea:
            return ValueType::Blob;
        default:
            return ValueType::Text;
        }
    }

    QByteArrayView text(int col) override
    {
        if (!valid(col) || PQgetisnull(m_res.get(), m_row, col))
            return QByteArrayView();
        // Booleans read "1" or "0" here too, so text() agrees with value().
        if (m_types[size_t(col)] == kBool)
            return QByteArrayView(PQgetvalue(m_res.get(), m_row, col)[0] == 't' ? "1" : "0");
        return QByteArrayView(PQgetvalue(m_res.get(), m_row, col), PQgetlength(m_res.get(), m_row, col));
    }

private:
    // Also false before the first next(), after the end and after a failure, so every accessor
    // then gives null.
    bool valid(int col) const
    {
        return m_res && m_row >= 0 && m_row < m_rows && col >= 0 && col < int(m_types.size());
    }

    PGconn* m_conn;
    std::string m_name;
    QStringList m_columns;
    std::vector<Oid> m_types;
    QVariantList m_params;
    bool m_writes;
    Result m_res;
    int m_row = -1;
    int m_rows = 0;
    bool m_failed = false;
};

// A statement prepared on the server under a name of its own.
struct Prepared {
    std::string name;
    QStringList columns;
    std::vector<Oid> types;
    bool writes = false;
};

// Owns one PGconn and closes it on destruction. Statements prepared through it are cached by their
// exact SQL text for the life of the connection.
class PgEngine final : public Engine {
public:
    explicit PgEngine(PGconn* conn) : m_conn(conn) {}
    ~PgEngine() override { PQfinish(m_conn); }
    PgEngine(const PgEngine&) = delete;
    PgEngine& operator=(const PgEngine&) = delete;

    EngineKind kind() const override { return EngineKind::PostgreSQL; }

    std::unique_ptr<Cursor> query(const QString& sql, const QVariantList& params) override
    {
        const Prepared& p = prepared(sql);
        return std::make_unique<PgCursor>(m_conn, p.name, p.columns, p.types, params, p.writes);
    }

    int exec(const QString& sql, const QVariantList& params) override
    {
        Result res;
        // With no values and no '?' the text goes through PQexec, which accepts several statements
        // separated by semicolons. Anything else is prepared, and prepared statements hold a
        // single statement.
        if (params.isEmpty() && !sql.contains(QLatin1Char('?'))) {
            // Without values: run as it is (a script of several statements
            // too).
            reconnectIfLost();
            res.reset(PQexec(m_conn, sql.toUtf8().constData()));
        } else {
            const Prepared& p = prepared(sql);
            const Params values(params);
            res.reset(PQexecPrepared(m_conn, p.name.c_str(), values.count(), values.data(), nullptr, nullptr, 0));
        }
        const ExecStatusType st = PQresultStatus(res.get());
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK)
            throw resultError(res.get(), m_conn);
        const char* n = PQcmdTuples(res.get());
        // PQcmdTuples gives an empty string for commands that change no rows, such as CREATE, and
        // that empty string becomes 0.
        return n && *n ? QByteArray(n).toInt() : 0;
    }

    qint64 lastInsertId() override
    {
        // Reads the session setting trv.ultimo_id. With missing_ok true, an unset setting gives
        // null, whose empty text reads as 0.
        Result res(PQexec(m_conn, "SELECT current_setting('trv.ultimo_id', true)"));
        if (PQresultStatus(res.get()) != PGRES_TUPLES_OK)
            throw resultError(res.get(), m_conn);
        return PQntuples(res.get()) == 1 ? QByteArray(PQgetvalue(res.get(), 0, 0)).toLongLong() : 0;
    }

    void begin() override
    {
        reconnectIfLost();
        // The flag is set only after BEGIN succeeded, so a failed BEGIN leaves the engine outside
        // a transaction.
        exec(QStringLiteral("BEGIN"), {});
        m_inTransaction = true;
    }
    void commit() override
    {
        // Cleared before COMMIT is sent, so a COMMIT that fails on a lost connection does not keep
        // reconnectIfLost refusing to reconnect.
        m_inTransaction = false;
        Result res(PQexec(m_conn, "COMMIT"));
        if (PQresultStatus(res.get()) != PGRES_COMMAND_OK)
            throw resultError(res.get(), m_conn);
        // A transaction that failed part-way ends rolled back, never
        // half-stored; saying so is the caller's business.
        if (qstrcmp(PQcmdStatus(res.get()), "ROLLBACK") == 0)
            throw DbError(postgresErrorText(QStringLiteral("25P02"),
                                            QStringLiteral("la transacción había fallado y se deshizo")));
    }
    void rollback() override
    {
        m_inTransaction = false;
        // A lost connection has already ended the transaction on the server, so nothing is sent.
        if (PQstatus(m_conn) == CONNECTION_OK)
            exec(QStringLiteral("ROLLBACK"), {});
    }

    void listen(const QString& channel) override
    {
        const QByteArray name = channel.toUtf8();
        // Quoting keeps the channel name's letter case and any unusual characters.
        char* quoted = PQescapeIdentifier(m_conn, name.constData(), size_t(name.size()));
        if (!quoted)
            throw resultError(nullptr, m_conn);
        const QByteArray sql = QByteArray("LISTEN ") + quoted;
        PQfreemem(quoted);
        exec(QString::fromUtf8(sql), {});
        // The statement is kept only after it ran, once per channel, so reconnectIfLost can repeat
        // it.
        if (!m_channels.contains(sql))
            m_channels << sql;
    }

    int noticeSocket() const override { return PQsocket(m_conn); }

    int takeNotices(bool readSocket) override
    {
        // PQconsumeInput returns 0 when reading the socket fails, and that counts as a lost
        // connection.
        if (PQstatus(m_conn) != CONNECTION_OK || (readSocket && !PQconsumeInput(m_conn)))
            return -1;
        int n = 0;
        const int self = PQbackendPID(m_conn);
        while (PGnotify* notice = PQnotifies(m_conn)) {
            // Notices this connection sent itself (same backend process id) are dropped without
            // counting; each notice is freed.
            if (notice->be_pid != self)
                ++n;
            PQfreemem(notice);
        }
        return n;
    }

private:
    // A connection lost outside a transaction is made again before the
    // next statement: the till carries on once the server is back. Inside
    // one it stays lost until the transaction is let go, so that nothing
    // after the loss is stored without what came before it.
    void reconnectIfLost()
    {
        if (PQstatus(m_conn) == CONNECTION_OK)
            return;
        if (m_inTransaction)
            throw DbError(postgresErrorText(QStringLiteral("08006"), QString::fromUtf8(PQerrorMessage(m_conn)).trimmed()));
        // Prepared statements live only in the old server session, so the cache must be emptied
        // before the reset or later queries would name statements that no longer exist.
        m_prepared.clear();
        PQreset(m_conn);
        if (PQstatus(m_conn) != CONNECTION_OK)
            throw DbError(postgresErrorText(QStringLiteral("08006"), QString::fromUtf8(PQerrorMessage(m_conn)).trimmed()));
        configureSession(m_conn);
        // The notices it listened to, on the new connection.
        for (const QByteArray& sql : std::as_const(m_channels)) {
            // Results are ignored: a LISTEN that fails after reconnecting does not stop the
            // statement that asked for the reconnection.
            Result res(PQexec(m_conn, sql.constData()));
        }
    }

public:
    static void configureSession(PGconn* conn)
    {
        // The server's notices ("... does not exist, skipping") are not the
        // user's business.
        PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
        // A sale waits for another till's sale, not for ever.
        Result res(PQexec(conn, "SET lock_timeout = '20s'"));
        // The server's local time is the till's, as SQLite's 'localtime' is
        // the computer's: a zone the server does not know by name goes by
        // its present offset.
        const QByteArray zone = QTimeZone::systemTimeZoneId();
        if (!zone.isEmpty()) {
            char* literal = PQescapeLiteral(conn, zone.constData(), size_t(zone.size()));
            if (literal) {
                const std::string set = std::string("SET TimeZone = ") + literal;
                PQfreemem(literal);
                Result named(PQexec(conn, set.c_str()));
                if (PQresultStatus(named.get()) == PGRES_COMMAND_OK)
                    return;
            }
        }
        // Fallback: the system's offset in minutes at the moment of connecting. For -18000 seconds
        // this is -300 minutes, giving INTERVAL '-05:00'.
        const int offset = QDateTime::currentDateTime().offsetFromUtc() / 60;
        const std::string set = QStringLiteral("SET TIME ZONE INTERVAL '%1%2:%3' HOUR TO MINUTE")
                                    .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                    .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                                    .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'))
                                    .toStdString();
        Result byOffset(PQexec(conn, set.c_str()));
    }

private:
    const Prepared& prepared(const QString& sql)
    {
        // A cache hit returns without checking the connection; a new text checks it first.
        const auto it = m_prepared.find(sql);
        if (it != m_prepared.end())
            return it->second;
        reconnectIfLost();
        Prepared p;
        // Names run trv1, trv2, ...; the counter never restarts, so a name is not reused within
        // the connection's life.
        p.name = "trv" + std::to_string(++m_named);
        p.writes = statementWrites(sql);
        const QByteArray text = numberedPlaceholders(sql).toUtf8();
        // With no parameter types given, the server infers the type of each $n from its use in the
        // statement.
        Result res(PQprepare(m_conn, p.name.c_str(), text.constData(), 0, nullptr));
        if (PQresultStatus(res.get()) != PGRES_COMMAND_OK)
            throw resultError(res.get(), m_conn);
        // Describing the prepared statement gives the column names and type numbers before
        // anything runs, as Cursor promises.
        Result desc(PQdescribePrepared(m_conn, p.name.c_str()));
        if (PQresultStatus(desc.get()) != PGRES_COMMAND_OK)
            throw resultError(desc.get(), m_conn);
        const int n = PQnfields(desc.get());
        for (int i = 0; i < n; ++i) {
            p.columns << QString::fromUtf8(PQfname(desc.get(), i));
            p.types.push_back(PQftype(desc.get(), i));
        }
        // The entry is added only after prepare and describe both succeeded, so a failed text is
        // prepared again on the next call.
        return m_prepared.emplace(sql, std::move(p)).first->second;
    }

    PGconn* m_conn;
    QList<QByteArray> m_channels;   // the LISTEN statements this connection runs
    bool m_inTransaction = false;
    std::unordered_map<QString, Prepared> m_prepared;
    quint64 m_named = 0;
};

} // namespace

namespace {
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}
} // namespace

// Rewrites outside quoted text and comments only. For example, "SELECT * FROM p WHERE n LIKE ? AND
// c = '?' AND d = ?" becomes "SELECT * FROM p WHERE n ILIKE $1 AND c = '?' AND d = $2".
QString numberedPlaceholders(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    const qsizetype len = sql.size();
    for (qsizetype i = 0; i < len; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text or name, its doubled quotes included.
            qsizetype j = i + 1;
            // A doubled quote is part of the text and scanning continues. An unclosed quote runs
            // to the end, which ends the outer loop too.
            while (j < len) {
                if (sql.at(j) == c) {
                    if (j + 1 < len && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < len && sql.at(i + 1) == QLatin1Char('-')) {
            // A line comment runs to its newline, which is copied with it, or to the end of the
            // text.
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype j = end < 0 ? len - 1 : end;
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < len && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype j = end < 0 ? len - 1 : end + 1;
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else if ((c == QLatin1Char('L') || c == QLatin1Char('l')) && (i == 0 || !isNameChar(sql.at(i - 1)))
                   && sql.mid(i, 4).compare(QLatin1String("like"), Qt::CaseInsensitive) == 0
                   && (i + 4 >= len || !isNameChar(sql.at(i + 4)))) {
            out += QLatin1String("ILIKE");
            // Skips the other three letters of "like", since the loop adds the fourth step.
            i += 3;
        } else {
            out += c;
        }
    }
    return out;
}

QString postgresErrorText(const QString& sqlState, const QString& serverText)
{
    // The first two characters of the SQLSTATE are its class. For example, 23503 falls under class
    // 23 and gets the rule-breaking text, while 23505 is matched before it.
    const QString cls = sqlState.left(2);
    QString what;
    if (cls == QLatin1String("08") || sqlState.startsWith(QLatin1String("57P")))
        what = kLostConnection;
    else if (sqlState == QLatin1String("23505"))
        what = QStringLiteral("Ya existe un registro con la misma clave; nada se guardó");
    else if (cls == QLatin1String("23"))
        what = QStringLiteral("Los datos no cumplen una regla de la base de datos; nada se guardó");
    else if (sqlState == QLatin1String("40001") || sqlState == QLatin1String("40P01"))
        what = QStringLiteral("Otra caja cambió los mismos datos al mismo tiempo; nada se guardó, intente de nuevo");
    else if (sqlState == QLatin1String("55P03") || sqlState == QLatin1String("57014"))
        what = QStringLiteral("La base de datos está ocupada por otra caja; nada se guardó, intente de nuevo en un momento");
    else if (cls == QLatin1String("28"))
        what = QStringLiteral("El servidor de la base de datos rechazó el usuario o la clave");
    else if (sqlState == QLatin1String("3D000"))
        what = QStringLiteral("No existe en el servidor la base de datos indicada en la conexión");
    else if (cls == QLatin1String("53"))
        what = QStringLiteral("El servidor de la base de datos no tiene espacio o memoria para guardar");
    else if (cls == QLatin1String("22"))
        what = QStringLiteral("Un dato no tiene la forma que la base de datos espera");
    else if (cls == QLatin1String("42") && sqlState == QLatin1String("42501"))
        what = QStringLiteral("El usuario de la base de datos no tiene permiso para esta operación");
    else
        what = QStringLiteral("Error de la base de datos");
    return what + QStringLiteral(". Detalle de PostgreSQL: ") + serverText;
}

QString conninfoForDisplay(const QString& conninfo)
{
    QString s = conninfo;
    static const QRegularExpression uriPassword(QStringLiteral("^(postgres(?:ql)?://[^:/@]*):[^@]*@"));
    s.replace(uriPassword, QStringLiteral("\\1:***@"));
    // Masks a key-value password, unquoted up to the next blank, or quoted with backslash escapes;
    // "password='a b'" becomes "password=***".
    static const QRegularExpression kvPassword(QStringLiteral("(password\\s*=\\s*)('(?:[^'\\\\]|\\\\.)*'|\\S+)"));
    s.replace(kvPassword, QStringLiteral("\\1***"));
    return s;
}

QString conninfoWithoutPassword(const QString& conninfo)
{
    QString s = conninfo;
    static const QRegularExpression uriPassword(QStringLiteral("^(postgres(?:ql)?://[^:/@]*):[^@]*@"));
    s.replace(uriPassword, QStringLiteral("\\1@"));
    // Drops the password entirely together with the blanks before it; the URI form keeps "user@".
    static const QRegularExpression kvPassword(QStringLiteral("\\s*password\\s*=\\s*('(?:[^'\\\\]|\\\\.)*'|\\S+)"));
    s.replace(kvPassword, QString());
    return s.trimmed();
}

std::unique_ptr<Engine> openPostgresDatabase(const QString& conninfo)
{
    // Only blanks, or nothing, counts as no connection at all.
    if (conninfo.trimmed().isEmpty())
        throw DbError(QStringLiteral("Falta la conexión a la base de datos PostgreSQL: escriba conexion= en la sección "
                                     "[basedatos] de Config.ini o use --database"));
    const QByteArray info = conninfo.toUtf8();
    // The settings of the connection string win over these defaults, and
    // the text always travels as UTF-8.
    const char* keys[] = {"connect_timeout", "application_name", "dbname", "client_encoding", nullptr};
    const char* values[] = {"5", "trivanta", info.constData(), "UTF8", nullptr};
    // PQconnectdbParams returns null only when it cannot allocate; otherwise the state is read
    // from PQstatus.
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    if (!conn)
        throw DbError(postgresErrorText(QStringLiteral("08006"), QStringLiteral("sin memoria para la conexión")));
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString text = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        // The message is copied before PQfinish frees the connection, and the password is masked
        // in the text shown.
        PQfinish(conn);
        throw DbError(
            QStringLiteral("No se puede conectar con el servidor de la base de datos (%1); revise que el servidor esté "
                           "encendido, la red conectada y la conexión de [basedatos] en Config.ini. Detalle de PostgreSQL: %2")
                .arg(conninfoForDisplay(conninfo), text));
    }
    // A new connection gets the same session settings that a reconnection gets.
    PgEngine::configureSession(conn);
    return std::make_unique<PgEngine>(conn);
}

} // namespace trv
