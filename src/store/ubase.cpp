#include "store/ubase.h"
#include "store/paths.h"
#include "store/text.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>
#include <unordered_map>

namespace trv {

QStringList textLines(const QString& text)
{
    static const QRegularExpression eol(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(eol);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

namespace {
QString asciiUpper(const QString& s)
{
    QString out = s;
    for (QChar& c : out) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return out;
}
} // namespace

QString numberedQueryText(const QStringList& lines, int n)
{
    const QString marker = QLatin1Char('<') + QString::number(n) + QLatin1Char('>');
    qsizetype i = -1;
    for (qsizetype k = 0; k < lines.size(); ++k) {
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

void bindValue(SQLite::Statement& st, int index, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        st.bind(index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        st.bind(index, static_cast<int64_t>(v.toLongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        st.bind(index, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        st.bind(index, b.constData(), int(b.size()));
        break;
    }
    case QMetaType::QDate:
        st.bind(index, v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
        break;
    default:
        st.bind(index, v.toString().toStdString());
    }
}

QVariant columnValue(SQLite::Statement& st, int col)
{
    SQLite::Column c = st.getColumn(col);
    switch (c.getType()) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(c.getInt64());
    case SQLITE_FLOAT:
        return QVariant(c.getDouble());
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(c.getText(), c.getBytes()));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(c.getBlob()), c.getBytes()));
    default:
        return QVariant();
    }
}

} // namespace trv

using trv::DbError;
using trv::Row;

namespace {
// Text stored through any statement keeps to the one rule for stored text.
void checkStoredParams(const QVariantList& params)
{
    for (const QVariant& v : params) {
        if (v.typeId() == QMetaType::QString)
            trv::checkStoredText(v.toString());
    }
}

// What SQLite reports, in Spanish, with its own text after it.
DbError sqliteError(const SQLite::Exception& e)
{
    return DbError(trv::databaseErrorText(e.getExtendedErrorCode(), QString::fromUtf8(e.what())));
}
} // namespace

// ---------------------------------------------------------------- TDataset

void TDataset::setResult(QStringList fields, QList<Row> rows, bool more)
{
    m_fields = std::move(fields);
    m_rows = std::move(rows);
    m_more = more;
    m_active = true;
    m_cur = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    Q_EMIT reset();
    Q_EMIT currentChanged(m_cur);
}

void TDataset::clearResult()
{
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
    m_more = false;
}

void TDataset::need(int count) const
{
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
    m_eof = m_rows.isEmpty();
    m_bof = m_rows.isEmpty();
    if (!m_rows.isEmpty())
        m_eof = false;
    Q_EMIT currentChanged(m_cur);
}

void TDataset::Next()
{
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
        m_bof = true;
    }
}

void TDataset::MoveTo(int row)
{
    if (row >= 0)
        need(row + 1);
    if (row < 0 || row >= m_rows.size() || row == m_cur)
        return;
    m_cur = row;
    m_bof = m_eof = false;
    Q_EMIT currentChanged(m_cur);
}

int TDataset::FieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant TDataset::Field(int pos) const
{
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

TQuery::TQuery(Tbase& owner, const QString& name, bool readOnly)
    : TDataset(&owner), m_owner(owner), m_readOnly(readOnly)
{
    setObjectName(name);
}

void TQuery::SetSQL(const QString& sql)
{
    Close();
    m_sql = sql;
    ClearParams();
}

void TQuery::AddSQL(const QString& line)
{
    Close();
    m_sql = m_sql.isEmpty() ? line : m_sql + QLatin1Char('\n') + line;
}

void TQuery::ClearParams()
{
    m_positional.clear();
    m_named.clear();
}

void TQuery::Param(const QString& name, const QVariant& value)
{
    const QString key = name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
    for (auto& p : m_named) {
        if (p.first == key) {
            p.second = value;
            return;
        }
    }
    m_named.append({key, value});
}

void TQuery::Params(const QVariantList& values)
{
    m_positional = values;
}

namespace {
void bindAll(SQLite::Statement& st, const QVariantList& positional, const QList<QPair<QString, QVariant>>& named)
{
    for (int i = 0; i < positional.size(); ++i)
        trv::bindValue(st, i + 1, positional.at(i));
    for (const auto& p : named) {
        const int idx = st.getIndex(p.first.toUtf8().constData());
        if (idx > 0)
            trv::bindValue(st, idx, p.second);
    }
}
} // namespace

namespace {
// Rows a query reads when it is opened: a screenful and more.
constexpr int kFirstRows = 100;

Row readRow(SQLite::Statement& st, int n)
{
    Row r(n);
    for (int i = 0; i < n; ++i)
        r[i] = trv::columnValue(st, i);
    return r;
}
} // namespace

TQuery::~TQuery() = default;

std::unique_ptr<SQLite::Statement> TQuery::prepare() const
{
    auto st = std::make_unique<SQLite::Statement>(m_owner.Datos(), m_openSql.toStdString());
    bindAll(*st, m_openPositional, m_openNamed);
    return st;
}

void TQuery::Open()
{
    Close();
    if (m_sql.trimmed().isEmpty())
        throw DbError(QStringLiteral("%1: la consulta no tiene texto SQL").arg(objectName()));
    try {
        bool writes = false;
        {
            sqlite3_stmt* raw = nullptr;
            const QByteArray text = m_sql.toUtf8();
            const int rc = sqlite3_prepare_v2(m_owner.Datos().getHandle(), text.constData(), int(text.size()), &raw, nullptr);
            writes = rc == SQLITE_OK && raw && !sqlite3_stmt_readonly(raw);
            sqlite3_finalize(raw);
        }
        if (writes && m_readOnly)
            throw DbError(QStringLiteral("%1: consulta de solo lectura").arg(objectName()));
        m_openSql = m_sql;
        m_openPositional = m_positional;
        m_openNamed = m_named;
        std::unique_ptr<SQLite::Statement> st = prepare();
        QStringList fields;
        const int n = st->getColumnCount();
        for (int i = 0; i < n; ++i)
            fields << QString::fromUtf8(st->getColumnName(i));
        QList<Row> rows;
        bool more = true;
        // A statement that changes data runs to its end at once, as before.
        while (writes || rows.size() < kFirstRows) {
            if (!st->executeStep()) {
                more = false;
                break;
            }
            rows.append(readRow(*st, n));
        }
        if (more) {
            m_reading = std::move(st);
            queueRelease();
        }
        setResult(fields, std::move(rows), more);
    } catch (const SQLite::Exception& e) {
        throw sqliteError(e);
    }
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
            m_reading = prepare();
            for (qsizetype k = 0; k < m_rows.size(); ++k) {
                if (!m_reading->executeStep()) {
                    m_reading.reset();
                    m_more = false;
                    return;
                }
            }
        }
        const int n = int(m_fields.size());
        while (count < 0 || m_rows.size() < count) {
            if (!m_reading->executeStep()) {
                m_reading.reset();
                m_more = false;
                return;
            }
            m_rows.append(readRow(*m_reading, n));
        }
        queueRelease();
    } catch (const SQLite::Exception& e) {
        m_reading.reset();
        m_more = false;
        throw DbError(QString::fromUtf8(e.what()));
    }
}

void TQuery::queueRelease()
{
    // The statement is let go when control returns to the event loop, so
    // that no read lock stays on the file while the user looks at a list.
    if (m_releaseQueued)
        return;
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
    m_reading.reset();
}

int TQuery::ExecSQL()
{
    Close();
    m_owner.ReleaseStatements();
    if (m_readOnly)
        throw DbError(QStringLiteral("%1: consulta de solo lectura").arg(objectName()));
    checkStoredParams(m_positional);
    for (const auto& p : m_named)
        checkStoredParams({p.second});
    try {
        SQLite::Statement st(m_owner.Datos(), m_sql.toStdString());
        bindAll(st, m_positional, m_named);
        return st.exec();
    } catch (const SQLite::Exception& e) {
        throw sqliteError(e);
    }
}

void TQuery::Close()
{
    m_reading.reset();
    clearResult();
}

// ---------------------------------------------------------------- TTable

TTable::TTable(Tbase& owner, const QString& objectName, const QString& table)
    : QObject(&owner), m_owner(owner), m_table(table)
{
    setObjectName(objectName);
}

namespace {
QString quoted(const QString& ident)
{
    QString q = ident;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}
} // namespace

void TTable::Open()
{
    Close();
    QStringList fields;
    for (const Row& r : m_owner.Select(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(m_table))))
        fields << r.at(1).toString();
    if (fields.isEmpty())
        throw DbError(trv::databaseErrorText(SQLITE_ERROR, QStringLiteral("no such table: %1").arg(m_table)));
    QVector<qint64> ids;
    for (const Row& r : m_owner.Select(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quoted(m_table))))
        ids.append(r.at(0).toLongLong());
    m_fields = fields;
    m_rowids = ids;
    m_active = true;
    setCursor(m_rowids.isEmpty() ? -1 : 0);
    m_bof = true;
    m_eof = m_rowids.isEmpty();
}

