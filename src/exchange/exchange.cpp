/*
 * Converts database tables to and from delimited text files. A fixed list of layouts gives each
 * table its columns, its separator, one kind letter per column and its export path; only the
 * inventory layout adds a name for each piece. Export reads every row, turns each value into text
 * with exchangeText and joins the fields with exchangeLine, and exportAll prepares every file
 * before it replaces any. Import splits records with ExchangeReader and converts fields with
 * exchangeValue. An Importer for each file checks every row, refuses keys repeated within the file
 * and skips keys already stored, all inside one transaction for each call.
 */
#include "exchange/exchange.h"
#include "cash/audit.h"
#include "store/regional.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/safefile.h"
#include "store/settings.h"
#include "store/ubase.h"

#include <QByteArrayView>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QDir>
#include <QHash>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace trv {

// ---------------------------------------------------------------- tables

const QList<ExchangeLayout>& exchangeTables()
{
    // Built once on first use and shared by every export and import. Each kinds string has exactly
    // one letter per column (n number, t text, d date), because conversion, export and the insert
    // statement all index it by column position. exportAll writes the files in this order.
    static const QList<ExchangeLayout> tables = {
        {ExchangeTable::Clientes, QStringLiteral("cliente"), QLatin1Char(','),
         {QStringLiteral("cedula"), QStringLiteral("nom"), QStringLiteral("ape"), QStringLiteral("tel"),
          QStringLiteral("dir"), QStringLiteral("ultima")},
         QStringLiteral("tttttd"), {}, QStringLiteral("Exportar\\Tabla_Clientes.CSV"),
         QStringLiteral("GUARDAR TABLA CLIENTES"), QStringLiteral("Tabla Clientes"), QStringLiteral("clientes")},
        {ExchangeTable::Inventario, QStringLiteral("ingredientes"), QLatin1Char('-'),
         {QStringLiteral("codingrediente"), QStringLiteral("nom"), QStringLiteral("cantidad"),
          QStringLiteral("fechaingreso"), QStringLiteral("fechaven"), QStringLiteral("unidad")},
         QStringLiteral("ntnddt"),
         {QStringLiteral("ID"), QStringLiteral("NOM"), QStringLiteral("CANT"), QStringLiteral("FI"),
          QStringLiteral("FV"), QStringLiteral("UN")},
         QStringLiteral("Exportar\\Tabla_Inventario.CSV"), QStringLiteral("GUARDAR TABLA INVENTARIO"),
         QStringLiteral("Tabla Inventario"), QStringLiteral("inventario")},
        {ExchangeTable::Productos, QStringLiteral("producto"), QLatin1Char(','),
         {QStringLiteral("idproducto"), QStringLiteral("categoria_idcategoria"), QStringLiteral("nom"),
          QStringLiteral("precio"), QStringLiteral("imagen"), QStringLiteral("barcode")},
         QStringLiteral("nntntt"), {}, QStringLiteral("Exportar\\Tabla_Producto.CSV"),
         QStringLiteral("GUARDAR TABLA PRODUCTOS"), QStringLiteral("Tabla Productos"), QStringLiteral("productos")},
        {ExchangeTable::ProductosIngredientes, QStringLiteral("producto_has_ingredientes"), QLatin1Char('-'),
         {QStringLiteral("producto_idproducto"), QStringLiteral("ingredientes_codingrediente"),
          QStringLiteral("cantidad")},
         QStringLiteral("nnn"), {}, QStringLiteral("Exportar\\Tabla_Producto_Has_Ingredientes.CSV"),
         QStringLiteral("GUARDAR TABLA INGREDIENTES DEL PRODUCTO"), QStringLiteral("Tabla Productos Ingredientes"),
         QStringLiteral("ingredientes de los productos")},
        {ExchangeTable::Categorias, QStringLiteral("categoria"), QLatin1Char(','),
         {QStringLiteral("idcategoria"), QStringLiteral("nombre"), QStringLiteral("imagen"), QStringLiteral("ruta")},
         QStringLiteral("nttt"), {}, QStringLiteral("Exportar\\Tabla_Categoria.CSV"),
         QStringLiteral("GUARDAR TABLA CATEGORÍAS"), QStringLiteral("Tabla Categorias"), QStringLiteral("categorías")},
        {ExchangeTable::Usuarios, QStringLiteral("usuario"), QLatin1Char(','),
         {QStringLiteral("idusuario"), QStringLiteral("nombre"), QStringLiteral("usuario"), QStringLiteral("clave"),
          QStringLiteral("categoria")},
         QStringLiteral("ntttt"), {}, QStringLiteral("Exportar\\Tabla_Usuario.CSV"),
         QStringLiteral("GUARDAR TABLA USUARIOS"), QStringLiteral("Tabla Usuarios"), QStringLiteral("usuarios")},
        {ExchangeTable::Ventas, QStringLiteral("ventas"), QLatin1Char(';'),
         {QStringLiteral("cod"), QStringLiteral("usuario_idusuario"), QStringLiteral("cliente_cedula"),
          QStringLiteral("fecha"), QStringLiteral("hora"), QStringLiteral("descuento"), QStringLiteral("total"),
          QStringLiteral("sub"), QStringLiteral("IVA"), QStringLiteral("pago"), QStringLiteral("pagado"),
          QStringLiteral("cambio")},
         QStringLiteral("nntdtnnnntnn"), {}, QStringLiteral("Exportar\\Tabla_Ventas.CSV"),
         QStringLiteral("GUARDAR TABLA VENTAS"), QStringLiteral("Tabla Ventas"), QStringLiteral("ventas")},
        {ExchangeTable::ProductosVentas, QStringLiteral("producto_has_ventas"), QLatin1Char('-'),
         {QStringLiteral("producto_idproducto"), QStringLiteral("ventas_cod"), QStringLiteral("cantidad")},
         QStringLiteral("tnn"), {}, QStringLiteral("Exportar\\Tabla_Producto_Ventas.CSV"),
         QStringLiteral("GUARDAR TABLA PRODUCTOS VENDIDOS"), QStringLiteral("Tabla Productos Ventas"),
         QStringLiteral("productos vendidos")},
        {ExchangeTable::Gastos, QStringLiteral("gastos"), QLatin1Char(';'),
         {QStringLiteral("id"), QStringLiteral("ingredientes_nom"), QStringLiteral("ingredientes_codingrediente"),
          QStringLiteral("fecha"), QStringLiteral("cantini"), QStringLiteral("cantfin"), QStringLiteral("gastado")},
         QStringLiteral("ntndnnn"), {}, QStringLiteral("Exportar\\Tabla_Gastos.CSV"),
         QStringLiteral("GUARDAR TABLA REPORTE DE INVENTARIO"), QStringLiteral("Tabla Gastos"),
         QStringLiteral("gastos")},
        {ExchangeTable::Bajas, QStringLiteral("debajas"), QLatin1Char(';'),
         {QStringLiteral("iddebajas"), QStringLiteral("ingredientes_nom"), QStringLiteral("ingredientes_codingrediente"),
          QStringLiteral("fecha"), QStringLiteral("numero"), QStringLiteral("razon")},
         QStringLiteral("ntndnt"), {}, QStringLiteral("Exportar\\Tabla_Bajas.CSV"),
         QStringLiteral("GUARDAR TABLA REPORTE DE BAJAS"), QStringLiteral("Tabla Bajas"), QStringLiteral("bajas")},
    };
    return tables;
}

