/*
 * Prepares a working folder for a new installation: it makes the subfolders, copies the
 * installation resources, draws the category icons and the logo, then builds the database. With a
 * connection string the tables go to PostgreSQL and Config.ini is pointed at it; otherwise the
 * SQLite file is built under a temporary name and renamed into place. Folder writes a file only
 * when it is absent and records each new relative name in the SetupReport. The demo rows come from
 * addDemoRows, which takes an exec callback, so the same rows reach both engines.
 */
#include "store/setup.h"
#include "store/schema.h"
#include "store/config.h"
#include "store/barcode.h"
#include "store/errors.h"
#include "store/settings.h"
#include "store/pg_engine.h"

#include <QColor>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <SQLiteCpp/SQLiteCpp.h>
#include <functional>

// The resources of a static library are registered by hand.
static void initInstallResources()
{
    // Kept in a function outside the trv namespace, because the macro declares a function at
    // global scope.
    Q_INIT_RESOURCE(install);
    Q_INIT_RESOURCE(resources);
}

namespace trv {

void initResources()
{
    // Registration runs once per process; later calls return at once.
    static bool done = false;
    if (!done) {
        initInstallResources();
        done = true;
    }
}

namespace {

QByteArray resource(const QString& name)
{
    initResources();
    // The name is a path below the ":/install/" resource folder, for example
    // "tutorial/tutorial.html".
    QFile f(QStringLiteral(":/install/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Falta el recurso de instalación %1").arg(name));
    return f.readAll();
}

// Resolves names relative to dir and appends each file it creates to the caller's report, which it
// holds by reference and must not outlive.
struct Folder {
    QDir dir;
    SetupReport& report;

    QString path(const QString& rel) const { return dir.absoluteFilePath(rel); }
    bool exists(const QString& rel) const { return QFileInfo::exists(path(rel)); }

