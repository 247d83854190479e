/*
 * Builds the printed receipt of a stored sale and writes it to Venta.txt. readReceipt gathers the
 * ventas row, its client and seller, the catalogue and custom lines, the optional header and
 * footer files, and the ticket number padded from num.qlx. receiptLines lays these out as text
 * lines, and saveReceipt joins them with CRLF and writes the file. The digit count and font size
 * are Config strings that must be whole numbers, otherwise ConversionError is thrown.
 */
#include "pos/receipt.h"
#include "store/config.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/regional.h"
#include "store/settings.h"
#include "store/ubase.h"

#include <QDate>
#include <QFile>
#include <QTime>

namespace trv {

namespace {

const QString kSeparator = QStringLiteral("---------------------------");
// A line of 19 spaces, used for the blank lines above the header and before the last separator.
const QString kBlank = QString(19, QLatin1Char(' '));

// The lines of an optional text file of the working folder.
QStringList optionalFileLines(const QString& stored)
{
    // A missing file gives no lines, but a file that exists and cannot be opened throws FileError.
    if (!fileExists(stored))
        return {};
    QFile f(resolvePath(stored));
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("No se puede leer el archivo %1").arg(stored));
    return textLines(QString::fromUtf8(f.readAll()));
}

// Unlike the header and footer, num.qlx must exist; its whole text is the source of the characters
// used to pad the ticket number.
QString paddingText()
{
    const QString stored = QStringLiteral("num.qlx");
    if (!fileExists(stored))
        throw FileError(QStringLiteral("No se encuentra el archivo %1").arg(stored));
    QFile f(resolvePath(stored));
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("No se puede leer el archivo %1").arg(stored));
    return QString::fromUtf8(f.readAll());
}

int wholeSetting(const QString& key, const QString& v)
{
    bool ok = false;
    const int n = v.trimmed().toInt(&ok, 10);
    if (!ok)
        throw ConversionError(QStringLiteral("El valor de %1 en Config.ini (\"%2\") no es un número entero").arg(key, v));
    return n;
}

// A null value becomes an empty string, not "0".
QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

QString storedDate(const QVariant& v)
{
    // Only the first 10 characters are parsed, so a stored value with a time after the date still
    // shows as a short date. A value in any other shape is shown as stored.
    const QDate d = QDate::fromString(text(v).left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? shortDate(d) : text(v);
}

QString storedTime(const QVariant& v)
{
    // Only the first 8 characters are parsed as HH:mm:ss; anything else is shown as stored.
    const QTime t = QTime::fromString(text(v).left(8), QStringLiteral("HH:mm:ss"));
    return t.isValid() ? longTime(t) : text(v);
}

QString realText(const QVariant& v)
{
    // Null stays empty; any other value is shown as a number through decimalText.
    return v.isNull() ? QString() : decimalText(v.toDouble());
}

} // namespace

QString receiptName(const QString& name)
{
    // Counts code points rather than UTF-16 units, so a 20-letter name keeps its first 15 letters
    // and a character outside the BMP is never split. A name of 15 or fewer is returned unchanged.
    const QList<uint> cps = name.toUcs4();
    if (cps.size() <= 15)
        return name;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()), 15);
}

int receiptFontSize(const Config& config)
{
    return wholeSetting(QStringLiteral("tamletra"), config.fontSize);
}

