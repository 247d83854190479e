#pragma once
#include "shell/screens/gui.h"
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace trv {
class HelpFold;
}

// The recipe-modification window: lists a product's ingredients and lets the
// user change a quantity, remove an ingredient or add more.
class TFModificarP : public QDialog {
    Q_OBJECT
public:
    explicit TFModificarP(QWidget* parent = nullptr);

    // Shows the window modally for the product and returns when it closes.
    void OpenRecipeEditor(int tag, const QString& title, qint64 productId);
    void LoadRecipeList();
    void SelectRecipeIngredient();
    void UpdateRecipeQuantity();
    void RemoveRecipeIngredient();
    void AddIngredients();
    void ToggleHelp();

    qint64 productId() const { return m_productId; }

    QLineEdit* E1;
    QListWidget* LB1;
    QLineEdit* E2;
    QPushButton* BGRAButton14;
    QPushButton* BGRAButton12;
    QPushButton* BGRAButton11;
    QPushButton* b2;
    QLabel* Label3;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Refills the list with the recipe's ingredient names.
    void fillRecipeList();
    std::optional<qint64> selectedCode() const;

    qint64 m_productId = 0;
    trv::HelpFold* m_help;
    std::optional<qint64> m_code;  // the ingredient last selected
};
