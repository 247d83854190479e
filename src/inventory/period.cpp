#include "inventory/period.h"
#include "cash/audit.h"
#include "store/backup.h"
#include "store/config.h"
#include "store/errors.h"
#include "store/settings.h"
#include "store/ubase.h"

#include <QDate>

namespace trv {

namespace {
const QString kSection = QStringLiteral("inventario");
const QString kState = QStringLiteral("controlinv");
const QString kDate = QStringLiteral("fechainv");

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Both keys in one save of the file: a crash leaves the period either open
// with its date or closed, never open without a date.
void markClosed()
{
    iniWriteAll({{kSection, kState, QStringLiteral("C")}, {kSection, kDate, QString()}});
    // Every close leaves a checked copy of the database in "Respaldos".
    automaticBackup(kBackupAtClose);
}
} // namespace

bool stockMayMove(const Config& config)
{
    return stockMoveRefusal(config).isEmpty();
}

bool isPeriodDate(const QString& text)
{
    return text.size() == 10 && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

void createClosedSettings()
{
    // The till's own new file: a shop on a server keeps its period as it is.
    iniWriteFile(iniPath(), kSection, kState, QStringLiteral("C"));
}

QString stockMoveRefusal(const Config& config)
{
    const QString& s = config.inventoryState;
    if (s == QLatin1String("N"))
        return QString();
    if (s != QLatin1String("A"))
        return kMsgMustOpen;
    // An open period records every movement under its date; without one the
    // movement would be lost from the period, so nothing moves.
    return isPeriodDate(config.periodDate) ? QString() : kMsgPeriodWithoutDate;
}

void recordStockChange(Tbase& db, const QString& date, qint64 code, double newStock, std::optional<double> consumed)
{
    db.Exec(QStringLiteral("UPDATE gastos SET cantfin = ? WHERE ingredientes_codingrediente = ? AND fecha = ?"),
            {newStock, code, date});
    if (!consumed)
        return;
    const QList<Row> rows = db.Select(
        QStringLiteral("SELECT id FROM gastos WHERE ingredientes_codingrediente = ? AND fecha = ? LIMIT 2"), {code, date});
    if (rows.size() == 1)
        db.Exec(QStringLiteral("UPDATE gastos SET gastado = gastado + ? WHERE id = ?"), {*consumed, rows.first().at(0)});
}

QString openInventory(Tbase& db, const std::function<void(int, int)>& progress)
{
    if (readConfig().inventoryState != QLatin1String("C"))
        return kMsgAlreadyOpen;
    const QString day = today();
    // The day's rows are stored only when the open state can be saved after
    // them: a settings file that cannot be written stops the opening here,
    // with its reason, before anything is stored.
    checkCanSave(iniPath());
    const QList<Row> ingredients =
        db.Select(QStringLiteral("SELECT codingrediente, nom, cantidad FROM ingredientes ORDER BY rowid"));
    const int total = int(ingredients.size());
    if (progress)
        progress(0, total);
    {
        // All of the day's rows or none: an interrupted opening leaves no
        // half-made day behind.
        Transaction t(db);
        int done = 0;
        for (const Row& r : ingredients) {
            const QVariant exists = db.Scalar(
                QStringLiteral("SELECT 1 FROM gastos WHERE ingredientes_nom = ? AND fecha = ? LIMIT 1"), {r.at(1), day});
            if (exists.isNull())
                db.Exec(QStringLiteral("INSERT INTO gastos VALUES (NULL, ?, ?, ?, ?, ?, ?)"),
                        {r.at(1), r.at(0), day, r.at(2), r.at(2), 0.0});
            if (progress)
                progress(++done, total);
        }
        appendAudit(db, kAuditInventoryOpened, QStringLiteral("Inventario del %1, %2 ingredientes").arg(day).arg(total));
        t.Commit();
    }
    // The day's rows are committed; the state and its date follow in one save.
    iniWriteAll({{kSection, kState, QStringLiteral("A")}, {kSection, kDate, day}});
    return kMsgOpened;
}

QString closeInventory()
{
    const QString s = readConfig().inventoryState;
    if (s == QLatin1String("C"))
        return kMsgAlreadyClosed;
    if (s != QLatin1String("A"))
        return kMsgNotEnabled;
    // The audit row goes first: like every step, its rows are stored before
    // the settings that follow them, and only when those can be saved.
    checkCanSave(iniPath());
    if (Tbase* db = Tbase::instancePtr(); db && db->Connected()) {
        Transaction t(*db);
        appendAudit(*db, kAuditInventoryClosed, QStringLiteral("Inventario del %1").arg(readConfig().periodDate));
        t.Commit();
    }
    markClosed();
    return kMsgClosed;
}

double writeOffQuantity(const QString& text)
{
    double v = 0;
    try {
        v = toDecimal(text);
    } catch (const ConversionError&) {
        throw ConversionError(kMsgWriteOffNotNumber);
    }
    if (!(v > 0))
        throw ConversionError(kMsgWriteOffNotNumber);
    return v;
}

std::optional<double> recordWriteOff(Tbase& db, qint64 code, const QString& name, double quantity)
{
    Transaction t(db);
    // The reason is always stored empty.
    db.Exec(QStringLiteral("INSERT INTO debajas VALUES (NULL, ?, ?, ?, ?, '')"), {name, code, today(), quantity});
    std::optional<double> stock;
    const QList<Row> found =
        db.Select(QStringLiteral("SELECT cantidad FROM ingredientes WHERE codingrediente = ? LIMIT 1"), {code});
    if (!found.isEmpty()) {
        stock = found.first().at(0).toDouble() - quantity;
        db.Exec(QStringLiteral("UPDATE ingredientes SET cantidad = ? WHERE codingrediente = ?"), {*stock, code});
        recordStockChange(db, readConfig().periodDate, code, *stock, std::nullopt);
    }
    t.Commit();
    return stock;
}

} // namespace trv
