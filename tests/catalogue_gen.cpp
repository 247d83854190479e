/*
 * Fills a prepared working folder with a synthetic catalogue derived only from the row index, so
 * equal sizes give equal data. fillCatalogue first writes the JPEG files, then inserts clients,
 * categories, products and ingredients through one prepared statement per table. All inserts share
 * one transaction, committed only at the end.
 */
#include "catalogue_gen.h"

#include <QColor>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <SQLiteCpp/SQLiteCpp.h>

namespace tk {

// Starts from the default sizes, so categories and pictures keep their defaults while the scaled
// counts grow.
CatalogueSize CatalogueSize::scaled(int scale)
{
    CatalogueSize s;
    s.clients *= scale;
    s.products *= scale;
    s.ingredients *= scale;
    return s;
}

// Worked values: i = 0 gives 10000000, i = 1 gives 10007919.
QString generatedCedula(int i)
{
    // A permutation of 8-digit numbers so that cedulas do not follow the rows.
    const qint64 n = 10000000 + (qint64(i) * 7919) % 89999999;
    return QString::number(n);
}

QString generatedProductName(int i)
{
    return QStringLiteral("Producto %1").arg(i + 1, 6, 10, QLatin1Char('0'));
}

QString generatedCategoryName(int i)
{
    return QStringLiteral("Categoria %1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

namespace {

const char* const kNames[] = {"Ana", "Luis", "Marta", "Carlos", "Laura", "Jorge", "Sofia", "Pedro", "Lucia", "Diego"};
const char* const kSurnames[] = {"Gomez", "Perez", "Rodriguez", "Lopez", "Martinez", "Garcia", "Torres", "Ramirez"};

// Background hue and the twelve ellipses depend only on `seed`, so each file number always looks
// the same; `w` and `h` must be nonzero because positions are taken modulo them.
void writePicture(const QString& file, int seed, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor::fromHsv((seed * 47) % 360, 160, 220));
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 12; ++k) {
        p.setBrush(QColor::fromHsv((seed * 31 + k * 29) % 360, 200, 180));
        p.drawEllipse((k * 53 + seed * 17) % w, (k * 37 + seed * 11) % h, w / 4, h / 4);
    }
    p.end();
    img.save(file, "JPG", 85);
}

} // namespace

void fillCatalogue(const QString& dir, const CatalogueSize& size)
{
    // The folder must exist before QImage::save can write into it.
    QDir(dir).mkpath(QStringLiteral("imagenes/iconos/productos"));
    for (int k = 0; k < size.pictures; ++k)
        writePicture(dir + QStringLiteral("/imagenes/iconos/productos/foto%1.jpg").arg(k + 1), k, 640, 480);
    for (int c = 0; c < size.categories; ++c)
        writePicture(dir + QStringLiteral("/imagenes/iconos/cat%1.jpg").arg(c + 1), 100 + c, 320, 240);

    // Opened read-write without create, so the database file and its tables must already exist.
    SQLite::Database db((dir + QStringLiteral("/BD/comidas.sqlite")).toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Transaction t(db);
    {
        SQLite::Statement st(db, "INSERT INTO cliente VALUES (?, ?, ?, ?, ?, NULL, ?, ?)");
        // Each call executes, then resets, so the same statement is bound again for the next row.
        auto add = [&st](const QString& ced, const QString& nom, const QString& ape, const QString& tel,
                         const QString& dirText, const QString& birth, const QString& mail) {
            st.bind(1, ced.toStdString());
            st.bind(2, nom.toStdString());
            st.bind(3, ape.toStdString());
            st.bind(4, tel.toStdString());
            st.bind(5, dirText.toStdString());
            st.bind(6, birth.toStdString());
            st.bind(7, mail.toStdString());
            st.exec();
            st.reset();
        };
        // The generic client "0" comes first; generated cedulas start at 10000000, so they never
        // clash with it.
        add(QStringLiteral("0"), QStringLiteral("Cliente"), QStringLiteral("General"), QStringLiteral("0"),
            QStringLiteral("-"), QString(), QString());
        for (int i = 0; i < size.clients; ++i) {
            const QString nom = QString::fromLatin1(kNames[i % 10]);
            const QString ape = QString::fromLatin1(kSurnames[(i / 10) % 8]);
            // Phones are "3" followed by nine digits; birth dates run from 1960-01-01 up to 15999
            // days later.
            add(generatedCedula(i), nom, ape, QStringLiteral("3%1").arg(100000000 + (i * 37) % 899999999),
                QStringLiteral("Calle %1 # %2-%3").arg(i % 200).arg(i % 97).arg(i % 53),
                QDate(1960, 1, 1).addDays((i * 13) % 16000).toString(QStringLiteral("yyyy-MM-dd")),
                nom.toLower() + QString::number(i) + QStringLiteral("@correo.com"));
        }
    }
    {
        SQLite::Statement st(db, "INSERT INTO categoria VALUES (?, ?, ?, '')");
        for (int c = 0; c < size.categories; ++c) {
            st.bind(1, c + 1);
            st.bind(2, generatedCategoryName(c).toStdString());
            st.bind(3, QStringLiteral("cat%1.jpg").arg(c + 1).toStdString());
            st.exec();
            st.reset();
        }
    }
    {
        SQLite::Statement st(db, "INSERT INTO producto VALUES (?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < size.products; ++i) {
            st.bind(1, i + 1);
            // Needs at least one category and one picture whenever products are made, since both
            // are used modulo. Worked example with defaults, i = 25: category 6, price 2250,
            // picture foto2.jpg, code 7700000000025.
            st.bind(2, i % size.categories + 1);
            st.bind(3, generatedProductName(i).toStdString());
            // Prices cycle in steps of 50 from 1000 to 20950.
            st.bind(4, 1000 + (i * 50) % 20000);
            st.bind(5, QStringLiteral("imagenes\\iconos\\productos\\foto%1.jpg").arg(i % size.pictures + 1).toStdString());
            st.bind(6, QString::number(7700000000000LL + i).toStdString());
            st.exec();
            st.reset();
        }
    }
    {
        SQLite::Statement st(db, "INSERT INTO ingredientes VALUES (?, ?, ?, '2026-01-01', '2027-06-30', 'Unidad')");
        for (int i = 0; i < size.ingredients; ++i) {
            st.bind(1, i + 1);
            st.bind(2, QStringLiteral("Ingrediente %1").arg(i + 1, 6, 10, QLatin1Char('0')).toStdString());
            // Stock cycles from 0 to 39.
            st.bind(3, double(i % 40));
            st.exec();
            st.reset();
        }
    }
    // Nothing is saved unless every insert succeeded; leaving earlier by an exception rolls the
    // transaction back.
    t.commit();
}

} // namespace tk
