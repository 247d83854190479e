#include "store/schema.h"
#include "store/ubase.h"

namespace trv {

const QList<SchemaStep>& schemaSteps()
{
    static const QList<SchemaStep> steps = {
        // Version 1 is install/schema.sql; later steps are added here, never
        // changed once released.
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
