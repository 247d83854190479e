#include "shell/users.h"
#include "shell/signin.h"
#include "store/regional.h"
#include "store/ubase.h"

namespace trv {

namespace {
// The user table is opened for one operation and closed after it.
struct OpenTable {
    TTable& t;
    explicit OpenTable(TTable& table) : t(table) { t.Open(); }
    ~OpenTable() { t.Close(); }
    OpenTable(const OpenTable&) = delete;
    OpenTable& operator=(const OpenTable&) = delete;
};

UserRecord current(const TTable& t)
{
    return {t.Text(QStringLiteral("idusuario")), t.Text(QStringLiteral("nombre")), t.Text(QStringLiteral("usuario")),
            t.Text(QStringLiteral("categoria"))};
}
} // namespace

std::optional<UserRecord> signIn(Tbase& db, const QString& login, const QString& password)
{
    TQuery& q = db.Q1;
    struct Closer {
        TQuery& q;
        ~Closer() { q.Close(); }
    } closer{q};
    q.SetSQL(QStringLiteral("SELECT idusuario, nombre, usuario, categoria FROM usuario "
                            "WHERE usuario = ? COLLATE NOCASE AND clave = ?"));
    q.Params({login, passwordDigest(password)});
    q.Open();
    if (q.RecordCount() != 1)
        return std::nullopt;
    q.First();
    return UserRecord{q.Text(QStringLiteral("idusuario")), q.Text(QStringLiteral("nombre")),
                      q.Text(QStringLiteral("usuario")), q.Text(QStringLiteral("categoria"))};
}

bool registerFirstAdministrator(Tbase& db, const QString& name, const QString& login, const QString& password)
{
    {
        OpenTable t(db.TUsuario);
        if (t.t.RecordCount() > 0)
            return false;
        t.t.InsertRecord({QVariant(), name, login, passwordDigest(password), QStringLiteral("Administrador")});
    }
    writeAdminMarker();
    return true;
}

PasswordReset resetPassword(Tbase& db, const QString& name, const QString& login, const QString& password,
                            const QString& repeated)
{
    TQuery& q = db.Q4;
    struct Closer {
        TQuery& q;
        ~Closer() { q.Close(); }
    } closer{q};
    q.SetSQL(QStringLiteral("SELECT idusuario FROM usuario WHERE lower(nombre) = lower(?) AND lower(usuario) = lower(?)"));
    q.Params({name, login});
    q.Open();
    if (q.RecordCount() != 1)
        return PasswordReset::UnknownUser;
    if (repeated != password)
        return PasswordReset::PasswordsDiffer;
    // The row that matched name and login: two logins that differ only in
    // letter case are told apart by the name.
    q.First();
    const qint64 id = q.FieldByName(QStringLiteral("idusuario")).toLongLong();
    q.Close();
    db.Exec(QStringLiteral("UPDATE usuario SET clave = ? WHERE idusuario = ?"), {passwordDigest(password), id});
    return PasswordReset::Done;
}

QStringList userLogins(Tbase& db)
{
    QStringList logins;
    OpenTable t(db.TUsuario);
    for (t.t.First(); !t.t.Eof(); t.t.Next())
        logins << t.t.Text(QStringLiteral("usuario"));
    return logins;
}

std::optional<UserRecord> findUser(Tbase& db, const QString& login)
{
    OpenTable t(db.TUsuario);
    if (login.isEmpty() || !t.t.Locate(QStringLiteral("usuario"), login))
        return std::nullopt;
    return current(t.t);
}

bool mayAdministerUsers(Tbase& db, const QString& login, const QString& role)
{
    OpenTable t(db.TUsuario);
    return t.t.Locate(QStringLiteral("usuario"), login) && role == QLatin1String("Administrador");
}

UserCreation createUser(Tbase& db, const QString& name, const QString& login, const QString& password,
                        const QString& repeated, const QString& role)
{
    OpenTable t(db.TUsuario);
    if (t.t.Locate(QStringLiteral("usuario"), login))
        return UserCreation::LoginTaken;
    if (repeated != password)
        return UserCreation::PasswordsDiffer;
    t.t.InsertRecord({QVariant(), name, login, passwordDigest(password), role});
    return UserCreation::Created;
}

UserChange modifyUser(Tbase& db, const QString& login, const QString& name, const QString& password,
                      const QString& repeated, const QString& role)
{
    OpenTable t(db.TUsuario);
    if (!t.t.Locate(QStringLiteral("usuario"), login))
        return UserChange::NotFound;
    const bool differ = repeated != password;
    t.t.Edit();
    t.t.SetField(QStringLiteral("nombre"), name);
    if (!differ && !trimControl(password).isEmpty())
        t.t.SetField(QStringLiteral("clave"), passwordDigest(password));
    t.t.SetField(QStringLiteral("categoria"), role);
    t.t.Post();
    return differ ? UserChange::PasswordsDiffer : UserChange::Changed;
}

bool deleteUser(Tbase& db, const QString& login)
{
    OpenTable t(db.TUsuario);
    if (!t.t.Locate(QStringLiteral("usuario"), login))
        return false;
    t.t.Delete();
    return true;
}

} // namespace trv
