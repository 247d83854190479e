#include "store/sqlite_engine.h"
#include "store/errors.h"

#include <QDate>
#include <QFileInfo>
#include <QList>
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>
#include <string>
#include <unordered_map>

namespace trv {

namespace {

// What SQLite reports, in Spanish, with its own text after it.
DbError sqliteError(const SQLite::Exception& e)
{
    return DbError(databaseErrorText(e.getExtendedErrorCode(), QString::fromUtf8(e.what())));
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

// ---- letter case for every alphabet
// SQLite's own upper(), lower() and LIKE know only the letters A to Z: "piña"
// would print "PIñA" and a search for "jose" would miss "JOSÉ". The
// connection gets the same names with Unicode letter case instead, so the
// statements keep their text and the stored text is never changed. (The
// NOCASE collation stays SQLite's own: indexes are ordered by it.)

QString argText(sqlite3_value* v)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(t, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void sqlUpper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toUpper());
}

void sqlLower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toLower());
}

// The characters of a text as a Spanish search compares them: letter case
// folded and accents dropped ("JOSÉ", "José" and "jose" alike; "ü" is "u"),
// but "ñ" stays a letter of its own.
QList<uint> foldedChars(const QString& s)
{
    const QList<uint> decomposed = s.toCaseFolded().normalized(QString::NormalizationForm_D).toUcs4();
    QString kept;
    kept.reserve(decomposed.size());
    uint last = 0;
    for (const uint c : decomposed) {
        const bool tildeOfN = c == 0x0303 && last == 'n';
        if (QChar::category(char32_t(c)) == QChar::Mark_NonSpacing && !tildeOfN)
            continue;
        const char32_t ch = c;
        kept += QString::fromUcs4(&ch, 1);
        last = c;
    }
    return kept.normalized(QString::NormalizationForm_C).toUcs4();
}

// Whether text[t..] matches pattern[p..]: '%' any run of characters, '_' one
// character, `esc` (when not 0) takes the next pattern character literally.
bool likeMatch(const QList<uint>& pat, qsizetype p, const QList<uint>& text, qsizetype t, uint esc)
{
    while (p < pat.size()) {
        const uint c = pat[p];
        if (esc && c == esc) {
            if (p + 1 >= pat.size())
                return false;
            if (t >= text.size() || text[t] != pat[p + 1])
                return false;
            p += 2;
            ++t;
        } else if (c == '%') {
            while (p < pat.size() && pat[p] == '%')
                ++p;
            if (p == pat.size())
                return true;
            for (qsizetype k = t; k <= text.size(); ++k)
                if (likeMatch(pat, p, text, k, esc))
                    return true;
            return false;
        } else if (c == '_') {
            if (t >= text.size())
                return false;
            ++p;
            ++t;
        } else {
            if (t >= text.size() || text[t] != c)
                return false;
            ++p;
            ++t;
        }
    }
    return t == text.size();
}

// "text LIKE pattern [ESCAPE e]" calls like(pattern, text [, e]).
void sqlLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    uint esc = 0;
    if (argc == 3) {
        const QList<uint> e = foldedChars(argText(argv[2]));
        if (e.size() != 1)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        esc = e.front();
    }
    const QList<uint> pattern = foldedChars(argText(argv[0]));
    const QList<uint> text = foldedChars(argText(argv[1]));
    sqlite3_result_int(ctx, likeMatch(pattern, 0, text, 0, esc) ? 1 : 0);
}

void addTextFunctions(sqlite3* db)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function(db, "upper", 1, flags, nullptr, sqlUpper, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "lower", 1, flags, nullptr, sqlLower, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "like", 2, flags, nullptr, sqlLike, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "like", 3, flags, nullptr, sqlLike, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(databaseErrorText(rc, QString::fromUtf8(sqlite3_errmsg(db))));
}

// A prepared statement, kept for the next statement with the same text
// while nobody reads with it.
struct Slot {
    std::unique_ptr<SQLite::Statement> st;
    bool busy = false;
};

class SqliteCursor final : public Cursor {
public:
    SqliteCursor(std::shared_ptr<Slot> slot, sqlite3* handle) : m_slot(std::move(slot)), m_handle(handle)
    {
        SQLite::Statement& st = *m_slot->st;
        const int n = st.getColumnCount();
        for (int i = 0; i < n; ++i)
            m_columns << QString::fromUtf8(st.getColumnName(i));
    }
    ~SqliteCursor() override
    {
        // Reset for the next user, its values unbound.
        m_slot->st->tryReset();
        try {
            m_slot->st->clearBindings();
        } catch (const SQLite::Exception&) {
        }
        m_slot->busy = false;
    }
    SqliteCursor(const SqliteCursor&) = delete;
    SqliteCursor& operator=(const SqliteCursor&) = delete;

    const QStringList& columns() const override { return m_columns; }

    bool writes() override
    {
        return !sqlite3_stmt_readonly(rawOf());
    }

    bool next() override
    {
        if (m_done)
            return false;
        try {
            m_done = !m_slot->st->executeStep();
        } catch (const SQLite::Exception& e) {
            m_done = true;
            throw sqliteError(e);
        }
        return !m_done;
    }

