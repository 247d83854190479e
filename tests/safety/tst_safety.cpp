// Data safety: the inventory period's two keys saved together and the rule
// for an open period without a date; the one rule for stored text; searches
// that take "%" and "_" literally; database errors in Spanish.
#include "store/config.h"
#include "inventory/invkit.h"
#include "testkit.h"

#include "catalogue/catalogue_ops.h"
#include "inventory/period.h"
#include "pos/placeorder.h"
#include "shell/screens/guard.h"
#include "store/text.h"

#include <QLineEdit>

using namespace trv;

namespace {

// Names of the saves that reached their commit step, in order, without folders; countSave fills it
// while it is the save probe, and cleanup empties it after each test.
QStringList g_saves;
// Save probe that records only the Commit step of a save, so a list entry stands for a finished
// save and other steps are ignored.
void countSave(const QString& path, SaveStep step)
{
    if (step == SaveStep::Commit)
        g_saves << QFileInfo(path).fileName();
}

// Writes the state and its date in one iniWriteAll call, so a test can set any pair, including an
// empty state or a malformed date.
void setState(const QString& s, const QString& d)
{
    iniWriteAll({{"inventario", "controlinv", s}, {"inventario", "fechainv", d}});
}

// The next order: one burger, no client chosen (the generic client), paid
// exactly in cash today at 12:00, under the settings of the folder.
SaleRecord oneBurger()
{
    Order o;
    o.number = nextOrderNumber(base());
    o.lines = {{"Hamburguesa sencilla", 8500, 1}};
    Payment p;
    p.discount = 0;
    // Paid equals the line total of 8500 × 1 with no discount, so no change is due.
    p.paid = 8500;
    // Today's date, so the sale falls on the day that openInventory stores as the period date.
    return saleRecord(o, p, "1", QDateTime(QDate::currentDate(), QTime(12, 0)), readConfig());
}

} // namespace

