#pragma once
// The custom-product window: starting products whose ingredients are
// gathered into an ingredient grid, ingredients added or removed by hand, and
// the product's name, price and quantity. Accepting hands the product to the
// window that opened this one as a custom order line (signal
// customLineChosen), before asking whether it is kept in the catalogue or as
// a temporary product; the signals after it say how the line was settled.
// Not modal.
#include "pos/customproduct.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
namespace trv {
class HelpFold;
}

class TFPersonalizar : public QWidget {
    Q_OBJECT
public:
    explicit TFPersonalizar(QWidget* parent = nullptr);

    void OpenCustomProduct(int tag, const QString& title);
    void AddStartingProduct();     // "+" under the starting products
    void RemoveStartingProduct();  // "-" under the chosen products
    void AddIngredientRow();       // "+" under the ingredients: the ingredient picker
    void RemoveIngredientRow();    // "-" under the ingredients
    void SearchStartingProducts();
    void ResetSearch();
    void AcceptCustomProduct();
    void ToggleHelp();

    // An ingredient added by hand with an empty quantity; false when the grid
    // has it already.
    bool AddHandIngredient(const QString& name);
    // An ingredient chosen in the ingredient picker: added by hand, or the
    // message that the grid has it already.
    void AddPickedIngredient(const QString& name);
    // The grid's rows as the window shows them.
    QList<trv::IngredientRow> ingredientRows() const;

    QListWidget* LB1;
    QListWidget* LB2;
    QTableWidget* SG1;
    QLineEdit* E1;
    QLineEdit* E2;
    QLineEdit* E3;
    QLineEdit* E0;
    QPushButton* BGRAButton10;
    QPushButton* BGRAButton11;
    QPushButton* BGRAButton12;
    QPushButton* BGRAButton13;
    QPushButton* BGRAButton14;
    QPushButton* BGRAButton15;
    QPushButton* b2;
    QPushButton* b3;
    QLabel* Label7;

Q_SIGNALS:
    // Accepted: the product enters the order now as a custom line (never
    // merged), before the question whether it is kept.
    void customLineChosen(const QString& name, int price, int quantity);
    // Kept as temporary product `tempId`: the line just chosen sells it.
    void temporaryProductStored(qint64 tempId);
    // Storing the product failed: the line just chosen leaves the order again.
    void customLineWithdrawn();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showRows(const QList<trv::IngredientRow>& rows);
    void listAllProducts();
    void clearAll();
    // The window's own check: texts must hold text, the chosen products'
    // list at least one item, the grid rows with a quantity that is a number.
    bool validate();
    trv::HelpFold* m_help;
};
