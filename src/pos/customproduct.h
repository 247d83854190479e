#pragma once
// A product composed at the counter: the ingredient grid gathered from the
// starting products, the rule that drops ingredients no remaining starting
// product uses, the check of the grid, and storing the product either in the
// catalogue (category "Personalizado", barcode, recipe) or as a temporary
// product (productotemp, proingtemp). No widgets: the custom-product window
// and the tests call these.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Tbase;

namespace trv {

// A row of the ingredient grid as the window shows it.
struct IngredientRow {
    QString name;
    QString quantity;   // as typed, decimal comma; a gathered row shows the recipe's quantity
    bool operator==(const IngredientRow&) const = default;
};

// Names of the catalogue products in table order; those whose name contains
// `text` (wildcards taken literally).
QStringList productNames(Tbase& db);
QStringList searchProductNames(Tbase& db, const QString& text);

// Whether the grid has a row with exactly that ingredient name.
bool hasIngredientRow(const QList<IngredientRow>& rows, const QString& name);

// Gathering: appends each ingredient of the product's recipe (table order)
// with the recipe's quantity, unless the grid already has a row of that
// ingredient, which then keeps its quantity (shared quantities are not
// added up).
void gatherRecipe(Tbase& db, QList<IngredientRow>& rows, const QString& product);

// Removal, after a starting product left the list: with no product left the
// grid is emptied; otherwise each row whose ingredient none of `remaining`
// uses is deleted, rows added by hand included. Rows whose name is no
// ingredient stay.
void dropUnusedIngredients(Tbase& db, QList<IngredientRow>& rows, const QStringList& remaining);

// A grid the product can be made of: at least one row, and every quantity a
// number 0 or more (decimal comma).
bool gridComplete(const QList<IngredientRow>& rows);

struct CustomRecipeRow {
    qint64 code = 0;
    double quantity = 0;
};

struct CustomProduct {
    QString name;
    int price = 0;
    QList<CustomRecipeRow> recipe;
};

// The grid as recipe rows: each name found among the ingredients (letter
// case ignored), each quantity converted. Error with a message when a name
// is no ingredient or a quantity no number.
QList<CustomRecipeRow> customRecipe(Tbase& db, const QList<IngredientRow>& rows);

// Keeps the product in the catalogue, all in one transaction: the
// "Personalizado" category (id 0) when missing, the product with the barcode
// made for its id, its recipe. Returns the new id; nullopt, writing nothing,
// when a product with that name exists (letter case ignored).
std::optional<qint64> keepCustomProduct(Tbase& db, const CustomProduct& p, const std::function<int()>& random = {});

// Stores the product as temporary, in one transaction: the productotemp row
// (category 0) and its proingtemp recipe under the new row's own id, also
// when an earlier temporary product has the same name. Returns the id.
qint64 storeTemporaryProduct(Tbase& db, const CustomProduct& p);

} // namespace trv
