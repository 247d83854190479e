#pragma once
// What signing in keeps outside the database: the password digest, the
// administrator marker file "nombre.oen" and the remember file "info.cvs"
// whose password is sealed with a per-user key.
#include <QByteArray>
#include <QString>

namespace trv {

// Lowercase hexadecimal MD5 of the password without its leading and trailing
// characters below code 33 (32 characters).
QString passwordDigest(const QString& password);

// First comma-separated field of the first line of a file in the working
// folder; empty when the file is missing or empty.
QString firstFieldOf(const QString& storedName);

// "nombre.oen" says "SI" once the first administrator is registered.
bool adminMarkerSet();
void writeAdminMarker();

// The remembered sign-in: "SI", the login as typed, the sealed password.
struct RememberedSignIn {
    bool remember = false;   // the file exists and says "SI"
    QString login;
    QString password;
};
RememberedSignIn readRememberFile();
void writeRememberFile(const QString& login, const QString& password);  // mode 0600
void deleteRememberFile();

// The per-user key file: <config folder>/Trivanta/remember.key, mode 0600,
// made on first use in a folder of mode 0700.
QString rememberKeyPath();
// Seals a password with the key (random nonce first) and encodes it as
// Base64; opens such a field again. A field that does not open with the key
// is read as the Base64 of the plain text that older installations wrote.
QByteArray sealPassword(const QString& password);
QString openPasswordField(const QByteArray& field);

} // namespace trv
