/*
 * Runs the checks made before the first window. It asks whether the process may write to the
 * working folder and to the database folder and file, and whether the settings file can be read as
 * settings. settingsFault classifies the file: it checks existence and readability, then the bytes
 * through settingsFaultOf, and write access last. settingsCanBeRebuilt sends a fault either to
 * settingsRebuildQuestion or to settingsAccessMessage. rebuildSettings copies the old bytes to the
 * name from damagedSettingsName before writing the defaults, and settingsRebuiltMessage reports
 * that copy.
 */
#include "store/startcheck.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/safefile.h"
#include "store/settings.h"
#include "store/setup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace trv {

namespace {

// Paths in messages use the platform's own separators, so on Windows the user reads backslashes.
QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Whether the process may write to the folder or file (a read-only disk
// counts as no permission too).
bool mayWrite(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::access(name.constData(), W_OK) == 0)
        return true;
    // Only a clear refusal counts as no permission. Any other failure, such as ENOENT for a path
    // that does not exist, is taken as writable so that no message is made for it.
    return errno != EACCES && errno != EPERM && errno != EROFS;
}

// Lines of the settings text (without their ends).
QList<QByteArray> textLines(const QByteArray& content)
{
    QByteArray text = content;
    // CR LF is replaced first so that it becomes one line break rather than two. For example,
    // "a\r\nb\rc" gives "a", "b" and "c". A final break leaves an empty last element, which the
    // key scan skips.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text.split('\n');
}

} // namespace

// The last argument picks "ese archivo" when `what` starts with "el " and "esa carpeta" otherwise,
// so a caller that names a file must begin `what` with "el ".
QString writePermissionProblem(const QString& path, const QString& what, const QString& needed)
{
    if (mayWrite(path))
        return QString();
    return QStringLiteral("Trivanta no tiene permiso para escribir en %1 %2 y lo necesita para %3. Dé permiso de "
                          "escritura a %4 y abra Trivanta de nuevo.")
        .arg(what, shown(path), needed,
             what.startsWith(QLatin1String("el ")) ? QStringLiteral("ese archivo") : QStringLiteral("esa carpeta"));
}

QString workFolderWriteProblem(const QString& folder)
{
    // An absolute path is used so that a relative folder still shows in full in the message.
    return writePermissionProblem(QDir(folder).absolutePath(), QStringLiteral("la carpeta de trabajo"),
                                  QStringLiteral("guardar allí los ajustes, los respaldos y los archivos que produce"));
}

QString databaseWriteProblem()
{
    // A problem with the working folder is reported on its own, and nothing further is checked.
    if (QString p = workFolderWriteProblem(workDir()); !p.isEmpty())
        return p;
    const QString file = resolvePath(QStringLiteral("BD\\comidas.sqlite"));
    const QString folder = QFileInfo(file).absolutePath();
    // When the BD folder does not exist, nothing is reported here, because only things that exist
    // are checked.
    if (!QFileInfo(folder).isDir())
        return QString();
    if (QString p = writePermissionProblem(folder, QStringLiteral("la carpeta"),
                                           QStringLiteral("guardar las ventas en la base de datos"));
        !p.isEmpty())
        return p;
    // When the database file does not exist, only its folder has been checked.
    if (!QFileInfo(file).isFile())
        return QString();
    return writePermissionProblem(file, QStringLiteral("el archivo de la base de datos"),
                                  QStringLiteral("guardar las ventas"));
}

SettingsFault settingsFaultOf(const QByteArray& content)
{
    QByteArray text = content;
    // A UTF-8 byte order mark is dropped first, so a file that holds only the mark counts as
    // Empty.
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    if (text.trimmed().isEmpty())
        return SettingsFault::Empty;
    // The checks run in order: Empty, then Binary, then Keyless. The first one that fails names
    // the fault.
    for (const char c : std::as_const(text)) {
        const auto u = static_cast<unsigned char>(c);
        // Only C0 control bytes other than tab, LF and CR, plus DEL, mark the file as binary.
        // Bytes of 0x80 and above pass, so UTF-8 and other 8-bit text are accepted.
        if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7F)
            return SettingsFault::Binary;
    }
    // A key=value line counts only after a "[section]" line. So "[a]\nk=v" gives None, while
    // "k=v\n[a]" gives Keyless.
    bool inSection = false;
    for (const QByteArray& raw : textLines(text)) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[') && line.endsWith(']') && line.size() >= 2) {
            inSection = true;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // The scan returns at the first key found under a section.
        if (inSection && eq > 0 && !line.left(eq).trimmed().isEmpty())
            return SettingsFault::None;
    }
    return SettingsFault::Keyless;
}

SettingsFault settingsFault(const QString& path)
{
    const QFileInfo fi(path);
    // Existence, then readability, then content, then write access. A read-only file with damaged
    // content therefore reports its content fault, not ReadOnly.
    if (!fi.exists())
        return SettingsFault::Missing;
    QFile f(path);
    // A directory at `path` also counts as Unreadable.
    if (!fi.isFile() || !f.open(QIODevice::ReadOnly))
        return SettingsFault::Unreadable;
    const SettingsFault fault = settingsFaultOf(f.readAll());
    if (fault != SettingsFault::None)
        return fault;
    return mayWrite(path) ? SettingsFault::None : SettingsFault::ReadOnly;
}

