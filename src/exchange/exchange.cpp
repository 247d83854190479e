#include "exchange/exchange.h"
#include "cash/audit.h"
#include "store/regional.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/settings.h"
#include "store/ubase.h"

#include <QByteArrayView>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace trv {

// ---------------------------------------------------------------- tables

const QList<ExchangeLayout>& exchangeTables()
{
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
    if (value.isNull())
        return QString();
    const bool quote = value.isEmpty() || value.contains(separator) || value.contains(QLatin1Char('"'))
                       || value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'));
    if (!quote)
        return value;
    QString inner = value;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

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

ExchangeReader::ExchangeReader(const QByteArray& bytes, QChar separator)
    : m_bytes(bytes), m_sep(char(separator.toLatin1()))
{
    if (m_bytes.startsWith("\xEF\xBB\xBF"))
        m_pos = 3;
}

int ExchangeReader::estimatedRecords() const
{
    const qsizetype n = m_bytes.count('\n');
    const bool openLast = !m_bytes.isEmpty() && !m_bytes.endsWith('\n');
    return int(std::min<qsizetype>(n + (openLast ? 1 : 0), INT_MAX));
}

bool ExchangeReader::next(QList<ExchangeField>& fields)
{
    const char* d = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    // Line breaks between records (empty lines) are skipped.
    while (m_pos < size && (d[m_pos] == '\r' || d[m_pos] == '\n')) {
        if (d[m_pos] == '\r' && m_pos + 1 < size && d[m_pos + 1] == '\n')
            ++m_pos;
        ++m_pos;
        ++m_nextLine;
    }
    fields.clear();
    if (m_pos >= size)
        return false;
    m_line = m_nextLine;
    const qsizetype start = m_pos;
    auto tooLong = [&] {
        if (m_pos - start > kMaxRecordBytes)
            throw Error(QStringLiteral("es demasiado larga (más de %1 bytes)").arg(kMaxRecordBytes));
    };
    auto field = [&](const QByteArray& bytes, bool quoted) {
        if (std::memchr(bytes.constData(), '\0', size_t(bytes.size())) || !QByteArrayView(bytes).isValidUtf8())
            throw Error(QStringLiteral("tiene bytes que no son texto UTF-8"));
        ExchangeField f;
        f.text = bytes.isEmpty() ? (quoted ? QStringLiteral("") : QString()) : QString::fromUtf8(bytes);
        f.quoted = quoted;
        fields.append(std::move(f));
    };
    for (;;) {
        QByteArray cur;
        bool quoted = false;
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
                if (c == '\n' || (c == '\r' && !(m_pos + 1 < size && d[m_pos + 1] == '\n')))
                    ++m_nextLine;
                cur += c;
                ++m_pos;
                tooLong();
            }
        }
        // Plain text, or what follows a closing quote, up to the separator or
        // the line end.
        const qsizetype from = m_pos;
        while (m_pos < size && d[m_pos] != m_sep && d[m_pos] != '\r' && d[m_pos] != '\n') {
            ++m_pos;
            if (((m_pos - from) & 0xFFF) == 0)
                tooLong();
        }
        tooLong();
        cur.append(d + from, m_pos - from);
        field(cur, quoted);
        if (m_pos < size && d[m_pos] == m_sep) {
            ++m_pos;
            continue;
        }
        break;
    }
    if (m_pos < size) {
        if (d[m_pos] == '\r' && m_pos + 1 < size && d[m_pos + 1] == '\n')
            ++m_pos;
        ++m_pos;
    }
    ++m_nextLine;
    ++m_records;
    return true;
}

// ---------------------------------------------------------------- values

namespace {

const QString kStoredDate = QStringLiteral("yyyy-MM-dd");

// The shortest decimal text that reads back as the same number, with the
// regional decimal comma and never an exponent.
QString numberText(double v)
{
    QString s = QString::number(v, 'f', QLocale::FloatingPointShortest);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

bool isStoredDate(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return re.match(s).hasMatch() && QDate::fromString(s, kStoredDate).isValid();
}

} // namespace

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
    if (s.isNull())
        return QStringLiteral("");
    if (kind == QLatin1Char('d') && isStoredDate(s))
        return shortDate(QDate::fromString(s, kStoredDate));
    return s;
}

