#pragma once
// The order in progress as a value: its lines, its client and the number it
// will receive, and the rules that change it before it is placed (finding a
// product by name or barcode, adding a line or merging it with the line of
// the same catalogue product, changing a quantity, removing a line). The
// sale screen's grid shows an Order; it holds no copy of its own.
#include <QList>
#include <QString>
#include <optional>

class Tbase;

namespace trv {

struct OrderLine {
    QString name;         // product name as shown in the order grid
    int price = 0;        // unit price when the line was made
    int quantity = 1;     // whole number, 1 or more
    bool custom = false;  // composed at the counter: never merged with another line
    qint64 tempId = 0;    // custom product kept as temporary: its productotemp id (0: none)
};

struct Order {
    QList<OrderLine> lines;
    qint64 number = 0;                            // the number the order will receive
    QString clientCedula = QStringLiteral("0");   // "0": the generic client
    bool clientChosen = false;
};

struct CatalogueProduct {
    qint64 id = 0;
    QString name;   // as stored
    int price = 0;
};

// The first product whose name matches (letter case ignored). ConversionError
// when its stored price is not a whole number.
std::optional<CatalogueProduct> productByName(Tbase& db, const QString& name);
// The name of the first product with that barcode (letter case ignored);
// nullopt for an empty code, which names no product.
std::optional<QString> productNameByBarcode(Tbase& db, const QString& code);

// The client an order is sold to, as the order summary names it.
struct OrderClient {
    QString cedula;   // as stored
    QString name;     // nom
    QString surname;  // ape
};
// The first client with that cedula (letter case ignored); nullopt when none.
std::optional<OrderClient> clientByCedula(Tbase& db, const QString& cedula);

// Adds `quantity` units of the product named `name`: to the catalogue line
// with exactly that name when there is one (its unit price stays), otherwise
// as a new line at the product's price. Returns the index of the line added
// or merged; -1 when no product has that name (the order is unchanged).
int addProductLine(Tbase& db, Order& order, const QString& name, int quantity);
// Appends a custom line without looking for another line. Returns its index.
int addCustomLine(Order& order, const QString& name, int price, int quantity);
// +1 adds a unit without limit; -1 takes one away while more than one is left.
void changeQuantity(Order& order, int index, int step);
void removeLine(Order& order, int index);

// a + b for quantities; ConversionError when the sum leaves the whole numbers.
int addQuantities(int a, int b);

} // namespace trv
