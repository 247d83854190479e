// The user operations without windows: signing in, the first administrator,
// the password reset and the administration of users, checked against the
// rows they store.
#include "domainkit.h"

#include "shell/signin.h"
#include "shell/users.h"

#include <QCryptographicHash>

using namespace trv;

namespace {

// Hashes the UTF-8 bytes of s with MD5 and returns the lowercase hex digest, the form these tests
// expect in the clave column.
QString md5(const QString& s)
{
    return QString::fromLatin1(QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Writes the row straight into usuario, bypassing the code under test, and stores md5 of the
// password so the row looks like one the code itself would have saved.
void addUser(tk::Folder& fx, const QString& name, const QString& login, const QString& password, const QString& role)
{
    fx.exec(QStringLiteral("INSERT INTO usuario (nombre, usuario, clave, categoria) VALUES ('%1', '%2', '%3', '%4')")
                .arg(name, login, md5(password), role));
}

// Gives every test the same two rows: "admin" with password "a1" as Administrador and "luis" with
// password "l1" as Empleado; the expected digests and counts below rely on them.
void prepare(tk::Folder& fx)
{
    addUser(fx, "Ana Admin", "admin", "a1", "Administrador");
    addUser(fx, "Luis Caja", "luis", "l1", "Empleado");
}

// Returns name, login, digest and role of the first matching row, or an empty list when none
// matches, so a missing row makes the comparison fail instead of crashing.
QStringList userRow(tk::Folder& fx, const QString& login)
{
    const auto r = fx.rows(QStringLiteral("SELECT nombre, usuario, clave, categoria FROM usuario WHERE usuario = '%1'").arg(login));
    return r.isEmpty() ? QStringList() : r.first();
}

} // namespace

class UserOpsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows show the sign-in rules: the login is matched ignoring case ("LUIS" finds "luis"),
    // spaces around the password are ignored ("  l1 " signs in), and the password itself is
    // case-sensitive ("L1" fails).
    void signIn_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("who");   // expected login, empty for none
        QTest::newRow("exact") << "luis" << "l1" << "luis";
        QTest::newRow("login in other case") << "LUIS" << "l1" << "luis";
        QTest::newRow("password with spaces around") << "luis" << "  l1 " << "luis";
        QTest::newRow("wrong password") << "luis" << "L1" << "";
        QTest::newRow("unknown login") << "pedro" << "l1" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    // On success the returned user must carry the stored name, role and idusuario of "luis", since
    // every row that signs in expects that login.
    void signIn()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, who);
        tk::Folder fx;
        prepare(fx);
        const auto user = trv::signIn(fx.db(), login, password);
        QCOMPARE(user ? user->login : QString(), who);
        if (user) {
            QCOMPARE(user->name, QStringLiteral("Luis Caja"));
            QCOMPARE(user->role, QStringLiteral("Empleado"));
            QCOMPARE(user->id, fx.value("SELECT idusuario FROM usuario WHERE usuario = 'luis'"));
        }
        // Nothing is left reading the database in any case.
        QCOMPARE(fx.db().PendingReads(), 0);
    }

    // With both "Caja" and "caja" stored, a case-insensitive lookup of "caja" matches two rows,
    // and the test expects no user even though one row matches exactly.
    void signInRefusesLoginsThatDifferOnlyInCase()
    {
        tk::Folder fx;
        addUser(fx, "Uno", "Caja", "x", "Empleado");
        addUser(fx, "Dos", "caja", "x", "Empleado");
        QVERIFY(!trv::signIn(fx.db(), "caja", "x"));
    }

    // adminMarkerSet starts false on a fresh folder and turns true only after the first
    // registration; a second registration is then refused and adds no row, so the count stays at
    // 1.
    void firstAdministratorOnlyOnce()
    {
        tk::Folder fx;
        QVERIFY(!adminMarkerSet());
        QVERIFY(registerFirstAdministrator(fx.db(), "Ana Perez", "ana", "clave1"));
        QCOMPARE(userRow(fx, "ana"), (QStringList{"Ana Perez", "ana", md5("clave1"), "Administrador"}));
        QVERIFY(adminMarkerSet());
        QVERIFY(!registerFirstAdministrator(fx.db(), "Otro", "otro", "x"));
        QCOMPARE(fx.value("SELECT count(*) FROM usuario"), QStringLiteral("1"));
    }

    // The new password is always "nueva" and only the repeated one varies; digest is the value
    // expected for luis afterwards, so md5("l1") means the old password was kept.
    void resetPassword_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("digest");
        QTest::newRow("done") << "Luis Caja" << "luis" << "nueva" << int(PasswordReset::Done) << md5("nueva");
        QTest::newRow("letter case ignored") << "LUIS caja" << "Luis" << "nueva" << int(PasswordReset::Done)
                                             << md5("nueva");
        // Name and login must belong to the same row: "Ana Admin" exists but is not the name of
        // "luis", so the result is UnknownUser.
        QTest::newRow("name of another user") << "Ana Admin" << "luis" << "nueva"
                                              << int(PasswordReset::UnknownUser) << md5("l1");
        QTest::newRow("unknown login") << "Luis Caja" << "pedro" << "nueva" << int(PasswordReset::UnknownUser)
                                       << md5("l1");
        QTest::newRow("passwords differ") << "Luis Caja" << "luis" << "nuev" << int(PasswordReset::PasswordsDiffer)
                                          << md5("l1");
    }
    // Every case uses fresh rows from prepare, so the digest checks see only the effect of this
    // one call.
    void resetPassword()
    {
        QFETCH(QString, name);
        QFETCH(QString, login);
        QFETCH(QString, repeated);
        QFETCH(int, result);
        QFETCH(QString, digest);
        tk::Folder fx;
        prepare(fx);
        QCOMPARE(int(trv::resetPassword(fx.db(), name, login, "nueva", repeated)), result);
        QCOMPARE(fx.value("SELECT clave FROM usuario WHERE usuario = 'luis'"), digest);
        // The admin digest never changes, which shows that a reset only writes the row that
        // matched.
        QCOMPARE(fx.value("SELECT clave FROM usuario WHERE usuario = 'admin'"), md5("a1"));
    }

    // userLogins must list exactly the two prepared logins in this order; findUser returns nothing
    // for an unknown login and for an empty one.
    void listsAndFindsUsers()
    {
        tk::Folder fx;
        prepare(fx);
        QCOMPARE(userLogins(fx.db()), (QStringList{"admin", "luis"}));
        const auto luis = findUser(fx.db(), "luis");
        QVERIFY(luis);
        QCOMPARE(luis->name, QStringLiteral("Luis Caja"));
        QCOMPARE(luis->role, QStringLiteral("Empleado"));
        QVERIFY(!findUser(fx.db(), "pedro"));
        QVERIFY(!findUser(fx.db(), ""));
    }

    // Permission needs both the Administrador role and a login that is still stored: "borrado"
    // claims the role but has no row, so it is refused.
    void administratorRule_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("may");
        QTest::newRow("stored administrator") << "admin" << "Administrador" << true;
        QTest::newRow("employee") << "luis" << "Empleado" << false;
        QTest::newRow("login no longer stored") << "borrado" << "Administrador" << false;
    }
    void administratorRule()
    {
        QFETCH(QString, login);
        QFETCH(QString, role);
        QFETCH(bool, may);
        tk::Folder fx;
        prepare(fx);
        QCOMPARE(mayAdministerUsers(fx.db(), login, role), may);
    }

    // A duplicate login gives LoginTaken and mismatched passwords give PasswordsDiffer, and
    // neither writes a row, so the count is the two from prepare plus "eva".
    void createUser()
    {
        tk::Folder fx;
        prepare(fx);
        QCOMPARE(trv::createUser(fx.db(), "Eva", "eva", "e1", "e1", "Empleado"), UserCreation::Created);
        QCOMPARE(userRow(fx, "eva"), (QStringList{"Eva", "eva", md5("e1"), "Empleado"}));
        QCOMPARE(trv::createUser(fx.db(), "Otra Eva", "eva", "x", "x", "Empleado"), UserCreation::LoginTaken);
        QCOMPARE(trv::createUser(fx.db(), "Mario", "mario", "m1", "m2", "Empleado"), UserCreation::PasswordsDiffer);
        QCOMPARE(fx.value("SELECT count(*) FROM usuario"), QStringLiteral("3"));
    }

    // A password made only of spaces counts as no new password: the result is still Changed and
    // the old digest md5("l1") stays.
    void modifyUser_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("digest");
        QTest::newRow("new password") << "n1" << "n1" << int(UserChange::Changed) << md5("n1");
        QTest::newRow("blank password kept") << "  " << "  " << int(UserChange::Changed) << md5("l1");
        QTest::newRow("passwords differ") << "n1" << "n2" << int(UserChange::PasswordsDiffer) << md5("l1");
    }
    void modifyUser()
    {
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        QFETCH(int, result);
        QFETCH(QString, digest);
        tk::Folder fx;
        prepare(fx);
        QCOMPARE(int(trv::modifyUser(fx.db(), "luis", "Luis Jefe", password, repeated, "Administrador")), result);
        // Name and role are stored in every case.
        QCOMPARE(userRow(fx, "luis"), (QStringList{"Luis Jefe", "luis", digest, "Administrador"}));
    }

    // An unknown login gives NotFound from modifyUser and false from deleteUser, and the count of
    // two shows that neither call inserted or removed a row.
    void modifyOrDeleteUnknownUser()
    {
        tk::Folder fx;
        prepare(fx);
        QCOMPARE(trv::modifyUser(fx.db(), "pedro", "P", "x", "x", "Empleado"), UserChange::NotFound);
        QVERIFY(!trv::deleteUser(fx.db(), "pedro"));
        QCOMPARE(fx.value("SELECT count(*) FROM usuario"), QStringLiteral("2"));
    }

    // After deleting "luis" only the "admin" row is left.
    void deletesUser()
    {
        tk::Folder fx;
        prepare(fx);
        QVERIFY(trv::deleteUser(fx.db(), "luis"));
        QCOMPARE(fx.rows("SELECT usuario FROM usuario"), (QList<QStringList>{{"admin"}}));
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(UserOpsTest)
#include "tst_user_ops.moc"
