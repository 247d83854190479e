/*
 * Turns gettext .po catalogues into a Qt translator. parsePo passes the bytes line by line through
 * PoParser, which builds one pending entry at a time and keeps it only if it is complete,
 * unbroken, not fuzzy, singular and non-empty. loadPo reads the file within a size limit, parses
 * it and indexes each entry by context, a 0x04 byte and msgid. translate looks Qt's context and
 * source text up in that hash: first with the context, then without it, then both again with '&'
 * accelerator marks removed. installPoTranslations does this for two fixed catalogue names and
 * installs each translator that loaded.
 */
#include "shell/potranslator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <new>

namespace trv {

namespace {

// Catalogues are a few kilobytes; anything beyond this is not one of ours.
constexpr qint64 kMaxCatalogueBytes = 16 * 1024 * 1024;

// Separates context and msgid in the look-up keys (gettext uses the same
// character between msgctxt and msgid in compiled catalogues).
constexpr char kContextSeparator = '\x04';

// Builds a key by plain concatenation: context "dlg" and source "Open" give "dlg", 0x04, "Open" (8
// bytes). An empty context gives a key that starts with the separator, which is how entries
// without msgctxt are stored and found.
QByteArray messageKey(const QByteArray& context, const QByteArray& source)
{
    QByteArray key;
    key.reserve(context.size() + 1 + source.size());
    key.append(context);
    key.append(kContextSeparator);
    key.append(source);
    return key;
}

// "&Yes" -> "Yes", "N&o to All" -> "No to All", "Fish && Chips" -> "Fish & Chips".
QByteArray withoutAccelerators(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone '&' is dropped. A doubled "&&" gives one '&', and its partner is skipped so it is
        // not read as another mark. A '&' at the very end is dropped.
        if (text.at(i) == '&') {
            if (i + 1 < text.size() && text.at(i + 1) == '&') {
                out.append('&');
                ++i;
            }
            continue;
        }
        out.append(text.at(i));
    }
    return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isOctal(char c) { return c >= '0' && c <= '7'; }

// -1 marks a non-hex character, which ends the \x escape loop.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Parses one C-style string literal that must fill the rest of the line
// (blanks allowed around it) and appends its value to `out`.
bool appendQuoted(const char* p, const char* end, QByteArray& out)
{
    while (p < end && isBlank(*p)) ++p;
    // Only blanks may come before the opening quote; any other text makes the line malformed.
    if (p == end || *p != '"') return false;
    ++p;
    bool closed = false;
    while (p < end) {
        const char c = *p++;
        if (c == '"') {
            closed = true;
            break;
        }
        if (c != '\\') {
            out.append(c);
            continue;
        }
        // A backslash that ends the line leaves an unfinished escape, so the literal fails.
        if (p == end) return false;
        const char e = *p++;
        switch (e) {
        case 'n': out.append('\n'); break;
        case 't': out.append('\t'); break;
        case 'r': out.append('\r'); break;
        case 'a': out.append('\a'); break;
        case 'b': out.append('\b'); break;
        case 'f': out.append('\f'); break;
        case 'v': out.append('\v'); break;
        case '\\': out.append('\\'); break;
        case '"': out.append('"'); break;
        case '\'': out.append('\''); break;
        case '?': out.append('?'); break;
        // Reads at most two hex digits, so "\x414" gives 'A' followed by '4'. With no digit at all
        // the literal fails.
        case 'x': {
            int value = 0;
            int digits = 0;
            while (p < end && digits < 2 && hexValue(*p) >= 0) {
                value = value * 16 + hexValue(*p++);
                ++digits;
            }
            if (digits == 0) return false;
            out.append(char(value));
            break;
        }
        default:
            if (!isOctal(e)) return false;
            // Octal escapes take one to three digits: "\101" gives 'A', and "\777" (511) is masked
            // to 255 so it stays one byte.
            int value = e - '0';
            for (int digits = 1; digits < 3 && p < end && isOctal(*p); ++digits)
                value = value * 8 + (*p++ - '0');
            out.append(char(value & 0xFF));
            break;
        }
    }
    // The closing quote must be present and only blanks may follow it, so any text after the
    // string breaks the entry.
    if (!closed) return false;
    while (p < end && isBlank(*p)) ++p;
    return p == end;
}

enum class Keyword { None, Context, Id, IdPlural, Str, StrPlural };

// Recognises the keyword at the start of a line and returns where its
// string begins.  A keyword must be followed by a blank or by the quote.
Keyword readKeyword(const char* p, const char* end, const char** rest)
{
    auto startsWith = [&](const char* word, qsizetype len) {
        return end - p >= len && qstrncmp(p, word, size_t(len)) == 0;
    };
    auto followedProperly = [&](const char* q) { return q < end && (isBlank(*q) || *q == '"'); };

    // Testing msgid_plural first keeps it apart from msgid. A bare msgid match would also be
    // rejected here, because '_' is neither a blank nor a quote.
    if (startsWith("msgid_plural", 12) && followedProperly(p + 12)) {
        *rest = p + 12;
        return Keyword::IdPlural;
    }
    if (startsWith("msgctxt", 7) && followedProperly(p + 7)) {
        *rest = p + 7;
        return Keyword::Context;
    }
    if (startsWith("msgid", 5) && followedProperly(p + 5)) {
        *rest = p + 5;
        return Keyword::Id;
    }
    // msgstr[n] needs at least one digit and a ']' followed by a blank or a quote. The index
    // itself is not kept, so msgstr[0] and msgstr[7] are treated alike.
    if (startsWith("msgstr[", 7)) {
        const char* q = p + 7;
        const char* digits = q;
        while (q < end && *q >= '0' && *q <= '9') ++q;
        if (q == digits || q == end || *q != ']' || !followedProperly(q + 1)) return Keyword::None;
        *rest = q + 1;
        return Keyword::StrPlural;
    }
    if (startsWith("msgstr", 6) && followedProperly(p + 6)) {
        *rest = p + 6;
        return Keyword::Str;
    }
    return Keyword::None;
}

bool flagsContainFuzzy(const char* p, const char* end)
{
    // Splits the text after "#," on commas and trims each flag, so "#, c-format, fuzzy" matches
    // and "#, fuzzyish" does not.
    const QList<QByteArray> flags = QByteArray(p, end - p).split(',');
    for (const QByteArray& flag : flags) {
        if (flag.trimmed() == "fuzzy") return true;
    }
    return false;
}

// Holds the entry being built (m_cur) and the entries accepted so far. Each call to finish either
// appends m_cur or drops it, and then starts a fresh one.
class PoParser {
public:
    PoEntries run(const QByteArray& bytes)
    {
        const char* p = bytes.constData();
        const char* const end = p + bytes.size();
        // Skips a UTF-8 byte order mark so that a keyword on the first line is still recognised.
        if (end - p >= 3 && uchar(p[0]) == 0xEF && uchar(p[1]) == 0xBB && uchar(p[2]) == 0xBF)
            p += 3;
        while (p < end) {
            const char* eol = p;
            while (eol < end && *eol != '\n' && *eol != '\r') ++eol;
            handleLine(p, eol);
            // Step over "\n", "\r\n" or a lone "\r".
            p = eol;
            // *p++ steps over the line-end character; if it was '\r' and a '\n' follows, that is
            // skipped too. So "\r\n" counts as one line end, while "\n\r" counts as two, with an
            // empty line between.
            if (p < end && *p++ == '\r' && p < end && *p == '\n') ++p;
        }
        // The last entry need not be followed by a blank line, so it is finished here.
        finish();
        return std::move(m_entries);
    }

private:
    // Which string continuation lines feed. Ignored takes plural strings, which are syntax-checked
    // but not kept.
    enum class Field { None, Context, Id, Str, Ignored };