void TTable::Close()
{
    m_active = false;
    m_fields.clear();
    m_rowids.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    m_rowLoaded = -1;
    m_pending.clear();
    m_editing = false;
}

void TTable::requireActive() const
{
    if (!m_active)
        throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(objectName()));
}

void TTable::requireRow() const
{
    requireActive();
    if (m_cur < 0 || m_cur >= m_rowids.size())
        throw DbError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(objectName()));
}

void TTable::setCursor(int pos)
{
    m_cur = pos;
    m_rowLoaded = -1;
    m_pending.clear();
    m_editing = false;
}

void TTable::First()
{
    requireActive();
    setCursor(m_rowids.isEmpty() ? -1 : 0);
    m_bof = true;
    m_eof = m_rowids.isEmpty();
}

void TTable::Last()
{
    requireActive();
    setCursor(int(m_rowids.size()) - 1);
    m_bof = m_eof = m_rowids.isEmpty();
}

void TTable::Next()
{
    requireActive();
    if (m_cur + 1 < m_rowids.size()) {
        setCursor(m_cur + 1);
        m_bof = false;
    } else {
        m_eof = true;
    }
}

void TTable::Prior()
{
    requireActive();
    if (m_cur > 0) {
        setCursor(m_cur - 1);
        m_eof = false;
    } else {
        m_bof = true;
    }
}

