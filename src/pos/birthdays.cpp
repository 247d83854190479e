/*
 * Decides at sign-in which birthday lists to show. For each list shown once per period, it records
 * in the settings section cumple the period in which it was last shown. The clock and the notice
 * hook are function-local statics, so tests and the point-of-sale wiring replace them by assigning
 * through the returned references.
 */
#include "pos/birthdays.h"
#include "store/config.h"
#include "store/settings.h"

namespace trv {

namespace {

const QString kSection = QStringLiteral("cumple");

} // namespace

std::function<QDate()>& birthdayClock()
{
    static std::function<QDate()> clock = [] { return QDate::currentDate(); };
    return clock;
}

std::function<void()>& birthdayNoticesHook()
{
    static std::function<void()> hook;
    return hook;
}

void raiseSignInBirthdayNotices()
{
    // If the hook is unset, sign-in raises no reminders.
    if (const auto& hook = birthdayNoticesHook())
        hook();
}

// For example, a Wednesday (3) adds 5 days, and a Sunday (7) adds 1, which lands on the following
// Monday.
QDate nextMondayAfter(const QDate& d)
{
    // dayOfWeek: Monday 1 .. Sunday 7
    return d.addDays(8 - d.dayOfWeek());
}

void raiseBirthdayNotices(const QDate& today, const Config& config,
                          const std::function<void(int, const QString&)>& show)
{
    const Config::Birthdays& b = config.birthdays;
    // The always flag gates all three lists; with it off, nothing is shown and no key is written.
    if (!b.always)
        return;
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    const QString month = today.toString(QStringLiteral("MM"));

    if (b.day) {
        if (!b.once) {
            show(kBirthdaysOfDay, QStringLiteral("Cumpleaños del dia"));
        } else if (b.lastDay != day) {
            show(kBirthdaysOfDay, QStringLiteral("Cumpleaños del dia"));
            iniWrite(kSection, QStringLiteral("fechadia"), day);
        }
    }
    if (b.week) {
        if (!b.once) {
            show(kBirthdaysOfWeek, QStringLiteral("Cumpleaños de la semana"));
        } else if (b.weekDue <= day) {
            show(kBirthdaysOfWeek, QStringLiteral("Cumpleaños de la semana"));
            iniWrite(kSection, QStringLiteral("fechasemana"),
                     nextMondayAfter(today).toString(QStringLiteral("yyyy-MM-dd")));
        }
    }
    if (b.month) {
        if (!b.once) {
            show(kBirthdaysOfMonth, QStringLiteral("Cumpleaños del mes"));
        } else if (b.lastMonth != month) {
            show(kBirthdaysOfMonth, QStringLiteral("Cumpleaños del mes"));
            iniWrite(kSection, QStringLiteral("fechames"), month);
        }
    }
}

} // namespace trv
