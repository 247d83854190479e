#pragma once
// What the order list hands to other screens without knowing them: a stored
// order taken back for changes goes to the sale screen, and the progress
// window shows long work. The sale screen's wiring sets these.
#include <QList>
#include <QString>
#include <functional>

namespace trv {

struct ReopenedLine {
    QString product;   // product name
    QString price;     // unit price as stored
    QString quantity;  // units as stored
    qint64 tempId = 0; // a custom product kept in productotemp: its id (0: a catalogue product)
};

// A stored order taken out of the stored sales, to stand on the sale screen as
// the order in progress under its old number.
struct ReopenedOrder {
    QString number;
    bool clientFound = false;  // the client's row exists
    QString clientCedula;      // as stored in the client's row
    QString clientName;
    QString clientSurname;
    QList<ReopenedLine> lines;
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
