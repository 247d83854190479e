#pragma once
#include "shell/screens/gui.h"
#include "shell/screens/listscreen.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The products screen: the list of sellable products; an administrator adds,
// modifies and deletes products, loads their pictures and goes on to their
// recipes.
class TFormSelecProductos : public TListScreen {
    Q_OBJECT
public:
    explicit TFormSelecProductos(QWidget* parent = nullptr);

    void ListAll();
    void Search();
    void SelectForModification();
    void ChooseCategory(const QString& name);
    void LoadPicture();
    void AddProduct();
    void ModifyProduct();
    void DeleteCurrent();
    void DeleteAll();
    void Reset();

    // The text that will be written to `imagen`.
    QString currentPicturePath() const { return m_picturePath; }
    // The product being edited (name as selected).
    QString editedProduct() const { return m_editedName; }

    QPushButton *B3, *B4, *B5, *B8;
    QPushButton* B10;
    QPushButton* B9;
    QPushButton* B11;
    QLabel* BGRALabel1;
    QLineEdit* E1;
    QLineEdit* E2;
    QComboBox* CB1;
    QLabel* IM1;
    QPushButton* b12;
    QCheckBox* CHB1;
    QPushButton* b2;
    QPushButton* BGRAButton2;

protected:
    void PrepareOpening() override;
    void OnWindowStateRule(Qt::WindowStates state) override;

private:
    void clearEdit();
    void fillFrom(const QString& name, const QString& price, const QString& category, const QString& picture);

    QFrame* m_editPanel;
    QString m_picturePath;
    QString m_editedName;
    std::optional<qint64> m_editedId;
};
