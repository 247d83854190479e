#pragma once
// A window that shows one numbered query in a grid, with the four buttons
// that move through it: "Primero" (`B2`), "Anterior" (`B3`), "Siguiente"
// (`B4`) and "Ultimo" (`B5`). The window owns its list (the query and the
// data source its grid shows); the list is let go when the window closes.
#include "shell/screens/gui.h"
#include "store/datasource.h"
#include "store/query.h"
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

    // The list (its query named "Q9" in its errors) and its data source.
    TQuery& list() { return m_list; }
    TDataSource& listSource() { return m_listSource; }
    const TQuery& list() const { return m_list; }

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
    // Loads numbered query n into the list, shows it in the grid and
    // enables the four buttons.
    void loadList(int n);
    void done(int r) override;

private:
    TQuery m_list{QStringLiteral("Q9")};
    TDataSource m_listSource;
};
