/*
 * Supports building a custom product from existing products' recipes. It lists and searches
 * product names, merges a product's recipe into an ingredient grid, prunes ingredients that no
 * remaining product uses, and validates the grid before turning it into ingredient codes and
 * quantities. keepCustomProduct stores the result permanently in category 0 with a barcode, while
 * storeTemporaryProduct writes the same data into the temporary tables. Name lookups take the
 * earliest matching row case-insensitively. Both store functions commit their transaction only
 * after every insert.
 */
#include "pos/customproduct.h"
#include "store/barcode.h"
#include "catalogue/catalogue_ops.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/ubase.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QSet>

namespace trv {

namespace {

const QString kCustomPicture = QStringLiteral("imagenes\\iconos\\personalizado.png");
const QString kCustomIcon = QStringLiteral("personalizado.jpg");

// The pictures the "Personalizado" category and its products name, drawn
// when the working folder lacks them, so that the category lists show a
// picture instead of a file error. A picture that cannot be written leaves
// the product as stored.
void ensureCustomPictures()
{
    const QString files[2] = {QStringLiteral("imagenes\\iconos\\") + kCustomIcon, kCustomPicture};
    for (const QString& stored : files) {
        // An Error from the existence check or the save skips only that file, and the loop goes on
        // to the next one.
        try {
            if (fileExists(stored))
                continue;
            QImage img(100, 100, QImage::Format_RGB32);
            img.fill(QColor(0x8a, 0x5a, 0x9c));
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 250, 240));
            p.drawEllipse(QRectF(18, 18, 64, 64));
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPixelSize(28);
            f.setBold(true);
            p.setFont(f);
            p.setPen(QColor(0x5e, 0x3a, 0x6e));
            p.drawText(QRectF(18, 18, 64, 64), Qt::AlignCenter, QStringLiteral("P+"));
            p.end();
            // The save format follows the stored name's extension: the .jpg icon is written as
            // JPEG and the other picture as PNG.
            img.save(resolvePath(stored), stored.endsWith(QLatin1String("jpg")) ? "JPG" : "PNG");
        } catch (const Error&) {
        }
    }
}

// A recipe quantity as the grid shows it: shortest form, decimal comma.
QString quantityText(double v)
{
    // For example, 1.5 becomes "1,5" and 2.0 becomes "2", the shortest text that reads back as the
    // same double.
    return QString::number(v, 'g', QLocale::FloatingPointShortest).replace(QLatin1Char('.'), QLatin1Char(','));
}

std::optional<qint64> productId(Tbase& db, const QString& name)
{
    // COLLATE NOCASE with ORDER BY rowid LIMIT 1 picks the earliest-stored product when several
    // names differ only in letter case.
    const QVariant id = db.Scalar(
        QStringLiteral("SELECT idproducto FROM producto WHERE nom = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"), {name});
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

std::optional<qint64> ingredientCode(Tbase& db, const QString& name)
{
    const QVariant v = db.Scalar(
        QStringLiteral("SELECT codingrediente FROM ingredientes WHERE nom = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"),
        {name});
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

std::optional<double> quantityOf(const QString& text)
{
    try {
        const double v = toDecimal(text);
        // A negative amount counts as invalid, just like unparsable text; zero is accepted.
        if (v >= 0)
            return v;
    } catch (const ConversionError&) {
    }
    return std::nullopt;
}

} // namespace

QStringList productNames(Tbase& db)
{
    QStringList out;
    for (const Row& r : db.Select(QStringLiteral("SELECT nom FROM producto ORDER BY rowid")))
        out << r.at(0).toString();
    return out;
}

QStringList searchProductNames(Tbase& db, const QString& text)
{
    QStringList out;
    // The pattern from containsPattern is matched with backslash declared as the LIKE escape
    // character.
    for (const Row& r : db.Select(QStringLiteral("SELECT nom FROM producto WHERE nom LIKE ? ESCAPE '\\' ORDER BY rowid"),
                                  {containsPattern(text)}))
        out << r.at(0).toString();
    return out;
}

bool hasIngredientRow(const QList<IngredientRow>& rows, const QString& name)
{
    for (const IngredientRow& r : rows) {
        // Names are compared exactly here, case included, unlike the case-insensitive lookups in
        // the database.
        if (r.name == name)
            return true;
    }
    return false;
}

void gatherRecipe(Tbase& db, QList<IngredientRow>& rows, const QString& product)
{
    const std::optional<qint64> id = productId(db, product);
    // An unknown product name adds nothing to the grid.
    if (!id)
        return;
    const QList<Row> recipe = db.Select(
        QStringLiteral("SELECT i.nom, r.cantidad FROM producto_has_ingredientes r "
                       "JOIN ingredientes i ON i.codingrediente = r.ingredientes_codingrediente "
                       "WHERE r.producto_idproducto = ? ORDER BY r.rowid"),
        {*id});
    for (const Row& r : recipe) {
        const QString name = r.at(0).toString();
        // An ingredient already in the grid keeps its row and quantity; only new ingredients are
        // appended, in recipe order.
        if (!hasIngredientRow(rows, name))
            rows.append({name, quantityText(r.at(1).toDouble())});
    }
}

void dropUnusedIngredients(Tbase& db, QList<IngredientRow>& rows, const QStringList& remaining)
{
    // When no products remain, the grid is emptied without querying the database.
    if (remaining.isEmpty()) {
        rows.clear();
        return;
    }
    QSet<qint64> used;
    for (const QString& product : remaining) {
        const std::optional<qint64> id = productId(db, product);
        if (!id)
            continue;
        for (const Row& r : db.Select(QStringLiteral("SELECT ingredientes_codingrediente FROM producto_has_ingredientes "
                                                     "WHERE producto_idproducto = ?"),
                                      {*id}))
            used.insert(r.at(0).toLongLong());
    }
    // Walking backwards keeps the indices still to be visited valid while rows are removed.
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        const std::optional<qint64> code = ingredientCode(db, rows.at(i).name);
        // A row is removed only when its name resolves to an ingredient code that no remaining
        // recipe uses. A row whose name matches no ingredient is kept.
        if (code && !used.contains(*code))
            rows.removeAt(i);
    }
}

