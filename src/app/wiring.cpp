#include "app/startup.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/registry.h"
#include "store/backup.h"
#include "store/ubase.h"

namespace trv {

void wireApplication()
{
    wireShell();
    wirePos();
    wireCatalogue();
    wireInventory();
    wireExchange();
    wirePreferences();
    wireReports();
    wireOrders();
    wireCash();
    wirePrinting();
    // The first exit of each day leaves a checked copy of the database in
    // "Respaldos"; only a failed copy is told.
    setBackupFailureNotice([](const QString& text) { dialogs().Error(text); });
    addCloseStep(QStringLiteral("respaldo"), [] {
        if (Tbase* db = Tbase::instancePtr())
            backupAtFirstExitOfDay(*db);
    });
    wirePeriphery();
}

} // namespace trv
