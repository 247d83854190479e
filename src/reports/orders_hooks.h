#pragma once
// What the order list hands to other screens without knowing them: a stored
// order taken back for changes goes to the sale screen, and the progress
// window shows long work. The sale screen's wiring sets these.
#include "pos/order.h"

#include <QList>
#include <QString>
#include <functional>

namespace trv {

// A stored order taken out of the stored sales, to stand on the sale screen as
// the order in progress under its old number.
struct ReopenedOrder {
    // The number, the client (chosen when its row still exists, else the
    // generic client) and the lines at their stored prices and quantities; a
    // custom product kept in productotemp sells again as itself.
    Order order;
    QString clientName;     // nom and ape of the client's row, for the summary
    QString clientSurname;
};

// Puts a reopened order on the sale screen. Not set: orders cannot be reopened.
std::function<void(const ReopenedOrder&)>& reopenOnSaleScreen();

// The program's progress window ("PROGRESO").
struct ProgressWindow {
    std::function<void(int maximum)> start;  // shows it at 0 of maximum
    std::function<void()> step;
    std::function<void()> finish;            // closes it, the bar back at 0
};
ProgressWindow& progressWindow();

} // namespace trv
