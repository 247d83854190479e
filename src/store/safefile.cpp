/*
 * Replaces files so that a save either puts the whole new content in place or leaves the old file
 * untouched. PendingFile creates a uniquely named temporary file in the target's folder and takes
 * bytes through write(), or lets a library write to that file. prepare() then sets the mode,
 * flushes and closes it, and renameInPlace() renames it over the target and flushes the folder.
 * Each failing step goes through fail(), which removes the temporary file and throws a FileError
 * with Spanish text built from the errno value. Leftover temporary names are recognised by pattern
 * and deleted.
 */
#include "store/safefile.h"
#include "store/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trv {

namespace {

// Both hooks start empty, so injected() returns 0 and no probe is called unless they are set; they
// are plain globals shared by every PendingFile.
SaveProbe g_saveProbe = nullptr;
WriteFault g_writeFault = nullptr;

// The marker in the name of every temporary file of the writer.
const QString kTempMark = QStringLiteral(".trvtmp-");

int injected(const QString& target, WriteStage stage)
{
    return g_writeFault ? g_writeFault(target, stage) : 0;
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

void setSaveProbe(SaveProbe probe)
{
    g_saveProbe = probe;
}

void setWriteFault(WriteFault fault)
{
    g_writeFault = fault;
}

// Numbers without a case of their own fall to the default text, which shows the number itself.
QString systemErrorText(int err)
{
    switch (err) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("el disco está lleno");
    case EACCES:
    case EPERM:
        return QStringLiteral("no hay permiso para escribir en esa carpeta");
    case EROFS:
        return QStringLiteral("la carpeta es de solo lectura");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("la carpeta no existe");
    case EISDIR:
        return QStringLiteral("ese nombre es una carpeta");
    case EIO:
        return QStringLiteral("error de lectura o escritura en el disco");
    case EFBIG:
        return QStringLiteral("el archivo es demasiado grande");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("hay demasiados archivos abiertos");
    case ENAMETOOLONG:
        return QStringLiteral("el nombre es demasiado largo");
    default:
        return QStringLiteral("error del sistema número %1").arg(err);
    }
}

QString readErrorText(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
        return QStringLiteral("no hay permiso para leerlo");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("no existe");
    case EISDIR:
        return QStringLiteral("ese nombre es una carpeta");
    case EIO:
        return QStringLiteral("error de lectura o escritura en el disco");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("hay demasiados archivos abiertos");
    default:
        return QStringLiteral("error del sistema número %1").arg(err);
    }
}

namespace {

QString writeFailure(const QString& path, const QString& cause)
{
    return QStringLiteral("No se pudo guardar el archivo \"%1\": %2. El archivo anterior se conserva sin cambios.")
        .arg(shown(path), cause);
}

} // namespace

QString fileWriteFailure(const QString& path, int err)
{
    return writeFailure(path, systemErrorText(err));
}

// ---------------------------------------------------------------- PendingFile

PendingFile::PendingFile(const QString& target, unsigned newMode, bool forceMode)
    : m_target(QFileInfo(target).absoluteFilePath())
{
    const QFileInfo fi(m_target);
    if (fi.isDir())
        fail(EISDIR);
    struct stat st {};
    const QByteArray targetName = QFile::encodeName(m_target);
    const bool exists = ::stat(targetName.constData(), &st) == 0;
    // Keeps only the permission, setuid, setgid and sticky bits (07777) of an existing target, so
    // a save leaves its permissions as they were; a new file, or forceMode, takes newMode.
    m_mode = (!forceMode && exists) ? unsigned(st.st_mode & 07777) : newMode;
    // A file that may not be written is not replaced behind its owner's back
    // (the folder may allow the rename all the same).
    if (exists && ::access(targetName.constData(), W_OK) != 0 && (errno == EACCES || errno == EPERM))
        fail(errno, true);
    if (const int e = injected(m_target, WriteStage::Create))
        fail(e);
    // The temporary file sits in the target's own folder so the later rename stays on one file
    // system; the leading dot hides it, and mkostemp replaces the six X with a unique suffix,
    // creating the file exclusively.
    QByteArray templ = QFile::encodeName(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + kTempMark
                                         + QStringLiteral("XXXXXX"));
    m_fd = ::mkostemp(templ.data(), O_CLOEXEC);
    if (m_fd < 0)
        fail(errno);
    m_temp = QFile::decodeName(templ);
}

PendingFile::~PendingFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Without commit() or keep() the temporary file is removed and the target stays as it was.
    if (!m_done && !m_kept && !m_temp.isEmpty())
        ::unlink(QFile::encodeName(m_temp).constData());
}

void PendingFile::fail(int err, bool targetItself)
{
    // Clearing m_fd and m_temp before throwing keeps the destructor from closing or unlinking them
    // again; when called from the constructor, where no destructor runs, this is the only cleanup.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(QFile::encodeName(m_temp).constData());
        m_temp.clear();
    }
    if (targetItself)
        throw FileError(writeFailure(m_target, QStringLiteral("el archivo es de solo lectura y Trivanta necesita "
                                                              "permiso para escribir en él")));
    throw FileError(fileWriteFailure(m_target, err));
}