QVariant exchangeValue(const ExchangeField& field, QChar kind, const QString& column)
{
    const QString& t = field.text;
    if (t.isEmpty())
        return field.quoted ? QVariant(QStringLiteral("")) : QVariant();
    if (kind == QLatin1Char('n')) {
        bool ok = false;
        const qint64 i = t.trimmed().toLongLong(&ok, 10);
        if (ok)
            return QVariant::fromValue<qint64>(i);
        try {
            const double v = toDecimal(t);
            if (std::isfinite(v))
                return QVariant(v);
        } catch (const ConversionError&) {
        }
        throw ConversionError(QStringLiteral("\"%1\" no es un número válido para %2").arg(t, column));
    }
    if (kind == QLatin1Char('d')) {
        static const QRegularExpression regional(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
        const QRegularExpressionMatch m = regional.match(t);
        if (m.hasMatch()) {
            const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
            if (d.isValid())
                return QVariant(d.toString(kStoredDate));
        } else if (isStoredDate(t)) {
            return QVariant(t);
        }
        throw ConversionError(QStringLiteral("\"%1\" no es una fecha válida para %2").arg(t, column));
    }
    return QVariant(t);
}

// ---------------------------------------------------------------- export

namespace {

QString quotedName(const QString& ident)
{
    QString q = ident;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString columnList(const ExchangeLayout& s)
{
    QStringList cols;
    for (const QString& c : s.columns)
        cols << quotedName(c);
    return cols.join(QStringLiteral(", "));
}

} // namespace

QByteArray exportTable(Tbase& db, ExchangeTable t, const ExchangeProgress& progress)
{
    const ExchangeLayout& s = exchangeLayout(t);
    const int total = int(db.Scalar(QStringLiteral("SELECT count(*) FROM %1").arg(quotedName(s.table))).toLongLong());
    if (progress)
        progress(0, total);
    QByteArray out;
    const int n = int(s.columns.size());
    {
        const std::unique_ptr<Cursor> st = db.Read(QStringLiteral("SELECT %1 FROM %2").arg(columnList(s), quotedName(s.table)));
        QStringList values;
        int row = 0;
        while (st->next()) {
            values.clear();
            for (int i = 0; i < n; ++i) {
                QString v = exchangeText(st->value(i), s.kinds.at(i));
                if (!s.pieceNames.isEmpty()) {
                    // Inventory pieces: a missing value is a bare "FV=", an
                    // empty text a quoted "FV=".
                    const QString piece = s.pieceNames.at(i) + QLatin1Char('=') + v;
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
            out += "\r\n";
            ++row;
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
    const QString folder = resolvePath(QStringLiteral("Exportar"));
    if (!QFileInfo(folder).isDir())
        throw FileError(QStringLiteral("No existe la carpeta \"%1\"").arg(folder));
    for (const ExchangeLayout& s : exchangeTables())
        writeExchangeFile(resolvePath(s.fixedFile), exportTable(db, s.id, progress));
}

// ---------------------------------------------------------------- import

namespace {

// The key of a stored or converted value compared as text, exactly: numbers
// by their value, texts by their characters.
QString keyText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("\x01");
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QLatin1Char('i') + QString::number(v.toLongLong());
    case QMetaType::Double: {
        const double d = v.toDouble();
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
    QList<Piece> found;
    for (const ExchangeField& p : pieces) {
        const qsizetype eq = p.text.indexOf(QLatin1Char('='));
        int name = -1;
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
            if (v.text.isEmpty())
                v.text = p.quoted ? QStringLiteral("") : QString();
            found.append({name, v});
        } else if (!found.isEmpty() && !p.quoted) {
            ExchangeField& prev = found.last().value;
            prev.text = prev.text + QLatin1Char('-') + p.text;
        }
    }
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

qint64 counterOf(Tbase& db)
{
    const QVariant v = db.Scalar(QStringLiteral("SELECT idconsecutivo FROM consecutivo ORDER BY rowid DESC LIMIT 1"));
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok, 10);
    return ok ? n : 0;
}

void setCounter(Tbase& db, qint64 value)
{
    if (db.Exec(QStringLiteral("UPDATE consecutivo SET idconsecutivo = ?"), {value}) == 0)
        db.Exec(QStringLiteral("INSERT INTO consecutivo VALUES (?)"), {value});
}

// After sales were imported: the next order number must be past every stored
// order. A complete file sets the counter to its line count, or higher when a
// stored order number is higher.
void settleOrderCounter(Tbase& db, qint64 atLeast)
{
    const qint64 highest = db.Scalar(QStringLiteral("SELECT max(cod) FROM ventas")).toLongLong();
    setCounter(db, std::max(atLeast, highest));
}

class Importer {
public:
    Importer(Tbase& db, const ExchangeLayout& s) : m_db(db), m_s(s)
    {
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
            while (all->next())
                m_pairs.insert(pairKey(all->value(0), all->value(1)));
        } else {
            const int k = keyColumn();
            // Numbers are keys by value; texts ignoring letter case.
            const QString collate = s.kinds.at(k) == QLatin1Char('t') ? QStringLiteral(" COLLATE NOCASE") : QString();
            m_find = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?%3 LIMIT 1")
                         .arg(quotedName(s.table), quotedName(s.columns.at(k)), collate);
        }
    }

    bool pairKeyed() const
    {
        return m_s.id == ExchangeTable::ProductosIngredientes || m_s.id == ExchangeTable::ProductosVentas;
    }
    int keyColumn() const { return m_s.id == ExchangeTable::Usuarios ? 2 : 0; }

    // Adds the line's row unless its key is stored. Returns whether added.
    bool add(const QList<ExchangeField>& raw)
    {
        const QList<ExchangeField> fields = m_s.pieceNames.isEmpty() ? raw : namedPieces(raw, m_s.pieceNames);
        const int n = int(m_s.columns.size());
        if (fields.size() != n)
            throw Error(QStringLiteral("tiene %1 campos y se esperan %2").arg(fields.size()).arg(n));
        QVariantList values;
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values << exchangeValue(fields.at(i), m_s.kinds.at(i), m_s.columns.at(i));
        // The database gives an imported user its own number.
        if (m_s.id == ExchangeTable::Usuarios)
            values[0] = QVariant();
        QString pk;
        if (pairKeyed()) {
            if (!values.at(0).isValid() || !values.at(1).isValid())
                throw Error(QStringLiteral("faltan %1 o %2").arg(m_s.columns.at(0), m_s.columns.at(1)));
            pk = pairKey(values.at(0), values.at(1));
            if (m_pairs.contains(pk))
                return false;
        } else {
            const int k = keyColumn();
            const QString name = m_s.pieceNames.isEmpty() ? m_s.columns.at(k) : m_s.pieceNames.at(k);
            if (!values.at(k).isValid())
                throw Error(QStringLiteral("falta el valor de %1").arg(name));
            if (!m_db.Scalar(m_find, {values.at(k)}).isNull())
                return false;
        }
        // The file brings rows back as they were stored, whatever their text.
        m_db.Exec(m_insert, values, Tbase::StoredText::AsItComes);
        if (pairKeyed())
            m_pairs.insert(pk);
        return true;
    }

private:
    Tbase& m_db;
    const ExchangeLayout& m_s;
    QString m_insert;  // the statement that adds a row
    QString m_find;    // the statement that finds a stored key
    QSet<QString> m_pairs;
};

} // namespace

ImportResult importBytes(Tbase& db, ExchangeTable t, const QByteArray& bytes, const ExchangeProgress& progress)
{
    const ExchangeLayout& s = exchangeLayout(t);
    const bool sales = t == ExchangeTable::Ventas;
    ExchangeReader reader(bytes, s.separator);
    const int estimate = std::max(0, reader.estimatedRecords() - 1);
    if (progress)
        progress(0, estimate);
    ImportResult r;
    Transaction tx(db);
    const qint64 counterBefore = sales ? counterOf(db) : 0;
    try {
        Importer importer(db, s);
        QList<ExchangeField> fields;
        for (;;) {
            try {
                if (!reader.next(fields))
                    break;
                if (importer.add(fields))
                    ++r.inserted;
            } catch (const Error& e) {
                throw Error(QStringLiteral("Línea %1: %2").arg(reader.line()).arg(e.text()));
            }
            r.lines = reader.records();
            if (progress && (r.lines % 1000 == 0))
                progress(std::min(r.lines - 1, estimate), estimate);
        }
        if (sales)
            settleOrderCounter(db, r.lines);
        appendAudit(db, kAuditImport,
                    QStringLiteral("Tabla %1: %2 líneas leídas, %3 filas agregadas").arg(s.table).arg(r.lines).arg(r.inserted));
        tx.Commit();
    } catch (const Error&) {
        // The rows before the failing line stay; the order counter still
        // leaves room past every stored order.
        try {
            if (sales && r.inserted > 0)
                settleOrderCounter(db, counterBefore);
            appendAudit(db, kAuditImport,
                        QStringLiteral("Tabla %1: %2 filas agregadas, detenida en la línea %3")
                            .arg(s.table)
                            .arg(r.inserted)
                            .arg(reader.line()));
            tx.Commit();
        } catch (...) {
        }
        throw;
    }
    if (progress)
        progress(estimate, estimate);
    return r;
}

ImportResult importFile(Tbase& db, ExchangeTable t, const QString& path, const ExchangeProgress& progress)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("No se puede abrir el archivo \"%1\": %2").arg(path, f.errorString()));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("No se puede leer el archivo \"%1\": %2").arg(path, f.errorString()));
    return importBytes(db, t, bytes, progress);
}

} // namespace trv
