#pragma once
// The login screen, the program's main window.
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Tpuntodeventacategoria : public QWidget {
    Q_OBJECT
public:
    explicit Tpuntodeventacategoria(QWidget* parent = nullptr);

    // After "Cerrar sesión": fields refilled from the remember file when it
    // says "SI".
    void RefillFromRememberFile();

    QLineEdit* E1;
    QLineEdit* E2;
    QLineEdit* E3;
    QCheckBox* CheckB;
    QPushButton* BGRAButton1;
    QPushButton* BGRAButton2;
    QLabel* Label5;
    QLabel* BGRALabelFX5;

protected:
    void closeEvent(QCloseEvent* e) override;
};
