#include "pos/birthdays.h"
#include "store/settings.h"

namespace trv {

namespace {

const QString kSection = QStringLiteral("cumple");

bool yes(const char* key)
{
    return iniRead(kSection, QString::fromLatin1(key)) == QLatin1String("SI");
}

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
    if (const auto& hook = birthdayNoticesHook())
        hook();
}

QDate nextMondayAfter(const QDate& d)
{
    // dayOfWeek: Monday 1 .. Sunday 7
    return d.addDays(8 - d.dayOfWeek());
}

void raiseBirthdayNotices(const QDate& today, const std::function<void(int, const QString&)>& show)
{
    if (!yes("siempre"))
        return;
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    const QString month = today.toString(QStringLiteral("MM"));

    if (yes("dia")) {
        if (!yes("unasolavez")) {
            show(kBirthdaysOfDay, QStringLiteral("Cumpleaños del dia"));
        } else if (iniRead(kSection, QStringLiteral("fechadia")) != day) {
            show(kBirthdaysOfDay, QStringLiteral("Cumpleaños del dia"));
            iniWrite(kSection, QStringLiteral("fechadia"), day);
        }
    }
    if (yes("semana")) {
        if (!yes("unasolavez")) {
            show(kBirthdaysOfWeek, QStringLiteral("Cumpleaños de la semana"));
        } else if (iniRead(kSection, QStringLiteral("fechasemana")) <= day) {
            show(kBirthdaysOfWeek, QStringLiteral("Cumpleaños de la semana"));
            iniWrite(kSection, QStringLiteral("fechasemana"),
                     nextMondayAfter(today).toString(QStringLiteral("yyyy-MM-dd")));
        }
    }
    if (yes("mes")) {
        if (!yes("unasolavez")) {
            show(kBirthdaysOfMonth, QStringLiteral("Cumpleaños del mes"));
        } else if (iniRead(kSection, QStringLiteral("fechames")) != month) {
            show(kBirthdaysOfMonth, QStringLiteral("Cumpleaños del mes"));
            iniWrite(kSection, QStringLiteral("fechames"), month);
        }
    }
}

} // namespace trv
