#pragma once
// Helpers of the report tests: a small shop with known sales, the text that
// a PDF shows (pdftotext), and the rows of the .xlsx and .html exports.
#include "domainkit.h"

#include <QMap>
#include <QProcess>
#include <QTime>
#include <QRegularExpression>
#include <cmath>
#include <memory>

namespace rk {

// Sales between 2026-02-28 and 2026-03-11 by two sellers (and one whose user
// no longer exists), paid "Efectivo" in several letter cases, "credito",
// "Tarjeta"; products sold on several lines; categories that differ only in
// letter case; clients including the generic client 0.
inline void addShop(tk::Folder& fx)
{
    fx.exec(QStringLiteral(
        "INSERT INTO usuario VALUES (1, 'Ana Gómez', 'ana', '', 'Administrador');"
        "INSERT INTO usuario VALUES (2, 'Luis Pérez', 'luis', '', 'Empleado');"
        "INSERT INTO categoria VALUES (1, 'Bebidas', 'b.jpg', 'imagenes\\iconos\\b.jpg');"
        "INSERT INTO categoria VALUES (2, 'Comidas', 'c.jpg', '');"
        "INSERT INTO categoria VALUES (3, 'BEBIDAS', 'b2.jpg', '');"
        "INSERT INTO producto VALUES (1, 2, 'Hamburguesa', 10, '', '7701000000011');"
        "INSERT INTO producto VALUES (2, 1, 'Agua', 2500, '', '7701000000028');"
        "INSERT INTO producto VALUES (3, 3, 'jugo', 4000, '', '7701000000035');"
        "INSERT INTO producto VALUES (4, 2, 'Arepa', 3000, '', '7701000000042');"
        "INSERT INTO producto VALUES (5, 99, 'Huerfano', 1000, '', '7701000000059');"
        "INSERT INTO ingredientes VALUES (1, 'Pan', 10, '', '', 'Unidad');"
        "INSERT INTO ingredientes VALUES (2, 'Carne', 10, '', '', 'Unidad');"
        "INSERT INTO ingredientes VALUES (3, 'Salsa', 10, '', '', 'Gramos');"
        "INSERT INTO ingredientes VALUES (4, 'Naranja', 10, '', '', 'Unidad');"
        "INSERT INTO producto_has_ingredientes VALUES (1, 1, 1);"
        "INSERT INTO producto_has_ingredientes VALUES (1, 2, 2);"
        "INSERT INTO producto_has_ingredientes VALUES (1, 3, 12.5);"
        "INSERT INTO producto_has_ingredientes VALUES (3, 4, 3);"
        "INSERT INTO cliente VALUES ('0', 'Cliente', 'General', '', '', '', '', '');"
        "INSERT INTO cliente VALUES ('80100', 'Marta', 'Zapata', '3001234567', 'Calle 1 # 2-3', '', '', '');"
        "INSERT INTO cliente VALUES ('80200', 'Jorge', 'Arias', '3109876543', 'Carrera 7, 45', '', '', '');"
        // cod, user, client, date, time, discount, total, sub, IVA, payment, paid, change
        "INSERT INTO ventas VALUES (1, 1, '0', '2026-03-01', '10:00:00', 0, 11600, 10000.0, 1600.0, 'Efectivo', 20000, 8400);"
        "INSERT INTO ventas VALUES (2, 2, '80100', '2026-03-05', '12:30:00', 500, 10000, 8620.69, 1379.31, 'EFECTIVO', 10000, 0);"
        "INSERT INTO ventas VALUES (3, 1, '0', '2026-03-10', '18:45:10', 0, 5800, 5000.0, 800.0, 'credito', 5800, 0);"
        "INSERT INTO ventas VALUES (4, 1, '0', '2026-03-11', '09:00:00', 0, 2320, 2000.0, 320.0, 'Credito', 2320, 0);"
        "INSERT INTO ventas VALUES (5, 9, '0', '2026-03-06', '11:11:11', 0, 1000, 862.07, 137.93, 'efectivo', 1000, 0);"
        "INSERT INTO ventas VALUES (6, 2, '0', '2026-02-28', '23:59:59', 0, 3480, 3000.0, 480.0, 'Efectivo', 5000, 1520);"
        "INSERT INTO ventas VALUES (7, 2, '80200', '2026-03-07', '15:00:00', 100, 4540, 4000.0, 640.0, 'Tarjeta', 4540, 0);"
        // Hamburguesa (price 10) on two lines, 2 and 3 units; Agua once; jugo once.
        "INSERT INTO producto_has_ventas VALUES ('1', 1, 2);"
        "INSERT INTO producto_has_ventas VALUES ('1', 2, 3);"
        "INSERT INTO producto_has_ventas VALUES ('2', 2, 4);"
        "INSERT INTO producto_has_ventas VALUES ('3', 3, 1);"
        "INSERT INTO producto_has_ventas VALUES ('5', 3, 7);"));
}

inline QString run(const QString& program, const QStringList& args, int* rc = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (rc)
        *rc = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of each page of a PDF as pdftotext lays it out, each line with
// its blanks collapsed (the spacing follows the fonts of the machine), empty
// lines dropped, today's date replaced by "<fecha>".
inline QStringList pdfPages(const QString& pdf)
{
    QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    text.replace(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("<fecha>"));
    QStringList pages = text.split(QChar(0x0C));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString& p : pages) {
        QStringList lines;
        for (const QString& l : p.split(QLatin1Char('\n')))
            if (!l.simplified().isEmpty())
                lines << l.simplified();
        p = lines.join(QLatin1Char('\n'));
    }
    return pages;
}

inline QString referenceDir()
{
    return QStringLiteral(TRV_SOURCE_DIR "/tests/reports/data/");
}

// The pages joined with a form-feed line, as the reference files hold them.
inline QString joinedPages(const QStringList& pages)
{
    return pages.join(QStringLiteral("\n\f\n")) + QLatin1Char('\n');
}

inline QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Cells of each row of the first sheet of an .xlsx (inline strings and
// numbers), by column position.
inline QList<QStringList> xlsxRows(const QString& file)
{
    const QString xml = run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
    QList<QStringList> out;
    static const QRegularExpression rowRe(QStringLiteral("<row [^>]*>(.*?)</row>"));
    static const QRegularExpression cellRe(
        QStringLiteral("<c r=\"([A-Z]+)\\d+\"[^>]*?(?:/>|>(.*?)</c>)"));
    static const QRegularExpression valRe(QStringLiteral("<(?:v|t[^>]*)>(.*?)</(?:v|t)>"));
    auto it = rowRe.globalMatch(xml);
    while (it.hasNext()) {
        const auto row = it.next();
        QStringList cells;
        auto ci = cellRe.globalMatch(row.captured(1));
        while (ci.hasNext()) {
            const auto c = ci.next();
            int col = 0;
            for (QChar ch : c.captured(1))
                col = col * 26 + (ch.unicode() - 'A' + 1);
            while (cells.size() < col - 1)
                cells << QString();
            const auto v = valRe.match(c.captured(2));
            QString t = v.hasMatch() ? v.captured(1) : QString();
            t.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
            cells << t;
        }
        out << cells;
    }
    return out;
}

// A cell of an .xlsx as a spreadsheet reads it: its type, its value and the
// number format it is shown through.
struct XlsxCell {
    enum Kind { Empty, Text, Number } kind = Empty;
    QString text;        // Text: the string
    double number = 0;   // Number: the stored value
    QString format;      // the number format ("General" when none)
    bool isDate() const { return kind == Number && format.contains(QLatin1String("yy")); }
    bool isTime() const { return kind == Number && format.contains(QLatin1String("ss")) && !isDate(); }
    // The value as the pages write it: dates yyyy-MM-dd, times HH:mm:ss,
    // numbers with up to 15 significant digits and a decimal point.
    QString shown() const
    {
        if (isDate())
            return QDate(1899, 12, 30).addDays(qint64(number)).toString(QStringLiteral("yyyy-MM-dd"));
        if (isTime())
            return QTime(0, 0).addMSecs(int(std::llround(number * 86400000.0))).toString(QStringLiteral("HH:mm:ss"));
        if (kind == Number)
            return QString::number(number, 'g', 15);
        return text;
    }
};

inline QString xmlText(QString t)
{
    return t.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The first sheet of an .xlsx read from its XML parts: rows of cells by
// column position (a missing cell is Empty), and the column widths.
struct XlsxSheet {
    QList<QList<XlsxCell>> rows;   // by row number, from row 1
    QMap<int, double> widths;      // column (0-based) -> width in characters
};

inline XlsxSheet xlsxSheet(const QString& file)
{
    auto part = [&](const char* name) {
        return run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QString::fromLatin1(name)});
    };
    const QString sheetXml = part("xl/worksheets/sheet1.xml");
    const QString stylesXml = part("xl/styles.xml");
    const QString sharedXml = part("xl/sharedStrings.xml");

    QMap<int, QString> codes = {{0, "General"},   {1, "0"},         {2, "0.00"},    {3, "#,##0"},
                                {4, "#,##0.00"},  {14, "mm-dd-yy"}, {20, "h:mm"},   {21, "h:mm:ss"},
                                {22, "m/d/yy h:mm"}};
    static const QRegularExpression numFmtRe(QStringLiteral("<numFmt numFmtId=\"(\\d+)\" formatCode=\"([^\"]*)\""));
    for (auto it = numFmtRe.globalMatch(stylesXml); it.hasNext();) {
        const auto m = it.next();
        codes.insert(m.captured(1).toInt(), xmlText(m.captured(2)));
    }
    QList<int> xfFormat;
    static const QRegularExpression xfsRe(QStringLiteral("<cellXfs[^>]*>(.*?)</cellXfs>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression xfRe(QStringLiteral("<xf\\b([^>]*)>"));
    static const QRegularExpression idRe(QStringLiteral("numFmtId=\"(\\d+)\""));
    for (auto it = xfRe.globalMatch(xfsRe.match(stylesXml).captured(1)); it.hasNext();)
        xfFormat << idRe.match(it.next().captured(1)).captured(1).toInt();

    QStringList shared;
    static const QRegularExpression siRe(QStringLiteral("<si>(.*?)</si>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tRe(QStringLiteral("<t[^>]*>(.*?)</t>"), QRegularExpression::DotMatchesEverythingOption);
    for (auto it = siRe.globalMatch(sharedXml); it.hasNext();) {
        QString t;
        for (auto ti = tRe.globalMatch(it.next().captured(1)); ti.hasNext();)
            t += xmlText(ti.next().captured(1));
        shared << t;
    }

    XlsxSheet out;
    static const QRegularExpression colRe(QStringLiteral("<col min=\"(\\d+)\" max=\"(\\d+)\" width=\"([0-9.]+)\""));
    for (auto it = colRe.globalMatch(sheetXml); it.hasNext();) {
        const auto m = it.next();
        for (int c = m.captured(1).toInt(); c <= m.captured(2).toInt(); ++c)
            out.widths.insert(c - 1, m.captured(3).toDouble());
    }
    static const QRegularExpression rowRe(QStringLiteral("<row r=\"(\\d+)\"[^>]*>(.*?)</row>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cellRe(QStringLiteral("<c r=\"([A-Z]+)\\d+\"([^>]*?)(?:/>|>(.*?)</c>)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression sRe(QStringLiteral("\\bs=\"(\\d+)\""));
    static const QRegularExpression typeRe(QStringLiteral("\\bt=\"(\\w+)\""));
    static const QRegularExpression vRe(QStringLiteral("<v>(.*?)</v>"));
    for (auto it = rowRe.globalMatch(sheetXml); it.hasNext();) {
        const auto row = it.next();
        const int r = row.captured(1).toInt();
        while (out.rows.size() < r)
            out.rows << QList<XlsxCell>();
        QList<XlsxCell>& cells = out.rows[r - 1];
        for (auto ci = cellRe.globalMatch(row.captured(2)); ci.hasNext();) {
            const auto c = ci.next();
            int col = 0;
            for (QChar ch : c.captured(1))
                col = col * 26 + (ch.unicode() - 'A' + 1);
            while (cells.size() < col)
                cells << XlsxCell();
            XlsxCell& cell = cells[col - 1];
            const QString attrs = c.captured(2), body = c.captured(3);
            const auto sm = sRe.match(attrs);
            const int xf = sm.hasMatch() ? sm.captured(1).toInt() : 0;
            cell.format = codes.value(xfFormat.value(xf, 0), QStringLiteral("General"));
            const QString type = typeRe.match(attrs).captured(1);
            if (type == QLatin1String("inlineStr") || type == QLatin1String("str")) {
                cell.kind = XlsxCell::Text;
                for (auto ti = tRe.globalMatch(body); ti.hasNext();)
                    cell.text += xmlText(ti.next().captured(1));
            } else if (type == QLatin1String("s")) {
                cell.kind = XlsxCell::Text;
                cell.text = shared.value(vRe.match(body).captured(1).toInt());
            } else if (vRe.match(body).hasMatch()) {
                cell.kind = XlsxCell::Number;
                cell.number = vRe.match(body).captured(1).toDouble();
            }
        }
    }
    return out;
}

// Rows of a CSV file read as a CSV reader does: fields split on `sep`
// outside double quotes, "" inside quotes is one quote, lines end at CR LF or
// LF outside quotes. A leading byte-order mark is dropped.
inline QList<QStringList> csvRows(const QByteArray& bytes, QChar sep)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += ch;
                ++i;
            } else if (ch == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (ch == sep) {
            row << field;
            field.clear();
            any = true;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            row << field;
            rows << row;
            row.clear();
            field.clear();
            any = false;
        } else {
            field += ch;
            any = true;
        }
    }
    if (any)
        rows << (row << field);
    return rows;
}

// Cells of each <tr> of an .html export (th and td).
inline QList<QStringList> htmlRows(const QString& file)
{
    const QString html = readText(file);
    QList<QStringList> out;
    static const QRegularExpression rowRe(QStringLiteral("<tr[^>]*>(.*?)</tr>"));
    static const QRegularExpression cellRe(QStringLiteral("<t[hd][^>]*>(.*?)</t[hd]>"));
    auto it = rowRe.globalMatch(html);
    while (it.hasNext()) {
        const auto row = it.next();
        QStringList cells;
        auto ci = cellRe.globalMatch(row.captured(1));
        while (ci.hasNext()) {
            QString t = ci.next().captured(1);
            t.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
            cells << t;
        }
        out << cells;
    }
    return out;
}

// One shop, made on first use and shared by the tests that only read it
// (a tk::Fixture for the tests that open windows).
template <class Shop = tk::Folder>
class SharedShop {
public:
    Shop& operator()()
    {
        if (!m_shop) {
            m_shop = std::make_unique<Shop>();
            addShop(*m_shop);
        }
        return *m_shop;
    }
    void reset() { m_shop.reset(); }

private:
    std::unique_ptr<Shop> m_shop;
};

} // namespace rk
