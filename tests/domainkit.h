#pragma once
// The part of the test kit without windows, for the tests of the store and
// the operations (they link the domain library alone): a fresh working folder
// made by the same code that prepares a new installation, its data module,
// and helpers to read the database and files directly.
//
// The folder's data live in SQLite, or, when TRV_TEST_ENGINE is
// "postgresql", in a fresh database of its own on the throwaway test server
// (pgServer()); ctest runs the domain suites both ways.
#include "store/config.h"
#include "store/paths.h"
#include "store/pg_engine.h"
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

// The throwaway test server's connection string: TRV_TEST_PG, or the
// contents of the file TRV_TEST_PG_FILE names; empty when there is none.
inline QString pgServer()
{
    const QString direct = qEnvironmentVariable("TRV_TEST_PG");
    if (!direct.isEmpty())
        return direct;
    QFile f(qEnvironmentVariable("TRV_TEST_PG_FILE"));
    if (f.fileName().isEmpty() || !f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

// Whether the folders of this run keep their data on the test server.
inline bool foldersOnPostgres()
{
    return qEnvironmentVariable("TRV_TEST_ENGINE") == QLatin1String("postgresql");
}

// Config.ini with these bytes. When the folder's data are on the server the
// shop's settings are kept in its table, so they go there as the bytes give
// them (one the bytes leave out or empty is not there either), as a till
// that saved such a file would leave them.
inline void putSettings(const QString& iniPath, const QByteArray& ini)
{
    trv::writeFileAtomically(iniPath, ini);
    if (!trv::shopSettingsInDatabase())
        return;
    QList<trv::IniEntry> shop;
    for (const trv::SettingKey& k : trv::shopSettingKeys()) {
        const QString value = trv::iniValue(ini, k.section, k.key);
        if (!value.isEmpty())
            shop.append({k.section, k.key, value});
    }
    trv::base().Exec(QStringLiteral("DELETE FROM tienda"));
    trv::storeShopSettings(trv::base(), shop);
}

// Opens a case that checks something of SQLite's own (its types, its
// triggers, its functions in the test's statements): skipped, saying why,
// when the folders are on the server.
#define TK_SQLITE_ONLY(why)                                                                                         \
    if (tk::foldersOnPostgres())                                                                                    \
    QSKIP("Solo con SQLite: " why)

// An empty database on the server, dropped at the end.
class PgDatabase {
public:
    explicit PgDatabase(const QString& server)
    {
        static int made = 0;
        name = QStringLiteral("trv_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
        admin = trv::openPostgresDatabase(server);
        admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name), {});
        admin->exec(QStringLiteral("CREATE DATABASE %1").arg(name), {});
        conninfo = server + QStringLiteral(" dbname=") + name;
    }
    ~PgDatabase()
    {
        try {
            admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name), {});
        } catch (const std::exception&) {
        }
    }
    PgDatabase(const PgDatabase&) = delete;
    PgDatabase& operator=(const PgDatabase&) = delete;

    QString name;
    QString conninfo;
    std::unique_ptr<trv::Engine> admin;
};

// A real number as SQLite writes it as text: 15 significant digits, with
// a decimal point always ("3.0", "1.0e+20").
inline QString sqliteRealText(double d)
{
    QString t = QString::number(d, 'g', 15);
    if (t.contains(QLatin1String("inf")) || t.contains(QLatin1String("nan")))
        return t;
    const qsizetype e = t.indexOf(QLatin1Char('e'));
    if (!t.left(e < 0 ? t.size() : e).contains(QLatin1Char('.')))
        t.insert(e < 0 ? t.size() : e, QLatin1String(".0"));
    return t;
}

// Rows as the engine writes them, nulls as "<null>"; with `sqliteReals`,
// real numbers as SQLite writes them.
inline QList<QStringList> readRows(trv::Engine& e, const QString& sql, bool sqliteReals = false)
{
    const std::unique_ptr<trv::Cursor> c = e.query(sql, {});
    QList<QStringList> out;
    while (c->next()) {
        QStringList r;
        for (int i = 0; i < c->columns().size(); ++i)
            r << (c->type(i) == trv::ValueType::Null                  ? QStringLiteral("<null>")
                  : sqliteReals && c->type(i) == trv::ValueType::Real ? sqliteRealText(c->value(i).toDouble())
                                                                      : QString::fromUtf8(c->text(i)));
        out << r;
    }
    return out;
}

// A fresh working folder, the program's regional settings and a data module
// on its database, destroyed when the folder fixture ends.
class Folder {
public:
    explicit Folder(bool demo = false, bool withBase = true)
    {
        QVERIFY2(dir.isValid(), "temporary folder");
        if (foldersOnPostgres()) {
            const QString server = pgServer();
            QVERIFY2(!server.isEmpty(), "TRV_TEST_ENGINE=postgresql sin servidor de prueba");
            pg = std::make_unique<PgDatabase>(server);
            trv::setupWorkingFolder(dir.path(), demo, pg->conninfo);
        } else {
            trv::setupWorkingFolder(dir.path(), demo);
        }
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

    // Reads rows directly, without the program's layer, on a connection of
    // their own.
    QList<QStringList> rows(const QString& sql) const
    {
        if (pg)
            return readRows(*trv::openPostgresDatabase(pg->conninfo), sql, true);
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
        if (pg) {
            trv::openPostgresDatabase(pg->conninfo)->exec(sql, {});
            return;
        }
        SQLite::Database d(QString(dir.path() + QStringLiteral("/BD/comidas.sqlite")).toStdString(), SQLite::OPEN_READWRITE);
        d.exec(sql.toStdString());
    }
    QByteArray fileBytes(const QString& rel) const
    {
        QFile f(path(rel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<PgDatabase> pg;   // the server's database, or none (SQLite)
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
