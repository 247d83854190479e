/*
 * Builds the modal password-reset dialog, which asks for the full name, the login and the new
 * password twice. Restablecer requires all four fields and passes them to resetPassword. An
 * unknown name or login, or passwords that differ, show a message and keep the entries for
 * correction. A successful reset clears the fields and then tells the user. Close only rejects the
 * dialog.
 */
#include "shell/screens/urecordar.h"
#include "shell/screens/controls.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/guard.h"
#include "shell/screens/listkit.h"
#include "shell/users.h"
#include "store/ubase.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace trv;

Tfrecordar::Tfrecordar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrecordar"));
    setWindowTitle(QStringLiteral("Restablecer Contraseña"));
    setModal(true);
    setMinimumWidth(420);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(22, 18, 22, 16);
    v->setSpacing(12);
    auto* heading = headingLabel(this, QStringLiteral("Label1"), QStringLiteral("Restablecer contraseña"));
    heading->setAlignment(Qt::AlignCenter);
    v->addWidget(heading);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setVerticalSpacing(10);
    // Every field is made by hintedEdit from its name, hint, length limit and whether it hides its
    // text.
    auto edit = [this](const char* name, const QString& hint, int maxLength, bool password) {
        return hintedEdit(this, QString::fromLatin1(name), hint, maxLength, password);
    };
    // The same limits as the login screen, so a reset password can be typed
    // there.
    E1 = edit("E1", QStringLiteral("Nombre "), 50, false);
    E2 = edit("E2", QStringLiteral("Digite Usuario"), 20, false);
    E3 = edit("E3", QStringLiteral("Contraseña"), 32, true);
    E4 = edit("E4", QStringLiteral("Repita La Contraseña"), 32, true);
    form->addRow(QStringLiteral("Nombre completo"), E1);
    form->addRow(QStringLiteral("Usuario"), E2);
    form->addRow(QStringLiteral("Nueva contraseña"), E3);
    form->addRow(QStringLiteral("Repita contraseña"), E4);
    v->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BGRAButton2 = new QPushButton(QStringLiteral("Restablecer"), this);
    BGRAButton2->setObjectName(QStringLiteral("BGRAButton2"));
    BGRAButton2->setProperty("accent", true);
    // Neither button is auto-default, so giving a button the focus does not make it the default
    // for Return.
    BGRAButton2->setAutoDefault(false);
    setHint(BGRAButton2, QStringLiteral("Restablecer"));
    BGRAButton3 = new QPushButton(QStringLiteral("Close"), this);
    BGRAButton3->setObjectName(QStringLiteral("BGRAButton3"));
    BGRAButton3->setAutoDefault(false);
    setHint(BGRAButton3, QStringLiteral("Salir"));
    buttons->addWidget(BGRAButton2);
    buttons->addWidget(BGRAButton3);
    v->addLayout(buttons);

    on(BGRAButton2, &QPushButton::clicked, this, [this] { BGRAButton2Click(); });
    // Close rejects the dialog without clearing it; the login window's Label5Click clears the
    // fields before each showing.
    connect(BGRAButton3, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrecordar::BGRAButton2Click()
{
    if (!ValidateControls({E1, E2, E3, E4}))
        return;
    // resetPassword does the matching of the name and login and the comparison of the two
    // passwords; this window only reports the result.
    switch (resetPassword(base(), E1->text(), E2->text(), E3->text(), E4->text())) {
    case PasswordReset::UnknownUser:
        dialogs().Info(QStringLiteral("ERROR DE USUARIO O NOMBRE"));
        return;
    case PasswordReset::PasswordsDiffer:
        dialogs().Info(QStringLiteral("CONTRASEÑAS NO COINCIDEN"));
        return;
    case PasswordReset::Done:
        break;
    }
    // The fields are cleared before the success message, so the new password does not stay in them
    // while the message shows.
    ClearControls({E1, E2, E3, E4});
    dialogs().Info(QStringLiteral("CONTRASEÑA CAMBIADA EXITOSAMENTE"));
}
