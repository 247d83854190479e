/*
 * Keeps the sign-in facts that live outside the database as small files in the working folder: the
 * administrator marker, whose first field reads "SI" once set, and the remember file, one line
 * "SI,login,sealed password". The password is sealed with libsodium's secretbox under a random
 * per-user key. rememberKey reads that key from rememberKeyPath(), or makes it on the first seal.
 * openPasswordField tries the key first and falls back to reading the field as older plain text.
 * firstLine is the shared reader for both files, and the writes go through writeFileAtomically.
 */
#include "shell/signin.h"
#include "store/regional.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <sodium.h>

namespace trv {

namespace {

const QString kRememberFile = QStringLiteral("info.cvs");
const QString kMarkerFile = QStringLiteral("nombre.oen");

// Returns an empty string when the file is missing or cannot be opened. The read is capped at 64
// KiB, and any trailing CR and LF are stripped, so a line ending "SI\r\n" still compares equal to
// "SI".
QString firstLine(const QString& storedName)
{
    if (!fileExists(storedName))
        return QString();
    QFile f(resolvePath(storedName));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QByteArray line = f.readLine(64 * 1024);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

void ensureSodium()
{
    // sodium_init runs once per process through the static. A failure is remembered, and every
    // later call throws again rather than using an unready library.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw Error(QStringLiteral("No se puede iniciar la protección de la contraseña recordada"));
}

// Reads the key; makes a new one when asked and there is none usable.
QByteArray rememberKey(bool create)
{
    const QString path = rememberKeyPath();
    {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            // Reads one byte more than a key so that a longer file is told apart from a key-sized
            // one. Only a file of exactly crypto_secretbox_KEYBYTES bytes is used; shorter, longer
            // or unreadable files fall through.
            const QByteArray k = f.read(crypto_secretbox_KEYBYTES + 1);
            if (k.size() == qsizetype(crypto_secretbox_KEYBYTES))
                return k;
        }
    }
    // When only reading (opening a field), a missing or unusable key is not an error: the caller
    // then treats the field as older plain text.
    if (!create)
        return QByteArray();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw FileError(QStringLiteral("No se puede crear la carpeta \"%1\"").arg(folder));
    // Restricts the folder to its owner (0700) before the key is written into it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    // A fresh random key, stored with mode 0600 through writeFileAtomically.
    randombytes_buf(key.data(), size_t(key.size()));
    writeFileAtomically(path, key, 0600, true);
    return key;
}

// Plain text of an older file's field: valid UTF-8 without control
// characters, else nothing.
QString plainField(const QByteArray& bytes)
{
    // A byte sequence that is not valid UTF-8, or any character below code 32 (tab, CR and LF
    // included), rejects the whole field, so an empty string comes back instead of garbled text.
    QStringDecoder dec(QStringDecoder::Utf8);
    const QString s = dec.decode(bytes);
    if (dec.hasError())
        return QString();
    for (QChar c : s) {
        if (c.unicode() < 32)
            return QString();
    }
    return s;
}

} // namespace

QString passwordDigest(const QString& password)
{
    // The hex digest is plain ASCII, hence fromLatin1. Because of trimControl, " secret " and
    // "secret" give the same digest.
    return QString::fromLatin1(
        QCryptographicHash::hash(trimControl(password).toUtf8(), QCryptographicHash::Md5).toHex());
}

QString firstFieldOf(const QString& storedName)
{
    // section returns the whole line when it has no comma, so a file holding just "SI" gives "SI".
    return firstLine(storedName).section(QLatin1Char(','), 0, 0);
}

bool adminMarkerSet()
{
    // Only the exact text "SI" counts; "si", an empty file or a missing file read as not set.
    return firstFieldOf(kMarkerFile) == QLatin1String("SI");
}

void writeAdminMarker()
{
    writeFileAtomically(resolvePath(kMarkerFile), QByteArrayLiteral("SI\n"));
}

QString rememberKeyPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Trivanta/remember.key");
}

