#pragma once
// The users of the program (table usuario): signing in, the first
// administrator, the password reset and the administration of users. Plain
// values in, plain results out; the windows show the messages.
#include <QString>
#include <QStringList>
#include <optional>

class Tbase;

namespace trv {

struct UserRecord {
    QString id;
    QString name;
    QString login;
    QString role;   // "Administrador" or "Empleado"
};

// The user whose login matches (letter case ignored) and whose stored digest
// is that of `password`; nothing unless exactly one row matches.
std::optional<UserRecord> signIn(Tbase& db, const QString& login, const QString& password);

// Registers the first administrator and writes the administrator marker.
// False (nothing changes) when any user exists already.
bool registerFirstAdministrator(Tbase& db, const QString& name, const QString& login, const QString& password);

// The password reset of the login screen: the user is found by name and
// login (letter case ignored in both) and the password must be typed twice.
enum class PasswordReset { Done, UnknownUser, PasswordsDiffer };
PasswordReset resetPassword(Tbase& db, const QString& name, const QString& login, const QString& password,
                            const QString& repeated);

// Every login, in table order.
QStringList userLogins(Tbase& db);
// The user of exactly this login.
std::optional<UserRecord> findUser(Tbase& db, const QString& login);
// Whether `login` is a stored user and `role` is "Administrador" (the rule
// for creating, changing and deleting users).
bool mayAdministerUsers(Tbase& db, const QString& login, const QString& role);

enum class UserCreation { Created, LoginTaken, PasswordsDiffer };
UserCreation createUser(Tbase& db, const QString& name, const QString& login, const QString& password,
                        const QString& repeated, const QString& role);

// Changes name and role of the user of `login`; the password too when it is
// typed twice alike and is not blank. PasswordsDiffer: the rest is stored,
// the password kept.
enum class UserChange { Changed, NotFound, PasswordsDiffer };
UserChange modifyUser(Tbase& db, const QString& login, const QString& name, const QString& password,
                      const QString& repeated, const QString& role);

// Deletes the user of `login`; false when there is none.
bool deleteUser(Tbase& db, const QString& login);

} // namespace trv
