/*
 * Reads query results lazily: TDataset holds the rows read so far, a current row and BOF/EOF
 * flags, and any accessor that needs a later row calls need(), which calls the virtual fetchRows
 * and emits rowsFetched for what was appended. TQuery's Open runs the text and values through the
 * module's Read, keeps up to kFirstRows rows and, if more remain, keeps the cursor registered with
 * the module as a reader. That cursor is let go at the next event-loop turn or when the module
 * asks. fetchRows then runs the text and values saved at Open again and passes over the rows
 * already held.
 */
#include "store/query.h"
#include "store/ubase.h"

using trv::DbError;
using trv::Row;

// ---------------------------------------------------------------- TDataset

void TDataset::setResult(QStringList fields, QList<Row> rows, bool more)
{
    m_fields = std::move(fields);
    m_rows = std::move(rows);
    m_more = more;
    m_active = true;
    // The current row is the first one, or -1 when there are none; BOF is always set, EOF only for
    // an empty result.
    m_cur = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    Q_EMIT reset();
    Q_EMIT currentChanged(m_cur);
}

void TDataset::clearResult()
{
    // reset is emitted only when there was something to clear, so closing an already closed
    // dataset stays quiet.
    const bool was = m_active || !m_rows.isEmpty();
    m_fields.clear();
    m_rows.clear();
    m_more = false;
    m_active = false;
    m_cur = -1;
    m_bof = m_eof = true;
    if (was)
        Q_EMIT reset();
}

void TDataset::fetchRows(int)
{
    // The base class has nothing to read from, so it only marks the result as complete.
    m_more = false;
}

void TDataset::need(int count) const
{
    // A negative count means every row; nothing is read once the result is complete or `count`
    // rows are already held.
    if (!m_more || (count >= 0 && m_rows.size() >= count))
        return;
    // Reading on changes what is held, not what the dataset shows.
    auto* self = const_cast<TDataset*>(this);
    const int before = int(m_rows.size());
    self->fetchRows(count);
    if (m_rows.size() > before)
        Q_EMIT self->rowsFetched(before, int(m_rows.size()) - 1);
}

void TDataset::FetchMore(int count)
{
    // Asks for at least one row beyond those held: with 100 held and count 0, need(101).
    need(int(m_rows.size()) + qMax(1, count));
}

int TDataset::RecordCount() const
{
    need(-1);
    return int(m_rows.size());
}

int TDataset::CountUpTo(int limit) const
{
    need(limit);
    // With 100 rows held, CountUpTo(10) reads nothing and returns 10.
    return int(qMin<qsizetype>(m_rows.size(), limit));
}

const QList<Row>& TDataset::Rows() const
{
    need(-1);
    return m_rows;
}

void TDataset::First()
{
    m_cur = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    Q_EMIT currentChanged(m_cur);
}

void TDataset::Last()
{
    need(-1);
    m_cur = int(m_rows.size()) - 1;
    // After Last, an empty result has both flags set; otherwise both are cleared.
    m_eof = m_rows.isEmpty();
    m_bof = m_rows.isEmpty();
    if (!m_rows.isEmpty())
        m_eof = false;
    Q_EMIT currentChanged(m_cur);
}

void TDataset::Next()
{
    // Makes sure the row after the current one is held: at row 4 this needs 6 rows. Past the end
    // only EOF is set, with no move and no signal.
    need(m_cur + 2);
    if (m_cur + 1 < m_rows.size()) {
        ++m_cur;
        m_bof = false;
        Q_EMIT currentChanged(m_cur);
    } else {
        m_eof = true;
    }
}

void TDataset::Prior()
{
    if (m_cur > 0) {
        --m_cur;
        m_eof = false;
        Q_EMIT currentChanged(m_cur);
    } else {
        // At the first row, or with no rows, Prior only sets BOF.
        m_bof = true;
    }
}

void TDataset::MoveTo(int row)
{
    if (row >= 0)
        need(row + 1);
    // A row outside the result, or the current row, changes nothing and emits nothing.
    if (row < 0 || row >= m_rows.size() || row == m_cur)
        return;
    m_cur = row;
    m_bof = m_eof = false;
    Q_EMIT currentChanged(m_cur);
}

int TDataset::FieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        // On duplicate names the first match wins.
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant TDataset::Field(int pos) const
{
    // Out of range gives an invalid QVariant; only FieldByName throws.
    if (m_cur < 0 || m_cur >= m_rows.size() || pos < 0 || pos >= m_fields.size())
        return QVariant();
    return m_rows.at(m_cur).at(pos);
}

QVariant TDataset::FieldByName(const QString& name) const
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("%1: Field not found").arg(name));
    return Field(i);
}

QVariant TDataset::Value(int row, int col) const
{
    if (row >= 0)
        need(row + 1);
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_fields.size())
        return QVariant();
    return m_rows.at(row).at(col);
}

// ---------------------------------------------------------------- TQuery

namespace {
// Rows a query reads when it is opened: a screenful and more.
constexpr int kFirstRows = 100;
} // namespace

TQuery::TQuery(const QString& name, QObject* parent) : TDataset(parent)
{
    setObjectName(name);
}