// Linear search of the layouts; an id that is not in the list throws Error instead of returning a
// default.
const ExchangeLayout& exchangeLayout(ExchangeTable t)
{
    for (const ExchangeLayout& s : exchangeTables()) {
        if (s.id == t)
            return s;
    }
    throw Error(QStringLiteral("Tabla de intercambio desconocida"));
}

// ---------------------------------------------------------------- line format

QString exchangeField(const QString& value, QChar separator)
{
    // A null value stays empty and unquoted, so a missing value is nothing between two separators,
    // while an empty but non-null text is written as two quotes; the reader turns these back into
    // null and empty.
    if (value.isNull())
        return QString();
    // Quotes are added for empty text and for text holding the separator, a quote or a line break:
    // with a comma separator, a,b is written as "a,b", and any quote inside is doubled.
    const bool quote = value.isEmpty() || value.contains(separator) || value.contains(QLatin1Char('"'))
                       || value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'));
    if (!quote)
        return value;
    QString inner = value;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Fields keep their order, with the separator only between them, so three values give two
// separators and no trailing one; the caller adds the line end.
QString exchangeLine(const QStringList& values, QChar separator)
{
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += separator;
        line += exchangeField(values.at(i), separator);
    }
    return line;
}

// The separator is stored as one byte, so only a Latin-1 character works; a leading UTF-8 byte
// order mark is stepped over before the first record.
ExchangeReader::ExchangeReader(const QByteArray& bytes, QChar separator)
    : m_bytes(bytes), m_sep(char(separator.toLatin1()))
{
    if (m_bytes.startsWith("\xEF\xBB\xBF"))
        m_pos = 3;
}

// Counts line feeds plus one for a last line without one: "a\nb" gives 2, and "a\nb\n" also gives
// 2. Blank lines and breaks inside quoted fields are counted too, so the result is an upper bound
// used only for progress, capped at INT_MAX.
int ExchangeReader::estimatedRecords() const
{
    const qsizetype n = m_bytes.count('\n');
    const bool openLast = !m_bytes.isEmpty() && !m_bytes.endsWith('\n');
    return int(std::min<qsizetype>(n + (openLast ? 1 : 0), INT_MAX));
}