void PendingFile::write(const QByteArray& bytes)
{
    if (m_fd < 0 || m_prepared)
        fail(EBADF);
    if (g_saveProbe)
        g_saveProbe(m_target, SaveStep::Write);
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        if (const int e = injected(m_target, WriteStage::Write))
            fail(e);
        // At most 1 << 20 = 1,048,576 bytes per call; a partial write advances by what was
        // written, so a 3 MiB buffer takes at least three calls.
        const ssize_t n = ::write(m_fd, p, size_t(std::min<qsizetype>(left, 1 << 20)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        // A write that reports zero bytes would loop forever, so it is turned into EIO.
        if (n == 0)
            fail(EIO);
        p += n;
        left -= n;
    }
}

void PendingFile::prepare()
{
    // A second prepare() does nothing, so commit() after an explicit prepare() goes straight to
    // the rename.
    if (m_prepared)
        return;
    if (m_fd < 0)
        fail(EBADF);
    // A library wrote through its own handle to the same file: the flush of
    // this handle puts the file's data on disk all the same.
    if (::fchmod(m_fd, mode_t(m_mode)) != 0)
        fail(errno);
    if (const int e = injected(m_target, WriteStage::Sync))
        fail(e);
    if (::fsync(m_fd) != 0)
        fail(errno);
    const int fd = m_fd;
    // m_fd is cleared before close, so neither fail() nor the destructor closes this descriptor
    // again, whatever close() returns.
    m_fd = -1;
    if (const int e = injected(m_target, WriteStage::Close)) {
        ::close(fd);
        fail(e);
    }
    if (::close(fd) != 0)
        fail(errno);
    m_prepared = true;
}

void PendingFile::commit()
{
    prepare();
    renameInPlace();
}

void PendingFile::renameInPlace()
{
    // The rename needs a prepared file and runs once; a second call, or a call without prepare(),
    // fails with EBADF.
    if (!m_prepared || m_done)
        fail(EBADF);
    if (g_saveProbe)
        g_saveProbe(m_target, SaveStep::Commit);
    int e = injected(m_target, WriteStage::Rename);
    if (e == 0 && ::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_target).constData()) != 0)
        e = errno;
    if (e != 0) {
        // A kept file is not handed to fail(), so the flushed temporary file stays on disk for the
        // next start.
        if (m_kept)
            throw FileError(fileWriteFailure(m_target, e));
        fail(e);
    }
    // From here the temporary name no longer exists, and m_done keeps the destructor from
    // unlinking it.
    m_done = true;
    // The new name on disk too. A file system that cannot flush a folder
    // (EINVAL) has the name in place already.
    const int dir = ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        const int rc = ::fsync(dir);
        const int e = errno;
        ::close(dir);
        // A failed open skips the folder flush; a failed flush other than EINVAL or EROFS throws,
        // with the new file already in place.
        if (rc != 0 && e != EINVAL && e != EROFS)
            throw FileError(fileWriteFailure(m_target, e));
    }
}

void checkCanSave(const QString& path)
{
    // The constructor makes the temporary file and the destructor removes it, so only the
    // constructor's checks take effect.
    PendingFile probe(path);
}

void writeFileAtomically(const QString& path, const QByteArray& bytes, unsigned newMode, bool forceMode)
{
    PendingFile f(path, newMode, forceMode);
    f.write(bytes);
    f.commit();
}

// ---------------------------------------------------------------- leftovers

bool isLeftoverTempName(const QString& fileName)
{
    // The writer's own ".NAME.trvtmp-XXXXXX"; the settings saves of earlier
    // versions left "NAME.XXXXXX" next to Config.ini and the receipt files.
    static const QRegularExpression own(QStringLiteral("^\\..+\\.trvtmp-[A-Za-z0-9]{6}$"));
    // Matches for example ".Config.ini.trvtmp-a1B2c3" (own), "Venta.txt.Ab12Cd" in any letter case
    // (older) and "X.parcial-journal" (copies).
    static const QRegularExpression older(
        QStringLiteral("^(Config\\.ini|config-cab\\.qlx|config-pie\\.qlx|Venta\\.txt)\\.[A-Za-z0-9]{6}$"),
        QRegularExpression::CaseInsensitiveOption);
    // A backup or a restore cut by a kill: "X.parcial", "X.restaurando" and
    // their journals.
    static const QRegularExpression copies(QStringLiteral("^.+\\.(parcial|restaurando)(-journal)?$"));
    return own.match(fileName).hasMatch() || older.match(fileName).hasMatch() || copies.match(fileName).hasMatch();
}

QStringList removeLeftoverTempFiles(const QString& folder)
{
    QStringList removed;
    const QDir dir(folder);
    // Hidden is needed because the writer's own temporary names begin with a dot; subfolders are
    // not searched.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : files) {
        if (isLeftoverTempName(fi.fileName()) && QFile::remove(fi.absoluteFilePath()))
            removed << fi.fileName();
    }
    return removed;
}

} // namespace trv
