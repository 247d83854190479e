// User administration: creating, modifying and deleting users in the three
// modes with their permission rule, and the user list with its navigation.
#include "testkit.h"

#include "pos/screens/pventaproductos.h"
#include "shell/screens/uusuarios.h"
#include "shell/screens/uverusuarios.h"

#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using tk::type;

namespace {

// Same digest as the one stored in the clave column: lowercase hex MD5 of the UTF-8 bytes.
QString md5(const QString& s)
{
    return QString::fromLatin1(QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Inserts rows straight into the table, outside the windows under test, with the password stored
// as its md5 digest.
void addUser(tk::Fixture& fx, const QString& name, const QString& login, const QString& password, const QString& role)
{
    fx.exec(QStringLiteral("INSERT INTO usuario (nombre, usuario, clave, categoria) VALUES ('%1', '%2', '%3', '%4')")
                .arg(name, login, md5(password), role));
}

// Two users; the signed-in one is "admin".
void prepare(tk::Fixture& fx, const QString& role = QStringLiteral("Administrador"))
{
    addUser(fx, "Ana Admin", "admin", "a1", "Administrador");
    addUser(fx, "Luis Caja", "luis", "l1", "Empleado");
    // The id comes from the stored admin row, while the role comes from the argument, so a test
    // can sign in as "admin" with a role that differs from the stored Administrador and check that
    // permission follows CurrentUser's role.
    const QString id = fx.value("SELECT idusuario FROM usuario WHERE usuario = 'admin'");
    trv::CurrentUser = {QStringLiteral("admin"), role, id};
}

// Prepares the window for the given mode with a title "Titulo <mode>" that the tests can
// recognise, and shows it so that isVisible and focus checks give real answers.
TFUsuarios* openMode(int mode)
{
    auto* w = trv::win<TFUsuarios>();
    w->PrepareMode(mode, QStringLiteral("Titulo %1").arg(mode));
    w->show();
    return w;
}

// Clears the editable combo's text and types the role key by key, so any text can be entered,
// including a role missing from the list such as "Cajero" or just spaces.
void typeRole(QComboBox* c, const QString& text)
{
    c->clearEditText();
    QTest::keyClicks(c, text);
}

// Chooses an entry of a combo box as the user does.
void choose(QComboBox* c, const QString& text)
{
    const int i = c->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    c->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt emits only for user interaction, so it is
    // emitted by hand to run the window's handler for a user's choice.
    emit c->activated(i);
}

// Collects the combo's entries in order, so that the whole list can be compared at once.
QStringList items(QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

QList<QStringList> users(tk::Fixture& fx)
{
    // Sorted by idusuario, so a newly created user is always the last row and the expected list is
    // simply the old rows plus one.
    return fx.rows("SELECT nombre, usuario, clave, categoria FROM usuario ORDER BY idusuario");
}

} // namespace

class TestUsers : public QObject {
    Q_OBJECT
private slots:
    // The enabled string lists E1, E2, E3, E4, CB1 and CB2 in that order: create leaves only CB2
    // disabled, modify disables the login field E2, and delete enables only the user chooser CB2.
    void modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("l5");
        QTest::addColumn<QString>("enabled");   // E1 E2 E3 E4 CB1 CB2 as 0/1
        QTest::newRow("create") << 1 << "Crear" << "" << "111110";
        QTest::newRow("modify") << 2 << "Modificar" << "Seleccione usuario a modificar" << "101111";
        QTest::newRow("delete") << 3 << "Eliminar" << "Seleccione usuario a eliminar" << "000001";
    }
    // Checks the state right after PrepareMode: B1's caption and its "tag" property follow the
    // mode, L5 shows the selection hint only in modify and delete, and CB2 lists the stored logins
    // there with nothing chosen.
    void modes()
    {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(QString, l5);
        QFETCH(QString, enabled);
        tk::Fixture fx;
        prepare(fx);
        auto* w = openMode(mode);
        QCOMPARE(w->metaObject()->className(), "TFUsuarios");
        QCOMPARE(w->windowTitle(), QStringLiteral("Titulo %1").arg(mode));
        QCOMPARE(w->B1->text(), caption);
        QCOMPARE(w->B1->property("tag").toInt(), mode);
        QCOMPARE(w->L5->isVisible(), mode != 1);
        if (mode != 1)
            QCOMPARE(w->L5->text(), l5);
        QString states;
        for (QWidget* c : {static_cast<QWidget*>(w->E1), static_cast<QWidget*>(w->E2), static_cast<QWidget*>(w->E3),
                           static_cast<QWidget*>(w->E4), static_cast<QWidget*>(w->CB1), static_cast<QWidget*>(w->CB2)})
            states += c->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(states, enabled);
        QCOMPARE(items(w->CB2), mode == 1 ? QStringList() : QStringList({"admin", "luis"}));
        QCOMPARE(w->CB2->currentIndex(), -1);
        // The role combo is editable, offers Empleado and Administrador, and starts with empty
        // text, so a role has to be chosen or typed.
        QCOMPARE(items(w->CB1), (QStringList{"Empleado", "Administrador"}));
        QVERIFY(w->CB1->isEditable());
        QCOMPARE(w->CB1->currentText(), QString());
        // Labels and hints
        QCOMPARE(w->E1->toolTip(), QStringLiteral("Ingrese Nombre"));
        QCOMPARE(w->E2->toolTip(), QStringLiteral("Ingrese Nombre De Usuario"));
        QCOMPARE(w->E3->toolTip(), QStringLiteral("Digite La Clave"));
        QCOMPARE(w->E4->toolTip(), QStringLiteral("Repita La Clave"));
        QCOMPARE(w->CB1->toolTip(), QStringLiteral("Seleccione categoría"));
        QCOMPARE(w->CB2->toolTip(), QStringLiteral("Seleccione usuario"));
        QCOMPARE(w->B1->toolTip(), QStringLiteral("Aceptar"));
        QCOMPARE(w->B6->text(), QStringLiteral("Cerrar"));
        QCOMPARE(w->E3->echoMode(), QLineEdit::Password);
        QCOMPARE(w->E4->echoMode(), QLineEdit::Password);
        // Searches every QLabel child for an exact match; fromUtf8 is needed because "Categoría"
        // contains a non-ASCII letter.
        for (const char* t : {"Nombre", "Usuario", "Clave", "Repita Clave", "Categoría",
                              "Crea, modifica o elimina usuarios"}) {
            bool found = false;
            for (QLabel* l : w->findChildren<QLabel*>())
                found = found || l->text() == QString::fromUtf8(t);
            QVERIFY2(found, t);
        }
    }

    // role is that of the signed-in user; stored says whether a row is added, and cleared whether
    // the form is emptied afterwards.
    void createUser_data()
    {
        QTest::addColumn<QString>("role");          // of the signed-in user
        QTest::addColumn<QStringList>("input");     // E1 E2 E3 E4 CB1
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("cleared");
        const QString admin = QStringLiteral("Administrador");
        QTest::newRow("new employee") << admin << QStringList{"Marta Ruiz", "marta", "m1", "m1", "Empleado"}
                                      << QStringList{"USUARIO GUARDADO"} << true << true;
        QTest::newRow("other role typed") << admin << QStringList{"Marta Ruiz", "marta", "m1", "m1", "Cajero"}
                                          << QStringList{"USUARIO GUARDADO"} << true << true;
        // A login differing only in case from "luis" counts as taken; the form is still cleared,
        // though nothing is stored.
        QTest::newRow("login in other case") << admin << QStringList{"Otro Luis", "LUIS", "x", "x", "Empleado"}
                                             << QStringList{"CLIENTE YA EXISTE"} << false << true;
        QTest::newRow("passwords differ") << admin << QStringList{"Marta Ruiz", "marta", "m1", "m2", "Empleado"}
                                          << QStringList{"CONTRASEÑAS NO COINCIDEN"} << false << false;
        // Each empty field is reported with that field's tool tip as the message, and the role "
        // " counts as empty.
        QTest::newRow("empty name") << admin << QStringList{"", "marta", "m1", "m1", "Empleado"}
                                    << QStringList{"Ingrese Nombre"} << false << false;
        QTest::newRow("empty repeat") << admin << QStringList{"Marta", "marta", "m1", "", "Empleado"}
                                      << QStringList{"Repita La Clave"} << false << false;
        QTest::newRow("empty role") << admin << QStringList{"Marta", "marta", "m1", "m1", "  "}
                                    << QStringList{"Seleccione categoría"} << false << false;
        QTest::newRow("employee") << "Empleado" << QStringList{"Marta Ruiz", "marta", "m1", "m1", "Empleado"}
                                  << QStringList{"NO TIENE PERMISOS PARA CREAR USUARIOS, CONSULTE CON EL ADMINISTRADOR"}
                                  << false << false;
        // "administrador" in lower case is refused, so the role must match Administrador exactly,
        // case included.
        QTest::newRow("other role") << "administrador" << QStringList{"Marta Ruiz", "marta", "m1", "m1", "Empleado"}
                                    << QStringList{"NO TIENE PERMISOS PARA CREAR USUARIOS, CONSULTE CON EL ADMINISTRADOR"}
                                    << false << false;
    }
    // Every case shows exactly one message; when stored, the new row holds the typed name, login
    // and role and the digest of E3.
    void createUser()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, input);
        QFETCH(QStringList, messages);
        QFETCH(bool, stored);
        QFETCH(bool, cleared);
        tk::Fixture fx;
        prepare(fx, role);
        const auto before = users(fx);
        auto* w = openMode(1);
        type(w->E1, input[0]);
        type(w->E2, input[1]);
        type(w->E3, input[2]);
        type(w->E4, input[3]);
        typeRole(w->CB1, input[4]);
        QTest::mouseClick(w->B1, Qt::LeftButton);
        QCOMPARE(fx.dialogs.texts(), messages);
        if (stored) {
            QCOMPARE(users(fx), before + QList<QStringList>({{input[0], input[1], md5(input[2]), input[4]}}));
        } else {
            QCOMPARE(users(fx), before);
        }
        if (cleared) {
            for (QLineEdit* e : {w->E1, w->E2, w->E3, w->E4})
                QCOMPARE(e->text(), QString());
            QCOMPARE(w->CB1->currentText(), QString());
            // After a clear, focus returns to E1 so the next user can be typed at once.
            QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->E1));
        } else if (messages.first() == QLatin1String("CONTRASEÑAS NO COINCIDEN")) {
            QCOMPARE(w->E3->text(), input[2]);
            QCOMPARE(w->E4->text(), input[3]);
        }
    }

    // Digits, underscore and hyphen are dropped while letters, commas, periods and spaces pass:
    // "Ana, B. 1_-x" becomes "Ana, B. x". Login and password are limited to 20 and 32 characters.
    void nameFilter()
    {
        tk::Fixture fx;
        prepare(fx);
        auto* w = openMode(1);
        QTest::keyClicks(w->E1, QStringLiteral("Ana, B. 1_-x"));
        QCOMPARE(w->E1->text(), QStringLiteral("Ana, B. x"));
        QCOMPARE(w->E2->maxLength(), 20);
        QCOMPARE(w->E3->maxLength(), 32);
    }

    void permissionNeedsTheLoginToExist()
    {
        tk::Fixture fx;
        prepare(fx);
        fx.exec("UPDATE usuario SET usuario = 'ADMIN' WHERE usuario = 'admin'");   // case ignored: still allowed
        auto* w = openMode(1);
        type(w->E1, "Marta");
        type(w->E2, "marta");
        type(w->E3, "m");
        type(w->E4, "m");
        typeRole(w->CB1, "Empleado");
        QTest::mouseClick(w->B1, Qt::LeftButton);
        QCOMPARE(fx.dialogs.texts(), QStringList{"USUARIO GUARDADO"});
        fx.dialogs.clear();
        // With the signed-in login's row gone, the same CurrentUser is now refused, so the login's
        // existence is checked at each click and not when the window opens.
        fx.exec("DELETE FROM usuario WHERE usuario = 'ADMIN'");
        type(w->E1, "Otra");
        type(w->E2, "otra");
        type(w->E3, "m");
        type(w->E4, "m");
        typeRole(w->CB1, "Empleado");
        QTest::mouseClick(w->B1, Qt::LeftButton);
        QCOMPARE(fx.dialogs.texts(), QStringList{"NO TIENE PERMISOS PARA CREAR USUARIOS, CONSULTE CON EL ADMINISTRADOR"});
    }

    // Empty or blank passwords keep the old digest; mismatched ones first warn and then still save
    // the name and role, keeping md5("l1").
    void modifyUser_data()
    {
        QTest::addColumn<QString>("pass1");
        QTest::addColumn<QString>("pass2");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("digest");
        QTest::newRow("passwords empty keep the digest") << "" << "" << QStringList{"DATOS DEL USUARIO MODIFICADOS"} << md5("l1");
        QTest::newRow("blank password keeps the digest") << "  " << "  " << QStringList{"DATOS DEL USUARIO MODIFICADOS"} << md5("l1");
        QTest::newRow("new password") << "nueva" << "nueva" << QStringList{"DATOS DEL USUARIO MODIFICADOS"} << md5("nueva");
        QTest::newRow("passwords differ") << "nueva" << "otra"
                                          << QStringList{"LAS CONTRASEÑAS NO COINCIDEN", "DATOS DEL USUARIO MODIFICADOS"}
                                          << md5("l1");
    }
    // Choosing "luis" fills the name, login and role and disables E2; the save then changes only
    // luis's row, leaves admin's digest alone, empties every field and reloads CB2 with nothing
    // chosen.
    void modifyUser()
    {
        QFETCH(QString, pass1);
        QFETCH(QString, pass2);
        QFETCH(QStringList, messages);
        QFETCH(QString, digest);
        tk::Fixture fx;
        prepare(fx);
        auto* w = openMode(2);
        choose(w->CB2, "luis");
        QCOMPARE(w->E1->text(), QStringLiteral("Luis Caja"));
        QCOMPARE(w->E2->text(), QStringLiteral("luis"));
        QCOMPARE(w->CB1->currentText(), QStringLiteral("Empleado"));
        // E2 is disabled so that the chosen login cannot be edited before saving.
        QVERIFY(!w->E2->isEnabled());
        type(w->E1, "Luis Cajero");
        typeRole(w->CB1, "Administrador");
        // setText is used rather than typing, so the exact strings, including ones made only of
        // spaces, reach the fields.
        w->E3->setText(pass1);
        w->E4->setText(pass2);
        QTest::mouseClick(w->B1, Qt::LeftButton);
        QCOMPARE(fx.dialogs.texts(), messages);
        QCOMPARE(fx.rows("SELECT nombre, clave, categoria FROM usuario WHERE usuario = 'luis'"),
                 (QList<QStringList>{{"Luis Cajero", digest, "Administrador"}}));
        QCOMPARE(fx.value("SELECT clave FROM usuario WHERE usuario = 'admin'"), md5("a1"));
        for (QLineEdit* e : {w->E1, w->E2, w->E3, w->E4})
            QCOMPARE(e->text(), QString());
        QCOMPARE(w->CB2->currentIndex(), -1);
        QCOMPARE(items(w->CB2), (QStringList{"admin", "luis"}));
        // Every field is enabled afterwards; a login typed there is the
        // next one looked up.
        QVERIFY(w->E2->isEnabled());
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->E1));
    }

    void modifyByTypedLoginAndUnknownLogin()
    {
        tk::Fixture fx;
        prepare(fx);
        auto* w = openMode(2);
        // Nothing chosen: the disabled login field's hint is the message.
        type(w->E1, "Alguien");
        typeRole(w->CB1, "Empleado");
        QTest::mouseClick(w->B1, Qt::LeftButton);
        QCOMPARE(fx.dialogs.texts(), QStringList{"Ingrese Nombre De Usuario"});
        // Focus does not move to E2, since E2 is disabled at this point.
        QVERIFY(w->focusWidget() != w->E2);
        fx.dialogs.clear();
        // Saving admin unchanged still reports the modification message.
        choose(w->CB2, "admin");
        QTest::mouseClick(w->B1, Qt::LeftButton);
        QCOMPARE(fx.dialogs.texts(), QStringList{"DATOS DEL USUARIO MODIFICADOS"});
        fx.dialogs.clear();
        type(w->E1, "Luis Nuevo");
        // After a save E2 is enabled again; a typed "LUIS" finds "luis" ignoring case and updates
        // that row.
        type(w->E2, "LUIS");
        typeRole(w->CB1, "Empleado");
        QTest::mouseClick(w->B1, Qt::LeftButton);
        QCOMPARE(fx.dialogs.texts(), QStringList{"DATOS DEL USUARIO MODIFICADOS"});
        QCOMPARE(fx.value("SELECT nombre FROM usuario WHERE usuario = 'luis'"), QStringLiteral("Luis Nuevo"));
        fx.dialogs.clear();
        // An unknown typed login gives "ESTE USUARIO NO EXISTE", empties the name and inserts
        // nothing, so the count stays at two.
        type(w->E1, "Nadie");
        type(w->E2, "nadie");
        typeRole(w->CB1, "Empleado");
        QTest::mouseClick(w->B1, Qt::LeftButton);
        QCOMPARE(fx.dialogs.texts(), QStringList{"ESTE USUARIO NO EXISTE"});
        QCOMPARE(w->E1->text(), QString());
        QCOMPARE(fx.value("SELECT count(*) FROM usuario"), QStringLiteral("2"));
    }

    // A signed-in Empleado is refused with the same message text that create uses, nothing is
    // written, and E2, disabled by the choice, is enabled again after the refusal.
    void modifyWithoutPermission()
    {
        tk::Fixture fx;
        prepare(fx, "Empleado");
        auto* w = openMode(2);
        choose(w->CB2, "luis");
        type(w->E1, "Cambiado");
        QTest::mouseClick(w->B1, Qt::LeftButton);
        QCOMPARE(fx.dialogs.texts(), QStringList{"NO TIENE PERMISOS PARA CREAR USUARIOS, CONSULTE CON EL ADMINISTRADOR"});
        QCOMPARE(fx.value("SELECT nombre FROM usuario WHERE usuario = 'luis'"), QStringLiteral("Luis Caja"));
        QVERIFY(w->E2->isEnabled());
    }

    // answer is the reply prepared for the confirmation question; shown records each message as
    // kind:text; left lists the logins expected afterwards.
    void deleteUser_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("login");     // chosen in CB2, "" for none
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QStringList>("shown");  // kind:text
        QTest::addColumn<QStringList>("left");   // logins left
        const QString admin = QStringLiteral("Administrador");
        QTest::newRow("yes") << admin << "luis" << QVariant(true)
                             << QStringList{"ask:Esta seguro que desea eliminar este usuario",
                                            "info:USUARIO ELIMINADO EXITOSAMENTE"}
                             << QStringList{"admin"};
        QTest::newRow("no") << admin << "luis" << QVariant(false)
                            << QStringList{"ask:Esta seguro que desea eliminar este usuario"}
                            << QStringList{"admin", "luis"};
        // Deleting the signed-in login is refused with an error before any question is asked.
        QTest::newRow("self") << admin << "admin" << QVariant(true)
                              << QStringList{"error:NO SE PUEDE ELIMINAR USTED MISMO"} << QStringList{"admin", "luis"};
        QTest::newRow("nothing chosen") << admin << "" << QVariant(true) << QStringList{"info:Ingrese Nombre De Usuario"}
                                        << QStringList{"admin", "luis"};
        // Delete has its own refusal text, different from the one used by create and modify.
        QTest::newRow("employee") << "Empleado" << "luis" << QVariant(true)
                                  << QStringList{"info:NO TIENE PERMISOS PARA ELIMINAR USUARIOS, CONSULTE CON EL ADMINISTRADOR"}
                                  << QStringList{"admin", "luis"};
    }
    void deleteUser()
    {
        QFETCH(QString, role);
        QFETCH(QString, login);
        QFETCH(QVariant, answer);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, left);
        tk::Fixture fx;
        prepare(fx, role);
        auto* w = openMode(3);
        if (!login.isEmpty())
            choose(w->CB2, login);
        // The reply is set before the click so that the confirmation question gets an answer when
        // it appears.
        fx.dialogs.answer(answer);
        QTest::mouseClick(w->B1, Qt::LeftButton);
        QStringList got;
        for (const auto& s : fx.dialogs.shown)
            got << s.kind + QLatin1Char(':') + s.text;
        QCOMPARE(got, shown);
        QStringList logins;
        for (const QStringList& r : fx.rows("SELECT usuario FROM usuario ORDER BY idusuario"))
            logins << r.first();
        QCOMPARE(logins, left);
        // CB2 must hold exactly the remaining logins, so a deletion also reloads the chooser.
        QCOMPARE(items(w->CB2), left);
        if (shown.last().startsWith(QLatin1String("info:USUARIO ELIMINADO")))
            QCOMPARE(w->E2->text(), QString());
        // Focus ends on CB2 in every case except when nothing was chosen.
        QVERIFY(w->focusWidget() == w->CB2 || shown.first().startsWith(QLatin1String("info:Ingrese")));
    }

    // The row is removed between the choice and the click; the window finds it missing at the
    // click, reports it and empties E2.
    void deleteUserThatVanished()
    {
        tk::Fixture fx;
        prepare(fx);
        auto* w = openMode(3);
        choose(w->CB2, "luis");
        fx.exec("DELETE FROM usuario WHERE usuario = 'luis'");
        QTest::mouseClick(w->B1, Qt::LeftButton);
        QCOMPARE(fx.dialogs.texts(), QStringList{"ESTE USUARIO NO EXISTE"});
        QCOMPARE(w->E2->text(), QString());
    }

    // For each menu action the callback checks the window's title, caption and mode and closes it
    // with B6; seen proves the callback ran for that action.
    void openedFromTheMenuModally()
    {
        tk::Fixture fx(true);
        prepare(fx);
        trv::wireShell();
        auto* sale = trv::win<Tpuntodeventaproductos>();
        sale->StartSaleScreen(1, "Trivanta v1.1 - Punto de venta");
        struct Item {
            const char* action;
            int mode;
            QString title;
            QString caption;
        };
        for (const Item& it : {Item{"MenuCrearUsuario", 1, "Trivanta v1.1 - Crear Usuario", "Crear"},
                               Item{"MenuModificarUsuario", 2, "Trivanta v1.1 - Modificar Usuario", "Modificar"},
                               Item{"MenuEliminarUsuario", 3, "Trivanta v1.1 - Eliminar Usuario", "Eliminar"}}) {
            bool seen = false;
            tk::whenModal([&](QWidget* m) {
                seen = true;
                auto* w = qobject_cast<TFUsuarios*>(m);
                QVERIFY(w);
                QCOMPARE(w->windowTitle(), it.title);
                QCOMPARE(w->B1->text(), it.caption);
                QCOMPARE(w->mode(), it.mode);
                QTest::mouseClick(w->B6, Qt::LeftButton);
                QVERIFY(!w->isVisible());
            });
            // trigger() is expected to return only after the callback has closed the window, so
            // seen is checked right after it.
            sale->menuAction(QString::fromLatin1(it.action))->trigger();
            QVERIFY2(seen, it.action);
        }
        // Opening and closing the three modes shows no message at all.
        QVERIFY(fx.dialogs.shown.isEmpty());
    }

    // The list window's grid shows listSource, whose data set is list; it has three rows with the
    // columns Codigo, Nombre, Usuario and Categoria, and row 2, column 2 holds the third login
    // added, "tercero".
    void userList()
    {
        tk::Fixture fx(true);
        prepare(fx);
        addUser(fx, "Tercero", "tercero", "t", "Empleado");
        trv::wireShell();
        auto* sale = trv::win<Tpuntodeventaproductos>();
        sale->StartSaleScreen(1, "Trivanta v1.1 - Punto de venta");
        bool seen = false;
        tk::whenModal([&](QWidget* m) {
            seen = true;
            auto* w = qobject_cast<TFVerU*>(m);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("Trivanta v1.1 - Lista De Usuarios"));
            auto* grid = tk::child<QTableView>(w, "DBGRID");
            QCOMPARE(grid->model(), static_cast<QAbstractItemModel*>(&w->listSource()));
            QCOMPARE(w->listSource().DataSet(), static_cast<TDataset*>(&w->list()));
            QCOMPARE(grid->toolTip(), QStringLiteral("Listado De Usuarios"));
            QCOMPARE(grid->model()->rowCount(), 3);
            QStringList heads;
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                heads << grid->model()->headerData(c, Qt::Horizontal).toString();
            QCOMPARE(heads, (QStringList{"Codigo", "Nombre", "Usuario", "Categoria"}));
            QCOMPARE(grid->model()->index(2, 2).data().toString(), QStringLiteral("tercero"));
            QVERIFY(!grid->verticalHeader()->isVisible());
            // Builds a 0/1 string for B2 to B5 (first, previous, next, last).
            auto enabled = [w] {
                QString s;
                for (QPushButton* b : {w->B2, w->B3, w->B4, w->B5})
                    s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
                return s;
            };
            QCOMPARE(enabled(), QStringLiteral("1111"));
            QCOMPARE(w->B2->text(), QStringLiteral("Primero"));
            QCOMPARE(w->B3->text(), QStringLiteral("Anterior"));
            QCOMPARE(w->B4->text(), QStringLiteral("Siguiente"));
            QCOMPARE(w->B5->text(), QStringLiteral("Ultimo"));
            // RecNo counts from 0 here: the last of three rows is 2, where next and last are
            // disabled ("1100"); at row 0 first and previous are disabled ("0011"); in the middle
            // all four are enabled.
            QTest::mouseClick(w->B5, Qt::LeftButton);
            QCOMPARE(w->list().RecNo(), 2);
            QCOMPARE(grid->currentIndex().row(), 2);
            QCOMPARE(enabled(), QStringLiteral("1100"));
            QTest::mouseClick(w->B3, Qt::LeftButton);
            QCOMPARE(w->list().RecNo(), 1);
            QCOMPARE(enabled(), QStringLiteral("1111"));
            QTest::mouseClick(w->B2, Qt::LeftButton);
            QCOMPARE(w->list().RecNo(), 0);
            QCOMPARE(grid->currentIndex().row(), 0);
            QCOMPARE(enabled(), QStringLiteral("0011"));
            QTest::mouseClick(w->B4, Qt::LeftButton);
            QCOMPARE(w->list().RecNo(), 1);
            QCOMPARE(enabled(), QStringLiteral("1111"));
            QTest::mouseClick(w->B6, Qt::LeftButton);
        });
        sale->menuAction("MenuVerUsuarios")->trigger();
        QVERIFY(seen);
        // After closing, the window is still registered, but listSource is detached from its data
        // set and list is no longer active.
        auto* list = trv::WindowRegistry::find<TFVerU>();
        QVERIFY(list);
        QCOMPARE(list->listSource().DataSet(), static_cast<TDataset*>(nullptr));
        QVERIFY(!list->list().Active());
        QVERIFY(fx.dialogs.shown.isEmpty());
    }

    // With the table dropped, SQLite's message is shown after the fixed prefix "Error de la base
    // de datos. Detalle de SQLite: ".
    void databaseWithoutUserTable()
    {
        tk::Fixture fx(true);
        prepare(fx);
        trv::wireShell();
        fx.exec("DROP TABLE usuario");
        auto* sale = trv::win<Tpuntodeventaproductos>();
        sale->StartSaleScreen(1, "Trivanta v1.1 - Punto de venta");
        // Modify fills its list first: the error ends the opening.
        sale->menuAction("MenuModificarUsuario")->trigger();
        QCOMPARE(fx.dialogs.texts("error"), QStringList{"Error de la base de datos. Detalle de SQLite: no such table: usuario"});
        // No modal window is left open, because the error ends the opening.
        QVERIFY(!QApplication::activeModalWidget());
        sale->menuAction("MenuVerUsuarios")->trigger();
        // The list window reports the same error as the second error message.
        QCOMPARE(fx.dialogs.texts("error").value(1), QStringLiteral("Error de la base de datos. Detalle de SQLite: no such table: usuario"));
        // Create opens; the operation reports the error.
        fx.dialogs.clear();
        auto* w = openMode(1);
        type(w->E1, "Marta");
        type(w->E2, "marta");
        type(w->E3, "m");
        type(w->E4, "m");
        typeRole(w->CB1, "Empleado");
        // Create mode does not read the table when it opens, so the error appears only when B1
        // saves.
        QTest::mouseClick(w->B1, Qt::LeftButton);
        QCOMPARE(fx.dialogs.texts("error"), QStringList{"Error de la base de datos. Detalle de SQLite: no such table: usuario"});
    }
};

// QTEST_MAIN supplies main() with the application object these widget tests need; the moc include
// serves the Q_OBJECT class declared in this file.
QTEST_MAIN(TestUsers)
#include "tst_users.moc"
