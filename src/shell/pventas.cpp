/*
 * Builds the login window: three labelled line edits (the third hides what is typed), a check box,
 * two buttons and two labels, stacked in one column of a fixed 800 by 600 window. Closing the
 * window runs trv::runCloseSteps and then asks the application to quit, so closing this window
 * ends the program.
 */
#include "shell/pventas.h"
#include "shell/registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

Tpuntodeventacategoria::Tpuntodeventacategoria(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tpuntodeventacategoria"));
    setWindowTitle(QStringLiteral("Trivanta v1.1"));
    setFixedSize(800, 600);
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    E1 = new QLineEdit(this);
    E1->setObjectName(QStringLiteral("E1"));
    E2 = new QLineEdit(this);
    E2->setObjectName(QStringLiteral("E2"));
    E3 = new QLineEdit(this);
    E3->setObjectName(QStringLiteral("E3"));
    E3->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Nombre:"), E1);
    form->addRow(QStringLiteral("Usuario:"), E2);
    form->addRow(QStringLiteral("Contraseña:"), E3);
    v->addLayout(form);
    CheckB = new QCheckBox(QStringLiteral("Recordar última sesión"), this);
    CheckB->setObjectName(QStringLiteral("CheckB"));
    v->addWidget(CheckB);
    BGRAButton1 = new QPushButton(QStringLiteral("Ingresar"), this);
    BGRAButton1->setObjectName(QStringLiteral("BGRAButton1"));
    BGRAButton2 = new QPushButton(QStringLiteral("Registrar"), this);
    BGRAButton2->setObjectName(QStringLiteral("BGRAButton2"));
    v->addWidget(BGRAButton1);
    v->addWidget(BGRAButton2);
    Label5 = new QLabel(QStringLiteral("Clic aquí si olvidaste tu contraseña"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    v->addWidget(Label5);
    BGRALabelFX5 = new QLabel(QStringLiteral("1.1"), this);
    BGRALabelFX5->setObjectName(QStringLiteral("BGRALabelFX5"));
    v->addWidget(BGRALabelFX5);
    // Centres the window on the primary screen's available area. With no primary screen, the
    // window keeps its default position.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void Tpuntodeventacategoria::RefillFromRememberFile()
{
}

void Tpuntodeventacategoria::closeEvent(QCloseEvent* e)
{
    // The close is accepted first. QCoreApplication::quit is called only after runCloseSteps has
    // returned.
    e->accept();
    trv::runCloseSteps();
    QCoreApplication::quit();
}
