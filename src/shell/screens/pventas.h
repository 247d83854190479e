#pragma once
// The login screen, the program's main window: signing in, registering the
// first administrator, remembering the last sign-in and the way to the
// password reset.
#include "shell/screens/gui.h"
#include <QFrame>
#include <QWidget>

class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TLinkLabel;

// The balloon hint of the login field: an information icon, a title and a
// text on a dark ground, shown while the pointer rests on the field.
class TBalloonHint : public QFrame {
    Q_OBJECT
public:
    TBalloonHint(const QString& title, const QString& text, QWidget* parent);
    QString title() const;
    QString text() const;
    void showUnder(QWidget* w);

private:
    QLabel* m_title;
    QLabel* m_text;
};

class Tpuntodeventacategoria : public QWidget {
    Q_OBJECT
public:
    explicit Tpuntodeventacategoria(QWidget* parent = nullptr);

    // After "Cerrar sesión": fields refilled from the remember file when it
    // says "SI".
    void RefillFromRememberFile();

    // The balloon hint of E2, or null when the first administrator exists.
    TBalloonHint* balloonHint() const { return m_balloon; }

    QLineEdit* E1;
    QLineEdit* E2;
    QLineEdit* E3;
    QCheckBox* CheckB;
    QPushButton* BGRAButton1;
    QPushButton* BGRAButton2;
    TLinkLabel* Label5;
    QLabel* BGRALabelFX5;
    QLabel* Label1;   // "Nombre:"
    QLabel* Label2;   // "Usuario:"
    QLabel* Label3;   // "Contraseña:"

public Q_SLOTS:
    void BGRAButton1Click();   // sign in
    void BGRAButton2Click();   // register the first administrator
    void Label5Click();        // forgotten password

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormCreate();
    QFormLayout* m_form = nullptr;
    TBalloonHint* m_balloon = nullptr;
};
