#pragma once
// User administration: create, modify or delete the users who may sign in.
#include "shell/screens/gui.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFUsuarios : public QDialog {
    Q_OBJECT
public:
    explicit TFUsuarios(QWidget* parent = nullptr);

    // mode 1 create, 2 modify, 3 delete; shows the window modally.
    void OpenUserAdministration(int mode, const QString& title);
    // The same preparation without showing (used by OpenUserAdministration).
    void PrepareMode(int mode, const QString& title);
    int mode() const;

    QLineEdit* E1;
    QLineEdit* E2;
    QLineEdit* E3;
    QLineEdit* E4;
    QComboBox* CB1;
    QComboBox* CB2;
    QLabel* L5;
    QPushButton* B1;
    QPushButton* B6;

public Q_SLOTS:
    void B1Click();
    void CB2Select();

private:
    void ApplyModeStates();
    void FillLogins();
    bool HasPermission();
    void CreateUser();
    void ModifyUser();
    void DeleteUser();
};