Receipt readReceipt(Tbase& db, const Config& config, const QString& orderNo)
{
    // Both the setting and num.qlx are checked before any query, so a bad digit count or a missing
    // file fails even for a sale that is stored.
    const int digits = wholeSetting(QStringLiteral("digitos"), config.digits);
    const QString padding = paddingText();
    const QList<Row> sale = db.Select(
        QStringLiteral("SELECT cod, fecha, hora, descuento, total, pagado, cambio, cliente_cedula, usuario_idusuario, "
                       "sub, IVA FROM ventas WHERE cod = ?"),
        {QVariant(toInt64(orderNo))});
    // An unknown sale number throws instead of giving an empty receipt.
    if (sale.isEmpty())
        throw Error(QStringLiteral("La venta %1 no está registrada").arg(orderNo));
    const Row& v = sale.first();
    const QString cedula = text(v.at(7));
    const QList<Row> client = db.Select(
        QStringLiteral("SELECT nom, ape, dir FROM cliente WHERE cedula = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"), {cedula});
    const QVariant seller = db.Scalar(QStringLiteral("SELECT nombre FROM usuario WHERE idusuario = ?"), {v.at(8)});

    Receipt r;
    r.header = optionalFileLines(QStringLiteral("config-cab.qlx"));
    // Padding example: with digits 6 and orderNo "42", n is 4, and the ticket is the prefix, then
    // the first four characters of num.qlx, then "42". A number with 6 or more characters gets no
    // padding.
    const int n = digits - int(orderNo.size());
    r.ticket = config.prefix + (n > 0 ? padding.left(n) : QString()) + orderNo;
    r.date = storedDate(v.at(1));
    r.time = storedTime(v.at(2));
    r.clientCedula = cedula;
    // An unknown client becomes a row of three nulls, so the name prints as a single space and the
    // address is empty.
    const Row c = client.isEmpty() ? Row(3) : client.first();
    r.clientName = text(c.at(0)) + QLatin1Char(' ') + text(c.at(1));
    r.clientAddress = text(c.at(2));

    // Catalogue lines by product id, then the custom products ("0" + id of
    // productotemp) by their id.
    const QList<Row> lines = db.Select(
        QStringLiteral("SELECT p.nom, p.precio, v.cantidad FROM producto_has_ventas v "
                       "LEFT JOIN producto p ON p.idproducto = CAST(v.producto_idproducto AS INTEGER) "
                       "WHERE v.ventas_cod = ? AND substr(v.producto_idproducto, 1, 1) <> '0' "
                       "ORDER BY CAST(v.producto_idproducto AS INTEGER), v.rowid"),
        {v.at(0)});
    const QList<Row> custom = db.Select(
        QStringLiteral("SELECT t.nom, t.precio, v.cantidad FROM producto_has_ventas v "
                       "LEFT JOIN productotemp t ON t.idproducto = CAST(substr(v.producto_idproducto, 2) AS INTEGER) "
                       "WHERE v.ventas_cod = ? AND substr(v.producto_idproducto, 1, 1) = '0' "
                       "ORDER BY CAST(substr(v.producto_idproducto, 2) AS INTEGER), v.rowid"),
        {v.at(0)});
    // Catalogue lines come first, then custom ones, each item taking the name, the quantity and
    // the unit price.
    for (const QList<Row>* part : {&lines, &custom}) {
        for (const Row& l : *part)
            r.items.append({text(l.at(0)), text(l.at(2)), text(l.at(1))});
    }

    r.discount = text(v.at(3));
    r.total = text(v.at(4));
    r.paid = text(v.at(5));
    r.change = text(v.at(6));
    r.taxDetails = config.commonRegime();
    r.taxBase = realText(v.at(9));
    r.tax = realText(v.at(10));
    r.seller = text(seller);
    r.footer = optionalFileLines(QStringLiteral("config-pie.qlx"));
    return r;
}

QStringList receiptLines(const Receipt& r)
{
    QStringList out;
    out << kBlank << kBlank << kBlank;
    out << r.header;
    out << kSeparator;
    out << QStringLiteral("Tiquete :") + r.ticket;
    out << QStringLiteral("Fecha :") + r.date;
    out << QStringLiteral("Hora: ") + r.time;
    out << kSeparator;
    out << QStringLiteral("...Datos cliente...");
    out << QStringLiteral("Cedula: ") + r.clientCedula;
    out << QStringLiteral("Nombre: ") + r.clientName;
    out << QStringLiteral("Dir:") + r.clientAddress;
    out << kSeparator;
    out << QStringLiteral("Productos - Cantidad - Valor");
    out << kSeparator;
    // The value printed is the unit price, not the line's amount.
    for (const ReceiptItem& i : r.items)
        out << receiptName(i.name) + QStringLiteral(" - ") + i.quantity + QStringLiteral(" - ") + i.price;
    out << kSeparator;
    out << QStringLiteral("Descuento ") + r.discount;
    out << QStringLiteral("Total ") + r.total;
    out << QStringLiteral("Valor Pagado ") + r.paid;
    out << QStringLiteral("Cambio ") + r.change;
    out << kSeparator;
    // The tax block appears only when taxDetails is set; the "16%" in it is fixed text, while the
    // total, base and tax come from the sale.
    if (r.taxDetails) {
        out << QStringLiteral("** Detalles del IVA **");
        out << QStringLiteral("Tipo - Compra - Base/Imp - IVA");
        out << QStringLiteral("A=16% -") + r.total + QStringLiteral(" - ") + r.taxBase + QStringLiteral(" - ") + r.tax;
    }
    out << kSeparator;
    out << QStringLiteral("Vendedor: ") + r.seller;
    out << kSeparator;
    out << r.footer;
    out << kSeparator;
    out << QStringLiteral("..::GRACIAS POR SU COMPRA::..");
    out << kBlank;
    out << kSeparator;
    return out;
}

// Reads and lays out in one step; any error from readReceipt propagates and nothing is returned.
QStringList receiptLines(Tbase& db, const Config& config, const QString& orderNo)
{
    return receiptLines(readReceipt(db, config, orderNo));
}

void saveReceipt(const QStringList& lines)
{
    QByteArray bytes;
    // Each line, the last one included, is written as UTF-8 followed by CRLF.
    for (const QString& l : lines) {
        bytes += l.toUtf8();
        bytes += "\r\n";
    }
    writeFileAtomically(resolvePath(QStringLiteral("Venta.txt")), bytes);
}

} // namespace trv
