#pragma once
// The program's regional settings (Spanish of Colombia, decimal comma,
// dd/MM/yyyy) and the texts made with them, for windows and files alike.
#include <QString>

class QDate;
class QTime;

namespace trv {

void applyRegionalSettings();
QString shortDate(const QDate& d);          // dd/MM/yyyy
QString longTime(const QTime& t);           // HH:mm:ss
QString decimalText(double v);              // shortest text, comma as decimal mark
QString fixedText(double v, int decimals);  // e.g. two decimals, comma

// Text with leading and trailing characters below code 33 removed.
QString trimControl(const QString& s);

} // namespace trv
