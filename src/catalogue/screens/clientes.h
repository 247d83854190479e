#pragma once
#include "shell/screens/gui.h"
#include "shell/screens/listscreen.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class QTableView;
class QToolButton;
namespace trv {
class TDateField;
}

// The clients screen: the customer directory with birthdays; every user may
// add, modify and delete clients.
class TFormClientes : public TListScreen {
    Q_OBJECT
public:
    explicit TFormClientes(QWidget* parent = nullptr);

    void ListAll();
    void Search();
    void SearchTextChanged();
    // Runs at once the search that waits for a pause in typing, if any.
    void FlushSearch();
    void SelectForModification();
    void AddClient();
    void ModifyClient();
    void DeleteCurrent();
    void DeleteAll();
    void Reset();

    QPushButton *B2, *B4, *B5, *B7;
    QPushButton* B10;
    QPushButton* B8;
    QPushButton* B9;
    QLabel* BGRALabel1;
    QLineEdit *E1, *E2, *E3, *E4, *E5, *E6;
    trv::TDateField* DE1;
    QToolButton* BSinFecha;
    QPushButton* B1;
    QPushButton* b3;
    QScrollArea* ScrollBox1;

protected:
    void PrepareOpening() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void searchTyped();
    void clearEdit();
    void enableEdit(bool cedula);

    QTimer* m_searchPause = nullptr;
};
