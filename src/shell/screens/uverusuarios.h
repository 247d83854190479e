#pragma once
// The user list: a numbered query shown in a grid with navigation.
#include "shell/screens/querylist.h"

class QPushButton;
class QTableView;

class TFVerU : public TQueryListDialog {
    Q_OBJECT
public:
    explicit TFVerU(QWidget* parent = nullptr);

    // Loads numbered query n into the window's list and shows it modally.
    void OpenUserList(int n, const QString& title);
    void PrepareList(int n, const QString& title);   // the same without showing

    QTableView* DBGRID;
    QPushButton* B6;   // "Cerrar"
};
