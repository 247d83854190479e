#pragma once
// Preparing a working folder for a new installation: the database with every
// table, the query catalogue, icons, receipt files, help documents and Spanish
// texts. Nothing that already exists is overwritten. The demo adds a small
// menu, ingredients, recipes, clients and a settings file.
#include <QString>
#include <QStringList>

namespace trv {

struct SetupReport {
    QStringList created;   // stored names of what was written
    bool databaseCreated = false;
};

SetupReport setupWorkingFolder(const QString& dir, bool demo);

// Registers the resources that the library carries (install files, icons).
void initResources();

// The fifteen default category icon names, in display order.
QStringList defaultIconNames();

} // namespace trv
