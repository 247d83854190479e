#pragma once
// Helpers of the report tests: a small shop with known sales, the text that
// a PDF shows (pdftotext), and the rows of the .xlsx and .html exports.
#include "domainkit.h"

#include <QProcess>
#include <QRegularExpression>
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
