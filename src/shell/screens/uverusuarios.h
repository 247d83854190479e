#pragma once
// The user list: numbered query into Q9, shown in a grid with navigation.
#include "shell/screens/querylist.h"

class QPushButton;
class QTableView;

class TFVerU : public TQueryListDialog {
    Q_OBJECT
public:
    explicit TFVerU(QWidget* parent = nullptr);

    // Loads numbered query n into Q9, binds DSQ9 and shows the list modally.
    void OpenUserList(int n, const QString& title);
    void PrepareList(int n, const QString& title);   // the same without showing

    QTableView* DBGRID;
    QPushButton* B6;   // "Cerrar"
};
