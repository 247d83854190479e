/*
 * Keeps the process's working folder and maps stored names onto it. resolvePath walks a name one
 * component at a time, matching existing entries without regard to case and refusing names that
 * would leave the folder. fileExists, safeFileName and firstFreeFileName build on it to test and
 * choose names.
 */
#include "store/paths.h"
#include "store/errors.h"

#include <QDir>
#include <QFileInfo>

namespace trv {

namespace {
QString& workDirRef()
{
    // Until setWorkDir is called, the working folder is the process's current folder at the first
    // call.
    static QString dir = QDir::currentPath();
    return dir;
}
} // namespace

void setWorkDir(const QString& dir)
{
    workDirRef() = QDir(dir).absolutePath();
}

QString workDir()
{
    return workDirRef();
}

QString resolvePath(const QString& stored)
{
    QString name = stored;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A leading separator or a second character ':' (as in "C:") is refused before anything is
    // looked up.
    if (name.startsWith(QLatin1Char('/')) || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        throw FileError(QStringLiteral("Ruta no permitida: %1").arg(stored));
    // Empty components are dropped, so "BD\\\\x" and "BD\\x" name the same file.
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = workDir();
    bool exists = true;
    for (const QString& part : parts) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            throw FileError(QStringLiteral("Ruta no permitida: %1").arg(stored));
        QString next = path + QLatin1Char('/') + part;
        // Once a component is missing, every later one is also missing and keeps its spelling
        // without a folder listing. For example, "bd\\Comidas.SQLITE" with BD/comidas.sqlite on
        // disk resolves to <workDir>/BD/comidas.sqlite.
        if (exists && !QFileInfo::exists(next)) {
            // Look for the component in another letter case.
            const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            QString found;
            for (const QString& e : entries) {
                // The first case-insensitive match in the listing's order wins when several
                // entries differ only in case.
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    found = e;
                    break;
                }
            }
            if (found.isEmpty())
                exists = false;
            else
                next = path + QLatin1Char('/') + found;
        }
        path = next;
    }
    return path;
}

bool fileExists(const QString& stored)
{
    // A refused name counts as no file rather than an error.
    try {
        return QFileInfo(resolvePath(stored)).isFile();
    } catch (const FileError&) {
        return false;
    }
}

QString safeFileName(const QString& text)
{
    QString out;
    for (QChar c : text.trimmed()) {
        // Control characters and the characters reserved in Windows file names become '_', so
        // "a/b:c" gives "a_b_c".
        if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c))
            out += QLatin1Char('_');
        else
            out += c;
    }
    // No leading dots: ".." or a hidden file would be something else.
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    out = out.trimmed();
    // The length limit and the empty fallback come after dot stripping and trimming; a text of
    // only dots or blanks gives "imagen".
    if (out.size() > 100)
        out.truncate(100);
    if (out.isEmpty())
        out = QStringLiteral("imagen");
    return out;
}

QString firstFreeFileName(const QString& folder, const QString& base, const QString& ext)
{
    const QString safe = safeFileName(base);
    QString candidate = safe + ext;
    // folder + candidate goes through resolvePath, so taken names are found in any letter case.
    // For base "foto" and ext ".jpg", when foto.jpg and foto1.jpg exist the result is "foto2.jpg".
    for (int n = 1; fileExists(folder + candidate); ++n)
        candidate = safe + QString::number(n) + ext;
    return candidate;
}

} // namespace trv