    // The entry being assembled. The has* flags record which keywords have appeared and decide in
    // handleLine where one entry ends and the next begins.
    struct Pending {
        QByteArray context, id, str;
        bool hasKeyword = false;  // any msg* keyword seen
        bool hasContext = false;
        bool hasId = false;
        bool hasStr = false;      // msgstr or msgstr[n] seen
        bool fuzzy = false;
        bool plural = false;
        bool broken = false;
        Field field = Field::None;
    };

    void handleLine(const char* p, const char* end)
    {
        while (p < end && isBlank(*p)) ++p;
        // A blank line ends an entry only once it has a msgstr, so a blank line between msgid "a"
        // and msgstr "b" keeps the two together.
        if (p == end) {
            // Blank line: a complete entry ends here.
            if (m_cur.hasStr) finish();
            return;
        }
        if (*p == '#') {
            // Comments precede the entry they describe, so one that follows
            // a msgstr starts the next entry.  Obsolete ("#~"), previous
            // ("#|") and other comments carry nothing we use.
            if (m_cur.hasStr) finish();
            // A "#," line sets fuzzy on the entry that follows, which finish then drops.
            if (end - p >= 2 && p[1] == ',' && flagsContainFuzzy(p + 2, end)) m_cur.fuzzy = true;
            return;
        }
        // A line that starts with a quote continues the string of the last keyword.
        if (*p == '"') {
            QByteArray* target = fieldTarget();
            if (!target) {
                // Strings that continue a plural field are still parsed, so that a bad literal
                // breaks the entry. A string with no field breaks the entry only if a keyword has
                // already started it.
                if (m_cur.field == Field::Ignored) {
                    QByteArray discard;
                    if (!appendQuoted(p, end, discard)) markBroken();
                } else if (m_cur.hasKeyword) {
                    markBroken();
                }
                return;
            }
            // On failure the partial text stays in the field, but the entry is marked broken and
            // finish drops it.
            if (!appendQuoted(p, end, *target)) markBroken();
            return;
        }

        const char* rest = nullptr;
        const Keyword keyword = readKeyword(p, end, &rest);
        switch (keyword) {
        case Keyword::None:
            // Stray text: it spoils the entry it interrupts; before any
            // entry it is simply ignored.
            if (m_cur.hasKeyword) markBroken();
            return;
        case Keyword::Context:
            // msgctxt always begins a new entry, so any earlier keyword, or a broken start,
            // finishes the previous entry first.
            if (m_cur.hasContext || m_cur.hasId || m_cur.hasStr || m_cur.broken) finish();
            m_cur.hasKeyword = true;
            m_cur.hasContext = true;
            m_cur.field = Field::Context;
            break;
        case Keyword::Id:
            // msgid finishes the previous entry unless it directly follows this entry's msgctxt. A
            // broken msgctxt stays joined to its msgid, so the whole entry is dropped together.
            if (m_cur.hasId || m_cur.hasStr || (m_cur.broken && !m_cur.hasContext)) finish();
            m_cur.hasKeyword = true;
            m_cur.hasId = true;
            m_cur.field = Field::Id;
            break;
        case Keyword::IdPlural:
            // Plural entries are marked plural so that finish drops them; their strings go to the
            // ignored field.
            if (!m_cur.hasId || m_cur.hasStr) m_cur.broken = true;
            m_cur.hasKeyword = true;
            m_cur.plural = true;
            m_cur.field = Field::Ignored;
            break;
        case Keyword::Str:
            // A msgstr with no msgid, or a second msgstr, breaks the current entry instead of
            // starting a new one.
            if (!m_cur.hasId || m_cur.hasStr) m_cur.broken = true;
            m_cur.hasKeyword = true;
            m_cur.hasStr = true;
            m_cur.field = Field::Str;
            break;
        case Keyword::StrPlural:
            // One entry may hold several msgstr[n] lines, so only a missing msgid breaks it.
            if (!m_cur.hasId) m_cur.broken = true;
            m_cur.hasKeyword = true;
            m_cur.hasStr = true;
            m_cur.plural = true;
            m_cur.field = Field::Ignored;
            break;
        }

        // The keyword's own string goes into the new field, or is only checked when that field is
        // ignored or the entry is broken.
        QByteArray* target = fieldTarget();
        QByteArray discard;
        if (!appendQuoted(rest, end, target ? *target : discard)) markBroken();
    }

