#include "store/ubase.h"
#include "store/paths.h"
#include "store/dialect.h"
#include "store/location.h"
#include "store/text.h"

#include <QFile>
#include <QRegularExpression>
#include <utility>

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

// The statement after the line `marker`; null when no line is the marker.
QString entryText(const QStringList& lines, const QString& marker)
{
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
} // namespace

QString numberedQueryText(const QStringList& lines, int n, const QString& tag)
{
    if (!tag.isEmpty()) {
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
Tbase*& theBase()
{
    static Tbase* b = nullptr;
    return b;
}

// Text stored through any statement keeps to the one rule for stored text.
void checkStoredParams(const QVariantList& params)
{
    for (const QVariant& v : params) {
        if (v.typeId() == QMetaType::QString)
            trv::checkStoredText(v.toString());
    }
}
} // namespace

Tbase::Tbase(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("base"));
    theBase() = this;
    m_kind = trv::databaseLocation().kind;
    try {
        m_engine = trv::openDatabase();
    } catch (const trv::Error& e) {
        m_openError = e.text();
    }
}

Tbase::~Tbase()
{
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
    return trv::numberedQueryText(trv::textLines(QString::fromUtf8(f.readAll())), n, trv::numberedQueryTag(Kind()));
}

std::unique_ptr<trv::Cursor> Tbase::Read(const QString& sql, const QVariantList& params)
{
    return engine().query(sql, params);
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
    if (c->next() && !c->columns().isEmpty())
        return c->value(0);
    return QVariant();
}

int Tbase::Exec(const QString& sql, const QVariantList& params, StoredText text)
{
    ReleaseStatements();
    if (text == StoredText::Checked)
        checkStoredParams(params);
    return engine().exec(sql, params);
}

qint64 Tbase::LastInsertId()
{
    return engine().lastInsertId();
}

void Tbase::ReleaseStatements()
{
    const auto readers = std::exchange(m_readers, {});
    for (const auto& r : readers)
        r.second();
}

void Tbase::holdReader(const void* query, std::function<void()> release)
{
    for (const auto& r : std::as_const(m_readers)) {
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
}

void Tbase::Commit()
{
    ReleaseStatements();
    engine().commit();
}

void Tbase::Rollback()
{
    ReleaseStatements();
    engine().rollback();
}

namespace trv {

Transaction::Transaction(Tbase& db) : m_db(db)
{
    m_db.Begin();
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            m_db.Rollback();
        } catch (...) {
        }
    }
}

void Transaction::Commit()
{
    m_db.Commit();
    m_done = true;
}

AnyBase::AnyBase() : m_db(Tbase::instancePtr())
{
    if (!m_db) {
        m_own = std::make_unique<Tbase>();
        m_db = m_own.get();
    }
}

AnyBase::~AnyBase() = default;

} // namespace trv