    void mkdir(const QString& rel)
    {
        if (!dir.mkpath(rel))
            throw FileError(QStringLiteral("No se puede crear la carpeta %1").arg(path(rel)));
    }
    // An existing file is left untouched and is not reported, so running setup again never
    // overwrites a shop's own files.
    void write(const QString& rel, const QByteArray& bytes)
    {
        if (exists(rel))
            return;
        writeFileAtomically(path(rel), bytes);
        report.created << rel;
    }
    // The resource is read before write() checks the target, so a missing resource throws even
    // when the file already exists.
    void copy(const QString& rel, const QString& res) { write(rel, resource(res)); }
    // Unlike write(), the image is saved straight to its final path; quality 90 is handed to Qt's
    // writer for either format.
    void image(const QString& rel, const QImage& img, const char* format)
    {
        if (exists(rel))
            return;
        if (!img.save(path(rel), format, 90))
            throw FileError(QStringLiteral("No se puede escribir la imagen %1").arg(path(rel)));
        report.created << rel;
    }
};

// The file name of a category icon, its two-letter label and its ARGB background colour.
struct IconLook {
    const char* name;
    const char* label;
    QRgb colour;
};

// Fifteen icons, in the order defaultIconNames() returns them; the demo categories use six of
// them.
const IconLook kIcons[] = {
    {"aguar.jpg", "AG", 0xff3f7fbf},      {"arepas.jpg", "AR", 0xffd9a441},
    {"carnes.jpg", "CA", 0xffa8322d},     {"cervezas.jpg", "CE", 0xffc98b1e},
    {"gaseosas.jpg", "GA", 0xff2f8f6f},   {"hamburguesas.jpg", "HA", 0xffb5562a},
    {"jugos.jpg", "JU", 0xffe07b24},      {"mazorca.jpg", "MA", 0xffc9a227},
    {"pastas.jpg", "PA", 0xffb8873a},     {"patacon.jpg", "PT", 0xff7f9a35},
    {"perros.jpg", "PE", 0xff9c4a2f},     {"pinchos.jpg", "PI", 0xff8a3b52},
    {"pizzas.jpg", "PZ", 0xffc0392b},     {"sandwich.jpg", "SA", 0xff6d8b3a},
    {"suizos.jpg", "SU", 0xff5b6fa8},
};

// A plate with the category's initials on the category's colour.
QImage drawIcon(const IconLook& look)
{
    // RGB32 has no alpha channel, matching the JPEG it is saved as. A translucent ring spans
    // 10..90, a cream disc 18..82, and the label is centred in that 64-pixel disc.
    QImage img(100, 100, QImage::Format_RGB32);
    img.fill(QColor(look.colour));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(QRectF(10, 10, 80, 80));
    p.setBrush(QColor(255, 250, 240));
    p.drawEllipse(QRectF(18, 18, 64, 64));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(28);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(look.colour).darker(130));
    p.drawText(QRectF(18, 18, 64, 64), Qt::AlignCenter, QString::fromLatin1(look.label));
    return img;
}

QImage drawLogo()
{
    // Transparent ARGB for the PNG. It has a 72-pixel rounded square with "T" at the left, the
    // name starting at x=88 and a smaller subtitle below it from y=62.
    QImage img(320, 100, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc0, 0x5a, 0x1c));
    p.drawRoundedRect(QRectF(4, 14, 72, 72), 16, 16);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(44);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(4, 14, 72, 72), Qt::AlignCenter, QStringLiteral("T"));
    p.setPen(QColor(0x5a, 0x3a, 0x22));
    p.drawText(QRectF(88, 8, 230, 60), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Trivanta"));
    f.setBold(false);
    f.setPixelSize(15);
    p.setFont(f);
    p.drawText(QRectF(90, 62, 230, 24), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Comidas rápidas"));
    return img;
}

// Declared ahead because addDemoData's lambda calls it before its definition.
void exec(SQLite::Database& db, const QString& sql, const QVariantList& params);

using ExecFn = std::function<void(const QString& sql, const QVariantList& params)>;
// The rows go through a callback so that the SQLite path (exec below) and the PostgreSQL path
// (Engine::exec) insert exactly the same data.
void addDemoRows(const ExecFn& exec);

void addDemoData(SQLite::Database& db)
{
    // Every demo row lands or none does: the transaction rolls back in its destructor when
    // commit() is not reached.
    SQLite::Transaction t(db);
    addDemoRows([&db](const QString& sql, const QVariantList& params) { exec(db, sql, params); });
    t.commit();
}

void addDemoRows(const ExecFn& exec)
{
    // Dates are relative to today, so the demo stock looks bought two days ago and each ingredient
    // expires i.dias days from now.
    const QDate today = QDate::currentDate();
    const QString d = today.toString(QStringLiteral("yyyy-MM-dd"));
    auto ahead = [&](int days) { return today.addDays(days).toString(QStringLiteral("yyyy-MM-dd")); };
    auto past = [&](int days) { return today.addDays(-days).toString(QStringLiteral("yyyy-MM-dd")); };

    const QList<QStringList> categories = {
        {"Hamburguesas", "hamburguesas.jpg"}, {"Perros", "perros.jpg"}, {"Pizzas", "pizzas.jpg"},
        {"Arepas", "arepas.jpg"},             {"Gaseosas", "gaseosas.jpg"}, {"Jugos", "jugos.jpg"},
    };
    // Products and recipes name categories by position 1..6, so these rows must receive ids in
    // this order; the stored icon path uses backslashes.
    for (const QStringList& c : categories)
        exec(QStringLiteral("INSERT INTO categoria VALUES (NULL, ?, ?, ?)"),
             {c[0], c[1], QStringLiteral("imagenes\\iconos\\") + c[1]});

    // One ingredient: name, quantity in stock, unit and days until it expires. The position in the
    // list (1..14) is the id that the recipes use.
    struct Ing { const char* nom; double cant; const char* unidad; int dias; };
    const Ing ingredients[] = {
        {"Pan hamburguesa", 60, "Unidad", 6},   {"Carne de res", 45, "Unidad", 4},
        {"Queso", 80, "Porcion", 15},           {"Tomate", 12, "Unidad", 5},
        {"Lechuga", 3, "Porcion", 3},           {"Salchicha", 50, "Unidad", 20},
        {"Pan perro", 50, "Unidad", 6},         {"Masa pizza", 18, "Unidad", 8},
        {"Jamon", 60, "Porcion", 10},           {"Pina", 25, "Porcion", 7},
        {"Salsa de tomate", 4000, "CC", 90},    {"Arepa", 40, "Unidad", 10},
        {"Gaseosa 350 ml", 48, "Unidad", 180},  {"Naranja", 100, "Unidad", 9},
    };
    for (const Ing& i : ingredients)
        exec(QStringLiteral("INSERT INTO ingredientes VALUES (NULL, ?, ?, ?, ?, ?)"),
             {QString::fromUtf8(i.nom), i.cant, past(2), ahead(i.dias), QString::fromUtf8(i.unidad)});

    // cat is a category position. Each receta pair is (ingredient position, quantity used per
    // product): "Pizza jamon y queso" takes 0.25 of ingredient 8 (Masa pizza) and 30 of ingredient
    // 11 (Salsa de tomate, in CC).
    struct Prod { int cat; const char* nom; int precio; const char* icon; QList<QPair<int, double>> receta; };
    const Prod products[] = {
        {1, "Hamburguesa sencilla", 8500, "hamburguesas.jpg", {{1, 1}, {2, 1}, {4, 1}, {5, 1}, {11, 20}}},
        {1, "Hamburguesa doble", 12500, "hamburguesas.jpg", {{1, 1}, {2, 2}, {3, 2}, {4, 1}, {5, 1}}},
        {2, "Perro sencillo", 6500, "perros.jpg", {{6, 1}, {7, 1}, {11, 15}}},
        {2, "Perro especial", 9000, "perros.jpg", {{6, 1}, {7, 1}, {3, 1}, {9, 1}}},
        {3, "Pizza jamon y queso", 6000, "pizzas.jpg", {{8, 0.25}, {9, 1}, {3, 1}, {11, 30}}},
        {3, "Pizza hawaiana", 6500, "pizzas.jpg", {{8, 0.25}, {9, 1}, {10, 1}, {3, 1}}},
        {4, "Arepa con queso", 4500, "arepas.jpg", {{12, 1}, {3, 1}}},
        {5, "Gaseosa", 3000, "gaseosas.jpg", {{13, 1}}},
        {6, "Jugo de naranja", 4000, "jugos.jpg", {{14, 3}}},
    };
    // id follows the insert order, so it must equal the producto id. It feeds both the barcode and
    // the recipe rows.
    int id = 0;
    for (const Prod& p : products) {
        ++id;
        exec(QStringLiteral("INSERT INTO producto VALUES (NULL, ?, ?, ?, ?, ?)"),
             {p.cat, QString::fromUtf8(p.nom), p.precio, QStringLiteral("imagenes\\iconos\\") + QString::fromUtf8(p.icon),
              makeProductBarcode(id)});
        for (const auto& r : p.receta)
            exec(QStringLiteral("INSERT INTO producto_has_ingredientes VALUES (?, ?, ?)"), {id, r.first, r.second});
    }

    // One client has a birthday today.
    const QDate bday(today.year() - 31, today.month(), today.month() == 2 && today.day() == 29 ? 28 : today.day());
    // Eight values per row in the cliente column order. QVariant() binds NULL, while "" is stored
    // as empty text, not NULL.
    const QList<QVariantList> clients = {
        {"1020304050", "Laura", "Gómez", "3105550101", "Calle 45 # 12-30", QVariant(), bday.toString(QStringLiteral("yyyy-MM-dd")), "laura.gomez@correo.co"},
        {"79555123", "Andrés", "Pérez", "3125550202", "Carrera 7 # 80-15", QVariant(), "1985-03-21", "andres.perez@correo.co"},
        {"52987654", "Marta", "Rodríguez", "3205550303", "Avenida 68 # 24-10", QVariant(), "1990-11-02", ""},
        {"1098765432", "Camilo", "Torres", "3005550404", "Calle 100 # 15-20", QVariant(), "", "camilo.t@correo.co"},
    };
    for (const QVariantList& c : clients)
        exec(QStringLiteral("INSERT INTO cliente VALUES (?, ?, ?, ?, ?, ?, ?, ?)"), c);
    Q_UNUSED(d);
}

// Binds by position from 1. Invalid or null variants bind NULL, Int and LongLong bind a 64-bit
// integer, Double binds a real, and everything else binds its UTF-8 text.
void exec(SQLite::Database& db, const QString& sql, const QVariantList& params)
{
    SQLite::Statement st(db, sql.toStdString());
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        if (!v.isValid() || v.isNull())
            st.bind(i + 1);
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            st.bind(i + 1, static_cast<int64_t>(v.toLongLong()));
        else if (v.typeId() == QMetaType::Double)
            st.bind(i + 1, v.toDouble());
        else
            st.bind(i + 1, v.toString().toStdString());
    }
    // Runs the statement once. Errors leave as SQLite::Exception, and setupWorkingFolder turns
    // them into DbError.
    st.exec();
}

