#include "store/schema.h"
#include "store/config.h"
#include "store/errors.h"
#include "store/settings.h"
#include "store/ubase.h"

namespace trv {

const QList<SchemaStep>& schemaSteps()
{
    static const QList<SchemaStep> steps = {
        // Version 1 is install/schema.sql; later steps are added here, never
        // changed once released.

        // The history of sales grows without end: every statement that reads
        // it goes through an index, so that it costs what it reads, not what
        // is stored. A database made before the installation had indexes
        // gets the older ones too.
        {2,
         QStringLiteral("Índices de las ventas"),
         {QStringLiteral("CREATE INDEX IF NOT EXISTS ventas_fecha ON ventas (fecha)"),
          // The order list's search by the client's id.
          QStringLiteral("CREATE INDEX IF NOT EXISTS ventas_cliente ON ventas (cliente_cedula)")}},
        {3,
         QStringLiteral("Índices de las líneas de venta"),
         {QStringLiteral("CREATE INDEX IF NOT EXISTS lineas_venta ON producto_has_ventas (ventas_cod)"),
          // Best sellers add up quantities per product from this index alone;
          // it also serves every lookup by product, so the narrower one goes.
          QStringLiteral("CREATE INDEX IF NOT EXISTS lineas_producto_cantidad ON producto_has_ventas "
                         "(producto_idproducto, cantidad)"),
          QStringLiteral("DROP INDEX IF EXISTS lineas_producto")}},
        {4,
         QStringLiteral("Índices del inventario diario"),
         {QStringLiteral("CREATE INDEX IF NOT EXISTS gastos_ingrediente ON gastos (ingredientes_codingrediente, fecha)"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS gastos_nombre ON gastos (ingredientes_nom, fecha)"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS gastos_fecha ON gastos (fecha)"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS debajas_ingrediente ON debajas (ingredientes_codingrediente, fecha)"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS debajas_fecha ON debajas (fecha)")}},
        {5, QStringLiteral("Sesiones de caja, cortes Z y auditoría"),
         {
             // One cash session of a till: opened with a float, closed once.
             QStringLiteral("CREATE TABLE IF NOT EXISTS cajasesion ("
                            "idsesion INTEGER PRIMARY KEY, caja TEXT NOT NULL, numero INTEGER NOT NULL, "
                            "abrio TEXT NOT NULL, fechaabre TEXT NOT NULL, horaabre TEXT NOT NULL, "
                            "base INTEGER NOT NULL, estado TEXT NOT NULL, cerro TEXT, fechacierre TEXT, "
                            "horacierre TEXT, contado INTEGER)"),
             // The session each sale was placed in, and the discount it got.
             QStringLiteral("CREATE TABLE IF NOT EXISTS cajaventa ("
                            "ventas_cod INTEGER PRIMARY KEY, idsesion INTEGER NOT NULL, descuento INTEGER NOT NULL)"),
             // Cash put in ("I") or taken out ("R") of the drawer, with its reason.
             QStringLiteral("CREATE TABLE IF NOT EXISTS cajamovimiento ("
                            "idmovimiento INTEGER PRIMARY KEY, idsesion INTEGER NOT NULL, fecha TEXT NOT NULL, "
                            "hora TEXT NOT NULL, usuario TEXT NOT NULL, tipo TEXT NOT NULL, valor INTEGER NOT NULL, "
                            "motivo TEXT NOT NULL)"),
             // Stored orders deleted, as they were, with who and why.
             QStringLiteral("CREATE TABLE IF NOT EXISTS cajaanulada ("
                            "idanulada INTEGER PRIMARY KEY, idsesion INTEGER, ventas_cod INTEGER NOT NULL, "
                            "fechaventa TEXT, total INTEGER NOT NULL, pago TEXT, fecha TEXT NOT NULL, "
                            "hora TEXT NOT NULL, usuario TEXT NOT NULL, motivo TEXT NOT NULL)"),
             // The Z report of each closed session, whole, numbered in order.
             QStringLiteral("CREATE TABLE IF NOT EXISTS cortez ("
                            "numero INTEGER PRIMARY KEY, idsesion INTEGER NOT NULL UNIQUE, caja TEXT NOT NULL, "
                            "fecha TEXT NOT NULL, hora TEXT NOT NULL, cerro TEXT NOT NULL, esperado INTEGER NOT NULL, "
                            "contado INTEGER NOT NULL, diferencia INTEGER NOT NULL, datos TEXT NOT NULL)"),
             // What was done and by whom; rows are only ever added.
             QStringLiteral("CREATE TABLE IF NOT EXISTS auditoria ("
                            "idauditoria INTEGER PRIMARY KEY, fecha TEXT NOT NULL, hora TEXT NOT NULL, "
                            "usuario TEXT NOT NULL, accion TEXT NOT NULL, valores TEXT NOT NULL, "
                            "motivo TEXT NOT NULL, idsesion INTEGER)"),
         }},
        // The settings that are one for the whole shop when several tills
        // share a PostgreSQL database (store/config.h); a SQLite shop keeps
        // them in Config.ini and leaves the table empty.
        {6, QStringLiteral("Ajustes de la tienda"),
         {QStringLiteral("CREATE TABLE IF NOT EXISTS tienda (seccion TEXT NOT NULL, clave TEXT NOT NULL, "
                         "valor TEXT NOT NULL, PRIMARY KEY (seccion, clave))")}},
        // The order counter is one row. Tills that start together on a new
        // database each create it when it is missing; the index lets only
        // the first one through. Rows made twice before are merged into the
        // first, at the highest number either reached.
        {7,
         QStringLiteral("Una sola fila del consecutivo de órdenes"),
         {QStringLiteral("UPDATE consecutivo SET idconsecutivo = (SELECT max(idconsecutivo) FROM consecutivo) "
                         "WHERE rowid = (SELECT min(rowid) FROM consecutivo)"),
          QStringLiteral("DELETE FROM consecutivo WHERE rowid <> (SELECT min(rowid) FROM consecutivo)"),
          QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS consecutivo_una_fila ON consecutivo ((1))")}},
    };
    return steps;
}

int latestSchemaVersion()
{
    return schemaSteps().isEmpty() ? 1 : schemaSteps().last().version;
}

int schemaVersion(Tbase& db)
{
    db.Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS esquema (version INTEGER NOT NULL)"));
    const QVariant v = db.Scalar(QStringLiteral("SELECT max(version) FROM esquema"));
    return v.isNull() ? 1 : v.toInt();
}

bool schemaStepsTakeLong(Tbase& db)
{
    if (schemaVersion(db) >= latestSchemaVersion())
        return false;
    // The highest order number stands for the number of sales: read from
    // the key alone, whatever the history holds.
    return db.Scalar(QStringLiteral("SELECT max(cod) FROM ventas")).toLongLong() >= kSalesForSchemaProgress;
}

int migrateSchema(Tbase& db, const SchemaProgress& progress)
{
    const int done = migrateSchema(db, schemaSteps(), progress);
    // A shop's database that lacks some of the shop's settings (made before
    // they lived there) takes them from the first till that has them.
    if (db.OnPostgres()) {
        try {
            bool exists = false;
            const QByteArray file = iniFileBytes(iniPath(), &exists);
            seedShopSettings(db, file);
        } catch (const FileError&) {
            // A settings file that cannot be read gives nothing; the
            // settings are reported where they are used.
        }
    }
    return done;
}

int migrateSchema(Tbase& db, const QList<SchemaStep>& steps, const SchemaProgress& progress)
{
    const int at = schemaVersion(db);
    QList<SchemaStep> due;
    for (const SchemaStep& s : steps) {
        if (s.version > at)
            due.append(s);
    }
    int done = 0;
    for (const SchemaStep& s : std::as_const(due)) {
        if (progress)
            progress(done, int(due.size()), s.what);
        Transaction t(db);
        for (const QString& sql : s.sql)
            db.Exec(sql);
        db.Exec(QStringLiteral("DELETE FROM esquema"));
        db.Exec(QStringLiteral("INSERT INTO esquema (version) VALUES (?)"), {s.version});
        t.Commit();
        ++done;
    }
    if (progress && !due.isEmpty())
        progress(done, int(due.size()), QString());
    return done;
}

} // namespace trv