bool TTable::Locate(const QString& column, const QVariant& value)
{
    requireActive();
    if (FieldNames().indexOf(QRegularExpression(QStringLiteral("^%1$").arg(QRegularExpression::escape(column)),
                                                QRegularExpression::CaseInsensitiveOption)) < 0)
        throw DbError(QStringLiteral("%1: Field not found").arg(column));
    // Comparison without regard to (ASCII) letter case; the column's affinity
    // applies to the value, and the COLLATE NOCASE indexes serve the lookup.
    const QVariant id = m_owner.Scalar(
        QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ? COLLATE NOCASE ORDER BY rowid LIMIT 1")
            .arg(quoted(m_table), quoted(column)),
        {value});
    if (id.isNull())
        return false;
    const auto it = std::lower_bound(m_rowids.begin(), m_rowids.end(), id.toLongLong());
    if (it == m_rowids.end() || *it != id.toLongLong())
        return false;  // added by someone else after the table was opened
    setCursor(int(it - m_rowids.begin()));
    m_bof = m_eof = false;
    return true;
}

void TTable::loadCurrent() const
{
    requireRow();
    const qint64 id = m_rowids.at(m_cur);
    if (m_rowLoaded == id)
        return;
    const QList<Row> rows = m_owner.Select(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quoted(m_table)), {id});
    m_row = rows.isEmpty() ? Row(m_fields.size()) : rows.first();
    m_rowLoaded = id;
}

QVariant TTable::Field(int pos) const
{
    if (pos < 0 || pos >= m_fields.size())
        throw DbError(QStringLiteral("%1: field index %2 out of range").arg(objectName()).arg(pos));
    loadCurrent();
    for (const auto& p : m_pending) {
        if (p.first == pos)
            return p.second;
    }
    return m_row.value(pos);
}

QVariant TTable::FieldByName(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return Field(i);
    }
    requireActive();
    throw DbError(QStringLiteral("%1: Field not found").arg(name));
}

void TTable::Edit()
{
    requireRow();
    m_editing = true;
    m_pending.clear();
}

void TTable::SetField(int pos, const QVariant& value)
{
    requireRow();
    if (pos < 0 || pos >= m_fields.size())
        throw DbError(QStringLiteral("%1: field index %2 out of range").arg(objectName()).arg(pos));
    m_editing = true;
    for (auto& p : m_pending) {
        if (p.first == pos) {
            p.second = value;
            return;
        }
    }
    m_pending.append({pos, value});
}

void TTable::SetField(const QString& name, const QVariant& value)
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            SetField(i, value);
            return;
        }
    }
    requireActive();
    throw DbError(QStringLiteral("%1: Field not found").arg(name));
}

void TTable::Post()
{
    requireRow();
    if (m_pending.isEmpty()) {
        m_editing = false;
        return;
    }
    QStringList sets;
    QVariantList params;
    for (const auto& p : m_pending) {
        sets << quoted(m_fields.at(p.first)) + QStringLiteral(" = ?");
        params << p.second;
    }
    params << m_rowids.at(m_cur);
    m_owner.Exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoted(m_table), sets.join(QStringLiteral(", "))), params);
    m_pending.clear();
    m_editing = false;
    m_rowLoaded = -1;
}

