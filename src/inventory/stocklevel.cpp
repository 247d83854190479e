/*
 * Classifies a stock quantity against three thresholds. The thresholds are read from a settings
 * snapshot, keeping the defaults for values that cannot be read, and the two legend lines are
 * formatted with decimalText.
 */
#include "inventory/stocklevel.h"
#include "store/config.h"
#include "store/errors.h"
#include "store/regional.h"

#include <cmath>

namespace trv {

StockLevel stockLevel(double q, const StockThresholds& t)
{
    // The warning test comes first. With the defaults, 5 gives Warning, 4 gives Alert and 21 gives
    // None. If the warning range reached down to alertMax, the warning would win.
    if (t.warningMin <= q && q <= t.warningMax)
        return StockLevel::Warning;
    if (q <= t.alertMax)
        return StockLevel::Alert;
    return StockLevel::None;
}

namespace {
void readInto(double& target, const QString& text)
{
    try {
        const double v = toDecimal(text);
        // A value that converts but is infinite or NaN is ignored, just like a conversion error.
        if (std::isfinite(v))
            target = v;
    } catch (const ConversionError&) {
        // keeps the default
    }
}
} // namespace

StockThresholds stockThresholds(const Config& config)
{
    StockThresholds t;
    if (!config.exists)
        return t;
    readInto(t.warningMax, config.warningMax);
    readInto(t.warningMin, config.warningMin);
    readInto(t.alertMax, config.alertMax);
    return t;
}

QString warningLegend(const StockThresholds& t)
{
    return QStringLiteral("Advertencia: de %1 a %2").arg(decimalText(t.warningMin), decimalText(t.warningMax));
}

QString alertLegend(const StockThresholds& t)
{
    return QStringLiteral("Alerta: %1 o menos").arg(decimalText(t.alertMax));
}

} // namespace trv
