/*
 * Reads the menu from the categoria and producto tables. Lookups by name ignore letter case and
 * take the lowest rowid when several rows match. Products are paged by rowid: the caller passes
 * the last rowid it received as afterRowid to get the next page.
 */
#include "pos/menu.h"
#include "store/ubase.h"

namespace trv {

QList<CategoryPicture> categoryPictures(Tbase& db)
{
    QList<CategoryPicture> out;
    for (const Row& r : db.Select(QStringLiteral("SELECT nombre, imagen FROM categoria ORDER BY rowid")))
        out.append({r.at(0).toString(), r.at(1).toString()});
    return out;
}

// The value comes back exactly as Scalar gives it, and is meant to be passed on as the key of
// categoryProducts, so the stored form of idcategoria is what the later query compares against.
QVariant categoryKey(Tbase& db, const QString& name)
{
    return db.Scalar(QStringLiteral("SELECT idcategoria FROM categoria WHERE nombre = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"),
                     {name});
}

QList<MenuProduct> categoryProducts(Tbase& db, const QVariant& key, qint64 afterRowid, int count)
{
    QList<MenuProduct> out;
    // Paging example: afterRowid 0 with count 20 returns the first 20 rows of the category.
    // Passing the rowid of the last of those then continues with the rows after it.
    const QList<Row> rows = db.Select(
        QStringLiteral("SELECT rowid, nom, imagen FROM producto WHERE categoria_idcategoria = ? AND rowid > ? "
                       "ORDER BY rowid LIMIT ?"),
        {key, afterRowid, count});
    for (const Row& r : rows)
        out.append({r.at(0).toLongLong(), r.at(1).toString(), r.at(2).toString()});
    return out;
}

std::optional<ProductInfo> productInfo(Tbase& db, const QString& name)
{
    const QList<Row> p = db.Select(
        QStringLiteral("SELECT precio, categoria_idcategoria FROM producto WHERE nom = ? COLLATE NOCASE "
                       "ORDER BY rowid LIMIT 1"),
        {name});
    if (p.isEmpty())
        return std::nullopt;
    ProductInfo info;
    // The price stays the stored text; it is not checked to be a number.
    info.price = p.first().at(0).toString();
    // A category id that matches no categoria row leaves category unset instead of failing.
    const QVariant category =
        db.Scalar(QStringLiteral("SELECT nombre FROM categoria WHERE idcategoria = ?"), {p.first().at(1)});
    if (!category.isNull())
        info.category = category.toString();
    return info;
}

} // namespace trv