    QVariant value(int col) override
    {
        const SQLite::Column c = column(col);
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

    ValueType type(int col) override
    {
        switch (column(col).getType()) {
        case SQLITE_INTEGER:
            return ValueType::Integer;
        case SQLITE_FLOAT:
            return ValueType::Real;
        case SQLITE_TEXT:
            return ValueType::Text;
        case SQLITE_BLOB:
            return ValueType::Blob;
        default:
            return ValueType::Null;
        }
    }

    QByteArrayView text(int col) override
    {
        const SQLite::Column c = column(col);
        const char* t = c.getText();
        return QByteArrayView(t, c.getBytes());
    }

private:
    SQLite::Column column(int col)
    {
        try {
            return m_slot->st->getColumn(col);
        } catch (const SQLite::Exception& e) {
            throw sqliteError(e);
        }
    }
    // The statement as SQLite's own handle: prepared again by text, since
    // SQLiteCpp keeps its handle to itself. Used for the few questions that
    // need it.
    sqlite3_stmt* rawOf()
    {
        if (!m_raw) {
            const std::string& sql = m_slot->st->getQuery();
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v2(m_handle, sql.c_str(), int(sql.size()), &raw, nullptr) == SQLITE_OK)
                m_raw.reset(raw);
            else
                sqlite3_finalize(raw);
        }
        return m_raw.get();
    }

    struct Finalize {
        void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
    };

    std::shared_ptr<Slot> m_slot;
    sqlite3* m_handle;
    std::unique_ptr<sqlite3_stmt, Finalize> m_raw;
    QStringList m_columns;
    bool m_done = false;
};

class SqliteEngine final : public Engine {
public:
    explicit SqliteEngine(const QString& path)
        : m_db(path.toStdString(), SQLite::OPEN_READWRITE)
    {
    }
    ~SqliteEngine() override
    {
        // The statements go before the connection closes.
        m_cache.clear();
    }

    EngineKind kind() const override { return EngineKind::SQLite; }

    std::unique_ptr<Cursor> query(const QString& sql, const QVariantList& params) override
    {
        std::shared_ptr<Slot> slot = take(sql);
        try {
            for (int i = 0; i < params.size(); ++i)
                bindValue(*slot->st, i + 1, params.at(i));
        } catch (const SQLite::Exception& e) {
            slot->st->tryReset();
            slot->st->clearBindings();
            throw sqliteError(e);
        }
        slot->busy = true;
        return std::make_unique<SqliteCursor>(std::move(slot), m_db.getHandle());
    }

    int exec(const QString& sql, const QVariantList& params) override
    {
        const std::unique_ptr<Cursor> c = query(sql, params);
        while (c->next()) {
        }
        return sqlite3_changes(m_db.getHandle());
    }

    qint64 lastInsertId() override { return m_db.getLastInsertRowid(); }

    void begin() override { exec(QStringLiteral("BEGIN IMMEDIATE"), {}); }
    void commit() override { exec(QStringLiteral("COMMIT"), {}); }
    void rollback() override { exec(QStringLiteral("ROLLBACK"), {}); }

    SQLite::Database& database() { return m_db; }

private:
    // The kept statement of this text when nobody reads with it, else a new
    // one (kept when the text is new).
    std::shared_ptr<Slot> take(const QString& sql)
    {
        const std::string key = sql.toStdString();
        const auto it = m_cache.find(key);
        if (it != m_cache.end() && !it->second->busy)
            return it->second;
        auto slot = std::make_shared<Slot>();
        try {
            slot->st = std::make_unique<SQLite::Statement>(m_db, key);
        } catch (const SQLite::Exception& e) {
            throw sqliteError(e);
        }
        if (it == m_cache.end()) {
            if (m_cache.size() > kKept)
                forgetIdle();
            m_cache.emplace(key, slot);
        }
        return slot;
    }

    void forgetIdle()
    {
        for (auto it = m_cache.begin(); it != m_cache.end();) {
            if (it->second->busy)
                ++it;
            else
                it = m_cache.erase(it);
        }
    }

    static constexpr size_t kKept = 200;
    SQLite::Database m_db;
    std::unordered_map<std::string, std::shared_ptr<Slot>> m_cache;
};

} // namespace

std::unique_ptr<Engine> openSqliteDatabase(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        // Never create the file: a new installation brings its database.
        throw DbError(databaseErrorText(SQLITE_CANTOPEN, QStringLiteral("unable to open database file: %1").arg(path)));
    }
    try {
        auto engine = std::make_unique<SqliteEngine>(path);
        SQLite::Database& db = engine->database();
        db.setBusyTimeout(3000);
        addTextFunctions(db.getHandle());
        // Touch the schema so that a file that is not a database says so now.
        const int objects = db.execAndGet("SELECT count(*) FROM sqlite_master").getInt();
        // Each commit is on disk when it returns, with one flush of the
        // write-ahead log. A file that cannot be written keeps its mode, and
        // an empty one is left as it was found.
        if (objects > 0) {
            try {
                db.exec("PRAGMA journal_mode = WAL");
            } catch (const SQLite::Exception&) {
            }
        }
        db.exec("PRAGMA synchronous = FULL");
        return engine;
    } catch (const SQLite::Exception& e) {
        throw sqliteError(e);
    }
}

} // namespace trv