bool settingsCanBeRebuilt(SettingsFault fault)
{
    // None, Unreadable and ReadOnly are not offered. The last two get settingsAccessMessage
    // instead.
    return fault == SettingsFault::Missing || fault == SettingsFault::Empty || fault == SettingsFault::Binary
           || fault == SettingsFault::Keyless;
}

QString settingsRebuildQuestion(SettingsFault fault, const QString& path)
{
    const QString end = QStringLiteral("Sin sus ajustes Trivanta no conoce el estado del inventario ni la numeración "
                                       "de las órdenes, y no puede vender.\n\n");
    // A missing file has no damaged copy to mention, so it gets its own wording.
    if (fault == SettingsFault::Missing)
        return QStringLiteral("No se encuentra el archivo de ajustes %1. %2¿Desea crearlo con los valores por "
                              "defecto? Si responde No, Trivanta se cierra sin cambiar nada.")
            .arg(shown(path), end);
    QString what;
    switch (fault) {
    case SettingsFault::Empty:
        what = QStringLiteral("está vacío");
        break;
    case SettingsFault::Binary:
        what = QStringLiteral("no es un archivo de texto");
        break;
    // The default branch covers Keyless and any other fault passed in.
    default:
        what = QStringLiteral("no tiene ningún ajuste (ninguna línea clave=valor bajo una [sección])");
        break;
    }
    // The copy's name is worked out when the question is asked. rebuildSettings works it out
    // again, so the two names match only if no such file appears between the two calls.
    return QStringLiteral("El archivo de ajustes %1 está dañado: %2. %3¿Desea crearlo de nuevo con los valores por "
                          "defecto? El archivo dañado se guardará aparte como %4. Si responde No, Trivanta se cierra "
                          "sin cambiar nada.")
        .arg(shown(path), what, end, QFileInfo(damagedSettingsName(path)).fileName());
}

QString settingsAccessMessage(SettingsFault fault, const QString& path)
{
    if (fault == SettingsFault::Unreadable)
        return QStringLiteral("Trivanta no puede leer el archivo de ajustes %1: no tiene permiso para leerlo. Dé "
                              "permiso de lectura y escritura a ese archivo y abra Trivanta de nuevo.")
            .arg(shown(path));
    if (fault == SettingsFault::ReadOnly)
        return QStringLiteral("Trivanta no tiene permiso para escribir en el archivo de ajustes %1 y lo necesita para "
                              "guardar el estado del inventario y las preferencias. Dé permiso de escritura a ese "
                              "archivo; mientras tanto no se puede abrir ni cerrar el inventario ni guardar las "
                              "preferencias.")
            .arg(shown(path));
    // Faults other than Unreadable and ReadOnly have no access message.
    return QString();
}

QString damagedSettingsName(const QString& path)
{
    const QString first = path + QStringLiteral(".dañado");
    if (!QFileInfo::exists(first))
        return first;
    // The search has no upper bound and only tests existence. For example, with ".dañado" and
    // ".dañado.2" present, it returns ".dañado.3".
    for (int n = 2;; ++n) {
        const QString next = first + QLatin1Char('.') + QString::number(n);
        if (!QFileInfo::exists(next))
            return next;
    }
}

QString rebuildSettings(const QString& path)
{
    QString aside;
    if (QFileInfo::exists(path)) {
        QFile f(path);
        // A file that exists but cannot be opened is reported as Unreadable and left untouched.
        if (!f.open(QIODevice::ReadOnly))
            throw FileError(settingsAccessMessage(SettingsFault::Unreadable, path));
        const QByteArray old = f.readAll();
        f.close();
        // The damaged bytes are on disk under their new name before the file
        // is replaced.
        aside = damagedSettingsName(path);
        // This copy is written before the file at `path` is replaced. If this write throws, the
        // original is not overwritten.
        writeFileAtomically(aside, old);
    }
    writeFileAtomically(path, defaultSettings());
    // The result is empty when no file was there to keep aside.
    return aside;
}

QString settingsRebuiltMessage(const QString& path, const QString& aside)
{
    QString text = QStringLiteral("El archivo de ajustes %1 se creó con los valores por defecto; el inventario queda "
                                  "cerrado.")
                       .arg(shown(path));
    // The sentence about the damaged copy is added only when rebuildSettings kept one.
    if (!aside.isEmpty())
        text += QStringLiteral(" El archivo dañado quedó guardado como %1.").arg(shown(aside));
    return text + QStringLiteral(" Revise los ajustes en Preferencias.");
}

bool writeDefaultSettingsIfMissing(const QString& folder)
{
    const QDir dir(folder);
    // The match ignores case and includes hidden files, so "config.ini" or "CONFIG.INI" counts as
    // present and is never overwritten.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (name.compare(QLatin1String("Config.ini"), Qt::CaseInsensitive) == 0)
            return false;
    }
    writeFileAtomically(dir.filePath(QStringLiteral("Config.ini")), defaultSettings());
    return true;
}

} // namespace trv
