#pragma once
#include "shell/screens/gui.h"
#include <QDialog>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

// The recipe-selection window: assigns ingredients, with their quantities,
// to one product.
class TFormseleccionaringredientes : public QDialog {
    Q_OBJECT
public:
    explicit TFormseleccionaringredientes(QWidget* parent = nullptr);

    // Shows the window modally for the product and returns when it closes.
    // The product is the one with `productId` when given, else the first
    // product named `productName` (letter case ignored).
    void OpenRecipeSelection(int tag, const QString& title, const QString& productName,
                             std::optional<qint64> productId = std::nullopt);
    void AssignIngredient();
    void SearchIngredients();
    void Reset();

    QString productName() const { return m_productName; }

    QLineEdit* E1;
    QListWidget* LB1;
    QLineEdit* E2;
    QPushButton* B3;
    QPushButton* BGRAButton10;
    QPushButton* BGRAButton11;
    QPushButton* B2;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void fillAll();

    QString m_productName;
    std::optional<qint64> m_productId;
};