// Most tests start from a fresh tk::Fixture; cleanup removes the probe and the recorded saves
// between them.
class SafetyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function: without it a later test's saves would be recorded and counts
    // would carry over.
    void cleanup()
    {
        setSaveProbe(nullptr);
        g_saves.clear();
    }

    // ---- the inventory period

    void openAndCloseSaveBothKeysAtOnce()
    {
        tk::Fixture fx(true);
        // Installed after the fixture is set up, so only saves made from openInventory on are
        // counted.
        setSaveProbe(countSave);
        QCOMPARE(openInventory(fx.db()), kMsgOpened);
        // Both keys go out in a single settings save: one commit of Config.ini, not one per key.
        QCOMPARE(g_saves, QStringList{"Config.ini"});
        QCOMPARE(iniRead("inventario", "controlinv"), QString("A"));
        QCOMPARE(iniRead("inventario", "fechainv"), ik::today());

        // One save of the settings; the close's backup adds its line to the
        // backup log.
        g_saves.clear();
        QCOMPARE(closeInventory(), kMsgClosed);
        // The close also makes a backup; its line in registro.txt is the second commit, after the
        // settings save.
        QCOMPARE(g_saves, (QStringList{"Config.ini", "registro.txt"}));
        QCOMPARE(iniRead("inventario", "controlinv"), QString("C"));
        // A closed period keeps no date: the key reads back empty.
        QCOMPARE(iniRead("inventario", "fechainv"), QString());

        // The question at exit, answered Yes.
        openInventory(fx.db());
        g_saves.clear();
        // The scripted dialog answers Yes to the question asked at exit.
        fx.dialogs.answer(true);
        // The close steps are emptied before wireInventory adds the inventory's, so runCloseSteps
        // runs only those and the saves counted come from them alone.
        clearCloseSteps();
        wireInventory();
        runCloseSteps();
        // The same two saves as the direct close, in the same order.
        QCOMPARE(g_saves, (QStringList{"Config.ini", "registro.txt"}));
        QCOMPARE(iniRead("inventario", "controlinv"), QString("C"));
        QCOMPARE(iniRead("inventario", "fechainv"), QString());
    }

    // Each row holds a state, a date and the expected refusal; an empty refusal means stock may
    // move.
    void stockMayMoveOnlyWithAPeriodDate_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("refusal");
        // A past date is accepted as well as today's.
        QTest::newRow("open with its date") << "A" << ik::today(-3) << QString();
        QTest::newRow("open, date empty") << "A" << "" << kMsgPeriodWithoutDate;
        // A day/month/year text is refused like an empty date.
        QTest::newRow("open, date not a date") << "A" << "14/12/2026" << kMsgPeriodWithoutDate;
        // The 30th of February has the right shape but is no calendar day, so it is refused.
        QTest::newRow("open, impossible date") << "A" << "2026-02-30" << kMsgPeriodWithoutDate;
        // A leading blank is not trimmed: the whole text must be the date.
        QTest::newRow("open, date with blanks") << "A" << " 2026-02-03" << kMsgPeriodWithoutDate;
        QTest::newRow("control off, no date") << "N" << "" << QString();
        // A closed period refuses even with today's date, and an empty state is refused the same
        // way.
        QTest::newRow("closed") << "C" << ik::today() << kMsgMustOpen;
        QTest::newRow("no state") << "" << "" << kMsgMustOpen;
    }
    void stockMayMoveOnlyWithAPeriodDate()
    {
        QFETCH(QString, state);
        QFETCH(QString, date);
        QFETCH(QString, refusal);
        tk::Fixture fx(true);
        setState(state, date);
        QCOMPARE(stockMoveRefusal(readConfig()), refusal);
        // stockMayMove must agree with stockMoveRefusal: true exactly when the refusal text is
        // empty.
        QCOMPARE(stockMayMove(readConfig()), refusal.isEmpty());
    }

    // The sale itself refuses a period without its date, and stores nothing.
    void saleInAnOpenPeriodWithoutDateIsRefused()
    {
        tk::Fixture fx(true);
        setState("A", "");
        // Stock snapshot taken before the attempt, compared afterwards to show nothing was taken.
        const auto before = fx.rows("SELECT * FROM ingredientes ORDER BY rowid");
        try {
            // The refusal comes from registerSale itself, as an Error carrying the message.
            registerSale(fx.db(), oneBurger());
            QFAIL("sold");
        } catch (const Error& e) {
            QCOMPARE(e.text(), kMsgPeriodWithoutDate);
        }
        // No order row either: nothing of the sale is stored.
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QString("0"));
        QCOMPARE(fx.rows("SELECT * FROM ingredientes ORDER BY rowid"), before);

        // Closing and opening again, as the message says, makes selling work.
        QCOMPARE(closeInventory(), kMsgClosed);
        QCOMPARE(openInventory(fx.db()), kMsgOpened);
        registerSale(fx.db(), oneBurger());
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QString("1"));
        // One burger records 1.0 spent of ingredient 1 in gastos, so the sale also wrote the
        // period's rows.
        QCOMPARE(fx.value("SELECT gastado FROM gastos WHERE ingredientes_codingrediente = 1"), QString("1.0"));
    }

    void writeOffInAnOpenPeriodWithoutDateIsRefused()
    {
        tk::Fixture fx(true);
        setState("A", "");
        TFinventario* w = ik::openScreen();
        QVERIFY(ik::moveTo("Tomate"));
        // The write-off goes through the screen: Tomate selected, then 3 typed in Ebajas between
        // the clicks on B9 and B13.
        ik::click(w, "B9");
        tk::child<QLineEdit>(w, "Ebajas")->setText("3");
        ik::click(w, "B13");
        // Exactly one dialog, holding the period message.
        QCOMPARE(fx.dialogs.texts(), QStringList{kMsgPeriodWithoutDate});
        QCOMPARE(fx.value("SELECT count(*) FROM debajas"), QString("0"));
        // Ingredient 4 keeps the 12.0 it held before the attempt.
        QCOMPARE(fx.value("SELECT cantidad FROM ingredientes WHERE codingrediente = 4"), QString("12.0"));
    }

    // ---- stored text

    void cleanText_data()
    {
        // Each row holds a text and whether isCleanText accepts it.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("clean");
        QTest::newRow("plain") << "Pan hamburguesa" << true;
        QTest::newRow("Spanish letters") << "Ñame ñandú crème" << true;
        // A character outside the basic plane, as a valid surrogate pair, is accepted; only
        // unpaired halves are refused.
        QTest::newRow("pair of surrogates") << QString::fromUtf8("Pizza \xF0\x9F\x8D\x95") << true;
        // Control characters are refused, tab and line breaks included, as are DEL and the C1
        // range.
        QTest::newRow("NUL") << QString("Pan") + QChar(0) + QString("x") << false;
        QTest::newRow("tab") << "Pan\tx" << false;
        QTest::newRow("line feed") << "Pan\nx" << false;
        QTest::newRow("carriage return") << "Pan\r" << false;
        QTest::newRow("DEL") << "Pan\x7f" << false;
        QTest::newRow("C1 next line") << QString("Pan") + QChar(0x85) << false;
        // Bidirectional overrides, embeddings, isolates and marks are refused, and so is the line
        // separator.
        QTest::newRow("right-to-left override") << QString(QChar(0x202E)) + "nap" << false;
        QTest::newRow("left-to-right embedding") << QString(QChar(0x202A)) + "pan" << false;
        QTest::newRow("first strong isolate") << QString("pan") + QChar(0x2068) << false;
        QTest::newRow("right-to-left mark") << QString("pan") + QChar(0x200F) << false;
        QTest::newRow("line separator") << QString("pan") + QChar(0x2028) << false;
        // A surrogate half without its partner is refused at either end of the text.
        QTest::newRow("lone high surrogate") << QString("pan") + QChar(0xD83C) << false;
        QTest::newRow("lone low surrogate") << QString(QChar(0xDF55)) + "pan" << false;
    }
    void cleanText()
    {
        QFETCH(QString, text);
        QFETCH(bool, clean);
        QCOMPARE(isCleanText(text), clean);
    }

    // Every writer refuses with the same message, and nothing is stored.
    void everyWriterRefusesTheSameWay()
    {
        tk::Fixture fx(true);
        // Two kinds of bad text: a NUL inside a name and a right-to-left override.
        const QString bad = QString("Tom") + QChar(0) + QString("ate");
        const QString rlo = QString("Queso ") + QChar(0x202E) + QString("osoq");
        // Gives the Error's text when the call throws one, or "stored" when it returns, so each
        // check compares a single string; other exception types pass through.
        auto refused = [](const std::function<void()>& f) {
            try {
                f();
            } catch (const Error& e) {
                return e.text();
            }
            return QString("stored");
        };
        QCOMPARE(refused([&] { addCategory(rlo, "pizzas.jpg"); }), kMsgBadCharacters);
        QCOMPARE(refused([&] { addProduct({bad, "100", "Pizzas", ""}); }), kMsgBadCharacters);
        // A line feed in one field or an override in another is enough to refuse the whole client.
        QCOMPARE(refused([&] { addClient({"77", "Ana", "Ruiz", "300", "Calle 1\n# 2", "", "a@b.co"}); }), kMsgBadCharacters);
        QCOMPARE(refused([&] { addClient({"77", "Ana", "Ruiz", "300", "Calle 1", "", rlo}); }), kMsgBadCharacters);
        // Any statement that stores text keeps to the rule.
        QCOMPARE(refused([&] { recordWriteOff(fx.db(), 4, bad, 1); }), kMsgBadCharacters);
        QCOMPARE(refused([&] { fx.db().Exec("UPDATE usuario SET nombre = ?", {rlo}); }), kMsgBadCharacters);
        // The fixture's counts are unchanged: 6 categories, 9 products, no client 77, no
        // write-off, and ingredient 4's stock as before.
        QCOMPARE(fx.value("SELECT count(*) FROM categoria"), QString("6"));
        QCOMPARE(fx.value("SELECT count(*) FROM producto"), QString("9"));
        QCOMPARE(fx.value("SELECT count(*) FROM cliente WHERE cedula = '77'"), QString("0"));
        QCOMPARE(fx.value("SELECT count(*) FROM debajas"), QString("0"));
        QCOMPARE(fx.value("SELECT cantidad FROM ingredientes WHERE codingrediente = 4"), QString("12.0"));
    }

    // A NUL in an ingredient name is refused on screen; the name is not cut.
    void ingredientNameWithNulIsRefused()
    {
        tk::Fixture fx(true);
        TFinventario* w = ik::openScreen();
        const QString bad = QString("Cebolla") + QChar(0) + QString("morada");
        tk::child<QLineEdit>(w, "E2")->setText(bad);
        tk::child<QLineEdit>(w, "E3")->setText("5");
        auto* cb = tk::child<QComboBox>(w, "CB1");
        cb->setCurrentIndex(0);
        ik::click(w, "B2");
        QCOMPARE(fx.dialogs.texts("error"), QStringList{kMsgBadCharacters});
        // The LIKE on the prefix would also catch a name cut at the NUL down to "Cebolla".
        QCOMPARE(fx.value("SELECT count(*) FROM ingredientes WHERE nom LIKE 'Cebolla%'"), QString("0"));
        // What was typed stays for correcting.
        QCOMPARE(tk::child<QLineEdit>(w, "E2")->text(), bad);
    }

    // ---- searches take the wildcards literally

    void containsPattern_data()
    {
        // Expected: the text wrapped in % with each %, _ and backslash escaped by a backslash, so
        // "50%" becomes "%50\%%".
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("plain") << "pan" << "%pan%";
        QTest::newRow("percent") << "50%" << "%50\\%%";
        QTest::newRow("underscore") << "a_b" << "%a\\_b%";
        // The backslash itself is doubled, since it serves as the escape character.
        QTest::newRow("backslash") << "a\\b" << "%a\\\\b%";
    }
    void containsPattern()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        // Qualified with trv:: because this test slot has the same name.
        QCOMPARE(trv::containsPattern(text), pattern);
    }

    void ingredientSearchTakesWildcardsLiterally_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("found");  // empty: not found
        // Two ingredients whose names hold % and _ are added; searching for either character alone
        // must find only that one.
        QTest::newRow("percent alone") << "%" << QStringList{"Crema 50%"};
        QTest::newRow("underscore alone") << "_" << QStringList{"Salsa_BBQ"};
        // If _ were a wildcard, "n_r" could match a name with any character between n and r; here
        // nothing may match.
        QTest::newRow("underscore is no wildcard") << "n_r" << QStringList{};
        QTest::newRow("percent is no wildcard") << "P%n" << QStringList{};
        // Escaping keeps the case-insensitive match for plain letters.
        QTest::newRow("plain text still ignores case") << "CREMA" << QStringList{"Crema 50%"};
    }
    void ingredientSearchTakesWildcardsLiterally()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, found);
        tk::Fixture fx(true);
        fx.exec("INSERT INTO ingredientes VALUES (NULL, 'Crema 50%', 5, '2026-01-01', '2027-01-01', 'CC')");
        fx.exec("INSERT INTO ingredientes VALUES (NULL, 'Salsa_BBQ', 5, '2026-01-01', '2027-01-01', 'CC')");
        TFinventario* w = ik::openScreen();
        tk::child<QLineEdit>(w, "E0")->setText(search);
        ik::click(w, "BGRAButton10");
        if (found.isEmpty()) {
            QCOMPARE(fx.dialogs.texts(), QStringList{"NO SE ENCONTRÓ EL INGREDIENTE"});
            // When nothing is found the list still shows 16 names rather than an empty result.
            QCOMPARE(ik::listedNames().size(), 16);
        } else {
            QCOMPARE(fx.dialogs.texts(), QStringList{});
            QCOMPARE(ik::listedNames(), found);
            // The first match is also loaded into E2.
            QCOMPARE(tk::child<QLineEdit>(w, "E2")->text(), found.first());
        }
    }

    // ---- database errors in Spanish, SQLite's text after it

    void databaseErrorsAreSpanish()
    {
        tk::Fixture fx(true);
        try {
            // An unknown table makes Select throw a DbError whose text is the Spanish lead
            // followed by SQLite's own message.
            fx.db().Select("SELECT * FROM nada");
            QFAIL("no error");
        } catch (const DbError& e) {
            QCOMPARE(e.text(), QString("Error de la base de datos. Detalle de SQLite: no such table: nada"));
        }
        // Shown through the error guard as it is.
        guarded([&] { fx.db().Exec("INSERT INTO nada VALUES (1)"); });
        QCOMPARE(fx.dialogs.texts("error"),
                 QStringList{"Error de la base de datos. Detalle de SQLite: no such table: nada"});
    }

    void errorKindsSayWhatHappened_data()
    {
        // SQLite result code and the full expected text; 5, 13 and 11 are SQLite's busy, full and
        // corrupt codes.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("busy") << 5 << "La base de datos está ocupada por otro programa; intente de nuevo en un momento. "
                                      "Detalle de SQLite: database is locked";
        QTest::newRow("full") << 13 << "No hay espacio en el disco para guardar en la base de datos. "
                                       "Detalle de SQLite: database or disk is full";
        QTest::newRow("corrupt") << 11 << "La base de datos está dañada: restaure un respaldo de la carpeta Respaldos. "
                                          "Detalle de SQLite: database disk image is malformed";
        // Extended code 8 | 256 = 264 must give the read-only text, the same as its primary code 8
        // in the low byte.
        QTest::newRow("read-only (extended code)") << (8 | (1 << 8))
                                                   << "No se puede escribir en la base de datos (revise los permisos del "
                                                      "archivo y de la carpeta BD). Detalle de SQLite: attempt to write a "
                                                      "readonly database";
    }
    void errorKindsSayWhatHappened()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        // SQLite's part is cut from the expected text after its marker and passed in, so the check
        // covers the Spanish lead and how the two are joined.
        const QString sqlite = text.section("Detalle de SQLite: ", 1);
        QCOMPARE(databaseErrorText(code, sqlite), text);
    }
};

QTEST_MAIN(SafetyTest)
#include "tst_safety.moc"