void TTable::Cancel()
{
    m_pending.clear();
    m_editing = false;
}

qint64 TTable::InsertRecord(const QVariantList& values)
{
    requireActive();
    QVariantList params = values.mid(0, m_fields.size());
    while (params.size() < m_fields.size())
        params << QVariant();
    QStringList marks;
    for (int i = 0; i < m_fields.size(); ++i)
        marks << QStringLiteral("?");
    m_owner.Exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoted(m_table), marks.join(QLatin1Char(','))), params);
    const qint64 id = m_owner.LastInsertId();
    const auto it = std::lower_bound(m_rowids.begin(), m_rowids.end(), id);
    const int pos = int(it - m_rowids.begin());
    if (it == m_rowids.end() || *it != id)
        m_rowids.insert(pos, id);
    setCursor(pos);
    m_bof = m_eof = false;
    return id;
}

void TTable::Delete()
{
    requireRow();
    m_owner.Exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(m_table)), {m_rowids.at(m_cur)});
    m_rowids.removeAt(m_cur);
    int pos = m_cur;
    if (pos >= m_rowids.size())
        pos = int(m_rowids.size()) - 1;
    setCursor(pos);
    m_eof = m_rowids.isEmpty();
}

// ---------------------------------------------------------------- TDataSource

TDataSource::TDataSource(const QString& name, QObject* parent) : QAbstractTableModel(parent)
{
    setObjectName(name);
}

void TDataSource::SetDataSet(TDataset* ds)
{
    if (ds == m_ds && (ds || m_conns.isEmpty()))
        return;
    BeginReload();
    for (const auto& c : m_conns)
        disconnect(c);
    m_conns.clear();
    m_ds = ds;
    if (ds) {
        m_conns << connect(ds, &TDataset::reset, this, &TDataSource::datasetReset);
        m_conns << connect(ds, &TDataset::rowsFetched, this, &TDataSource::datasetFetched);
    }
    EndReload();
}

void TDataSource::BeginReload()
{
    if (m_reloading++ == 0)
        beginResetModel();
}

void TDataSource::EndReload()
{
    if (m_reloading <= 0 || --m_reloading > 0)
        return;
    m_shown = m_ds ? m_ds->FetchedCount() : 0;
    m_columns = m_ds ? int(m_ds->FieldNames().size()) : 0;
    endResetModel();
}

void TDataSource::datasetReset()
{
    if (m_reloading > 0)
        return;
    BeginReload();
    EndReload();
}

void TDataSource::datasetFetched(int, int last)
{
    if (m_reloading > 0 || last < m_shown)
        return;
    beginInsertRows(QModelIndex(), m_shown, last);
    m_shown = last + 1;
    endInsertRows();
}

int TDataSource::rowCount(const QModelIndex& parent) const
{
    return (parent.isValid() || m_reloading > 0) ? 0 : m_shown;
}

int TDataSource::columnCount(const QModelIndex& parent) const
{
    return (parent.isValid() || m_reloading > 0) ? 0 : m_columns;
}

QVariant TDataSource::data(const QModelIndex& index, int role) const
{
    if (!m_ds || !index.isValid() || index.row() >= m_shown)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_ds->Value(index.row(), index.column());
    return QVariant();
}

QVariant TDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_ds)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return m_ds->FieldNames().value(section);
    return QVariant();
}

bool TDataSource::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_reloading == 0 && m_ds && m_ds->CanFetchMore();
}

void TDataSource::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !m_ds)
        return;
    // Asked by a view while it scrolls or draws, where no error may escape:
    // a result that cannot be read on shows the rows already read.
    try {
        m_ds->FetchMore(kPage);
    } catch (const trv::Error&) {
    }
}

// ---------------------------------------------------------------- Tbase

