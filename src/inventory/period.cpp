#include "inventory/period.h"
#include "store/settings.h"
#include "store/ubase.h"

namespace trv {

QString inventoryState()
{
    return iniRead(QStringLiteral("inventario"), QStringLiteral("controlinv"));
}

bool stockMayMove()
{
    const QString s = inventoryState();
    return s == QLatin1String("A") || s == QLatin1String("N");
}

void recordStockChange(Tbase& db, qint64 code, double newStock, std::optional<double> consumed)
{
    const QString date = iniRead(QStringLiteral("inventario"), QStringLiteral("fechainv"));
    db.Exec(QStringLiteral("UPDATE gastos SET cantfin = ? WHERE ingredientes_codingrediente = ? AND fecha = ?"),
            {newStock, code, date});
    if (!consumed)
        return;
    const QList<Row> rows = db.Select(
        QStringLiteral("SELECT id FROM gastos WHERE ingredientes_codingrediente = ? AND fecha = ? LIMIT 2"), {code, date});
    if (rows.size() == 1)
        db.Exec(QStringLiteral("UPDATE gastos SET gastado = gastado + ? WHERE id = ?"), {*consumed, rows.first().at(0)});
}

} // namespace trv
