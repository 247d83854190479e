// Birthday reminders: which lists a sign-in shows and the period keys that
// remember them, the list window with its grid and buttons, and the menu
// items of the work screens.
#include "testkit.h"
#include "store/config.h"

#include "pos/birthdays.h"
#include "pos/screens/pventaproductos.h"
#include "pos/screens/ualertacumple.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QPushButton>
#include <QTableView>

using namespace trv;

namespace {

// "key=value;key=value" into the section cumple.
void setBirthdayKeys(const QString& keys)
{
    // Each item is split at its first '=', so "dia=SI" gives key "dia" and value "SI"; an item
    // without '=' yields the whole item as both key and value.
    QList<IniEntry> entries;
    for (const QString& kv : keys.split(';', Qt::SkipEmptyParts)) {
        const qsizetype eq = kv.indexOf('=');
        entries.append({"cumple", kv.left(eq), kv.mid(eq + 1)});
    }
    // All entries are written in one call, and nothing at all when the string is empty.
    if (!entries.isEmpty())
        iniWriteAll(entries);
}

// Runs the notices for the given date with the current settings and records each as "number
// title", joined by " | "; the number is the one the alert window takes as its list.
QString shownAt(const QDate& today)
{
    QStringList shown;
    raiseBirthdayNotices(today, readConfig(), [&](int n, const QString& title) {
        shown << QString::number(n) + ' ' + title;
    });
    return shown.join(" | ");
}

// Returns the three period keys as "key=value;..."; an unset key shows an empty value.
QString storedPeriodKeys()
{
    QStringList out;
    for (const char* k : {"fechadia", "fechasemana", "fechames"})
        out << QString::fromLatin1(k) + '=' + iniRead("cumple", k);
    return out.join(';');
}

// Reads every cell of the grid as a string, row by row.
QList<QStringList> gridRows(QTableView* grid)
{
    QList<QStringList> rows;
    QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c)
            row << m->index(r, c).data().toString();
        rows << row;
    }
    return rows;
}

QStringList gridTitles(QTableView* grid)
{
    QStringList titles;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    return titles;
}

// The expected notices, as shownAt writes them.
const QString kDay = "9 Cumpleaños del dia";
const QString kWeek = "10 Cumpleaños de la semana";
const QString kMonth = "11 Cumpleaños del mes";

} // namespace

