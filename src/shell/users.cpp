/*
 * Implements the user rules over the usuario table through Tbase's Select, Scalar and Exec with
 * bound parameters, and stores only passwordDigest values in clave. Logins are matched without
 * letter case. Where several rows could match, rowOfLogin and findUser take the lowest rowid,
 * while signIn demands exactly one match. Creating, changing and deleting a user write their audit
 * entry and the table change inside one Transaction, committed after both.
 * registerFirstAdministrator also writes the marker file that adminMarkerSet reads.
 */
#include "shell/users.h"
#include "cash/audit.h"
#include "shell/signin.h"
#include "store/regional.h"
#include "store/ubase.h"

namespace trv {

namespace {
const QString kUserColumns = QStringLiteral("idusuario, nombre, usuario, categoria");

UserRecord userOf(const Row& r)
{
    // Columns in the order of kUserColumns: id, name, login, role. The digest is not read back.
    return {r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString()};
}

// The first user (in table order) whose login matches, letter case ignored:
// its rowid, or null.
QVariant rowOfLogin(Tbase& db, const QString& login)
{
    // Under SQLite's NOCASE only ASCII letters are folded, so "José" and "JOSÉ" count as different
    // logins.
    return db.Scalar(QStringLiteral("SELECT rowid FROM usuario WHERE usuario = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"),
                     {login});
}

void insertUser(Tbase& db, const QString& name, const QString& login, const QString& password, const QString& role)
{
    // idusuario is given as NULL so the database assigns it; the password is stored only as its
    // digest.
    db.Exec(QStringLiteral("INSERT INTO usuario (idusuario, nombre, usuario, clave, categoria) VALUES (NULL, ?, ?, ?, ?)"),
            {name, login, passwordDigest(password), role});
}
} // namespace

std::optional<UserRecord> signIn(Tbase& db, const QString& login, const QString& password)
{
    // Two stored logins such as "Ana" and "ana" with the same password make two rows, and the
    // sign-in is refused, as it is with no match.
    const QList<Row> rows = db.Select(QStringLiteral("SELECT ") + kUserColumns
                                          + QStringLiteral(" FROM usuario WHERE usuario = ? COLLATE NOCASE AND clave = ?"),
                                      {login, passwordDigest(password)});
    if (rows.size() != 1)
        return std::nullopt;
    return userOf(rows.first());
}

bool registerFirstAdministrator(Tbase& db, const QString& name, const QString& login, const QString& password)
{
    // Any existing row, whatever its role, blocks this. The marker is written only after the
    // insert returns.
    if (!db.Scalar(QStringLiteral("SELECT 1 FROM usuario LIMIT 1")).isNull())
        return false;
    insertUser(db, name, login, password, QStringLiteral("Administrador"));
    writeAdminMarker();
    return true;
}

PasswordReset resetPassword(Tbase& db, const QString& name, const QString& login, const QString& password,
                            const QString& repeated)
{
    // Uses lower() on both sides instead of NOCASE and matches name and login together; zero or
    // several matches give UnknownUser. The user is looked up before the passwords are compared,
    // so an unknown user is reported even when the two passwords also differ.
    const QList<Row> rows = db.Select(
        QStringLiteral("SELECT idusuario FROM usuario WHERE lower(nombre) = lower(?) AND lower(usuario) = lower(?)"),
        {name, login});
    if (rows.size() != 1)
        return PasswordReset::UnknownUser;
    if (repeated != password)
        return PasswordReset::PasswordsDiffer;
    // The row that matched name and login: two logins that differ only in
    // letter case are told apart by the name.
    const qint64 id = rows.first().at(0).toLongLong();
    db.Exec(QStringLiteral("UPDATE usuario SET clave = ? WHERE idusuario = ?"), {passwordDigest(password), id});
    return PasswordReset::Done;
}

QStringList userLogins(Tbase& db)
{
    QStringList logins;
    for (const Row& r : db.Select(QStringLiteral("SELECT usuario FROM usuario ORDER BY rowid")))
        logins << r.at(0).toString();
    return logins;
}

std::optional<UserRecord> findUser(Tbase& db, const QString& login)
{
    const QList<Row> rows = db.Select(QStringLiteral("SELECT ") + kUserColumns
                                          + QStringLiteral(" FROM usuario WHERE usuario = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"),
                                      {login});
    // An empty login gives nothing even when a row with an empty login exists; the query runs
    // first either way.
    if (login.isEmpty() || rows.isEmpty())
        return std::nullopt;
    return userOf(rows.first());
}

bool mayAdministerUsers(Tbase& db, const QString& login, const QString& role)
{
    // The login only has to exist. Its stored role is not read, so the `role` passed by the caller
    // decides.
    return !rowOfLogin(db, login).isNull() && role == QLatin1String("Administrador");
}

UserCreation createUser(Tbase& db, const QString& name, const QString& login, const QString& password,
                        const QString& repeated, const QString& role)
{
    // Taken is checked without letter case, so "ANA" is refused when "ana" exists. This comes
    // before the password comparison, so a taken login is reported even when the passwords also
    // differ.
    if (!rowOfLogin(db, login).isNull())
        return UserCreation::LoginTaken;
    if (repeated != password)
        return UserCreation::PasswordsDiffer;
    // The insert and its audit entry share one transaction.
    Transaction t(db);
    insertUser(db, name, login, password, role);
    appendAudit(db, kAuditUserCreated, QStringLiteral("Usuario %1 (%2), rol %3").arg(login, name, role));
    t.Commit();
    return UserCreation::Created;
}

UserChange modifyUser(Tbase& db, const QString& login, const QString& name, const QString& password,
                      const QString& repeated, const QString& role)
{
    const QVariant row = rowOfLogin(db, login);
    if (row.isNull())
        return UserChange::NotFound;
    // A mismatch does not stop the change: name and role are still stored, only the password is
    // kept, and the result reports the mismatch.
    const bool differ = repeated != password;
    // The role before the change is read so the audit entry can show the old and the new role. No
    // entry is written when the role stays the same.
    const QString before = db.Scalar(QStringLiteral("SELECT categoria FROM usuario WHERE rowid = ?"), {row}).toString();
    Transaction t(db);
    if (before != role)
        appendAudit(db, kAuditUserRole, QStringLiteral("Usuario %1: rol %2 a %3").arg(login, before, role));
    // A blank password (only spaces or control characters, which trimControl removes) keeps the
    // stored digest, so a name or role can be changed without retyping the password.
    if (!differ && !trimControl(password).isEmpty())
        db.Exec(QStringLiteral("UPDATE usuario SET nombre = ?, clave = ?, categoria = ? WHERE rowid = ?"),
                {name, passwordDigest(password), role, row});
    else
        db.Exec(QStringLiteral("UPDATE usuario SET nombre = ?, categoria = ? WHERE rowid = ?"), {name, role, row});
    t.Commit();
    return differ ? UserChange::PasswordsDiffer : UserChange::Changed;
}

bool deleteUser(Tbase& db, const QString& login)
{
    const QVariant row = rowOfLogin(db, login);
    if (row.isNull())
        return false;
    // Login, name and role are read before the delete so the audit line can still name the removed
    // user.
    const QList<Row> who = db.Select(QStringLiteral("SELECT usuario, nombre, categoria FROM usuario WHERE rowid = ?"), {row});
    Transaction t(db);
    appendAudit(db, kAuditUserDeleted,
                QStringLiteral("Usuario %1 (%2), rol %3")
                    .arg(who.first().at(0).toString(), who.first().at(1).toString(), who.first().at(2).toString()));
    db.Exec(QStringLiteral("DELETE FROM usuario WHERE rowid = ?"), {row});
    t.Commit();
    return true;
}

} // namespace trv