TQuery::TQuery(Tbase& db, const QString& name, QObject* parent) : TDataset(parent), m_db(&db)
{
    setObjectName(name);
}

TQuery::~TQuery()
{
    ReleaseStatement();
}

Tbase& TQuery::db() const
{
    // Falls back to Tbase::instance() when no module was given or the one given no longer exists
    // (the QPointer is null).
    return m_db ? *m_db : Tbase::instance();
}

void TQuery::SetSQL(const QString& sql)
{
    Close();
    m_sql = sql;
    // Unlike AddSQL, a new text also drops the bound values.
    ClearParams();
}

void TQuery::AddSQL(const QString& line)
{
    Close();
    m_sql = m_sql.isEmpty() ? line : m_sql + QLatin1Char('\n') + line;
}

void TQuery::ClearParams()
{
    m_params.clear();
}

void TQuery::Params(const QVariantList& values)
{
    m_params = values;
}

std::unique_ptr<trv::Cursor> TQuery::run() const
{
    // Uses the text and values saved at Open, so values set later by Params() do not change what
    // reading on returns.
    return db().Read(m_openSql, m_openParams);
}

void TQuery::keepReading(std::unique_ptr<trv::Cursor> cursor)
{
    ReleaseStatement();
    if (!cursor)
        return;
    m_reading = std::move(cursor);
    m_readingOn = &db();
    // The module can call back to make the query let the statement go before the queued release
    // does.
    m_readingOn->holdReader(this, [this] { ReleaseStatement(); });
    queueRelease();
}

void TQuery::Open()
{
    Close();
    if (m_sql.trimmed().isEmpty())
        throw DbError(QStringLiteral("%1: la consulta no tiene texto SQL").arg(objectName()));
    std::unique_ptr<trv::Cursor> cursor = db().Read(m_sql, m_params);
    const bool writes = cursor->writes();
    if (writes && m_readOnly)
        throw DbError(QStringLiteral("%1: consulta de solo lectura").arg(objectName()));
    // Saved only once the read-only check has passed.
    m_openSql = m_sql;
    m_openParams = m_params;
    QList<Row> rows;
    bool more = true;
    // A statement that changes data runs to its end at once.
    while (writes || rows.size() < kFirstRows) {
        if (!cursor->next()) {
            more = false;
            break;
        }
        rows.append(cursor->row());
    }
    const QStringList fields = cursor->columns();
    // Only a result with rows left keeps its cursor; otherwise the cursor is destroyed at the end
    // of this method.
    if (more)
        keepReading(std::move(cursor));
    setResult(fields, std::move(rows), more);
}

void TQuery::fetchRows(int count)
{
    // Reading on goes a stretch ahead, so that a caller walking the rows
    // one by one between writes (each write lets the statement go) runs it
    // again once per stretch, not once per row.
    if (count >= 0)
        count = int(qMax<qsizetype>(count, m_rows.size() + kFirstRows));
    try {
        if (!m_reading) {
            // Run the statement again and pass over the rows already held.
            std::unique_ptr<trv::Cursor> cursor = run();
            for (qsizetype k = 0; k < m_rows.size(); ++k) {
                // If the result now has fewer rows than are held, the rows already held are kept
                // and the result counts as complete.
                if (!cursor->next()) {
                    m_more = false;
                    return;
                }
            }
            keepReading(std::move(cursor));
        }
        while (count < 0 || m_rows.size() < count) {
            if (!m_reading->next()) {
                ReleaseStatement();
                m_more = false;
                return;
            }
            m_rows.append(m_reading->row());
        }
        // A cursor still open after the stretch is let go at the next event-loop turn.
        queueRelease();
    } catch (const trv::Error&) {
        // After an error the cursor is dropped and the result marked complete, so later calls do
        // not run the statement again; the error still reaches the caller.
        ReleaseStatement();
        m_more = false;
        throw;
    }
}

void TQuery::queueRelease()
{
    // The statement is let go when control returns to the event loop, so
    // that no read lock stays on the file while the user looks at a list.
    if (m_releaseQueued)
        return;
    // At most one release is queued at a time; the flag is cleared when it runs.
    m_releaseQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_releaseQueued = false;
            ReleaseStatement();
        },
        Qt::QueuedConnection);
}

void TQuery::ReleaseStatement()
{
    // dropReader is called only if the module still exists.
    if (m_readingOn)
        m_readingOn->dropReader(this);
    m_readingOn.clear();
    m_reading.reset();
}

int TQuery::ExecSQL()
{
    // Closing first drops any statement still reading before the change runs.
    Close();
    if (m_readOnly)
        throw DbError(QStringLiteral("%1: consulta de solo lectura").arg(objectName()));
    return db().Exec(m_sql, m_params);
}

void TQuery::Close()
{
    ReleaseStatement();
    clearResult();
}

void TQuery::LoadNumbered(int n)
{
    // The text is cleared first, so a number without an entry, or a failing catalogue read, leaves
    // the query closed with no text.
    SetSQL(QString());
    const QString sql = db().NumberedQuery(n);
    if (sql.isNull())
        return;
    SetSQL(sql);
    Open();
}
