#pragma once
// The part of the test kit without windows, for the tests of the store and
// the operations (they link the domain library alone): a fresh working folder
// made by the same code that prepares a new installation, its data module,
// and helpers to read the database and files directly.
#include "store/paths.h"
#include "store/regional.h"
#include "store/settings.h"
#include "store/setup.h"
#include "store/query.h"
#include "store/ubase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <SQLiteCpp/SQLiteCpp.h>

namespace tk {

// Runs the body of one case of a data-driven test: an error the program
// throws fails that case with the error's text, and the cases after it still
// run (an exception leaving a test function would end the whole program).
template <class Body>
void runCase(Body&& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        QFAIL(qPrintable(QStringLiteral("error: ") + QString::fromUtf8(e.what())));
    }
}

// Whether the text is an EAN-13 code: 13 digits whose weighted sum (1, 3,
// 1, 3, ... from the left) is a multiple of 10. Independent of the program's
// own check digit.
inline bool isEan13(const QString& code)
{
    if (code.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 13; ++i) {
        if (!code.at(i).isDigit())
            return false;
        sum += code.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    }
    return sum % 10 == 0;
}

// A fresh working folder, the program's regional settings and a data module
// on its database, destroyed when the folder fixture ends.
class Folder {
public:
    explicit Folder(bool demo = false, bool withBase = true)
    {
        QVERIFY2(dir.isValid(), "temporary folder");
        trv::setupWorkingFolder(dir.path(), demo);
        trv::setWorkDir(dir.path());
        trv::applyRegionalSettings();
        if (withBase)
            new Tbase(qApp);
    }
    ~Folder() { delete Tbase::instancePtr(); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    QString path(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }
    Tbase& db() { return trv::base(); }

    // Reads rows with SQLite directly, without the program's layer.
    QList<QStringList> rows(const QString& sql) const
    {
        SQLite::Database d(QString(dir.path() + QStringLiteral("/BD/comidas.sqlite")).toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement st(d, sql.toStdString());
        QList<QStringList> out;
        while (st.executeStep()) {
            QStringList r;
            for (int i = 0; i < st.getColumnCount(); ++i)
                r << (st.getColumn(i).isNull() ? QStringLiteral("<null>") : QString::fromUtf8(st.getColumn(i).getText()));
            out << r;
        }
        return out;
    }
    QString value(const QString& sql) const
    {
        const auto r = rows(sql);
        return r.isEmpty() || r.first().isEmpty() ? QString() : r.first().first();
    }
    void exec(const QString& sql) const
    {
        SQLite::Database d(QString(dir.path() + QStringLiteral("/BD/comidas.sqlite")).toStdString(), SQLite::OPEN_READWRITE);
        d.exec(sql.toStdString());
    }
    QByteArray fileBytes(const QString& rel) const
    {
        QFile f(path(rel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

// Writes a w x h PNG (or any bytes) into the folder's scratch folder and
// returns its full path.
inline QString makePicture(Folder& fx, const QString& name, int w, int h)
{
    QDir().mkpath(fx.path(QStringLiteral("scratch")));
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(200, 80, 30));
    const QString p = fx.path(QStringLiteral("scratch/") + name);
    img.save(p, "PNG");
    return p;
}

inline QString makeFile(Folder& fx, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(fx.path(QStringLiteral("scratch")));
    const QString p = fx.path(QStringLiteral("scratch/") + name);
    QFile f(p);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return p;
}

} // namespace tk
