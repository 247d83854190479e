/*
 * Builds the modal user administration dialog, which works in one of three modes stored as B1's
 * "tag" property: 1 creates, 2 modifies and 3 deletes. OpenUserAdministration first prepares the
 * mode and then runs the dialog. Preparing sets B1's caption, enables the controls that mode uses,
 * fills the login list for modifying and deleting, and clears the fields. Picking a login in CB2
 * loads that user into the fields. B1 dispatches to one action according to the mode, and each
 * action validates its fields and checks the signed-in user's permission before changing any user.
 */
#include "shell/screens/uusuarios.h"
#include "shell/screens/controls.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/guard.h"
#include "shell/screens/listkit.h"
#include "shell/screens/registry.h"
#include "shell/users.h"
#include "store/text.h"
#include "store/ubase.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace trv;

namespace {

// This message is shown when either creating or modifying a user is refused.
const QString kNoCreate = QStringLiteral("NO TIENE PERMISOS PARA CREAR USUARIOS, CONSULTE CON EL ADMINISTRADOR");
const QString kNoDelete = QStringLiteral("NO TIENE PERMISOS PARA ELIMINAR USUARIOS, CONSULTE CON EL ADMINISTRADOR");

} // namespace

TFUsuarios::TFUsuarios(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFUsuarios"));
    setModal(true);
    setMinimumWidth(520);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(22, 18, 22, 16);
    v->setSpacing(10);
    auto* heading = headingLabel(this, QStringLiteral("Label6"), QStringLiteral("Crea, modifica o elimina usuarios"));
    v->addWidget(heading);
    auto* intro = new QLabel(QStringLiteral("Llene los campos para crear un nuevo usuario o para modificar\nuno existente"), this);
    intro->setObjectName(QStringLiteral("Label7"));
    v->addWidget(intro);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    auto edit = [this](const char* name, const QString& hint, int maxLength, bool password) {
        return hintedEdit(this, QString::fromLatin1(name), hint, maxLength, password);
    };
    // The limits of the login screen, so every user made here can sign in.
    E1 = edit("E1", QStringLiteral("Ingrese Nombre"), 50, false);
    // The name field accepts only ASCII letters, spaces, commas and periods.
    filterChars(E1, [](QChar c) {
        return isAsciiLetter(c) || c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('.');
    }, true);
    E2 = edit("E2", QStringLiteral("Ingrese Nombre De Usuario"), 20, false);
    E3 = edit("E3", QStringLiteral("Digite La Clave"), 32, true);
    E4 = edit("E4", QStringLiteral("Repita La Clave"), 32, true);
    CB1 = new QComboBox(this);
    CB1->setObjectName(QStringLiteral("CB1"));
    // The role box is editable but does not insert: a typed role is read through currentText but
    // never added to the list. Index -1 makes it start empty.
    CB1->setEditable(true);
    CB1->setInsertPolicy(QComboBox::NoInsert);
    CB1->addItems({QStringLiteral("Empleado"), QStringLiteral("Administrador")});
    CB1->setCurrentIndex(-1);
    setHint(CB1, QStringLiteral("Seleccione categoría"));
    CB2 = new QComboBox(this);
    CB2->setObjectName(QStringLiteral("CB2"));
    setHint(CB2, QStringLiteral("Seleccione usuario"));
    L5 = new QLabel(this);
    L5->setObjectName(QStringLiteral("L5"));

    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    grid->addWidget(L5, 0, 0, 1, 2);
    grid->addWidget(CB2, 1, 0, 1, 2);
    grid->addWidget(label("L1", QStringLiteral("Nombre")), 2, 0);
    grid->addWidget(E1, 2, 1);
    grid->addWidget(label("L2", QStringLiteral("Usuario")), 3, 0);
    grid->addWidget(E2, 3, 1);
    grid->addWidget(label("L3", QStringLiteral("Clave")), 4, 0);
    grid->addWidget(E3, 4, 1);
    grid->addWidget(label("L4", QStringLiteral("Repita Clave")), 5, 0);
    grid->addWidget(E4, 5, 1);
    grid->addWidget(label("L6", QStringLiteral("Categoría")), 6, 0);
    grid->addWidget(CB1, 6, 1);
    grid->setColumnStretch(1, 1);
    v->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    B1 = new QPushButton(this);
    B1->setObjectName(QStringLiteral("B1"));
    B1->setProperty("accent", true);
    B1->setAutoDefault(false);
    setHint(B1, QStringLiteral("Aceptar"));
    B6 = new QPushButton(QStringLiteral("Cerrar"), this);
    B6->setObjectName(QStringLiteral("B6"));
    B6->setAutoDefault(false);
    setHint(B6, QStringLiteral("Cerrar"));
    buttons->addWidget(B1);
    buttons->addWidget(B6);
    v->addLayout(buttons);

    on(B1, &QPushButton::clicked, this, [this] { B1Click(); });
    // activated fires only when the user makes a choice, not when FillLogins resets the index.
    on(CB2, &QComboBox::activated, this, [this] { CB2Select(); });
    connect(B6, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog starts in create mode with no title; OpenUserAdministration sets the mode that is
    // actually used.
    PrepareMode(1, QString());
}

int TFUsuarios::mode() const
{
    // The mode is read back from B1's tag, which only PrepareMode sets.
    return B1->property("tag").toInt();
}

void TFUsuarios::PrepareMode(int mode, const QString& title)
{
    // The login list is emptied for every mode, so create mode shows no logins.
    CB2->clear();
    setWindowTitle(title);
    // The mode is stored before ApplyModeStates runs, because that method reads it back through
    // mode().
    B1->setProperty("tag", mode);
    switch (mode) {
    case 2:
        B1->setText(QStringLiteral("Modificar"));
        L5->setText(QStringLiteral("Seleccione usuario a modificar"));
        break;
    case 3:
        B1->setText(QStringLiteral("Eliminar"));
        L5->setText(QStringLiteral("Seleccione usuario a eliminar"));
        break;
    // Any mode other than 2 or 3 shows the create caption and no prompt.
    default:
        B1->setText(QStringLiteral("Crear"));
        L5->clear();
        break;
    }
    ApplyModeStates();
    if (mode == 2 || mode == 3)
        FillLogins();
    // The fields are cleared last, after the enabled states are set, so every mode opens with
    // empty fields.
    ClearControls({E1, E2, E3, E4, CB1});
}

void TFUsuarios::OpenUserAdministration(int mode, const QString& title)
{
    PrepareMode(mode, title);
    exec();
}

void TFUsuarios::ApplyModeStates()
{
    const int m = mode();
    // Create mode enables every field except the login list. Modify mode locks the login, because
    // the login identifies the user to change. Delete mode enables only the login list, and the
    // fields are filled from the pick.
    L5->setVisible(m == 2 || m == 3);
    CB2->setEnabled(m == 2 || m == 3);
    E1->setEnabled(m == 1 || m == 2);
    E2->setEnabled(m == 1);
    E3->setEnabled(m == 1 || m == 2);
    E4->setEnabled(m == 1 || m == 2);
    CB1->setEnabled(m == 1 || m == 2);
}

void TFUsuarios::FillLogins()
{
    CB2->clear();
    CB2->addItems(userLogins(base()));
    // Index -1 leaves no login chosen, so nothing is loaded until the user picks one.
    CB2->setCurrentIndex(-1);
}

bool TFUsuarios::HasPermission()
{
    return mayAdministerUsers(base(), CurrentUser.login, CurrentUser.role);
}

void TFUsuarios::CB2Select()
{
    const std::optional<UserRecord> user = findUser(base(), CB2->currentText());
    // If the picked login is no longer found, the fields are left as they were.
    if (!user)
        return;
    E1->setText(user->name);
    E2->setText(user->login);
    // setEditText shows the stored role even when it is not one of the two listed items.
    CB1->setEditText(user->role);
    // Applying the states again restores the mode's enabled controls, which ModifyUser overrides
    // after each change.
    ApplyModeStates();
}

void TFUsuarios::B1Click()
{
    // A mode outside 1 to 3 makes B1 do nothing.
    switch (mode()) {
    case 1:
        CreateUser();
        break;
    case 2:
        ModifyUser();
        break;
    case 3:
        DeleteUser();
        break;
    default:
        break;
    }
}

void TFUsuarios::CreateUser()
{
    // Creating a user requires all five controls, including both passwords.
    if (!ValidateControls({E1, E2, E3, E4, CB1}))
        return;
    checkStoredText({E1->text(), E2->text()});
    // Permission is checked after validation, so missing fields are reported before a refusal.
    if (!HasPermission()) {
        dialogs().Info(kNoCreate);
        return;
    }
    switch (createUser(base(), E1->text(), E2->text(), E3->text(), E4->text(), CB1->currentText())) {
    // A login that is already taken clears every field and starts over at the name; differing
    // passwords keep the entries.
    case UserCreation::LoginTaken:
        dialogs().Info(QStringLiteral("CLIENTE YA EXISTE"));
        ClearControls({E1, E2, E3, E4, CB1});
        E1->setFocus(Qt::OtherFocusReason);
        return;
    case UserCreation::PasswordsDiffer:
        dialogs().Info(QStringLiteral("CONTRASEÑAS NO COINCIDEN"));
        return;
    case UserCreation::Created:
        break;
    }
    dialogs().Info(QStringLiteral("USUARIO GUARDADO"));
    ClearControls({E1, E2, E3, E4, CB1});
    E1->setFocus(Qt::OtherFocusReason);
}

void TFUsuarios::ModifyUser()
{
    // Passwords are not required when modifying; only the name, login and role must be filled.
    if (!ValidateControls({E1, E2, CB1}))
        return;
    checkStoredText({E1->text(), E2->text()});
    if (!HasPermission()) {
        dialogs().Info(kNoCreate);
    } else {
        const UserChange r = modifyUser(base(), E2->text(), E1->text(), E3->text(), E4->text(), CB1->currentText());
        if (r == UserChange::NotFound) {
            dialogs().Info(QStringLiteral("ESTE USUARIO NO EXISTE"));
            ClearControls({E1, E2, E3, E4, CB1});
        } else {
            // When the passwords differ, that message shows first and then the modified message
            // follows, and the fields are cleared in either case.
            if (r == UserChange::PasswordsDiffer)
                dialogs().Info(QStringLiteral("LAS CONTRASEÑAS NO COINCIDEN"));
            dialogs().Info(QStringLiteral("DATOS DEL USUARIO MODIFICADOS"));
            ClearControls({E1, E2, E3, E4, CB1, CB2});
            // The login list is refilled so that CB2 shows the current users.
            FillLogins();
        }
    }
    // Afterwards all five controls are enabled whatever the mode, until a pick in CB2 applies the
    // mode's states again.
    for (QWidget* w : {static_cast<QWidget*>(E1), static_cast<QWidget*>(E2), static_cast<QWidget*>(E3),
                       static_cast<QWidget*>(E4), static_cast<QWidget*>(CB1)})
        w->setEnabled(true);
    E1->setFocus(Qt::OtherFocusReason);
}

void TFUsuarios::DeleteUser()
{
    // Only the login is required; in delete mode it comes from the pick in CB2.
    if (!ValidateControls({E2}))
        return;
    if (!HasPermission()) {
        dialogs().Info(kNoDelete);
    } else if (E2->text() == CurrentUser.login) {
        dialogs().Error(QStringLiteral("NO SE PUEDE ELIMINAR USTED MISMO"));
    } else if (!findUser(base(), E2->text())) {
        dialogs().Info(QStringLiteral("ESTE USUARIO NO EXISTE"));
        ClearControls({E1, E2, E3, E4, CB1});
    } else if (dialogs().Ask(QStringLiteral("Esta seguro que desea eliminar este usuario"))) {
        deleteUser(base(), E2->text());
        dialogs().Info(QStringLiteral("USUARIO ELIMINADO EXITOSAMENTE"));
        ClearControls({E1, E2, E3, E4, CB1});
        FillLogins();
    }
    // Every path that passes validation ends with the focus on the login list, ready for the next
    // pick.
    CB2->setFocus(Qt::OtherFocusReason);
}