// The settings of a new shop; the demo adds the first-steps tutorial before
// them.
const char* kDefaultConfig =
    "[general]\n"
    "imagen=reporte.png\n"
    "cliente=SI\n"
    "impresion=SI\n"
    "icono=iconos.txt\n"
    "[facturacion]\n"
    "encabezado=Trivanta V 1.1\n"
    "piedepagina=Gracias por su Compra\n"
    "Pre=16T\n"
    "de=1\n"
    "hasta=10000\n"
    "digitos=5\n"
    "regimen=COMUN\n"
    "tamletra=7\n"
    "[inventario]\n"
    "controlinv=C\n"
    "fechainv=\n"
    "mostraring=SI\n"
    "[advertencia]\n"
    "maximo=20\n"
    "minimo=6\n"
    "[alerta]\n"
    "max=5\n";

// The same bytes as defaultSettings() with a [tooltip] section, Activo=NO, placed before them.
QByteArray demoConfig()
{
    return QByteArray("[tooltip]\nActivo=NO\n") + kDefaultConfig;
}

} // namespace

QByteArray defaultSettings()
{
    return QByteArray(kDefaultConfig);
}

// Decides by table counts in the current schema. With zero tables the database is empty and the
// result is false. True requires all three of usuario, ventas and esquema. Anything else throws;
// for example, a database holding clientes and usuario counts 1 of the three and is refused.
bool postgresHasTables(Engine& db, const QString& conninfo)
{
    const std::unique_ptr<Cursor> c = db.query(
        QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema()"), {});
    // count(*) yields exactly one row, which next() must reach before value() is read.
    c->next();
    if (c->value(0).toLongLong() == 0)
        return false;
    const std::unique_ptr<Cursor> ours = db.query(
        QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema() "
                       "AND table_name IN ('usuario', 'ventas', 'esquema')"),
        {});
    ours->next();
    if (ours->value(0).toLongLong() == 3)
        return true;
    throw DbError(QStringLiteral("La base de datos PostgreSQL %1 no está vacía y no es de Trivanta: use una base de "
                                 "datos nueva (createdb)")
                      .arg(conninfoForDisplay(conninfo)));
}

