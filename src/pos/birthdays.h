#pragma once
// Birthday reminders at sign-in: which of the three lists (day, week, month)
// are due, and the period keys of the settings section "cumple" that remember
// when each was last shown.
#include <QDate>
#include <QString>
#include <functional>

namespace trv {

struct Config;

// The local date the reminders take as today; tests set another.
std::function<QDate()>& birthdayClock();

// The numbered queries and window titles of the three lists.
constexpr int kBirthdaysOfDay = 9;
constexpr int kBirthdaysOfWeek = 10;
constexpr int kBirthdaysOfMonth = 11;

// The first Monday after `d` (a Monday gives the next one, 7 days later).
QDate nextMondayAfter(const QDate& d);

// Shows, through `show` (query number, title), each list the settings ask
// for on `today`, one after the other, and stores the period key of each list
// shown when it is to appear only once per period.
void raiseBirthdayNotices(const QDate& today, const Config& config,
                          const std::function<void(int, const QString&)>& show);

// What the sale screen runs when it starts for a sign-in: the reminders with
// the clock's date and the alert window (set by the point-of-sale wiring).
std::function<void()>& birthdayNoticesHook();
void raiseSignInBirthdayNotices();

} // namespace trv
