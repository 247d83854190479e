#pragma once
#include "shell/screens/gui.h"
#include "shell/screens/listscreen.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The categories screen: the list of categories with their icons; an
// administrator adds, modifies and deletes them and loads new icons.
class TCategorias : public TListScreen {
    Q_OBJECT
public:
    explicit TCategorias(QWidget* parent = nullptr);

    void ListAll();
    void Search();
    void SelectForModification();
    void ChooseIcon(const QString& file);
    void LoadNewIcon();
    void AddCategory();
    void ModifyCategory();
    void DeleteCurrent();
    void DeleteAll();
    void Reset();

    // The name of the category being edited.
    QString editedCategory() const { return m_edited; }

    QPushButton *B2, *B3, *B5, *B7;
    QPushButton* B10;
    QPushButton* B8;
    QPushButton* B9;
    QLabel* BGRALabel1;
    QLineEdit* E1;
    QComboBox* CB1;
    QLabel* Im1;
    QPushButton* b4;
    QPushButton* B1;
    QPushButton* BGRAButton2;

protected:
    void PrepareOpening() override;

private:
    void clearEdit(bool search);
    void setIcon(const QString& file);

    QFrame* m_editPanel;
    QString m_edited;
};