// Before Base64 the result is the nonce, then the MAC and ciphertext from crypto_secretbox_easy.
// With libsodium's 24-byte nonce and 16-byte MAC, a 5-byte password gives 45 bytes and 60 Base64
// characters. Sealing makes the key on first use, so it can throw when the key folder cannot be
// made.
QByteArray sealPassword(const QString& password)
{
    ensureSodium();
    const QByteArray key = rememberKey(true);
    const QByteArray plain = password.toUtf8();
    QByteArray out(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                          size_t(plain.size()), nonce, reinterpret_cast<const unsigned char*>(key.constData()));
    // Base64 never contains a comma, which is what lets readRememberFile take the sealed field as
    // everything after the last comma.
    return out.toBase64();
}

QString openPasswordField(const QByteArray& field)
{
    // Decoding aborts on any Base64 error, so a field that is not Base64 gives an empty password
    // rather than a partial decode.
    const auto decoded = QByteArray::fromBase64Encoding(field.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QString();
    const QByteArray bytes = *decoded;
    ensureSodium();
    const qsizetype overhead = qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
    // A field shorter than nonce plus MAC cannot be sealed, so it goes straight to the plain-text
    // reading. The same happens to any field when there is no usable key file.
    if (bytes.size() >= overhead) {
        const QByteArray key = rememberKey(false);
        if (!key.isEmpty()) {
            QByteArray plain(bytes.size() - overhead, '\0');
            const auto* nonce = reinterpret_cast<const unsigned char*>(bytes.constData());
            // Passes everything after the nonce (MAC plus ciphertext). A wrong key or altered
            // bytes fail authentication and fall through to plainField below.
            if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                           nonce + crypto_secretbox_NONCEBYTES,
                                           size_t(bytes.size()) - crypto_secretbox_NONCEBYTES, nonce,
                                           reinterpret_cast<const unsigned char*>(key.constData()))
                == 0)
                return QString::fromUtf8(plain);
        }
    }
    // The older format: the decoded bytes themselves are the password, if they are clean text.
    return plainField(bytes);
}

RememberedSignIn readRememberFile()
{
    RememberedSignIn r;
    const QString line = firstLine(kRememberFile);
    // Example: "SI,ana,perez,QUJD" gives first 2 and last 12, so the login is "ana,perez" and the
    // password comes from "QUJD". "SI,ana" gives login "ana" and no password. A first field other
    // than "SI", or a missing file, leaves remember false.
    const qsizetype first = line.indexOf(QLatin1Char(','));
    if (line.section(QLatin1Char(','), 0, 0) != QLatin1String("SI"))
        return r;
    r.remember = true;
    // The sealed field never holds a comma; a login may.
    const qsizetype last = line.lastIndexOf(QLatin1Char(','));
    // A line of just "SI" still counts as remembered, with no login and no password.
    if (first < 0)
        return r;
    if (last == first) {
        r.login = line.mid(first + 1);
        return r;
    }
    r.login = line.mid(first + 1, last - first - 1);
    r.password = openPasswordField(line.mid(last + 1).toLatin1());
    return r;
}

void writeRememberFile(const QString& login, const QString& password)
{
    // The login is written as typed. A login containing commas stays readable because the reader
    // splits at the first and the last comma. Sealing may create the key file first.
    const QByteArray line = QByteArrayLiteral("SI,") + login.toUtf8() + ',' + sealPassword(password) + '\n';
    const QString path = resolvePath(kRememberFile);
    writeFileAtomically(path, line, 0600, true);
}

void deleteRememberFile()
{
    // A missing file is not an error; a file that exists but cannot be removed throws FileError.
    if (!fileExists(kRememberFile))
        return;
    const QString path = resolvePath(kRememberFile);
    if (!QFile::remove(path))
        throw FileError(QStringLiteral("No se puede borrar el archivo \"%1\"").arg(path));
}

} // namespace trv