// Fills fields with one record and returns true, or returns false once only line breaks remain.
// m_line becomes the line where the record starts, while m_nextLine moves past every line the
// record spans, so messages name the starting line even when quoted fields hold line breaks.
bool ExchangeReader::next(QList<ExchangeField>& fields)
{
    const char* d = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    // Line breaks between records (empty lines) are skipped.
    while (m_pos < size && (d[m_pos] == '\r' || d[m_pos] == '\n')) {
        // A CRLF counts as one line; a lone CR or LF also counts as one.
        if (d[m_pos] == '\r' && m_pos + 1 < size && d[m_pos + 1] == '\n')
            ++m_pos;
        ++m_pos;
        ++m_nextLine;
    }
    // Cleared before the end check, so a false return leaves fields empty.
    fields.clear();
    if (m_pos >= size)
        return false;
    m_line = m_nextLine;
    const qsizetype start = m_pos;
    // Measured from the record's first byte, so kMaxRecordBytes limits the whole record and not
    // one field.
    auto tooLong = [&] {
        if (m_pos - start > kMaxRecordBytes)
            throw Error(QStringLiteral("es demasiado larga (más de %1 bytes)").arg(kMaxRecordBytes));
    };
    auto field = [&](const QByteArray& bytes, bool quoted) {
        // A NUL byte or invalid UTF-8 anywhere in the field rejects the record.
        if (std::memchr(bytes.constData(), '\0', size_t(bytes.size())) || !QByteArrayView(bytes).isValidUtf8())
            throw Error(QStringLiteral("tiene bytes que no son texto UTF-8"));
        ExchangeField f;
        // An empty unquoted field becomes a null string (a missing value) and an empty quoted
        // field becomes an empty non-null string; exchangeValue and namedPieces rely on this
        // difference.
        f.text = bytes.isEmpty() ? (quoted ? QStringLiteral("") : QString()) : QString::fromUtf8(bytes);
        f.quoted = quoted;
        fields.append(std::move(f));
    };
    for (;;) {
        QByteArray cur;
        bool quoted = false;
        // Inside quotes, a doubled quote is one literal quote, the first lone quote closes the
        // field, and separators and line breaks are kept as text; reaching the end of the data
        // before the closing quote throws.
        if (m_pos < size && d[m_pos] == '"') {
            quoted = true;
            ++m_pos;
            for (;;) {
                if (m_pos >= size)
                    throw Error(QStringLiteral("comillas sin cerrar"));
                const char c = d[m_pos];
                if (c == '"') {
                    if (m_pos + 1 < size && d[m_pos + 1] == '"') {
                        cur += '"';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                // Only an LF, or a CR not followed by an LF, advances the line count, so a CRLF
                // inside quotes counts once.
                if (c == '\n' || (c == '\r' && !(m_pos + 1 < size && d[m_pos + 1] == '\n')))
                    ++m_nextLine;
                cur += c;
                ++m_pos;
                // Checked on every byte inside quotes, since an unclosed quote could otherwise
                // swallow the rest of the data.
                tooLong();
            }
        }
        // Plain text, or what follows a closing quote, up to the separator or
        // the line end.
        const qsizetype from = m_pos;
        // Text after a closing quote, up to the separator, joins the same field: "ab"cd reads as
        // abcd with quoted still true.
        while (m_pos < size && d[m_pos] != m_sep && d[m_pos] != '\r' && d[m_pos] != '\n') {
            ++m_pos;
            // Here the length is checked only once every 4096 bytes to keep the scan cheap; the
            // check after the loop covers the rest.
            if (((m_pos - from) & 0xFFF) == 0)
                tooLong();
        }
        tooLong();
        cur.append(d + from, m_pos - from);
        field(cur, quoted);
        // A separator always starts another field, so a trailing separator gives a final null
        // field: a,b, reads as three fields.
        if (m_pos < size && d[m_pos] == m_sep) {
            ++m_pos;
            continue;
        }
        break;
    }
    // Consumes the record's line ending, taking a CRLF as one; at the end of the data there is
    // none.
    if (m_pos < size) {
        if (d[m_pos] == '\r' && m_pos + 1 < size && d[m_pos + 1] == '\n')
            ++m_pos;
        ++m_pos;
    }
    // Counts the line on which the record ended.
    ++m_nextLine;
    ++m_records;
    return true;
}

// ---------------------------------------------------------------- values

namespace {

// The date text stored in the database; dates in files are converted to and from it.
const QString kStoredDate = QStringLiteral("yyyy-MM-dd");

// The shortest decimal text that reads back as the same number, with the
// regional decimal comma and never an exponent.
QString numberText(double v)
{
    // 'f' with FloatingPointShortest gives the fewest digits that read back exactly and never an
    // exponent: 0.1 gives 0,1 and 1e20 gives a 1 followed by twenty zeros.
    QString s = QString::number(v, 'f', QLocale::FloatingPointShortest);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// The pattern requires four, two and two digits, and the QDate check then refuses impossible
// values such as month 13.
bool isStoredDate(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return re.match(s).hasMatch() && QDate::fromString(s, kStoredDate).isValid();
}

} // namespace

// Null or invalid values give a null string, so the field is written bare. Integers come out as
// plain digits, doubles through numberText, and byte arrays as UTF-8 text.
QString exchangeText(const QVariant& stored, QChar kind)
{
    if (!stored.isValid() || stored.isNull())
        return QString();
    switch (stored.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(stored.toLongLong());
    case QMetaType::Double:
        return numberText(stored.toDouble());
    case QMetaType::QByteArray:
        return QString::fromUtf8(stored.toByteArray());
    default:
        break;
    }
    QString s = stored.toString();
    // A non-null value whose text is null becomes an empty string, so it is written as a quoted
    // empty field, which differs from a missing one.
    if (s.isNull())
        return QStringLiteral("");
    // In date columns a stored yyyy-MM-dd date is written through shortDate; any other text is
    // written unchanged.
    if (kind == QLatin1Char('d') && isStoredDate(s))
        return shortDate(QDate::fromString(s, kStoredDate));
    return s;
}

// Reverse of exchangeText for one field. Number columns accept a whole number, then whatever
// toDecimal reads, and refuse the rest with ConversionError naming the column. Date columns accept
// the regional form or the stored form, and text columns keep the text exactly, blanks included.
QVariant exchangeValue(const ExchangeField& field, QChar kind, const QString& column)
{
    const QString& t = field.text;
    // An empty field is a missing value; quoted, an empty text, except in a
    // number column (a spreadsheet quotes every field, empty numbers too).
    if (t.isEmpty())
        return field.quoted && kind != QLatin1Char('n') ? QVariant(QStringLiteral("")) : QVariant();
    if (kind == QLatin1Char('n')) {
        bool ok = false;
        // Surrounding blanks are ignored: " 42 " gives the integer 42, while 3,5 fails here and is
        // left to toDecimal.
        const qint64 i = t.trimmed().toLongLong(&ok, 10);
        if (ok)
            return QVariant::fromValue<qint64>(i);
        try {
            const double v = toDecimal(t);
            // An infinite or NaN result is refused in the same way as unreadable text.
            if (std::isfinite(v))
                return QVariant(v);
        } catch (const ConversionError&) {
        }
        throw ConversionError(QStringLiteral("\"%1\" no es un número válido para %2").arg(t, column));
    }
    if (kind == QLatin1Char('d')) {
        // dd/mm/yyyy, and dd/mm/yy as a spreadsheet rewrites it (20yy).
        static const QRegularExpression regional(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4}|\\d{2})\\s*$"));
        const QRegularExpressionMatch m = regional.match(t);
        if (m.hasMatch()) {
            // A two-digit year means 2000 plus that year, so 1/2/24 is day 1 of month 2 of 2024,
            // and it is stored as yyyy-MM-dd.
            const int year = m.captured(3).size() == 2 ? 2000 + m.captured(3).toInt() : m.captured(3).toInt();
            const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
            // An impossible day such as 31/02 fails this check and falls through to the error.
            if (d.isValid())
                return QVariant(d.toString(kStoredDate));
        } else if (isStoredDate(t)) {
            // Already in the stored form, so it is kept as text.
            return QVariant(t);
        }
        throw ConversionError(QStringLiteral("\"%1\" no es una fecha válida para %2").arg(t, column));
    }
    return QVariant(t);
}

// ---------------------------------------------------------------- export

namespace {

// A table or column name quoted, in small letters: the tables were made
// with unquoted names, which PostgreSQL keeps in small letters (SQLite
// ignores letter case in names either way).
QString quotedName(const QString& ident)
{
    // Example: IVA becomes "iva"; any quote inside the name is doubled.
    QString q = ident.toLower();
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Columns in layout order, which is also the order of the kinds, the piece names and the insert
// placeholders.
QString columnList(const ExchangeLayout& s)
{
    QStringList cols;
    for (const QString& c : s.columns)
        cols << quotedName(c);
    return cols.join(QStringLiteral(", "));
}

} // namespace

// Writes one table as UTF-8 lines, each ended by CRLF, with no header and no byte order mark. The
// count query serves only as the progress total, and rows come in whatever order the database
// returns them.
QByteArray exportTable(Tbase& db, ExchangeTable t, const ExchangeProgress& progress)
{
    const ExchangeLayout& s = exchangeLayout(t);
    const int total = int(db.Scalar(QStringLiteral("SELECT count(*) FROM %1").arg(quotedName(s.table))).toLongLong());
    if (progress)
        progress(0, total);
    QByteArray out;
    const int n = int(s.columns.size());
    {
        // Scoped so that the cursor is released before the bytes are returned.
        const std::unique_ptr<Cursor> st = db.Read(QStringLiteral("SELECT %1 FROM %2").arg(columnList(s), quotedName(s.table)));
        QStringList values;
        int row = 0;
        while (st->next()) {
            values.clear();
            for (int i = 0; i < n; ++i) {
                // Each value becomes text according to its column's kind letter.
                QString v = exchangeText(st->value(i), s.kinds.at(i));
                if (!s.pieceNames.isEmpty()) {
                    // Inventory pieces: a missing value is a bare "FV=", an
                    // empty text a quoted "FV=".
                    const QString piece = s.pieceNames.at(i) + QLatin1Char('=') + v;
                    // Example: a value of 3,5 in the third inventory column becomes CANT=3,5. The
                    // piece is quoted only when it holds a hyphen, a quote or a line break.
                    if (v.isNull())
                        v = piece;
                    else if (v.isEmpty())
                        v = QLatin1Char('"') + piece + QLatin1Char('"');
                    else
                        v = exchangeField(piece, s.separator);
                }
                values << v;
            }
            // The inventory's pieces carry their own quotes.
            out += (s.pieceNames.isEmpty() ? exchangeLine(values, s.separator) : values.join(s.separator)).toUtf8();
            // Every line ends with CRLF, including the last one.
            out += "\r\n";
            ++row;
            // Reports progress every 1000 rows and at the counted last row; min keeps the report
            // within the total if rows were added after the count.
            if (progress && (row % 1000 == 0 || row == total))
                progress(std::min(row, total), total);
        }
    }
    return out;
}

void writeExchangeFile(const QString& path, const QByteArray& bytes)
{
    writeFileAtomically(path, bytes);
}

void exportAll(Tbase& db, const ExchangeProgress& progress)
{
    // Every layout's fixed path lies under this folder, which must already exist; it is not
    // created here.
    const QString folder = resolvePath(QStringLiteral("Exportar"));
    if (!QFileInfo(folder).isDir())
        throw FileError(QStringLiteral("No existe la carpeta \"%1\"").arg(folder));
    // Every file is written and on disk before the first one replaces its
    // old copy: a failure (a full disk) leaves all ten as they were.
    std::vector<std::unique_ptr<PendingFile>> files;
    for (const ExchangeLayout& s : exchangeTables()) {
        // Each table's bytes are built and handed to its own pending file in turn; progress starts
        // again from zero for each table, because exportTable reports per table.
        auto f = std::make_unique<PendingFile>(resolvePath(s.fixedFile));
        f->write(exportTable(db, s.id, progress));
        f->prepare();
        files.push_back(std::move(f));
    }
    for (const auto& f : files)
        f->commit();
}

// ---------------------------------------------------------------- import

namespace {

// The key of a stored or converted value compared as text, exactly: numbers
// by their value, texts by their characters.
QString keyText(const QVariant& v)
{
    // Null and invalid values share one fixed key. Every other key starts with a type letter, so
    // the text 5 never matches the number 5.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("\x01");
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QLatin1Char('i') + QString::number(v.toLongLong());
    case QMetaType::Double: {
        const double d = v.toDouble();
        // A whole double below 9e15 in size gets the integer key, so 5.0 from a file matches a
        // stored 5; other doubles use 17 significant digits so that distinct values stay distinct.
        if (std::trunc(d) == d && std::fabs(d) < 9e15)
            return QLatin1Char('i') + QString::number(qint64(d));
        return QLatin1Char('r') + QString::number(d, 'g', 17);
    }
    case QMetaType::QByteArray:
        return QLatin1Char('b') + QString::fromLatin1(v.toByteArray().toHex());
    default:
        return QLatin1Char('t') + v.toString();
    }
}

QString pairKey(const QVariant& a, const QVariant& b)
{
    // The two column keys are joined by a control character, so (1, 23) and (12, 3) give different
    // keys.
    return keyText(a) + QChar(0x1F) + keyText(b);
}

// The inventory line's named pieces as the six values in column order. A
// piece that names none of them continues the one before it (a hyphen inside
// a value of a file written without quotes); names compare ignoring case.
QList<ExchangeField> namedPieces(const QList<ExchangeField>& pieces, const QStringList& names)
{
    struct Piece {
        int name;
        ExchangeField value;
    };
    // Example: the pieces ID=1, NOM=pan, dulce, CANT=2 give NOM the value pan-dulce. An unnamed
    // piece that comes before any named one, or an unnamed quoted piece, is dropped.
    QList<Piece> found;
    for (const ExchangeField& p : pieces) {
        const qsizetype eq = p.text.indexOf(QLatin1Char('='));
        int name = -1;
        // A piece that starts with = names nothing; the name is trimmed before it is compared.
        if (eq > 0) {
            const QString n = p.text.left(eq).trimmed();
            for (int i = 0; i < names.size(); ++i) {
                if (n.compare(names.at(i), Qt::CaseInsensitive) == 0) {
                    name = i;
                    break;
                }
            }
        }
        if (name >= 0) {
            ExchangeField v;
            v.text = p.text.mid(eq + 1);
            v.quoted = p.quoted;
            // An empty value after = is missing when the piece is unquoted and empty text when it
            // is quoted, matching how the reader treats whole fields.
            if (v.text.isEmpty())
                v.text = p.quoted ? QStringLiteral("") : QString();
            found.append({name, v});
        } else if (!found.isEmpty() && !p.quoted) {
            ExchangeField& prev = found.last().value;
            prev.text = prev.text + QLatin1Char('-') + p.text;
        }
    }
    // The result always has one entry per name: a piece absent from the line stays a default
    // field, later read as a missing value, and a repeated name keeps its first value.
    QList<ExchangeField> out(names.size());
    QList<bool> set(names.size(), false);
    for (const Piece& p : found) {
        if (!set.at(p.name)) {
            out[p.name] = p.value;
            set[p.name] = true;
        }
    }
    return out;
}

// When the insert adds no row because one already exists, the update sets idconsecutivo on every
// row of consecutivo.
void setCounter(Tbase& db, qint64 value)
{
    // The counter's one row, made here when no till made it yet.
    if (db.Exec(QStringLiteral("INSERT INTO consecutivo (idconsecutivo) VALUES (?) ON CONFLICT DO NOTHING"), {value}) == 0)
        db.Exec(QStringLiteral("UPDATE consecutivo SET idconsecutivo = ?"), {value});
}

// After sales were imported: the next order number must be past every stored
// order. A complete file sets the counter to its line count, or higher when a
// stored order number is higher.
void settleOrderCounter(Tbase& db, qint64 atLeast)
{
    // max is null when there are no sales, and toLongLong reads that as 0. Example: a file of 120
    // records with stored orders up to 150 sets 150; with stored orders up to 90 it sets 120.
    const qint64 highest = db.Scalar(QStringLiteral("SELECT max(cod) FROM ventas")).toLongLong();
    setCounter(db, std::max(atLeast, highest));
}

// Amounts beyond this are refused as absurd (a price of 1e23).
constexpr double kMaxAmount = 1e12;

// Accepts integer values and whole doubles below 9e15 in size: 4.0 gives 4, while 4.5 or any text
// gives false and leaves out untouched.
bool wholeValue(const QVariant& v, qint64* out)
{
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        *out = v.toLongLong();
        return true;
    }
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (std::trunc(d) == d && std::fabs(d) < 9e15) {
            *out = qint64(d);
            return true;
        }
    }
    return false;
}

bool isNumberValue(const QVariant& v)
{
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double;
}

bool missing(const QVariant& v)
{
    // An invalid value, a null value, or text made only of blanks counts as missing.
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// The file of another table next to an imported one (as "Todo" writes them)
// that names the rows this file refers to by number: the users file beside a
// sales file gives each seller's login, the categories file beside a products
// file each category's name. The references are then matched by that name
// in this installation, whose numbers may differ.
struct Companion {
    ExchangeTable table = ExchangeTable::Usuarios;  // the file beside
    int nameField = 0;      // the field of that file that names a row
    QString target;         // table and columns where the name is looked up
    QString idColumn;
    QString nameColumn;
    QString what;           // "el usuario", "la categoría"
    QString files;          // "usuarios", "categorías"
    QString beside;         // "ventas", "productos"
    QString advice;         // what to do when the name is not stored
    QHash<qint64, QString> names;  // the file's numbers and their names
};

// The companion of a file of table `t`, read from its folder; empty names
// when `t` has none or the file is not there.
Companion companionOf(ExchangeTable t, const QString& path)
{
    Companion c;
    if (t == ExchangeTable::Ventas) {
        // Sales refer to sellers by number, so field 2 of the users file (the login) is looked up
        // in usuario.usuario; products refer to categories, so field 1 of the categories file is
        // looked up in categoria.nombre.
        c = {ExchangeTable::Usuarios, 2, QStringLiteral("usuario"), QStringLiteral("idusuario"), QStringLiteral("usuario"),
             QStringLiteral("el usuario"), QStringLiteral("usuarios"), QStringLiteral("ventas"),
             QStringLiteral("importe primero la tabla de usuarios"), {}};
    } else if (t == ExchangeTable::Productos) {
        c = {ExchangeTable::Categorias, 1, QStringLiteral("categoria"), QStringLiteral("idcategoria"), QStringLiteral("nombre"),
             QStringLiteral("la categoría"), QStringLiteral("categorías"), QStringLiteral("productos"),
             QStringLiteral("importe primero la tabla de categorías o, si su número ya es de otra categoría aquí, "
                            "créela en la ventana de categorías"),
             {}};
    } else {
        return c;
    }
    // Bytes imported without a path have no folder, so no companion is read.
    if (path.isEmpty())
        return c;
    const QDir dir = QFileInfo(path).absoluteDir();
    // The wanted name is the last part of the layout's backslash path, such as Tabla_Usuario.CSV.
    // It is matched ignoring letter case, and when several files match, the last one listed wins.
    const QString wanted = QFileInfo(exchangeLayout(c.table).fixedFile.section(QLatin1Char('\\'), -1)).fileName();
    QString found;
    for (const QString& n : dir.entryList(QDir::Files))
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            found = dir.filePath(n);
    if (found.isEmpty())
        return c;
    QFile f(found);
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("No se puede leer el archivo \"%1\": %2").arg(found, f.errorString()));
    const QByteArray bytes = f.readAll();
    ExchangeReader reader(bytes, exchangeLayout(c.table).separator);
    QList<ExchangeField> fields;
    try {
        while (reader.next(fields)) {
            bool ok = false;
            // Lines whose first field is not a number, such as a header, are skipped; a number
            // that appears twice keeps the later name.
            const qint64 n = fields.value(0).text.trimmed().toLongLong(&ok);
            if (ok && fields.size() > c.nameField)
                c.names.insert(n, fields.at(c.nameField).text);
        }
    } catch (const Error& e) {
        // A malformed companion record stops the import, and the message names the companion file
        // and its line.
        throw Error(QStringLiteral("Archivo \"%1\", línea %2: %3").arg(QFileInfo(found).fileName()).arg(reader.line()).arg(e.text()));
    }
    return c;
}

// An inventory line that a spreadsheet saved as one quoted field (it holds
// a decimal comma): its pieces are inside the quotes.
QList<ExchangeField> unwrapped(const QList<ExchangeField>& raw)
{
    // Only a single quoted field that holds a hyphen is unwrapped; anything else is returned as it
    // was read.
    if (raw.size() != 1 || !raw.first().quoted || !raw.first().text.contains(QLatin1Char('-')))
        return raw;
    const QByteArray inner = raw.first().text.toUtf8();
    // The text is read again as a hyphen-separated record, so ID=1-NOM=harina-CANT=3,5 gives three
    // pieces.
    ExchangeReader reader(inner, QLatin1Char('-'));
    QList<ExchangeField> fields;
    if (!reader.next(fields))
        return raw;
    QList<ExchangeField> more;
    // Text that holds more than one record, because of a line break inside it, is left as the
    // single field.
    if (reader.next(more))
        return raw;
    return fields;
}

class Importer {
public:
    // `partner`: the first file of a pair (products for recipes, sales for
    // their lines), whose keys count as stored. `companion`: the file of the
    // same export that names the rows this one refers to by number.
    Importer(Tbase& db, const ExchangeLayout& s, const Importer* partner = nullptr, Companion companion = {})
        : m_db(db), m_s(s), m_partner(partner), m_companion(std::move(companion))
    {
        // One placeholder for each column, in layout order.
        const int n = int(s.columns.size());
        QStringList marks;
        for (int i = 0; i < n; ++i)
            marks << QStringLiteral("?");
        m_insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(quotedName(s.table), columnList(s), marks.join(QLatin1Char(',')));
        if (pairKeyed()) {
            // Every stored pair once, then each line is one hash lookup.
            const std::unique_ptr<Cursor> all =
                db.Read(QStringLiteral("SELECT %1, %2 FROM %3")
                            .arg(quotedName(s.columns.at(0)), quotedName(s.columns.at(1)), quotedName(s.table)));
            // Stored pairs are keyed by keyText, the same way as the values converted from the
            // file.
            while (all->next())
                m_pairs.insert(pairKey(all->value(0), all->value(1)));
        } else {
            // Users are keyed by their login in column 2; every other table with a single key uses
            // column 0.
            const int k = keyColumn();
            // Numbers are keys by value; texts ignoring letter case.
            const QString collate = s.kinds.at(k) == QLatin1Char('t') ? QStringLiteral(" COLLATE NOCASE") : QString();
            m_find = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?%3 LIMIT 1")
                         .arg(quotedName(s.table), quotedName(s.columns.at(k)), collate);
        }
    }

    // Recipe lines and sale lines have no key of their own; the pair made of their first two
    // columns serves as the key.
    bool pairKeyed() const
    {
        return m_s.id == ExchangeTable::ProductosIngredientes || m_s.id == ExchangeTable::ProductosVentas;
    }
    int keyColumn() const { return m_s.id == ExchangeTable::Usuarios ? 2 : 0; }
    // True for any key seen in this file so far, whether its row was added or was already stored.
    bool hasKey(const QString& key) const { return m_lines.contains(key); }

    // Checks the line and adds its row unless its key is stored. Returns
    // whether added.
    bool add(const QList<ExchangeField>& raw, int line)
    {
        // Inventory lines are unwrapped first and then split into their named pieces; other tables
        // use the fields as they were read.
        m_fields = m_s.pieceNames.isEmpty() ? raw : namedPieces(unwrapped(raw), m_s.pieceNames);
        const int n = int(m_s.columns.size());
        // For the inventory this always passes, because namedPieces returns one value for each
        // piece name.
        if (m_fields.size() != n)
            throw Error(QStringLiteral("tiene %1 campos y se esperan %2").arg(m_fields.size()).arg(n));
        QVariantList values;
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values << exchangeValue(m_fields.at(i), m_s.kinds.at(i), m_s.columns.at(i));
        QString key;
        if (pairKeyed()) {
            // A field that was empty and unquoted converts to an invalid value, which counts as
            // missing here.
            if (!values.at(0).isValid() || !values.at(1).isValid())
                throw Error(QStringLiteral("faltan %1 o %2").arg(m_s.columns.at(0), m_s.columns.at(1)));
            key = pairKey(values.at(0), values.at(1));
        } else {
            const int k = keyColumn();
            if (!values.at(k).isValid())
                throw Error(QStringLiteral("falta el valor de %1").arg(name(k)));
            key = keyText(values.at(k));
            // Text keys are lowercased to match the NOCASE lookup, so ABC and abc count as the
            // same key.
            if (m_s.kinds.at(k) == QLatin1Char('t'))
                key = key.toLower();
        }
        // The hash answers 0 for an unseen key; a repeated key reports the line where it first
        // appeared.
        if (const int first = m_lines.value(key, 0)) {
            if (pairKeyed())
                throw Error(QStringLiteral("campos %1 y %2: \"%3\" y \"%4\" se repiten; ya están en la línea %5")
                                .arg(name(0), name(1), m_fields.at(0).text, m_fields.at(1).text)
                                .arg(first));
            throw Error(QStringLiteral("campo %1: \"%2\" se repite; ya está en la línea %3")
                            .arg(name(keyColumn()), m_fields.at(keyColumn()).text)
                            .arg(first));
        }
        // The key is recorded before the checks run; a refused line aborts the whole import
        // anyway.
        m_lines.insert(key, line);
        // check may replace a referenced number with this installation's number; the key was
        // already taken from columns that check does not rewrite.
        check(values);
        // The database gives an imported user its own number.
        if (m_s.id == ExchangeTable::Usuarios)
            values[0] = QVariant();
        // A key already stored is skipped without an error, so the line counts as read but not as
        // added.
        if (pairKeyed() ? m_pairs.contains(key) : !m_db.Scalar(m_find, {values.at(keyColumn())}).isNull())
            return false;
        // The file brings rows back as they were stored, whatever their text.
        m_db.Exec(m_insert, values, Tbase::StoredText::AsItComes);
        if (pairKeyed())
            m_pairs.insert(key);
        return true;
    }

private:
    // Messages use the inventory's piece name, such as CANT, instead of the column name.
    QString name(int i) const { return m_s.pieceNames.isEmpty() ? m_s.columns.at(i) : m_s.pieceNames.at(i); }

    [[noreturn]] void refuse(int i, const QString& problem) const
    {
        throw Error(QStringLiteral("campo %1: %2").arg(name(i), problem));
    }
    // The field as it was written in the file, in quotes, for use in messages.
    QString shown(int i) const { return QStringLiteral("\"%1\"").arg(m_fields.at(i).text); }

    void required(const QVariantList& v, int i) const
    {
        if (missing(v.at(i)))
            refuse(i, QStringLiteral("está vacío"));
    }
    // Requires a present whole number of at least least and returns it: with least 0, -3 is
    // refused as negative, and 2,5 is refused as not whole.
    qint64 whole(const QVariantList& v, int i, qint64 least) const
    {
        required(v, i);
        qint64 n = 0;
        if (!wholeValue(v.at(i), &n))
            refuse(i, QStringLiteral("%1 no es un número entero").arg(shown(i)));
        if (n < least)
            refuse(i, least > 0 ? QStringLiteral("%1 debe ser mayor que cero").arg(shown(i))
                                : QStringLiteral("%1 no puede ser negativo").arg(shown(i)));
        return n;
    }
    // needed decides whether a missing value is refused. A present value must be a number no
    // larger than kMaxAmount in size, and not negative unless mayBeNegative is set.
    void amount(const QVariantList& v, int i, bool needed, bool mayBeNegative) const
    {
        if (missing(v.at(i))) {
            if (needed)
                refuse(i, QStringLiteral("está vacío"));
            return;
        }
        if (!isNumberValue(v.at(i)))
            refuse(i, QStringLiteral("%1 no es un número válido").arg(shown(i)));
        const double d = v.at(i).toDouble();
        if (!std::isfinite(d) || std::fabs(d) > kMaxAmount)
            refuse(i, QStringLiteral("%1 está fuera del rango admitido").arg(shown(i)));
        if (!mayBeNegative && d < 0)
            refuse(i, QStringLiteral("%1 no puede ser negativo").arg(shown(i)));
    }
    // Compares the value exactly with the stored column and stops at the first matching row.
    bool stored(const QString& table, const QString& column, const QVariant& v) const
    {
        return !m_db.Scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(quotedName(table), quotedName(column)), {v})
                    .isNull();
    }
    // The field must be a whole number of at least 0 that is stored in table.column; with partner
    // set, it may instead be a key from the partner importer's file.
    void reference(const QVariantList& v, int i, const QString& table, const QString& column, const QString& what,
                   bool partner = false) const
    {
        const qint64 n = whole(v, i, 0);
        if (stored(table, column, n))
            return;
        // The partner is the importer of the file just before this one in the same call, and it
        // exists only when that file came first.
        if (partner && m_partner && m_partner->hasKey(keyText(QVariant::fromValue<qint64>(n))))
            return;
        refuse(i, QStringLiteral("%1 %2 no existe").arg(what).arg(n));
    }

    // Field i refers to a row by its number in the companion file: the
    // number of the row of that name here replaces it. False (nothing done)
    // without a companion file.
    bool mapByName(QVariantList& v, int i, qint64 least) const
    {
        const Companion& c = m_companion;
        // Without companion names the caller checks the number directly instead.
        if (c.names.isEmpty())
            return false;
        const qint64 n = whole(v, i, least);
        if (!c.names.contains(n))
            refuse(i, QStringLiteral("%1 %2 no está en el archivo de %3 junto al de %4").arg(c.what).arg(n).arg(c.files, c.beside));
        // Example: the sales file names seller 3, the users file beside it gives 3 a login, and
        // the stored user with that login (ignoring case) has number 8, so 8 replaces 3 in the
        // row.
        const QVariant id = m_db.Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? COLLATE NOCASE LIMIT 1")
                                            .arg(quotedName(c.idColumn), quotedName(c.target), quotedName(c.nameColumn)),
                                        {c.names.value(n)});
        if (id.isNull())
            refuse(i, QStringLiteral("%1 \"%2\" (número %3 en el archivo de %4) no existe: %5")
                          .arg(c.what, c.names.value(n))
                          .arg(n)
                          .arg(c.files, c.advice));
        v[i] = QVariant::fromValue<qint64>(id.toLongLong());
        return true;
    }

    void check(QVariantList& v) const
    {
        switch (m_s.id) {
        case ExchangeTable::Clientes:
            required(v, 0);
            break;
        case ExchangeTable::Inventario:
            // Inventory: the code must be a whole number of at least 1, the name is required, and
            // the quantity is required but may be negative.
            whole(v, 0, 1);
            required(v, 1);
            amount(v, 2, true, true);
            break;
        case ExchangeTable::Productos:
            whole(v, 0, 1);
            // With a categories file beside this one, the category number is translated by name;
            // otherwise it must be a stored category.
            if (!mapByName(v, 1, 0))
                reference(v, 1, QStringLiteral("categoria"), QStringLiteral("idcategoria"), QStringLiteral("la categoría"));
            required(v, 2);
            amount(v, 3, true, false);
            break;
        case ExchangeTable::ProductosIngredientes:
            // A recipe's product may also be a key in the file imported just before this one.
            reference(v, 0, QStringLiteral("producto"), QStringLiteral("idproducto"), QStringLiteral("el producto"), true);
            reference(v, 1, QStringLiteral("ingredientes"), QStringLiteral("codingrediente"), QStringLiteral("el ingrediente"));
            amount(v, 2, true, false);
            break;
        case ExchangeTable::Categorias:
            whole(v, 0, 0);  // 0 is the program's own "Personalizado"
            required(v, 1);
            break;
        case ExchangeTable::Usuarios: {
            required(v, 1);
            required(v, 2);
            // The role must match one of the two words exactly, including letter case.
            const QString role = v.at(4).toString();
            if (role != QLatin1String("Administrador") && role != QLatin1String("Empleado"))
                refuse(4, QStringLiteral("%1 no es Administrador ni Empleado").arg(shown(4)));
            break;
        }
        case ExchangeTable::Ventas: {
            whole(v, 0, 1);
            // With a users file beside this one, the seller is mapped by login; otherwise the
            // number must be a stored user of at least 1.
            if (!mapByName(v, 1, 1)) {
                const qint64 user = whole(v, 1, 1);
                if (!stored(QStringLiteral("usuario"), QStringLiteral("idusuario"), user))
                    refuse(1, QStringLiteral("el usuario %1 no existe").arg(user));
            }
            // The date is required; exchangeValue has already checked its form.
            required(v, 3);
            // The time must be two digits each for hours, minutes and seconds and must be a real
            // time, so 9:05:00 and 24:00:00 are both refused.
            static const QRegularExpression hour(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}$"));
            const QString h = v.at(4).toString();
            if (!hour.match(h).hasMatch() || !QTime::fromString(h, QStringLiteral("HH:mm:ss")).isValid())
                refuse(4, QStringLiteral("%1 no es una hora válida").arg(shown(4)));
            // Discount and change may be missing or negative; total, subtotal and tax must be
            // present and not negative; the paid amount may be missing but may not be negative.
            amount(v, 5, false, true);
            amount(v, 6, true, false);
            amount(v, 7, true, false);
            amount(v, 8, true, false);
            // The payment method must be exactly one of the two words.
            if (v.at(9).toString() != QLatin1String("Efectivo") && v.at(9).toString() != QLatin1String("Credito"))
                refuse(9, QStringLiteral("%1 no es una forma de pago conocida (Efectivo o Credito)").arg(shown(9)));
            amount(v, 10, false, false);
            amount(v, 11, false, true);
            break;
        }
        case ExchangeTable::ProductosVentas:
            // The product of a sale line only has to be present; the sale must be stored or be a
            // key in the file just before this one.
            required(v, 0);
            reference(v, 1, QStringLiteral("ventas"), QStringLiteral("cod"), QStringLiteral("la venta"), true);
            amount(v, 2, true, false);
            break;
        case ExchangeTable::Gastos:
            // Expense lines: the ingredient code must be a whole number of at least 1, and all
            // three quantities may be missing or negative.
            whole(v, 2, 1);
            required(v, 3);
            amount(v, 4, false, true);
            amount(v, 5, false, true);
            amount(v, 6, false, true);
            break;
        case ExchangeTable::Bajas:
            // Write-off lines: the ingredient code must be at least 1, the date is required, and
            // the number is required but may be negative.
            whole(v, 2, 1);
            required(v, 3);
            amount(v, 4, true, true);
            break;
        }
    }

    Tbase& m_db;
    const ExchangeLayout& m_s;
    // Not owned; it is null for the first file of a call.
    const Importer* m_partner;
    Companion m_companion;
    QString m_insert;  // the statement that adds a row
    QString m_find;    // the statement that finds a stored key
    // Every pair key stored or added so far, kept only for tables keyed by a pair.
    QSet<QString> m_pairs;
    QHash<QString, int> m_lines;  // the file's keys and the line of each
    // The current line's fields as they were read, kept so that messages can quote them.
    QList<ExchangeField> m_fields;
};

