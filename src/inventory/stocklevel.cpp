#include "inventory/stocklevel.h"
#include "store/errors.h"
#include "store/settings.h"

#include <cmath>

namespace trv {

StockLevel stockLevel(double q, const StockThresholds& t)
{
    if (t.warningMin <= q && q <= t.warningMax)
        return StockLevel::Warning;
    if (q <= t.alertMax)
        return StockLevel::Alert;
    return StockLevel::None;
}

namespace {
void readInto(double& target, const QString& section, const QString& key)
{
    try {
        const double v = toDecimal(iniRead(section, key));
        if (std::isfinite(v))
            target = v;
    } catch (const ConversionError&) {
        // keeps the default
    }
}
} // namespace

StockThresholds readStockThresholds()
{
    StockThresholds t;
    if (!iniExists())
        return t;
    readInto(t.warningMax, QStringLiteral("advertencia"), QStringLiteral("maximo"));
    readInto(t.warningMin, QStringLiteral("advertencia"), QStringLiteral("minimo"));
    readInto(t.alertMax, QStringLiteral("alerta"), QStringLiteral("max"));
    return t;
}

} // namespace trv