bool gridComplete(const QList<IngredientRow>& rows)
{
    // A grid is incomplete if it is empty or if any quantity is not a non-negative number.
    if (rows.isEmpty())
        return false;
    for (const IngredientRow& r : rows) {
        if (!quantityOf(r.quantity))
            return false;
    }
    return true;
}

QList<CustomRecipeRow> customRecipe(Tbase& db, const QList<IngredientRow>& rows)
{
    QList<CustomRecipeRow> out;
    for (const IngredientRow& r : rows) {
        const std::optional<qint64> code = ingredientCode(db, r.name);
        // The first unknown ingredient or bad quantity throws, so the caller gets either the whole
        // recipe or nothing.
        if (!code)
            throw Error(QStringLiteral("El ingrediente \"%1\" no existe").arg(r.name));
        const std::optional<double> q = quantityOf(r.quantity);
        if (!q)
            throw ConversionError(QStringLiteral("La cantidad \"%1\" no es un número válido").arg(r.quantity));
        out.append({*code, *q});
    }
    return out;
}

std::optional<qint64> keepCustomProduct(Tbase& db, const CustomProduct& p, const std::function<int()>& random)
{
    Transaction t(db);
    // If the name is already taken (case-insensitively), the function returns nullopt before
    // anything is written or committed.
    if (productId(db, p.name))
        return std::nullopt;
    // Category 0 is created on first use, with the Personalizado name and its pictures.
    if (db.Scalar(QStringLiteral("SELECT 1 FROM categoria WHERE idcategoria = 0")).isNull())
        db.Exec(QStringLiteral("INSERT INTO categoria VALUES (0, ?, ?, ?)"),
                {QStringLiteral("Personalizado"), QStringLiteral("personalizado.jpg"), kCustomPicture});
    const QVariant seq = db.Scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'producto' LIMIT 1"));
    // The barcode is built from the next value of producto's autoincrement sequence; a seq of 41,
    // for example, gives makeProductBarcode(42, random). With no sequence row, no barcode is built
    // and an empty text is stored.
    const QString barcode = seq.isNull() ? QString() : makeProductBarcode(seq.toLongLong() + 1, random);
    db.Exec(QStringLiteral("INSERT INTO producto VALUES (NULL, 0, ?, ?, ?, ?)"), {p.name, p.price, kCustomPicture, barcode});
    const qint64 id = db.LastInsertId();
    // Recipe rows use the id from LastInsertId and are inserted before Commit, so the product and
    // its recipe are committed together.
    for (const CustomRecipeRow& r : p.recipe)
        db.Exec(QStringLiteral("INSERT INTO producto_has_ingredientes VALUES (?, ?, ?)"), {id, r.code, r.quantity});
    t.Commit();
    // The pictures are drawn only after the commit, so a failure there leaves the stored product
    // in place.
    ensureCustomPictures();
    return id;
}

qint64 storeTemporaryProduct(Tbase& db, const CustomProduct& p)
{
    Transaction t(db);
    // Unlike keepCustomProduct, no name check is made and no category or barcode is written; only
    // the name, price and recipe go into the temporary tables.
    db.Exec(QStringLiteral("INSERT INTO productotemp VALUES (NULL, 0, ?, ?)"), {p.name, p.price});
    const qint64 id = db.LastInsertId();
    for (const CustomRecipeRow& r : p.recipe)
        db.Exec(QStringLiteral("INSERT INTO proingtemp VALUES (?, ?, ?)"), {id, r.code, r.quantity});
    t.Commit();
    return id;
}

} // namespace trv
