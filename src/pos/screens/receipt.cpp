#include "pos/screens/receipt.h"
#include "shell/screens/controls.h"
#include "shell/screens/dialogs.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/config.h"
#include "store/settings.h"
#include "store/ubase.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QTime>

namespace trv {

namespace {

const QString kSeparator = QStringLiteral("---------------------------");
const QString kBlank = QString(19, QLatin1Char(' '));

// The lines of an optional text file of the working folder.
QStringList optionalFileLines(const QString& stored)
{
    if (!fileExists(stored))
        return {};
    QFile f(resolvePath(stored));
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("No se puede leer el archivo %1").arg(stored));
    return textLines(QString::fromUtf8(f.readAll()));
}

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

QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

QString storedDate(const QVariant& v)
{
    const QDate d = QDate::fromString(text(v).left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? shortDate(d) : text(v);
}

QString storedTime(const QVariant& v)
{
    const QTime t = QTime::fromString(text(v).left(8), QStringLiteral("HH:mm:ss"));
    return t.isValid() ? longTime(t) : text(v);
}

QString realText(const QVariant& v)
{
    return v.isNull() ? QString() : decimalText(v.toDouble());
}

} // namespace

QString receiptName(const QString& name)
{
    const QList<uint> cps = name.toUcs4();
    if (cps.size() <= 15)
        return name;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()), 15);
}

QStringList receiptLines(Tbase& db, const Config& config, const QString& orderNo)
{
    const int digits = wholeSetting(QStringLiteral("digitos"), config.digits);
    const QString padding = paddingText();
    const QList<Row> sale = db.Select(
        QStringLiteral("SELECT cod, fecha, hora, descuento, total, pagado, cambio, cliente_cedula, usuario_idusuario, "
                       "sub, IVA FROM ventas WHERE cod = ?"),
        {QVariant(toInt64(orderNo))});
    if (sale.isEmpty())
        throw Error(QStringLiteral("La venta %1 no está registrada").arg(orderNo));
    const Row& v = sale.first();
    const QString cedula = text(v.at(7));
    const QList<Row> client = db.Select(
        QStringLiteral("SELECT nom, ape, dir FROM cliente WHERE cedula = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"), {cedula});
    const QVariant seller = db.Scalar(QStringLiteral("SELECT nombre FROM usuario WHERE idusuario = ?"), {v.at(8)});

    QStringList out;
    out << kBlank << kBlank << kBlank;
    out << optionalFileLines(QStringLiteral("config-cab.qlx"));
    out << kSeparator;
    const int n = digits - int(orderNo.size());
    out << QStringLiteral("Tiquete :") + config.prefix
               + (n > 0 ? padding.left(n) : QString()) + orderNo;
    out << QStringLiteral("Fecha :") + storedDate(v.at(1));
    out << QStringLiteral("Hora: ") + storedTime(v.at(2));
    out << kSeparator;
    out << QStringLiteral("...Datos cliente...");
    out << QStringLiteral("Cedula: ") + cedula;
    const Row c = client.isEmpty() ? Row(3) : client.first();
    out << QStringLiteral("Nombre: ") + text(c.at(0)) + QLatin1Char(' ') + text(c.at(1));
    out << QStringLiteral("Dir:") + text(c.at(2));
    out << kSeparator;
    out << QStringLiteral("Productos - Cantidad - Valor");
    out << kSeparator;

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
    for (const QList<Row>* part : {&lines, &custom}) {
        for (const Row& l : *part)
            out << receiptName(text(l.at(0))) + QStringLiteral(" - ") + text(l.at(2)) + QStringLiteral(" - ")
                       + text(l.at(1));
    }

    out << kSeparator;
    out << QStringLiteral("Descuento ") + text(v.at(3));
    out << QStringLiteral("Total ") + text(v.at(4));
    out << QStringLiteral("Valor Pagado ") + text(v.at(5));
    out << QStringLiteral("Cambio ") + text(v.at(6));
    out << kSeparator;
    if (config.commonRegime()) {
        out << QStringLiteral("** Detalles del IVA **");
        out << QStringLiteral("Tipo - Compra - Base/Imp - IVA");
        out << QStringLiteral("A=16% -") + text(v.at(4)) + QStringLiteral(" - ") + realText(v.at(9))
                   + QStringLiteral(" - ") + realText(v.at(10));
    }
    out << kSeparator;
    out << QStringLiteral("Vendedor: ") + text(seller);
    out << kSeparator;
    out << optionalFileLines(QStringLiteral("config-pie.qlx"));
    out << kSeparator;
    out << QStringLiteral("..::GRACIAS POR SU COMPRA::..");
    out << kBlank;
    out << kSeparator;
    return out;
}

void saveReceipt(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& l : lines) {
        bytes += l.toUtf8();
        bytes += "\r\n";
    }
    writeFileAtomically(resolvePath(QStringLiteral("Venta.txt")), bytes);
}

void printLines(QPrinter& printer, const QStringList& lines, int pointSize)
{
    QPainter p;
    if (!p.begin(&printer))
        throw Error(QStringLiteral("No se pudo iniciar la impresión de la orden de compra"));
    struct Ender {
        QPainter& p;
        ~Ender() { p.end(); }
    } ender{p};

    QFont font(QStringLiteral("Courier New"));
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(qMax(1, pointSize));
    p.setFont(font);
    const QFontMetrics fm(p.font(), p.device());
    const int x = 10;
    int y = 10;
    const int bottom = p.device()->height() - 10;
    for (int i = 0; i < lines.size(); ++i) {
        p.drawText(x, y + fm.ascent(), lines.at(i));
        y += fm.height();
        if (y >= bottom) {
            if (i + 1 < lines.size() && !printer.newPage())
                throw Error(QStringLiteral("No se pudo empezar una página nueva de la orden de compra"));
            y = 10;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void PrintReceipt(const QString& orderNo)
{
    const Config config = readConfig();
    const int size = wholeSetting(QStringLiteral("tamletra"), config.fontSize);
    const QStringList lines = receiptLines(base(), config, orderNo);
    QPrinter printer(QPrinter::HighResolution);
    dialogs().PrinterSetup(printer);  // printing goes on with the printer then selected
    saveReceipt(lines);
    printLines(printer, lines, size);
}

} // namespace trv
