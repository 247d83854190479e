#pragma once
// A window that shows one numbered query of the data module's list query Q9
// in a grid, with the four buttons that move through it: "Primero" (`B2`),
// "Anterior" (`B3`), "Siguiente" (`B4`) and "Ultimo" (`B5`). The query is let
// go when the window closes.
#include "shell/screens/gui.h"
#include <QDialog>

class QHBoxLayout;
class QPushButton;

class TQueryListDialog : public QDialog {
    Q_OBJECT
public:
    explicit TQueryListDialog(QWidget* parent = nullptr);

    QPushButton* B2 = nullptr;  // "Primero"
    QPushButton* B3 = nullptr;  // "Anterior"
    QPushButton* B4 = nullptr;  // "Siguiente"
    QPushButton* B5 = nullptr;  // "Ultimo"

public Q_SLOTS:
    void B2Click();
    void B3Click();
    void B4Click();
    void B5Click();

protected:
    // The row of the four moving buttons, then room: the window adds its own
    // buttons at the row's end.
    QHBoxLayout* addMovingButtons();
    // A button of the row, named and captioned, its hint the caption.
    QPushButton* rowButton(QHBoxLayout* row, const char* name, const QString& caption);
    // Loads numbered query n into Q9, shows it in the grid and enables the
    // four buttons.
    void loadList(int n);
    void done(int r) override;
};