// The base schema comes first, then every schema step in order, and only then the esquema row at
// latestSchemaVersion(), since all the steps have already run.
void createPostgresTables(Engine& db)
{
    db.exec(QString::fromUtf8(resource(QStringLiteral("schema-pg.sql"))), {});
    for (const SchemaStep& s : schemaSteps()) {
        for (const QString& sql : s.sql)
            db.exec(sql, {});
    }
    db.exec(QStringLiteral("CREATE TABLE esquema (version INTEGER NOT NULL)"), {});
    db.exec(QStringLiteral("INSERT INTO esquema (version) VALUES (?)"), {latestSchemaVersion()});
}

bool setupPostgresDatabase(const QString& conninfo, bool demo)
{
    const std::unique_ptr<Engine> db = openPostgresDatabase(conninfo);
    // A database in use already keeps its tables.
    if (postgresHasTables(*db, conninfo))
        return false;
    // Table creation and demo rows share one transaction. On any exception it is rolled back, a
    // failing rollback is ignored, and the original exception is rethrown.
    db->begin();
    try {
        createPostgresTables(*db);
        if (demo)
            addDemoRows([&db](const QString& sql, const QVariantList& params) { db->exec(sql, params); });
        db->commit();
    } catch (...) {
        try {
            db->rollback();
        } catch (const Error&) {
        }
        throw;
    }
    return true;
}

QStringList defaultIconNames()
{
    QStringList names;
    for (const IconLook& l : kIcons)
        names << QString::fromLatin1(l.name);
    return names;
}

