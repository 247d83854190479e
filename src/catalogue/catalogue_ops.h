#pragma once
// The catalogue's rules without widgets: categories and their icons,
// products with pictures and barcodes, recipes, clients. Every function works
// on the data module `base` and on files under the working folder; refusals
// of bad input throw trv::Error with a message for the user and leave the
// data as it was.
#include "store/text.h"
#include "store/ubase.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace trv {

// ---------------------------------------------------------------- files

inline const QString kIconFolder = QStringLiteral("imagenes\\iconos\\");
inline const QString kProductPictureFolder = QStringLiteral("imagenes\\iconos\\productos\\");
inline const QString kIconListFile = QStringLiteral("imagenes\\iconos\\iconos.txt");
inline const QString kResizeSite = QStringLiteral("https://www.iloveimg.com/es/redimensionar-imagen");

// Largest picture file and side that the choosers accept at all.
constexpr qint64 kMaxPictureBytes = 20 * 1024 * 1024;
constexpr int kMaxPictureSide = 5000;

// "La imagen cargada debe tener dimensiones de 100 x 100 pixels o menor ..."
QString resizeMessage();
// Whether a picture is larger than the 100 x 100 of icons and product pictures.
bool exceedsIconSize(const QImage& img);

// Reads a picture the user chose (full path). FileError with a message for
// the user when the file is missing, is not a picture, or is huge.
QImage readPicture(const QString& path);

// Writes the picture as PNG into `folder` (stored form, trailing "\") under
// the first free name made from `name` ("Pizza.png", "Pizza1.png", ...);
// never overwrites. Returns the file name without folder.
QString savePictureAsPng(const QImage& img, const QString& folder, const QString& name);

// A product picture: saved under "imagenes\iconos\productos\"; returns the
// stored relative path, e.g. "imagenes\iconos\productos\Pizza2.png".
QString saveProductPicture(const QImage& img, const QString& productName);

// The icon list "imagenes\iconos\iconos.txt": its non-blank lines in order.
// FileError when the file is missing.
QStringList readIconList();

// A category icon: saved under "imagenes\iconos\" and appended to the icon
// list (the whole list file is rewritten). The list file is checked first,
// so a missing list stores nothing. Returns the icon's file name.
QString saveCategoryIcon(const QImage& img, const QString& categoryName);


// ---------------------------------------------------------------- categories

struct CategoryRow {
    qint64 id = 0;
    QString nombre;
    QString imagen;
    QString ruta;
};

// Letters A-Z a-z, Ñ ñ, digits, the blank and the period: what product and
// category names may hold.
bool isNameChar(QChar c);

std::optional<CategoryRow> findCategory(const QString& nombre);   // letter case ignored, first row
QStringList categoryNames();                                       // table order
// Checks a category name and icon file name; Error with a message.
void checkCategoryInput(const QString& nombre, const QString& icon);
// False when a category with that name (letter case ignored) exists.
bool addCategory(const QString& nombre, const QString& icon);
// Updates the first category named `edited`; false when there is none.
bool modifyCategory(const QString& edited, const QString& nombre, const QString& icon);
// Deletes the category a list row shows (first row with that name and icon).
void deleteCategory(const QString& nombre, const QString& icon);
void deleteAllCategories();

// ---------------------------------------------------------------- products

struct ProductInput {
    QString name;
    QString price;      // whole number as typed
    QString category;   // category name
    QString picture;    // stored relative path or empty
};

// Checks name (1..50 characters of the name set) and price (digits only);
// Error with a message.
void checkProductInput(const ProductInput& in);
qint64 parsePrice(const QString& text);

bool productNameExists(const QString& name);
std::optional<qint64> productIdByName(const QString& name);
bool productExists(qint64 id);
QString productNameById(qint64 id);
int productCount();

// The barcode of the product about to be added: made from the `seq` of the
// "producto" row of sqlite_sequence plus one; empty when there is no row.
QString nextProductBarcode(const std::function<int()>& random = {});

// Inserts the product (all six columns); nullopt when the name exists.
std::optional<qint64> addProduct(const ProductInput& in, const std::function<int()>& random = {});
// Updates name, price, category and picture; false when the id is gone.
bool modifyProduct(qint64 id, const ProductInput& in);
// Deletes the product and its recipe rows (sale lines stay); false when gone.
bool deleteProduct(qint64 id);
// Deletes every product and every sale line; recipe rows stay.
void deleteAllProducts();

// ---------------------------------------------------------------- recipes

struct RecipeLine {
    qint64 code = 0;
    QString name;       // ingredient name; empty when the ingredient is gone
    double quantity = 0;
};

QStringList ingredientNames();                          // table order
QStringList searchIngredientNames(const QString& text); // nom contains text
std::optional<qint64> ingredientCodeByName(const QString& name);

// A quantity typed with a decimal comma ("0,5"); Error with a message when
// it is not a number or is negative.
double parseQuantity(const QString& text);

enum class AssignResult { Assigned, AlreadyAssigned };
AssignResult assignIngredient(qint64 productId, qint64 code, const QString& quantityText);
QList<RecipeLine> recipeOf(qint64 productId);          // table order
std::optional<double> recipeQuantity(qint64 productId, qint64 code);
// False when the recipe has no such row.
bool updateRecipeQuantity(qint64 productId, qint64 code, const QString& quantityText);
bool removeRecipeIngredient(qint64 productId, qint64 code);

// ---------------------------------------------------------------- clients

struct ClientInput {
    QString cedula;
    QString nom;
    QString ape;
    QString tel;
    QString dir;
    QString fechaN;     // "YYYY-MM-DD" or empty
    QString email;
};

// Checks every field's characters and length; Error with a message.
void checkClientInput(const ClientInput& in);
bool clientExists(const QString& cedula);
// False when a client with that cédula exists.
bool addClient(const ClientInput& in);
// Updates everything but cédula and last purchase; false when not found.
bool modifyClient(const ClientInput& in);
void deleteClient(const QString& cedula);
void deleteAllClients();

} // namespace trv
