#pragma once
// The weekly inventory report: the stock movement of every ingredient, day by
// day, laid out as a printable grid of 29 columns: the ingredient, then four
// columns per weekday from Monday to Sunday ("Inv I", "Gastos", "Bajas",
// "Inv F"). No widgets.
#include "reports/printgrid.h"

#include <QDate>
#include <functional>
#include <memory>

class Tbase;

namespace trv {

// The first column of a weekday's four (1 Monday ... 7 Sunday, as
// QDate::dayOfWeek counts): 1, 5, 9, 13, 17, 21, 25.
int weekdayColumn(int dayOfWeek);

// Builds the grid for the daily inventory records dated from `start` to `end`
// (both included): two fixed header rows (within one week each weekday's name
// followed by its date), then one row per ingredient in table order; the
// printed pages name the dates under the title. A record fills its weekday's columns with the stock at opening, the
// quantity sold, the sum of that day's write-offs and the closing stock; a
// later date overwrites an earlier one of the same weekday; records of
// ingredients that no longer exist are left out. `started` gets the number of
// records, `recordDone` runs after each.
std::unique_ptr<PrintGrid> buildWeeklyGrid(Tbase& db, const QDate& start, const QDate& end,
                                           const std::function<void(int records)>& started = {},
                                           const std::function<void()>& recordDone = {});

// The same for the week (Monday to Sunday) that holds `day`.
std::unique_ptr<PrintGrid> buildWeeklyGridOfWeek(Tbase& db, const QDate& day);

} // namespace trv
