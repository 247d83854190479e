#include "store/schema.h"
#include "store/ubase.h"

namespace trv {

const QList<SchemaStep>& schemaSteps()
{
    static const QList<SchemaStep> steps = {
        // Version 1 is install/schema.sql; later steps are added here, never
        // changed once released.
        {3, QStringLiteral("Sesiones de caja, cortes Z y auditoría"),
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

int migrateSchema(Tbase& db, const SchemaProgress& progress)
{
    return migrateSchema(db, schemaSteps(), progress);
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