SetupReport setupWorkingFolder(const QString& dirPath, bool demo, const QString& conninfo)
{
    SetupReport report;
    // mkpath also creates missing parents and succeeds when the folder already exists.
    if (!QDir().mkpath(dirPath))
        throw FileError(QStringLiteral("No se puede crear la carpeta %1").arg(dirPath));
    // Absolute, so later paths do not depend on the process's current directory.
    Folder f{QDir(QDir(dirPath).absolutePath()), report};
    for (const char* sub : {"BD", "imagenes/iconos/productos", "tutorial", "Exportar", "languages"})
        f.mkdir(QString::fromLatin1(sub));

    // The resource iconos.txt is placed in imagenes/iconos/; like every copy, it is skipped when
    // the target exists.
    f.copy(QStringLiteral("Consultas.txt"), QStringLiteral("Consultas.txt"));
    f.copy(QStringLiteral("imagenes/iconos/iconos.txt"), QStringLiteral("iconos.txt"));
    f.copy(QStringLiteral("num.qlx"), QStringLiteral("num.qlx"));
    f.copy(QStringLiteral("config-cab.qlx"), QStringLiteral("config-cab.qlx"));
    f.copy(QStringLiteral("config-pie.qlx"), QStringLiteral("config-pie.qlx"));
    f.copy(QStringLiteral("license.txt"), QStringLiteral("license.txt"));
    f.copy(QStringLiteral("tutorial/tutorial.html"), QStringLiteral("tutorial/tutorial.html"));
    f.copy(QStringLiteral("languages/lclstrconsts.es.po"), QStringLiteral("languages/lclstrconsts.es.po"));
    f.copy(QStringLiteral("languages/lr_const.es.po"), QStringLiteral("languages/lr_const.es.po"));
    // Each icon is drawn even when its file exists; only the saving is skipped.
    for (const IconLook& l : kIcons)
        f.image(QStringLiteral("imagenes/iconos/") + QString::fromLatin1(l.name), drawIcon(l), "JPG");
    f.image(QStringLiteral("Reporte.png"), drawLogo(), "PNG");

    const QString dbRel = QStringLiteral("BD/comidas.sqlite");
    // PostgreSQL branch: no SQLite file is made. databaseCreated is false when the database
    // already held the program's tables.
    if (!conninfo.isEmpty()) {
        report.databaseCreated = setupPostgresDatabase(conninfo, demo);
        // The demo settings are written only when Config.ini is missing; the two database keys are
        // then set while every other line is kept.
        if (demo)
            f.write(QStringLiteral("Config.ini"), demoConfig());
        // The folder's till works on that database from now on; a password
        // stays out of the file (libpq's password file keeps it).
        iniWriteAllFile(f.path(QStringLiteral("Config.ini")),
                        {{QStringLiteral("basedatos"), QStringLiteral("motor"), QStringLiteral("postgresql")},
                         {QStringLiteral("basedatos"), QStringLiteral("conexion"), conninfoWithoutPassword(conninfo)}});
        // The shop's settings that the database lacks come from the folder's
        // file (a database in use keeps what it has).
        bool exists = false;
        // The bytes are empty when the file is missing; the seeding uses a fresh connection, since
        // the setup connection has closed.
        const QByteArray settings = iniFileBytes(f.path(QStringLiteral("Config.ini")), &exists);
        seedShopSettings(*openPostgresDatabase(conninfo), settings);
        // Returns early, so the SQLite steps below never run for PostgreSQL.
        return report;
    }
    // An existing database file is kept as it is.
    if (!f.exists(dbRel)) {
        // Built as comidas.sqlite.new and renamed only when complete, so a failure never leaves a
        // partial comidas.sqlite; a leftover .new from an earlier run is removed first.
        const QString tmp = f.path(QStringLiteral("BD/comidas.sqlite.new"));
        QFile::remove(tmp);
        try {
            {
                // The connection closes at the end of this block, before the file is renamed.
                SQLite::Database db(tmp.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
                // schema.sql is one script of several statements, run outside the steps'
                // transaction.
                db.exec(resource(QStringLiteral("schema.sql")).toStdString());
                // A new database is at the latest version at once.
                SQLite::Transaction steps(db);
                for (const SchemaStep& s : schemaSteps()) {
                    for (const QString& sql : s.sql)
                        db.exec(sql.toStdString());
                }
                db.exec("CREATE TABLE IF NOT EXISTS esquema (version INTEGER NOT NULL)");
                // The version number is formatted into the statement text instead of being bound.
                db.exec(QStringLiteral("INSERT INTO esquema (version) VALUES (%1)").arg(latestSchemaVersion()).toStdString());
                steps.commit();
                // The demo rows get their own transaction after the schema steps have committed.
                if (demo)
                    addDemoData(db);
            }
        } catch (const SQLite::Exception& e) {
            // Any SQLite error deletes the partial file and is rethrown as DbError with SQLite's
            // text.
            QFile::remove(tmp);
            throw DbError(QString::fromUtf8(e.what()));
        }
        // The target was checked missing above, so the rename only moves the finished file into
        // place.
        if (!QFile::rename(tmp, f.path(dbRel))) {
            QFile::remove(tmp);
            throw FileError(QStringLiteral("No se puede crear %1").arg(f.path(dbRel)));
        }
        report.created << dbRel;
        report.databaseCreated = true;
    }
    // SQLite path: the demo settings, again only when Config.ini is missing.
    if (demo)
        f.write(QStringLiteral("Config.ini"), demoConfig());
    return report;
}

} // namespace trv