namespace {
Tbase*& theBase()
{
    static Tbase* b = nullptr;
    return b;
}

struct StatementCache {
    std::unordered_map<std::string, std::unique_ptr<SQLite::Statement>> map;
};
std::unordered_map<const Tbase*, StatementCache>& caches()
{
    static std::unordered_map<const Tbase*, StatementCache> c;
    return c;
}

// A cached prepared statement, reset and unbound after each use.
class CachedStatement {
public:
    CachedStatement(Tbase& b, const QString& sql) : m_st(nullptr)
    {
        auto& cache = caches()[&b].map;
        const std::string key = sql.toStdString();
        auto it = cache.find(key);
        if (it == cache.end()) {
            if (cache.size() > 200)
                cache.clear();
            it = cache.emplace(key, std::make_unique<SQLite::Statement>(b.Datos(), key)).first;
        }
        m_st = it->second.get();
        m_st->reset();
        m_st->clearBindings();
    }
    ~CachedStatement()
    {
        try {
            m_st->reset();
        } catch (...) {
        }
    }
    SQLite::Statement& operator*() { return *m_st; }

private:
    SQLite::Statement* m_st;
};
} // namespace

Tbase::Tbase(QObject* parent)
    : QObject(parent),
      TUsuario(*this, QStringLiteral("TUsuario"), QStringLiteral("usuario")),
      TCliente(*this, QStringLiteral("TCliente"), QStringLiteral("cliente")),
      TCategorias(*this, QStringLiteral("TCategorias"), QStringLiteral("categoria")),
      TProductos(*this, QStringLiteral("TProductos"), QStringLiteral("producto")),
      TIngredientes(*this, QStringLiteral("TIngredientes"), QStringLiteral("ingredientes")),
      TProductosIngredientes(*this, QStringLiteral("TProductosIngredientes"), QStringLiteral("producto_has_ingredientes")),
      TVenta(*this, QStringLiteral("TVenta"), QStringLiteral("ventas")),
      TProductoVenta(*this, QStringLiteral("TProductoVenta"), QStringLiteral("producto_has_ventas")),
      TProTem(*this, QStringLiteral("TProTem"), QStringLiteral("productotemp")),
      TProIngTemp(*this, QStringLiteral("TProIngTemp"), QStringLiteral("proingtemp")),
      Tconsecutivo(*this, QStringLiteral("Tconsecutivo"), QStringLiteral("consecutivo")),
      TGastos(*this, QStringLiteral("TGastos"), QStringLiteral("gastos")),
      Tdebajas(*this, QStringLiteral("Tdebajas"), QStringLiteral("debajas")),
      Tsecuencia(*this, QStringLiteral("Tsecuencia"), QStringLiteral("sqlite_sequence")),
      Q1(*this, QStringLiteral("Q1")), Q3(*this, QStringLiteral("Q3")), Q4(*this, QStringLiteral("Q4")),
      Q5(*this, QStringLiteral("Q5")), Q6(*this, QStringLiteral("Q6")), Q7(*this, QStringLiteral("Q7")),
      Q8(*this, QStringLiteral("Q8")), Q9(*this, QStringLiteral("Q9")), Q10(*this, QStringLiteral("Q10")),
      Q11(*this, QStringLiteral("Q11")), Q12(*this, QStringLiteral("Q12")), Q14(*this, QStringLiteral("Q14")),
      QR1(*this, QStringLiteral("QR1"), true), QR2(*this, QStringLiteral("QR2"), true),
      QR3(*this, QStringLiteral("QR3"), true), QR4(*this, QStringLiteral("QR4"), true),
      QR5(*this, QStringLiteral("QR5"), true),
      DSQ(QStringLiteral("DSQ"), this), DSQ4(QStringLiteral("DSQ4"), this), DSQ7(QStringLiteral("DSQ7"), this),
      DSQ8(QStringLiteral("DSQ8"), this), DSQ9(QStringLiteral("DSQ9"), this), DSQ10(QStringLiteral("DSQ10"), this),
      DSQR(QStringLiteral("DSQR"), this), DSQR2(QStringLiteral("DSQR2"), this), DSQR3(QStringLiteral("DSQR3"), this),
      DSQR4(QStringLiteral("DSQR4"), this), DSQR5(QStringLiteral("DSQR5"), this)
{
    setObjectName(QStringLiteral("base"));
    DSQ.SetDataSet(&Q1);
    DSQ4.SetDataSet(&Q4);
    DSQ7.SetDataSet(&Q7);
    DSQ8.SetDataSet(&Q8);
    DSQ10.SetDataSet(&Q10);
    DSQR.SetDataSet(&QR1);
    DSQR2.SetDataSet(&QR2);
    DSQR4.SetDataSet(&QR4);
    DSQR5.SetDataSet(&QR5);
    theBase() = this;

    QString path;
    try {
        path = trv::resolvePath(QStringLiteral("BD\\comidas.sqlite"));
    } catch (const trv::Error& e) {
        m_openError = e.text();
        return;
    }
    if (!QFileInfo(path).isFile()) {
        // Never create the file: a new installation brings its database.
        m_openError = trv::databaseErrorText(SQLITE_CANTOPEN, QStringLiteral("unable to open database file: %1").arg(path));
        return;
    }
    try {
        m_db = std::make_unique<SQLite::Database>(path.toStdString(), SQLite::OPEN_READWRITE);
        m_db->setBusyTimeout(3000);
        // Touch the schema so that a file that is not a database says so now.
        const int objects = m_db->execAndGet("SELECT count(*) FROM sqlite_master").getInt();
        // Each commit is on disk when it returns, with one flush of the
        // write-ahead log. A file that cannot be written keeps its mode, and
        // an empty one is left as it was found.
        if (objects > 0) {
            try {
                m_db->exec("PRAGMA journal_mode = WAL");
            } catch (const SQLite::Exception&) {
            }
        }
        m_db->exec("PRAGMA synchronous = FULL");
    } catch (const SQLite::Exception& e) {
        m_openError = sqliteError(e).text();
        m_db.reset();
    }
}