class TestBirthdays : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The hook and clock are reset after every slot so a fake date or capture cannot leak into the
    // next one.
    void cleanup()
    {
        birthdayNoticesHook() = nullptr;
        birthdayClock() = [] { return QDate::currentDate(); };
    }

    // The result is always strictly after the given day: a Monday gives the following Monday, a
    // Sunday the next day, and the last day of a year a Monday of the next.
    void nextMonday_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("monday");
        QTest::newRow("monday") << QDate(2026, 12, 14) << QDate(2026, 12, 21);
        QTest::newRow("wednesday") << QDate(2026, 12, 16) << QDate(2026, 12, 21);
        QTest::newRow("sunday") << QDate(2026, 12, 20) << QDate(2026, 12, 21);
        QTest::newRow("across the year") << QDate(2026, 12, 31) << QDate(2027, 1, 4);
    }
    void nextMonday()
    {
        QFETCH(QDate, day);
        QFETCH(QDate, monday);
        QCOMPARE(nextMondayAfter(day), monday);
    }

    // Two sign-ins on the same day: what each shows and the keys after them.
    void periodKeys_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("keys");
        const QDate monday(2026, 12, 14), sunday(2026, 12, 20), thursday(2026, 12, 17);
        // Once per day: a stored day older than today is due, the key moves to today, and the
        // second sign-in shows nothing.
        QTest::newRow("day once")
            << "siempre=SI;dia=SI;unasolavez=SI;fechadia=2026-12-16" << thursday << kDay << ""
            << "fechadia=2026-12-17;fechasemana=;fechames=";
        // With unasolavez=NO the list shows at every sign-in.
        QTest::newRow("day every sign-in")
            << "siempre=SI;dia=SI;unasolavez=NO;fechadia=2026-12-17" << thursday << kDay << kDay
            << "fechadia=2026-12-17;fechasemana=;fechames=";
        // The week key holds the next Monday; a Monday equal to it is due, and the key moves one
        // week on.
        QTest::newRow("monday equal to the stored date")
            << "siempre=SI;semana=SI;unasolavez=SI;fechasemana=2026-12-14" << monday << kWeek << ""
            << "fechadia=;fechasemana=2026-12-21;fechames=";
        // An empty week key counts as due.
        QTest::newRow("sunday with an empty key")
            << "siempre=SI;semana=SI;unasolavez=SI" << sunday << kWeek << ""
            << "fechadia=;fechasemana=2026-12-21;fechames=";
        // A stored Monday after today means the week is not due.
        QTest::newRow("week not due yet")
            << "siempre=SI;semana=SI;unasolavez=SI;fechasemana=2026-12-21" << sunday << "" << ""
            << "fechadia=;fechasemana=2026-12-21;fechames=";
        // The month key holds the month number: 11 stored in the twelfth month is due and becomes
        // 12.
        QTest::newRow("month once")
            << "siempre=SI;mes=SI;unasolavez=SI;fechames=11" << thursday << kMonth << ""
            << "fechadia=;fechasemana=;fechames=12";
        // Day, week and month are raised in that order, and only the first sign-in shows them.
        QTest::newRow("all three, in order")
            << "siempre=SI;dia=SI;semana=SI;mes=SI;unasolavez=SI" << thursday << kDay + " | " + kWeek + " | " + kMonth
            << "" << "fechadia=2026-12-17;fechasemana=2026-12-21;fechames=12";
        // siempre=NO shows nothing and leaves every key untouched.
        QTest::newRow("not always")
            << "siempre=NO;dia=SI;semana=SI;mes=SI" << thursday << "" << "" << "fechadia=;fechasemana=;fechames=";
        // Only the exact upper-case "SI" counts as yes.
        QTest::newRow("lower case is not yes")
            << "siempre=si;dia=SI" << thursday << "" << "" << "fechadia=;fechasemana=;fechames=";
        QTest::newRow("no settings") << "" << thursday << "" << "" << "fechadia=;fechasemana=;fechames=";
    }
    void periodKeys()
    {
        QFETCH(QString, settings);
        QFETCH(QDate, today);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, keys);
        // Only the settings file takes part: an empty working folder will do.
        QTemporaryDir dir;
        // Points the settings file at the empty folder.
        setWorkDir(dir.path());
        setBirthdayKeys(settings);
        QCOMPARE(shownAt(today), first);
        QCOMPARE(shownAt(today), second);
        QCOMPARE(storedPeriodKeys(), keys);
    }

    // At sign-in the sale screen raises the due lists in the alert window,
    // with the clock's date; a second sign-in the same day shows nothing.
    void signInShowsTheDueListsOnce()
    {
        tk::Fixture fx(true);
        wireApplication();
        birthdayClock() = [] { return QDate(2026, 3, 2); };  // a Monday
        setBirthdayKeys("siempre=SI;dia=SI;unasolavez=SI");
        CurrentUser = {"ana", "Empleado", "2"};
        auto* sale = win<Tpuntodeventaproductos>();
        QStringList titles;
        QList<QStringList> rows;
        tk::whenModal([&](QWidget* m) {
            auto* w = qobject_cast<TFAlerta*>(m);
            QVERIFY(w);
            titles << w->windowTitle();
            rows = gridRows(w->DBG);
            QTest::mouseClick(w->B1, Qt::LeftButton);
        });
        sale->StartSaleScreen(1, "Trivanta v1.1 - Punto de venta");
        QCOMPARE(titles, QStringList({"Cumpleaños del dia"}));
        // The demo's client born today (by the machine's date, as the query has it).
        const QDate today = QDate::currentDate();
        // A client born on 29 February is stored on the 28th, so the comparison is skipped on that
        // day.
        const QDate born(today.year() - 31, today.month(), today.month() == 2 && today.day() == 29 ? 28 : today.day());
        if (!(today.month() == 2 && today.day() == 29))
            QCOMPARE(rows, QList<QStringList>({{"Laura", "Gómez", born.toString("yyyy-MM-dd"), "laura.gomez@correo.co"}}));
        // The day key records the clock's date, not the machine's.
        QCOMPARE(iniRead("cumple", "fechadia"), QStringLiteral("2026-03-02"));
        // Closing the window closes its list.
        QVERIFY(!win<TFAlerta>()->list().Active());

        bool again = false;
        tk::whenModal([&](QWidget*) { again = true; }, 20);
        sale->StartSaleScreen(1, "Trivanta v1.1 - Punto de venta");
        // The wait gives a second window time to appear; again must stay false.
        QTest::qWait(300);
        QVERIFY(!again);
    }

    // The grid's rows and fixed columns for a small set of clients.
    void gridRowsOfEachList()
    {
        tk::Fixture fx;
        const QDate today = QDate::currentDate();
        // The day is clamped to 28 so the date is valid in every month; on later days the expected
        // row may differ and the comparisons are skipped.
        const QString todayBorn = QDate(1990, today.month(), std::min(today.day(), 28)).toString("yyyy-MM-dd");
        // today.month() % 12 + 1 is the following month, so the twelfth month wraps to 1.
        const QString otherMonth = QDate(1985, today.month() % 12 + 1, 10).toString("yyyy-MM-dd");
        // Client '0' is born today too, yet the expected lists leave it out, along with the other
        // month and the client with no date.
        fx.exec(QString("INSERT INTO cliente VALUES ('0', 'Generico', '', '', '', NULL, '%1', '');"
                        "INSERT INTO cliente VALUES ('11', 'Ana', 'Ruiz', '', '', NULL, '%1', 'ana@correo.co');"
                        "INSERT INTO cliente VALUES ('12', 'Luis', 'Mora', '', '', NULL, '%2', '');"
                        "INSERT INTO cliente VALUES ('13', 'Sin', 'Fecha', '', '', NULL, '', '');")
                    .arg(todayBorn, otherMonth));
        auto* w = win<TFAlerta>();
        w->PrepareAlert(11, "Cumpleaños del mes");
        QCOMPARE(w->windowTitle(), QStringLiteral("Cumpleaños del mes"));
        QCOMPARE(gridTitles(w->DBG), QStringList({"Nombre", "Apellido", "Cumpleaños", "Correo"}));
        QCOMPARE(w->DBG->columnWidth(2), 100);
        const QList<QStringList> ana = {{"Ana", "Ruiz", todayBorn, "ana@correo.co"}};
        if (today.day() <= 28)
            QCOMPARE(gridRows(w->DBG), ana);
        // Rejecting closes the list and empties the grid.
        w->reject();
        QVERIFY(!w->list().Active());
        QCOMPARE(w->DBG->model()->rowCount(), 0);
        if (today.day() <= 28) {
            w->PrepareAlert(9, "Cumpleaños del dia");
            QCOMPARE(gridRows(w->DBG), ana);
            w->reject();
        }
    }

    void missingQueryLeavesTheGridEmpty()
    {
        tk::Fixture fx;
        // Consultas.txt holds only query 1, so query 10 is missing: the grid stays empty with its
        // titles and no message is shown.
        QFile f(fx.path("Consultas.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<1>\nSELECT 1\n<END>\n");
        f.close();
        auto* w = win<TFAlerta>();
        w->PrepareAlert(10, "Cumpleaños de la semana");
        QCOMPARE(w->DBG->model()->rowCount(), 0);
        QCOMPARE(gridTitles(w->DBG), QStringList({"Nombre", "Apellido", "Cumpleaños", "Correo"}));
        QVERIFY(fx.dialogs.shown.isEmpty());
        w->reject();
    }

    // The buttons on a list of one client move nowhere but switch their
    // enabled states.
    void navigationButtons_data()
    {
        QTest::addColumn<QString>("clicks");
        // One digit per button, B2 to B5, 1 for enabled.
        QTest::addColumn<QString>("enabled");  // B2 B3 B4 B5
        QTest::newRow("opened") << "" << "1111";
        // On the first record B2 and B3 are disabled; on the last, B4 and B5.
        QTest::newRow("first") << "B2" << "0011";
        QTest::newRow("last") << "B5" << "1100";
        QTest::newRow("last then previous") << "B5 B3" << "1111";
        QTest::newRow("first then next") << "B2 B4" << "1111";
        // Reopening the window enables all four again.
        QTest::newRow("last, reopened") << "B5 reopen" << "1111";
    }
    void navigationButtons()
    {
        QFETCH(QString, clicks);
        QFETCH(QString, enabled);
        tk::Fixture fx;
        fx.exec(QString("INSERT INTO cliente VALUES ('11', 'Ana', 'Ruiz', '', '', NULL, '%1', '')")
                    .arg(QDate::currentDate().addYears(-20).toString("yyyy-MM-dd")));
        auto* w = win<TFAlerta>();
        w->PrepareAlert(11, "Cumpleaños del mes");
        w->show();
        for (const QString& c : clicks.split(' ', Qt::SkipEmptyParts)) {
            if (c == "reopen") {
                w->reject();
                w->PrepareAlert(11, "Cumpleaños del mes");
                w->show();
                continue;
            }
            QTest::mouseClick(tk::child<QPushButton>(w, c), Qt::LeftButton);
            // With a single client every click leaves the record at 0.
            QCOMPARE(w->list().RecNo(), w->list().IsEmpty() ? -1 : 0);
        }
        QString state;
        for (QPushButton* b : {w->B2, w->B3, w->B4, w->B5})
            state += b->isEnabled() ? '1' : '0';
        QCOMPARE(state, enabled);
        QCOMPARE(w->B9->toolTip(), QStringLiteral("Enviar Correo"));
        QCOMPARE(w->B4->toolTip(), QStringLiteral("Siguiente"));
        w->reject();
    }

    // "Cliente" > "Cumpleaños" on the work screens opens each list whatever
    // the settings say.
    void menuItems_data()
    {
        // With every setting off, each menu item still opens its list, active while shown and
        // closed afterwards, and writes no period key.
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("title");
        QTest::newRow("sale, day") << int(Screen::Sale) << "MenuItemDia" << "Cumpleaños del dia";
        QTest::newRow("clients, week") << int(Screen::Clients) << "MenuItemSemana" << "Cumpleaños de la semana";
        QTest::newRow("categories, month") << int(Screen::Categories) << "MenuItemMes" << "Cumpleaños del mes";
    }
    void menuItems()
    {
        QFETCH(int, screen);
        QFETCH(QString, item);
        QFETCH(QString, title);
        tk::Fixture fx(true);
        wireApplication();
        setBirthdayKeys("siempre=NO;dia=NO;semana=NO;mes=NO");
        CurrentUser = {"ana", "Empleado", "2"};
        TWorkScreen* w = TWorkScreen::screen(Screen(screen));
        QStringList seen;
        int rows = -1;
        tk::whenModal([&](QWidget* m) {
            auto* a = qobject_cast<TFAlerta*>(m);
            QVERIFY(a);
            seen << a->windowTitle();
            QVERIFY(a->list().Active());
            rows = a->DBG->model()->rowCount();
            QTest::mouseClick(a->B1, Qt::LeftButton);
        });
        w->menuAction(item)->trigger();
        QCOMPARE(seen, QStringList({title}));
        QVERIFY(rows >= 0);
        QVERIFY(!win<TFAlerta>()->list().Active());
        QVERIFY(fx.dialogs.shown.isEmpty());
        QCOMPARE(storedPeriodKeys(), QStringLiteral("fechadia=;fechasemana=;fechames="));
    }
};

QTEST_MAIN(TestBirthdays)
#include "tst_birthdays.moc"