struct Source {
    ExchangeTable table;
    QString path;      // empty for bytes in memory
    QByteArray bytes;
};

// Every file of one choice in one transaction: a failing line of any of
// them (a malformed record, a value refused, a repeated key) stores nothing.
QList<ImportResult> importSources(Tbase& db, const QList<Source>& sources, const ExchangeProgress& progress)
{
    QList<ImportResult> results;
    Transaction tx(db);
    std::vector<std::unique_ptr<Importer>> importers;
    for (const Source& src : sources) {
        const ExchangeLayout& s = exchangeLayout(src.table);
        const bool sales = src.table == ExchangeTable::Ventas;
        ExchangeReader reader(src.bytes, s.separator);
        // The progress total is one less than the estimated line count, and never below 0.
        const int estimate = std::max(0, reader.estimatedRecords() - 1);
        if (progress)
            progress(0, estimate);
        // With a path, the file name fills %1 and a literal %1 fills %2 in the same call, so the
        // template still holds a %1 for the line number added later.
        const QString where = src.path.isEmpty()
                                  ? QStringLiteral("Línea %1: ")
                                  : QStringLiteral("Archivo \"%1\", línea %2: ").arg(QFileInfo(src.path).fileName(), QStringLiteral("%1"));
        ImportResult r;
        // The previous file in the list becomes this file's partner, so the order of the choices
        // matters for recipes after products and for sale lines after sales.
        const Importer* partner = importers.empty() ? nullptr : importers.back().get();
        importers.push_back(std::make_unique<Importer>(db, s, partner, companionOf(src.table, src.path)));
        Importer& importer = *importers.back();
        QList<ExchangeField> fields;
        for (;;) {
            try {
                if (!reader.next(fields))
                    break;
                if (importer.add(fields, reader.line()))
                    ++r.inserted;
            } catch (const Error& e) {
                // Any Error from reading or checking the line is thrown again with the file and
                // line prefixed, before the transaction is committed.
                throw Error(where.arg(reader.line()) + e.text());
            }
            // records() counts every record read so far, including those skipped because their key
            // was already stored.
            r.lines = reader.records();
            if (progress && (r.lines % 1000 == 0))
                progress(std::min(r.lines - 1, estimate), estimate);
        }
        // The counter is settled inside the same transaction, using the number of records in the
        // sales file.
        if (sales)
            settleOrderCounter(db, r.lines);
        // One audit entry for each table, written inside the same transaction.
        appendAudit(db, kAuditImport,
                    QStringLiteral("Tabla %1: %2 líneas leídas, %3 filas agregadas").arg(s.table).arg(r.lines).arg(r.inserted));
        if (progress)
            progress(estimate, estimate);
        results << r;
    }
    // Reached only when every file was read and checked without an error.
    tx.Commit();
    return results;
}

// A failure to open and a failure to read give different messages.
QByteArray fileBytesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("No se puede abrir el archivo \"%1\": %2").arg(path, f.errorString()));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("No se puede leer el archivo \"%1\": %2").arg(path, f.errorString()));
    return bytes;
}

} // namespace

ImportResult importBytes(Tbase& db, ExchangeTable t, const QByteArray& bytes, const ExchangeProgress& progress)
{
    // Bytes have no path, so no companion file is read and messages give only the line.
    return importSources(db, {Source{t, QString(), bytes}}, progress).first();
}

ImportResult importFile(Tbase& db, ExchangeTable t, const QString& path, const ExchangeProgress& progress)
{
    return importFiles(db, {{t, path}}, progress).first();
}

QList<ImportResult> importFiles(Tbase& db, const QList<ImportChoice>& files, const ExchangeProgress& progress)
{
    QList<Source> sources;
    // Every file is read into memory before the transaction starts, so an unreadable file stops
    // the import before anything is stored.
    for (const ImportChoice& c : files)
        sources << Source{c.table, c.path, fileBytesOf(c.path)};
    return importSources(db, sources, progress);
}

} // namespace trv
