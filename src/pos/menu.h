#pragma once
// The menu as the sale screen and the product picker show it: the categories
// with their pictures, the products of one category a page at a time, and
// what the picker tells of one product. No widgets.
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class Tbase;

namespace trv {

struct CategoryPicture {
    QString name;     // categoria.nombre
    QString picture;  // categoria.imagen as stored (a file under "imagenes\iconos\")
};

// Every category, in table order.
QList<CategoryPicture> categoryPictures(Tbase& db);

// The idcategoria of the first category with that name (letter case
// ignored), as stored; a null value when there is none.
QVariant categoryKey(Tbase& db, const QString& name);

struct MenuProduct {
    qint64 rowid = 0;
    QString name;     // producto.nom
    QString picture;  // producto.imagen as stored (a path under the working folder)
};

// Up to `count` products of the category `key` stored after row `afterRowid`,
// in stored order.
QList<MenuProduct> categoryProducts(Tbase& db, const QVariant& key, qint64 afterRowid, int count);

struct ProductInfo {
    QString price;                   // producto.precio as stored
    std::optional<QString> category; // the name of its category, when that exists
};

// The first product with that name (letter case ignored); nullopt when none.
std::optional<ProductInfo> productInfo(Tbase& db, const QString& name);

} // namespace trv
