/*
 * Reads and edits INI settings at byte level, so a save changes only the value lines it targets
 * and keeps every other line, comment and line end as it was. splitLines cuts the content into
 * lines with their own ends, and sectionOf and keyMatches recognise headers and keys
 * case-insensitively. iniValue looks a value up, and iniWithValue returns the content with one
 * value set or added. iniRead and iniWriteAll work on Config.ini, but when
 * shopSettingsInDatabase() holds they send shop settings to the database and read through
 * withShopSettings.
 */
#include "store/settings.h"
#include "store/config.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/ubase.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace trv {

namespace {

struct Line {
    QByteArray text;  // without the line end
    QByteArray end;   // "\r\n", "\n", "\r" or empty for the last line
};

// "a\r\nb\nc" gives ("a","\r\n"), ("b","\n"), ("c",""); content ending in a line end adds no empty
// last line, and empty content gives no lines.
QList<Line> splitLines(const QByteArray& content)
{
    QList<Line> lines;
    qsizetype start = 0;
    const qsizetype n = content.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = content.at(i);
        if (c == '\r' || c == '\n') {
            Line l{content.mid(start, i - start), {}};
            if (c == '\r' && i + 1 < n && content.at(i + 1) == '\n') {
                l.end = "\r\n";
                ++i;
            } else {
                l.end = QByteArray(1, c);
            }
            lines.append(l);
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(Line{content.mid(start), {}});
    return lines;
}

QString decoded(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

// The section name of a "[name]" line, or a null string.
QString sectionOf(const QByteArray& raw)
{
    QString t = decoded(raw).trimmed();
    // A UTF-8 byte order mark decodes to U+FEFF and clings to the first line; dropping it lets
    // that line still be read as a header.
    if (t.startsWith(QChar(0xFEFF)))
        t.remove(0, 1);
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return QString();
}

bool keyMatches(const QByteArray& raw, const QString& key, qsizetype* eqPos = nullptr)
{
    // The key is what stands before the first '=', trimmed; a line without '=' never matches, and
    // eqPos is a byte index into the raw line.
    const qsizetype eq = raw.indexOf('=');
    if (eq < 0)
        return false;
    QString name = decoded(raw.left(eq)).trimmed();
    if (name.startsWith(QChar(0xFEFF)))
        name.remove(0, 1);
    if (name.compare(key, Qt::CaseInsensitive) != 0)
        return false;
    if (eqPos)
        *eqPos = eq;
    return true;
}

// Line breaks become spaces so a value cannot end its line and start another entry; CRLF is
// replaced first, so "a\r\nb" gives "a b" with one space.
QByteArray oneLine(const QString& value)
{
    QString v = value;
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v.toUtf8();
}

} // namespace

QByteArray iniFileBytes(const QString& path, bool* exists)
{
    // exists must point to a bool; a missing file gives empty bytes and no error.
    QFile f(path);
    *exists = f.exists();
    if (!*exists)
        return {};
    if (!f.open(QIODevice::ReadOnly)) {
        // The cause in the program's words, from the system's error number.
        const int err = ::access(QFile::encodeName(path).constData(), R_OK) != 0 ? errno : EIO;
        throw FileError(QStringLiteral("No se puede leer el archivo %1: %2.").arg(QDir::toNativeSeparators(path),
                                                                                    readErrorText(err)));
    }
    return f.readAll();
}

QString iniValue(const QByteArray& content, const QString& section, const QString& key)
{
    bool inSection = false;
    // The first matching key in any section of that name wins, and its value is everything after
    // '=', untrimmed, so "Name = x" gives " x"; nothing found gives a null string.
    for (const Line& l : splitLines(content)) {
        const QString s = sectionOf(l.text);
        if (!s.isNull()) {
            inSection = s.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        qsizetype eq = -1;
        if (inSection && keyMatches(l.text, key, &eq))
            return decoded(l.text.mid(eq + 1));
    }
    return QString();
}

QByteArray iniWithValue(const QByteArray& content, const QString& section, const QString& key, const QString& value)
{
    QList<Line> lines = splitLines(content);
    QByteArray eol = "\n";
    // New lines take the end of the first line that has one, or LF when none does.
    for (const Line& l : lines) {
        if (!l.end.isEmpty()) {
            eol = l.end;
            break;
        }
    }
    const QByteArray entry = key.toUtf8() + '=' + oneLine(value);

    int sectionLine = -1;   // header of the matching section
    int lastInSection = -1; // last non-blank line of it
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString s = sectionOf(lines[i].text);
        if (!s.isNull()) {
            // Only the first section with the name is edited; a later one of the same name is left
            // alone.
            if (inSection)
                break;  // the first matching section ends here
            inSection = s.compare(section, Qt::CaseInsensitive) == 0;
            if (inSection) {
                sectionLine = i;
                lastInSection = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        qsizetype eq = -1;
        if (keyMatches(lines[i].text, key, &eq)) {
            // The key's spelling and the text up to '=' stay as they were; only the value after it
            // changes.
            lines[i].text = lines[i].text.left(eq + 1) + oneLine(value);
            QByteArray out;
            for (const Line& l : lines)
                out += l.text + l.end;
            return out;
        }
        // Blank lines are skipped, so in "[A]\nx=1\n\n[B]\n" a new key of A lands right after x=1,
        // before the blank line.
        if (!lines[i].text.trimmed().isEmpty())
            lastInSection = i;
    }
    if (sectionLine >= 0) {
        Line& after = lines[lastInSection];
        if (after.end.isEmpty())
            after.end = eol;
        lines.insert(lastInSection + 1, Line{entry, eol});
    } else {
        if (!lines.isEmpty() && lines.last().end.isEmpty())
            lines.last().end = eol;
        // With no such section, a new header and the entry are appended at the end of the content.
        lines.append(Line{'[' + section.toUtf8() + ']', eol});
        lines.append(Line{entry, eol});
    }
    QByteArray out;
    for (const Line& l : lines)
        out += l.text + l.end;
    return out;
}

QString iniReadFile(const QString& path, const QString& section, const QString& key)
{
    bool exists = false;
    const QByteArray content = iniFileBytes(path, &exists);
    return exists ? iniValue(content, section, key) : QString();
}

void iniWriteFile(const QString& path, const QString& section, const QString& key, const QString& value)
{
    iniWriteAllFile(path, {{section, key, value}});
}

void iniWriteAllFile(const QString& path, const QList<IniEntry>& entries)
{
    bool exists = false;
    QByteArray content = iniFileBytes(path, &exists);
    // Entries apply in order to one content that is written once, so a later entry for the same
    // key wins.
    for (const IniEntry& e : entries)
        content = iniWithValue(content, e.section, e.key, e.value);
    writeFileAtomically(path, content);
}

QString iniPath()
{
    return resolvePath(QStringLiteral("Config.ini"));
}

bool iniExists()
{
    return fileExists(QStringLiteral("Config.ini"));
}

QString iniRead(const QString& section, const QString& key)
{
    // Read where iniWrite() stores: the shop's settings may be in the database.
    bool exists = false;
    const QByteArray content = iniFileBytes(iniPath(), &exists);
    if (!exists && !shopSettingsInDatabase())
        return QString();
    return iniValue(withShopSettings(content), section, key);
}

void iniWrite(const QString& section, const QString& key, const QString& value)
{
    iniWriteAll({{section, key, value}});
}

void iniWriteAll(const QList<IniEntry>& entries)
{
    if (!shopSettingsInDatabase()) {
        iniWriteAllFile(iniPath(), entries);
        return;
    }
    // The shop's settings go to the database first: when it refuses,
    // nothing of the save is written.
    QList<IniEntry> shop, own;
    for (const IniEntry& e : entries)
        (isShopSetting(e.section, e.key) ? shop : own).append(e);
    if (!shop.isEmpty())
        storeShopSettings(Tbase::instance(), shop);
    if (!own.isEmpty())
        iniWriteAllFile(iniPath(), own);
}

} // namespace trv
