#pragma once
// The database's shape over time. A new database gets the installation's
// tables (install/schema.sql) and then every step below; an older one, made
// before a step existed, gets the steps it lacks when the store opens it.
// The version a database is at is kept in table "esquema" (one row); a
// database without it is at version 1, the tables as first installed.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Tbase;

namespace trv {

struct SchemaStep {
    int version = 0;     // the database's version once the step is done
    QString what;        // what the step does, as a progress window shows it
    QStringList sql;     // its statements, in order
};

// Every step after version 1, in order.
const QList<SchemaStep>& schemaSteps();
// The version of a database that has every step.
int latestSchemaVersion();

// The version the database is at (creates table "esquema" when missing).
int schemaVersion(Tbase& db);

// Whether the steps the database lacks are long enough to show their
// progress: some are due and the sales history is large (they build indexes
// over it, about a second per 100,000 sales on a slow machine).
bool schemaStepsTakeLong(Tbase& db);
constexpr qint64 kSalesForSchemaProgress = 50000;

// Told before each step that runs: steps done so far, steps to run, what
// the next one does.
using SchemaProgress = std::function<void(int done, int total, const QString& what)>;

// Brings the database up to the latest version: each missing step in a
// transaction of its own, its version recorded with it. Returns the number
// of steps run. A failure leaves the database at the last step done.
int migrateSchema(Tbase& db, const SchemaProgress& progress = {});
// The same with the given steps (for the tests).
int migrateSchema(Tbase& db, const QList<SchemaStep>& steps, const SchemaProgress& progress);

} // namespace trv
