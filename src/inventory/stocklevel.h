#pragma once
// The stock colour of an ingredient: a warning range and an alert limit read
// from "Config.ini" ([advertencia] maximo, minimo; [alerta] max).
#include <QString>

namespace trv {

struct Config;

struct StockThresholds {
    double warningMax = 20;  // [advertencia] maximo
    double warningMin = 5;   // [advertencia] minimo
    double alertMax = 4;     // [alerta] max
};

enum class StockLevel { None, Warning, Alert };

// The warning test comes first: minimo <= q <= maximo is a warning, else
// q <= max is an alert, else nothing.
StockLevel stockLevel(double quantity, const StockThresholds& t);

// The thresholds a settings snapshot gives. Without a settings file, and for
// a key that is missing or is not a number, the value is its default (20, 5
// and 4).
StockThresholds stockThresholds(const Config& config);

// The legend of the stock colours: "Advertencia: de 5 a 20" and
// "Alerta: 4 o menos".
QString warningLegend(const StockThresholds& t);
QString alertLegend(const StockThresholds& t);

} // namespace trv