Tbase::~Tbase()
{
    ReleaseStatements();
    caches().erase(this);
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

SQLite::Database& Tbase::Datos()
{
    if (!m_db)
        throw DbError(m_openError.isEmpty()
                          ? trv::databaseErrorText(SQLITE_CANTOPEN, QStringLiteral("unable to open database file"))
                          : m_openError);
    return *m_db;
}

void Tbase::loadNumbered(TQuery& q, int n)
{
    q.SetSQL(QString());
    const QString path = trv::resolvePath(QStringLiteral("Consultas.txt"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw trv::FileError(QStringLiteral("No se puede abrir el archivo \"%1\": %2").arg(path, f.errorString()));
    const QString text = QString::fromUtf8(f.readAll());
    const QString sql = trv::numberedQueryText(trv::textLines(text), n);
    if (sql.isNull())
        return;
    q.SetSQL(sql);
    q.Open();
}

void Tbase::LoadNumberedQuery(int n)
{
    loadNumbered(Q1, n);
}

void Tbase::LoadNumberedQuery9(int n)
{
    loadNumbered(Q9, n);
}

QList<Row> Tbase::Select(const QString& sql, const QVariantList& params)
{
    try {
        CachedStatement cs(*this, sql);
        SQLite::Statement& st = *cs;
        for (int i = 0; i < params.size(); ++i)
            trv::bindValue(st, i + 1, params.at(i));
        const int n = st.getColumnCount();
        QList<Row> rows;
        while (st.executeStep())
            rows.append(readRow(st, n));
        return rows;
    } catch (const SQLite::Exception& e) {
        throw sqliteError(e);
    }
}

QVariant Tbase::Scalar(const QString& sql, const QVariantList& params)
{
    try {
        CachedStatement cs(*this, sql);
        SQLite::Statement& st = *cs;
        for (int i = 0; i < params.size(); ++i)
            trv::bindValue(st, i + 1, params.at(i));
        if (st.executeStep() && st.getColumnCount() > 0)
            return trv::columnValue(st, 0);
        return QVariant();
    } catch (const SQLite::Exception& e) {
        throw sqliteError(e);
    }
}

void Tbase::ReleaseStatements()
{
    for (TQuery* q : {&Q1, &Q3, &Q4, &Q5, &Q6, &Q7, &Q8, &Q9, &Q10, &Q11, &Q12, &Q14, &QR1, &QR2, &QR3, &QR4, &QR5})
        q->ReleaseStatement();
}

int Tbase::Exec(const QString& sql, const QVariantList& params)
{
    ReleaseStatements();
    checkStoredParams(params);
    try {
        CachedStatement cs(*this, sql);
        SQLite::Statement& st = *cs;
        for (int i = 0; i < params.size(); ++i)
            trv::bindValue(st, i + 1, params.at(i));
        while (st.executeStep()) {
        }
        return sqlite3_changes(Datos().getHandle());
    } catch (const SQLite::Exception& e) {
        throw sqliteError(e);
    }
}

qint64 Tbase::LastInsertId()
{
    return Datos().getLastInsertRowid();
}

namespace trv {

Transaction::Transaction(Tbase& db) : m_db(db)
{
    m_db.Exec(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            m_db.Exec(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
    }
}

void Transaction::Commit()
{
    m_db.Exec(QStringLiteral("COMMIT"));
    m_done = true;
}

} // namespace trv
