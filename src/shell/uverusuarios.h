#pragma once
// The user list: numbered query into Q9, shown in a grid with navigation.
#include "shell/gui.h"
#include <QDialog>

class QPushButton;
class QTableView;

class TFVerU : public QDialog {
    Q_OBJECT
public:
    explicit TFVerU(QWidget* parent = nullptr);

    // Loads numbered query n into Q9, binds DSQ9 and shows the list modally.
    void OpenUserList(int n, const QString& title);
    void PrepareList(int n, const QString& title);   // the same without showing

    QTableView* DBGRID;
    QPushButton* B2;   // "Primero"
    QPushButton* B3;   // "Anterior"
    QPushButton* B4;   // "Siguiente"
    QPushButton* B5;   // "Ultimo"
    QPushButton* B6;   // "Cerrar"

public Q_SLOTS:
    void B2Click();
    void B3Click();
    void B4Click();
    void B5Click();

protected:
    void done(int r) override;
};
