/*
 * Carries out the catalogue's work for the screens: it checks typed input, reads and stores
 * pictures and icons, and reads and writes the categoria, producto, ingredientes,
 * producto_has_ingredientes and cliente tables through the shared data module from base(). Add and
 * modify functions follow one order: run the check function, which throws a message for the user,
 * then look up the existing row, then write. Lookups by name ignore letter case and take the first
 * row by rowid. Multi-statement writes run in a Transaction whose Commit is reached only after
 * every statement before it has returned. Pictures are encoded to PNG in memory and written with
 * writeFileAtomically. A category icon is also appended to the icon list, and its PNG is removed
 * again if the list cannot be written.
 */
#include "catalogue/catalogue_ops.h"
#include "store/barcode.h"
#include "store/dialect.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/settings.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QBuffer>

namespace trv {

namespace {
// Only the 52 unaccented ASCII letters return true. Accented and other Unicode letters return
// false, so the name and person checks add their own extra characters on top of this.
bool isAsciiLetterChar(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}
// Empty text, never NULL, for the text columns.
QString text(const QString& s)
{
    // Only a null string is replaced. An empty or non-empty string passes through unchanged.
    return s.isNull() ? QStringLiteral("") : s;
}
} // namespace

// ================================================================ files

QString resizeMessage()
{
    return QStringLiteral("La imagen cargada debe tener dimensiones de 100 x 100 pixels o menor en esta pagina ")
        + kResizeSite + QStringLiteral(" puedes redimensionar tu imagen de forma gratuita");
}

bool exceedsIconSize(const QImage& img)
{
    // The test is strictly greater than: a 100 x 100 picture passes, and 101 x 100 does not.
    return img.width() > 100 || img.height() > 100;
}

QImage readPicture(const QString& path)
{
    // fi is built before the checks so that shown, the bare file name, can be used in every
    // message. Only the not-found message shows the full path.
    const QFileInfo fi(path);
    const QString shown = fi.fileName();
    // An empty path is refused before isFile is asked. Missing paths and directories fail isFile,
    // and both cases give the same not-found FileError.
    if (path.isEmpty() || !fi.isFile())
        throw FileError(QStringLiteral("No se encuentra el archivo de imagen \"%1\"").arg(path));
    // The byte limit is tested on the file size before any decoding. The message gives the limit
    // in whole MB, e.g. 20 * 1024 * 1024 / (1024 * 1024) = 20.
    if (fi.size() > kMaxPictureBytes)
        throw FileError(QStringLiteral("La imagen \"%1\" es demasiado grande (más de %2 MB); no se cargó.")
                            .arg(shown)
                            .arg(kMaxPictureBytes / (1024 * 1024)));
    QImageReader reader(path);
    // The content decides the format, so the file's extension plays no part in whether it can be
    // read.
    reader.setDecideFormatFromContent(true);
    const QString notPicture =
        QStringLiteral("El archivo \"%1\" no es una imagen que se pueda leer (use una imagen PNG o JPG); no se cargó.")
            .arg(shown);
    if (!reader.canRead())
        throw FileError(notPicture);
    // reader.size() comes from the header only. When the format reports no size, the size is
    // invalid and this early test is skipped, so the test after decoding still catches oversized
    // pictures.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide))
        throw FileError(QStringLiteral("La imagen \"%1\" es demasiado grande (%2 x %3 pixels); no se cargó.")
                            .arg(shown)
                            .arg(size.width())
                            .arg(size.height()));
    QImage img = reader.read();
    // The sides are tested again after decoding because the header size may have been unavailable.
    // A failed decode and an oversized result both give the not-a-picture message.
    if (img.isNull() || img.width() > kMaxPictureSide || img.height() > kMaxPictureSide)
        throw FileError(notPicture);
    return img;
}

QString savePictureAsPng(const QImage& img, const QString& folder, const QString& name)
{
    // resolvePath turns the stored folder form into a real path. mkpath also succeeds when the
    // folder already exists, so only a failure to create it throws.
    const QString dir = resolvePath(folder);
    if (!QDir().mkpath(dir))
        throw FileError(QStringLiteral("No se puede crear la carpeta %1").arg(folder));
    // firstFreeFileName picks the name. The test below still refuses a full path that lands
    // outside dir or already exists, so an existing file is not overwritten.
    const QString file = firstFreeFileName(folder, name, QStringLiteral(".png"));
    const QString full = resolvePath(folder + file);
    // The name must stay a file of this folder.
    if (QFileInfo(full).absolutePath() != QFileInfo(dir).absoluteFilePath() || QFileInfo::exists(full))
        throw FileError(QStringLiteral("No se puede guardar la imagen %1").arg(folder + file));
    // The PNG is encoded into memory first, so an encoding failure throws before any file is
    // touched. writeFileAtomically then writes the whole byte array at once.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !img.save(&buffer, "PNG"))
        throw FileError(QStringLiteral("No se puede guardar la imagen %1").arg(folder + file));
    writeFileAtomically(full, png);
    return file;
}

QString saveProductPicture(const QImage& img, const QString& productName)
{
    // The stored value is the folder text followed by the bare name that savePictureAsPng returns,
    // so it can go straight into a product's picture column.
    return kProductPictureFolder + savePictureAsPng(img, kProductPictureFolder, productName);
}

namespace {

QByteArray readIconListBytes(QString* path)
{
    // A path that is not a file and a file that cannot be opened both give the same FileError,
    // which names the stored list path.
    const QString full = resolvePath(kIconListFile);
    QFile f(full);
    if (!QFileInfo(full).isFile() || !f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("No se encuentra el archivo de la lista de iconos %1").arg(kIconListFile));
    // path is optional. readIconList passes nullptr, and saveCategoryIcon passes a pointer because
    // it needs the resolved path of the file it will rewrite.
    if (path)
        *path = full;
    return f.readAll();
}

} // namespace

QStringList readIconList()
{
    // The bytes are decoded as UTF-8 and split by textLines. Each line is trimmed and blank lines
    // are dropped, so blanks around a name are not kept.
    const QStringList lines = textLines(QString::fromUtf8(readIconListBytes(nullptr)));
    QStringList names;
    for (const QString& l : lines) {
        const QString t = l.trimmed();
        if (!t.isEmpty())
            names << t;
    }
    return names;
}

QString saveCategoryIcon(const QImage& img, const QString& categoryName)
{
    QString listPath;
    // The list is read before the PNG is saved, so a missing list throws before any picture file
    // exists.
    QByteArray list = readIconListBytes(&listPath);
    const QString file = savePictureAsPng(img, kIconFolder, categoryName);
    try {
        // The new line ending follows the file: CRLF if any CRLF is present, otherwise LF. An
        // empty list gets LF.
        const QByteArray eol = list.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
        // A last line that has no line ending gets one first, so the new name starts a line of its
        // own. For example, the bytes a.png become a.png plus eol, and then the new file name plus
        // eol is appended.
        if (!list.isEmpty() && !list.endsWith('\n') && !list.endsWith('\r'))
            list += eol;
        list += file.toUtf8() + eol;
        writeFileAtomically(listPath, list);
    } catch (...) {
        QFile::remove(resolvePath(kIconFolder + file));
        throw;
    }
    return file;
}

// ================================================================ categories

bool isNameChar(QChar c)
{
    const ushort u = c.unicode();
    // Letters and digits are ASCII only. Besides them, the blank, the period and the two code
    // points 0xD1 and 0xF1 (Ñ and ñ) are accepted.
    return isAsciiLetterChar(c) || (u >= '0' && u <= '9') || u == ' ' || u == '.' || u == 0xD1 || u == 0xF1;
}

namespace {

bool nameHasOnly(const QString& s)
{
    // An empty string passes, so callers must test for emptiness themselves.
    for (QChar c : s)
        if (!isNameChar(c))
            return false;
    return true;
}

CategoryRow categoryFrom(const Row& r)
{
    // Columns are read by position, so they must stay in the SELECT order of findCategory: id,
    // nombre, imagen, ruta.
    return CategoryRow{r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()};
}

} // namespace

std::optional<CategoryRow> findCategory(const QString& nombre)
{
    // COLLATE NOCASE lets 'pizza' find 'Pizza'. ORDER BY rowid LIMIT 1 takes the oldest row when
    // names repeat.
    const auto rows = base().Select(
        QStringLiteral("SELECT idcategoria, nombre, imagen, ruta FROM categoria WHERE nombre = ? COLLATE NOCASE "
                       "ORDER BY rowid LIMIT 1"),
        {nombre});
    if (rows.isEmpty())
        return std::nullopt;
    return categoryFrom(rows.first());
}

QStringList categoryNames()
{
    QStringList out;
    for (const Row& r : base().Select(QStringLiteral("SELECT nombre FROM categoria ORDER BY rowid")))
        out << r.value(0).toString();
    return out;
}

void checkCategoryInput(const QString& nombre, const QString& icon)
{
    // checkStoredText runs on both values first, so its refusals come before any field rule.
    checkStoredText({nombre, icon});
    if (nombre.trimmed().isEmpty())
        throw Error(QStringLiteral("Digite nombre de la categoría"));
    // The length counts QString units, including blanks around the name. A name made only of
    // blanks was already refused above, but the blanks of a valid name are kept as typed.
    if (nombre.size() > 20)
        throw Error(QStringLiteral("El nombre de la categoría puede tener como máximo 20 caracteres"));
    if (!nameHasOnly(nombre))
        throw Error(QStringLiteral("El nombre de la categoría solo puede tener letras, números, espacios y puntos"));
    if (icon.trimmed().isEmpty())
        throw Error(QStringLiteral("Escoja la imagen de la categoría"));
    // The icon must be a bare file name: no path separator, no leading period, and left unchanged
    // by safeFileName.
    if (icon.contains(QLatin1Char('/')) || icon.contains(QLatin1Char('\\')) || icon.startsWith(QLatin1Char('.'))
        || icon != safeFileName(icon))
        throw Error(QStringLiteral("Nombre de imagen no permitido: %1").arg(icon));
}

bool addCategory(const QString& nombre, const QString& icon)
{
    checkCategoryInput(nombre, icon);
    // The duplicate test goes through findCategory and so ignores letter case. Adding 'PIZZA'
    // while 'Pizza' exists returns false and writes nothing.
    if (findCategory(nombre))
        return false;
    // idcategoria is bound as NULL so the database assigns it. ruta is stored as the icon folder
    // text followed by the file name.
    base().Exec(QStringLiteral("INSERT INTO categoria (idcategoria, nombre, imagen, ruta) VALUES (NULL, ?, ?, ?)"),
                {nombre, icon, kIconFolder + icon});
    return true;
}

bool modifyCategory(const QString& edited, const QString& nombre, const QString& icon)
{
    checkCategoryInput(nombre, icon);
    // The row is found by the old name `edited` (letter case ignored) and then updated by its id,
    // so exactly that one row changes.
    const auto row = findCategory(edited);
    if (!row)
        return false;
    base().Exec(QStringLiteral("UPDATE categoria SET nombre = ?, imagen = ?, ruta = ? WHERE idcategoria = ?"),
                {nombre, icon, kIconFolder + icon, row->id});
    return true;
}

void deleteCategory(const QString& nombre, const QString& icon)
{
    // Name and icon must match exactly, with letter case counted, and a NULL imagen compares as
    // empty text. Only the first match by rowid is deleted, so each call removes one of any
    // identical list rows.
    base().Exec(QStringLiteral("DELETE FROM categoria WHERE rowid = (SELECT rowid FROM categoria WHERE nombre = ? "
                               "AND COALESCE(imagen, '') = ? ORDER BY rowid LIMIT 1)"),
                {nombre, icon});
}

void deleteAllCategories()
{
    base().Exec(QStringLiteral("DELETE FROM categoria"));
}

// ================================================================ products

qint64 parsePrice(const QString& text)
{
    const QString t = text.trimmed();
    // After trimming, the text may hold only ASCII digits. Signs, separators and inner blanks are
    // refused, and so is an empty string, because digits starts false.
    bool digits = !t.isEmpty();
    for (QChar c : t)
        digits = digits && c.unicode() >= '0' && c.unicode() <= '9';
    if (!digits)
        throw ConversionError(QStringLiteral("El precio debe ser un número entero, solo dígitos: \"%1\"").arg(text));
    // The 12-digit cap keeps the value far inside the qint64 range. Leading zeros count toward the
    // cap, e.g. ' 0005 ' trims to four digits and parses to 5.
    if (t.size() > 12)
        throw ConversionError(QStringLiteral("El precio \"%1\" es demasiado grande").arg(text));
    return toInt64(t);
}

void checkProductInput(const ProductInput& in)
{
    checkStoredText({in.name, in.category, in.picture});
    if (in.name.trimmed().isEmpty())
        throw Error(QStringLiteral("Nombre Del Producto"));
    if (in.name.size() > 50)
        throw Error(QStringLiteral("El nombre del producto puede tener como máximo 50 caracteres"));
    if (!nameHasOnly(in.name))
        throw Error(QStringLiteral("El nombre del producto solo puede tener letras, números, espacios y puntos"));
    // parsePrice is called here only for its throw. Callers parse the price again to get the
    // value.
    parsePrice(in.price);
}

std::optional<qint64> productIdByName(const QString& name)
{
    const QVariant v = base().Scalar(
        QStringLiteral("SELECT idproducto FROM producto WHERE nom = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"), {name});
    // Scalar gives a null QVariant when no row matches, and that becomes nullopt.
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

bool productNameExists(const QString& name)
{
    return productIdByName(name).has_value();
}

bool productExists(qint64 id)
{
    return !base().Scalar(QStringLiteral("SELECT 1 FROM producto WHERE idproducto = ?"), {id}).isNull();
}

QString productNameById(qint64 id)
{
    return base().Scalar(QStringLiteral("SELECT nom FROM producto WHERE idproducto = ?"), {id}).toString();
}

int productCount()
{
    return base().Scalar(QStringLiteral("SELECT COUNT(*) FROM producto")).toInt();
}

QString nextProductBarcode(const std::function<int()>& random)
{
    // sqlLastProductKey builds the query for the current database kind. A null result means there
    // is no sequence row yet, and the empty barcode is then stored as empty text.
    const QVariant seq = base().Scalar(sqlLastProductKey(base().Kind()));
    if (seq.isNull())
        return QString();
    // The next key is the last key plus one, e.g. seq 41 gives 42, and it is passed with random to
    // makeProductBarcode.
    return makeProductBarcode(seq.toLongLong() + 1, random);
}

namespace {
QVariant categoryIdOrNull(const QString& name)
{
    const auto c = findCategory(name);
    // An unknown or empty category name gives a null QVariant, so the product's
    // categoria_idcategoria is stored as NULL.
    return c ? QVariant::fromValue<qint64>(c->id) : QVariant();
}
} // namespace

std::optional<qint64> addProduct(const ProductInput& in, const std::function<int()>& random)
{
    checkProductInput(in);
    // The order is check, parse, then duplicate-name lookup. Bad input throws before the name is
    // looked up, and a duplicate returns nullopt before any transaction starts.
    const qint64 price = parsePrice(in.price);
    if (productNameExists(in.name))
        return std::nullopt;
    // The barcode is computed inside the transaction, so reading the sequence and inserting happen
    // together. LastInsertId is read before Commit, while the insert is still the latest
    // statement.
    Transaction t(base());
    const QString barcode = nextProductBarcode(random);
    base().Exec(QStringLiteral("INSERT INTO producto (idproducto, categoria_idcategoria, nom, precio, imagen, barcode) "
                               "VALUES (NULL, ?, ?, ?, ?, ?)"),
                {categoryIdOrNull(in.category), in.name, price, text(in.picture), text(barcode)});
    const qint64 id = base().LastInsertId();
    t.Commit();
    return id;
}

bool modifyProduct(qint64 id, const ProductInput& in)
{
    checkProductInput(in);
    const qint64 price = parsePrice(in.price);
    // Existence is tested after the input check, so bad input throws even for a missing id. The
    // barcode column is left unchanged by this update.
    if (!productExists(id))
        return false;
    base().Exec(QStringLiteral("UPDATE producto SET nom = ?, precio = ?, categoria_idcategoria = ?, imagen = ? "
                               "WHERE idproducto = ?"),
                {in.name, price, categoryIdOrNull(in.category), text(in.picture), id});
    return true;
}

bool deleteProduct(qint64 id)
{
    if (!productExists(id))
        return false;
    // The recipe rows are deleted first and then the product, both under one transaction. Rows in
    // producto_has_ventas are not touched.
    Transaction t(base());
    base().Exec(QStringLiteral("DELETE FROM producto_has_ingredientes WHERE producto_idproducto = ?"), {id});
    base().Exec(QStringLiteral("DELETE FROM producto WHERE idproducto = ?"), {id});
    t.Commit();
    return true;
}

void deleteAllProducts()
{
    Transaction t(base());
    base().Exec(QStringLiteral("DELETE FROM producto"));
    base().Exec(QStringLiteral("DELETE FROM producto_has_ventas"));
    t.Commit();
}

// ================================================================ recipes

QStringList ingredientNames()
{
    QStringList out;
    for (const Row& r : base().Select(QStringLiteral("SELECT nom FROM ingredientes ORDER BY rowid")))
        out << r.value(0).toString();
    return out;
}

QStringList searchIngredientNames(const QString& text)
{
    QStringList out;
    // ESCAPE '\\' makes backslash the escape character of the pattern that containsPattern builds
    // from the typed text.
    for (const Row& r : base().Select(
             QStringLiteral("SELECT nom FROM ingredientes WHERE nom LIKE ? ESCAPE '\\' ORDER BY rowid"),
             {containsPattern(text)}))
        out << r.value(0).toString();
    return out;
}

std::optional<qint64> ingredientCodeByName(const QString& name)
{
    const QVariant v = base().Scalar(
        QStringLiteral("SELECT codingrediente FROM ingredientes WHERE nom = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"),
        {name});
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

double parseQuantity(const QString& text)
{
    double v = 0;
    try {
        // toDecimal's ConversionError is replaced by one that names the quantity. Zero passes and
        // only values below zero are refused, e.g. '-1' throws.
        v = toDecimal(text);
    } catch (const ConversionError&) {
        throw ConversionError(QStringLiteral("La cantidad \"%1\" no es un número válido").arg(text));
    }
    if (v < 0)
        throw ConversionError(QStringLiteral("La cantidad no puede ser negativa: \"%1\"").arg(text));
    return v;
}

AssignResult assignIngredient(qint64 productId, qint64 code, const QString& quantityText)
{
    // A missing product or ingredient throws Error. An existing product-and-ingredient pair is not
    // an error: it returns AlreadyAssigned.
    if (!productExists(productId))
        throw Error(QStringLiteral("PRODUCTO NO ENCONTRADO"));
    if (base().Scalar(QStringLiteral("SELECT 1 FROM ingredientes WHERE codingrediente = ?"), {code}).isNull())
        throw Error(QStringLiteral("NO SE ENCONTRÓ EL INGREDIENTE"));
    if (!base()
             .Scalar(QStringLiteral("SELECT 1 FROM producto_has_ingredientes WHERE producto_idproducto = ? "
                                    "AND ingredientes_codingrediente = ?"),
                     {productId, code})
             .isNull())
        return AssignResult::AlreadyAssigned;
    // The quantity is converted when it is written: an ingredient already in
    // the recipe is reported first.
    const double q = parseQuantity(quantityText);
    base().Exec(QStringLiteral("INSERT INTO producto_has_ingredientes (producto_idproducto, "
                               "ingredientes_codingrediente, cantidad) VALUES (?, ?, ?)"),
                {productId, code, q});
    return AssignResult::Assigned;
}

QList<RecipeLine> recipeOf(qint64 productId)
{
    QList<RecipeLine> out;
    // The LEFT JOIN keeps recipe rows whose ingredient row is gone. Their null name reads as an
    // empty string.
    for (const Row& r : base().Select(
             QStringLiteral("SELECT r.ingredientes_codingrediente, i.nom, r.cantidad FROM producto_has_ingredientes r "
                            "LEFT JOIN ingredientes i ON i.codingrediente = r.ingredientes_codingrediente "
                            "WHERE r.producto_idproducto = ? ORDER BY r.rowid"),
             {productId}))
        out << RecipeLine{r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toDouble()};
    return out;
}

std::optional<double> recipeQuantity(qint64 productId, qint64 code)
{
    // When the pair repeats, only the first row by rowid is read.
    const QVariant v = base().Scalar(QStringLiteral("SELECT cantidad FROM producto_has_ingredientes WHERE "
                                                    "producto_idproducto = ? AND ingredientes_codingrediente = ? "
                                                    "ORDER BY rowid LIMIT 1"),
                                     {productId, code});
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

bool updateRecipeQuantity(qint64 productId, qint64 code, const QString& quantityText)
{
    // The quantity is parsed before the update, so bad text throws and nothing is written. The
    // affected-row count tells whether the row existed.
    const double q = parseQuantity(quantityText);
    return base().Exec(QStringLiteral("UPDATE producto_has_ingredientes SET cantidad = ? WHERE producto_idproducto = ? "
                                      "AND ingredientes_codingrediente = ?"),
                       {q, productId, code})
        > 0;
}

bool removeRecipeIngredient(qint64 productId, qint64 code)
{
    // Returns true when at least one row was deleted.
    return base().Exec(QStringLiteral("DELETE FROM producto_has_ingredientes WHERE producto_idproducto = ? AND "
                                      "ingredientes_codingrediente = ?"),
                       {productId, code})
        > 0;
}

// ================================================================ clients

namespace {
bool allDigits(const QString& s)
{
    // An empty string counts as all digits. checkClientInput refuses an empty cédula itself, while
    // an empty telephone passes.
    for (QChar c : s)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return true;
}
bool personName(const QString& s)
{
    // Besides ASCII letters and the blank, code points 192 to 252 are accepted, which covers the
    // accented Latin-1 letters. Digits and punctuation are refused.
    for (QChar c : s)
        if (!(isAsciiLetterChar(c) || c == QLatin1Char(' ') || (c.unicode() >= 192 && c.unicode() <= 252)))
            return false;
    return true;
}
} // namespace

void checkClientInput(const ClientInput& in)
{
    // Every field goes through checkStoredText before the field rules.
    checkStoredText({in.cedula, in.nom, in.ape, in.tel, in.dir, in.email, in.fechaN});
    // The cédula must be 1 to 20 digits. Nombre and apellido may be empty but may hold only
    // letters and blanks, and the teléfono may be empty or up to 10 digits.
    if (in.cedula.isEmpty() || !allDigits(in.cedula) || in.cedula.size() > 20)
        throw Error(QStringLiteral("La cédula solo puede tener dígitos (máximo 20): \"%1\"").arg(in.cedula));
    if (in.nom.size() > 30 || !personName(in.nom))
        throw Error(QStringLiteral("El nombre solo puede tener letras y espacios (máximo 30 caracteres)"));
    if (in.ape.size() > 30 || !personName(in.ape))
        throw Error(QStringLiteral("El apellido solo puede tener letras y espacios (máximo 30 caracteres)"));
    if (in.tel.size() > 10 || !allDigits(in.tel))
        throw Error(QStringLiteral("El teléfono solo puede tener dígitos (máximo 10): \"%1\"").arg(in.tel));
    if (in.dir.size() > 50)
        throw Error(QStringLiteral("La dirección puede tener como máximo 50 caracteres"));
    if (in.email.size() > 50)
        throw Error(QStringLiteral("El correo electrónico puede tener como máximo 50 caracteres"));
    // An empty date is allowed. Otherwise the text must parse as yyyy-MM-dd, so an impossible day
    // or other separators are refused.
    if (!in.fechaN.isEmpty() && !QDate::fromString(in.fechaN, QStringLiteral("yyyy-MM-dd")).isValid())
        throw Error(QStringLiteral("La fecha de cumpleaños no es válida: \"%1\"").arg(in.fechaN));
}

bool clientExists(const QString& cedula)
{
    return !base().Scalar(QStringLiteral("SELECT 1 FROM cliente WHERE cedula = ? LIMIT 1"), {cedula}).isNull();
}

bool addClient(const ClientInput& in)
{
    checkClientInput(in);
    if (clientExists(in.cedula))
        return false;
    // ultima is written as empty text on each insert. fechaN and email go through text().
    base().Exec(QStringLiteral("INSERT INTO cliente (cedula, nom, ape, tel, dir, ultima, fechaN, email) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {in.cedula, in.nom, in.ape, in.tel, in.dir, QStringLiteral(""), text(in.fechaN), text(in.email)});
    return true;
}

bool modifyClient(const ClientInput& in)
{
    checkClientInput(in);
    // The first row by rowid with this exact cédula is updated by its rowid, so only one row
    // changes even if cédulas repeat. The cédula and ultima columns are not written.
    const QVariant rowid =
        base().Scalar(QStringLiteral("SELECT rowid FROM cliente WHERE cedula = ? ORDER BY rowid LIMIT 1"), {in.cedula});
    if (rowid.isNull())
        return false;
    base().Exec(QStringLiteral("UPDATE cliente SET nom = ?, ape = ?, tel = ?, dir = ?, fechaN = ?, email = ? "
                               "WHERE rowid = ?"),
                {in.nom, in.ape, in.tel, in.dir, text(in.fechaN), text(in.email), rowid});
    return true;
}

void deleteClient(const QString& cedula)
{
    // Only the first row with this cédula is deleted. Nothing happens when none matches.
    base().Exec(QStringLiteral("DELETE FROM cliente WHERE rowid = (SELECT rowid FROM cliente WHERE cedula = ? "
                               "ORDER BY rowid LIMIT 1)"),
                {cedula});
}

void deleteAllClients()
{
    base().Exec(QStringLiteral("DELETE FROM cliente"));
}

} // namespace trv
