#pragma once
// The password reset: a user who knows his full name and login sets a new
// password.
#include "shell/screens/gui.h"
#include <QDialog>

class QLineEdit;
class QPushButton;

class Tfrecordar : public QDialog {
    Q_OBJECT
public:
    explicit Tfrecordar(QWidget* parent = nullptr);

    QLineEdit* E1;
    QLineEdit* E2;
    QLineEdit* E3;
    QLineEdit* E4;
    QPushButton* BGRAButton2;
    QPushButton* BGRAButton3;

public Q_SLOTS:
    void BGRAButton2Click();   // "Restablecer"
};