    QByteArray* fieldTarget()
    {
        // Returns null while the entry is broken, so nothing more is stored in an entry that will
        // be dropped.
        if (m_cur.broken) return nullptr;
        switch (m_cur.field) {
        case Field::Context: return &m_cur.context;
        case Field::Id: return &m_cur.id;
        case Field::Str: return &m_cur.str;
        case Field::None:
        case Field::Ignored: break;
        }
        return nullptr;
    }

    void markBroken()
    {
        m_cur.broken = true;
        // Clearing the field means no later continuation line is stored for this entry.
        m_cur.field = Field::None;
    }

    void finish()
    {
        const Pending& e = m_cur;
        // A non-empty msgid and msgstr are required, which drops the catalogue header (empty
        // msgid) and untranslated entries.
        if (e.hasId && e.hasStr && !e.broken && !e.fuzzy && !e.plural && !e.id.isEmpty()
            && !e.str.isEmpty()) {
            m_entries.append(PoEntry{QString::fromUtf8(e.context), QString::fromUtf8(e.id),
                                     QString::fromUtf8(e.str)});
        }
        m_cur = Pending{};
    }

    Pending m_cur;
    PoEntries m_entries;
};

}  // namespace

// Running out of memory while parsing yields no entries instead of letting the exception escape.
PoEntries parsePo(const QByteArray& bytes)
{
    try {
        return PoParser{}.run(bytes);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

PoTranslator::PoTranslator(QObject* parent) : QTranslator(parent) {}

bool PoTranslator::loadPo(const QString& path)
{
    // Cleared first, so every failure path leaves the translator empty.
    m_messages.clear();
    try {
        const QFileInfo info(path);
        if (!info.isFile() || info.size() > kMaxCatalogueBytes) return false;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return false;
        // Reading one byte past the limit catches a file that grew after the size check.
        const QByteArray bytes = file.read(kMaxCatalogueBytes + 1);
        if (file.error() != QFileDevice::NoError || bytes.size() > kMaxCatalogueBytes) return false;

        const PoEntries entries = parsePo(bytes);
        QHash<QByteArray, QString> messages;
        messages.reserve(entries.size());
        // On a duplicate (context, msgid) pair the later insert replaces the earlier one, so the
        // last entry in file order wins.
        for (const PoEntry& e : entries)
            messages.insert(messageKey(e.context.toUtf8(), e.msgid.toUtf8()), e.msgstr);
        // The new table replaces the old one only after every insert has succeeded.
        m_messages = std::move(messages);
        return true;
    } catch (...) {
        m_messages.clear();
        return false;
    }
}

bool PoTranslator::isEmpty() const
{
    return m_messages.isEmpty();
}

int PoTranslator::size() const
{
    return int(m_messages.size());
}

QString PoTranslator::lookup(const QByteArray& context, const QByteArray& source) const
{
    // An empty context skips the first look-up, because its key would be the same as the
    // context-free key tried next.
    if (!context.isEmpty()) {
        const auto it = m_messages.constFind(messageKey(context, source));
        if (it != m_messages.cend()) return *it;
    }
    const auto it = m_messages.constFind(messageKey(QByteArray(), source));
    if (it != m_messages.cend()) return *it;
    // A null string means no translation was found; translate relies on isNull to decide whether
    // to retry.
    return QString();
}

QString PoTranslator::translate(const char* context, const char* sourceText,
                                const char* disambiguation, int n) const
{
    // Only the context and the source text take part in the look-up.
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    if (!sourceText || m_messages.isEmpty()) return QString();

    // fromRawData wraps the caller's C strings without copying them; they only need to live for
    // the duration of this call.
    const QByteArray ctx = QByteArray::fromRawData(context ? context : "", context ? qstrlen(context) : 0);
    const QByteArray source = QByteArray::fromRawData(sourceText, qstrlen(sourceText));

    QString result = lookup(ctx, source);
    // Only a miss on a text that contains '&' is retried. "&Yes" is retried as "Yes", and the
    // translation comes back as the catalogue wrote it.
    if (result.isNull() && source.contains('&')) {
        const QByteArray plain = withoutAccelerators(source);
        if (plain != source) result = lookup(ctx, plain);
    }
    return result;
}

int installPoTranslations(QCoreApplication& app, const QString& languagesDir, const QString& lang)
{
    // Both catalogue names are tried for every call, so the result ranges from 0 to 2.
    static const char* const catalogues[] = {"lclstrconsts", "lr_const"};
    const QDir dir(languagesDir);
    int installed = 0;
    for (const char* name : catalogues) {
        // For lang "es" this gives "lclstrconsts.es.po".
        const QString fileName = QLatin1String(name) + QLatin1Char('.') + lang + QLatin1String(".po");
        QString path = dir.filePath(fileName);
        // The exact name is tried first. Otherwise every file, hidden ones included, is compared
        // without regard to case, and the first match in listing order is used.
        if (!QFileInfo::exists(path)) {
            // File names compare without regard to letter case.
            for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden)) {
                if (entry.compare(fileName, Qt::CaseInsensitive) == 0) {
                    path = dir.filePath(entry);
                    break;
                }
            }
        }
        // A translator that is kept is parented to app and freed with it; one that fails to load
        // or install is deleted at once.
        auto* translator = new PoTranslator(&app);
        if (translator->loadPo(path) && QCoreApplication::installTranslator(translator))
            ++installed;
        else
            delete translator;
    }
    return installed;
}

}  // namespace trv
